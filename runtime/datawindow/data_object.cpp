/*
 * Answers questions about a data object's items and turns its columns into SQL. Items are
 * addressed by index, with the columns occupying the first column_count places, and find
 * translates a name or a number such as "#3" into that index. Properties an item does not set
 * itself come from one table of defaults. For the select list, long texts of digested columns are
 * replaced by null, and a further column, row_digest, carries their hashes.
 */
#include "runtime/datawindow/data_object.h"

#include "runtime/value/error.h"

namespace {

// Serves twice: as the fallback value for a property that an item leaves unset, and as the list of
// names that knows accepts beyond the item's own.
const QHash<QString, QString>& default_properties() {
    static const QHash<QString, QString> defaults{
        {"alignment", "0"},
        {"background.color", ""},
        {"background.mode", "2"},  // 1 lets what lies behind show through.
        {"band", "?"},
        {"border", "0"},
        {"color", ""},
        {"filename", ""},
        {"font.face", ""},
        {"font.height", "0"},
        {"font.weight", "400"},
        {"format", "[general]"},
        {"height", "0"},
        {"pen.color", "0"},
        {"pen.width", "1"},
        {"pointer", ""},
        {"protect", "0"},
        {"suppress_repeats", "0"},
        {"tabsequence", "0"},
        {"tag", ""},
        {"text", ""},
        {"visible", "1"},
        {"width", "0"},
        {"x", "0"},
        {"x1", "0"},
        {"x2", "0"},
        {"y", "0"},
        {"y1", "0"},
        {"y2", "0"},
    };
    return defaults;
}

}  // namespace

// A property found neither on the item nor among the defaults reads as a null string, not as an
// error; knows tells the two apart.
QString Item::operator[](const QString& property) const {
    const auto found = properties.find(property);
    return found == properties.end() ? default_properties().value(property) : found->second.value;
}

// The defaults hold "text" for every item, so it is settled by kind before they are consulted.
bool Item::knows(const QString& property) const {
    if (property == "text") return kind == ItemKind::text || kind == ItemKind::button;
    return properties.contains(property) || default_properties().contains(property);
}

// Asks for the item's own coordinates, not for the defaults, which would give every item an x.
bool Item::is_placed() const {
    return kind != ItemKind::column && (properties.contains("x") || properties.contains("x1"));
}

QString Item::type_text() const {
    switch (type) {
        case Type::integer: return "long";
        case Type::decimal: return QString("decimal(%1)").arg(places);
        case Type::date: return "date";
        case Type::time: return "time";
        case Type::datetime: return "datetime";
        case Type::blob: return "blob";
        default: return QString("char(%1)").arg(length);
    }
}

// Never less than 1, even without lines. Lines with spans 2 + 3 and 4 give 5.
int width_of(const Lines& lines) {
    int widest = 1;
    for (const auto& line : lines) {
        int width = 0;
        for (const Slot& slot : line) width += slot.span;
        widest = std::max(widest, width);
    }
    return widest;
}

// "#1" is index 0. "#0", a number past column_count and "#" followed by no number find nothing.
// Other names are matched without regard to case.
std::optional<int> DataObject::find(const QString& item_name) const {
    if (item_name.startsWith('#')) {
        const int number = item_name.mid(1).toInt();
        return number >= 1 && number <= column_count ? std::optional(number - 1) : std::nullopt;
    }
    const auto found = index_.find(item_name.toLower());
    return found == index_.end() ? std::nullopt : std::optional(*found);
}

int DataObject::index_of(const QString& item_name) const {
    if (const auto index = find(item_name)) return *index;
    throw Error(QString("%1 中没有 %2").arg(name, item_name));
}

int DataObject::add(Item item) {
    item.name = item.name.toLower();
    if (find(item.name)) throw Error(QString("%1 中已有 %2").arg(name, item.name));
    // A destroyed slot is used again before the list grows. destroy refuses columns, so a slot it
    // freed never lies among them.
    auto free = std::ranges::find(items, ItemKind::destroyed, &Item::kind);
    if (free == items.end()) free = items.emplace(items.end());
    const int index = int(free - items.begin());
    if (!item.name.isEmpty()) index_[item.name] = index;
    *free = std::move(item);
    return index;
}

// The slot is marked, not erased: labels, shown and the slots of lines refer to items by index,
// and erasing one would shift those behind it. Columns, items without a position and computed
// items are refused.
void DataObject::destroy(int index) {
    if (!items[index].is_placed() || items[index].formula) throw Error(items[index].name + " 不能删除");
    index_.remove(items[index].name);
    items[index] = {.kind = ItemKind::destroyed};
}

