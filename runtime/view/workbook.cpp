/*
 * Builds an Excel 97-2003 workbook in memory. put() and merge() encode their records at once and
 * append them to the latest sheet, so start_sheet() has to come first. Styles and texts are
 * collected for the whole book, and cells refer to them by number. file() joins the book's
 * records, the shared texts and the sheets into one stream, and libgsf wraps that in the compound
 * document that Excel expects.
 */
#include "runtime/view/workbook.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <QLibrary>
#include <QtEndian>
#include <bit>

#include "runtime/value/error.h"

namespace {

// The file is a row of records: two bytes of kind, two of length, and the data, all little-endian.
namespace kind {
constexpr quint16 begin = 0x0809, end = 0x000a, code_page = 0x0042, date_mode = 0x0022,
                  workbook_window = 0x003d;
constexpr quint16 font = 0x0031, format = 0x041e, cell_style = 0x00e0, named_style = 0x0293,
                  sheet_entry = 0x0085;
constexpr quint16 shared_texts = 0x00fc, continued = 0x003c, column = 0x007d, dimensions = 0x0200;
constexpr quint16 number = 0x0203, text = 0x00fd, sheet_window = 0x023e, pane = 0x0041, merged = 0x00e5;
}  // namespace kind

// Counts the data without the four bytes of kind and length.
constexpr int longest_record = 8224;
constexpr int built_in_styles = 16;
constexpr int first_own_format = 164;
// The fifth font that globals() writes therefore has number 5.
constexpr int bold_font = 5;  // There is no font 4.
constexpr quint8 utf16 = 1;

// Collects the data of one record; the adding methods return the object so that calls can be
// chained. Integers are cut to the width of the method, so callers must keep them in range.
struct Bytes {
    QByteArray data;

    template <class T>
    Bytes& add(T number) {
        const T little = qToLittleEndian(number);
        data.append(reinterpret_cast<const char*>(&little), sizeof little);
        return *this;
    }
    Bytes& u8(int number) { return add(quint8(number)); }
    Bytes& u32(qsizetype number) { return add(quint32(number)); }
    Bytes& u16(std::initializer_list<int> numbers) {
        for (const int number : numbers) add(quint16(number));
        return *this;
    }
    // Writes the encoding mark and two bytes for each UTF-16 unit, but no length. The caller puts
    // that in front, as one byte or two depending on the record.
    Bytes& characters(QStringView text) {
        u8(utf16);
        for (const QChar c : text) add(quint16(c.unicode()));
        return *this;
    }
    QByteArray as(quint16 record_kind) const {
        return Bytes().u16({record_kind, int(data.size())}).data + data;
    }
};

// `what` tells the two kinds of part in the stream from each other: file() passes 0x0010 for a
// sheet, globals() 0x0005 for the book.
QByteArray beginning(int what) {
    return Bytes().u16({0x0600, what, 0x0dbb, 0x07cc}).u32(0).u32(6).as(kind::begin);
}

QByteArray font(bool bold) {
    return Bytes()
        .u16({200, 0, 0x7fff, bold ? 700 : 400, 0})
        .u8(0)
        .u8(0)
        .u8(134)
        .u8(0)
        .u8(2)
        .characters(u"宋体")
        .as(kind::font);
}

QByteArray cell_style(int font, int format, bool is_parent, bool centred = false) {
    return Bytes()
        .u16({font, format, is_parent ? 0xfff5 : 0x0001})
        .u8(centred ? 0x12 : 0x20)
        .u8(0)
        .u8(0)
        .u8(is_parent ? 0 : 0x1c)
        .u32(0)
        .u32(0)
        .u16({0x20c0})
        .as(kind::cell_style);
}

// Whole days count from 30 December 1899 and the time is the fraction: noon on 1 March 1900 is
// 61.5. From that date on this agrees with Excel, which counts a 29 February 1900. A time alone is
// only the fraction, so 18:00 is 0.75.
double days_since_1900(const Value& moment) {
    const double of_day = moment.time().msecsSinceStartOfDay() / 86'400'000.0;
    return moment.is_moment() ? double(QDate(1899, 12, 30).daysTo(moment.date())) + of_day : of_day;
}

// libgsf brings a dozen libraries with it, so it is loaded for the first export instead of at every start.
QFunctionPointer gsf_function(const char* name) {
    const QFunctionPointer function = QLibrary::resolve("gsf-1", 114, name);
    if (!function) throw Error("无法加载 libgsf，不能生成电子表格");
    return function;
}
// decltype takes the function's type from the header without creating a link-time reference to the
// library.
#define GSF(name) reinterpret_cast<decltype(&name)>(gsf_function(#name))

QByteArray in_container(const QByteArray& workbook) {
    GsfOutput* memory = GSF(gsf_output_memory_new)();
    GsfOutfile* container = GSF(gsf_outfile_msole_new)(memory);
    GsfOutput* stream = GSF(gsf_outfile_new_child)(container, "Workbook", false);
    bool written = GSF(gsf_output_write)(stream, size_t(workbook.size()),
                                         reinterpret_cast<const guint8*>(workbook.constData()));
    // The close stands first so that it runs even when the write failed.
    written = GSF(gsf_output_close)(stream) && written;
    // The stream has to be closed before its container, and the container before the bytes are
    // fetched, as closing it completes the document.
    written = GSF(gsf_output_close)(reinterpret_cast<GsfOutput*>(container)) && written;
    const guint8* bytes = GSF(gsf_output_memory_get_bytes)(reinterpret_cast<GsfOutputMemory*>(memory));
    // Copies the bytes, which belong to the memory object released next. The check for failure
    // comes after the release, so a failed write releases the objects too.
    const QByteArray file(reinterpret_cast<const char*>(bytes), GSF(gsf_output_size)(memory));
    for (void* object : std::initializer_list<void*>{stream, container, memory}) GSF(g_object_unref)(object);
    if (!written) throw Error("无法生成电子表格");
    return file;
}

}  // namespace

