#pragma once

#include "host/templates/grid_window.h"

// A grid that is read-only until 编辑 or 新增 is pressed. 确定 saves it, and 删除 takes effect at once.
// `key_column` holds each record's own code, which must be given and unique.
class w_basic_ba : public w_grid_template {
protected:
    w_basic_ba(const QString& data_object, const QString& key_column);

    void retrieve() override;
    void ue_refresh() override { retrieve(); }
    void ue_add() override;
    void ue_del() override;
    Outcome store(Database& db) override;

private:
    QString is_keyvalue() const { return dw_master.current()[is_keycolumn].text(); }
    void change_password();

    const QString is_keycolumn;
};
