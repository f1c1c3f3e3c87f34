/*
 * Keeps a table through an editable grid, with toolbar events leading to the virtual handlers.
 * Deletions and edits gather in dw_master until ue_save() runs store() in one transaction. Closing
 * and refreshing both pass through settle_changes(), which may call that same save.
 */
#include "host/templates/grid_window.h"

#include "host/templates/entry_window.h"

w_grid_template::w_grid_template(const QString& title, const QString& data_object)
    : w_main(title), dw_master(make<DataWindow>(data_object)) {
    body.addWidget(&dw_master, 1);
    setFocusProxy(&dw_master);
    declare("ue_add", [this] { ue_add(); });
    declare("ue_del", [this] { ue_del(); });
    declare("ue_save", [this] { ue_save(); });
    declare("ue_refresh", [this] { ue_refresh(); });
}

void w_grid_template::add_standard_buttons() {
    // Here 新增 adds a line to the grid.
    ivo_toolbar.does_its_own("ue_add");
    ivo_toolbar.of_add("wtb_add", "新增", "ue_add");
    ivo_toolbar.of_add("wtb_del", "删除", "ue_del");
    ivo_toolbar.of_add("wtb_save", "保存", "ue_save");
    ivo_toolbar.of_addseparator();
    ivo_toolbar.of_add("wtb_refresh", "刷新", "ue_refresh");
    ivo_toolbar.of_addseparator();
    ivo_toolbar.of_add("wtb_close", "关闭", "ue_close");
}

void w_grid_template::ue_add() {
    dw_master.start_new_row();
}

void w_grid_template::ue_del() {
    const Row row = dw_master.current();
    // The order matters: without a current row nothing is looked up, and the clerk is asked only
    // about a row that has passed the look.
    if (row && is_as_read(row) && ask("删除确认...", "是否确定删除指定记录?"))
        dw_master.delete_row(dw_master.current_row());
}

bool w_grid_template::is_as_read(const Row& row) {
    Database& db = sqlca();
    bool changed = false;
    const Outcome as_read = db.check([&] {
        if (Outcome allowed = may_delete_row(db); !allowed) return allowed;
        bool gone = false;
        const Outcome same = dw_master.may_delete_as_read(row, &gone);
        // Set only when the row still exists but differs. A refusal by may_delete_row() returns
        // earlier and leaves it false, so the line is not read again for that.
        changed = !same && !gone;
        return gone ? done() : same;
    });
    if (changed) dw_master.reselect(row);
    return report(as_read, delete_failed);
}

// A refusal that names a cell puts the cursor there, so that the keys typed next mend it.
// Each desk writes only the cells that it changed: what another desk changed beside them is read in, and
// the clerk is told so.
bool w_grid_template::ue_save() {
    // Text that the grid refuses ends the save before a transaction is opened.
    if (!dw_master.accept_text()) return false;
    bool took_in = false;
    const Outcome stored = dw_master.show_stored_where_refused(sqlca().transact([&] {
        const Outcome outcome = store(sqlca());
        // The rereading happens inside the transaction and only after store() succeeded; a refused
        // save leaves took_in false.
        took_in = outcome && dw_master.reread_as_retrieved();
        return outcome;
    }));
    // The cursor moves only for a refusal that shows stored values and names a column, and only if
    // its row can still be found.
    if (!stored && stored.shows_stored && stored.place.column.size() > 0)
        if (const Row refused = dw_master.row(stored.place.row))
            dw_master.reselect(refused, {stored.place.column});
    const Notice saved{save_succeeded.title, saved_beside_others(save_succeeded.text, took_in, "这些资料")};
    return report(stored, save_failed, saved);
}

Outcome w_grid_template::store(Database&) {
    // An override that adds checks or further writes shares the transaction that ue_save() opened,
    // and its refusal becomes the outcome of the save.
    dw_master.write_changes();
    return done();
}

void w_grid_template::ue_refresh() {
    if (settle_changes()) retrieve();
}

bool w_grid_template::settle_changes() {
    // Comes before has_changes(), so that text still in the edited cell is taken into account.
    if (!dw_master.accept_text()) return false;
    return !dw_master.has_changes() || settle_unsaved_changes([this] { return ue_save(); });
}
