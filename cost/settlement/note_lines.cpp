#include "cost/settlement/note_lines.h"

#include <QScopedValueRollback>
#include <QTimer>

#include "cost/settlement/line_checks.h"
#include "host/documents/entered_lines.h"
#include "host/templates/entry_window.h"
#include "runtime/desktop/long_work.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"

namespace cost {

NoteLines::NoteLines(const Ledger& ledger, NoteStyle style, DataWindow& header, DataWindow& grid)
    : ledger_(ledger), style_(style), header_(header), grid_(grid) {
    // Digits typed on a line's tick are the amount that the line pays, never its discount.
    grid_.lead_typing("sk", side_.line.payment);
}

// Loading

void NoteLines::clear() const {
    while (grid_.row_count() > 0) grid_.delete_row(grid_.row_count());
    sum();
}

void NoteLines::load_bills(const QString& party, const QString& bill_type) const {
    LongWork work("正在读取账款");
    grid_.fill_in([&] {
        qint64 done = 0;
        each_open_bill(sqlca(), side_, party, bill_type, [&](const Record& bill) {
            fill_line(grid_.insert_row(), bill);
            work.step(++done);
        });
    });
    // The header's totals show the bills just taken in, before anything is typed on them.
    sum();
    if (grid_.row_count() == 0) tell("提示", "您和此客户没有账款信息，或你们往来帐已平衡！");
}

bool NoteLines::may_replace() const {
    const auto typed = [this](const Row& line) {
        return line[side_.line.payment].decimal() != 0 || line[line_discount].decimal() != 0;
    };
    const std::vector<Row> lines = grid_.rows();
    if (std::ranges::none_of(lines, typed)) return true;
    const auto caption = [](const DataWindow& part, const QString& column) {
        return part.object().caption(part.object().index_of(column));
    };
    return ask("提示",
               "已录入的" + caption(grid_, side_.line.payment) + "将被清除，是否更换" +
                   caption(header_, "company") + "?",
               Answer::no);
}

void NoteLines::follow_company(const QString& bill_type,
                               std::function<Outcome(const QString&)> may_start) const {
    header_.on_itemchanged = [=, this](const Edit& edit) {
        if (edit.column != "company") return Verdict::accept;
        // The lines bear their bills' creditor: chosen again, he keeps them with what was typed on them.
        const std::vector<Row> shown = grid_.rows();
        if (!shown.empty() && std::ranges::all_of(shown, [&](const Row& line) {
                return line["company"].text().trimmed() == edit.text.trimmed();
            }))
            return Verdict::accept;
        if (!may_replace()) return Verdict::take_back;
        clear();
        // The choice stands even when its bills cannot be read.
        run_script([&] {
            if (report(may_start(edit.text), {})) load_bills(edit.text, bill_type);
        });
        return Verdict::accept;
    };
}

void NoteLines::fill_line(const Row& line, const Record& bill) const {
    line.set({{"yw_code", header_.current()["yw_code"]},
              {"yw_date", header_.current()["yw_date"]},
              {"po_no", bill["yw_code"]},
              {"po_date", bill["yw_date"]},
              {side_.line.payment, bill["本次金额"]}});
    show_bill(line, bill);
    for (const QString& column : side_.line.details) line.set(column, bill[column]);
    if (!side_.line.bill_type.isEmpty()) line.set(side_.line.bill_type, bill["billtype"]);
}

void NoteLines::show_bill(const Row& line, const Record& bill) const {
    line.set({{side_.line.amount, bill[side_.bill.amount]},
              {side_.line.paid, bill[side_.bill.paid]},
              {side_.line.open, bill[bill_open]},
              {"open_after", bill[bill_open] - line[side_.line.payment].or_else(0)}});
    // A bill that was never discounted may hold no figure: it shows as nothing discounted, as the others do.
    // So a line's figures add up as its bill's did: amount = paid + discounted + open.
    line.set(ledger_.line_discount_so_far, bill[bill_discount].or_else(0));
}

void NoteLines::follow_bill(Database& db, const Value& number) const {
    const OneRow bill = db.one_row("select * from " + side_.bill.table + " where yw_code = ?", {number});
    if (bill.many) return;
    for (const Row& line : grid_.rows())
        if (line["po_no"] != number)
            continue;
        else if (bill.record)
            show_bill(line, *bill.record);
        else
            grid_.delete_row(line.number());
    sum();
}

// Entering amounts

void NoteLines::check_amounts(std::function<void(const Edit&)> ticked) const {
    // Text that is no amount at all stays to be corrected, and the clerk is told so.
    grid_.on_itemerror = [this](const Edit&) {
        note_refusal();
        return ErrorVerdict::refuse_with_message;
    };
    grid_.on_itemchanged = [=, this](const Edit& edit) {
        post_script(grid_, [this] { sum(); });
        const bool is_amount = edit.column == side_.line.payment || edit.column == line_discount;
        const bool fits = !is_amount || edit.value.is_null() || wf_check_input_dwrow(edit);
        if (edit.column == side_.line.payment) tick_for_payment(edit.row, fits ? edit.value : 0);
        // The amount is taken back, and the cursor stays in its cell for the amount that is meant.
        if (!fits) {
            edit.row.set(edit.column, 0);
            note_refusal();
            return Verdict::take_back;
        }
        if (edit.column == "sk" && ticked) ticked(edit);
        return totals_fit(edit) ? Verdict::accept : Verdict::refuse;
    };
}

bool NoteLines::check_plain_payment(const Edit& edit) const {
    const Value open = edit.row[side_.line.open];
    const Decimal payment = edit.value.decimal();
    const bool fits =
        edit.value.is_null() ||
        report(naming_the_bill(cost::check_plain_payment(side_, open, payment), edit.row.place(edit.column),
                               side_, edit.row["po_no"], open, {.payment = payment}, false),
               {});
    tick_for_payment(edit.row, fits ? edit.value : 0);
    if (!fits) {
        edit.row.set(edit.column, 0);
        note_refusal();
    }
    return fits;
}

void NoteLines::tick_for_payment(const Row& line, const Value& payment) const {
    const auto& tick = grid_.item(grid_.object().index_of("sk")).choices;
    line.set("sk", tick[payment.decimal() != 0 ? 0 : 1].stored);
}

void NoteLines::note_refusal() const {
    has_just_refused_ = true;
    QTimer::singleShot(0, &grid_, [this] { has_just_refused_ = false; });
}

bool NoteLines::wf_check_input_dwrow(const Edit& edit) const {
    const auto amount = [&](const QString& column) {
        return (edit.column == column ? edit.value : edit.row[column]).decimal();
    };
    const Value open = edit.row[side_.line.open];
    const Settlement line{amount(side_.line.payment), amount(line_discount)};
    const Outcome fits =
        check_entry(side_, open, line, edit.column == line_discount ? Entered::discount : Entered::payment);
    return report(
        naming_the_bill(fits, edit.row.place(edit.column), side_, edit.row["po_no"], open, line, true), {});
}

// A sum worked out again after a save, as the amount typed last is taken in, is no change of the note: a
// save that followed would store nothing and yet say that it had.
void NoteLines::sum() const {
    // Taking in a counterparty's bills refuses none of them, however much he owes in all.
    const QScopedValueRollback unwatched(worked_out_too_large, decltype(worked_out_too_large)());
    const Row header = header_.current();
    const auto show = [&](const QString& total, const QString& sum) {
        if (const Value lines = grid_.total(sum).or_else(0); header[total] != lines) header.set(total, lines);
    };
    show(side_.payment_total, side_.line.payment_sum);
    if (!ledger_.amount_total.isEmpty()) show(ledger_.amount_total, ledger_.amount_sum);
}

bool NoteLines::totals_fit(const Edit& edit) const {
    const auto amount = [&](const Row& line, const QString& column) {
        const bool edited = line.number() == edit.row.number() && edit.column == column.toLower();
        return (edited ? edit.value : line[column]).decimal();
    };
    Decimal paid, owed;
    for (const Row& line : grid_.rows()) {
        const Decimal payment = amount(line, side_.line.payment);
        if (payment == 0 && amount(line, line_discount) == 0) continue;
        paid += payment;
        owed += line[side_.line.amount].decimal();
    }
    if (refuses_past_limit(header_, side_.payment_total, paid)) return false;
    return ledger_.amount_total.isEmpty() || !refuses_past_limit(header_, ledger_.amount_total, owed);
}

// Saving

Outcome NoteLines::drop(const std::function<bool(const Row&)>& settles_nothing) const {
    // A note that settles nothing would be stored without lines, and hold up its counterparty's next note.
    if (const std::vector<Row> lines = grid_.rows();
        !lines.empty() && std::ranges::all_of(lines, settles_nothing))
        return refusal_at(
            lines.front().place(side_.line.payment), save_succeeded.title,
            grid_.object().caption(grid_.object().index_of(side_.line.payment)) + "'' 字段不能为空!",
            Icon::stop);
    const Outcome dropped = drop_lines_without(grid_, {side_.line.payment, settles_nothing});
    sum();
    return dropped;
}

Outcome NoteLines::drop_idle() const {
    return drop([this](const Row& line) {
        return line[side_.line.payment].decimal() == 0 && line[line_discount].decimal() == 0;
    });
}

}  // namespace cost
