#pragma once

#include <QWidget>

#include "runtime/view/data_window.h"

class DatePicker;

// One way of putting a data window's rows on screen. The data window decides; a view only shows and reports.
class View {
public:
    virtual ~View() = default;
    virtual QWidget& widget() = 0;

    virtual void refresh(bool rows_replaced) = 0;
    // Scrolls to the current row and, when the control has the cursor, gives it to the current cell.
    virtual void show_current() = 0;
    // To the next or previous cell that takes the cursor; false when there is none.
    virtual bool step(bool forward) = 0;
    // The user has tabbed into the control.
    virtual void step_in(bool /*forward*/) { show_current(); }
    // How many rows an arrow or paging key moves; 0 when the key is not for the view.
    virtual int rows_moved_by(int /*key*/) const { return 0; }
    // In the coordinates of widget().
    virtual QRect rect_of(int item, int row) const = 0;
    virtual QPoint scroll_position() const { return {}; }  // In pixels across and rows down.
    // Selects the text of the current cell's editor, if it is shown.
    virtual void select_current_text() {}
    // The picker that stands in that item's place, if any.
    virtual DatePicker* picker_over(int /*item*/) const { return nullptr; }

protected:
    // In the coordinates of the widget that gets the mouse: the form, or a scrolling view's viewport.
    virtual Pointer pointer_at(QPoint position) const = 0;
    // Hands a mouse event on to the data window; false for any other event.
    bool report_mouse(DataWindow& owner, const QEvent& event) const;
};
