/*
 * Books goods by inserting one ledger row for each document line, within the transaction that
 * audit_document or reverse_document opens. An audit uses the movement's sign and a reversal the
 * opposite one, so the two rows of a line cancel out in a sum.
 */
#include "accessory/goods/goods_rules.h"

namespace accessory {

namespace {

// `sign` turns quantity and weight and also picks the mark: a goods-in line with sl 5 is booked as
// 5 with 入库, and its reversal as -5 with 出库.
void append_to_ledger(Database& db, const StoredDocument& document, int sign, const QString& remark,
                      const User& user, DateTime now) {
    for (const Record& line : document.lines)
        db.insert("vx_boutique_stock_info", {{"仓库", line["stock"]},
                                             {"客户名称", document.header["supplier_name"]},
                                             {"货物名称", line["pjmc"]},
                                             {"数量", line["sl"] * sign},
                                             {"重量", line["by_4"] * sign},
                                             {"批号", line["gg"]},
                                             {"单据编号", document.header["yw_code"]},
                                             {"标志", sign > 0 ? "入库" : "出库"},
                                             {"日期", now},
                                             {"单位", line["dw"]},
                                             {"备注", remark},
                                             {"操作人", user.name}});
}

}  // namespace

Outcome audit_goods(Database& db, const GoodsMovement& movement, const User& user, const QString& number) {
    return audit_document(
        db, movement.tables, user, number, [&](const StoredDocument& document, DateTime now) {
            append_to_ledger(db, document, movement.sign, movement.title + "审核", user, now);
            return done();
        });
}

// Nobody can change an audited document, so its lines are still what the audit booked.
Outcome reverse_goods(Database& db, const GoodsMovement& movement, const User& user, const QString& number) {
    return reverse_document(db, movement.tables, number, [&](const StoredDocument& document, DateTime now) {
        // The check of booked names lets a blank name pass, so a reversal without a customer name
        // is stopped here, before anything reaches the ledger.
        if (document.header["supplier_name"].is_blank()) return refusal("提示", "没有客户信息，不能反审核");
        append_to_ledger(db, document, -movement.sign, movement.title + "反审核", user, now);
        return done();
    });
}

}  // namespace accessory
