/*
 * Paints rows as cards that run from left to right and then down, as many across as the viewport
 * has room for. Painting, scrolling and finding the row under the mouse all rest on tiles_across()
 * and tile_size(), so they stay in step when the width or the font changes. The scroll bar counts
 * lines of cards, while rows count from 1.
 */
#include "runtime/view/tile_view.h"

#include <QScrollBar>

#include "runtime/desktop/theme.h"
#include "runtime/view/cell_look.h"

namespace {

constexpr int gap = 10;

}  // namespace

// With a character 14 pixels wide a card needs 238, so a viewport of 1000 holds (1000 - 10) / 238
// = 4. The result is at least 1, because other methods divide by it.
int TileView::tiles_across() const {
    return std::max(1, (viewport()->width() - gap) / (fontMetrics().horizontalAdvance(QChar(u'汉')) * 17));
}

// The size includes the gap to the left of and above the card. Title and badge share a line, hence
// one line fewer than there are items: 5 items take 4 lines.
QSize TileView::tile_size() const {
    return {(viewport()->width() - gap) / tiles_across(),
            (int(owner_.object().shown.size()) - 1) * line_height() + 3 * gap};
}

int TileView::tiles_down() const {
    return std::max(1, (viewport()->height() - gap) / tile_size().height());
}

QRect TileView::tile_rect(int row) const {
    const QSize size = tile_size();
    const int line = (row - 1) / tiles_across() - verticalScrollBar()->value();
    return QRect(QPoint((row - 1) % tiles_across() * size.width(), line * size.height()), size)
        .adjusted(gap, gap, 0, 0);
}

// The whole card stands for each of its items. The shift turns viewport coordinates into those of
// the widget.
QRect TileView::rect_of(int, int row) const {
    return tile_rect(row).translated(viewport()->pos());
}

Pointer TileView::pointer_at(QPoint position) const {
    const QSize size = tile_size();
    const int row = (position.y() / size.height() + verticalScrollBar()->value()) * tiles_across() +
                    position.x() / size.width() + 1;
    // The arithmetic alone would give a row for the gaps too, and for the strip right of the last
    // card it would give the first row of the next line. Testing against the card itself turns
    // these into row 0.
    return {position + viewport()->pos(),
            row <= owner_.row_count() && tile_rect(row).contains(position) ? row : 0};
}

void TileView::refresh(bool rows_replaced) {
    // Rounds up, so that a last line that is only partly filled can be reached: 9 rows with 4
    // across make 3 lines.
    set_line_range((owner_.row_count() + tiles_across() - 1) / tiles_across(), tiles_down());
    if (rows_replaced) verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TileView::show_current() {
    scroll_to_line((owner_.current_row() - 1) / tiles_across(), tiles_down());
    viewport()->update();
}

int TileView::rows_moved_by(int key) const {
    switch (key) {
        case Qt::Key_Left: return -1;
        case Qt::Key_Right: return 1;
        case Qt::Key_Up: return -tiles_across();
        case Qt::Key_Down: return tiles_across();
        case Qt::Key_PageUp: return -tiles_across() * tiles_down();
        case Qt::Key_PageDown: return tiles_across() * tiles_down();
        default: return 0;
    }
}

void TileView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int first = verticalScrollBar()->value() * tiles_across() + 1;
    // One line more than fits whole is painted, for the cards cut off at the bottom edge. From row
    // 5, with 4 across and 3 down, that is up to row 20.
    const int last = std::min(owner_.row_count(), first + (tiles_down() + 1) * tiles_across() - 1);
    for (int row = first; row <= last; ++row) paint_tile(painter, row);
}

void TileView::paint_tile(QPainter& painter, int row) {
    const std::vector<int>& shown = owner_.object().shown;
    const QRect tile = tile_rect(row);
    // at() throws unless the data object shows at least two items.
    CellLook title = look_of(owner_, shown.at(0), row), badge = look_of(owner_, shown.at(1), row);
    const bool is_current = row == owner_.current_row();
    painter.setPen(is_current ? QPen(theme::current_row.darker(115), 2) : QPen(theme::rule.darker(105)));
    painter.setBrush(is_current ? theme::current_row.lighter(122) : theme::stripe);
    // Half a pixel inwards puts a thin outline on the pixel centres, where antialiasing does not
    // blur it.
    painter.drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    QRect line(tile.left() + gap / 2, tile.top() + gap - 2, tile.width() - gap, line_height());
    const int badge_width = WidthEstimate(fontMetrics())(badge.text);
    const QRect badge_rect(line.right() - badge_width - 4, line.top(), badge_width, line.height());
    if (!badge.text.isEmpty()) {
        painter.setPen(Qt::NoPen);
        // The item's own colour fills the badge instead of colouring its text, which is white;
        // without a valid colour the badge is grey text's colour.
        painter.setBrush(badge.color.isValid() ? badge.color : theme::quiet_text);
        painter.drawRoundedRect(badge_rect, 9, 9);
        paint_cell(painter, badge_rect,
                   {.text = badge.text, .alignment = Qt::AlignHCenter, .color = Qt::white});
    }
    title.bold = true;
    // The title gives up the badge's width, so that a long one does not run beneath it.
    paint_cell(painter, line.adjusted(0, 0, -badge_width, 0), title);
    line.translate(0, 4);
    for (size_t i = 2; i < shown.size(); ++i) {
        line.translate(0, line_height());
        const QString text = owner_.object().caption(shown[i]) + "：" + look_of(owner_, shown[i], row).text;
        paint_cell(painter, line, {.text = text, .color = theme::quiet_text});
    }
}
