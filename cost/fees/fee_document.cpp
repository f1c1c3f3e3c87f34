#include "cost/fees/fee_document.h"

#include "host/documents/entered_lines.h"
#include "host/lists/empty_lists.h"

namespace cost {

namespace {

// The cursor goes to `place`, so that the keys typed next mend it.
bool refuse(const QString& text, const Outcome::Place& place = {}) {
    return report(refusal_at(place, "提示", text), {});
}

constexpr auto kind_first = "请先选择收支方式！";

// Where the kind comes with the party, as a prepayment's, the clerk is sent to what he can choose.
QString kind_first_for(const FeeBook& book) {
    return book.is_advance() ? "请先选择" + party_field(book) + "，收支方式随之带出！" : kind_first;
}

}  // namespace

FeeDocument::FeeDocument(const FeeForm& form)
    : ToolbarDocument({.title = form.title,
                       .header = "dw_car_cw_" + form.book.name,
                       .lines = form.book.side.lines,
                       .print = form.print,
                       .finder = "w_query_cw_" + form.book.name + "_find",
                       .finder_list = "d_car_repair_cw_" + form.book.name + "_find"},
                      form.window_kind),
      book(form.book),
      form_(form) {
    add_standard_buttons();
    document.number_column = book.number_column;
    document.date_column = book.date_column;
    document.numbering = fee_numbering(book, {});
    document.next_number = [this] {
        return draw_number(sqlca(), fee_numbering(book, header()),
                           book.is_advance() ? header()[book.date_column] : null);
    };
    may_delete = [this](Database& db, const QString& number) { return may_delete_fee(db, book, number); };
    // A note that pays part of the bill leaves the fee as it was typed.
    document.others_keep = [paid = book.side.books.bill.paid](const QString& column, const Value& stored) {
        return column == paid || column == bill_discount || column == bill_open ||
               (column == "settlementtype" && settlement_type::is_settlement_state(stored.text()));
    };

    dw_1.cover_field("fk_date", &uo_date);
    dw_1.on_itemchanged = [this](const Edit& edit) {
        if (edit.column == code_column_) return code_typed(edit.text.trimmed());
        if (edit.column != "szfs" || !kind_of(book, header())) return Verdict::accept;
        derive();
        kind_chosen();
        return Verdict::accept;
    };
    // A refused code has been told of by name.
    dw_1.on_itemerror = [this](const Edit& edit) {
        return edit.column == code_column_ ? ErrorVerdict::refuse : ErrorVerdict::refuse_with_message;
    };
    dw_2.on_editchanged = [this](const Edit& edit) {
        // Told once the clerk leaves the cell, which sends him to the field to choose first; what he typed
        // waits for him to come back.
        if (!kind_of(book, header()))
            refuse(kind_first_for(book), header().place(book.is_advance() ? code_column_ : "szfs"));
        else if (edit.column == book.side.fee)
            fee_typed(edit);
    };
    dw_2.on_itemchanged = [this](const Edit& edit) {
        if (edit.column == "settlementtype" &&
            !report(may_book_as(edit.text, edit.row.place(edit.column)), {}))
            return Verdict::refuse;
        if (edit.column == book.side.fee) derive_bill(book, header(), edit.row, edit.number());
        return Verdict::accept;
    };
    // A refused 入账类型 has been told of by name.
    dw_2.on_itemerror = [](const Edit& edit) {
        return edit.column == "settlementtype" ? ErrorVerdict::refuse : ErrorVerdict::refuse_with_message;
    };
}

void FeeDocument::set_defaults(const Row& header) {
    chosen_.reset();
    billed_code_ = null;
    header.set("czr", gs_operid);
    const Side::BillColumns& columns = book.side.books.bill;
    dw_2.insert_row().set({{"yw_date", header[book.date_column]},
                           {columns.amount, 0},
                           {columns.paid, 0},
                           {bill_open, 0},
                           {"本次金额", 0},
                           {"settlementtype", settlement_type::cash}});
    if (!book.side.books.is_receivable) bill().set("human", gs_user);
    renumber();
}

void FeeDocument::renumber() {
    if (!document.is_stored()) document.set_number(document.draw_number(sqlca()));
}

void FeeDocument::show_state(State state) {
    ToolbarDocument::show_state(state);
    // After a save the header holds the payment date as stored, which another desk may have changed.
    if (state == State::stored) uo_date.of_setdatetime(header()["fk_date"]);
    b_1.setEnabled(!is_audited());
    if (state == State::unsaved) was_found_ = false;
    if (was_found_) show_stamp(is_audited() ? form_.found_audited : form_.found_unaudited);
}

void FeeDocument::load(const QString& number) {
    was_found_ = true;
    ToolbarDocument::load(number);
    chosen_.reset();
    billed_code_ = header()[code_column_];
    uo_date.of_setdatetime(header()["fk_date"]);
}

// Entering

bool FeeDocument::choose_party(const QString& typed) {
    std::optional<Party> party;
    if (!book.side.books.is_receivable)
        party = choose_creditor(typed);
    else
        party = typed.isEmpty() ? choose_customer()
                                : party_typed(customer_register, party_field(book), typed, "…", true);
    if (!party) return false;
    dw_1.discard_text();
    take_party(*party);
    // The clerk goes on with the address, not with a code that the choice has just filled in.
    dw_1.set_column(book.side.party + "_dz");
    return true;
}

void FeeDocument::take_party(const Party& party) {
    chosen_ = party;
    billed_code_ = party.code;
    header().set({{code_column_, party.code},
                  {book.side.party + "_name", party.name},
                  {book.side.party + "_dz", party.address}});
    bill().set("company", party.name);
    if (book.side.books.is_receivable) bill().set("khcode", party.code);
    if (book.is_advance()) header().set("szfs", book.kinds.front().name);
    derive();
    party_chosen();
}

// A code typed by hand names the party as the chooser would have, or is refused at once: one that names
// nobody would leave the bill without a party, and the save would ask for the party that the clerk sees
// typed.
Verdict FeeDocument::code_typed(const QString& code) {
    if (code.isEmpty() || code == billed_code_.text()) return Verdict::accept;
    const std::vector<Party> named = parties_with_code(sqlca(), book.side.books.is_receivable, code);
    if (named.size() == 1) {
        take_party(named.front());
        return Verdict::stored;
    }
    tell_no_single_party(party_field(book), book.side.party_kind, "编号", code, named, "…",
                         book.side.party_list);
    return Verdict::refuse;
}

void FeeDocument::fee_typed(const Edit& edit) {
    derive_bill(book, header(), edit.row, edit.number());
}

// Saving and auditing

bool FeeDocument::passes(const std::vector<FeeForm::Check>& checks) const {
    return std::ranges::all_of(checks, [this](FeeForm::Check check) { return passes(check); });
}

bool FeeDocument::passes(FeeForm::Check check) const {
    const Value code = header()[code_column_];
    switch (check) {
        // A code that was only typed is in no bill.
        case FeeForm::party:
            return (!code.is_blank() && code == billed_code_) ||
                   refuse_blank(header().place(code_column_), '\'' + party_field(book) + '\'',
                                where_list_is_filled(sqlca(), book.side.party_list, book.side.party_kind));
        case FeeForm::party_silently: return !code.is_blank();
        case FeeForm::payment_date:
            return !header()["fk_date"].is_null() || refuse("请填写付款时间！", header().place("fk_date"));
        case FeeForm::kind: return !header()["szfs"].is_blank() || refuse(kind_first, header().place("szfs"));
        case FeeForm::number:
            return !number().trimmed().isEmpty() ||
                   refuse_blank(header().place(document.number_column), "'单号'");
        case FeeForm::a_line: return bill() || refuse("无账款信息无法保存");
    }
    return false;
}

// The picker shows the day of the payment, and keeps the time of day that is stored with it: only a day that
// the clerk changed is written, so that a save of another change leaves the stored moment as it was.
bool FeeDocument::shows_stored_day() const {
    return header()["fk_date"].date() == uo_date.date();
}

bool FeeDocument::prepare_save() {
    if (!shows_stored_day()) header().set("fk_date", uo_date.date());
    if (!passes(form_.save_checks)) return false;
    for (const Row& line : dw_2.rows())
        for (const auto& [column, caption] : form_.line_checks)
            if (line[column].is_blank()) return report(blank_in_line(dw_2, line, column, caption), {});
    return true;
}

// No audit of a fee can be reversed, so what is booked must be what the auditor has before him.
// What the form shows before it is saved, the picker's date among it, is no document yet: the save comes
// first.
bool FeeDocument::prepare_audit() {
    const bool is_saved = document.is_stored() && !document.has_changes() && shows_stored_day();
    return (is_saved || refuse("请先保存数据再审核！")) && passes(form_.audit_checks);
}

void FeeDocument::audited() {
    was_found_ = false;
    show_state(State::audited);
    ToolbarDocument::audited();
}

}  // namespace cost
