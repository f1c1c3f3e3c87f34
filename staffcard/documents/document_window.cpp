/*
 * Carries a document form from opening through saving and deleting to closing. open() loads a
 * stored document or has ue_add() start a blank one. save() checks the required fields in
 * prepare_save() and then runs store() in one transaction, where the number is claimed before the
 * parts are written. The windows in parts belong to one document: they are retrieved by its
 * number, and their new rows receive it.
 */
#include "staffcard/documents/document_window.h"

#include "host/dialogs/dialogs.h"
#include "host/session/session.h"

DocumentWindow::DocumentWindow(const QString& title, const QString& data_object)
    : w_public_window(title, data_object) {
    offer(cb_update, [this] { save(); });
}

void DocumentWindow::offer_print(const QString& data_object) {
    offer(cb_2, [=, this] {
        if (parts.front()->row_count() > 0) preview_stored(data_object, {number()});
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
        for (DataWindow* part : parts) part->set_read_only(true);
    }
}

void DocumentWindow::load(const QString& number) {
    for (DataWindow* part : parts) part->retrieve({number});
}

void DocumentWindow::ue_add() {
    const DateTime now = gfunc.f_get_sysdatetime();
    for (DataWindow* part : parts) part->reset();
    const Row row = dw_master.insert_row();
    row.set("yw_date", now);
    set_defaults(row);
    // Drawn last, because wf_get_code() reads yw_date from the header and needs it set.
    row.set("yw_code", wf_get_code());
}

QString DocumentWindow::wf_get_code() {
    return draw_number(sqlca(), numbering, header()["yw_date"]);
}

bool DocumentWindow::has_changes() {
    // An entry that a part cannot accept counts as a change, so closing the form does not drop it
    // without a question.
    return std::ranges::any_of(parts,
                               [](DataWindow* part) { return !part->accept_text() || part->has_changes(); });
}

bool DocumentWindow::save() {
    // prepare_save() runs only once all parts have accepted their pending text, so it judges what
    // was typed last.
    if (!std::ranges::all_of(parts, &DataWindow::accept_text) || !prepare_save()) return false;
    if (!report(sqlca().transact([&] { return store(sqlca()); }), save_failed)) return false;
    saved();
    return true;
}

bool DocumentWindow::prepare_save() {
    if (!header()) return false;
    for (const auto& [column, caption] : required_fields) {
        if (!header()[column].is_blank()) continue;
        tell(save_succeeded.title, caption + "'' 字段不能为空!", Icon::stop);
        return false;
    }
    return true;
}

Outcome DocumentWindow::store(Database& db) {
    claim_number(db);
    for (DataWindow* part : parts) part->write_changes();
    return done();
}

// Settles the number inside the transaction of the save. The one drawn in ue_add() was only a
// proposal: if two desks were offered the same number and the other has saved, is_number_taken()
// is true here and another is drawn. A stored document keeps its number, and without a numbering
// table nothing is claimed.
void DocumentWindow::claim_number(Database& db) {
    if (numbering.table.isEmpty()) return;
    if (!header().is_stored())
        while (header()["yw_code"].is_blank() || is_number_taken(db, numbering, number()))
            header().set("yw_code", wf_get_code());
    // The number may have changed just above, so new rows that hold data take it now, before they
    // are written.
    for (DataWindow* part : parts)
        for (const Row& row : part->rows())
            if (row.state() == RowState::new_modified) row.set("yw_code", number());
}

void DocumentWindow::delete_document(const Rule& may_delete, const Rule& remove) {
    if (!header()) return;
    if (number().isEmpty()) return tell("提示", "单号为空不能删除");
    // The rule is asked before the user is, so he confirms only a deletion that it allows.
    if (!report(may_delete(sqlca(), number()), delete_failed)) return;
    if (!ask("删除确认...", "真的要删除这条 '" + number() + " '吗?")) return;
    // A number that this form has not stored may since have gone to another desk's document.
    const Outcome outcome = header().is_stored() ? remove(sqlca(), number()) : done();
    if (report(outcome, delete_failed, delete_succeeded)) post("ue_add");
}

bool DocumentWindow::closequery() {
    return is_mode(open_mode::show) || !has_changes() || settle_unsaved_changes([this] { return save(); });
}

std::any DocumentWindow::close_value() {
    // A blank number goes back as "%", and any other as it stands, untrimmed.
    return s_open{.ywcode = number().trimmed().isEmpty() ? "%" : number()};
}
