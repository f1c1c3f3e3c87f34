/*
 * Lays a data store out on pages and paints them on a paged device. print finds the natural column
 * widths, chooses a scale, and lets strips_of split a table that is too wide into strips of
 * columns. Paginator then turns the rows, once for every strip, into pages of bands. Painting
 * waits until all pages exist, because the bands may show the page count. Bands make their boxes
 * anew at that point, so the store must not change between layout and painting.
 */
#include "runtime/view/printout.h"

#include <numeric>
#include <set>

#include "runtime/view/cell_look.h"

namespace {

// Pages are laid out in 96ths of an inch, whatever the device.
constexpr int units_per_inch = 96;
// The page width against which prefers_landscape judges a table.
constexpr int portrait_width = 700;
constexpr int padding = 5;
// Longer texts are wrapped within this width and make their row taller.
constexpr int widest_column = 220;
constexpr qreal smallest_scale = 0.75;

QFont font_of(int size, bool bold = false) {
    // Not the screen's font, whose text cannot be searched for or copied once it is in a PDF.
    QFont font("WenQuanYi Micro Hei");
    // Pixels here are layout units, which the painter's scale turns into those of the device.
    font.setPixelSize(size);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QFontMetrics& body_metrics() {
    // Made on first use, since fonts need the application object to exist.
    static const QFontMetrics* metrics = new QFontMetrics(font_of(12));
    return *metrics;
}

struct Box {
    int width;
    CellLook look;
    int bands = 1;  // 2 reaches into the band below, which has 0 in its place.
};

// One line of boxes across the page. Its boxes are made on demand: for measuring, and again for
// painting, when the page numbers are known. That also keeps 100,000 rows small.
struct Band {
    // Empty for a band that is mere space.
    std::function<std::vector<Box>(const Place&)> boxes;
    int row = 0, group_first = 0, group_last = 0;
    bool ruled = false;
    int font_size = 12;
    int height = 0;
    int skipped = 0;  // How much of a band taller than a page was on earlier pages.
};

using Page = std::vector<Band>;

struct TableColumn {
    int item;
    int width;
};
using Strip = std::vector<TableColumn>;

int total_width(const Strip& strip) {
    return std::accumulate(strip.begin(), strip.end(), 0,
                           [](int sum, TableColumn c) { return sum + c.width; });
}

Strip natural_columns(const DataStore& store) {
    const WidthEstimate width(body_metrics());
    Strip columns;
    for (const int item : store.object().shown) {
        if (!store.item(item).number("visible") || store.item(item).kind == ItemKind::button) continue;
        int widest = width(store.object().caption(item));
        // Samples at most about 500 rows: 1,000 rows give a stride of 3, and up to 499 rows are
        // all measured. Counting down from the end makes sure of the last row.
        const int stride = store.row_count() / 500 + 1;
        for (int row = store.row_count(); row >= 1; row -= stride)
            widest = std::max(widest, width(look_of(store, item, row).text));
        for (const int total : store.object().footer)
            if (store.item(total).under == item)
                widest = std::max(widest, width(look_of(store, total, 0).text) + 6);
        columns.push_back({item, std::min(widest, widest_column)});
    }
    return columns;
}

// The columns that go on each page across. The first column is repeated, to find a row again by.
std::vector<Strip> strips_of(const Strip& columns, int page_width) {
    // Begins with one empty strip, so that a store without table columns still gets its pages of
    // form lines.
    std::vector<Strip> strips(1);
    for (const TableColumn column : columns) {
        // On a page of 500, columns of 100, 220, 200 and 150 become 100, 220 and then 100, 200,
        // 150, because the third would make 520.
        if (total_width(strips.back()) + column.width > page_width) strips.push_back({columns.front()});
        strips.back().push_back(column);
    }
    for (Strip& strip : strips) {
        int spare = page_width - total_width(strip), rest = total_width(strip);
        // When there are several strips, one that fills less than half the page keeps its natural
        // widths. On 700, a strip of 300 is left alone and one of 400 is stretched.
        if (strips.size() > 1 && spare > rest) continue;
        for (TableColumn& column : strip) {
            // Both the spare width and the divisor shrink as columns are served, so rounding loses
            // nothing and the strip ends exactly at the page's edge.
            const int share = spare * column.width / rest;
            rest -= column.width;
            spare -= share;
            column.width += share;
        }
    }
    return strips;
}

// Fills pages from top to bottom: used_ is the height taken on the last page, and row_ the row
// that new bands belong to. Meant for one call of pages, which moves the result out.
class Paginator {
public:
    Paginator(const DataStore& store, QString title, QSize size)
        : store_(store), object_(store.object()), title_(std::move(title)), size_(size) {}

    std::vector<Page> pages(const std::vector<Strip>& strips) {
        for (const Strip& strip : strips) {
            // The layout methods read strip_, so it is set before any of them runs.
            strip_ = strip;
            // Rows begin pages at other places in another strip. The bands of the earlier strip
            // keep its set alive.
            top_rows_ = std::make_shared<std::set<int>>();
            lay_out_rows();
        }
        return std::move(pages_);
    }

private:
    void lay_out_rows() {
        const int count = store_.row_count();
        // Row 0 stands for no row, so that the page heading can be made for an empty store.
        row_ = std::min(1, count);
        start_page();
        for (int first = 1, last; first <= count; first = last + 1) {
            last = group_end(first);
            for (row_ = first; row_ <= last; ++row_) {
                // Row 1 is left out because its page was started above.
                if (row_ > 1 && (object_.page_per_row || (object_.page_per_group && row_ == first)))
                    start_page();
                if (row_ == first) add_lines(object_.group_lines, true);
                add_lines(object_.lines, true);
                if (!strip_.empty()) add(table_row());
                if (object_.page_per_row) add_closing();
                if (!object_.lines.empty() && !object_.page_per_row && row_ < count) add(space(14));
            }
            if (object_.group_by >= 0) add_totals(first, last);
        }
        // The loop leaves row_ one past the end; totals and closing lines belong to the last row.
        row_ = count;
        if (count == 0)
            return add(text_line({.text = "（没有数据）", .alignment = Qt::AlignHCenter}, 12, 60));
        add_totals(0, 0);
        if (!object_.page_per_row) add_closing();
    }

    // A group is a run of equal neighbours, so the store should be sorted: A, A, B, A makes three
    // groups, ending at rows 2, 3 and 4. Without grouping all rows are one group.
    int group_end(int first) const {
        if (object_.group_by < 0) return store_.row_count();
        int last = first;
        while (last < store_.row_count() &&
               store_.field(object_.group_by, last + 1) == store_.field(object_.group_by, first))
            ++last;
        return last;
    }

    void start_page() {
        pages_.emplace_back();
        used_ = 0;
        // Rows noted here are painted as the first of their page, though their bands may already
        // have been made.
        top_rows_->insert(row_);
        if (object_.heading >= 0) {
            const QString heading = look_of(store_, object_.heading, row_).text;
            if (!heading.isEmpty())
                put(text_line({.text = heading, .alignment = Qt::AlignHCenter, .bold = true}, 18, 32));
        }
        put(text_line({.text = title_, .alignment = Qt::AlignHCenter, .bold = true}, 21, 46));
        for (const auto& line : object_.header_lines)
            put(measured(form_line(line, object_.header_lines, object_.ruled_header)));
        if (!object_.header_lines.empty()) put(space(4));
        if (!strip_.empty()) put_table_heading();
        // Everything up to here is repeated on each page of the strip; add needs it to know how
        // much room a new page offers.
        page_top_ = used_;
    }

    // Does not look for room. Rows and totals go through add, which does.
    void put(const Band& band) {
        pages_.back().push_back(band);
        used_ += band.height;
    }

    void add(Band band) {
        band = measured(band);
        const int line = body_metrics().lineSpacing();
        // A band that fits on a new page is moved there whole. One that would not fit even there
        // is sliced from where it stands.
        if (used_ + band.height > size_.height() && band.height <= size_.height() - page_top_) start_page();
        // Slices end between lines, and the first includes the top padding. With 1,000 high pages,
        // 200 of heading and lines of 15, a band of 1,500 gives 53 lines plus 5, that is 800, and
        // then the remaining 700. Without room for two lines under the heading the loop is not
        // entered, as it might make no progress.
        while (used_ + band.height > size_.height() && page_top_ + 2 * line < size_.height()) {
            Band slice = band;
            slice.height =
                std::max(0, (size_.height() - used_ - padding) / line) * line + (band.skipped ? 0 : padding);
            put(slice);
            band.skipped += slice.height;
            band.height -= slice.height;
            start_page();
        }
        put(band);
    }

    Band measured(Band band) const {
        // Spaces and lines in other sizes keep the height they were given.
        if (band.font_size != 12 || !band.boxes) return band;
        const QFontMetrics& metrics = body_metrics();
        band.height = std::max(band.height, metrics.lineSpacing() + 2 * padding);
        for (const auto& [width, look, bands] :
             band.boxes({store_, band.row, 1, 1, band.group_first, band.group_last})) {
            // Spares most cells the costly wrapping: a short text without line breaks whose
            // estimate fits needs one line.
            if (estimate_(look.text) <= width && look.text.size() < 200 && !look.text.contains('\n'))
                continue;
            const QRect needed =
                metrics.boundingRect(0, 0, width - 2 * padding, 0, Qt::TextWrapAnywhere, look.text);
            band.height = std::max(band.height, needed.height() + 2 * padding);
        }
        return band;
    }

    static Band space(int height) { return {.height = height}; }

    Band text_line(const CellLook& look, int font_size, int height) const {
        return {.boxes = [box = Box{size_.width(), look}](const Place&) { return std::vector{box}; },
                .font_size = font_size,
                .height = height};
    }

    // The strip is copied into the band, because strip_ has moved on to the next one by the time
    // of painting.
    Band table_band(std::function<CellLook(int item, const Place&)> look) const {
        return {.boxes =
                    [strip = strip_, look](const Place& place) {
                        std::vector<Box> boxes;
                        for (const auto [item, width] : strip) boxes.push_back({width, look(item, place)});
                        return boxes;
                    },
                .row = row_,
                .ruled = true};
    }

    void put_table_heading() {
        std::vector<int> items;
        std::vector<Box> upper, lower;
        for (const auto [item, width] : strip_) {
            items.push_back(item);
            lower.push_back(
                {width, {.text = object_.caption(item), .alignment = Qt::AlignHCenter, .bold = true}});
        }
        // For three columns, the last two under a shared caption, the upper band gets the first
        // column's box reaching down over both bands and one box as wide as the other two. The
        // spans are worked out from this strip's items, so a caption may be split between strips.
        for (const auto& [caption, first, last] : object_.spans_over(items)) {
            Box& box = upper.emplace_back(lower[first]);
            for (int column = first + 1; column <= last; ++column) box.width += lower[column].width;
            if (!caption.isEmpty()) box.look.text = caption;
            if (caption.isEmpty()) box.bands = 2, lower[first].bands = 0;
        }
        const Band captions = measured({.boxes = [lower](const Place&) { return lower; }, .ruled = true});
        // Both bands must be equally high, as a box of two bands is painted at twice the height of
        // its own.
        if (!upper.empty())
            put({.boxes = [upper](const Place&) { return upper; }, .ruled = true, .height = captions.height});
        put(captions);
    }

    Band table_row() const {
        return table_band([&store = store_, top_rows = top_rows_](int item, const Place& place) {
            return look_in_list(store, item, place, top_rows->contains(place.row));
        });
    }

    void add_totals(int group_first, int group_last) {
        if (object_.footer.empty() || strip_.empty()) return;
        Band band = table_band([&store = store_](int item, const Place& place) {
            CellLook look;
            // The group's bounds reach look_of through the place. A column that no total names
            // gets an empty box.
            for (const int total : store.object().footer)
                if (store.item(total).under == item) look = look_of(store, total, place);
            look.bold = true;
            return look;
        });
        band.group_first = group_first;
        band.group_last = group_last;
        add(band);
    }

    // Ruled, a caption has a box of its own; otherwise it stands before its value.
    Band form_line(const std::vector<Slot>& line, const Lines& all, bool ruled) const {
        // Taken over all the lines, not just this one, so that the values start at the same place
        // in each.
        int caption_width = 0, least_lines = 1;
        for (const auto& other : all)
            for (const Slot slot : other)
                if (slot.item >= 0)
                    caption_width = std::max(caption_width, estimate_(object_.caption(slot.item)));
        for (const Slot slot : line)
            if (slot.item >= 0) least_lines = std::max(least_lines, store_.item(slot.item).text_lines);

        // Runs long after this call, so it holds copies of the line and the widths, and refers to
        // the store alone.
        const auto boxes = [=, &store = store_, page_width = size_.width(),
                            across = width_of(all)](const Place& place) {
            std::vector<Box> boxes;
            int used = 0;
            for (const Slot& slot : line) {
                // Both edges come from the running sum, so boxes meet without gaps: three slots on
                // 700 get 233, 233 and 234. The last slot reaches the page's edge even if the line
                // has fewer slots than the widest.
                const int left = page_width * used / across;
                used = &slot == &line.back() ? across : used + slot.span;
                Box box{page_width * used / across - left,
                        slot.item < 0 ? CellLook() : look_of(store, slot.item, place)};
                const QString caption =
                    slot.item < 0 || !box.look.visible ? QString() : store.object().caption(slot.item);
                if (!caption.isEmpty()) box.look.alignment = Qt::AlignLeft;
                if (!caption.isEmpty() && ruled) {
                    boxes.push_back({caption_width, {.text = caption, .alignment = Qt::AlignHCenter}});
                    box.width -= caption_width;
                } else {
                    box.look.text = after_caption(caption, box.look.text);
                }
                boxes.push_back(box);
            }
            return boxes;
        };
        return {.boxes = boxes,
                .row = row_,
                .ruled = ruled,
                .height = least_lines * body_metrics().lineSpacing() + (ruled ? 14 : 6)};
    }

    void add_lines(const Lines& lines, bool ruled) {
        for (const auto& line : lines) add(form_line(line, lines, ruled));
    }

    void add_closing() {
        if (!object_.closing_lines.empty()) add(space(10));
        add_lines(object_.closing_lines, false);
    }

    const DataStore& store_;
    const DataObject& object_;
    const QString title_;
    const QSize size_;
    const WidthEstimate estimate_{body_metrics()};
    Strip strip_;
    std::vector<Page> pages_;
    // Shared with the bands, because a row is made before it is known to begin a page.
    std::shared_ptr<std::set<int>> top_rows_;
    int row_ = 0, used_ = 0, page_top_ = 0;
};

void paint_band(QPainter& painter, const Band& band, int y, const Place& place) {
    if (!band.boxes) return;
    int x = 0;
    for (const auto& [width, look, bands] : band.boxes(place)) {
        // x moves on even for a box with 0 bands, whose place is filled by the one above it.
        const QRect box(std::exchange(x, x + width), y, width, bands * band.height);
        if (bands == 0) continue;
        painter.setPen(QPen(Qt::black, 0.6));
        if (band.ruled) painter.drawRect(box);
        if (!look.visible) continue;
        painter.setFont(font_of(band.font_size, look.bold));
        const int inset = look.alignment == Qt::AlignHCenter ? 1 : padding;
        const QRect inner = box.adjusted(inset, 0, -inset, 0);
        const int flags = int(look.alignment) | Qt::TextWrapAnywhere;
        // A low band is centred. A tall or continued one is drawn from its top, moved up by what
        // earlier pages showed, and clipped to its box: after 800 skipped, the 54th line of 15
        // comes first.
        if (band.height < 3 * body_metrics().lineSpacing() && !band.skipped) {
            painter.drawText(inner, flags | Qt::AlignVCenter, look.text);
        } else {
            painter.setClipRect(box);
            painter.drawText(inner.adjusted(0, padding - band.skipped, 0, 0), flags, look.text);
            painter.setClipping(false);
        }
    }
}

}  // namespace

bool prefers_landscape(const DataStore& store) {
    // Allows for shrinking to nine tenths: a natural width of 777 stays upright, 778 does not.
    return store.object().landscape || total_width(natural_columns(store)) * 0.9 > portrait_width;
}

int print(const DataStore& store, const QString& title, QPagedPaintDevice& device) {
    constexpr int foot_height = 28;
    const qreal device_scale = qreal(device.logicalDpiX()) / units_per_inch;
    const Strip columns = natural_columns(store);
    const qreal fitting = (device.width() / device_scale - 4) / std::max(1, total_width(columns));
    // Shrinks a wide table to fit but enlarges nothing. On 754 units a table of 900 is scaled by
    // 750 / 900; one of 1,200 would need 0.625, gets 0.75 and is split into strips.
    const qreal scale = device_scale * std::clamp(fitting, smallest_scale, 1.0);
    // The foot line is kept out of the pages' height. The two units off the width, with the shift
    // by one below, leave room for the outer rules.
    const QSize size(int(device.width() / scale) - 2, int(device.height() / scale) - foot_height);
    const int own_title = store.object().title;
    const std::vector<Page> pages =
        Paginator(store, own_title < 0 ? title : look_of(store, own_title, 0).text, size)
            .pages(strips_of(columns, size.width()));

    QPainter painter;
    if (!painter.begin(&device)) throw Error("无法打开打印机或文件");
    painter.scale(scale, scale);
    painter.translate(1, 0);
    const int count = int(pages.size());
    for (int number = 1; number <= count; ++number) {
        // The first page is there once the painter has begun, so a new one is asked for just
        // between pages.
        if (number > 1 && !device.newPage()) throw Error("打印中断");
        int y = 0;
        for (const Band& band : pages[number - 1]) {
            paint_band(painter, band, y, {store, band.row, number, count, band.group_first, band.group_last});
            y += band.height;
        }
        painter.setFont(font_of(11));
        painter.drawText(QRect(0, size.height(), size.width(), foot_height),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QString("第 %1 页，共 %2 页").arg(number).arg(count));
    }
    if (!painter.end()) throw Error("打印中断");
    return count;
}
