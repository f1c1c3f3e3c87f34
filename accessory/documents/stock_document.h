#pragma once

#include "accessory/documents/stock_rules.h"
#include "cost/documents/finder.h"
#include "cost/documents/toolbar_document.h"
#include "cost/parties/parties.h"

namespace accessory {

// The window of goods-in, goods-out and purchase returns: all that they share, from the toolbar to the
// closing question. A descendant adds its choosers and its arithmetic, and says what an audit books.
class StockDocument : public cost::ToolbarDocument {
protected:
    struct Description {
        QString title;
        QString stem;  // Of the names of its data objects and its finder: "car_boutique_cg_storage".
        QString prefix;
        StockTables tables;
        Fields required;       // Header columns that a save needs, each with what the refusal calls it.
        QString party_list;    // The register from which the party is chosen.
        QString line_subject;  // A line that leaves this column blank is dropped, if nothing was typed on it.
    };

    explicit StockDocument(const Description& description);

    void add_exit_button();
    // A "..." button beside that field of the header, which is off while the document is audited. It looks up
    // what is typed there, as F4 does (Window::make_look_up).
    QPushButton& add_look_up(const QString& column, std::function<bool(const QString& typed)> look_up);
    // The same for the party's name, which comes from `from` with its code: F2 presses it from anywhere.
    void add_party_look_up(const cost::PartyRegister& from);

    bool prepare_audit() override { return is_saved("审核"); }
    virtual Outcome reverse(Database& db) = 0;
    // After lines have been written, inside the same transaction; for a document not stored yet, after a
    // line has been removed from the grid.
    virtual void lines_changed(Database&) {}
    virtual void refuse_print_without_party() {}

    // Writes just these columns of the stored header. What else the user has typed into it stays unsaved.
    void store_in_header(Database& db, const Fields& fields);
    Outcome store(Database& db) override;

private:
    void show_state(State state) override;
    void set_defaults(const Row& header) override;
    bool is_untouched() const;
    bool take_party(const cost::PartyRegister& from, const QString& typed, bool by_button);
    bool may_discard_input(const QString& title) override;
    void ue_deletedw2();
    bool prepare_save() override;
    bool header_is_complete();
    bool tidy_lines();
    Outcome chosen_names_stand(Database& db, bool with_lines);
    void audit_declined() override { dw_button.enable_event("ue_fsh", true); }
    bool is_saved(const QString& verb);
    void ue_fsh();
    void ue_print() override;
    QString name_in_question() const override { return number(); }

    const Description description_;
    QList<QPushButton*> look_ups_;
    quint64 untouched_header_ = 0;  // Its revision when a new document was started.
};

// 记录定位 for any of the three.
class StockFinder : public cost::Finder {
public:
    StockFinder()
        : Finder({.audited = "checkstates = 'Y'",
                  .audited_caption = "审核",
                  .date_caption = "日期从:",
                  .striped = true}) {}

private:
    void search() override { filter_by(by_number_and_dates() + " and " + by_state()); }
};

}  // namespace accessory
