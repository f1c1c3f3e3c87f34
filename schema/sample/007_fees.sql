-- Fees, advances and prepayments. The newest of each kind still waits for its audit.
insert into VX_qxqp_cw_custom_fy (yw_code, yw_date, kh_code, szfs, bcje, bz, by_5) values
    ('KHYSK{#-9}00010001', {-9 10:15}, 'K002', '应收款', 360.00, '黄山景区停车费垫付', 1),
    ('KHYFK{#-4}00010002', {-4 15:40}, 'K005', '应付款', 200.00, '货物破损赔偿', 1),
    ('KHYSK{#0}00010003', {0 08:20}, 'K003', '应收款', 150.00, '超时等候费', null);
insert into VX_qxqp_cw_custom_ys (po_no, po_date, kh_code, szfs, bcje, bz, by_5) values
    ('CHYFK{#-6}00010001', {-6 09:05}, 'K002', '客户预收款', 5000.00, '旺季包车预收', 1),
    ('CHYFK{#0}00010002', {0 08:05}, 'K003', '客户预收款', 1200.00, '春游定金', 1),
    ('CHYFK{#0}00010003', {0 08:45}, 'K005', '客户预收款', 3000.00, '下月运费', null);
insert into VX_qxqp_cw_business_fy (yw_code, yw_date, gys_code, gys_name, gys_dz, szfs, bcje, bz, by_5) values
    ('GHSYFK{#-7}00010001', {-7 11:30}, 'D03', '顺达租车公司', '杭州市莫干山路 1418 号', '应付款', 480.00, '驾驶员食宿补贴', 1),
    ('GHSYSK{#0}00010002', {0 08:35}, 'X01', '宏达汽车修理厂', '杭州市石祥路 51 号', '应收款', 260.00, '旧件回收款', null);
insert into VX_qxqp_cw_business_yf (po_no, po_date, gys_code, gys_name, gys_dz, szfs, bcje, bz, by_5) values
    ('GYF{#0}00010001', {0 08:10}, 'Y02', '萧山机场路加油站', '杭州市机场路 66 号', '预付款', 2000.00, '预存油款', 1),
    ('GYF{#0}00010002', {0 08:50}, 'G02', '新星轮胎公司', '杭州市秋涛路 77 号', '预付款', 1500.00, '轮胎订金', null);

update VX_qxqp_cw_custom_fy set czr = '0001', fk_date = yw_date,
    shr = case when by_5 = 1 then '林晓梅' end, sh_date = case when by_5 = 1 then yw_date end,
    kh_name = (select purchase_company from ba_car_purchase_info where purchase_No = kh_code),
    kh_dz = (select purchase_place from ba_car_purchase_info where purchase_No = kh_code);
update VX_qxqp_cw_custom_ys set czr = '0001', fk_date = po_date,
    shr = case when by_5 = 1 then '林晓梅' end, sh_date = case when by_5 = 1 then po_date end,
    kh_name = (select purchase_company from ba_car_purchase_info where purchase_No = kh_code),
    kh_dz = (select purchase_place from ba_car_purchase_info where purchase_No = kh_code);
update VX_qxqp_cw_business_fy set czr = '0001', fk_date = yw_date,
    shr = case when by_5 = 1 then '林晓梅' end, sh_date = case when by_5 = 1 then yw_date end;
update VX_qxqp_cw_business_yf set czr = '0001', fk_date = po_date,
    shr = case when by_5 = 1 then '林晓梅' end, sh_date = case when by_5 = 1 then po_date end;

insert into vx_ysgl_receivable_main (yw_code, yw_date, khcode, company, CustomerFree, 应收金额, billtype, by_1, settlementtype)
    select yw_code, yw_date, kh_code, kh_name, bcje, case when szfs = '应收款' then bcje else -bcje end,
        '客户' || szfs, substr(yw_code, 1, 5), case when by_5 = 1 then '挂账' else '现金' end
    from VX_qxqp_cw_custom_fy;
insert into vx_ysgl_receivable_main (yw_code, yw_date, khcode, company, CustomerFree, 应收金额, billtype, by_1, settlementtype)
    select po_no, po_date, kh_code, kh_name, bcje, -bcje, szfs, 'GHSYSK', case when by_5 = 1 then '挂账' else '现金' end
    from VX_qxqp_cw_custom_ys;
update vx_ysgl_receivable_main set 已收金额 = 0, 未付金额 = 应收金额, 本次金额 = 0 where CustomerFree is not null;

insert into vx_ysgl_payable_main (yw_code, yw_date, company, suppyfree, 应付金额, billtype, by_1, by_2, zt)
    select yw_code, yw_date, gys_name, bcje, case when szfs = '应付款' then bcje else -bcje end,
        '车队' || szfs, szfs, substr(yw_code, 1, 6), case when by_5 = 1 then '挂账' end
    from VX_qxqp_cw_business_fy;
insert into vx_ysgl_payable_main (yw_code, yw_date, company, suppyfree, 应付金额, billtype, by_2, zt)
    select po_no, po_date, gys_name, bcje, -bcje, szfs, 'GHSYSK', case when by_5 = 1 then '挂账' end
    from VX_qxqp_cw_business_yf;
update vx_ysgl_payable_main set 已付金额 = 0, 未付金额 = 应付金额, 本次金额 = 0, settlementtype = '现金', human = '林晓梅'
where suppyfree is not null;
