-- Fees, advances and prepayments that no trip raised. A document's one line is a bill of the same number.
-- szfs is the kind, bcje the amount as typed, czr the operator's code; by_5 is 1 once it is audited.

alter table vx_ysgl_receivable_main add column CustomerFree decimal(2);

-- Customer fees.
create table VX_qxqp_cw_custom_fy (
    xh identity,
    yw_code text not null unique, yw_date datetime,
    kh_code text, kh_name text, kh_dz text,
    szfs text, fk_date datetime, bcje decimal(2), bz text, czr text,
    by_5 integer, shr text, sh_date datetime
);
create index custom_fy_by_operator on VX_qxqp_cw_custom_fy (czr, yw_code);

-- Advances received from customers.
create table VX_qxqp_cw_custom_ys (
    xh identity,
    po_no text not null unique, po_date datetime,
    kh_code text, kh_name text, kh_dz text,
    szfs text, fk_date datetime, bcje decimal(2), bz text, czr text,
    by_5 integer, shr text, sh_date datetime
);
create index custom_ys_by_operator on VX_qxqp_cw_custom_ys (czr, po_no);
create index custom_ys_by_audit on VX_qxqp_cw_custom_ys (sh_date);

-- Fees of fleets, suppliers, gas stations and repair shops.
create table VX_qxqp_cw_business_fy (
    xh identity,
    yw_code text not null unique, yw_date datetime,
    gys_code text, gys_name text, gys_dz text,
    szfs text, fk_date datetime, bcje decimal(2), bz text, czr text,
    by_5 integer, shr text, sh_date datetime
);
create index business_fy_by_operator on VX_qxqp_cw_business_fy (czr, yw_code);

-- Prepayments to them.
create table VX_qxqp_cw_business_yf (
    xh identity,
    po_no text not null unique, po_date datetime,
    gys_code text, gys_name text, gys_dz text,
    szfs text, fk_date datetime, bcje decimal(2), bz text, czr text,
    by_5 integer, shr text, sh_date datetime
);
create index business_yf_by_operator on VX_qxqp_cw_business_yf (czr, po_no);
create index business_yf_by_audit on VX_qxqp_cw_business_yf (sh_date);

-- A bill that a note names may no longer change.
create index finance_receivable_lines_by_bill on vx_finance_receivable_detail (po_no);
create index finance_payable_lines_by_bill on vx_finance_payable_detail (po_no);
create index gas_payable_lines_by_bill on vx_gas_payable_detail (po_no);
create index partssale_payable_lines_by_bill on vx_partssale_payable_detail (po_no);
create index repair_payable_lines_by_bill on vx_repair_payable_detail (po_no);

create index finance_receivable_by_entry on vx_finance_receivable_main (yw_date);
