-- Leavers stay in the register with their wage items cleared. A settlement pays them only for a trip, leave or
-- overtime of its days, and last month held none.
update table_工资项目设置表 set 提成 = 0, 基本工资 = 0, 房租补贴 = 0, 伙食补贴 = 0, 话费补贴 = 0, 其他补贴 = 0,
    加班补贴 = 0, 奖励 = 0, 借支欠款 = 0, 缺勤工资 = 0, 公积金 = 0, 其他 = 0, memo = '已离职'
where code in ('000007', '000008');
update table_工资项目设置表 set 房租补贴 = 300, 伙食补贴 = 450, 话费补贴 = 80, 其他补贴 = 0,
    加班补贴 = 206.90, 奖励 = 0, 借支欠款 = 0, 缺勤工资 = 150, 公积金 = 360, 其他 = 0
where code <= '000006';
update table_工资项目设置表 set 基本工资 = 5200, 奖励 = 500, 加班补贴 = 239.08, 公积金 = 416, memo = '安全行车奖' where code = '000001';
update table_工资项目设置表 set 其他补贴 = 200 where code = '000003';
update table_工资项目设置表 set 房租补贴 = 0, 借支欠款 = 800, memo = '借支分期扣回' where code = '000004';
update table_工资项目设置表 set 其他 = 35.50 where code = '000005';

insert into vx_ysgl_driver_leave (yw_code, yw_date, driver, item_no, days, debitprice, salesman, human, memo) values
    ('000001', {M-1/12 08:40}, '李军', '事假', 1, 150.00, '周建国', 'zhoujg', '家长会'),
    ('000002', {M0/1 16:10}, '杨红', '事假', 1, 150.00, '周建国', 'zhoujg', '换驾驶证'),
    ('000003', {0 08:30}, '黄大勇', '事假', 2, 300.00, '周建国', 'zhoujg', '回乡探亲'),
    ('000004', {0 09:45}, '王建华', '年假', 3, 0, '周建国', 'zhoujg', '带薪，不扣款');

insert into vx_ysgl_driver_overtime (yw_code, yw_date, driver, item_no, days, overtimeprice, salesman, human, memo) values
    ('000001', {M-1/18 17:20}, '张伟', '加班', 2, 478.16, '周建国', 'zhoujg', '周末婚庆用车'),
    ('000002', {M0/1 17:05}, '王建华', '加班', 2, 413.80, '周建国', 'zhoujg', '苏州两日游'),
    ('000003', {0 11:30}, '李军', '加班', 1, 206.90, '周建国', 'zhoujg', '凌晨送机'),
    ('000004', {0 11:35}, '杨红', '加班', 1, 206.90, '周建国', 'zhoujg', '凌晨送机');

-- Last month's wages, settled this morning. The clerk has typed in the commissions. What was recorded this
-- month is not paid yet.
insert into vx_wages_settlement_detail (yw_code, code, driver, department, 提成, 提成工资, 基本工资, 房租补贴, 伙食补贴,
        话费补贴, 其他补贴, 加班补贴, 奖励, 借支欠款, 缺勤工资, 公积金, 其他)
    select 'GZ{#0}09300042', code, driver, department, 提成,
        case code when '000001' then 1260.00 when '000002' then 985.50 when '000003' then 1120.00 end,
        基本工资, 房租补贴, 伙食补贴, 话费补贴, 其他补贴,
        (select sum(overtimeprice) from vx_ysgl_driver_overtime o where o.driver = i.driver and yw_date >= {M-1/1}
            and yw_date < {M0/1}),
        奖励, 借支欠款,
        (select sum(debitprice) from vx_ysgl_driver_leave l where l.driver = i.driver and yw_date >= {M-1/1}
            and yw_date < {M0/1}),
        公积金, 其他
    from table_工资项目设置表 i
    where exists (select 1 from ba_car_driver_info d where d.code = i.code and d.quit = 'N') order by xh;
update vx_wages_settlement_detail set 实发工资 = round(coalesce(提成工资, 0) + 基本工资 + 房租补贴 + 伙食补贴 + 话费补贴
    + 其他补贴 + coalesce(加班补贴, 0) + 奖励 - 借支欠款 - coalesce(缺勤工资, 0) - 公积金 - 其他, 2);
insert into vx_wages_settlement_main (yw_code, yw_date, settlement_dates, settlement_datee, totalmoney, settlekind,
        salesman, human, memo) values
    ('GZ{#0}09300042', {0 09:30}, {M-1/1}, {M-1/31}, (select sum(实发工资) from vx_wages_settlement_detail), '银行转账',
        '陈静', 'demo', '上期工资');
