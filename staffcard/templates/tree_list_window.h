#pragma once

#include <QSplitter>

#include "host/templates/basic_windows.h"
#include "staffcard/controls/trees.h"

// A toolbar over a tree of two levels and, beside it, a read-only list of what the selected branch holds.
// Ctrl with A C D S P R Q T X fires ue_add, ue_cancel, ue_delete, ue_save, ue_print, ue_refresh, ue_find,
// ue_detail and ue_close.
class TreeListWindow : public w_main {
protected:
    TreeListWindow(const QString& title, const QString& list_object);

    void open() override { ue_postopen(); }
    bool closequery() override { return wf_judge(); }

    virtual TreeOutline outline() = 0;
    // A branch has been selected; its data is selected_branch().
    virtual void wf_list_refresh() {}
    // Asked before anything moves away from the record in hand. False keeps everything as it is.
    virtual bool wf_judge() { return true; }

    // Builds the tree anew and selects its root.
    virtual void ue_postopen() { show_outline(tv_list, outline()); }
    virtual void ue_refresh();
    virtual void ue_print();
    // On an empty list, goes on to ue_add.
    virtual void ue_cancel();
    virtual void ue_detail();
    virtual void ue_add() {}
    virtual void ue_delete() {}
    virtual void ue_save() {}
    virtual void ue_find() {}

    // all_branches for the root.
    QString selected_branch() const;
    void bind_control_key(Qt::Key key, const QString& event);
    // Narrows the list by the filter that this SearchDialog gives, until the list is next read.
    void find_with(const QString& dialog_class);
    // Opens the driver form for a new driver of the selected branch, and returns its close value.
    std::any open_new_driver();

    u_tv& tv_list;
    u_dw_grid& dw_list;
    QSplitter& st_hpanel;  // Holds the list, and whatever a descendant puts under it.
};
