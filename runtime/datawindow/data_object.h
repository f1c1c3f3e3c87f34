#pragma once

#include <QHash>
#include <QStringList>
#include <map>

#include "runtime/expression/expression.h"

enum class ItemKind { column, compute, text, button, picture, line, rectangle, destroyed };
enum class EditStyle { plain, multiline, check, choice, list };

// A fixed value, and perhaps an expression that replaces it row by row.
struct Property {
    QString value;
    std::optional<Expression> expression;
};

// One entry of a fixed list or code table.
struct Choice {
    QString shown;
    Value stored;
};

// Anything of a data object that has a name: a column, a computed field, a caption, a line.
struct Item {
    QString name;
    ItemKind kind = ItemKind::column;

    Type type = Type::text;
    int length = 0;  // How many characters can be typed.
    int places = 0;
    QString sql;  // What the SELECT reads, when that is not the table's column of this name.
    bool updatable = false;
    bool key = false;
    bool identity = false;
    bool required = false;
    // Every save writes it afresh, as the time of that save: the last save's stands, and no desk's is a
    // change that another must not write over.
    bool stamp = false;
    // Read only to be compared, as a text of a list's record that only its form shows, or of the lines that
    // a list deletes with its documents: a text longer than `longest_kept` is held as its fingerprint in the
    // row's digest, and its cell is null; a shorter one is held as it is.
    bool digested = false;
    static constexpr int longest_kept = 50;
    Value initial;

    EditStyle edit = EditStyle::plain;
    QString mask;
    int text_lines = 1;
    std::vector<Choice> choices;  // For a check box: on, then off.
    // How a message tells a check box ticked and not, where that means more than 勾选 and 不勾选.
    QStringList told;
    QString list;  // The data object that drops down.
    QString list_stored;
    QString list_shown;
    bool strict = false;  // Only what the list offers may be entered.
    // A code (a number, a card, a plate) is stored in half-width, and a plate without blanks inside, so that
    // what is typed with the input method in full-width mode, or pasted, finds the row that it names.
    bool code = false;
    bool plate = false;
    QString not_before;  // The column whose day this one's may not come before, as a return its departure.
    QStringList worked_out_from;  // The columns that a handler works this amount out from, for its refusal.
    // For a field that the clerk cannot type into, since it is worked out or looked up from another: that
    // other column, in this object or in another data window of the same window. A refusal over this field
    // goes there, where typing mends it.
    QString filled_by;

    std::optional<Expression> formula;
    int label = -1;         // The text item <name>_t that holds the caption.
    int under = -1;         // For a footer item, the column that it stands under.
    QString caption_above;  // Neighbouring columns with the same one share it, over their own captions.

    // What describe and modify reach, by lower-case name: visible, protect, color, text, x ...
    std::map<QString, Property> properties;

    // The fixed value of a property, or its default.
    QString operator[](const QString& property) const;
    int number(const QString& property) const { return (*this)[property].toInt(); }
    bool knows(const QString& property) const;
    // Put at coordinates of its own, instead of into a column or onto a line of a form.
    bool is_placed() const;
    bool is_moment() const { return type == Type::date || type == Type::datetime; }
    bool is_number() const { return type == Type::integer || type == Type::decimal; }
    // A text that may be longer than its fingerprint: only such a one is worth reading as that.
    bool is_long_text() const { return type == Type::text && length > longest_kept; }
    QString type_text() const;
};

// An item on a line of a form, `span` field widths wide. A gap has no item.
struct Slot {
    int item = -1;
    int span = 1;
};
using Lines = std::vector<std::vector<Slot>>;

// How many fields wide the widest line is.
int width_of(const Lines& lines);

// A caption over the columns from `first` to `last`. A column under none has a span of its own, without text.
struct Span {
    QString caption;
    int first, last;
};

enum class Style { grid, form, tiles, page, report };

// What a data window reads, shows and writes back. docs/data-objects.md explains the files.
struct DataObject {
    QString name;
    Style style = Style::grid;

    QString select;  // Empty for a form without a source.
    QStringList arguments;
    // The SELECT of its columns from its source, without the condition, grouping and order (`order_by`) that
    // `select` adds: what reads the rows that belong to those that another store has read. Empty where the
    // SELECT is given whole or sums.
    QString select_of_all;
    QString order_by;
    QString table;
    bool strict = false;  // A drop-down of a register's rows: a column that drops it down takes only them.
    QString sort;
    bool read_only = false;
    QString entered_in;  // For a list of a register's rows: where a user enters them.
    // "列表是空的：请先在 基础资料 → 基础资料维护 → 油料编号 里登记。", said over such a list while it is
    // empty.
    QString where_entered() const { return QString("列表是空的：请先在 %1 里登记。").arg(entered_in); }
    // The columns by which a refusal names a row of a grid, beside its number: the first that is not blank on
    // the row, as a part's code where it has no name.
    QStringList named_by;

    // The columns come first, in the order of the SELECT. An item's index never changes.
    std::vector<Item> items;
    int column_count = 0;

    std::vector<int> shown;  // The grid's columns, left to right.
    std::vector<int> footer;
    Lines lines;

    // For printing. A report shows the first three on screen too.
    int heading = -1;
    int title = -1;
    Lines header_lines, group_lines, closing_lines;
    int group_by = -1;
    bool ruled_header = false;
    bool page_per_row = false;
    bool page_per_group = false;
    bool landscape = false;

    // By name in any case, or a column by "#number". Nothing when there is none.
    std::optional<int> find(const QString& item_name) const;
    // The same, but throws Error.
    int index_of(const QString& item_name) const;
    int add(Item item);
    void destroy(int index);
    QString caption(int index) const;
    // What a refusal of a typed value calls the field: its caption without the colon of a form, or its name.
    QString field_name(int index) const;
    // The upper line of the heading over those items, from left to right. Empty when it has no such line.
    std::vector<Span> spans_over(const std::vector<int>& columns) const;
    // The items that a grid, a tile or a form shows, in reading order.
    std::vector<int> displayed() const;
    // Throws Error when the text is malformed.
    Expression compile(const QString& expression) const;

    // Whether a column is digested: then the rows hold their digest after the columns.
    bool has_digest() const;
    // What a SELECT reads: each column by its name or its SQL, a digested one as `kept_of`, and then the
    // digest.
    QString selected_columns() const;
    // What a digested column's cell holds: its text where it is no longer than its fingerprint, else null.
    static QString kept_of(const Item& column);
    // What the database works out from the digested columns of a row: one fingerprint of each long text, in
    // their order, joined by commas, of the text as a cell holds it, so that it is the same wherever the
    // cells would hold the same (blanks at the end unseen, case counting); nothing for a short one.
    QString digest_sql() const;

private:
    QHash<QString, int> index_;
};
