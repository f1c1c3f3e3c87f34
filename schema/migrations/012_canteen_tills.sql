-- What the canteen's tills have taken off the cards, one row for each meal. Like the ledger, a row keeps
-- the names that held when it was written.
create table POS_SALE_DETAIL (
    id identity,
    usedate datetime,
    CardNo text,
    UserID text,
    UserName text,
    DeptID text,
    DeptName text,
    Userkindid text,
    Userkindname text,
    eatery_id text,
    eatery_name text,
    machine_id text,
    machine_name text,
    repastid text,
    repastname text,
    amount decimal(2)
);
create index meal_by_date on POS_SALE_DETAIL (usedate);

-- For the reports of cards issued and returned, and of what was refunded on each.
create index card_by_issue_date on IC_INFO_MAIN (CardMakeDate);
create index card_by_return_date on IC_INFO_MAIN (backdate);
create index card_refund_by_number on IC_INFO_DETAIL (CardNo, Type);
