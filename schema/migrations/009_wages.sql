-- Leave and overtime. A record names its driver, and counts on the day that it was entered.
create table vx_ysgl_driver_leave (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, driver text, item_no text, days integer, debitprice decimal(2),
    salesman text, human text, memo text
);
create index leave_by_date on vx_ysgl_driver_leave (yw_date);

create table vx_ysgl_driver_overtime (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, driver text, item_no text, days integer, overtimeprice decimal(2),
    salesman text, human text, memo text
);
create index overtime_by_date on vx_ysgl_driver_overtime (yw_date);

-- Wage settlements: a header, whose totalmoney is the sum of 实发工资, and one line for each driver.
create table vx_wages_settlement_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, settlement_dates datetime, settlement_datee datetime, totalmoney decimal(2),
    settlekind text, salesman text, human text, memo text
);
create index wage_settlement_by_date on vx_wages_settlement_main (yw_date);

create table vx_wages_settlement_detail (
    xh identity,
    yw_code text not null, code text, driver text, department text,
    产值 decimal(2), 提成 decimal(2), 提成工资 decimal(2),
    基本工资 decimal(2), 房租补贴 decimal(2), 伙食补贴 decimal(2), 话费补贴 decimal(2), 其他补贴 decimal(2),
    加班补贴 decimal(2), 奖励 decimal(2),
    借支欠款 decimal(2), 缺勤工资 decimal(2), 公积金 decimal(2), 其他 decimal(2),
    实发工资 decimal(2), memo text
);
create index wage_lines_by_settlement on vx_wages_settlement_detail (yw_code);

-- A trip counts for the wages of the day on which it was dispatched.
create index trip_by_wage_date on vx_car_Vehicle_management (yw_date);
