insert into vx_car_sendplan_main (yw_code, yw_date, contract_code, chartered_company, driver_line, models, startdate, ycdates,
        ycdatee, days, people, totalmoney, yfprice, settlekind, salesman, state, checkstates) values
    ('DD{#-4}09120531', {-4 09:12}, 'HT-1021', '西湖国际旅游公司', '杭州—苏州', '大型客车', {-3 07:30}, {-3}, {-2}, 2, 50, 5600.00, 1000.00, '银行转账', '陈静', '已调度', 'Y'),
    ('DD{#0}08051247', {0 08:05}, 'HT-1024', '东方旅行社', '杭州—黄山', '大型客车', {0 09:00}, {0}, {2}, 3, 96, 15800.00, 3000.00, '银行转账', '陈静', '已调度', 'Y'),
    ('DD{#0}08402286', {0 08:40}, 'HT-1025', '钱江实验中学', '杭州—乌镇', '大型客车', {1 07:45}, {1}, {1}, 1, 48, 3200.00, null, '支票', '周建国', '未分配', 'Y'),
    ('DD{#0}09153318', {0 09:15}, 'HT-1026', '华腾电子有限公司', '杭州—上海', '商务车', {2 06:30}, {2}, {2}, 1, 11, 1850.50, 500.00, '月结', '林晓梅', '未分配', 'Y'),
    ('DD{#0}10021164', {0 10:02}, null, '西湖国际旅游公司', '杭州—千岛湖', '中型客车', {5 08:00}, {5}, {6}, 2, 30, 4600.00, null, '现金', '陈静', '未分配', null),
    ('DD{#0}10374405', {0 10:37}, 'HT-1028', '东方旅行社', '市内接送', '商务车', {3 14:00}, {3}, {3}, 1, 8, 680.00, null, '现金', '周建国', '未分配', null);

update vx_car_sendplan_main set
    lqprice = 'Y', oilprice = 'Y', fpprice = 'Y', zsprice = 'N', tcprice = 'N', commission_rate = 0.02,
    commissionprice = round(totalmoney * 0.02, 2);
update vx_car_sendplan_main set
    detailedtrip = '第一天 09:00 延安路集合出发，中午抵达汤口镇，下午游宏村。
第二天 07:00 送至换乘中心，17:00 接回酒店。
第三天 上午游屯溪老街，午餐后返回杭州。', memo = '两辆车同行，车上备矿泉水。'
where contract_code = 'HT-1024';

-- Goods orders, for the freight dispatch.
insert into vx_car_sendplan_main (yw_code, yw_date, chartered_company, driver_line, models, salesman, state, totalmoney, unit,
        plan_tonnum, alreadynum, surplusnum, purchase_company, receipt_company, goodsname, goodscategory, freightprice, freighttotalmoney) values
    ('DD{#-1}14200952', {-1 14:20}, '恒丰建材有限公司', '杭州—宁波', '重型货车', '周建国', '部分未分配', 5100.00, '吨',
        60, 25, 35, '恒丰建材有限公司', '宁波港务工程公司', '螺纹钢', '钢材', 85, 5100),
    ('DD{#0}11104773', {0 11:10}, '恒丰建材有限公司', '杭州—苏州', '重型货车', '周建国', '未分配', 2100.00, '吨',
        30, null, 30, '恒丰建材有限公司', '苏州园区建设公司', '袋装水泥', '建材', 70, 2100);

update vx_car_sendplan_main set
    human = 'demo',
    chartered_contacts = (select purchase_contacts from ba_car_purchase_info c where c.purchase_company = chartered_company),
    chartered_phone = (select purchase_phone from ba_car_purchase_info c where c.purchase_company = chartered_company),
    jt_place = (select purchase_place from ba_car_purchase_info c where c.purchase_company = chartered_company);
update vx_car_sendplan_main set checkman = 'demo', checkdate = yw_date where checkstates = 'Y';

insert into vx_ysgl_receivable_main (yw_code, yw_date, company, khcode, chartered_contacts, trip, salesman,
        应收金额, 已收金额, 未付金额, 本次金额, billtype, settlementtype, human)
    select yw_code, yw_date, chartered_company, purchase_No, chartered_contacts, driver_line, salesman,
        totalmoney, 0, totalmoney, 0, '应收运费', '挂账', '林晓梅'
    from vx_car_sendplan_main o join ba_car_purchase_info c on c.purchase_company = o.chartered_company
    where checkstates = 'Y' order by yw_date;

insert into vx_car_Vehicle_management (yw_code, yw_date, cc_date, plan_code, cp, unit, driver, driver1, steward, seatnum,
        outsourceprice, cc_state, human) values
    ('DB{#-4}15300217', {-4 15:30}, {-4 15:30}, 'DD{#-4}09120531', '浙A20001', '第二车队', '王建华', null, null, 49, null, '已出车', 'zhoujg'),
    ('DB{#0}08201533', {0 08:20}, {0 08:20}, 'DD{#0}08051247', '浙A10001', '第一车队', '张伟', '李军', '沈小燕', 53, null, '已出车', 'zhoujg'),
    ('DB{#0}08201871', {0 08:20}, {0 08:20}, 'DD{#0}08051247', '浙A30001', '顺达租车公司', '陈志明', null, '许佳', 55, 5200.00, '已出车', 'zhoujg');

insert into vx_car_dispatch_main (yw_code, yw_date, plan_ccdate, plan_hcdate, unit, cp, driver, human) values
    ('DD{#-1}0418', {-1 16:00}, {-1}, {0}, '第二车队', '浙A50001', '黄大勇', 'zhoujg');
insert into vx_car_dispatch_detail (yw_code, yw_date, ordercode, purchase_company, receipt_company, driver_line, goodsname,
        goodscategory, unit, advancenum, dispatchnum, price, totalmemoy) values
    ('DD{#-1}0418', {-1 16:00}, 'DD{#-1}14200952', '恒丰建材有限公司', '宁波港务工程公司', '杭州—宁波', '螺纹钢', '钢材', '吨', 60, 25, 85, 5100);
