insert into BA_Corp (rid, CorpName) values ('01', '江南通达汽车运输有限公司');

-- Nobody has a password: --demo signs in as the first.
insert into tuser (userid, username, operid, is_admin) values
    ('demo', '林晓梅', '0001', 'Y'), ('zhoujg', '周建国', '0002', 'N'), ('chenj', '陈静', '0003', 'N');
insert into sys_right (appname, userid, menu_id, userright) values ('transport-office', 'demo', 204, 1);

insert into ba_car_purchase_info (purchase_No, purchase_company, purchase_contacts, purchase_phone, purchase_place) values
    ('K001', '东方旅行社', '王丽', '13805710001', '杭州市延安路 128 号'),
    ('K002', '西湖国际旅游公司', '赵强', '13905710002', '杭州市湖滨路 36 号'),
    ('K003', '钱江实验中学', '孙老师', '0571-86540003', '杭州市江南大道 900 号'),
    ('K004', '华腾电子有限公司', '刘敏', '13705710004', '杭州市下沙 6 号大街'),
    ('K005', '恒丰建材有限公司', '吴国平', '13605710005', '杭州市余杭区良渚工业园');

insert into ba_car_unit_info (单位编号, 车属单位, 联系人, 联系电话, 地址) values
    ('D01', '第一车队', '何队长', '13505710011', '杭州市石桥路 210 号'),
    ('D02', '第二车队', '马队长', '13505710012', '杭州市萧山区通惠路 88 号'),
    ('D03', '顺达租车公司', '钱经理', '13505710013', '杭州市莫干山路 1418 号');

insert into ba_car_transportline_info (driverline) values
    ('杭州—黄山'), ('杭州—千岛湖'), ('杭州—上海'), ('杭州—苏州'), ('杭州—乌镇'), ('杭州—宁波'), ('市内接送');

insert into ba_car_type_info (type) values ('大型客车'), ('中型客车'), ('商务车'), ('重型货车');

insert into ba_car_gasstation_info (Gas_NO, Gas_station, Gas_address) values
    ('Y01', '城北加油站', '杭州市绕城北线出口'), ('Y02', '萧山机场路加油站', '杭州市机场路 66 号');
insert into ba_car_repair_info (repairID, repair, repairaddress) values
    ('X01', '宏达汽车修理厂', '杭州市石祥路 51 号'), ('X02', '永安客车维修中心', '杭州市沈半路 300 号');
insert into ba_car_supplier_info (ID, supplier, address) values
    ('G01', '万通汽配商行', '杭州汽配城 A 区 12 号'), ('G02', '新星轮胎公司', '杭州市秋涛路 77 号');

insert into ba_car_fuel_card_info (fuel_card, price) values ('YK8801', 8000.00), ('YK8802', 5200.50);
insert into vx_car_roadcard (code, dq_price) values ('LK3301', 3000.00), ('LK3302', 1860.00);

insert into ba_car_word_list (kind, word) values
    ('pay', '现金'), ('pay', '银行转账'), ('pay', '支票'), ('pay', '月结'),
    ('steward', '沈小燕'), ('steward', '许佳'),
    ('oil_no', '0 号柴油'), ('oil_no', '92 号汽油'), ('oil_no', '95 号汽油'),
    ('illegal_item', '超速行驶'), ('illegal_item', '违章停车'), ('illegal_item', '不按车道行驶'),
    ('accident', '全部责任'), ('accident', '主要责任'), ('accident', '同等责任'), ('accident', '次要责任'), ('accident', '无责任'),
    ('drive_place', '杭州'), ('drive_place', '上海'), ('drive_place', '黄山'), ('drive_place', '苏州');

insert into ba_car_driver_info (code, driver, sex, education, birthday, telephone, driver_car, department, ly_date, quit) values
    ('000001', '张伟', '男', '高中', {-15400}, '13305710101', 'A1', '第一车队', {-2900}, 'N'),
    ('000002', '李军', '男', '中专', {-14100}, '13305710102', 'A1', '第一车队', {-2100}, 'N'),
    ('000003', '王建华', '男', '高中', {-16800}, '13305710103', 'A1', '第二车队', {-3600}, 'N'),
    ('000004', '陈志明', '男', '大专', {-12500}, '13305710104', 'B1', '第二车队', {-900}, 'N'),
    ('000005', '杨红', '女', '大专', {-13200}, '13305710105', 'B1', '第一车队', {-1200}, 'N'),
    ('000006', '黄大勇', '男', '初中', {-17300}, '13305710106', 'A2', '第二车队', {-4000}, 'N');
insert into table_工资项目设置表 (code, driver, department, 提成, 基本工资)
    select code, driver, department, 0.05, 4500.00 from ba_car_driver_info;

insert into table_车辆登记表 (登记编号, 车牌号码, 车辆类型, 车属单位, 车辆状态, 座位数量, 司机姓名, 司机姓名1, 车主姓名) values
    ('C001', '浙A10001', '大型客车', '第一车队', '出车', 53, '张伟', '李军', '本公司'),
    ('C002', '浙A10002', '大型客车', '第一车队', '可用', 53, '李军', null, '本公司'),
    ('C003', '浙A10003', '中型客车', '第一车队', '可用', 33, '杨红', null, '本公司'),
    ('C004', '浙A20001', '大型客车', '第二车队', '出车', 49, '王建华', null, '本公司'),
    ('C005', '浙A20002', '商务车', '第二车队', '可用', 14, '陈志明', null, '本公司'),
    ('C006', '浙A20003', '中型客车', '第二车队', '维修', 28, null, null, '本公司'),
    ('C007', '浙A30001', '大型客车', '顺达租车公司', '出车', 55, '陈志明', null, '钱永祥'),
    ('C008', '浙A30002', '商务车', '顺达租车公司', '停运', 9, null, null, '钱永祥'),
    ('C009', '浙A50001', '重型货车', '第二车队', '可用', 3, '黄大勇', null, '本公司'),
    ('C010', '浙A50002', '重型货车', '第二车队', '可用', 3, null, null, '本公司');

insert into vx_car_vehicle_event (kind, cp, yw_date, driver, place, gas_volume, price, memo, human) values
    ('加油登记', '浙A10001', {-6 17:20}, '张伟', '城北加油站', 180.00, 1332.00, null, '周建国'),
    ('维修登记', '浙A20003', {-1 09:00}, '陈志明', '宏达汽车修理厂', null, null, '更换刹车片', '周建国');
