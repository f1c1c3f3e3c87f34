/*
 * Paints the rows of a DataWindow and keeps the column layout that painting, hit testing and the
 * editor share. When the owner's revision differs from measured_revision_, the next painting or
 * rect_of runs measure_columns, which finds what the columns want, and arrange, which turns that
 * into positions and widths. From these cell_rect maps a column and a row to the viewport, with
 * row 0 as the heading. show_current scrolls to the current row and has place_editor lay the
 * editor over its cell.
 */
#include "runtime/view/grid_view.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/theme.h"

namespace {

// Measuring stops after this many rows from the first one in view, so its cost does not grow with
// the list.
constexpr int rows_measured = 50;
// Limits what a cell's text can ask for. Captions, totals and the item's own width are not held to
// it.
constexpr int widest_in_digits = 36;

// Room for typing, even while the column is still empty.
QString typical_entry(const Item& item) {
    // A check box is not typed into, and an explicit width already makes the room.
    if (item.edit == EditStyle::check || item.number("width") > 0) return {};
    if (has_calendar(item)) return item.mask.isEmpty() ? "2024-12-31 23:59:59 0000" : "2024-12-31 00000";
    return item.is_number() ? "99999.00" : item.edit == EditStyle::plain ? "汉汉汉汉" : "汉汉汉汉汉汉汉";
}

}  // namespace

// columns_ and spans_ come from the same list, so a span's first and last are indexes into
// columns_. The vector is not changed in size afterwards, which keeps the pointer in dragging_
// valid.
GridView::GridView(DataWindow& owner) : RowsView(owner) {
    for (const int item : owner.object().shown) columns_.push_back({item});
    spans_ = owner.object().spans_over(owner.object().shown);
    horizontalScrollBar()->setSingleStep(40);
}

void GridView::refresh(bool rows_replaced) {
    if (rows_replaced) {
        // measure_columns can only widen a column, so new rows must start from 0 for it to become
        // narrower again. A width that the user dragged is kept.
        for (Column& column : columns_) column.wanted = 0;
        verticalScrollBar()->setValue(0);
    }
    // Columns are measured before the next painting, however many cells a script sets until then.
    measured_revision_ = 0;
    arrange();
}

// Raises `wanted` to the widest of the caption, the item's width, room for typing and the texts
// measured. As it never lowers it, columns do not shrink and jump while the list is scrolled.
void GridView::measure_columns() {
    measured_revision_ = owner_.revision();
    const WidthEstimate width(fontMetrics());
    const DataObject& object = owner_.object();
    // The scroll bar counts from 0 and rows from 1: at value 40, rows 41 to 90 are measured.
    const int first = verticalScrollBar()->value() + 1;
    for (Column& column : columns_) {
        const Item& item = owner_.item(column.item);
        const auto make_room = [&](int pixels) { column.wanted = std::max(column.wanted, pixels); };
        make_room(width(object.caption(column.item)) + 4);
        make_room(width(QString(item.number("width"), '0')));
        if (item.number("tabsequence") > 0 && !object.read_only) make_room(width(typical_entry(item)));
        const auto measure = [&](int row) {
            make_room(std::min(width(look_of(owner_, column.item, row).text),
                               width(QString(widest_in_digits, '0'))));
        };
        for (int row = first; row < first + rows_measured && row <= owner_.row_count(); ++row) measure(row);
        // The last row is measured wherever the list is scrolled to, so its width is known before
        // it comes into view.
        measure(owner_.row_count());
        for (const int total : object.footer)
            if (owner_.item(total).under == column.item)
                make_room(width(look_of(owner_, total, 0).text) * 11 / 10);
    }
    arrange();
}

