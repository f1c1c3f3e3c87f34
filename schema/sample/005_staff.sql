update BA_Corp set contact = '林晓梅', telephone = '0571-88001200', address = '杭州市石桥路 210 号';

insert into ba_car_driver_info (code, driver, sex, education, birthday, telephone, driver_car, department, ly_date, quit, memo) values
    ('000007', '徐国庆', '男', '初中', {-22300}, '13305710107', 'A1', '第一车队', {-7300}, 'Y', '已退休'),
    ('000008', '马晓东', '男', '中专', {-11200}, '13305710108', 'B2', '第二车队', {-1500}, 'Y', '本人辞职');
insert into table_工资项目设置表 (code, driver, department, 提成, 基本工资)
    select code, driver, department, 0.05, 4200.00 from ba_car_driver_info where quit = 'Y';
update ba_car_driver_info set
    jsz_code = '330100' || code, zjz_code = 'ZJ' || code, cyz_code = 'CY3301' || code,
    place = case department when '第一车队' then '杭州市拱墅区石桥路职工宿舍' else '杭州市萧山区通惠路职工宿舍' end;

insert into BA_depart (deptid, deptname) values
    ('01', '办公室'), ('02', '财务部'), ('03', '调度室'), ('04', '第一车队'), ('05', '第二车队');

insert into BA_userkind (userkindid, userkindname, pay_user, pay_depart, memo) values
    ('01', '管理人员', 0.50, 0.50, null), ('02', '驾驶员', 0.30, 0.70, '出车当日另有伙食补贴'), ('03', '临时人员', 1.00, 0.00, null);

insert into BA_repasts (repastid, repastname, begintime, endtime, price) values
    ('01', '早餐', {0 06:00}, {0 08:30}, 5.00), ('02', '午餐', {0 11:00}, {0 13:00}, 12.00),
    ('03', '晚餐', {0 17:00}, {0 19:00}, 12.00), ('04', '夜宵', {0 21:30}, {0 23:00}, 8.00);

insert into BA_eaterys (eatery_id, eatery_name, place) values
    ('01', '总部食堂', '石桥路 210 号一楼'), ('02', '萧山场站食堂', '通惠路 88 号');

insert into BA_machine (machine_id, machine_name, eatery_id, address, in_use, memo) values
    ('001', '一号窗口', '01', '192.168.10.21', 'Y', null), ('002', '二号窗口', '01', '192.168.10.22', 'Y', null),
    ('003', '场站窗口', '02', '192.168.20.21', 'Y', null), ('004', '备用机', '02', null, 'N', '送修');
