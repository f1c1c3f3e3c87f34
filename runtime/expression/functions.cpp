/*
 * Keeps one table of functions under lower-case names and builds the closures for totals.
 * Functions in the table get their arguments already worked out; aggregate() takes a formula
 * instead, because it must run it once for each row. register_function lowers the case of a name,
 * but find_function compares it as given, so its callers pass lower case.
 */
#include "runtime/expression/functions.h"

#include <algorithm>
#include <map>

#include "runtime/value/clock.h"
#include "runtime/value/format.h"

namespace {

Function of_place(Value (*call)(const Place&)) {
    return {0, 0, [call](const Place& place, const Values&) { return call(place); }};
}

// A function that gives null when any argument is null.
Function of_values(int fewest, int most, Value (*call)(const Values&)) {
    // The null test comes before `call`, so the wrapped functions need none of their own. isnull
    // is entered without this wrapper because it has to see nulls.
    return {fewest, most, [call](const Place&, const Values& a) {
                return std::ranges::any_of(a, &Value::is_null) ? null : call(a);
            }};
}

// Truncating the quotient gives the remainder the sign of the first argument: mod(-7, 3) cuts
// -2.33 to -2 and gives -7 + 6 = -1.
Value modulo(const Values& a) {
    const Value quotient = a[0] / a[1];
    return quotient.is_null() ? null : a[0] - a[1] * quotient.decimal().truncated();
}

// Being local, the table is filled on first use, so a registration during static initialisation
// finds it ready. std::map leaves its entries in place, so pointers from find_function outlast
// later additions.
std::map<QString, Function>& functions() {
    using A = const Values&;
    using P = const Place&;
    static std::map<QString, Function> table{
        {"getrow", of_place([](P p) -> Value { return p.row; })},
        {"currentrow", of_place([](P p) -> Value { return p.rows.current_row(); })},
        {"rowcount", of_place([](P p) -> Value { return p.rows.row_count(); })},
        {"isrownew", of_place([](P p) { return Value::truth(p.rows.is_row_new(p.row)); })},
        // True under a printed group, false under all rows.
        {"isgroup", of_place([](P p) { return Value::truth(p.group_first > 0); })},
        {"page", of_place([](P p) -> Value { return p.page; })},
        {"pagecount", of_place([](P p) -> Value { return p.page_count; })},
        // The time of day is in it, for prints that say when they were made.
        {"today", of_place([](P) -> Value { return workstation_now(); })},
        {"isnull",
         {1, 2, [](P, A a) { return a.size() == 1 ? Value::truth(a[0].is_null()) : a[0].or_else(a[1]); }}},
        {"describe", {1, 1, [](P p, A a) -> Value { return p.rows.describe(a[0].text()); }}},
        {"mod", of_values(2, 2, modulo)},
        {"integer", of_values(1, 1, [](A a) -> Value { return a[0].integer(); })},
        {"rgb", of_values(3, 3, [](A a) { return a[0] + a[1] * 256 + a[2] * 65536; })},
        {"string",
         of_values(1, 2, [](A a) -> Value { return format(a[0], a.size() > 1 ? a[1].text() : ""); })},
        {"date", of_values(1, 1, [](A a) -> Value { return a[0].date(); })},
        {"time", of_values(1, 1, [](A a) -> Value { return a[0].time(); })},
        {"lower", of_values(1, 1, [](A a) -> Value { return a[0].text().toLower(); })},
        {"trim", of_values(1, 1, [](A a) -> Value { return a[0].text().trimmed(); })},
    };
    return table;
}

// `place` is a copy, so moving its row leaves the caller's alone. Null terms are skipped: over 5,
// null, 7 the sum is 12 and the count 2. An empty range gives 0, not null.
Value total(const QString& name, const Expression::Formula& term, Place place, int first, int last) {
    const bool counts = name == "count";
    Decimal sum;
    for (place.row = first; place.row <= last; ++place.row)
        if (const Value value = term(place); !value.is_null()) sum += counts ? 1 : value.decimal();
    return sum;
}

}  // namespace

const Function* find_function(const QString& name) {
    const auto found = functions().find(name);
    return found == functions().end() ? nullptr : &found->second;
}

void register_function(const QString& name, int argument_count,
                       std::function<Value(const Values&)> function) {
    // Replaces an entry of the same name, even a built-in one. Nulls do reach `function`.
    functions()[name.toLower()] = {argument_count, argument_count,
                                   [function](const Place&, const Values& a) { return function(a); }};
}

bool is_aggregate(const QString& name) {
    return name == "sum" || name == "count";
}

Expression::Formula aggregate(const QString& name, Expression::Formula term, bool for_group) {
    struct Kept {
        quint64 revision = 0;
        Value total;
    };
    // Copies of the closure share one Kept, so a total over all rows is worked out once per
    // revision, not for every row that shows it. Group totals are worked out on each call.
    return [=, kept = std::make_shared<Kept>()](const Place& place) {
        if (for_group && place.group_first > 0)
            return total(name, term, place, place.group_first, place.group_last);
        if (kept->revision != place.rows.revision())
            *kept = {place.rows.revision(), total(name, term, place, 1, place.rows.row_count())};
        return kept->total;
    };
}
