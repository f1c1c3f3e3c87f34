-- Settlement notes: for each ledger a header, and one line for each bill that the note settles.
-- A line's po_no is its bill's number; its other amounts are the bill's when the line was loaded.
-- The notes fill none of 预收款金额, 预收款支付金额, yfkprice, jkprice and yfzfprice.

-- Customers.
create table vx_finance_receivable_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, settlementdate datetime, company text,
    应收金额 decimal(2), 实收金额 decimal(2), 预收款金额 decimal(2), 预收款支付金额 decimal(2),
    invoice_code text, invoice_price decimal(2),
    settlekind text, salesman text, human text, memo text,
    checkstates text, checkman text, checkdate datetime
);
create index finance_receivable_by_date on vx_finance_receivable_main (settlementdate);
create index finance_receivable_by_company on vx_finance_receivable_main (company);

create table vx_finance_receivable_detail (
    xh identity,
    yw_code text not null, yw_date datetime, sk text, po_no text, po_date datetime, cp text, memo text,
    trip text,
    应收金额 decimal(2), 已收金额 decimal(2), 已优惠总金额 decimal(2), 未收金额 decimal(2),
    本次金额 decimal(2), 本次优惠金额 decimal(2)
);
create index finance_receivable_lines_by_note on vx_finance_receivable_detail (yw_code);

-- Fleets and outsourced units.
create table vx_finance_payable_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, settlementdate datetime, company text,
    yfprice decimal(2), sfprice decimal(2), yfkprice decimal(2), jkprice decimal(2), yfzfprice decimal(2),
    settlekind text, salesman text, human text, memo text,
    checkstates text, checkman text, checkdate datetime
);
create index finance_payable_by_date on vx_finance_payable_main (settlementdate);
create index finance_payable_by_company on vx_finance_payable_main (company);

create table vx_finance_payable_detail (
    xh identity,
    yw_code text not null, yw_date datetime, sk text, po_no text, po_date datetime, cp text, memo text,
    company text, 单据类型 text,
    应付金额 decimal(2), 已结金额 decimal(2), 已优惠总金额 decimal(2), 未付金额 decimal(2),
    付款金额 decimal(2), 本次优惠金额 decimal(2)
);
create index finance_payable_lines_by_note on vx_finance_payable_detail (yw_code);

-- Gas stations.
create table vx_gas_payable_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, settlementdate datetime, company text,
    yfprice decimal(2), sfprice decimal(2), yfkprice decimal(2), jkprice decimal(2), yfzfprice decimal(2),
    settlekind text, salesman text, human text, memo text,
    checkstates text, checkman text, checkdate datetime
);
create index gas_payable_by_date on vx_gas_payable_main (settlementdate);

create table vx_gas_payable_detail (
    xh identity,
    yw_code text not null, yw_date datetime, sk text, po_no text, po_date datetime, cp text, memo text,
    company text, 单据类型 text, gas_volume decimal(2), oil_no text,
    应付金额 decimal(2), 已结金额 decimal(2), 已优惠金额总 decimal(2), 未付金额 decimal(2),
    付款金额 decimal(2), 本次优惠金额 decimal(2)
);
create index gas_payable_lines_by_note on vx_gas_payable_detail (yw_code);

-- Parts suppliers.
create table vx_partssale_payable_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, settlementdate datetime, company text,
    yfprice decimal(2), sfprice decimal(2), yfkprice decimal(2), jkprice decimal(2), yfzfprice decimal(2),
    settlekind text, salesman text, human text, memo text,
    checkstates text, checkman text, checkdate datetime
);
create index partssale_payable_by_date on vx_partssale_payable_main (settlementdate);

create table vx_partssale_payable_detail (
    xh identity,
    yw_code text not null, yw_date datetime, sk text, po_no text, po_date datetime, cp text, memo text,
    company text, 单据类型 text,
    应付金额 decimal(2), 已结金额 decimal(2), 已优惠总金额 decimal(2), 未付金额 decimal(2),
    付款金额 decimal(2), 本次优惠金额 decimal(2)
);
create index partssale_payable_lines_by_note on vx_partssale_payable_detail (yw_code);

-- Repair shops.
create table vx_repair_payable_main (
    xh identity,
    yw_code text not null unique,
    yw_date datetime, settlementdate datetime, company text,
    yfprice decimal(2), sfprice decimal(2), yfkprice decimal(2), jkprice decimal(2), yfzfprice decimal(2),
    settlekind text, salesman text, human text, memo text,
    checkstates text, checkman text, checkdate datetime
);
create index repair_payable_by_date on vx_repair_payable_main (settlementdate);

create table vx_repair_payable_detail (
    xh identity,
    yw_code text not null, yw_date datetime, sk text, po_no text, po_date datetime, cp text, memo text,
    company text, 单据类型 text,
    应付金额 decimal(2), 已结金额 decimal(2), 已优惠总金额 decimal(2), 未付金额 decimal(2),
    付款金额 decimal(2), 本次优惠金额 decimal(2)
);
create index repair_payable_lines_by_note on vx_repair_payable_detail (yw_code);
