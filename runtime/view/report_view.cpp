/*
 * Lays a block of labels over the top of a grid and keeps it filled and in place. The constructor
 * builds the labels once from the data object and notes which item each belongs to; refresh() then
 * rewrites their texts, places the block and refreshes the grid below it. The block sits in the
 * viewport's top margin, so its height decides where the grid begins.
 */
#include "runtime/view/report_view.h"

#include <QBoxLayout>

#include "runtime/view/cell_look.h"

ReportView::ReportView(DataWindow& owner) : GridView(owner), head_(new QWidget(this)) {
    head_->setBackgroundRole(QPalette::Base);
    head_->setAutoFillBackground(true);
    auto* lines = new QVBoxLayout(head_);
    lines->setContentsMargins(8, 6, 8, 6);
    lines->setSpacing(2);

    const DataObject& object = owner.object();
    if (object.heading >= 0) lines->addWidget(add_label(object.heading, 2));
    if (object.title >= 0) lines->addWidget(add_label(object.title, 5));
    for (const auto& line : object.header_lines) {
        auto* across = new QHBoxLayout;
        // A slot with a negative item is empty space; its span is a stretch factor, just as it is
        // for a label.
        for (const Slot slot : line)
            slot.item < 0 ? across->addStretch(slot.span)
                          : across->addWidget(add_label(slot.item), slot.span);
        lines->addLayout(across);
    }
    viewport()->installEventFilter(this);
}

QLabel* ReportView::add_label(int item, int points_larger) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    QFont face = font();
    face.setPointSize(face.pointSize() + points_larger);
    face.setBold(points_larger > 0 || owner_.item(item).number("font.weight") >= 700);
    label->setFont(face);
    labels_.emplace_back(item, label);
    return label;
}

void ReportView::refresh(bool rows_replaced) {
    const DataObject& object = owner_.object();
    for (const auto& [item, label] : labels_) {
        // The labels show the values of row 1; in a store without rows the row asked for is 0.
        const CellLook look = look_of(owner_, item, std::min(1, owner_.row_count()));
        const QString caption = object.caption(item);
        const bool centred = item == object.heading || item == object.title;
        label->setText(look.visible ? after_caption(caption, look.text) : QString());
        label->setAlignment(centred ? Qt::AlignHCenter : caption.isEmpty() ? look.alignment : Qt::AlignLeft);
    }
    place_head();
    GridView::refresh(rows_replaced);
}

void ReportView::place_head() {
    const int height = head_->sizeHint().height();
    // A new margin resizes the viewport, which leads through eventFilter() back to this method.
    // The comparison ends that round, because the height then matches.
    if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
    head_->setGeometry(viewport()->x(), viewport()->y() - height, viewport()->width(), height);
}

bool ReportView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::Resize) place_head();
    return GridView::eventFilter(watched, event);
}
