#pragma once

#include "cost/settlement/settlement_rules.h"
#include "runtime/view/data_window.h"

namespace cost {

// The lines of a settlement note on screen, whatever window shows them: one for each of the counterparty's
// open bills. They feed the totals of the note's header.
class NoteLines {
public:
    NoteLines(const Ledger& ledger, NoteStyle style, DataWindow& header, DataWindow& grid);

    // Loading. Stored lines that are cleared leave the database with the next save.
    void clear() const;
    void load_bills(const QString& party, const QString& bill_type = {}) const;
    // Before the lines give way to another counterparty's bills: where amounts have been typed on them, the
    // clerk is asked, and on 否 the note keeps its counterparty and its lines.
    bool may_replace() const;
    // For payables: each name typed into the header brings its bills, if `may_start` agrees. The same name
    // again keeps the lines.
    void follow_company(const QString& bill_type,
                        std::function<Outcome(const QString& company)> may_start) const;

    // Entering amounts on a note with discounts: one that does not fit its bill is refused and becomes 0.
    // `ticked` says what else a tick does.
    void check_amounts(std::function<void(const Edit&)> ticked = {}) const;
    // Entering a payment on a note without discounts, checked against the bill as it stood before the note:
    // one that does not fit is refused and becomes 0. Returns whether it fits.
    bool check_plain_payment(const Edit& edit) const;
    // On every note the tick shows whether a line pays: typing a payment ticks its line, and typing it away
    // unticks it. So no payment is typed on a line that the save would leave out.
    void tick_for_payment(const Row& line, const Value& payment) const;
    // Whether the key or click that is being handled has cost the clerk the amount that he was typing.
    // An audit, which cannot be reversed, must not go on without it.
    bool has_just_refused() const { return has_just_refused_; }
    // The header's totals show all the bills listed, whatever they add up to: what the note stores of them
    // is the sum of the lines that settle, which the save keeps alone.
    void sum() const;
    // Whether, with the edit on its line, what the lines that settle add up to fits the header's totals. A
    // tick or an amount that takes one past what it keeps is refused on its line, where it is typed, naming
    // the total and the limit; the bills that keep within it can still be settled.
    bool totals_fit(const Edit& edit) const;

    // Saving. A line that neither pays nor discounts is idle; an empty amount counts as 0. Idle lines are
    // dropped, unless something else was typed on one: that is refused, naming the line. A note whose lines
    // are all idle is refused over the first line's amount.
    Outcome drop(const std::function<bool(const Row&)>& settles_nothing) const;
    Outcome drop_idle() const;

    // After a save refused because that bill has moved since the line took it in: the line takes the bill's
    // figures as they stand now, so that it stores what the save found, and a tick takes what is open now.
    // What was typed stays; the refusal puts the cursor into the line's amount. A line whose bill is gone is
    // taken off.
    void follow_bill(Database& db, const Value& number) const;

private:
    void fill_line(const Row& line, const Record& bill) const;
    void show_bill(const Row& line, const Record& bill) const;
    void note_refusal() const;
    bool wf_check_input_dwrow(const Edit& edit) const;

    const Ledger ledger_;
    const Side& side_ = ledger_.side;
    const NoteStyle style_;
    DataWindow& header_;
    DataWindow& grid_;
    mutable bool has_just_refused_ = false;
};

}  // namespace cost
