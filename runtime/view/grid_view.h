#pragma once

#include "runtime/view/cell_editor.h"
#include "runtime/view/rows_view.h"

// Rows under a heading and over a line of totals, both of which stay in view. Only what is visible is
// formatted and painted, and one editor floats over the current cell.
class GridView : public RowsView {
public:
    explicit GridView(DataWindow& owner);

    void refresh(bool rows_replaced) override;
    void show_current() override;
    bool step(bool forward) override;
    void step_in(bool forward) override;
    int rows_moved_by(int key) const override;
    QRect rect_of(int item, int row) const override;
    void select_current_text() override;
    QPoint scroll_position() const override;

private:
    struct Column {
        int item;
        int wanted = 0;  // What its heading and contents need.
        int dragged = 0;
        int x = 0;
        int width = 0;
    };

    void measure_columns();
    void arrange();
    void place_editor();
    void scroll_to_column(int item);
    int row_height() const { return fontMetrics().height() + 8; }
    int span_height() const { return spans_.empty() ? 0 : row_height(); }
    int heading_height() const { return span_height() + row_height() + 2; }
    int footer_height() const { return owner_.object().footer.empty() ? 0 : row_height() + 2; }
    int visible_rows() const;
    QRect cell_rect(const Column& column, int row) const;
    bool drags_column_edge(const QEvent& event);

    bool is_typed_into() const;
    void paint_row(QPainter& painter, int row, bool shows_locks);
    void paint_heading(QPainter& painter);
    void paint_spans(QPainter& painter);
    void paint_footer(QPainter& painter);

    Pointer pointer_at(QPoint position) const override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { arrange(); }
    void scrollContentsBy(int, int) override;

    std::vector<Column> columns_;
    std::vector<Span> spans_;
    quint64 measured_revision_ = 0;
    Column* dragging_ = nullptr;
    std::map<int, CellEditor*> editors_;
};
