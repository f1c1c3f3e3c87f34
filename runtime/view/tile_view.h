#pragma once

#include "runtime/view/rows_view.h"

// Each row as a card, for looking only. The first item shown is the card's title; the second is a badge,
// and its colour is the card's.
class TileView : public RowsView {
public:
    explicit TileView(DataWindow& owner) : RowsView(owner) {}

    void refresh(bool rows_replaced) override;
    void show_current() override;
    bool step(bool) override { return false; }
    int rows_moved_by(int key) const override;
    QRect rect_of(int item, int row) const override;

private:
    int line_height() const { return fontMetrics().height() + 2; }
    int tiles_across() const;
    int tiles_down() const;
    QSize tile_size() const;
    QRect tile_rect(int row) const;
    void paint_tile(QPainter& painter, int row);

    Pointer pointer_at(QPoint position) const override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { refresh(false); }
};
