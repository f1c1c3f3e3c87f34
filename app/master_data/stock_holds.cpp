/*
 * Builds the holds that stock and stock documents place on warehouses, parts, parts suppliers and,
 * through goods_in_stock, customers. A query that returns a row means that the value is still in
 * use.
 */
#include "app/master_data/stock_holds.h"

#include "app/master_data/party_holds.h"

namespace {

// A negative balance holds as well. `named_by` is what the refusal shows: the part for a
// warehouse, the warehouse for a part.
Hold parts_in_stock(const QString& column, const QString& balance_column, const QString& named_by) {
    return {column,
            "select " + named_by + " from VX_qxqp_qipei_KC_kucun_main where " + balance_column +
                " = ? and kcl <> 0",
            "还有配件库存"};
}

// The line names the value but the header carries the audit mark, hence the join.
Hold on_unaudited_lines(const QString& column, const QString& documents, const QString& header,
                        const QString& lines, const QString& line_column) {
    return {column,
            "select m.yw_code from " + header + " m join " + lines + " d on d.yw_code = m.yw_code where d." +
                line_column + " = ? and coalesce(m.checkstates, '') <> 'Y'",
            "还有未审核的" + documents};
}

}  // namespace

// Sums within each warehouse, customer and goods, so 5 left in one group is not cancelled by -5 in
// another. Quantity or weight alone is enough to hold.
Hold goods_in_stock(const QString& column, const QString& ledger_column) {
    return {column,
            "select 货物名称 from vx_boutique_stock_info where " + ledger_column +
                " = ? group by 仓库, 客户名称, 货物名称 having sum(数量) <> 0 or sum(重量) <> 0",
            "还有库存"};
}

// Storage notes name the warehouse on their lines, return notes in the header.
Holds warehouse_holds() {
    return {
        goods_in_stock("mc", "仓库"),
        parts_in_stock("mc", "ck", "pjbm"),
        on_unaudited_lines("mc", "入库单", "vx_boutique_storage_main", "vx_boutique_storage_detail", "stock"),
        on_unaudited_lines("mc", "出库单", "vx_boutique_storage_main_xs", "vx_boutique_storage_detail_xs",
                           "stock"),
        unaudited("mc", "退货单", "vx_boutique_return_main", "stockcode"),
    };
}

Holds part_holds() {
    return {
        parts_in_stock("配件编码", "pjbm", "ck"),
        on_unaudited_lines("配件编码", "退货单", "vx_boutique_return_main", "vx_boutique_return_detail",
                           "pjbm"),
    };
}

Holds parts_supplier_holds() {
    return {unaudited("gys_type", "退货单", "vx_boutique_return_main", "supplier_code"),
            unaudited("gys_name", "退货单", "vx_boutique_return_main", "supplier_name")};
}
