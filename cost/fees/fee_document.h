#pragma once

#include "cost/documents/toolbar_document.h"
#include "cost/fees/fee_rules.h"
#include "host/controls/date_picker.h"

namespace cost {

// What sets the window of one fee book apart from the other three.
struct FeeForm {
    // What a save or an audit insists on.
    enum Check { party, party_silently, payment_date, kind, number, a_line };
    struct LineField {
        QString column;
        QString caption;
    };

    FeeBook book;
    QString title;
    QString print;
    std::vector<Check> save_checks;
    std::vector<LineField> line_checks;
    std::vector<Check> audit_checks;
    // The stamps of a document that was brought back through the finder.
    QString found_audited = "已 审 核", found_unaudited;
    Window::Kind window_kind = Window::Kind::sheet;
};

class FeeDocument : public ToolbarDocument {
protected:
    explicit FeeDocument(const FeeForm& form);

    const FeeBook book;
    Row bill() const { return dw_2.current(); }
    void set_defaults(const Row& header) override;
    // A stored document keeps its number, which notes and prints already know.
    void renumber();

    // The three things that the bill is derived from.
    virtual void party_chosen() {}
    virtual void kind_chosen() {}
    virtual void fee_typed(const Edit& edit);

private:
    bool has_audit_stamp() const override { return header()["by_5"] == 1; }
    void show_state(State state) override;
    void load(const QString& number) override;
    bool choose_party(const QString& typed);
    void take_party(const Party& party);
    Verdict code_typed(const QString& code);
    void derive() const { derive_bill(book, header(), bill(), bill()[book.side.fee]); }

    bool passes(const std::vector<FeeForm::Check>& checks) const;
    bool passes(FeeForm::Check check) const;
    bool prepare_save() override;
    // Whether the header holds the day that the payment date's picker shows, whatever its time of day.
    bool shows_stored_day() const;
    // The payment date is typed in its picker, and stored with the next save.
    bool has_changes() const override { return ToolbarDocument::has_changes() || !shows_stored_day(); }
    Outcome store(Database& db) override { return store_fee(db, book, document, chosen_); }
    bool prepare_audit() override;
    Outcome audit(Database& db) override { return audit_fee(db, book, current_user(), number()); }
    void audited() override;

    const FeeForm form_;
    const QString code_column_ = book.side.code_column();
    uo_comctl_datetime_nodefault& uo_date = make<uo_comctl_datetime_nodefault>();
    // F4 over a code that is being typed looks for what is typed, which may be part of a name.
    QPushButton& b_1 =
        make_look_up(dw_1, code_column_, "...", [this](const QString& typed) { return choose_party(typed); });
    std::optional<Party> chosen_;
    Value billed_code_;  // Of the party that the bill names.
    bool was_found_ = false;
};

}  // namespace cost
