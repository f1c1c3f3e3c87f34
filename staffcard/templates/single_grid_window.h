#pragma once

#include <QGroupBox>

#include "host/controls/controls.h"
#include "host/templates/basic_windows.h"

// One table kept in one data window, over 编辑 新增 删除 保存 关闭. Nothing reaches the database before 保存,
// and closing over what the clerk typed or deleted since asks first.
class w_main_ba : public w_response {
protected:
    explicit w_main_ba(const QString& data_object, const QString& title = "基础信息设置",
                       Kind kind = Kind::sheet);

    void open() override { ue_refresh(); }
    virtual void ue_refresh() { dw_master.retrieve(); }

    // What the buttons do.
    virtual void edit_clicked() { dw_master.set_read_only(false); }
    virtual void new_clicked();
    virtual void delete_clicked();
    virtual void update_clicked();
    virtual void close_clicked() { close(); }
    // What 保存 does, once there is something to save; true when it is stored. A close answered 是 calls it,
    // and goes on only then.
    virtual bool save_changes();
    // "保存所做的改变吗?" while the clerk's changes are unsaved, also after a refused save.
    bool closequery() override;
    // What the clerk typed or deleted and has not saved, or is still typing.
    bool has_unsaved_changes() override;

    // Appends a row and puts the cursor into its second column; the first is the hidden key.
    void ue_add();
    // The checks and the transaction of a save, without its success box. True when it was stored.
    bool write();
    // Of the last save: it brought in what another desk had changed meanwhile beside this desk's changes.
    bool took_in_changes_ = false;

    // A descendant's own rules. False stops the action.
    virtual bool ue_before_add() { return true; }
    virtual void ue_after_add(const Row&) {}
    virtual bool ue_before_delete() { return true; }
    virtual bool ue_before_update() { return true; }
    // The inside of the save's transaction.
    virtual Outcome store(Database& db);

    DataWindow& dw_master;
    QGroupBox& gb_title;  // Around dw_master.
    uo_supperbutton& cb_edit;
    uo_supperbutton& cb_new;
    uo_supperbutton& cb_delete;
    uo_supperbutton& cb_update;
    uo_supperbutton& cb_close;

    // The user has typed or deleted since the last save. What the window fills in by itself does not count.
    bool ib_save = false;
};