// Empty where the item has no label (a negative index) or its label is hidden.
QString DataObject::caption(int index) const {
    const int label = items[index].label;
    return label < 0 || !items[label].number("visible") ? QString() : items[label]["text"];
}

// The caption without its closing colons, full-width or not: "金额：" becomes "金额". Where nothing is
// left, the item's own name stands in, so a message can still name the field.
QString DataObject::field_name(int index) const {
    QString text = caption(index).trimmed();
    while (text.endsWith(u'：') || text.endsWith(u':')) text.chop(1);
    return text.isEmpty() ? items[index].name : text.trimmed();
}

// Joins neighbouring columns under one caption; a span's ends are positions in `columns`, not item
// indices. Captions A, A, none, B give A over 0 to 1, an empty span at 2 and B at 3. Columns
// without a caption are never joined to each other.
std::vector<Span> DataObject::spans_over(const std::vector<int>& columns) const {
    std::vector<Span> spans;
    for (int i = 0; i < std::ssize(columns); ++i) {
        const QString& caption = items[columns[i]].caption_above;
        if (i == 0 || caption.isEmpty() || caption != spans.back().caption) spans.push_back({caption, i});
        spans.back().last = i;
    }
    // Without a single caption there is no row of headings to show, so the result is empty.
    if (std::ranges::all_of(spans, &QString::isEmpty, &Span::caption)) spans.clear();
    return spans;
}

// An item that is both in shown and in a slot is listed twice. Slots with a negative item hold
// none and are passed over.
std::vector<int> DataObject::displayed() const {
    std::vector<int> displayed = shown;
    for (const auto& line : lines)
        for (const Slot& slot : line)
            if (slot.item >= 0) displayed.push_back(slot.item);
    return displayed;
}

// An expression may name only columns and computed items; a label or another item resolves to
// nothing, as an unknown name does.
Expression DataObject::compile(const QString& expression) const {
    return Expression(expression, [this](const QString& field) {
        const auto index = find(field);
        return index && (*index < column_count || items[*index].formula) ? index : std::nullopt;
    });
}

bool DataObject::has_digest() const {
    return std::any_of(items.begin(), items.begin() + column_count,
                       [](const Item& item) { return item.digested; });
}

QString DataObject::selected_columns() const {
    QStringList columns;
    for (int i = 0; i < column_count; ++i) {
        const Item& column = items[i];
        columns << (column.digested        ? kept_of(column) + " as " + column.name
                    : column.sql.isEmpty() ? column.name
                                           : column.sql + " as " + column.name);
    }
    // Placed last, so that each column's position in the result equals its index in items.
    if (has_digest()) columns << digest_sql() + " as row_digest";
    return columns.join(", ");
}

namespace {

// The text as a cell holds it: blanks at its end unseen, null and empty alike.
QString text_of(const Item& column) {
    return "rtrim(cast(" + column.name + " as text))";
}

// Measured first as it is stored, which costs no copy: only a text longer than that is worth trimming.
QString is_long(const Item& column) {
    const QString longest = QString::number(Item::longest_kept);
    // A null text makes the comparison null, so a `case when` on it takes the else branch and
    // treats the text as short. A text that exceeds the limit only by blanks at its end passes the
    // first test and fails the second, so it is short too.
    return "length(cast(" + column.name + " as text)) > " + longest + " and length(" + text_of(column) +
           ") > " + longest;
}

}  // namespace

// A text no longer than its fingerprint is cheaper to read as it is than to hash, as most are: a 备注 of a
// few words, or none.
QString DataObject::kept_of(const Item& column) {
    // A long text thus arrives as null, just as a missing one does; only its part of row_digest, a
    // hash instead of an empty string, tells them apart.
    return "case when " + is_long(column) + " then null else " + column.name + " end";
}

// A 64-bit hash of each long text, which both databases know by PostgreSQL's name: a change goes unseen only
// when two texts of one field share a fingerprint, one chance in 2^64. A short one, kept as it is, is no
// call.
QString DataObject::digest_sql() const {
    QStringList fingerprints;
    for (int i = 0; i < column_count; ++i) {
        if (!items[i].digested) continue;
        // The else branch gives '' and not null, because one null operand would make the whole
        // concatenation null.
        fingerprints << "case when " + is_long(items[i]) + " then cast(hashtextextended(" +
                            text_of(items[i]) + ", 0) as text) else '' end";
    }
    // The commas keep each hash in its field's place: with two digested columns, a hash in the
    // first reads "h," and the same hash in the second ",h".
    return fingerprints.join(" || ',' || ");
}
