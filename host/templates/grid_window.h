#pragma once

#include "host/templates/basic_windows.h"

// A table that is kept by typing into a grid: add, delete, save, and a question before changes are lost.
class w_grid_template : public w_main {
protected:
    w_grid_template(const QString& title, const QString& data_object);

    void open() override { retrieve(); }
    bool closequery() override { return settle_changes(); }

    virtual void retrieve() { dw_master.retrieve(); }
    virtual void ue_add();
    // The row leaves the database with the next save. It is first looked at as the books hold it, before the
    // question, as every list does: see is_as_read().
    virtual void ue_del();
    // Whether the row that the clerk is about to delete is stored as this grid read it, with the window's own
    // checks (may_delete_row) first. Another desk's change of it is refused by the line, the field and what
    // it holds now, and the line then shows as stored, so that the same delete goes through; a line deleted
    // elsewhere meanwhile may go here too, and the save takes it for deleted.
    bool is_as_read(const Row& row);
    // The window's own reasons to keep the current row, read inside the transaction of the look.
    virtual Outcome may_delete_row(Database&) { return done(); }
    virtual bool ue_save();
    virtual void ue_refresh();
    // The inside of the save's transaction.
    virtual Outcome store(Database& db);

    // 新增 删除 保存 | 刷新 | 关闭
    void add_standard_buttons();
    // True when there is nothing unsaved, or the user has saved or dropped it.
    bool settle_changes();

    DataWindow& dw_master;
};
