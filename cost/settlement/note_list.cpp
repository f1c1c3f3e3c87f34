/*
 * Builds the list window for the settlement notes of one ledger, set up by a NoteListKind. Toolbar
 * events open the note window for adding, modifying or viewing, or delete the current row's note.
 * Before a change, the rules in settlement_rules read the note's audit state from the database,
 * since the row on screen may be out of date. Handlers that need a note do nothing without a
 * current row, except viewing, which says so.
 */
#include "cost/settlement/note_list.h"

#include "cost/settlement/settlement_rules.h"
#include "host/documents/s_open.h"
#include "host/templates/entry_window.h"

namespace cost {

namespace {

using Deletion = NoteListKind::Deletion;

class NoteList : public FinanceList {
public:
    // The base is constructed before kind_, so its arguments come from the parameter.
    explicit NoteList(const NoteListKind& kind)
        : FinanceList(kind.ledger.title, kind.ledger.data_object("list"), "结算单号", kind.parties),
          kind_(kind) {
        dw_toolbar.of_add("wtb_edit", "新增", "ue_add");
        dw_toolbar.of_add("modify", "修改", "ue_modify");
        dw_toolbar.of_add("wtb_del", "删除", "ue_del");
        dw_toolbar.of_add("wtb_find1", "查看", "ue_check");
        dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_find", "检索", "ue_query");
        dw_toolbar.of_add("wtb_refresh", "刷新", "ue_reset");
        dw_toolbar.of_addseparator();
        if (kind.prints) dw_toolbar.of_add("wtb_print", "打印", "ue_print");
        dw_toolbar.of_add("export", "导出", "ue_daochu");
        if (kind.sets_close_apart) dw_toolbar.of_addseparator();
        dw_toolbar.of_add("wtb_close", "关闭", "ue_close");
        // The button stays in the toolbar, greyed; ue_del tests the same setting again.
        dw_toolbar.of_setenabled("删除", kind.deletion != Deletion::not_offered);
        if (kind.deletion != Deletion::not_offered) keeps_lines(kind.ledger.data_object("detail"));
        declare("ue_sh", [this] { ue_sh(); });
    }

private:
    void ue_add() override { open_and_reread(kind_.note_window, s_open{.s_event = open_mode::add}); }

    void ue_modify() override {
        if (!dw_report.current()) return;
        // Throws if the note no longer exists, whereas may_delete_note lets a missing note pass.
        Outcome allowed = may_modify_note(sqlca(), kind_.ledger, number());
        // Only the wording changes; the rule's answer stands.
        if (!kind_.modify_refusal.isEmpty()) allowed.refusal.text = kind_.modify_refusal;
        if (report(allowed, {}))
            open_and_reread(kind_.note_window, s_open{.s_event = open_mode::modify, .ywcode = number()});
    }

    void ue_check() override {
        if (!dw_report.current()) return tell("提示", "没有单据！");
        open_window(kind_.note_window, s_open{.s_event = open_mode::show, .ywcode = number()});
    }

    void ue_del() override {
        if (!dw_report.current() || kind_.deletion == Deletion::not_offered) return;
        const auto may_delete = [this](Database& db) { return may_delete_note(db, kind_.ledger, number()); };
        // A note changed elsewhere is refused before the question, as every list refuses it; one audited is
        // refused in the rule's own words, where the list asks first only once the clerk has agreed.
        const bool refused_once_asked = kind_.deletion == Deletion::asks_first && !may_delete(sqlca());
        // With asks_first and an audited note, may_delete refuses, so this check is skipped, the
        // question appears, and delete_note then refuses. With checks_first the refusal comes here
        // and nothing is asked.
        if (!refused_once_asked && !is_as_listed(may_delete)) return;
        // delete_note applies the rule again inside its transaction, so a note audited while the
        // question was open is still refused.
        if (confirm_deletion())
            delete_as_listed([this](Database& db) { return delete_note(db, kind_.ledger, number()); },
                             delete_failed, delete_succeeded);
    }

    // Stamps the row and settles no bill, which is why no button may fire it.
    void ue_sh() {
        if (!dw_report.current()) return;
        const Outcome outcome = sqlca().transact([&] {
            // The rule comes before the row is touched, so a refusal leaves no stamp on it.
            if (const Outcome allowed = may_audit_note(sqlca(), kind_.ledger, number()); !allowed)
                return allowed;
            dw_report.current().set(audit_stamp(sqlca(), current_user()));
            dw_report.write_changes();
            return done();
        });
        report(outcome, {"错误", "单据审核失败"});
        // Refused, it shows what another desk has meanwhile made of the note.
        if (outcome.kind == Outcome::Kind::refused) dw_report.reselect(dw_report.current());
    }

    const NoteListKind kind_;
};

}  // namespace

void register_note_list(const QString& class_name, const NoteListKind& kind) {
    register_window<NoteList>(class_name, kind);
}

}  // namespace cost
