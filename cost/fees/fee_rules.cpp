#include "cost/fees/fee_rules.h"

#include "runtime/datawindow/catalog.h"
#include "runtime/value/clock.h"

namespace cost {

namespace {

bool is_audited(Database& db, const FeeBook& book, const QString& number) {
    return db.exists("select 1 from " + book.table() + " where " + book.number_column + " = ? and by_5 = 1",
                     {number});
}

Outcome gone(const QString& number) {
    return failure("单据 " + number + " 不存在，可能已在别处被删除");
}

// Notes offer a bill before its document is audited.
bool is_in_settlement(Database& db, const FeeSide& side, const QString& number) {
    const Side::BillColumns& bill = side.books.bill;
    return db.exists("select 1 from " + bill.table + " where yw_code = ? and (" + bill.paid + " <> 0 or " +
                         bill_discount + " <> 0)",
                     {number}) ||
           std::ranges::any_of(side.ledgers, [&](const Ledger& ledger) {
               return db.exists("select 1 from " + ledger.line_table() + " where po_no = ?", {number});
           });
}

// Who has settled the bill, in the clerk's words: each note that holds it, with what it paid and discounted,
// or, where no note does, what the bill records.
QString settlements_of(Database& db, const FeeSide& side, const QString& number) {
    const Side& books = side.books;
    const auto fen = [](const Value& amount) { return Value(amount.decimal().rounded(2)).text(); };
    const QString paying = books.is_receivable ? "收款 " : "付款 ";
    QStringList told;
    for (const Ledger& ledger : side.ledgers)
        for (const Record& line : db.query(
                 QString(
                     "select m.yw_code, m.checkstates, d.%1 as payment, d.%2 as discount from %3 d join %4 m "
                     "on m.yw_code = d.yw_code where d.po_no = ? order by m.yw_code")
                     .arg(books.line.payment, line_discount, ledger.line_table(), ledger.header_table()),
                 {number})) {
            QString note = "结算单 " + line["yw_code"].text() +
                           (line["checkstates"] == "Y" ? " " : "（未审核）") + paying + fen(line["payment"]);
            if (line["discount"].decimal() != 0) note += "，优惠 " + fen(line["discount"]);
            told << note;
        }
    if (!told.isEmpty()) return told.join("；");
    const auto bill = db.one_row("select * from " + books.bill.table + " where yw_code = ?", {number}).record;
    if (!bill) return "单据 " + number;
    return books.bill.paid + " " + fen((*bill)[books.bill.paid]) + "，" + bill_discount + " " +
           fen((*bill)[bill_discount]);
}

// "已有结算记录（…），不允许" and then `forbidden`.
Outcome settled_already(Database& db, const FeeSide& side, const QString& number, const QString& forbidden) {
    return refusal(
        "提示",
        "该单据的账款已有结算记录（" + settlements_of(db, side, number) + "），不允许" + forbidden + "！",
        Icon::stop);
}

QString named(const DataObject& form, const QString& column) {
    return form.field_name(form.index_of(column)).remove(' ').remove(u'　');
}

// What the clerk may not change on a bill that is settled, named as this document's window names its fields:
// the amount, and the kind and the entry kind where he can type them, and the party by its code and name.
QString money_fields(const FeeBook& book) {
    const DataObject &header = data_object_named("dw_car_cw_" + book.name),
                     &lines = data_object_named(book.side.lines);
    const auto typed = [](const DataObject& form, const QString& column) {
        const int index = form.index_of(column);
        return index >= 0 && form.items[index].number("tabsequence") > 0;
    };
    QStringList fields{named(lines, book.side.fee)};
    if (typed(header, "szfs")) fields << named(header, "szfs");
    fields << party_fields(book);
    if (typed(lines, "settlementtype")) fields << named(lines, "settlementtype");
    const QString last = fields.takeLast();
    return "修改" + fields.join("、") + "或" + last;
}

// Only what this desk has changed counts, and only where it differs from what is stored: a fee typed back to
// its stored amount changes no money, and the bill then stays as it stands.
bool touches_money(Database& db, const FeeBook& book, const Document& document) {
    const Row header = document.header(), bill = document.parts.back()->current();
    const Side::BillColumns& columns = book.side.books.bill;
    if (header.is_modified("szfs") &&
        header["szfs"] != db.scalar("select szfs from " + book.table() + " where xh = ?", {header["xh"]}))
        return true;
    const QStringList money{book.side.fee, columns.amount, columns.party, "billtype", "settlementtype"};
    if (std::ranges::none_of(money, [&](const QString& column) { return bill.is_modified(column); }))
        return false;
    const auto stored = db.one_row("select * from " + columns.table + " where xh = ?", {bill["xh"]}).record;
    return !stored || std::ranges::any_of(money, [&](const QString& column) {
        return bill.is_modified(column) && bill[column] != (*stored)[column];
    });
}

// Typing a fee derives the bill's open amount anew, as if nothing had been paid on it.
void keep_stored_open_amount(Database& db, const FeeBook& book, const Row& bill) {
    if (!bill.is_modified(bill_open)) return;
    const Value open =
        db.scalar("select " + QString(bill_open) + " from " + book.side.books.bill.table + " where xh = ?",
                  {bill["xh"]});
    if (bill[bill_open] != open) bill.set(bill_open, open);
}

Outcome may_change_fee(Database& db, const FeeBook& book, const Document& document) {
    if (is_audited(db, book, document.number())) return refusal("提示", "该单已经审核，不允许修改！");
    // With nothing to write, a document that another desk has deleted would pass for saved.
    if (!db.exists("select 1 from " + book.table() + " where xh = ?", {document.header()["xh"]}))
        return gone(document.number());
    if (!touches_money(db, book, document)) {
        keep_stored_open_amount(db, book, document.parts.back()->current());
        return done();
    }
    // The bill was derived from the kind and the fee that this desk has seen: where another desk has changed
    // either meanwhile, the save is refused by that cell, and a change of another cell is no hindrance.
    if (is_in_settlement(db, book.side, document.number()))
        return settled_already(db, book.side, document.number(), money_fields(book));
    return done();
}

}  // namespace

QString party_field(const FeeBook& book) {
    return named(data_object_named("dw_car_cw_" + book.name), book.side.party + "_code");
}

QString party_fields(const FeeBook& book) {
    return party_field(book) + "/" +
           named(data_object_named("dw_car_cw_" + book.name), book.side.party + "_name");
}

const FeeKind* kind_of(const FeeBook& book, const Row& header) {
    const auto found = std::ranges::find(book.kinds, header["szfs"].text(), &FeeKind::name);
    return found == book.kinds.end() ? nullptr : &*found;
}

// A fee's number is free among its bills, and among the notes that may settle it, one of which shares the
// prepayments' prefix.
Numbering fee_numbering(const FeeBook& book, const Row& header) {
    const FeeKind* kind = book.is_advance() ? &book.kinds.front() : kind_of(book, header);
    std::vector<NumberedIn> shared_with{book.side.books.bill.table};
    for (const Ledger& ledger : book.side.ledgers) shared_with.push_back(ledger.header_table());
    return {.table = book.table(),
            .prefix = kind ? kind->prefix : QString(),
            .stamp = "yymmdd",
            .suffix = "0000",
            .column = book.number_column,
            .kind = Numbering::Suffix::running_after_operator,
            .operator_column = "czr",
            .shared_with = shared_with};
}

void derive_bill(const FeeBook& book, const Row& header, const Row& bill, const Value& fee) {
    const FeeKind* kind = kind_of(book, header);
    if (!kind) return;
    const Decimal owed = fee.decimal() * kind->sign;
    bill.set({{book.side.books.bill.amount, owed}, {bill_open, owed}, {"billtype", kind->bill_type}});
    bill.set(kind->codes);
    header.set("bcje", fee);
}

Outcome may_book_as(const Value& entry_kind, const Outcome::Place& field) {
    const QString kind = entry_kind.text().trimmed();
    if (kind.isEmpty()) return refusal_at(field, "提示", "入账类型不能为空，请填写入账类型，如“现金”！");
    if (settlement_type::is_settlement_state(kind))
        return refusal_at(field, "提示",
                          "入账类型不能是“" + kind +
                              "”：这是结算单审核后账款的结算状态，记在这里结算单就再也找不到这笔账款。"
                              "请填写其他入账类型，如“现金”！");
    return done();
}

Outcome store_fee(Database& db, const FeeBook& book, const Document& document,
                  const std::optional<Party>& chosen) {
    if (const Row bill = document.parts.back()->current(); bill.is_modified("settlementtype"))
        if (const Outcome allowed = may_book_as(bill["settlementtype"], bill.place("settlementtype"));
            !allowed)
            return allowed;
    if (document.is_stored())
        if (const Outcome allowed = may_change_fee(db, book, document); !allowed) return allowed;
    // Until this bill is stored, nothing keeps its party from being renamed or deleted.
    if (chosen && document.parts.back()->current().is_modified("company") &&
        stored_party(db, chosen->master, chosen->code).name != chosen->name)
        return refusal_at(document.header().place(book.side.code_column()), "提示",
                          party_field(book) + " " + chosen->code + "（" + chosen->name +
                              "）的基础资料已被修改或删除，请重新选择！",
                          Icon::stop);
    return document.store(db);
}

Outcome audit_fee(Database& db, const FeeBook& book, const User& auditor, const QString& number) {
    if (is_audited(db, book, number)) return refusal("提示", "该单据已经审核，无需再审核");
    Fields stamp{{"by_5", 1}, {"shr", auditor.name}, {"sh_date", today()}};
    if (book.stamps_server_time) stamp.back().value = db.now();
    if (!db.update(book.table(), stamp, book.number_column + " = ?", {number})) return gone(number);

    const Side& books = book.side.books;
    if (books.is_receivable)
        db.update(books.bill.table, {{"settlementtype", settlement_type::on_account}},
                  "yw_code = ? and settlementtype = ?", {number, settlement_type::cash});
    else
        db.update(books.bill.table, {{"zt", settlement_type::on_account}}, "yw_code = ?", {number});
    return done();
}

Outcome may_delete_fee(Database& db, const FeeBook& book, const QString& number) {
    if (is_audited(db, book, number)) return refusal("提示", "单据已审核不允许删除！", Icon::stop);
    if (is_in_settlement(db, book.side, number)) return settled_already(db, book.side, number, "删除");
    return done();
}

}  // namespace cost