Workbook::Workbook() {
    // Gives number 16 to the style without a format.
    style({});
}

// Equal requests share one number, which is 16 plus the position in styles_. globals() writes the
// styles in that same order, so entries must not be moved or removed once a cell uses them.
int Workbook::style(const QString& format, bool bold, bool centred) {
    const std::tuple wanted(format, bold, centred);
    if (!std::ranges::count(styles_, wanted)) styles_.push_back(wanted);
    return built_in_styles + int(std::ranges::find(styles_, wanted) - styles_.begin());
}

void Workbook::start_sheet(const QString& name, const std::vector<int>& widths, int heading_rows) {
    sheets_.push_back({name, widths, heading_rows});
}

void Workbook::merge(int first_row, int last_row, int first_column, int last_column) {
    sheets_.back().merges +=
        Bytes().u16({1, first_row, last_row, first_column, last_column}).as(kind::merged);
}

// Row and column count from 0. Numbers, dates and times are stored as 64-bit doubles, and only the
// style's format makes a date look like one. An empty text writes no cell, though its row still
// counts towards the sheet's size.
void Workbook::put(int row, int column, const Value& value, int style) {
    Sheet& sheet = sheets_.back();
    sheet.rows = std::max(sheet.rows, row + 1);
    Bytes cell;
    cell.u16({row, column, style});
    if (value.is_number()) {
        sheet.cells += cell.add(std::bit_cast<quint64>(value.text().toDouble())).as(kind::number);
    } else if (value.is_moment() || value.type() == Type::time) {
        sheet.cells += cell.add(std::bit_cast<quint64>(days_since_1900(value))).as(kind::number);
    } else if (const QString text = value.text().left(32767); !text.isEmpty()) {
        // A text is stored once however many cells show it. Cells with "A", "B" and "A" give two
        // texts but a text_cells_ of 3, and the shared table begins with both counts.
        if (!text_numbers_.contains(text)) {
            text_numbers_[text] = int(texts_.size());
            texts_ << text;
        }
        ++text_cells_;
        sheet.cells += cell.u32(text_numbers_[text]).as(kind::text);
    }
}

