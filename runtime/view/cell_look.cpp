#include "runtime/view/cell_look.h"

#include <qdrawutil.h>

#include <cmath>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/theme.h"

namespace {

constexpr int padding = 6;

// Red + 256 green + 65536 blue. Of the flags above those, only "transparent" means something here.
QColor color_of(const Value& number) {
    constexpr qint64 transparent = 1 << 29;
    const qint64 bits = number.integer();
    if (number.is_blank() || bits & transparent) return {};
    return {int(bits & 255), int(bits >> 8 & 255), int(bits >> 16 & 255)};
}

// A coordinate may be an expression, so that an item can follow a column. One that fails counts as not given.
int pixels(const DataStore& store, int index, const char* property) {
    try {
        return int(store.property_at(index, property, store.current_row()).integer());
    } catch (const Error&) {
        return store.item(index).number(property);
    }
}

QRect placed_rect(const DataStore& store, int index) {
    const auto at = [&](const char* property) { return pixels(store, index, property); };
    return {at("x"), at("y"), at("width"), at("height")};
}

// From the back to the front.
std::vector<int> placed_items(const DataStore& store) {
    std::vector<int> placed;
    for (int index = 0; index < std::ssize(store.object().items); ++index)
        if (store.item(index).is_placed()) placed.push_back(index);
    std::ranges::stable_partition(placed,
                                  [&](int index) { return store.item(index)["band"] == "background"; });
    return placed;
}

void paint_check(QPainter& painter, const QRect& cell, bool ticked) {
    const qreal side = painter.fontMetrics().ascent() - 1;
    QRectF box(0, 0, side, side);
    box.moveCenter(QPointF(cell.center()) + QPointF(0.5, 0.5));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ticked ? theme::accent : theme::quiet_text.lighter(160));
    painter.setBrush(ticked ? theme::accent : Qt::white);
    painter.drawRoundedRect(box, 2, 2);
    if (!ticked) return;
    const auto at = [&](qreal x, qreal y) { return box.topLeft() + QPointF(x, y) * side; };
    painter.setPen(QPen(Qt::white, side / 8));
    painter.drawPolyline(QPolygonF{{at(0.22, 0.52), at(0.43, 0.73), at(0.79, 0.29)}});
}

void paint_placed(QPainter& painter, const DataStore& store, int index, QPoint origin) {
    const Item& item = store.item(index);
    const CellLook look = look_of(store, index, store.current_row());
    if (!look.visible) return;
    const QRect rect = placed_rect(store, index).translated(origin);
    const auto point = [&](const char* x, const char* y) {
        return origin + QPoint(pixels(store, index, x), pixels(store, index, y));
    };
    painter.setPen(QPen(color_of(item["pen.color"]), std::max(1, item.number("pen.width"))));
    if (item.kind == ItemKind::line) return painter.drawLine(point("x1", "y1"), point("x2", "y2"));
    paint_cell(painter, rect, look);
    if (item.kind == ItemKind::rectangle) painter.drawRect(rect);
    if (item.kind == ItemKind::picture) picture(item["filename"]).paint(&painter, rect);
    paint_border(painter, rect, item.kind == ItemKind::button ? 6 : item.number("border"));
}

}  // namespace

CellLook look_of(const DataStore& store, int index, const Place& place) {
    const Item& item = store.item(index);
    const auto property = [&](const char* name) { return store.property_at(index, name, place.row); };
    constexpr Qt::AlignmentFlag alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    try {
        const Value value = item.formula ? (*item.formula)(place) : store.field(index, place.row);
        const QColor background = color_of(property("background.color"));
        const bool see_through = background.isValid() && item.number("background.mode") == 1;
        return {
            .visible = property("visible").is_true(),
            .text = shown_text(store, index, value),
            .ticked =
                item.edit == EditStyle::check ? std::optional(value == item.choices[0].stored) : std::nullopt,
            .alignment = alignments[std::clamp(item.number("alignment"), 0, 2)],
            .color = color_of(property("color")),
            .background = see_through ? QColor() : background,
            .bold = item.number("font.weight") >= 700,
        };
    } catch (const Error&) {
        return {.text = "#错误", .color = Qt::red};
    }
}

CellLook look_of(const DataStore& store, int item, int row) {
    return look_of(store, item, Place{store, row});
}

CellLook look_in_list(const DataStore& store, int item, const Place& place, bool is_top_row) {
    CellLook look = look_of(store, item, place);
    if (!is_top_row && store.item(item).number("suppress_repeats") &&
        look.text == look_of(store, item, place.row - 1).text)
        look.text.clear();
    return look;
}

QString after_caption(const QString& caption, const QString& text) {
    return caption + (caption.isEmpty() || caption.endsWith("：") || caption.endsWith(':') ? "" : "：") +
           text;
}

void paint_cell(QPainter& painter, const QRect& rect, const CellLook& look) {
    if (!look.visible) return;
    if (look.background.isValid()) painter.fillRect(rect, look.background);
    if (look.text.isEmpty() && !look.ticked) return;
    painter.save();
    if (look.ticked) {
        paint_check(painter, rect, *look.ticked);
    } else {
        if (look.bold) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.setFont(bold);
        }
        painter.setPen(look.color.isValid() ? look.color : theme::text);
        const QRect inner =
            look.alignment == Qt::AlignHCenter ? rect : rect.adjusted(padding, 0, -padding, 0);
        const QString line = look.text.left(400).replace('\n', ' ');
        painter.drawText(inner, look.alignment | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(line, Qt::ElideRight, inner.width()));
    }
    painter.restore();
}

void paint_border(QPainter& painter, const QRect& rect, int border) {
    if (border == 5 || border == 6) return qDrawShadePanel(&painter, rect, QPalette(), border == 5);
    painter.setPen(theme::quiet_text);
    if (border == 2) painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (border == 4) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paint_placed_items(QPainter& painter, const DataStore& store, QPoint origin) {
    for (const int index : placed_items(store)) paint_placed(painter, store, index, origin);
}

QString placed_item_at(const DataStore& store, QPoint position) {
    QString foremost;
    for (const int index : placed_items(store))
        if (placed_rect(store, index).contains(position) &&
            look_of(store, index, store.current_row()).visible)
            foremost = store.item(index).name;
    return foremost;
}

QSize placed_extent(const DataStore& store) {
    QRect all(0, 0, 1, 1);
    for (const int index : placed_items(store)) all |= placed_rect(store, index);
    return {all.right() + 2, all.bottom() + 2};
}

WidthEstimate::WidthEstimate(const QFontMetrics& metrics)
    : digit_(metrics.horizontalAdvance("0000000000") / 10.0),
      capital_(metrics.horizontalAdvance("DDDDDNNNNW") / 10.0),
      chinese_(metrics.horizontalAdvance("汉汉汉汉汉") / 5.0) {}

int WidthEstimate::operator()(const QString& text) const {
    qreal width = 2 * padding + 3;
    for (const QChar c : QStringView(text).first(std::min<qsizetype>(text.size(), 200))) {
        const bool narrow = c == '.' || c == ',' || c == ':' || c == '-' || c == ' ';
        width += c.unicode() > 127 || c == '%' ? chinese_
                 : c.isUpper()                 ? capital_
                 : narrow                      ? digit_ * 0.65
                                               : digit_;
    }
    return int(std::ceil(width));
}
