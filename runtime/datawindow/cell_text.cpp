#include "runtime/datawindow/cell_text.h"

#include "runtime/value/clock.h"
#include "runtime/value/format.h"
#include "runtime/value/text.h"

namespace {

// With four places this still fits the digits that are stored exactly.
constexpr qint64 amount_limit = 100'000'000'000;

bool has_code_table(const Item& item) {
    return !item.choices.empty() || item.list_shown != item.list_stored;
}

std::optional<Value> parse_number(const Item& column, const QString& text) {
    const auto number = Decimal::parse(text);
    if (!number || number->abs() > *largest_number(column)) return {};
    if (const auto places = most_places(column); places && *number != number->rounded(*places)) return {};
    if (column.type == Type::decimal) return number->rounded(column.places);
    if (*number != number->truncated()) return {};
    return number->units(0);
}

std::optional<Value> parse_moment(const Item& column, const QString& text, const Value& held) {
    if (has_calendar(column)) {
        const auto moment = DateTime::parse(text);
        if (!moment) return {};
        return column.type == Type::date ? Value(moment->date()) : Value(*moment);
    }
    const auto time = parse_time(text);
    if (!time) return {};
    if (column.type == Type::time) return *time;
    return DateTime(held.is_null() ? today() : held.date(), *time);
}

}  // namespace

qsizetype characters(const QString& text) {
    return text.toUcs4().size();
}

bool has_calendar(const Item& column) {
    return column.is_moment() && (column.mask.isEmpty() || expanded_date_format(column.mask).contains('d'));
}

std::optional<int> most_places(const Item& column) {
    if (column.type == Type::integer) return 0;
    if (column.type != Type::decimal) return {};
    if (!column.mask.isEmpty()) return std::min(places_shown(column.mask), column.places);
    return column.places;
}

std::optional<Decimal> largest_number(const Item& column) {
    if (column.type == Type::integer) return Decimal(INT_MAX);
    if (column.type != Type::decimal) return {};
    return largest_amount(*most_places(column));
}

bool is_past_limit(const Item& column, const Value& value) {
    const auto largest = largest_number(column);
    // As the column keeps it: an amount worked out to more places is kept to the cent.
    return largest && value.is_number() && value.decimal().rounded(*most_places(column)).abs() > *largest;
}

Decimal largest_amount(int places) {
    return Decimal(amount_limit) - Decimal::from_units(1, places);
}

QString past_limit(const QString& field, QStringList from, const Decimal& amount, const Decimal& largest,
                   int places, const QString& keeps) {
    const auto as_booked = [&](const Decimal& figure) {
        return format(Value(figure.rounded(places)), places ? "#,##0." + QString(places, '0') : "#,##0");
    };
    const QString last = from.isEmpty() ? QString() : from.takeLast();
    const QString named = from.isEmpty() ? last : from.join("”、“") + "”和“" + last;
    return field + "：" + (named.isEmpty() ? QString() : "由“" + named + "”算出 ") + as_booked(amount) +
           "，超过了" + keeps + "最多能记的 " + as_booked(largest);
}

QString worked_out_past_limit(const DataObject& object, int column, const Value& value,
                              const QString& typed) {
    const Item& item = object.items[column];
    QStringList from;
    for (const QString& name : item.worked_out_from) from << object.field_name(object.index_of(name));
    if (from.isEmpty() && !typed.isEmpty()) from << typed;
    return past_limit(object.field_name(column), from, value.decimal(), *largest_number(item),
                      most_places(item).value_or(0));
}

std::vector<Choice> choices_of(const DataStore& store, int column) {
    const Item& item = store.item(column);
    if (item.edit != EditStyle::list) return item.choices;
    const DataStore& list = store.child(item.name);
    const int shown = list.object().index_of(item.list_shown),
              stored = list.object().index_of(item.list_stored);
    std::vector<Choice> choices;
    for (int row = 1; row <= list.row_count(); ++row)
        choices.push_back({list.field(shown, row).text(), list.field(stored, row)});
    return choices;
}

QString shown_text(const DataStore& store, int item, const Value& value) {
    if (has_code_table(store.item(item)) && !value.is_null())
        for (const Choice& choice : choices_of(store, item))
            if (choice.stored == value) return choice.shown;
    return format(value, store.item(item)["format"]);
}

QString editable_text(const DataStore& store, int column, const Value& value) {
    const Item& item = store.item(column);
    if (has_code_table(item)) return shown_text(store, column, value);
    return item.is_number() || item.mask.isEmpty() ? value.text() : format(value, item.mask);
}

std::optional<Value> parse_typed(const DataStore& store, int column, const QString& text, const Value& held) {
    const Item& item = store.item(column);
    // Typing again what the cell offered changes nothing, even where the mask hides part of the value.
    if (text == editable_text(store, column, held)) return held;
    const bool blank = text.trimmed().isEmpty();
    if (!blank && (item.strict || has_code_table(item))) {
        const std::vector<Choice> choices = choices_of(store, column);
        // An entry picked from the list is the one it shows, even a name that older books stored with a blank
        // before it: not its namesake without the blank. What is typed is taken without its blanks.
        for (const Choice& choice : choices)
            if (Value(choice.shown) == text) return choice.stored;
        for (const Choice& choice : choices)
            if (Value(typed_text(choice.shown)) == typed_text(text)) return choice.stored;
        if (item.strict) return {};
    }
    if (item.type == Type::text) {
        const QString kept = typed_text(text);
        return characters(kept) <= item.length ? std::optional<Value>(kept) : std::nullopt;
    }
    if (blank) return null;
    return item.is_number() ? parse_number(item, text) : parse_moment(item, text, held);
}