QByteArray Workbook::shared_texts() const {
    QByteArray records;
    Bytes record;
    record.u32(text_cells_).u32(texts_.size());
    const auto flush = [&] {
        // The first record written is the table itself and later ones continue it. The exchange
        // also leaves `record` empty for what follows.
        records += std::exchange(record, {}).as(records.isEmpty() ? kind::shared_texts : kind::continued);
    };
    // The 3 stands for two bytes of length and one of encoding. With 300 bytes already in the
    // record, a text of 4000 characters would make 8303, over 8224, so it starts a new record.
    for (QStringView text : texts_) {
        // A text is only split when no record could hold it; each further piece repeats its encoding.
        if (record.data.size() + 3 + 2 * std::min<qsizetype>(text.size(), 4000) > longest_record) flush();
        record.u16({int(text.size())});
        for (;; flush()) {
            // If the first text has 5000 characters, 10 bytes are already taken and (8224 - 10 -
            // 1) / 2 = 4106 characters fit; the other 894 go into the next record. The length
            // written above is that of the whole text.
            const QStringView piece =
                text.first(std::min(text.size(), (longest_record - record.data.size() - 1) / 2));
            record.characters(piece);
            text = text.sliced(piece.size());
            if (text.isEmpty()) break;
        }
    }
    flush();
    return records;
}

QByteArray Workbook::globals(const std::vector<qsizetype>& sheet_offsets) const {
    QByteArray records = beginning(0x0005) + Bytes().u16({1200}).as(kind::code_page) +
                         Bytes().u16({0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 600}).as(kind::workbook_window) +
                         Bytes().u16({0}).as(kind::date_mode) + font(false).repeated(4) + font(true);
    // Fifteen parents and one plain cell style fill numbers 0 to 15; file() gives the last of them
    // to the columns. A change in their number would shift the style of every cell.
    QByteArray styles = cell_style(0, 0, true).repeated(built_in_styles - 1) + cell_style(0, 0, false);
    int format_number = first_own_format;
    // Formats go straight into `records` while styles wait in their own array, so that the formats
    // all come first. The number is raised before use, so the first format is 165.
    for (const auto& [format, bold, centred] : styles_) {
        if (!format.isEmpty())
            records += Bytes().u16({++format_number, int(format.size())}).characters(format).as(kind::format);
        styles += cell_style(bold ? bold_font : 0, format.isEmpty() ? 0 : format_number, false, centred);
    }
    records += styles + Bytes().u16({0x8000}).u8(0).u8(0xff).as(kind::named_style);
    for (size_t i = 0; i < sheets_.size(); ++i)
        records += Bytes()
                       .u32(sheet_offsets[i])
                       .u16({0})
                       .u8(int(sheets_[i].name.size()))
                       .characters(sheets_[i].name)
                       .as(kind::sheet_entry);
    return records;
}

QByteArray Workbook::file() const {
    std::vector<qsizetype> offsets(sheets_.size());
    QByteArray rest = shared_texts() + Bytes().as(kind::end);
    // A first run with zero offsets serves only to learn the length, which does not depend on
    // their values because each takes four bytes.
    const qsizetype globals_size = globals(offsets).size();
    for (size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& sheet = sheets_[i];
        // Counted from the start of the stream: the book's records, the shared texts and the
        // sheets before this one.
        offsets[i] = globals_size + rest.size();
        rest += beginning(0x0010);
        const int columns = int(sheet.widths.size());
        // Widths are in 256ths of a character. The cap of 255 gives 65280, which still fits in 16
        // bits.
        for (int c = 0; c < columns; ++c)
            rest += Bytes()
                        .u16({c, c, std::min(sheet.widths[c], 255) * 256, built_in_styles - 1, 0, 0})
                        .as(kind::column);
        rest += Bytes().u32(0).u32(sheet.rows).u16({0, columns, 0}).as(kind::dimensions) + sheet.cells;
        const int frozen = 0x01be, selected = 0x0600;
        // Only the first sheet is marked as selected.
        rest += Bytes()
                    .u16({i == 0 ? frozen | selected : frozen, 0, 0, 64, 0, 0, 0})
                    .u32(0)
                    .as(kind::sheet_window);
        // Keeps the heading rows in place while the rows below them scroll.
        rest += Bytes().u16({0, sheet.heading_rows, sheet.heading_rows, 0, 2}).as(kind::pane) + sheet.merges +
                Bytes().as(kind::end);
    }
    return in_container(globals(offsets) + rest);
}
