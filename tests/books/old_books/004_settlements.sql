-- Bills whose orders and trips are older than these books, and the garage's and the suppliers' bills.
insert into vx_ysgl_receivable_main (yw_code, yw_date, khcode, trip, cp, 应收金额, memo) values
    ('DD{#-32}09301126', {-32 09:30}, 'K001', '杭州—千岛湖', '浙A10002', 6800.00, '期初转入'),
    ('DD{#-25}14051740', {-25 14:05}, 'K001', '杭州—黄山', '浙A10001', 12400.00, '期初转入'),
    ('DD{#-18}10422209', {-18 10:42}, 'K001', '市内接送', '浙A20002', 960.50, '期初转入'),
    ('DD{#-16}16100833', {-16 16:10}, 'K001', '杭州—黄山', '浙A10001', -300.00, '行程缩短，应退差价'),
    ('DD{#-21}08553671', {-21 08:55}, 'K004', '杭州—上海', '浙A20002', 2350.00, '期初转入'),
    ('DD{#-12}11200418', {-12 11:20}, 'K004', '杭州—苏州', '浙A10003', 3180.00, '期初转入');

update vx_ysgl_receivable_main set
    company = (select purchase_company from ba_car_purchase_info c where c.purchase_No = khcode),
    chartered_contacts = (select purchase_contacts from ba_car_purchase_info c where c.purchase_No = khcode),
    已收金额 = 0, 未付金额 = 应收金额, 本次金额 = 0, billtype = '应收运费', settlementtype = '挂账',
    salesman = '陈静', human = '林晓梅'
where settlementtype is null;

insert into vx_ysgl_payable_main (yw_code, yw_date, billtype, company, cp, driver1, 应付金额, memo) values
    ('DB{#-30}07451208', {-28 18:10}, '应付运费', '顺达租车公司', '浙A30001', '陈志明', 4800.00, '期初转入'),
    ('DB{#-20}08100347', {-19 17:40}, '应付运费', '顺达租车公司', '浙A30001', '陈志明', 3650.00, '期初转入'),
    ('DB{#-11}06302915', {-10 19:05}, '应付运费', '顺达租车公司', '浙A30002', '黄大勇', 1280.50, '期初转入'),
    ('DB{#-15}07150662', {-14 16:30}, '应付运费', '第二车队', '浙A20001', '王建华', 2200.00, '期初转入'),
    ('YL{#-27}001', {-27 17:20}, '应付加油', '城北加油站', '浙A10001', '张伟', 1406.00, '期初转入'),
    ('YL{#-17}001', {-17 18:00}, '应付加油', '城北加油站', '浙A10002', '李军', 1198.80, '期初转入'),
    ('YL{#-9}001', {-9 16:45}, '应付加油', '城北加油站', '浙A10003', '杨红', 725.20, '期初转入'),
    ('YL{#-13}001', {-13 15:10}, '应付加油', '萧山机场路加油站', '浙A20001', '王建华', 1517.00, '期初转入'),
    ('XL{#-22}001', {-22 11:00}, '应付维修', '宏达汽车修理厂', '浙A10002', '李军', 3860.00, '更换离合器'),
    ('XL{#-8}001', {-8 15:30}, '应付维修', '宏达汽车修理厂', '浙A20001', '王建华', 1250.00, '二级保养'),
    ('XL{#0}001', {0 08:30}, '应付维修', '宏达汽车修理厂', '浙A20003', '陈志明', 980.00, '更换刹车片'),
    ('XL{#0}002', {0 09:10}, '应付维修', '永安客车维修中心', '浙A10003', '杨红', 2140.60, '空调压缩机检修'),
    ('CG{#-19}001', {-19 10:20}, '应付配件采购', '万通汽配商行', null, null, 2736.40, '滤清器、皮带'),
    ('CG{#-6}001', {-6 14:00}, '应付配件采购', '万通汽配商行', null, null, 1580.00, '蓄电池两只'),
    ('CG{#0}001', {0 08:15}, '应付配件采购', '万通汽配商行', null, null, 465.50, '雨刮片、灯泡'),
    ('CG{#0}002', {0 08:50}, '应付配件采购', '新星轮胎公司', '浙A10001', null, 9600.00, '客车轮胎六条');

update vx_ysgl_payable_main set
    已付金额 = 0, 未付金额 = 应付金额, 本次金额 = 0, settlementtype = '挂账', salesman = '周建国', human = '林晓梅'
where settlementtype is null;

