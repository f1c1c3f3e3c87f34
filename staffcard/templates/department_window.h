#pragma once

#include "staffcard/templates/tree_list_window.h"

// The department tree beside a list, over a form of one record. A descendant fills the list in
// wf_list_refresh() and the form in dw_list's on_rowfocuschanged.
//
// Where the form shows a member (it has the column vch_memberno), Ctrl+S saves and Ctrl+D deletes it, and the
// list is kept in step. With any other form those keys do nothing.
class w_main_basic_dept : public TreeListWindow {
protected:
    w_main_basic_dept(const QString& list_object, const QString& detail_object,
                      const QString& title = "信息管理");

    void open() override;
    // 刷新 查询 | the card operations | 打印 | 退出
    virtual void add_buttons();

    TreeOutline outline() override { return department_outline(sqlca()); }
    bool wf_judge() override;
    void ue_add() override;
    void ue_cancel() override;
    void ue_delete() override;
    void ue_save() override;

    u_dw_free& dw_detail;
    bool ib_modify = false;  // The form holds edits that are neither saved nor given up.

private:
    bool shows_members() const { return dw_detail.object().find("vch_memberno").has_value(); }
    bool is_member_complete();
    // Lets the descendant show the list's current row in the form again.
    void follow_current_row();
};
