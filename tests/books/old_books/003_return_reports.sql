-- An early airport run with two coaches. Both are back and reported; the first is audited as well.
insert into vx_car_sendplan_main (yw_code, yw_date, contract_code, chartered_company, chartered_contacts, chartered_phone,
        jt_place, driver_line, models, startdate, ycdates, ycdatee, days, people, totalmoney, settlekind, salesman,
        commission_rate, commissionprice, lqprice, oilprice, fpprice, zsprice, tcprice, detailedtrip, human, state,
        checkstates, checkman, checkdate) values
    ('DD{#-1}16450628', {-1 16:45}, 'HT-1023', '华腾电子有限公司', '刘敏', '13705710004',
        '杭州市下沙 6 号大街', '杭州—上海', '大型客车', {0 04:30}, {0}, {0}, 1, 78, 7600.00, '月结', '林晓梅',
        0.02, 152.00, 'Y', 'Y', 'Y', 'N', 'Y', '04:30 厂区集合，送至浦东机场 2 号航站楼，空车返回。', 'demo', '已调度',
        'Y', 'demo', {-1 16:50});
insert into vx_ysgl_receivable_main (yw_code, yw_date, company, khcode, chartered_contacts, trip, salesman,
        应收金额, 已收金额, 未付金额, 本次金额, billtype, settlementtype, human) values
    ('DD{#-1}16450628', {-1 16:45}, '华腾电子有限公司', 'K004', '刘敏', '杭州—上海', '林晓梅',
        7600.00, 0, 7600.00, 0, '应收运费', '挂账', '林晓梅');

insert into vx_car_Vehicle_management (yw_code, yw_date, cc_date, plan_code, cp, unit, driver, seatnum, outsourceprice, human,
        hc_date, qs_mileage, hc_mileage, bc_trip, ccyf, oilnum, standardoilnum, singleincome, payablewages,
        maindriverate, maindriver, fine_price, luqiao_price, toll_price, car_wash, park_price, live_price, oil_price,
        totalmoney, singleprofit, hc_memo, cc_state, checkstates, checkman, checkdate) values
    ('DB{#0}04101206', {0 04:10}, {0 04:10}, 'DD{#-1}16450628', '浙A10002', '第一车队', '李军', 53, 1200.00, 'zhoujg',
        {0 10:40}, 182350, 182776, 426, 300, 118, 115, 3800.00, 1200.00,
        0.05, 190.00, null, 385.00, 20.00, 40.00, 30.00, 60.00, 888.00,
        2813.00, 987.00, '准点送达。', '已回车', 'Y', '林晓梅', {0 11:05}),
    ('DB{#0}04101549', {0 04:10}, {0 04:10}, 'DD{#-1}16450628', '浙A10003', '第一车队', '杨红', 33, 900.00, 'zhoujg',
        {0 11:20}, 96410, 96841, 431, 300, 82, 80, 3800.00, 900.00,
        0.05, 190.00, 200.00, 290.00, 20.00, null, 30.00, 60.00, 606.80,
        2296.80, 1503.20, '航站楼前停车超时被罚。', '已出车', null, null, null);
update table_车辆登记表 set 车辆状态 = '出车' where 车牌号码 = '浙A10003';

insert into vx_car_gas_register (yw_code, yw_date, cp, gas_date, oil_no, gas_station, settlekind, gas_code,
        beforeprice, gas_volume, price, salesman) values
    ('DB{#0}04101206', {0 10:40}, '浙A10002', {0}, '0 号柴油', '萧山机场路加油站', '油卡加油', 'YK8801', 7.40, 50, 370.00, '周建国'),
    ('DB{#0}04101206', {0 10:40}, '浙A10002', {0}, '0 号柴油', '城北加油站', '定点加油', null, 7.40, 70, 518.00, '周建国'),
    ('DB{#0}04101549', {0 11:20}, '浙A10003', {0}, '0 号柴油', '城北加油站', '定点加油', null, 7.40, 82, 606.80, '周建国');
insert into vx_car_roadcard_use (yw_code, yw_date, cp, roadcode, price, memo) values
    ('DB{#0}04101206', {0 10:40}, '浙A10002', 'LK3301', 385.00, '沪杭高速往返'),
    ('DB{#0}04101549', {0 11:20}, '浙A10003', 'LK3302', 290.00, '沪杭高速往返');
insert into vx_car_Illegal_register (yw_code, yw_date, cp, illegal_date, illegal_zt, illegalproject, fine_price,
        illegalpoints, driver, settlekind, illegalplace, selesman) values
    ('DB{#0}04101549', {0 11:20}, '浙A10003', {0}, 'N', '违章停车', 200.00, 0, '杨红', '现金', '浦东机场出发层', '周建国');
insert into vx_car_accident_register (yw_code, yw_date, cp, accident_date, accident_place, driver, accident_respon,
        accident_casualties, bear_price, bx_price, accident_explain, treatment_result) values
    ('DB{#0}04101549', {0 11:20}, '浙A10003', {0}, '嘉兴服务区', '杨红', '无责任', '无', 0, 650.00, '后视镜被刮擦', '对方保险赔付');

-- What the first trip's audit has done.
update ba_car_fuel_card_info set price = round(price - 370.00, 2) where fuel_card = 'YK8801';
update vx_car_roadcard set dq_price = round(dq_price - 385.00, 2) where code = 'LK3301';
insert into vx_ysgl_payable_main (yw_code, yw_date, company, driver1, cp, 应付金额, 已付金额, 未付金额, 本次金额,
        billtype, settlementtype, salesman, human, memo, by_1) values
    ('JY{#0}0410003127', {0 04:10}, '城北加油站', '李军', '浙A10002', 518.00, 0, 518.00, 0,
        '应付加油', '挂账', 'demo', 'demo', '原回车报账单号为DB{#0}04101206', 'DB{#0}04101206'),
    ('DB{#0}04101206', {0 04:10}, '第一车队', '李军', '浙A10002', 1200.00, 0, 1200.00, 0,
        '应付运费', '挂账', 'demo', 'demo', null, null);
