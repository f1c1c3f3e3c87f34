/*
 * Takes one document through its life in a single window: started, stored, audited, deleted.
 * show_state() is where the state changes, and it sets the lock, the buttons and the stamp to
 * match. ue_open() starts a document and find() brings back a stored one through load(), which
 * also shows the stored version again after an audit. A save can lead straight into ue_sh(), and a
 * deletion ends in a new document.
 */
#include "cost/documents/toolbar_document.h"

#include <QApplication>

#include "cost/bases/utilities.h"
#include "host/dialogs/dialogs.h"
#include "host/documents/document_window.h"
#include "host/documents/entered_lines.h"
#include "host/documents/questions.h"
#include "host/session/session.h"
#include "host/templates/entry_window.h"

namespace cost {

namespace {

constexpr auto stamp_style = R"(
    color: #d21f1f; border: 2px solid #d21f1f; border-radius: 4px;
    font-size: 12pt; font-weight: 700; padding: 0 8px; margin-right: 4px;
)";

}  // namespace

// The members dw_1 and dw_2 must stay declared ahead of document, whose parts take their
// addresses.
ToolbarDocument::ToolbarDocument(const Names& names, Kind kind)
    : w_public_window_new(names.title, kind),
      dw_1(make<u_dw>(names.header)),
      dw_2(make<u_dw>(names.lines)),
      document{.parts = {&dw_1, &dw_2}},
      names_(names) {
    body.addWidget(&dw_1);
    body.addWidget(&dw_2, 1);
    setFocusProxy(&dw_1);
    st_sh.setObjectName("st_sh");
    st_sh.setStyleSheet(stamp_style);
    st_sh.hide();
    // The question about unsaved input is asked here and not in ue_add(), so a descendant that
    // overrides ue_add() keeps it.
    declare("ue_add", [this] {
        if (may_start_anew()) ue_add();
    });
    declare("ue_sh", [this] { ue_sh(); });
}

void ToolbarDocument::add_standard_buttons() {
    dw_button.of_add("wtb_add", "新单", "ue_add");
    dw_button.of_add("wtb_clear", "删单", "ue_delete");
    dw_button.of_add("wtb_save", "保存", "ue_save");
    dw_button.of_add("wtb_print", "打印", "ue_print");
    dw_button.of_addseparator();
    dw_button.of_add("wtb_search", "打开", "ue_find");
    dw_button.of_add("check", "审核", "ue_sh");
    dw_button.of_addseparator();
    dw_button.of_add("exit", "关闭", "ue_close");
}

void ToolbarDocument::show_state(State state) {
    state_ = state;
    document.set_read_only(is_audited());
    dw_button.enable_event("ue_delete", !is_audited());
    dw_button.enable_event("ue_save", !is_audited());
    // An unsaved document has to be stored first, and an audited one is done, so 审核 is open in the
    // middle state alone.
    dw_button.enable_event("ue_sh", state == State::stored);
    show_stamp(is_audited() ? "已 审 核" : "");
}

void ToolbarDocument::show_stamp(const QString& text) {
    st_sh.setText(text);
    st_sh.setVisible(!text.isEmpty());
}

void ToolbarDocument::open() {
    w_public_window_new::open();
    gf_center_window(*this);
    dw_button.put_at_far_end(st_sh);
    ue_open();
}

void ToolbarDocument::ue_open() {
    const DateTime now = gfunc.f_get_sysdatetime();
    const Row row = document.start();
    show_state(State::unsaved);
    row.set(document.date_column, now);
    set_defaults(row);
    if (const std::vector<int> stops = dw_1.tab_stops(); !stops.empty())
        dw_1.set_column(dw_1.item(stops.front()).name);
    // Recorded after the defaults, the number and the first line are in, so that these do not
    // count as the clerk's input. Moved further up, closing an untouched document would ask
    // whether to save it.
    document.as_started = document.revisions();
    take_as_untouched();
}

bool ToolbarDocument::may_discard_input(const QString& title) {
    return settle_unsaved_document(
        document, [this] { return ue_save(); }, title);
}

bool ToolbarDocument::find() {
    const QString chosen =
        open_for<QString>(names_.finder, str_query{names_.finder_list, &dw_1}).value_or("");
    if (chosen.isEmpty()) return false;
    if (document.exists(sqlca(), chosen))
        load(chosen);
    else
        tell("提示", "单据 " + chosen + " 不存在，可能已在别处被删除");
    // True says that a number was chosen, even if its document turned out to be gone and nothing
    // was loaded.
    return true;
}

void ToolbarDocument::load(const QString& number) {
    document.load(number);
    // The stamp is read from the header, so the rows must be loaded first.
    show_state(has_audit_stamp() ? State::audited : State::stored);
}

QString ToolbarDocument::pressed_on() const {
    return numbered(document);
}

bool ToolbarDocument::ue_save() {
    // Text still being typed in a cell must reach its row first, or has_changes() would miss it.
    if (!document.accept_text()) return false;
    if (!has_changes()) return report(refusal("提示", unchanged_refusal), {});
    if (!saved_or_put_back(
            document, [this] { return prepare_save(); }, [this](Database& db) { return store(db); },
            save_failed, [this] { load(number()); }))
        return false;
    // Set before the question, so that a clerk who answers 否 finds 审核 switched on.
    show_state(State::stored);
    if (!ask_to_audit(windowTitle(), document.saved_text())) {
        audit_declined();
        return true;
    }
    const AuditAfterSave auditing(document);
    ue_sh();
    // The result speaks of the save alone: the document is stored even if the audit was refused.
    return true;
}

bool ToolbarDocument::refuse_blank(const Outcome::Place& place, const QString& what, const QString& hint) {
    return report(refusal_at(place, save_succeeded.title, what + " 字段不能为空!" + hint, Icon::stop), {});
}

bool ToolbarDocument::ue_sh() {
    if (!document.accept_text() || !prepare_audit()) return false;
    const Outcome outcome = document.audit_as_shown(
        sqlca(), [this] { return audit(sqlca()); }, [this] { load(number()); });
    if (!report(outcome, {"错误", "单据审核失败"})) return false;
    reload_as(State::audited);
    // Comes after the reload, because load() may change the stamp: FeeDocument's load() marks the
    // document as found, and its audited() takes that mark away again.
    audited();
    return true;
}

void ToolbarDocument::reload_as(State state) {
    show_state(state);
    run_script([this] { load(number()); });
}

void ToolbarDocument::ue_delete() {
    if (!header()) return;
    if (number().isEmpty()) {
        QApplication::beep();
        return tell("提示", "单号为空不能删除");
    }
    const auto show_stored = [this] { load(number()); };
    // Checked before the question, so that the clerk is not asked about a deletion that the rule
    // already refuses. remove() is given the same rule, since things may change while the question
    // is open.
    if (!report(
            document.is_as_read(
                sqlca(), [&] { return may_delete ? may_delete(sqlca(), number()) : done(); }, show_stored),
            delete_failed))
        return;
    if (!ask_to_delete(name_in_question())) return;
    const Outcome outcome = document.remove(sqlca(), may_delete, show_stored);
    // Calls ue_open() directly, without the question about unsaved input, since the document that
    // it would concern has just been deleted.
    if (report(outcome, delete_failed, delete_succeeded)) ue_open();
}

void ToolbarDocument::ue_print() {
    // A number that this window has not stored may since have gone to another desk's document.
    if (header()) preview_stored(names_.print, {document.is_stored() ? number() : QString()});
}

}  // namespace cost
