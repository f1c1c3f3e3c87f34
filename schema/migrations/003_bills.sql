-- A bill is one amount owed by or to one party. For each: amount = paid + discount + open.

create table vx_ysgl_receivable_main (
    xh identity,
    yw_code text,
    yw_date datetime,
    company text,
    khcode text,
    chartered_contacts text,
    chartered_phone text,
    cp text,
    trip text,
    zt text,
    settlekind text,
    应收金额 decimal(2),
    已收金额 decimal(2),
    已优惠总金额 decimal(2),
    未付金额 decimal(2),
    本次金额 decimal(2),
    billtype text,
    settlementtype text,
    salesman text,
    human text,
    memo text,
    by_1 text
);
create index receivable_by_number on vx_ysgl_receivable_main (yw_code);
create index receivable_by_date on vx_ysgl_receivable_main (yw_date);
create index receivable_by_company on vx_ysgl_receivable_main (company);
create index receivable_by_customer_code on vx_ysgl_receivable_main (khcode);

-- A fuel bill has the number of its trip in by_1.
create table vx_ysgl_payable_main (
    xh identity,
    yw_code text,
    yw_date datetime,
    company text,
    driver1 text,
    driver2 text,
    cp text,
    应付金额 decimal(2),
    已付金额 decimal(4),
    已优惠总金额 decimal(2),
    未付金额 decimal(4),
    本次金额 decimal(4),
    billtype text,
    settlementtype text,
    salesman text,
    human text,
    memo text,
    by_1 text,
    by_2 text,
    by_3 decimal(2),
    by_4 datetime,
    by_5 integer,
    settlekind text,
    suppyfree decimal(2),
    zt text
);
create index payable_by_number on vx_ysgl_payable_main (yw_code);
create index payable_by_date on vx_ysgl_payable_main (yw_date);
create index payable_by_company on vx_ysgl_payable_main (company);
create index payable_by_trip on vx_ysgl_payable_main (by_1);

-- Charter receivables: an order's total less its advance. No settlement reads them.
create table vx_lygl_receivable_main (
    xh identity,
    yw_code text,
    yw_date datetime,
    company text,
    chartered_contacts text,
    chartered_phone text,
    trip text,
    应收金额 decimal(2),
    已收金额 decimal(2),
    未付金额 decimal(2),
    本次金额 decimal(2),
    billtype text,
    settlementtype text,
    salesman text,
    human text
);
create index charter_receivable_by_number on vx_lygl_receivable_main (yw_code);