// Turns the wanted widths into final ones and then updates whatever depends on them: the scroll
// ranges, the editor and the picture. It measures nothing, so a resize or a drag can call it
// freely.
void GridView::arrange() {
    const auto stretches = [&](const Column& column) {
        const Item& item = owner_.item(column.item);
        return !column.dragged && item.kind == ItemKind::column && item.edit != EditStyle::check;
    };
    int total = 0, stretchable = 0;
    for (Column& column : columns_) {
        // Hidden columns stay in the list with width 0, so that the indexes in spans_ still fit. A
        // dragged width goes before the wanted one.
        column.width = !owner_.item(column.item).number("visible") ? 0
                       : column.dragged                            ? column.dragged
                                                                   : column.wanted;
        total += column.width;
        if (stretches(column)) stretchable += column.width;
    }
    // A narrow list fills the window, but is not torn apart in a very wide one.
    int spare = std::clamp(viewport()->width() - total, 0, 3 * stretchable), x = 0;
    for (Column& column : columns_) {
        if (stretches(column) && column.width > 0) {
            // Dividing what is left by the widths that are left hands out every pixel despite
            // rounding. With 650 to spare, columns of 200 and 100 get 433 and then the remaining
            // 217. The old width must be subtracted before the share is added to it.
            const int share = spare * column.width / stretchable;
            stretchable -= column.width;
            spare -= share;
            column.width += share;
        }
        // Positions are those of the unscrolled list; cell_rect takes off the scrolling.
        column.x = std::exchange(x, x + column.width);
    }
    horizontalScrollBar()->setRange(0, std::max(0, x - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    set_line_range(owner_.row_count(), visible_rows());
    place_editor();
    viewport()->update();
}

int GridView::visible_rows() const {
    // Counts whole rows. At least 1, so that paging still moves in a window too low for a row.
    return std::max(1, (viewport()->height() - heading_height() - footer_height()) / row_height());
}

QPoint GridView::scroll_position() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// Row 0 is the heading, which scrolls sideways but not down. Rows count from 1: row 6 with 5 lines
// scrolled away gives 6 - 1 - 5 = 0 and lies directly under the heading. A column without a
// caption above it has a heading cell that also fills the span band.
QRect GridView::cell_rect(const Column& column, int row) const {
    const QPoint scrolled = scroll_position();
    const int top = owner_.item(column.item).caption_above.isEmpty() ? 0 : span_height();
    if (row == 0) return {column.x - scrolled.x(), top, column.width, heading_height() - top};
    return {column.x - scrolled.x(), heading_height() + (row - 1 - scrolled.y()) * row_height(), column.width,
            row_height()};
}

QRect GridView::rect_of(int item, int row) const {
    // A caller may ask between a change and the next painting, when the widths are still the old
    // ones.
    if (measured_revision_ != owner_.revision()) const_cast<GridView*>(this)->measure_columns();
    for (const Column& column : columns_)
        if (column.item == item || owner_.item(column.item).label == item)
            return cell_rect(column, column.item == item ? row : 0).translated(viewport()->pos());
    return {};
}

Pointer GridView::pointer_at(QPoint position) const {
    Pointer pointer{position + viewport()->pos(), 0,
                    placed_item_at(owner_, position + QPoint(scroll_position().x(), 0))};
    const bool in_heading = position.y() < heading_height();
    // With a heading of 30, rows of 20 and 5 lines scrolled away, y = 75 gives 5 + 45 / 20 + 1 =
    // row 8. Over the heading, the footer or the space below the last row, pointer.row stays 0.
    const int row = scroll_position().y() + (position.y() - heading_height()) / row_height() + 1;
    if (!in_heading && position.y() < viewport()->height() - footer_height() && row <= owner_.row_count())
        pointer.row = row;
    for (const Column& column : columns_) {
        if (!pointer.name.isEmpty() || !cell_rect(column, pointer.row).contains(position)) continue;
        const int item = in_heading ? owner_.item(column.item).label : column.item;
        if (item >= 0) pointer.name = owner_.item(item).name;
    }
    return pointer;
}

// The cursor

void GridView::show_current() {
    // scroll_to_line counts lines from 0. Scrolling comes first, so that the editor is placed
    // where the row ends up.
    if (owner_.current_row() > 0) scroll_to_line(owner_.current_row() - 1, visible_rows());
    place_editor();
    if (owner_.is_active()) {
        const auto editor = editors_.find(owner_.current_item());
        if (editor != editors_.end() && !editor->second->widget().isHidden())
            editor->second->take_cursor();
        else
            owner_.setFocus(Qt::MouseFocusReason);
    }
    viewport()->update();
}

void GridView::select_current_text() {
    if (const auto editor = editors_.find(owner_.current_item()); editor != editors_.end())
        editor->second->select_text();
}

// An item's editor is made when it is first edited, then kept and reused for other rows. Check
// boxes get none. Calling this again is harmless, and it must be called whenever the cell may have
// moved.
void GridView::place_editor() {
    const int item = owner_.current_item();
    const auto column = std::ranges::find(columns_, item, &Column::item);
    const bool editing =
        column != columns_.end() && owner_.is_editing(item) && owner_.item(item).edit != EditStyle::check;
    if (editing && !editors_.contains(item)) editors_[item] = new CellEditor(owner_, item, *viewport());

    for (const auto& [index, editor] : editors_) {
        QWidget& widget = editor->widget();
        if (editing && index == item) {
            // Scrolled away it is moved out of sight; hiding it would take the cursor from it.
            const QRect cell = cell_rect(*column, owner_.current_row());
            // In view means wholly below the heading and with more than half of its height above
            // the footer.
            const bool in_view = cell.top() >= heading_height() &&
                                 cell.top() < viewport()->height() - footer_height() - row_height() / 2;
            // Whatever its top was, the editor lands two row heights above the viewport: with rows
            // of 20, a top of 300 becomes -40.
            widget.setGeometry(in_view ? cell : cell.translated(0, -cell.top() - 2 * row_height()));
            editor->refresh();
            widget.show();
        } else if (!widget.isHidden()) {
            // Done before hiding, as Qt would otherwise hand the focus of a hidden widget to the
            // next one in its Tab chain.
            if (window()->focusWidget() == &widget) owner_.setFocus(Qt::MouseFocusReason);
            widget.hide();
        }
    }
}

void GridView::scroll_to_column(int item) {
    const Column& column = *std::ranges::find(columns_, item, &Column::item);
    QScrollBar& bar = *horizontalScrollBar();
    // Scrolls no further than needed: with 500 pixels in view and the bar at 0, a column from 600
    // to 700 moves it to 200. If the column is wider than the view, its left edge wins. The item
    // must be one of columns_.
    bar.setValue(std::min(column.x, std::max(bar.value(), column.x + column.width - viewport()->width())));
}

bool GridView::step(bool forward) {
    std::vector<int> stops = owner_.tab_stops();
    if (stops.empty() || owner_.object().read_only) return false;
    if (!forward) std::ranges::reverse(stops);
    // With stops 2 and 4, going on from 4 in row 3 tries 2 and 4 in row 4; going back from 2 in
    // row 3 tries 4 and then 2 in row 2. If the current item is no stop, the rest of its row is
    // passed over. Running out of rows gives false.
    auto stop = std::ranges::find(stops, owner_.current_item());
    if (stop != stops.end()) ++stop;
    for (int row = owner_.current_row(); row >= 1 && row <= owner_.row_count(); row += forward ? 1 : -1) {
        for (; stop != stops.end(); ++stop) {
            if (!owner_.can_edit(row, *stop)) continue;
            scroll_to_column(*stop);
            return owner_.move_to(row, *stop);
        }
        stop = stops.begin();
    }
    return false;
}

// The direction is ignored: entering from either side goes to the first editable stop of the
// current row. Without one the cursor stays where it is and is merely shown.
void GridView::step_in(bool) {
    const std::vector<int> stops = owner_.tab_stops();
    const auto first =
        std::ranges::find_if(stops, [&](int stop) { return owner_.can_edit(owner_.current_row(), stop); });
    if (first == stops.end()) return show_current();
    scroll_to_column(*first);
    owner_.move_to(owner_.current_row(), *first);
}

// The result is a distance and is not checked against the rows there are: End in row 5 of 100
// gives 100, not 95.
int GridView::rows_moved_by(int key) const {
    switch (key) {
        case Qt::Key_Up: return -1;
        case Qt::Key_Down: return 1;
        case Qt::Key_PageUp: return -visible_rows();
        case Qt::Key_PageDown: return visible_rows();
        case Qt::Key_Home: return -owner_.row_count();
        case Qt::Key_End: return owner_.row_count();
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Scrolls sideways if the owner itself has the focus; in an editor the arrows belong
            // to the text.
            if (owner_.hasFocus())
                horizontalScrollBar()->setValue(scroll_position().x() + (key == Qt::Key_Left ? -160 : 160));
            return 0;
        default: return 0;
    }
}

// Scrolling down or up brings rows that were not measured, so the next painting measures again.
// Sideways the widths still hold. The base class is not called: everything is repainted and the
// editor placed anew.
void GridView::scrollContentsBy(int, int down) {
    if (down) measured_revision_ = 0;
    place_editor();
    viewport()->update();
}

bool GridView::drags_column_edge(const QEvent& event) {
    if (!event.isSinglePointEvent() || event.type() == QEvent::Wheel) return false;
    const QPoint at = static_cast<const QSinglePointEvent&>(event).position().toPoint();
    if (dragging_) {
        // The lower limit also keeps the width from being 0, which in `dragged` means that the
        // user has set none. It applies to the release as well, so the last position counts.
        dragging_->dragged = std::max(24, at.x() - cell_rect(*dragging_, 0).left());
        if (event.type() == QEvent::MouseButtonRelease) dragging_ = nullptr;
        arrange();
        return true;
    }
    // The grip is 3 pixels to either side of a heading cell's right edge.
    const auto edge = std::ranges::find_if(columns_, [&](const Column& column) {
        return at.y() < heading_height() && std::abs(cell_rect(column, 0).right() - at.x()) <= 3;
    });
    edge == columns_.end() ? viewport()->unsetCursor() : viewport()->setCursor(Qt::SplitHCursor);
    if (edge != columns_.end() && event.type() == QEvent::MouseButtonPress) dragging_ = &*edge;
    // Merely hovering over an edge changes the pointer but lets the event through.
    return dragging_ != nullptr;
}

bool GridView::viewportEvent(QEvent* event) {
    return drags_column_edge(*event) || RowsView::viewportEvent(event);
}

// Painting

void GridView::paintEvent(QPaintEvent*) {
    // Must come before painting, because it may change widths and scroll ranges.
    if (measured_revision_ != owner_.revision()) measure_columns();
    QPainter painter(viewport());
    const bool shows_locks = is_typed_into();
    const int first = scroll_position().y() + 1;
    // visible_rows counts whole rows, so one more is painted for the part that shows at the
    // bottom. Heading and footer are painted afterwards and cover what reaches into them.
    for (int row = first; row <= std::min(owner_.row_count(), first + visible_rows()); ++row)
        paint_row(painter, row, shows_locks);
    paint_heading(painter);
    paint_spans(painter);
    if (footer_height()) paint_footer(painter);
    // Shows which of a window's grids has the cursor, even when it has no rows.
    if (owner_.is_active()) painter.fillRect(0, heading_height() - 2, viewport()->width(), 2, theme::accent);
    paint_placed_items(painter, owner_, {-scroll_position().x(), 0});
}

// A list whose rows are only ticked does not count.
bool GridView::is_typed_into() const {
    return !owner_.object().read_only && std::ranges::any_of(owner_.tab_stops(), [&](int stop) {
        return owner_.item(stop).edit != EditStyle::check;
    });
}

void GridView::paint_row(QPainter& painter, int row, bool shows_locks) {
    const bool is_current = row == owner_.current_row(), is_selected = row == owner_.selected_row();
    for (const Column& column : columns_) {
        const QRect cell = cell_rect(column, row);
        if (column.width == 0 || !cell.intersects(viewport()->rect())) continue;
        // Where locked cells are tinted, the stripes are dropped and editable cells are white, so
        // that the tint is the one difference to read. The current row has its own shade of both.
        if (shows_locks && !owner_.can_edit(row, column.item))
            painter.fillRect(cell, is_current ? theme::locked_in_current_row : theme::locked);
        else
            painter.fillRect(cell, is_current               ? theme::current_row
                                   : row % 2 || shows_locks ? QColor(Qt::white)
                                                            : theme::stripe);
        CellLook look = look_in_list(owner_, column.item, {owner_, row}, row == scroll_position().y() + 1);
        // Text that waits in the cell is shown in place of its stored value.
        look.text = owner_.waiting_in(row, column.item).value_or(look.text);
        if (is_selected) {
            look.background = theme::accent;
            look.color = Qt::white;
        }
        paint_cell(painter, cell, look);
        if (owner_.item(column.item).kind == ItemKind::button)
            paint_border(painter, cell.adjusted(3, 2, -3, -2), 2);
        painter.setPen(theme::rule);
        // Just the bottom and right edges, as the cells above and to the left draw the other two.
        painter.drawPolyline(QPolygon{{cell.bottomLeft(), cell.bottomRight(), cell.topRight()}});
        if (is_current && owner_.is_editing(column.item)) paint_border(painter, cell, 2);
    }
}

void GridView::paint_heading(QPainter& painter) {
    painter.fillRect(0, 0, viewport()->width(), heading_height(), theme::heading);
    for (const Column& column : columns_) {
        const QRect cell = cell_rect(column, 0);
        const int label = owner_.item(column.item).label;
        if (!cell.intersects(viewport()->rect()) || label < 0) continue;
        CellLook look = look_of(owner_, label, 0);
        look.alignment = Qt::AlignHCenter;
        paint_cell(painter, cell, look);
        painter.setPen(theme::rule.darker(108));
        painter.drawPolyline(QPolygon{{cell.bottomLeft(), cell.bottomRight(), cell.topRight()}});
        paint_border(painter, cell, owner_.item(label).number("border"));
    }
}

void GridView::paint_spans(QPainter& painter) {
    for (const auto& [caption, first, last] : spans_) {
        // Columns without a caption above have already filled this band with their own heading
        // cells.
        if (caption.isEmpty()) continue;
        // Centred on what is in view, so that it can still be read when partly scrolled away.
        const QRect cell = QRect(columns_[first].x - scroll_position().x(), 0,
                                 columns_[last].x + columns_[last].width - columns_[first].x, span_height()) &
                           viewport()->rect();
        if (cell.isEmpty()) continue;
        paint_cell(painter, cell, {.text = caption, .alignment = Qt::AlignHCenter});
        painter.setPen(theme::rule.darker(108));
        painter.drawPolyline(QPolygon{{cell.bottomLeft(), cell.bottomRight(), cell.topRight()}});
    }
}

void GridView::paint_footer(QPainter& painter) {
    const QRect band(0, viewport()->height() - footer_height(), viewport()->width(), footer_height());
    painter.fillRect(band, theme::heading);
    for (const int total : owner_.object().footer) {
        // A total stands under the column that its item names, and is left out if that column is
        // not shown.
        const auto column = std::ranges::find(columns_, owner_.item(total).under, &Column::item);
        if (column == columns_.end()) continue;
        CellLook look = look_of(owner_, total, 0);
        look.bold = true;
        paint_cell(painter, {cell_rect(*column, 0).x(), band.top(), column->width, band.height()}, look);
    }
}
