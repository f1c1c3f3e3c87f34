#include "runtime/database/sqlite_amounts.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "runtime/database/connection.h"
#include "runtime/value/error.h"
#include "runtime/value/text.h"

namespace {

// Columns have at most four places; anything beyond the sixth is the noise of binary arithmetic.
constexpr int trusted_places = 6;

QString text_of(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
}

bool any_null(int count, sqlite3_value** values) {
    return std::any_of(values, values + count, [](auto* v) { return sqlite3_value_type(v) == SQLITE_NULL; });
}

// SQLite hands out this memory zeroed and aligned for eight bytes only.
struct Sum {
    char total[sizeof(Decimal)];
    bool has_fractions;

    Decimal get() const { return std::bit_cast<Decimal>(total); }
    void add(const Decimal& amount) {
        const Decimal sum = get() + amount;
        std::memcpy(total, &sum, sizeof sum);
    }
};

void add_to_sum(sqlite3_context* context, int count, sqlite3_value** values) {
    if (any_null(count, values)) return;
    auto* sum = static_cast<Sum*>(sqlite3_aggregate_context(context, sizeof(Sum)));
    sum->add(from_stored_amount(values[0]));
    sum->has_fractions |= sqlite3_value_type(values[0]) != SQLITE_INTEGER;
}

void finish_sum(sqlite3_context* context) {
    const auto* sum = static_cast<Sum*>(sqlite3_aggregate_context(context, 0));
    if (!sum) return;
    if (sum->has_fractions)
        sqlite3_result_double(context, to_stored_amount(sum->get()));
    else
        sqlite3_result_int64(context, sum->get().text().toLongLong());
}

void round_exactly(sqlite3_context* context, int count, sqlite3_value** values) {
    if (any_null(count, values)) return;
    const int places = std::clamp(sqlite3_value_int(values[1]), 0, trusted_places);
    sqlite3_result_double(context, to_stored_amount(from_stored_amount(values[0]).rounded(places)));
}

void like(sqlite3_context* context, int count, sqlite3_value** values) {
    if (any_null(count, values)) return;
    // Every criterion that a clerk leaves empty comes here once for each row.
    const bool matches_all = qstrcmp(reinterpret_cast<const char*>(sqlite3_value_text(values[0])), "%") == 0;
    sqlite3_result_int(context, matches_all || is_like(text_of(values[1]), text_of(values[0])));
}

// PostgreSQL's name for a 64-bit hash of a text, so that one SQL finds on both databases whether a text that
// a list read only to compare it has changed: FNV-1a over its bytes, then mixed so that every bit of it
// counts. Each database compares only with its own fingerprints.
void hash_text(sqlite3_context* context, int count, sqlite3_value** values) {
    if (any_null(count, values)) return;
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(values[0]));
    const int size = sqlite3_value_bytes(values[0]);
    quint64 hash = 0xcbf29ce484222325ULL ^ quint64(sqlite3_value_int64(values[1]));
    for (int i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    sqlite3_result_int64(context, qint64(hash));
}

// An exception must not unwind through SQLite.
template <auto function>
void reporting_errors(sqlite3_context* context, int count, sqlite3_value** values) {
    try {
        function(context, count, values);
    } catch (const Error& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

}  // namespace

double to_stored_amount(const Decimal& amount) {
    return amount.text().toDouble();
}

Decimal from_stored_amount(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_INTEGER) return sqlite3_value_int64(value);
    if (type != SQLITE_FLOAT) return to_decimal(text_of(value));

    const double amount = sqlite3_value_double(value);
    constexpr double exact_limit = 1e15;
    static_assert(stored_digits == 15);
    if (!(std::abs(amount) < 1e18)) throw Error("数值过大，无法计算");
    int places = trusted_places;
    double scale = 1e6;
    for (; places > 0 && std::abs(amount) * scale >= exact_limit; --places) scale /= 10;
    return Decimal::from_units(std::llround(amount * scale), places);
}

void install_exact_functions(sqlite3* db) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "sum", 1, flags, nullptr, nullptr, reporting_errors<add_to_sum>, finish_sum);
    sqlite3_create_function(db, "round", 2, flags, nullptr, reporting_errors<round_exactly>, nullptr,
                            nullptr);
    sqlite3_create_function(db, "like", 2, flags, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(db, "hashtextextended", 2, flags, nullptr, hash_text, nullptr, nullptr);
}
