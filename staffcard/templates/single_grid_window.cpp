/*
 * Edits one table in a data window and saves it in a single transaction. Typing and deleting raise
 * ib_save, while the data window tracks the changes themselves; saving needs both. The save button
 * and closing over unsaved changes lead through save_changes to write, which runs the descendant's
 * checks, then store, and lowers ib_save only on success.
 */
#include "staffcard/templates/single_grid_window.h"

#include "host/templates/entry_window.h"

w_main_ba::w_main_ba(const QString& data_object, const QString& title, Kind kind)
    : w_response(title, kind),
      dw_master(make<DataWindow>(data_object)),
      gb_title(*static_cast<QGroupBox*>(framed({}, dw_master))),
      cb_edit(add_button("编辑(&E)", std::bind(&w_main_ba::edit_clicked, this), "Editobject!")),
      cb_new(add_button("新增(&N)", std::bind(&w_main_ba::new_clicked, this), "New!")),
      cb_delete(add_button("删除(&D)", std::bind(&w_main_ba::delete_clicked, this), "Notfound!")),
      cb_update(add_button("保存(&U)", std::bind(&w_main_ba::update_clicked, this), "save!")),
      cb_close(add_button("关闭(&C)", nullptr, "Close!")) {
    body.addWidget(&gb_title, 1);
    setFocusProxy(&dw_master);
    lead_enter_to(cb_update);
    // Text that cannot be accepted must not lock the user in.
    connect(&cb_close, &QPushButton::clicked, this, [this] { run_script([&] { close_clicked(); }); });

    // Raised at the first keystroke, before the text has been accepted into the row.
    dw_master.on_editchanged = [this](const Edit&) { ib_save = true; };
    dw_master.on_itemchanged = [this](const Edit&) {
        ib_save = true;
        return Verdict::accept;
    };
    declare("ue_add", [this] { ue_add(); });
    declare("ue_refresh", [this] { ue_refresh(); });
}

void w_main_ba::new_clicked() {
    dw_master.has_changes() ? tell("提示", "请先保存单据", Icon::stop) : ue_add();
}

void w_main_ba::ue_add() {
    // A descendant may clear the window in this check, so whether anything is unsaved is judged
    // only afterwards.
    if (!ue_before_add()) return;
    // A new record over nothing unsaved is nothing typed yet.
    const bool was_untouched = !has_unsaved_changes();
    const Row row = dw_master.insert_row();
    dw_master.set_row(row.number());
    dw_master.set_column("#2");
    ue_after_add(row);
    if (was_untouched) take_as_untouched();
}

void w_main_ba::delete_clicked() {
    const int row = dw_master.current_row();
    // An empty grid has no current row, and then nothing is asked.
    if (row < 1 || !ue_before_delete()) return;
    if (!ask("警告", "要删除第 " + QString::number(row) + " 行资料吗?", Answer::no)) return;
    dw_master.delete_row(row);
    ib_save = true;
}

void w_main_ba::update_clicked() {
    // ib_save alone is not enough: deleting a row that was never stored raises it, yet leaves
    // nothing to write.
    if (ib_save && dw_master.has_changes()) save_changes();
}

bool w_main_ba::save_changes() {
    if (!write()) return false;
    tell("讯息", saved_beside_others("保存成功!", took_in_changes_, "这些资料"));
    return true;
}

bool w_main_ba::closequery() {
    return !has_unsaved_changes() || settle_unsaved_changes([this] { return save_changes(); });
}

bool w_main_ba::has_unsaved_changes() {
    // Pending and waiting text count without ib_save, as they are not among the row changes yet.
    return (ib_save && dw_master.has_changes()) || dw_master.has_pending_text() ||
           dw_master.has_waiting_text();
}

bool w_main_ba::write() {
    if (!ue_before_update()) return false;
    // A refusal that names a cell puts the cursor there, so that the keys typed next mend it.
    // Each desk writes only the cells that it changed: what another desk changed beside them is read in.
    took_in_changes_ = false;
    // The changed rows are read again inside the transaction and only after store has succeeded. A
    // refused store leaves took_in_changes_ false.
    if (const Outcome stored = dw_master.show_stored_where_refused(sqlca().transact([&] {
            const Outcome outcome = store(sqlca());
            took_in_changes_ = outcome && dw_master.reread_as_retrieved();
            return outcome;
        }));
        !report(stored, {"讯息", "保存失败!"}))
        return false;
    // Reached only when stored. After a refusal ib_save stays up, so the save can be repeated and
    // closing still asks.
    ib_save = false;
    return true;
}

Outcome w_main_ba::store(Database&) {
    // Only writes the pending changes; beginning and ending the transaction is left to write(),
    // and an override must do the same.
    dw_master.write_changes();
    return done();
}
