#pragma once

#include <QAbstractScrollArea>

#include "runtime/view/view.h"

// What the views that paint many rows share: scrolling, and reporting the mouse.
class RowsView : public QAbstractScrollArea, public View {
public:
    QWidget& widget() override { return *this; }

protected:
    explicit RowsView(DataWindow& owner);

    // Scrolls so that `line` (from 0) is among the `visible` ones.
    void scroll_to_line(int line, int visible);
    void set_line_range(int lines, int visible);
    bool viewportEvent(QEvent* event) override;

    DataWindow& owner_;
};
