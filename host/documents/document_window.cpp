#include "host/documents/document_window.h"

#include "host/dialogs/dialogs.h"
#include "host/documents/entered_lines.h"
#include "host/documents/questions.h"
#include "host/lists/empty_lists.h"
#include "host/session/session.h"

DocumentWindow::DocumentWindow(const QString& title, const QString& data_object)
    : w_public_window(title, data_object) {
    offer(cb_update, [this] { save(); });
    lead_enter_to(cb_update);
}

void DocumentWindow::offer_print(const QString& data_object) {
    offer(cb_2, [=, this] {
        if (header()) preview_stored(data_object, {number()});
    });
}

void DocumentWindow::offer_delete(Rule may_delete, Rule remove) {
    offer(cb_delete, [=, this] { delete_document(may_delete, remove); });
}

void DocumentWindow::open() {
    opened_with_ = parameter<s_open>();
    cb_delete.setEnabled(false);
    if (is_mode(open_mode::add)) ue_add();
    if (is_mode(open_mode::modify) || is_mode(open_mode::show)) {
        load(opened_with_.ywcode);
        cb_new.setEnabled(false);
    }
    if (is_mode(open_mode::show)) {
        cb_update.setEnabled(false);
        dw_master.set_read_only(true);
        document.set_read_only(true);
    }
}

void DocumentWindow::ue_add() {
    const DateTime now = gfunc.f_get_sysdatetime();
    const Row row = document.start();
    row.set(document.date_column, now);
    set_defaults(row);
    document.set_number(wf_get_code());
    take_as_started();
}

void DocumentWindow::take_as_started() {
    post_script(*this, [this] { document.as_started = document.revisions(); });
    take_as_untouched();
    // A new document is typed from its first field, also after 新增, where the cursor would stay in the field
    // where the last one ended and take the keys meant for the first.
    if (const std::vector<int> stops = dw_master.tab_stops(); !stops.empty())
        dw_master.set_column(dw_master.item(stops.front()).name);
}

bool DocumentWindow::save() {
    if (!document.accept_text() ||
        !saved_or_put_back(
            document, [this] { return prepare_save(); }, [this](Database& db) { return store(db); },
            save_failed, [this] { load(number()); }))
        return false;
    saved();
    return true;
}

bool DocumentWindow::prepare_save() {
    if (!header()) return false;
    for (const auto& [column, caption, list] : required_fields)
        if (header()[column].is_blank())
            return refuse_blank(header().place(column), caption,
                                list.isEmpty() ? where_list_is_filled(dw_master, column)
                                               : where_list_is_filled(sqlca(), list));
    // Without its date a document would be in no list ever again.
    const QString& date = document.date_column;
    if (header().is_modified(date) && header()[date].is_null())
        return refuse_blank(header().place(date),
                            dw_master.object().caption(dw_master.object().index_of(date)));
    return true;
}

bool DocumentWindow::refuse_blank(const Outcome::Place& place, const QString& caption, const QString& hint) {
    return report(refusal_at(place, save_succeeded.title, caption + "'' 字段不能为空!" + hint, Icon::stop),
                  {});
}

QString DocumentWindow::pressed_on() const {
    return numbered(document);
}

Outcome DocumentWindow::audit_as_shown(const std::function<Outcome()>& rule) {
    return document.audit_as_shown(sqlca(), rule, [this] { load(number()); });
}

void DocumentWindow::delete_document(const Rule& may_delete, const Rule& remove) {
    if (!header()) return;
    if (number().isEmpty()) return tell("提示", "单号为空不能删除");
    // What another window or desk has changed or deleted is told before the rule's own checks and the
    // question.
    const auto show_stored = [this] { load(number()); };
    if (!report(document.is_as_read(
                    sqlca(), [&] { return may_delete(sqlca(), number()); }, show_stored),
                delete_failed))
        return;
    if (!ask_to_delete(number())) return;
    // A number that this form has not stored may since have gone to another desk's document.
    const Outcome outcome = header().is_stored()
                                ? document.delete_as_read(
                                      sqlca(), [&] { return remove(sqlca(), number()); }, show_stored)
                                : done();
    if (report(outcome, delete_failed, delete_succeeded)) post("ue_add");
}

bool DocumentWindow::may_discard_input(const QString& title) {
    return is_mode(open_mode::show) || settle_unsaved_document(
                                           document, [this] { return save(); }, title);
}

bool settle_unsaved_document(const Document& document, const std::function<bool()>& save,
                             const QString& title) {
    if (document.is_read_only()) return true;
    // A refused value stops whatever was to follow; the clerk has been told, and mends it or takes it back.
    if (!document.accept_text()) return false;
    const bool lets_go_of_typing = std::ranges::any_of(document.parts, &DataStore::has_let_go_waiting_text);
    if (!lets_go_of_typing && (!document.has_changes() || document.is_untouched())) return true;
    return settle_unsaved_changes(save, title);
}

std::any DocumentWindow::close_value() {
    return s_open{.ywcode = number().trimmed().isEmpty() ? "%" : number()};
}
