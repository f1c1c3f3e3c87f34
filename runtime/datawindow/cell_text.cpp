#include "runtime/datawindow/cell_text.h"

#include "runtime/value/clock.h"
#include "runtime/value/format.h"
#include "runtime/value/text.h"

namespace {

// With four places this still fits the digits that are stored exactly.
constexpr qint64 amount_limit = 100'000'000'000;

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

namespace {

// The entries of a list by the names that its rows give them.
std::vector<Choice> offered(const DataStore& store, int column) {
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

// What tells a list's entries apart where two of them bear one name: the code that it stores, or where it
// stores the name, the list's next column, as the department tree shows "第二车队(05)".
std::vector<QString> telling_apart(const DataStore& store, int column) {
    const Item& item = store.item(column);
    const DataStore& list = store.child(item.name);
    const int shown = list.object().index_of(item.list_shown),
              stored = list.object().index_of(item.list_stored);
    int telling = stored;
    if (shown == stored)
        for (telling = 0; telling < list.object().column_count && telling == shown;) ++telling;
    std::vector<QString> tells;
    for (int row = 1; row <= list.row_count(); ++row)
        tells.push_back(telling < list.object().column_count ? list.field(telling, row).text() : QString());
    return tells;
}

const Choice* only_choice(const std::vector<Choice>& choices,
                          const std::function<bool(const Choice&)>& is_it) {
    const Choice* found = nullptr;
    for (const Choice& choice : choices)
        if (is_it(choice)) {
            if (found && found->stored != choice.stored) return nullptr;
            found = &choice;
        }
    return found;
}

}  // namespace

std::vector<Choice> choices_of(const DataStore& store, int column) {
    std::vector<Choice> choices = offered(store, column);
    if (store.item(column).edit != EditStyle::list) return choices;
    QHash<QString, int> bearers;
    for (const Choice& choice : choices) ++bearers[name_key(choice.shown)];
    if (std::ranges::none_of(choices,
                             [&](const Choice& choice) { return bearers[name_key(choice.shown)] > 1; }))
        return choices;
    const std::vector<QString> tells = telling_apart(store, column);
    for (size_t i = 0; i < choices.size(); ++i)
        if (bearers[name_key(choices[i].shown)] > 1 && !tells[i].isEmpty())
            choices[i].shown += '(' + tells[i] + ')';
    return choices;
}

namespace {

// The entry that typed text names: the one that shows just that, an entry picked from the list being the one
// it shows, even a name that older books stored with a blank before it, not its namesake without the blank;
// else the one that shows it to a clerk's eye, as "Ｔｏｍ" or "李军" followed by a zero-width space is Tom or
// 李军. A name that two entries bear, to his eye, names neither, even where one of them holds just what he
// typed: the list tells them apart by their codes, and he picks the one he means.
std::optional<Value> chosen(const DataStore& store, int column, const QString& text) {
    const std::vector<Choice> choices = choices_of(store, column);
    if (const Choice* found =
            only_choice(choices, [&](const Choice& choice) { return Value(choice.shown) == text; }))
        return found->stored;
    const std::vector<Choice> names = offered(store, column);
    const QString key = name_key(taken_text(store.item(column), text));
    for (const auto& entries : {choices, names})
        for (const auto shows : {name_key, +[](const QString& shown) { return name_key(typed_text(shown)); }})
            if (const Choice* found =
                    only_choice(entries, [&](const Choice& choice) { return shows(choice.shown) == key; }))
                return found->stored;
    return {};
}

}  // namespace

bool has_code_table(const Item& item) {
    return !item.choices.empty() || item.list_shown != item.list_stored;
}

std::vector<QString> entries_alike(const DataStore& store, int column, const QString& text) {
    if (store.item(column).edit != EditStyle::list || text.trimmed().isEmpty() || chosen(store, column, text))
        return {};
    const std::vector<Choice> names = offered(store, column), shown = choices_of(store, column);
    const QString key = name_key(taken_text(store.item(column), text));
    std::vector<QString> alike;
    Values stored;
    for (size_t i = 0; i < names.size(); ++i)
        if (name_key(typed_text(names[i].shown)) == key) {
            alike.push_back(shown[i].shown);
            if (std::ranges::find(stored, names[i].stored) == stored.end()) stored.push_back(names[i].stored);
        }
    return stored.size() > 1 ? alike : std::vector<QString>();
}

QString shown_text(const DataStore& store, int item, const Value& value) {
    if (value.type() == Type::text)
        if (const QString* shown = store.shown_as(item, value.text())) return *shown;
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

QString taken_text(const Item& column, const QString& text) {
    if (column.code) return code_text(text, column.plate);
    return column.edit == EditStyle::multiline ? typed_lines(text) : typed_text(text);
}

std::optional<Value> parse_typed(const DataStore& store, int column, const QString& text, const Value& held) {
    const Item& item = store.item(column);
    // Typing again what the cell offered changes nothing, even where the mask hides part of the value.
    if (text == editable_text(store, column, held)) return held;
    const bool blank = text.trimmed().isEmpty();
    if (!blank && (item.strict || has_code_table(item))) {
        if (const auto value = chosen(store, column, text)) return value;
        if (item.strict) return {};
    }
    if (item.type == Type::text) {
        const QString kept = taken_text(item, text);
        return characters(kept) <= item.length ? std::optional<Value>(kept) : std::nullopt;
    }
    if (blank) return null;
    return item.is_number() ? parse_number(item, text) : parse_moment(item, text, held);
}
