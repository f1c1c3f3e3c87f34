insert into ba_qxqp_cangku_info (mc, tybz) values
    ('良渚一号库', '0'), ('良渚二号库', '0'), ('车队配件库', '0'), ('石桥路旧库', '1');

insert into ba_car_purchase_info (purchase_No, purchase_company, purchase_contacts, purchase_phone, purchase_place) values
    ('K101', '运河商品混凝土公司', '郑海峰', '13605710101', '杭州市余杭区仁和街道');

-- Two building firms keep their bulk goods with us. The last document of each kind waits for its audit.
insert into vx_boutique_storage_main (yw_code, yw_date, selfno, supplier_code, stockcode, carno, 装卸费, 仓储费, 运输费, totalmoney, checkstates, isprint, memo) values
    ('JPC{#-20}00021473', {-20 09:10}, 'HF-2201', 'K005', '良渚一号库', '浙A50001', 360.00, 900.00, 1500.00, 2760.00, 'Y', 'Y', null),
    ('JPC{#-9}00026058', {-9 14:25}, 'YH-0417', 'K101', '良渚二号库', '浙A50002', 420.00, 760.00, null, 1180.00, 'Y', 'Y', '客户自行送货'),
    ('JPC{#0}00023906', {0 08:20}, 'HF-2236', 'K005', '良渚一号库', '浙A50001', 180.00, 450.00, 800.00, 1430.00, 'Y', null, null),
    ('JPC{#0}00027712', {0 10:05}, 'YH-0431', 'K101', '良渚二号库', '浙A50001', 150.00, 300.00, 650.50, 1100.50, null, null, '等过磅单');
insert into vx_boutique_storage_detail (yw_code, pjmc, gg, dw, sl, by_4, stock, bz) values
    ('JPC{#-20}00021473', '水泥', 'P42-1106', '顿', 800, 40.00, '良渚一号库', '袋装'),
    ('JPC{#-20}00021473', '白灰粉', 'BH-0912', '顿', 500, 20.00, '良渚一号库', '袋装'),
    ('JPC{#-9}00026058', '粉煤灰', 'FM-2-031', '顿', 45, 45.60, '良渚二号库', '吨袋'),
    ('JPC{#-9}00026058', '矿粉', 'S95-208', '顿', 24, 24.25, '良渚二号库', '吨袋'),
    ('JPC{#0}00023906', '水泥', 'P42-1128', '顿', 600, 30.00, '良渚一号库', '袋装'),
    ('JPC{#0}00027712', '粉煤灰', 'FM-2-044', '顿', 25, 25.35, '良渚二号库', '吨袋');

insert into vx_boutique_storage_main_xs (yw_code, yw_date, selfno, supplier_code, stockcode, carno, 装卸费, 运输费, totalmoney, checkstates, isprint, memo) values
    ('XSC{#-6}00020825', {-6 07:40}, 'HF-T118', 'K005', '良渚一号库', '浙A50001', 270.00, 1200.00, 1470.00, 'Y', 'Y', '送勾庄工地'),
    ('XSC{#0}00024417', {0 09:00}, 'YH-T052', 'K101', '良渚二号库', '浙A50002', 145.50, 600.00, 745.50, 'Y', null, '送仁和搅拌站'),
    ('XSC{#0}00029130', {0 10:40}, 'HF-T125', 'K005', '良渚一号库', '浙A50001', 60.00, 420.00, 480.00, null, null, null);
insert into vx_boutique_storage_detail_xs (yw_code, pjmc, gg, dw, sl, by_4, stock) values
    ('XSC{#-6}00020825', '水泥', 'P42-1106', '顿', 660, 33.00, '良渚一号库'),
    ('XSC{#-6}00020825', '白灰粉', 'BH-0912', '顿', 300, 12.00, '良渚一号库'),
    ('XSC{#0}00024417', '矿粉', 'S95-208', '顿', 24, 24.25, '良渚二号库'),
    ('XSC{#0}00029130', '水泥', 'P42-1128', '顿', 200, 10.00, '良渚一号库');

update vx_boutique_storage_main set
    supplier_name = (select purchase_company from ba_car_purchase_info where purchase_No = supplier_code),
    human = '周建国', salesman = '陈静', settlekind = '月结', drivername = '黄大勇';
update vx_boutique_storage_main_xs set
    supplier_name = (select purchase_company from ba_car_purchase_info where purchase_No = supplier_code),
    human = '周建国', salesman = '陈静', settlekind = '月结', drivername = '黄大勇';
