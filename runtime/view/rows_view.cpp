/*
 * Gives the views that paint rows a scroll bar that counts lines instead of pixels, and passes the
 * user's scrolling and mouse events to the owner. Tooltips are answered here, with the item, row
 * and cell width that the derived view reports through pointer_at() and rect_of().
 */
#include "runtime/view/rows_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include "runtime/desktop/script.h"
#include "runtime/view/cell_look.h"

RowsView::RowsView(DataWindow& owner) : QAbstractScrollArea(&owner), owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
    viewport()->setMouseTracking(true);
    // Posted, because the bar has not moved yet when it reports the user's action.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this, way = bar->orientation()] {
            post_script(*this, [=, this] { owner_.handle_scroll(way); });
        });
}

void RowsView::scroll_to_line(int line, int visible) {
    QScrollBar& bar = *verticalScrollBar();
    bar.setValue(std::clamp(bar.value(), line - visible + 1, line));
}

void RowsView::set_line_range(int lines, int visible) {
    verticalScrollBar()->setRange(0, std::max(0, lines - visible));
    verticalScrollBar()->setPageStep(visible);
}

bool RowsView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip: {
            // The whole of a text that its cell had to shorten.
            const auto* help = static_cast<QHelpEvent*>(event);
            const Pointer pointer = pointer_at(help->pos());
            const auto item = owner_.object().find(pointer.name);
            const QString text = item && pointer.row ? look_of(owner_, *item, pointer.row).text : QString();
            const bool shortened =
                item && WidthEstimate(fontMetrics())(text) > rect_of(*item, pointer.row).width();
            // An empty text hides a tip that is still showing. The paragraph tag makes Qt wrap a
            // long text, and as the text is then rich text it has to be escaped.
            QToolTip::showText(help->globalPos(),
                               shortened ? "<p>" + text.toHtmlEscaped() + "</p>" : QString(), this);
            return true;
        }
        default: return report_mouse(owner_, *event) || QAbstractScrollArea::viewportEvent(event);
    }
}