-- Today's notes: in each ledger one that is audited and one that waits.
insert into vx_finance_receivable_main (yw_code, yw_date, company, 应收金额, 实收金额, settlekind, invoice_code, invoice_price, memo,
        checkstates, checkman, checkdate, settlementdate, salesman, human) values
    ('YS{#0}093215', {0 09:32}, '东方旅行社', 19200.00, 14700.00, '银行转账', '04417726', 14700.00, '黄山团余款月底结清',
        'Y', 'demo', {0 09:40}, {0 09:32}, '陈静', '林晓梅'),
    ('YS{#0}104738', {0 10:47}, '华腾电子有限公司', 2350.00, 2300.00, '支票', null, null, '支票到账后审核',
        null, null, null, {0 10:47}, '陈静', '林晓梅');
insert into vx_finance_receivable_detail (yw_code, yw_date, sk, po_no, po_date, cp, trip, 应收金额, 已收金额, 已优惠总金额, 未收金额, 本次金额, 本次优惠金额) values
    ('YS{#0}093215', {0 09:32}, null, 'DD{#-25}14051740', {-25 14:05}, '浙A10001', '杭州—黄山', 12400.00, 0, 0, 12400.00, 8000.00, 0),
    ('YS{#0}093215', {0 09:32}, '1', 'DD{#-32}09301126', {-32 09:30}, '浙A10002', '杭州—千岛湖', 6800.00, 0, 0, 6800.00, 6700.00, 100.00),
    ('YS{#0}104738', {0 10:47}, '1', 'DD{#-21}08553671', {-21 08:55}, '浙A20002', '杭州—上海', 2350.00, 0, 0, 2350.00, 2300.00, 50.00);

insert into vx_finance_payable_main (yw_code, yw_date, settlementdate, company, yfprice, sfprice, settlekind, salesman, human, memo, checkstates, checkman, checkdate) values
    ('YF{#0}090841', {0 09:08}, {0 09:08}, '顺达租车公司', null, 6750.00, '银行转账', '周建国', '林晓梅', '上月外租车款', 'Y', 'demo', {0 09:15}),
    ('YF{#0}110526', {0 11:05}, {0 11:05}, '第二车队', null, 2200.00, '现金', '周建国', '林晓梅', null, null, null, null);
insert into vx_finance_payable_detail (yw_code, yw_date, sk, po_no, po_date, 单据类型, company, cp, 应付金额, 已结金额, 已优惠总金额, 未付金额, 付款金额, 本次优惠金额) values
    ('YF{#0}090841', {0 09:08}, null, 'DB{#-20}08100347', {-19 17:40}, '应付运费', '顺达租车公司', '浙A30001', 3650.00, 0, 0, 3650.00, 2000.00, 0),
    ('YF{#0}090841', {0 09:08}, '1', 'DB{#-30}07451208', {-28 18:10}, '应付运费', '顺达租车公司', '浙A30001', 4800.00, 0, 0, 4800.00, 4750.00, 50.00),
    ('YF{#0}110526', {0 11:05}, '1', 'DB{#-15}07150662', {-14 16:30}, '应付运费', '第二车队', '浙A20001', 2200.00, 0, 0, 2200.00, 2200.00, 0);

insert into vx_gas_payable_main (yw_code, yw_date, settlementdate, company, yfprice, sfprice, settlekind, salesman, human, memo, checkstates, checkman, checkdate) values
    ('JY{#0}092407', {0 09:24}, {0 09:24}, '城北加油站', 2604.80, 2596.00, '银行转账', '周建国', '林晓梅', '零头抹去', 'Y', 'demo', {0 09:30}),
    ('JY{#0}111852', {0 11:18}, {0 11:18}, '萧山机场路加油站', 1517.00, 1000.00, '支票', '周建国', '林晓梅', null, null, null, null);
insert into vx_gas_payable_detail (yw_code, yw_date, sk, po_no, po_date, 单据类型, company, cp, 应付金额, 已结金额, 已优惠金额总, 未付金额, 付款金额, 本次优惠金额) values
    ('JY{#0}092407', {0 09:24}, 'Y', 'YL{#-17}001', {-17 18:00}, '应付加油', '城北加油站', '浙A10002', 1198.80, 0, 0, 1198.80, 1190.00, 8.80),
    ('JY{#0}092407', {0 09:24}, 'Y', 'YL{#-27}001', {-27 17:20}, '应付加油', '城北加油站', '浙A10001', 1406.00, 0, 0, 1406.00, 1406.00, 0),
    ('JY{#0}111852', {0 11:18}, null, 'YL{#-13}001', {-13 15:10}, '应付加油', '萧山机场路加油站', '浙A20001', 1517.00, 0, 0, 1517.00, 1000.00, 0);