update vx_boutique_storage_main set checkman = '林晓梅', checkdate = yw_date where checkstates = 'Y';
update vx_boutique_storage_main_xs set checkman = '林晓梅', checkdate = yw_date where checkstates = 'Y';

insert into vx_boutique_stock_info (仓库, 客户名称, 货物名称, 数量, 重量, 批号, 单据编号, 标志, 日期, 单位, 备注, 操作人)
    select stock, supplier_name, pjmc, sl, by_4, gg, m.yw_code, '入库', checkdate, dw, '采购入库审核', checkman
    from vx_boutique_storage_main m join vx_boutique_storage_detail d on d.yw_code = m.yw_code
    where checkstates = 'Y' order by d.xh;
insert into vx_boutique_stock_info (仓库, 客户名称, 货物名称, 数量, 重量, 批号, 单据编号, 标志, 日期, 单位, 备注, 操作人)
    select stock, supplier_name, pjmc, -sl, -by_4, gg, m.yw_code, '出库', checkdate, dw, '销售出库审核', checkman
    from vx_boutique_storage_main_xs m join vx_boutique_storage_detail_xs d on d.yw_code = m.yw_code
    where checkstates = 'Y' order by d.xh;

-- The garage's parts.
insert into BA_qxqp_repair_gonghuoshang_info (gys_type, gys_name) values
    ('GH01', '万通汽配商行'), ('GH02', '新星轮胎公司'), ('GH03', '舒旅客车用品厂');
insert into ba_car_partinfo_list (配件编码, 配件名称, 配件规格, 所属车型, 单位, 进价) values
    ('PJ1001', '机油滤清器', 'JX0818', '大型客车', '只', 38.50),
    ('PJ1002', '空气滤芯', 'K3046', '大型客车', '只', 126.00),
    ('PJ1003', '前刹车片', '410×180', '中型客车', '副', 265.00),
    ('PJ1004', '雨刮片', '800mm', '大型客车', '支', 42.00),
    ('PJ2001', '真空轮胎', '295/80R22.5', '大型客车', '条', 1680.00),
    ('PJ3001', '座椅头套', '白色棉布', '商务车', '个', 6.80);
insert into VX_qxqp_qipei_KC_kucun_main (pjbm, ck, kcl) values
    ('PJ1001', '车队配件库', 36), ('PJ1002', '车队配件库', 14), ('PJ1003', '车队配件库', 8),
    ('PJ1004', '车队配件库', 20), ('PJ2001', '车队配件库', 1), ('PJ3001', '车队配件库', 400);

insert into vx_boutique_return_main (yw_code, yw_date, supplier_code, supplier_name, salesman, settlekind, stockcode, human, totalmoney, checkstates, checkman, checkdate, memo) values
    ('JPC{#-4}00025281', {-4 15:30}, 'GH01', '万通汽配商行', '陈静', '现金', '车队配件库', '周建国', 761.00, 'Y', '林晓梅', {-4 16:05}, '型号发错'),
    ('JPC{#0}00020664', {0 09:45}, 'GH02', '新星轮胎公司', '陈静', '银行转账', '车队配件库', '周建国', 3360.00, null, null, null, '胎侧鼓包');
insert into vx_boutique_return_detail (yw_code, pjbm, pjmc, gg, cx, dw, sl, dj, je, stock) values
    ('JPC{#-4}00025281', 'PJ1001', '机油滤清器', 'JX0818', '大型客车', '只', 6, 38.50, 231.00, '车队配件库'),
    ('JPC{#-4}00025281', 'PJ1003', '前刹车片', '410×180', '中型客车', '副', 2, 265.00, 530.00, '车队配件库'),
    ('JPC{#0}00020664', 'PJ2001', '真空轮胎', '295/80R22.5', '大型客车', '条', 2, 1680.00, 3360.00, '车队配件库');
update vx_boutique_return_detail
    set balance_xh = (select b.xh from VX_qxqp_qipei_KC_kucun_main b where b.pjbm = vx_boutique_return_detail.pjbm)
    where yw_code in (select yw_code from vx_boutique_return_main where checkstates = 'Y');
insert into VX_qxqp_repair_ruzhang_main (yw_date, gys_code, gys_name, yw_code, js_date, zje, yhje, yfyh, yfje, bcje, bcye, rzfs, zt, by_1, lrr, ywy)
    select yw_date, supplier_code, supplier_name, yw_code, yw_date, totalmoney, 0, 0, 0, totalmoney, 0, '现金', '挂账', '收车单', checkman, checkman
    from vx_boutique_return_main where checkstates = 'Y';
