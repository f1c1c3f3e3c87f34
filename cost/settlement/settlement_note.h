#pragma once

#include "cost/settlement/settlement_rules.h"
#include "host/documents/document_window.h"

namespace cost {

// A note on which finance settles one counterparty's open bills, one to a line. Choosing the counterparty
// brings the lines; how amounts are entered on them is left to the two styles of note.
class SettlementNote : public DocumentWindow {
protected:
    SettlementNote(const Ledger& ledger, NoteStyle style, const QString& party_caption);

    const Ledger ledger;
    const Side& side;
    DataWindow& dw_1;
    uo_supperbutton& cb_1;  // 审核

    void open() override;
    void ue_add() override;
    bool closequery() override { return true; }

    // Loading the bills.
    virtual bool is_guarded() const { return true; }
    virtual QString bill_type() const { return {}; }
    virtual void fill_line(const Row& line, const Record& bill);

    // Entering amounts.
    bool is_ticked(const Value& tick) const;
    void ue_sum();

    // Saving. begin_save() makes the checks that come first, and numbers a new note.
    bool begin_save(bool needs_changes);
    void drop_lines(const std::function<bool(const Row&)>& settles_nothing);

    // Auditing: the button, the audit itself, and what the form shows once it is through.
    virtual void request_audit();
    void ue_update();
    virtual void show_audited() { load(number()); }

private:
    void choose_customer();
    void clear_lines();
    bool may_settle_with(const QString& company);
    void load_bills(const QString& party);

    const NoteStyle style_;
};

// Any open bill may be paid and discounted, up to its open amount.
void register_discount_note(const QString& class_name, const Ledger& ledger);

// The ticked bills are paid, without discounts.
struct PlainNoteKind {
    Ledger ledger;
    QString party_caption;
    QString bill_type;  // Empty for all.
};
void register_plain_note(const QString& class_name, const PlainNoteKind& kind);

}  // namespace cost
