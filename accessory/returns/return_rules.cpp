/*
 * Takes the parts of a purchase return out of the warehouse balances at the audit and puts them
 * back when the audit is reversed. The audit notes on each line which balance row it took from;
 * the reversal reads that note and then clears it. Short parts are worked out once so that the
 * auditor can be asked, and again within the audit, because the balances may have moved in
 * between. The open posting is a later step of its own and needs an audited return.
 */
#include "accessory/returns/return_rules.h"

namespace accessory {

namespace {

const QString balances = "VX_qxqp_qipei_KC_kucun_main";
constexpr auto posting_kind = "收车单";
constexpr auto still_open = "挂账";

// The row of the part balances in which a line is booked; null when the warehouse keeps none for the part.
Value balance_row(Database& db, const StoredDocument& document, const Record& line) {
    // The sorting keeps the choice steady: where a part has several rows in one warehouse, the
    // check for short parts and the booking settle on the same one.
    return db.scalar("select xh from " + balances + " where pjbm = ? and ck = ? order by xh",
                     {line["pjbm"], document.header["stockcode"]});
}

Decimal balance_in(Database& db, const Value& row) {
    return db.scalar("select kcl from " + balances + " where xh = ?", {row}).decimal();
}

void add_to_balance(Database& db, const Value& row, const Decimal& quantity) {
    // A line without a balance row books nothing. The quantity is signed, negative from an audit
    // and positive from a reversal, and the balance is read anew for each line: 10 less 4 and then
    // less 3 leaves 3.
    if (row.is_null() || quantity == 0) return;
    db.update(balances, {{"kcl", balance_in(db, row) + quantity}}, "xh = ?", {row});
}

}  // namespace

Value return_total(Database& db, const QString& number) {
    return db.scalar("select sum(je) from " + return_tables.lines + " where yw_code = ?", {number})
        .or_else(0);
}

Outcome chosen_parts_stand(Database& db, DataStore& lines) {
    for (const Row& line : lines.rows())
        if (line.is_modified("pjbm") && !line["pjbm"].is_blank() &&
            !db.exists("select 1 from ba_car_partinfo_list where 配件编码 = ?", {line["pjbm"]}))
            return refusal_at(line.place("pjbm"), "提示",
                              QString("第%1行,配件“%2”已被修改或删除，请重新选择！")
                                  .arg(line.number())
                                  .arg(line["pjbm"].text()),
                              Icon::stop);
    return done();
}

QStringList short_parts(Database& db, const StoredDocument& document) {
    QStringList parts;
    // What the earlier lines take from each balance row. With 5 in stock and two lines of 3, the
    // first finds 5 and passes; the second finds 2 and is short.
    std::map<qint64, Decimal> taken;
    for (const Record& line : document.lines) {
        Decimal left;
        if (const Value row = balance_row(db, document, line); !row.is_null()) {
            left = balance_in(db, row) - taken[row.integer()];
            taken[row.integer()] += line["sl"].decimal();
        }
        // Without a balance row nothing is left, so the part counts as short. So does a balance of
        // 0, even for a line whose quantity is 0.
        if (left == 0 || Value(left) < line["sl"]) parts << line["pjbm"].text();
    }
    return parts;
}

Outcome audit_return(Database& db, const User& auditor, const QString& number,
                     const QStringList& agreed_short) {
    return audit_document(db, return_tables, auditor, number, [&](const StoredDocument& document, DateTime) {
        // The auditor agreed to the balances as they stood before. A part that has become short
        // since then is not in agreed_short and stops the audit before a line is booked; an agreed
        // one may take its balance below 0.
        for (const QString& part : short_parts(db, document))
            if (!agreed_short.contains(part))
                return refusal("提示", "配件编码为" + part + "的物料库存刚在别处被改动，请重新审核！",
                               Icon::exclamation);
        for (const Record& line : document.lines) {
            const Value row = balance_row(db, document, line);
            add_to_balance(db, row, -line["sl"].decimal());
            // A null row is noted too: it tells the reversal that this line took nothing.
            db.update(return_tables.lines, {{"balance_xh", row}}, "xh = ?", {line["xh"]});
        }
        return done();
    });
}

// A balance that was opened only after the audit has lost nothing, so it gets nothing back. The part goes
// back to the balance of that part in that warehouse, even if the master data has since moved the row it was
// taken from to another part or warehouse, and never to another part's.
Outcome reverse_return(Database& db, const QString& number) {
    return reverse_document(db, return_tables, number, [&](const StoredDocument& document, DateTime) {
        for (const Record& line : document.lines) {
            if (line["balance_xh"].is_null()) continue;
            // The noted row counts only while it still belongs to the line's part and the header's
            // warehouse; otherwise the row that an audit would pick now takes its place.
            Value row = db.scalar("select xh from " + balances + " where xh = ? and pjbm = ? and ck = ?",
                                  {line["balance_xh"], line["pjbm"], document.header["stockcode"]});
            if (row.is_null()) row = balance_row(db, document, line);
            if (row.is_null())
                return refusal("提示",
                               "配件编码为" + line["pjbm"].text() + "的物料在" +
                                   document.header["stockcode"].text() +
                                   "已没有库存记录，请先在基础资料中补上，再反审核！",
                               Icon::exclamation);
            add_to_balance(db, row, line["sl"].decimal());
        }
        db.update(return_tables.lines, {{"balance_xh", null}}, "yw_code = ?", {number});
        return done();
    });
}

Outcome leave_open_posting(Database& db, const User& user, const QString& number) {
    return db.transact([&] {
        const auto document = read_document(db, return_tables, number);
        if (!document || document->header["checkstates"] != "Y")
            return refusal("提示", "单据未审核，不能挂账");
        const Record& header = document->header;
        // Removes only a posting of this kind that is still open; one with another zt stays.
        // Repeating the call, as the window does after a failure, therefore does not pile up open
        // postings.
        db.execute("delete from " + posting_table + " where yw_code = ? and by_1 = ? and zt = ?",
                   {number, posting_kind, still_open});
        db.insert(posting_table, {{"yw_date", header["yw_date"]},
                                  {"gys_code", header["supplier_code"]},
                                  {"gys_name", header["supplier_name"]},
                                  {"yw_code", number},
                                  {"js_date", header["yw_date"]},
                                  {"zje", header["totalmoney"]},
                                  {"yhje", 0},
                                  {"yfyh", 0},
                                  {"yfje", 0},
                                  {"bcje", header["totalmoney"]},
                                  {"bcye", 0},
                                  {"rzfs", "现金"},
                                  {"zt", still_open},
                                  {"by_1", posting_kind},
                                  {"lrr", user.name},
                                  {"ywy", user.name}});
        return done();
    });
}

}  // namespace accessory
