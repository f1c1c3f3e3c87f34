#pragma once

#include <QString>
#include <compare>
#include <concepts>
#include <optional>
#include <string_view>

// An exact decimal number. Arithmetic that would not fit throws Error instead of wrapping.
class Decimal {
public:
    Decimal() = default;
    Decimal(std::integral auto whole) : units_(whole) {}

    // from_units(1250, 2) is 12.50.
    static Decimal from_units(__int128 units, int places);
    // Understands a sign, full-width digits and commas that stand between groups of three.
    static std::optional<Decimal> parse(const QString& text);
    // What a database returns: "-12.50". Nothing for any other form, or for more than 18 digits.
    static std::optional<Decimal> parse_stored(std::string_view text);

    int places() const { return places_; }
    // Half away from zero; the result has exactly that many places.
    Decimal rounded(int places) const;
    Decimal truncated() const;
    Decimal without_trailing_zeros() const;
    Decimal abs() const { return units_ < 0 ? -*this : *this; }
    // The inverse of from_units, rounded.
    qint64 units(int places) const;
    QString text() const;

    Decimal operator-() const { return from_units(-units_, places_); }
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other) { return *this += -other; }
    Decimal& operator*=(const Decimal& other);
    // Rounds at the twelfth place.
    Decimal& operator/=(const Decimal& other);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return (a - b).units_ <=> 0;
    }
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a - b).units_ == 0; }

private:
    __int128 units_ = 0;
    int places_ = 0;
};

// Typed text as a number; text that is no number gives 0.
Decimal to_decimal(const QString& text);
