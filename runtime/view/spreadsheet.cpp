/*
 * Turns the rows of a data store into a workbook and writes it to a file. workbook_of() chooses
 * and measures the columns, registers a style for each, and then fills sheet after sheet, with the
 * headings repeated on each; the totals follow the last row. An Error thrown on the way becomes a
 * failed outcome for the caller.
 */
#include "runtime/view/spreadsheet.h"

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/files.h"
#include "runtime/desktop/long_work.h"
#include "runtime/value/format.h"
#include "runtime/view/workbook.h"

namespace {

// Without a format of its own, a date or time takes the usual one for its type, and a number takes
// its decimal places: 2 places give "0.00". An empty result means that the style has no format.
QString excel_format(const Item& item) {
    const QString format = item["format"];
    if (item.is_moment() || item.type == Type::time) {
        const QString usual = item.type == Type::date   ? "[shortdate]"
                              : item.type == Type::time ? "[time]"
                                                        : "[shortdate] [time]";
        return expanded_date_format(format == "[general]" ? usual : format);
    }
    // A "#" before the point leaves out a lone zero, so 0.5 would show as .50 under "#.00" but
    // shows as 0.50 under "0.00".
    if (format != "[general]") return QString(format).replace("#.", "0.");
    return item.places ? "0." + QString(item.places, '0') : QString();
}

// A code goes out as the name that the screen shows for it, and a name that another record looks like with
// the code that the screen shows beside it.
Value exported(const DataStore& store, int item, int row) {
    const Value value = store.field(item, row);
    if (value.type() == Type::text)
        if (const QString* shown = store.shown_as(item, value.text())) return *shown;
    // Coded items go out as the text on screen. Other values keep their type, so that numbers and
    // dates reach the sheet as numbers.
    const bool is_coded = !store.item(item).choices.empty() || store.item(item).edit == EditStyle::list;
    return is_coded ? shown_text(store, item, value) : value;
}

// A character above 127 counts as two digits, so "数量A" measures 5 and, if nothing is wider, gives
// a column of 8. The result is at most 60.
int width_in_digits(const DataStore& store, int item) {
    const auto width = [](const QString& text) {
        return int(text.size() + std::ranges::count_if(text, [](QChar c) { return c.unicode() > 127; }));
    };
    int widest = width(store.object().caption(item));
    // Up to 499 rows are all measured; beyond that only a sample is. With 1000 rows the step is 3,
    // which measures 334 of them, so a long text in a skipped row does not widen the column.
    for (int row = store.row_count(); row >= 1; row -= store.row_count() / 500 + 1)
        widest = std::max(widest, width(shown_text(store, item, store.field(item, row))));
    for (const int total : store.object().footer)
        if (store.item(total).under == item)
            widest = std::max(widest, width(shown_text(store, total, store.field(total, 0))));
    return std::min(widest + 3, 60);
}

void put_heading(Workbook& book, const DataObject& object, const std::vector<int>& items,
                 const std::vector<Span>& spans) {
    const int style = book.style({}, true, !spans.empty());
    for (const auto& [caption, first, last] : spans) {
        book.put(0, first, caption, style);
        // With spans the heading takes two lines. A span without a caption is merged down over
        // both, while one with a caption is merged across the upper line, if it covers more than
        // one column.
        if (caption.isEmpty() || first < last) book.merge(0, caption.isEmpty() ? 1 : 0, first, last);
    }
    for (int c = 0; c < std::ssize(items); ++c)
        book.put(object.items[items[c]].caption_above.isEmpty() ? 0 : 1, c, object.caption(items[c]), style);
}

Workbook workbook_of(const DataStore& store, LongWork& work) {
    Workbook book;
    std::vector<int> items = store.object().displayed(), widths, styles;
    std::erase_if(items, [&](int i) {
        return store.item(i).kind > ItemKind::compute || !store.item(i).number("visible");
    });
    for (const int item : items) {
        widths.push_back(width_in_digits(store, item));
        styles.push_back(book.style(excel_format(store.item(item))));
    }

    const std::vector<Span> spans = store.object().spans_over(items);
    int sheets = 0, line = 0;
    const auto start_sheet = [&] {
        line = spans.empty() ? 0 : 1;
        book.start_sheet(QString("第%1页").arg(++sheets), widths, line + 1);
        put_heading(book, store.object(), items, spans);
    };
    const auto next_line = [&] {
        // On a full sheet the new heading resets `line` first, and the increment then moves to the
        // first line under it.
        if (line + 1 == Workbook::rows_per_sheet) start_sheet();
        ++line;
    };

    start_sheet();
    for (int row = 1; row <= store.row_count(); ++row) {
        work.step(row);
        next_line();
        for (int c = 0; c < std::ssize(items); ++c)
            book.put(line, c, exported(store, items[c], row), styles[c]);
    }
    // The totals share one line, which can itself open a further sheet. Their values are read from
    // row 0.
    if (!store.object().footer.empty()) next_line();
    for (int c = 0; c < std::ssize(items); ++c)
        for (const int total : store.object().footer)
            if (store.item(total).under == items[c])
                book.put(line, c, store.field(total, 0), book.style(excel_format(store.item(total)), true));
    return book;
}

}  // namespace

Outcome uf_save_dw_as_excel(const DataStore& store, const QString& path) {
    try {
        LongWork work("正在导出", store.row_count());
        // The workbook is complete before write_whole_file() is called, so an Error while building
        // it leaves the file untouched.
        return write_whole_file(path, workbook_of(store, work).file(), "不能把列表导出到这个文件");
    } catch (const Error& error) {
        return failure(error.reason());
    }
}
