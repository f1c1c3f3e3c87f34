/*
 * Guards stock documents and carries out their audit and its reversal. Each check answers with
 * done() or with a refusal that the clerk gets to read. audit_document and reverse_document follow
 * one path inside a transaction: read the stored header and lines, check that they are complete
 * and rightly marked, check that party and warehouses still stand, write the stamp, then hand the
 * document to the caller's booking. Table names come from StockTables, so the same code serves
 * several kinds of document.
 */
#include "accessory/documents/stock_rules.h"

namespace accessory {

namespace {

Outcome is_complete(const StockTables& tables, const std::optional<StoredDocument>& document,
                    const QString& verb) {
    // The empty optional is ruled out first, since the checks below read the header through it. A
    // header without lines counts as no data.
    if (!document || document->lines.empty()) return refusal("提示", "没有数据，不能" + verb);
    if (document->header["supplier_code"].is_blank())
        return refusal("提示", "没有" + tables.party + "信息，不能" + verb);
    if (document->header["yw_code"].is_blank()) return refusal("提示", "没有单据信息，不能" + verb);
    return done();
}

// The names under which the stored document moves stock, which are those that hold the master data while it
// waits for its audit.
Outcome booked_names_stand(Database& db, const StockTables& tables, const StoredDocument& document,
                           const QString& verb) {
    const QString then = "请先在基础资料中补上，再" + verb + "！";
    const Record& header = document.header;
    if (const Outcome party =
            party_stands(db, tables, header["supplier_code"], header["supplier_name"], then, {});
        !party)
        return party;
    // Without by_line the header's stockcode is the only warehouse to check. Otherwise the first
    // line that fails ends the loop; its number is its position in xh order, so lines with xh 1
    // and 3 are reported as 1 and 2.
    if (!tables.by_line) return warehouse_stands(db, header["stockcode"], {}, then, {});
    for (size_t line = 0; line < document.lines.size(); ++line)
        if (const Outcome warehouse = warehouse_stands(db, document.lines[line]["stock"],
                                                       QString("第%1行,").arg(line + 1), then, {});
            !warehouse)
            return warehouse;
    return done();
}

}  // namespace

Outcome party_stands(Database& db, const StockTables& tables, const Value& code, const Value& name,
                     const QString& then, const Outcome::Place& field) {
    const cost::PartyTable& parties = tables.parties;
    // A blank name passes without a query. Otherwise the name now registered under the code must
    // equal the one in the document: code K1 saved with name A is refused once K1 is called B.
    if (name.is_blank() ||
        db.scalar("select " + parties.name + " from " + parties.table + " where " + parties.code + " = ?",
                  {code}) == name)
        return done();
    return refusal_at(field, "提示", "该" + tables.party + "的基础资料已被修改或删除，" + then, Icon::stop);
}

Outcome warehouse_stands(Database& db, const Value& name, const QString& line, const QString& then,
                         const Outcome::Place& field) {
    // A warehouse is held by its name, with no code beside it, so finding that name in mc is the
    // whole test.
    if (name.is_blank() || db.exists("select 1 from ba_qxqp_cangku_info where mc = ?", {name})) return done();
    return refusal_at(field, "提示", line + "仓库“" + name.text() + "”已被修改或删除，" + then, Icon::stop);
}

std::optional<StoredDocument> read_document(Database& db, const StockTables& tables, const QString& number) {
    const auto header = db.one_row("select * from " + tables.header + " where yw_code = ?", {number}).record;
    if (!header) return {};
    return StoredDocument{
        *header, db.query("select * from " + tables.lines + " where yw_code = ? order by xh", {number})};
}

bool is_audited(Database& db, const StockTables& tables, const QString& number) {
    return db.exists("select 1 from " + tables.header + " where yw_code = ? and checkstates = 'Y'", {number});
}

Outcome must_exist(Database& db, const StockTables& tables, const QString& number) {
    if (db.exists("select 1 from " + tables.header + " where yw_code = ?", {number})) return done();
    return refusal("提示", "单据 " + number + " 不存在，可能已在别处被删除");
}

Outcome may_change(Database& db, const StockTables& tables, const QString& number) {
    // is_audited is false for a missing document as well as for an unaudited one, so must_exist
    // has to tell the two apart afterwards.
    if (is_audited(db, tables, number)) return refusal("提示", "单据已审核，不能修改或删除");
    return must_exist(db, tables, number);
}

Outcome may_audit(const StockTables& tables, const std::optional<StoredDocument>& document) {
    if (const Outcome complete = is_complete(tables, document, "审核"); !complete) return complete;
    return document->header["checkstates"] == "Y" ? refusal("提示", "单据已审核，不能审核") : done();
}

Outcome audit_document(Database& db, const StockTables& tables, const User& auditor, const QString& number,
                       const Booking& book) {
    return db.transact([&] {
        const auto document = read_document(db, tables, number);
        // The dereferences below rely on this check having refused an empty optional.
        if (const Outcome allowed = may_audit(tables, document); !allowed) return allowed;
        if (const Outcome names = booked_names_stand(db, tables, *document, "审核"); !names) return names;
        // One reading of the clock serves both the stamp and the booking, so both carry the same
        // time.
        const DateTime now = db.now();
        db.update(tables.header, {{"checkstates", "Y"}, {"checkman", auditor.name}, {"checkdate", now}},
                  "yw_code = ?", {number});
        // The document was read before the stamp was written, so the booking still sees the old
        // checkstates in its header.
        return book(*document, now);
    });
}

Outcome reverse_document(Database& db, const StockTables& tables, const QString& number,
                         const Booking& take_back) {
    return db.transact([&] {
        const auto document = read_document(db, tables, number);
        if (const Outcome complete = is_complete(tables, document, "反审核"); !complete) return complete;
        // Comparing with "Y" covers both a document that has no mark and one that an earlier
        // reversal set to "N".
        if (document->header["checkstates"] != "Y") return refusal("提示", "单据未审核，不能反审核");
        if (const Outcome names = booked_names_stand(db, tables, *document, "反审核"); !names) return names;
        db.update(tables.header, {{"checkstates", "N"}, {"checkman", ""}, {"checkdate", null}}, "yw_code = ?",
                  {number});
        return take_back(*document, db.now());
    });
}

}  // namespace accessory
