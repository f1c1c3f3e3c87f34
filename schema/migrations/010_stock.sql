-- The warehouses, the goods that customers keep in them, and parts that go back to their suppliers.

-- tybz is '0' while a warehouse is in use.
create table ba_qxqp_cangku_info (xh identity, mc text, tybz text default '0');

-- Goods-in. supplier_code and supplier_name are the customer who owns the goods. In a line, pjmc is the
-- goods' name, gg the batch, sl the quantity and by_4 the weight; nothing fills the columns from pjbm on.
create table vx_boutique_storage_main (
    xh identity,
    yw_code text not null unique, yw_date datetime, selfno text, human text, memo text,
    supplier_code text, supplier_name text, salesman text, settlekind text, stockcode text,
    carno text, drivername text,
    装卸费 decimal(2), 仓储费 decimal(2), 运输费 decimal(2), 其他费用 decimal(2),
    totalmoney decimal(2),
    checkstates text, checkman text, checkdate datetime,
    isprint text, printman text, printdate datetime,
    havechalk text, havechalkman text, havechalkdate datetime
);
create index goods_in_by_date on vx_boutique_storage_main (yw_date);
create index goods_in_by_customer on vx_boutique_storage_main (supplier_name);

create table vx_boutique_storage_detail (
    xh identity,
    yw_code text not null, pjmc text, gg text, dw text, sl decimal(0), by_4 decimal(2), stock text, bz text,
    pjbm text, dj decimal(2), zk decimal(4), je decimal(2), ssje decimal(2), cangwei text, cx text, by_2 text
);
create index goods_in_lines_by_document on vx_boutique_storage_detail (yw_code);
create index goods_in_lines_by_warehouse on vx_boutique_storage_detail (stock);

-- Goods-out, with the same columns.
create table vx_boutique_storage_main_xs (
    xh identity,
    yw_code text not null unique, yw_date datetime, selfno text, human text, memo text,
    supplier_code text, supplier_name text, salesman text, settlekind text, stockcode text,
    carno text, drivername text,
    装卸费 decimal(2), 仓储费 decimal(2), 运输费 decimal(2), 其他费用 decimal(2),
    totalmoney decimal(2),
    checkstates text, checkman text, checkdate datetime,
    isprint text, printman text, printdate datetime,
    havechalk text, havechalkman text, havechalkdate datetime
);
create index goods_out_by_date on vx_boutique_storage_main_xs (yw_date);
create index goods_out_by_customer on vx_boutique_storage_main_xs (supplier_name);

create table vx_boutique_storage_detail_xs (
    xh identity,
    yw_code text not null, pjmc text, gg text, dw text, sl decimal(0), by_4 decimal(2), stock text, bz text,
    pjbm text, dj decimal(2), zk decimal(4), je decimal(2), ssje decimal(2), cangwei text, cx text, by_2 text
);
create index goods_out_lines_by_document on vx_boutique_storage_detail_xs (yw_code);
create index goods_out_lines_by_warehouse on vx_boutique_storage_detail_xs (stock);

-- The ledger of those goods: one row for each line of each audit and reversal, negative for what leaves.
create table vx_boutique_stock_info (
    xh identity,
    仓库 text, 客户名称 text, 货物名称 text, 数量 decimal(2), 重量 decimal(2), 批号 text,
    单据编号 text, 标志 text, 日期 datetime, 单位 text, 备注 text, 操作人 text
);
create index stock_movement_by_date on vx_boutique_stock_info (日期);
create index stock_movement_by_customer on vx_boutique_stock_info (客户名称);
-- Holds all that the balances are added up from, already in their groups.
create index stock_movement_by_balance on vx_boutique_stock_info (仓库, 客户名称, 货物名称, 数量, 重量);

create table ba_car_partinfo_list (
    xh identity,
    配件编码 text, 配件名称 text, 配件规格 text, 所属车型 text, 单位 text, 进价 decimal(2)
);
create index part_by_code on ba_car_partinfo_list (配件编码);

-- gys_type is the supplier's code.
create table BA_qxqp_repair_gonghuoshang_info (xh identity, gys_type text, gys_name text);

-- kcl is how many of the part pjbm lie in the warehouse ck.
create table VX_qxqp_qipei_KC_kucun_main (xh identity, pjbm text, ck text, kcl decimal(2));
create index part_balance_by_part on VX_qxqp_qipei_KC_kucun_main (pjbm, ck);

-- Purchase returns.
create table vx_boutique_return_main (
    xh identity,
    yw_code text not null unique, yw_date datetime, selfno text, human text, memo text,
    supplier_code text, supplier_name text, salesman text, settlekind text, stockcode text,
    totalmoney decimal(2),
    checkstates text, checkman text, checkdate datetime,
    isprint text, printman text, printdate datetime,
    havechalk text, havechalkman text, havechalkdate datetime
);
create index part_return_by_date on vx_boutique_return_main (yw_date);
create index part_return_by_supplier on vx_boutique_return_main (supplier_code);
create index part_return_by_warehouse on vx_boutique_return_main (stockcode);

-- balance_xh is the part balance from which the audit took the line's quantity, if it found one.
create table vx_boutique_return_detail (
    xh identity,
    yw_code text not null, pjbm text, pjmc text, gg text, cx text, dw text,
    sl decimal(0), dj decimal(2), je decimal(2), cgj decimal(2), stock text, bz text,
    balance_xh integer
);
create index part_return_lines_by_document on vx_boutique_return_detail (yw_code);
create index part_return_lines_by_part on vx_boutique_return_detail (pjbm);

-- What audited returns leave for the accounts to post.
create table VX_qxqp_repair_ruzhang_main (
    yw_date datetime, gys_code text, gys_name text, yw_code text, js_date datetime,
    zje decimal(2), yhje decimal(4), yfyh decimal(4), yfje decimal(4), bcje decimal(4), bcye decimal(4),
    rzfs text, bz text, zt text, by_1 text, by_2 text, lrr text, ywy text
);
create index posting_by_document on VX_qxqp_repair_ruzhang_main (yw_code);
