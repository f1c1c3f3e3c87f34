#pragma once

#include <QPushButton>
#include <QTreeWidget>

#include "runtime/view/data_window.h"
#include "runtime/view/date_picker.h"

// A data window is a grid or a form by its data object, so one class serves under each of these names.
using u_dw_base = DataWindow;
using u_dw_grid = DataWindow;
using u_dw_free = DataWindow;

using uo_supperbutton = QPushButton;
using u_command = QPushButton;

using uo_comctl_datetime = DatePicker;

// The day that a picker shows.
QDate gf_getdate(const uo_comctl_datetime& picker);

// A tree of captions, each with a text of the window's own.
class u_tv : public QTreeWidget {
public:
    u_tv();

    // Last under `parent`, or at the top level when that is nullptr.
    QTreeWidgetItem* insert_last(QTreeWidgetItem* parent, const QString& caption, const QString& data,
                                 const QString& picture_name = {});
    static QString data_of(const QTreeWidgetItem& item);

    std::function<bool()> on_selectionchanging;  // False keeps the selection where it is.
    std::function<void(const QString& data)> on_selectionchanged;

private:
    void moved(const QTreeWidgetItem& to, QTreeWidgetItem* from);

    bool going_back_ = false;
};
