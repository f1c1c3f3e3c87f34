-- Who may sign in, and the master data that every document draws on.

create table tuser (
    xh identity,
    userid text not null unique,
    username text not null,
    operid text not null unique,
    password_hash text,
    is_admin text not null default 'N'
);

create table sys_right (
    appname text not null,
    userid text not null,
    menu_id integer not null,
    userright integer,
    primary key (appname, userid, menu_id)
);

-- Running numbers, which start again each day.
create table sys_table (
    单据 text not null primary key,
    单据头 text,
    日期 datetime,
    流水号 integer
);
insert into sys_table (单据, 单据头) values ('财务管理', 'CW');

create table sys_column (column_c text not null primary key, newname text);

-- The company itself; the first row heads every print.
create table BA_Corp (
    xh identity,
    rid text,
    CorpName text,
    contact text,
    telephone text,
    address text
);

create table table_车辆登记表 (
    xh identity,
    登记编号 text,
    车牌号码 text,
    车辆类型 text,
    车属单位 text,
    车辆状态 text default '可用',
    座位数量 decimal(0),
    司机姓名 text,
    司机姓名1 text,
    车主姓名 text,
    联系电话 text,
    车主地址 text,
    所在区域 text,
    身份证号 text,
    备注 text
);
create index vehicle_by_plate on table_车辆登记表 (车牌号码);

-- What is recorded from the status board: fuel, repairs, and journeys outside any order.
create table vx_car_vehicle_event (
    xh identity,
    kind text not null,
    cp text not null,
    yw_date datetime,
    driver text,
    place text,
    mileage decimal(0),
    gas_volume decimal(2),
    price decimal(2),
    memo text,
    human text
);
create index vehicle_event_by_plate on vx_car_vehicle_event (cp, yw_date);

create table ba_car_purchase_info (
    xh identity,
    purchase_No text,
    purchase_company text,
    purchase_contacts text,
    purchase_phone text,
    purchase_place text
);
create index customer_by_name on ba_car_purchase_info (purchase_company);
create index customer_by_code on ba_car_purchase_info (purchase_No);

create table ba_car_unit_info (
    xh identity,
    单位编号 text,
    车属单位 text,
    联系人 text,
    联系电话 text,
    地址 text
);

create table ba_car_transportline_info (xh identity, driverline text, memo text);
create table ba_car_type_info (xh identity, type text, memo text);
create table ba_car_gasstation_info (xh identity, Gas_NO text, Gas_station text, Gas_address text);
create table ba_car_repair_info (xh identity, repairID text, repair text, repairaddress text, beizhu text);
create table ba_car_supplier_info (xh identity, ID text, supplier text, address text);

-- price and dq_price are the balances.
create table ba_car_fuel_card_info (xh identity, fuel_card text, price decimal(2), memo text);
create table vx_car_roadcard (xh identity, code text, dq_price decimal(2), memo text);
create index fuel_card_by_number on ba_car_fuel_card_info (fuel_card);
create index road_card_by_number on vx_car_roadcard (code);

-- The small lists behind drop-downs: payment kinds, stewards, oil grades and so on.
create table ba_car_word_list (xh identity, kind text not null, word text);

create table ba_car_driver_info (
    xh identity,
    code text,
    driver text,
    sex text,
    education text,
    birthday datetime,
    telephone text,
    driver_car text,
    department text,
    id_card text,
    place text,
    ly_date datetime,
    jsz_code text,
    zjz_code text,
    cyz_code text,
    quit text,
    memo text,
    Photo blob,
    PhotoFile text
);

-- One row for each driver, found by name. 提成 is a fraction: 0.05 is five per cent.
create table table_工资项目设置表 (
    xh identity,
    code text,
    driver text,
    department text,
    提成 decimal(2),
    基本工资 decimal(2),
    房租补贴 decimal(2),
    伙食补贴 decimal(2),
    话费补贴 decimal(2),
    其他补贴 decimal(2),
    加班补贴 decimal(2),
    奖励 decimal(2),
    借支欠款 decimal(2),
    缺勤工资 decimal(2),
    公积金 decimal(2),
    其他 decimal(2),
    memo text
);
