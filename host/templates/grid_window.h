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
    // The row leaves the database with the next save.
    virtual void ue_del();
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
