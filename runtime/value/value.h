#pragma once

#include <QByteArray>
#include <QString>
#include <iosfwd>
#include <variant>
#include <vector>

#include "runtime/value/datetime.h"
#include "runtime/value/decimal.h"

// In the order of Value's alternatives.
enum class Type { null, truth, integer, decimal, text, date, time, datetime, blob };

// What a cell, a database field or an expression holds. It may be null, and null is not empty text.
class Value {
public:
    Value() = default;
    Value(int number) : data_(qint64(number)) {}
    Value(qint64 number) : data_(number) {}
    Value(const Decimal& number) : data_(number) {}
    Value(const char* text) : data_(QString::fromUtf8(text)) {}
    Value(QString text) : data_(std::move(text)) {}
    Value(QDate date) : data_(date.isValid() ? Data(date) : Data()) {}
    Value(QTime time) : data_(time.isValid() ? Data(time) : Data()) {}
    Value(DateTime moment) : data_(moment) {}
    Value(QByteArray bytes) : data_(std::move(bytes)) {}
    Value(double) = delete;  // Amounts are exact.
    static Value truth(bool holds);

    Type type() const { return Type(data_.index()); }
    bool is_null() const { return type() == Type::null; }
    bool is_number() const { return type() == Type::integer || type() == Type::decimal; }
    bool is_moment() const { return type() == Type::date || type() == Type::datetime; }
    // Null, empty, or nothing but blanks.
    bool is_blank() const;
    bool is_true() const;

    // These never fail: null gives "", 0 or an invalid date, and so does text that reads as none.
    QString text() const;
    Decimal decimal() const;
    qint64 integer() const { return decimal().truncated().units(0); }
    QDate date() const;
    QTime time() const;
    std::optional<DateTime> datetime() const;
    QByteArray bytes() const;

    Value or_else(const Value& fallback) const { return is_null() ? fallback : *this; }

    // Null spreads through arithmetic; + joins when either side is text; dividing by 0 gives null.
    friend Value operator+(const Value& a, const Value& b) { return a.calculate('+', b); }
    friend Value operator-(const Value& a, const Value& b) { return a.calculate('-', b); }
    friend Value operator*(const Value& a, const Value& b) { return a.calculate('*', b); }
    friend Value operator/(const Value& a, const Value& b) { return a.calculate('/', b); }

    // Null is neither below, above nor equal to a value, so `state != "Y"` holds for a null state.
    // Text is read as a number or a date when the other side is one.
    std::partial_ordering operator<=>(const Value& other) const;
    // Unlike in SQL and in expressions, two nulls are the same here.
    bool operator==(const Value& other) const { return is_null() ? other.is_null() : (*this <=> other) == 0; }

private:
    Value calculate(char operation, const Value& other) const;

    using Data =
        std::variant<std::monostate, bool, qint64, Decimal, QString, QDate, QTime, DateTime, QByteArray>;
    Data data_;
};

using Values = std::vector<Value>;

inline const Value null;

std::ostream& operator<<(std::ostream& out, const Value& value);
