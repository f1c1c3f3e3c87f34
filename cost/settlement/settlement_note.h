#pragma once

#include "cost/parties/parties.h"
#include "cost/settlement/note_lines.h"
#include "host/documents/document_window.h"

namespace cost {

// A note on which finance settles one counterparty's open bills, one to a line. Choosing the counterparty
// brings the lines; how amounts are entered on them is left to the two styles of note.
class SettlementNote : public DocumentWindow {
protected:
    SettlementNote(const Ledger& ledger, NoteStyle style, const QString& party_caption,
                   const QString& bill_type = {});

    const Ledger ledger;
    const Side& side;
    DataWindow& dw_1;
    uo_supperbutton& cb_1;  // 审核
    const NoteLines lines;

    void open() override;
    void load(const QString& number) override;
    void ue_add() override;
    Outcome store(Database& db) override;

    virtual Outcome may_settle_with(const QString& company) const;
    bool is_ticked(const Value& tick) const;
    // Makes the checks that come first in a save, and numbers a new note.
    bool begin_save();

    // Auditing: the button and the audit itself.
    virtual void request_audit();
    void ue_update();

private:
    // F4 over a name or code being typed lists the customers that it matches; without one, all of them.
    bool choose_customer_over(const QString& party_caption, const QString& typed);
    // False when the customer has another note waiting for its audit.
    bool settle_with(const Party& customer);
    // On 否 to replacing the lines: the customer whose bills they are stands in the header again.
    void keep_customer();
    Verdict customer_typed(const QString& party_caption, const QString& typed);
    void lock(bool locked);

    QPushButton* cb_choose_ = nullptr;
    QString billed_to_;  // The customer whose bills the lines are, by name.
    const NoteStyle style_;
};

// Any open bill may be paid and discounted, up to its open amount.
void register_discount_note(const QString& class_name, const Ledger& ledger);

// w_finance_payable_main2: the freight payable note with a toolbar and a finder.
void register_toolbar_note();

// The ticked bills are paid, without discounts.
struct PlainNoteKind {
    Ledger ledger;
    QString party_caption;
    QString bill_type;  // Empty for all.
};
void register_plain_note(const QString& class_name, const PlainNoteKind& kind);

}  // namespace cost
