#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "runtime/database/connection.h"
#include "runtime/datawindow/data_object.h"

// The cells of a data window, eight bytes each, so that 100,000 orders load quickly and stay small.
// A row keeps its id however the rows are sorted, filtered or deleted.
class RowBuffer {
public:
    // What has happened to a row since it was read or last written.
    struct Change {
        bool is_new = false;
        bool modified = false;
        std::map<int, Value> originals;  // By column, for the cells that were set.
        std::set<int> entered;           // The columns that a user has entered a value into.
    };

    explicit RowBuffer(const DataObject& object = {});

    int append_empty();
    int append(const Cursor& cursor);
    bool holds(int id) const { return id >= 0 && id < size_; }

    Value get(int id, int column) const;
    // Converts to the column's type, rounding amounts to its places.
    void put(int id, int column, const Value& value);
    // Null comes first.
    std::weak_ordering compare(int id_a, int id_b, int column) const;
    bool has_columns_of(const RowBuffer& other) const { return shapes_ == other.shapes_; }

    // Whether one is a copy of the other, however changed since, so that an id means the same row in both.
    bool is_version_of(const RowBuffer& other) const { return origin_ == other.origin_; }
    // These rows were put back to `before`, but the database does hold `stored`. Makes them `stored`,
    // with all that has been typed, added and deleted since `before` as unsaved changes.
    void catch_up(const RowBuffer& before, const RowBuffer& stored);

    std::vector<int> primary, filtered, deleted;
    std::unordered_map<int, Change> changes;

private:
    struct Shape {
        Type type;
        int places;
        bool operator==(const Shape&) const = default;
    };

    // A number in units of its last place, a moment in milliseconds, or where a text lies in `pages_`.
    using Cell = qint64;

    Cell cell(int id, int column) const;
    Cell& cell_to_write(int id, int column);
    Cell keep(std::string_view bytes);
    std::string_view bytes_of(Cell cell) const;
    bool has_same_cell(const RowBuffer& other, int id, int column) const;
    std::vector<bool> listed() const;
    bool catch_up_row(int id, const RowBuffer& before, const RowBuffer& stored);

    std::shared_ptr<const void> origin_ = std::make_shared<char>();
    std::vector<Shape> shapes_;
    std::vector<std::vector<Cell>> blocks_;
    std::vector<std::string> pages_;
    int size_ = 0;
};
