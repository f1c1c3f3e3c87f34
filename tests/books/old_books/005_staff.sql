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
    ('01', '管理人员', 6.00, 6.00, null), ('02', '驾驶员', 4.00, 8.00, '出车当日另有伙食补贴'), ('03', '临时人员', 12.00, 0.00, null);

insert into BA_repasts (repastid, repastname, begintime, endtime, price) values
    ('01', '早餐', {0 06:00}, {0 08:30}, 5.00), ('02', '午餐', {0 11:00}, {0 13:00}, 12.00),
    ('03', '晚餐', {0 17:00}, {0 19:00}, 12.00), ('04', '夜宵', {0 21:30}, {0 23:00}, 8.00);

insert into BA_eaterys (eatery_id, eatery_name, place) values
    ('01', '总部食堂', '石桥路 210 号一楼'), ('02', '萧山场站食堂', '通惠路 88 号');

insert into BA_machine (machine_id, machine_name, eatery_id, address, in_use, memo) values
    ('001', '一号窗口', '01', '192.168.10.21', 'Y', null), ('002', '二号窗口', '01', '192.168.10.22', 'Y', null),
    ('003', '场站窗口', '02', '192.168.20.21', 'Y', null), ('004', '备用机', '02', null, 'N', '送修');

-- A driver holds a card under the driver's code.
insert into BA_user (userid, username, deptid, userkindid, birthday, joindate, regdate, opename, CardStatus)
    select code, driver, case department when '第一车队' then '04' else '05' end, '02', birthday, ly_date,
        {-40 09:00}, '林晓梅', '1'
    from ba_car_driver_info where quit = 'N' order by code;
insert into BA_user (userid, username, deptid, userkindid, birthday, joindate, regdate, opename, CardStatus) values
    ('000101', '林晓梅', '01', '01', {-13900}, {-3100}, {-40 09:00}, '林晓梅', '1'),
    ('000102', '周建国', '03', '01', {-18200}, {-5200}, {-40 09:00}, '林晓梅', '1'),
    ('000103', '陈静', '02', '01', {-10800}, {-600}, {-40 09:00}, '林晓梅', null);

insert into IC_INFO_MAIN (cardno, CardMakeDate, userid, username, CardStatus, deptid, deptname, Userkindid, Userkindname,
        cost, deposit, amount, limitedtimes, createuser, createdate, note, cardkind)
    select '8600' || u.userid, {-30 10:00}, u.userid, u.username, '1', u.deptid, d.deptname, u.userkindid, k.userkindname,
        20.00, 20.00, 200.00, 1, '林晓梅', {-30 10:00}, '', '发卡'
    from BA_user u join BA_depart d on d.deptid = u.deptid join BA_userkind k on k.userkindid = u.userkindid
    where u.CardStatus = '1' order by u.userid;
insert into IC_OperLog (CardNo, CardMakeDate, UserId, UserName, DeptID, DeptName, OperStatus, OperName, OperDate, note)
    select cardno, CardMakeDate, userid, username, deptid, deptname, cardkind, createuser, createdate, cardkind
    from IC_INFO_MAIN order by id;
insert into IC_INFO_DETAIL (CardNo, CardMakeDate, UserID, UserName, DeptID, DeptName, Userkindid, Userkindname,
        Type, TradeDate, amount, acount, amount_now, acount_now, OperUser, OperDate, Note)
    select cardno, CardMakeDate, userid, username, deptid, deptname, Userkindid, Userkindname,
        '1', {-5 11:30}, amount, 0, 0, 0, '陈静', {-5 11:30}, '充值'
    from IC_INFO_MAIN order by id;
