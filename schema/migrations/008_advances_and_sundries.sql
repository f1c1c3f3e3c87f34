-- Cash advanced to a driver. 预支金额 = 以冲金额 (its audited claims; null before the first) + 当前余额.
create table Table_车主预支登记表 (
    id identity,
    预支单号 text not null unique,
    车牌号 text,
    驾驶员 text,
    预支时间 datetime,
    支款人 text,
    预支金额 decimal(2),
    备注 text,
    录入人 text,
    录入时间 datetime,
    以冲金额 decimal(2),
    当前余额 decimal(2)
);
create index advance_by_date on Table_车主预支登记表 (预支时间);
create index advance_by_balance on Table_车主预支登记表 (当前余额);

-- Expenses claimed against an advance. 审核 is '1' once they have been taken off it.
create table Table_车主报销记录表 (
    ID identity,
    报销单号 text not null unique,
    预支单号 text,
    当前余额 decimal(2),
    车牌号 text,
    驾驶员 text,
    报销时间 datetime,
    登记人 text,
    报销金额 decimal(2),
    预支结余 decimal(2),
    备注 text,
    录入人 text,
    录入时间 datetime,
    审核 text default '0',
    审核人 text,
    审核时间 datetime
);
create index claim_by_date on Table_车主报销记录表 (报销时间);
create index claim_by_advance on Table_车主报销记录表 (预支单号);

-- Money received or paid ahead of a bill. No column tells the two apart.
create table vx_ysgl_finance_pepaid (
    xh identity,
    yw_code text not null unique,
    yw_date datetime,
    company text,
    yfprice decimal(2),
    settlekind text,
    salesman text,
    human text,
    memo text
);
create index prepayment_by_date on vx_ysgl_finance_pepaid (yw_date);

create table vx_other_income_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime,
    jsfs text,
    selfno text,
    costitem text,
    salesman text,
    cp text,
    price decimal(2),
    memo text,
    human text,
    incomedate datetime
);
create index other_income_by_date on vx_other_income_main (yw_date);

create table vx_other_expenditure_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime,
    jsfs text,
    selfno text,
    costitem text,
    salesman text,
    cp text,
    price decimal(2),
    memo text,
    human text,
    expendituredate datetime
);
create index other_expenditure_by_date on vx_other_expenditure_main (yw_date);

-- What a costitem is chosen from. tybz is 'Y' for an item that is no longer used.
create table vx_other_income_info (xh identity, income text, tybz text default 'N');
create table vx_other_expenditure_info (xh identity, expenditure text, tybz text default 'N');
