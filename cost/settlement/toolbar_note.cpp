/*
 * Registers a window for freight payable notes that leaves the bookkeeping to the settlement
 * rules. A save passes prepare_save, which numbers and totals the note, and then store. An audit
 * passes prepare_audit and then audit, which stores the note itself before it touches the bills.
 * show_state locks the note once it is audited or was opened only to be looked at.
 */
#include "cost/documents/toolbar_document.h"
#include "cost/settlement/note_lines.h"
#include "cost/settlement/settlement_note.h"
#include "host/documents/entered_lines.h"
#include "runtime/desktop/script.h"
#include "runtime/window/opening.h"

namespace cost {

namespace {

// The freight payable note once more, in the shape of the fee documents. It keeps the same books.
class w_finance_payable_main2 : public ToolbarDocument {
public:
    // The ledger is static, so the base class can be given its names before the members of this
    // class exist, and the rules below can use it without capturing the window.
    w_finance_payable_main2()
        : ToolbarDocument({.title = ledger.title,
                           .header = ledger.data_object("main"),
                           .lines = ledger.data_object("detail"),
                           .print = ledger.data_object("print"),
                           .finder = "w_query_cw_business_yf_find",
                           .finder_list = "d_finance_payable_find"}) {
        add_standard_buttons();
        document.numbering = {.table = ledger.header_table(),
                              .prefix = "GYF",
                              .stamp = "yymmdd",
                              .suffix = "0000",
                              .kind = Numbering::Suffix::running_after_operator,
                              // Prepayments are numbered under GYF too, and each stands as a payable
                              // bill of its own number.
                              .shared_with = {ledger.side.bill.table}};
        document.may_change = [](Database& db, const QString& number) {
            return may_modify_note(db, ledger, number);
        };
        may_delete = [](Database& db, const QString& number) { return may_delete_note(db, ledger, number); };
        lines.follow_company({},
                             [](const QString& company) { return may_start_note(sqlca(), ledger, company); });
        lines.check_amounts();
    }

private:
    void open() override {
        ToolbarDocument::open();
        const s_open wanted = parameter<s_open>();
        // Set before load, so that a show_state during the loading already finds it. In the other
        // modes nothing is loaded.
        is_only_shown_ = wanted.s_event == open_mode::show;
        if (is_only_shown_ || wanted.s_event == open_mode::modify) load(wanted.ywcode);
    }

    std::any close_value() override {
        return s_open{.ywcode = number().trimmed().isEmpty() ? "%" : number()};
    }

    void ue_add() override {
        is_only_shown_ = false;
        ToolbarDocument::ue_add();
    }

    // The number waits for the first save.
    void set_defaults(const Row& note) override {
        note.set({{"settlementdate", note["yw_date"]}, {"human", gs_user}});
    }

    void show_state(State state) override {
        ToolbarDocument::show_state(state);
        // The base class has gone first, so that its button states do not undo the lock.
        const bool is_locked = is_audited() || is_only_shown_;
        document.set_read_only(is_locked);
        for (const char* event : {"ue_delete", "ue_save", "ue_sh"}) dw_button.enable_event(event, !is_locked);
    }

    bool prepare_save() override {
        if (!header()) return false;
        // Drawn before the checks: a save that is refused further down leaves the note numbered,
        // and the next try keeps that number instead of drawing another.
        if (number().trimmed().isEmpty()) document.set_number(document.draw_number(sqlca()));
        if (header()["company"].is_blank()) return refuse_blank(header().place("company"), "往来单位''");
        // Summed first, so that the test sees the lines as they stand. It refuses only zero; a
        // negative total passes.
        lines.sum();
        if (header()["sfprice"] == 0) return refuse_blank(header().place("sfprice"), "实付金额''");
        return report(lines.drop_idle(), {});
    }

    Outcome store(Database& db) override {
        // Posted, so that the lines are not changed in the middle of store_note. The bill is
        // captured by value, because the reference may be gone when the script runs.
        return store_note(db, document, ledger, NoteStyle::with_discounts, [this](const Value& bill) {
            post_script(*this, [this, bill] { lines.follow_bill(sqlca(), bill); });
        });
    }

    bool prepare_audit() override {
        if (lines.has_just_refused()) return false;
        const auto refuse = [](const QString& title, const QString& text) {
            return report(refusal(title, text), {});
        };
        if (header()["company"].is_blank()) return refuse("提示", "请先选择所属车队！");
        if (header()["settlekind"].is_blank()) return refuse("提示", "请先选择收支方式！");
        return !number().trimmed().isEmpty() || refuse_blank({}, "'单号'");
    }

    // What has been typed since the save is audited too, so it is stored first.
    Outcome audit(Database& db) override {
        // may_audit_note throws when the note is not in the database, so a note that was never
        // saved skips it.
        if (document.is_stored())
            if (const Outcome allowed = may_audit_note(db, ledger, number()); !allowed) return allowed;
        // Dropping can empty the note: if it has three lines and all are idle, none is left and
        // the next check refuses the audit.
        if (const Outcome kept = lines.drop_idle(); !kept) return kept;
        if (dw_2.row_count() == 0) return refusal("温馨提示", "没有明细数据，不能审核");
        // audit_note works on the stored note, so a refusal to store ends the audit before a bill
        // is changed.
        if (const Outcome stored = store(db); !stored) return stored;
        // The lines keep what the note found and took, as every note's do.
        return audit_note(db, ledger, NoteStyle::with_discounts, current_user(), number());
    }

    void ue_print() override {
        if (dw_2.row_count() > 0) ToolbarDocument::ue_print();
    }

    static constexpr const Ledger& ledger = freight_payable_ledger;
    const NoteLines lines{ledger, NoteStyle::with_discounts, dw_1, dw_2};
    bool is_only_shown_ = false;
};

}  // namespace

void register_toolbar_note() {
    register_window<w_finance_payable_main2>("w_finance_payable_main2");
}

}  // namespace cost
