#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include "runtime/datawindow/data_store.h"

// How one item looks in one row, the same on screen and on paper.
struct CellLook {
    bool visible = true;
    QString text;
    std::optional<bool> ticked;  // For a check box.
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color;       // Invalid when the view is to choose.
    QColor background;  // Likewise.
    bool bold = false;
};

// Never throws: a formula that fails shows as a mark in its cell.
CellLook look_of(const DataStore& store, int item, const Place& place);
CellLook look_of(const DataStore& store, int item, int row);

// The same, but blank when the column suppresses repeats and the row above has the same value.
CellLook look_in_list(const DataStore& store, int item, const Place& place, bool is_top_row);

// "caption：text", for a value that has no box of its own.
QString after_caption(const QString& caption, const QString& text);

// On one line, shortened to fit.
void paint_cell(QPainter& painter, const QRect& rect, const CellLook& look);

// The border property: 2 a box, 4 underlined, 5 lowered, 6 raised.
void paint_border(QPainter& painter, const QRect& rect, int border);

// Texts, pictures, lines and buttons that stand at coordinates of their own, counted from `origin`.
void paint_placed_items(QPainter& painter, const DataStore& store, QPoint origin);
QString placed_item_at(const DataStore& store, QPoint position);
// The room that shows them all, with their outlines.
QSize placed_extent(const DataStore& store);

// Close to the true width, and cheap enough to size columns from many rows.
class WidthEstimate {
public:
    explicit WidthEstimate(const QFontMetrics& metrics);
    int operator()(const QString& text) const;

private:
    qreal digit_, capital_, chinese_;
};
