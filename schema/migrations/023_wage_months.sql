-- What each wage settlement paid of a month's standing items, driver by driver and item by item. A month may
-- be settled in parts; each part pays the month's amount for the days settled so far, less what the earlier
-- parts paid, so that the parts add up to the month's amount, to the cent. `days` are the days of `month`
-- (its first day) that the settlement covered; `month_amount` is the item as it stood then.
create table vx_wages_settlement_month (
    xh identity,
    yw_code text not null, code text, driver text, month datetime, item text,
    days integer, month_amount decimal(2), paid decimal(2)
);
create index wage_months_by_settlement on vx_wages_settlement_month (yw_code);
create index wage_months_by_driver on vx_wages_settlement_month (code, month);
