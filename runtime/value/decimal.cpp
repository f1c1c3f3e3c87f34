/*
 * Stores a number as a 128-bit integer of units and a count of decimal places, so 12.50 is 1250
 * with 2. Sums and comparisons first bring both sides to the larger count of places, products add
 * the counts, and quotients scale the dividend up beforehand. Most of this goes through rounded(),
 * which multiplies with an overflow check to gain places and divides, half away from zero, to lose
 * them.
 */
#include "runtime/value/decimal.h"

#include <algorithm>
#include <limits>

#include "runtime/value/error.h"
#include "runtime/value/text.h"

namespace {

constexpr int most_places = 18;
// Limits typed text, leading zeros included. 28 digits stay far below the 128-bit limit of about
// 1.7 × 10^38, so parse can add them up unchecked.
constexpr int most_digits = 28;
constexpr int quotient_places = 12;

[[noreturn]] void too_large() {
    throw Error("数值过大，无法计算");
}

__int128 product(__int128 a, __int128 b) {
    __int128 result;
    if (__builtin_mul_overflow(a, b, &result)) too_large();
    return result;
}

__int128 shifted(__int128 units, int digits) {
    while (digits-- > 0) units = product(units, 10);
    return units;
}

// Division cuts toward zero, then a rest of at least half moves the result one further out: -125 /
// 10 gives -12, rest 5, so -13. The direction comes from the operands because a quotient of 0 has
// no sign. Comparing with size(b) - rest avoids doubling the rest, which could overflow.
template <class Integer>
Integer rounded_quotient(Integer a, Integer b) {
    const auto size = [](Integer n) { return n < 0 ? -n : n; };
    const Integer rest = size(a % b);
    const int away = (a < 0) == (b < 0) ? 1 : -1;
    return a / b + (rest >= size(b) - rest ? away : 0);
}

// The lowest qint64 is left out, since rounded_quotient negates negative numbers.
bool fits_64_bits(__int128 units) {
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    return units <= limit && units >= -limit;
}

// "1,5" is more likely a slip for 1.5 than a way to write 15.
bool is_grouped_by_threes(const QString& whole) {
    const QStringList groups = whole.split(',');
    // "1,234,567" passes; "1234,567" and ",234" do not.
    return !groups.first().isEmpty() && groups.first().size() <= 3 &&
           std::all_of(groups.begin() + 1, groups.end(), [](const QString& g) { return g.size() == 3; });
}

}  // namespace

Decimal Decimal::from_units(__int128 units, int places) {
    Decimal number;
    number.units_ = units;
    number.places_ = places;
    return number;
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    QString rest = half_width(text).trimmed();
    const bool negative = rest.startsWith('-');
    if (negative || rest.startsWith('+')) rest.remove(0, 1);

    const qsizetype point = rest.indexOf('.');
    // Without a point the index is -1, and left(-1) returns the whole text.
    QString whole = rest.left(point);
    const QString fraction = point < 0 ? QString() : rest.mid(point + 1);
    if (whole.contains(',') && !is_grouped_by_threes(whole)) return {};
    const QString digits = whole.remove(',') + fraction;
    // ".5" and "5." are both numbers, but a lone "." has no digits.
    if (digits.isEmpty() || digits.size() > most_digits || fraction.size() > most_places) return {};

    __int128 units = 0;
    for (const QChar digit : digits) {
        if (digit < '0' || digit > '9') return {};
        units = units * 10 + (digit.unicode() - '0');
    }
    return from_units(negative ? -units : units, int(fraction.size()));
}

std::optional<Decimal> Decimal::parse_stored(std::string_view text) {
    const bool negative = text.starts_with('-');
    // Removes one character or none, as the flag counts as 1 or 0.
    text.remove_prefix(negative);
    qint64 units = 0;
    int digits = 0, point = -1;
    // `point` holds the number of digits before the point: "-12.50" ends with 4 digits and point
    // 2, so 2 places. The limit of 18 digits keeps `units` from overflowing.
    for (const char letter : text) {
        if (letter == '.' && point < 0)
            point = digits;
        else if (letter >= '0' && letter <= '9' && ++digits <= std::numeric_limits<qint64>::digits10)
            units = units * 10 + (letter - '0');
        else
            return {};
    }
    if (digits == 0) return {};
    return from_units(negative ? -units : units, point < 0 ? 0 : digits - point);
}

Decimal Decimal::rounded(int places) const {
    if (places >= places_) return from_units(shifted(units_, places - places_), places);
    const __int128 divisor = shifted(1, places_ - places);
    // The processor divides 64 bits by itself, and nearly every amount fits them.
    if (fits_64_bits(units_) && fits_64_bits(divisor))
        return from_units(rounded_quotient(qint64(units_), qint64(divisor)), places);
    return from_units(rounded_quotient(units_, divisor), places);
}

Decimal Decimal::truncated() const {
    return from_units(units_ / shifted(1, places_), 0);
}

Decimal Decimal::without_trailing_zeros() const {
    Decimal number = *this;
    for (; number.places_ > 0 && number.units_ % 10 == 0; --number.places_) number.units_ /= 10;
    return number;
}

qint64 Decimal::units(int places) const {
    const __int128 units = places == places_ ? units_ : rounded(places).units_;
    if (!fits_64_bits(units)) too_large();
    return qint64(units);
}

QString Decimal::text() const {
    QString text;
    // Runs until there is one digit more than the places, so that 5 units with 2 places become
    // "005" and then "0.05", and zero still prints a digit.
    for (__int128 rest = abs().units_; rest > 0 || text.size() <= places_; rest /= 10)
        text.prepend(QChar('0' + int(rest % 10)));
    if (places_ > 0) text.insert(text.size() - places_, '.');
    return units_ < 0 ? '-' + text : text;
}

Decimal& Decimal::operator+=(const Decimal& other) {
    const int places = std::max(places_, other.places_);
    if (__builtin_add_overflow(rounded(places).units_, other.rounded(places).units_, &units_)) too_large();
    places_ = places;
    return *this;
}

Decimal& Decimal::operator*=(const Decimal& other) {
    // The exact product has to fit 128 bits even when it is then rounded to 18 places.
    const Decimal exact = from_units(product(units_, other.units_), places_ + other.places_);
    return *this = exact.rounded(std::min(exact.places_, most_places));
}

Decimal& Decimal::operator/=(const Decimal& other) {
    if (other.units_ == 0) throw Error("除数不能为零");
    // The extra places of the divisor cancel out, leaving twelve: for 1 / 0.3, 10^13 / 3 gives
    // 3333333333333 units, which is 3.333333333333.
    const __int128 dividend = rounded(quotient_places + other.places_).units_;
    return *this =
               from_units(rounded_quotient(dividend, other.units_), quotient_places).without_trailing_zeros();
}

Decimal to_decimal(const QString& text) {
    return Decimal::parse(text).value_or(0);
}