insert into vx_repair_payable_main (yw_code, yw_date, settlementdate, company, yfprice, sfprice, settlekind, salesman, human, memo, checkstates, checkman, checkdate) values
    ('WX{#0}095133', {0 09:51}, {0 09:51}, '宏达汽车修理厂', 5110.00, 4400.00, '银行转账', '周建国', '林晓梅', '保养款先付一部分', 'Y', 'demo', {0 09:55}),
    ('WX{#0}112609', {0 11:26}, {0 11:26}, '永安客车维修中心', 2140.60, 2100.00, '现金', '周建国', '林晓梅', null, null, null, null);
insert into vx_repair_payable_detail (yw_code, yw_date, sk, po_no, po_date, 单据类型, company, cp, 应付金额, 已结金额, 已优惠总金额, 未付金额, 付款金额, 本次优惠金额) values
    ('WX{#0}095133', {0 09:51}, null, 'XL{#-8}001', {-8 15:30}, '应付维修', '宏达汽车修理厂', '浙A20001', 1250.00, 0, 0, 1250.00, 600.00, 0),
    ('WX{#0}095133', {0 09:51}, '1', 'XL{#-22}001', {-22 11:00}, '应付维修', '宏达汽车修理厂', '浙A10002', 3860.00, 0, 0, 3860.00, 3800.00, 60.00),
    ('WX{#0}112609', {0 11:26}, '1', 'XL{#0}002', {0 09:10}, '应付维修', '永安客车维修中心', '浙A10003', 2140.60, 0, 0, 2140.60, 2100.00, 40.60);

insert into vx_partssale_payable_main (yw_code, yw_date, settlementdate, company, yfprice, sfprice, settlekind, salesman, human, memo, checkstates, checkman, checkdate) values
    ('PJ{#0}100644', {0 10:06}, {0 10:06}, '万通汽配商行', 2736.40, 2700.00, '银行转账', '周建国', '林晓梅', null, 'Y', 'demo', {0 10:12}),
    ('PJ{#0}113417', {0 11:34}, {0 11:34}, '新星轮胎公司', 9600.00, 4800.00, '支票', '周建国', '林晓梅', '先付一半', null, null, null);
insert into vx_partssale_payable_detail (yw_code, yw_date, sk, po_no, po_date, 单据类型, company, cp, 应付金额, 已结金额, 已优惠总金额, 未付金额, 付款金额, 本次优惠金额) values
    ('PJ{#0}100644', {0 10:06}, '1', 'CG{#-19}001', {-19 10:20}, '应付配件采购', '万通汽配商行', null, 2736.40, 0, 0, 2736.40, 2700.00, 36.40),
    ('PJ{#0}113417', {0 11:34}, null, 'CG{#0}002', {0 08:50}, '应付配件采购', '新星轮胎公司', '浙A10001', 9600.00, 0, 0, 9600.00, 4800.00, 0);

-- What the audited notes have settled.
update vx_ysgl_receivable_main set 已收金额 = 8000.00, 已优惠总金额 = 0, 未付金额 = 4400.00, settlementtype = '已付部分款' where yw_code = 'DD{#-25}14051740';
update vx_ysgl_receivable_main set 已收金额 = 6700.00, 已优惠总金额 = 100.00, 未付金额 = 0.00, settlementtype = '已付清' where yw_code = 'DD{#-32}09301126';
update vx_ysgl_payable_main set 已付金额 = 2000.00, 已优惠总金额 = 0, 未付金额 = 1650.00, settlementtype = '已付部分款' where yw_code = 'DB{#-20}08100347';
update vx_ysgl_payable_main set 已付金额 = 4750.00, 已优惠总金额 = 50.00, 未付金额 = 0.00, settlementtype = '已付清' where yw_code = 'DB{#-30}07451208';
update vx_ysgl_payable_main set 已付金额 = 1190.00, 已优惠总金额 = 8.80, 未付金额 = 0.00, settlementtype = '已付清' where yw_code = 'YL{#-17}001';
update vx_ysgl_payable_main set 已付金额 = 1406.00, 已优惠总金额 = 0, 未付金额 = 0.00, settlementtype = '已付清' where yw_code = 'YL{#-27}001';
update vx_ysgl_payable_main set 已付金额 = 600.00, 已优惠总金额 = 0, 未付金额 = 650.00, settlementtype = '已付部分款' where yw_code = 'XL{#-8}001';
update vx_ysgl_payable_main set 已付金额 = 3800.00, 已优惠总金额 = 60.00, 未付金额 = 0.00, settlementtype = '已付清' where yw_code = 'XL{#-22}001';
update vx_ysgl_payable_main set 已付金额 = 2700.00, 已优惠总金额 = 36.40, 未付金额 = 0.00, settlementtype = '已付清' where yw_code = 'CG{#-19}001';
