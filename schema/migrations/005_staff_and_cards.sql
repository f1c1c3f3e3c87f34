-- The staff canteen: its basic data, the card holders and their cards.

create index driver_by_code on ba_car_driver_info (code);
create index wage_items_by_code on table_工资项目设置表 (code);

create table BA_depart (xh identity, deptid text, deptname text, memo text);
create index department_by_id on BA_depart (deptid);

-- pay_user and pay_depart are the holder's and the department's shares of a meal's price.
create table BA_userkind (
    xh identity,
    userkindid text,
    userkindname text,
    pay_user decimal(2),
    pay_depart decimal(2),
    memo text
);

-- Meal periods. Only the time of day of begintime and endtime counts.
create table BA_repasts (
    xh identity,
    repastid text,
    repastname text,
    begintime datetime,
    endtime datetime,
    price decimal(2),
    memo text
);

create table BA_eaterys (xh identity, eatery_id text, eatery_name text, place text, memo text);

-- The card terminals of the venues.
create table BA_machine (
    xh identity,
    machine_id text,
    machine_name text,
    eatery_id text,
    address text,
    in_use text,
    memo text
);

-- Card holders. status: 1 in service, 2 left. CardStatus mirrors that of the holder's present card.
create table BA_user (
    xh identity,
    userid text,
    username text,
    deptid text,
    userkindid text,
    birthday datetime,
    joindate datetime,
    regdate datetime,
    opename text,
    status text default '1',
    CardStatus text
);
create index holder_by_id on BA_user (userid);

-- Every card ever issued. CardStatus: 1 in use, 2 stopped, 3 lost, 0 finished.
-- amount is the money on the card, acount a second balance in meals.
create table IC_INFO_MAIN (
    id identity,
    cardno text,
    CardMakeDate datetime,
    userid text,
    username text,
    CardStatus text,
    deptid text,
    deptname text,
    Userkindid text,
    Userkindname text,
    cost decimal(2),
    deposit decimal(2),
    amount decimal(2) default 0,
    acount integer default 0,
    usetimes integer default 0,
    limitedtimes integer,
    createuser text,
    createdate datetime,
    note text,
    cardkind text,
    price decimal(2),
    pay_user decimal(2),
    pay_depart decimal(2),
    lockdate datetime,
    unlockdate datetime,
    stopdate datetime,
    unstopdate datetime,
    backstatus text,
    backdate datetime
);
create index card_by_holder on IC_INFO_MAIN (userid);
create index card_by_number on IC_INFO_MAIN (cardno);

-- Every movement of a card's balances; amount_now and acount_now are the balances before it.
-- Type: 1 top-up, 2 top-up to a total, 3 carried over, -1 withdrawal, -2 deposit and -3 balance refunded.
create table IC_INFO_DETAIL (
    id identity,
    CardNo text,
    CardMakeDate datetime,
    UserID text,
    UserName text,
    DeptID text,
    DeptName text,
    Userkindid text,
    Userkindname text,
    Type text,
    TradeDate datetime,
    amount decimal(2),
    acount integer,
    amount_now decimal(2),
    acount_now integer,
    OperUser text,
    OperDate datetime,
    Note text,
    price decimal(2),
    pay_user decimal(2),
    pay_depart decimal(2)
);
create index card_movement_by_date on IC_INFO_DETAIL (TradeDate);

-- Every step of a card's life: issue, loss, stop, their lifting, cancellation and return.
create table IC_OperLog (
    id identity,
    CardNo text,
    CardMakeDate datetime,
    UserId text,
    UserName text,
    DeptID text,
    DeptName text,
    OperStatus text,
    OperName text,
    OperDate datetime,
    note text
);
create index card_log_by_date on IC_OperLog (OperDate);
