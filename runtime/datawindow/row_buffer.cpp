/*
 * Packs the cells of a data window into 64-bit numbers, in blocks of 64 rows, with the bytes of
 * texts and blobs kept on separate pages. Shapes set at construction tell how each column's number
 * is to be read, so reading, writing and comparing must all go by them. Rows are added one at a
 * time, either empty or from a cursor, and an id is simply the count of rows before it.
 */
#include "runtime/datawindow/row_buffer.h"

#include <limits>

#include "runtime/value/error.h"
#include "runtime/value/text.h"

namespace {

// The lowest number, so that a plain comparison puts null first. A text's cell can't equal it:
// page numbers stay below 0x7fff, which leaves the sign bit clear.
constexpr qint64 null_cell = std::numeric_limits<qint64>::min();
constexpr int rows_per_block = 64;
// Texts lie on pages, so that a growing list never has to move them. A longer text has a page to itself.
constexpr size_t page_size = 0xffff, most_pages = 0x7fff;

// A block holds its rows column by column, because totals, sorts and filters read down a few columns.
size_t place_in_block(int id, int column) {
    // For id 70 and column 2 the place is 2 * 64 + 6 = 134, in block 1.
    return size_t(column) * rows_per_block + size_t(id) % rows_per_block;
}

}  // namespace

RowBuffer::RowBuffer(const DataObject& object) {
    for (int i = 0; i < object.column_count; ++i)
        shapes_.push_back({object.items[i].type, object.items[i].places});
    // The digest of what is read only to be compared comes after the columns.
    if (object.has_digest()) shapes_.push_back({Type::text, 0});
}

RowBuffer::Cell RowBuffer::cell(int id, int column) const {
    return blocks_[size_t(id) / rows_per_block][place_in_block(id, column)];
}

RowBuffer::Cell& RowBuffer::cell_to_write(int id, int column) {
    return blocks_[size_t(id) / rows_per_block][place_in_block(id, column)];
}

// Copies the bytes, so the caller's may go afterwards. An empty text also gets a cell, which keeps
// it apart from null.
RowBuffer::Cell RowBuffer::keep(std::string_view bytes) {
    if (pages_.empty()) {
        // A text that would carry the last page past 0xffff bytes starts a new one, so the offset
        // at which a text begins fits its 16 bits.
        pages_.emplace_back();
    } else if (pages_.back().size() + bytes.size() > page_size) {
        if (pages_.size() == most_pages) throw Error("数据太多，请缩小查询范围");
        pages_.emplace_back().reserve(page_size);
    }
    std::string& page = pages_.back();
    // Page, offset and length take 16, 16 and 32 bits: 5 bytes at offset 10 of page 1 give 1 << 48
    // | 10 << 32 | 5.
    const Cell cell = Cell(pages_.size() - 1) << 48 | Cell(page.size()) << 32 | Cell(bytes.size());
    page += bytes;
    return cell;
}

// The view points into a page, so use it before the next `keep`, which may move the bytes.
std::string_view RowBuffer::bytes_of(Cell cell) const {
    return {pages_[cell >> 48].data() + (cell >> 32 & 0xffff), size_t(cell & 0xffffffff)};
}

int RowBuffer::append_empty() {
    // Ids 0, 64, 128 and so on each open a block, filled with null so that a new row starts out
    // blank.
    if (size_ % rows_per_block == 0) blocks_.emplace_back(rows_per_block * shapes_.size(), null_cell);
    return size_++;
}

int RowBuffer::append(const Cursor& cursor) {
    const int id = append_empty();
    for (int column = 0; column < std::ssize(shapes_); ++column) {
        // This reference outlasts the call to `keep`, which adds to the pages and leaves the
        // blocks alone.
        Cell& cell = cell_to_write(id, column);
        const auto [type, places] = shapes_[column];
        if (type == Type::text) {
            if (const auto text = cursor.utf8(column)) cell = keep(*text);
        } else if (type == Type::decimal || type == Type::integer) {
            cell = cursor.units(column, places).value_or(null_cell);
        } else if (type == Type::datetime) {
            // A moment that is absent or can't be parsed leaves the null from append_empty in
            // place.
            if (const auto text = cursor.utf8(column))
                if (const auto moment = DateTime::parse_stored(*text)) cell = moment->milliseconds();
        } else {
            put(id, column, cursor.value(column));
        }
    }
    return id;
}

Value RowBuffer::get(int id, int column) const {
    const Cell found = cell(id, column);
    if (found == null_cell) return {};
    switch (shapes_[column].type) {
        case Type::integer: return found;
        case Type::decimal: return Decimal::from_units(found, shapes_[column].places);
        case Type::date: return DateTime::from_milliseconds(found).date();
        case Type::time: return QTime::fromMSecsSinceStartOfDay(int(found));
        case Type::datetime: return DateTime::from_milliseconds(found);
        case Type::blob: return QByteArray(bytes_of(found).data(), qsizetype(bytes_of(found).size()));
        default: return QString::fromUtf8(bytes_of(found).data(), qsizetype(bytes_of(found).size()));
    }
}

void RowBuffer::put(int id, int column, const Value& value) {
    // Runs for values that aren't null. An invalid date or time, or a value with no moment, is
    // stored as null. A new text is added to the pages, while the bytes of the one it replaces
    // stay where they are.
    const auto converted = [&]() -> Cell {
        switch (shapes_[column].type) {
            case Type::integer:
            case Type::decimal: return value.decimal().units(shapes_[column].places);
            case Type::date:
                return value.date().isValid() ? DateTime(value.date()).milliseconds() : null_cell;
            case Type::time: return value.time().isValid() ? value.time().msecsSinceStartOfDay() : null_cell;
            case Type::datetime: return value.datetime() ? value.datetime()->milliseconds() : null_cell;
            default: return keep(value.bytes().toStdString());
        }
    };
    cell_to_write(id, column) = value.is_null() ? null_cell : converted();
}

std::weak_ordering RowBuffer::compare(int id_a, int id_b, int column) const {
    const Cell a = cell(id_a, column), b = cell(id_b, column);
    // Numbers and moments compare as stored, since a column has one unit throughout. A text beside
    // a null does too: its cell is never negative, so the null comes first. Two nulls are equal.
    if (shapes_[column].type != Type::text || a == null_cell || b == null_cell) return a <=> b;
    return compare_text(bytes_of(a), bytes_of(b));
}
