/*
 * Converts a value of one kind into the others and builds arithmetic and comparison on those
 * conversions. Each reader switches on the kind held and falls back to an empty result where that
 * kind has no such reading. Text serves as the common form: dates and times reach it through
 * format, and bytes and the parsing of times start from it. Comparison picks one kind for both
 * sides, then converts each to it.
 */
#include "runtime/value/value.h"

#include <ostream>

#include "runtime/value/format.h"
#include "runtime/value/text.h"

namespace {

// Two unreadable sides are unordered as well, so they are not equal to each other.
template <class T>
std::partial_ordering compare_if_both(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return std::partial_ordering::unordered;
    return *a <=> *b;
}

// Unlike decimal(), this keeps text that is no number apart from 0, so such text does not equal 0
// in a comparison.
std::optional<Decimal> as_number(const Value& value) {
    return value.is_number() ? value.decimal() : Decimal::parse(value.text());
}

std::optional<int> as_time_of_day(const Value& value) {
    const QTime time = value.time();
    return time.isValid() ? std::optional(time.msecsSinceStartOfDay()) : std::nullopt;
}

}  // namespace

// Assigned to the variant directly, since Value(true) would pick the int constructor and hold the
// integer 1.
Value Value::truth(bool holds) {
    Value value;
    value.data_ = holds;
    return value;
}

bool Value::is_blank() const {
    return is_null() || (type() == Type::text && text().trimmed().isEmpty());
}

bool Value::is_true() const {
    return type() == Type::truth ? std::get<bool>(data_) : decimal() != 0;
}

QString Value::text() const {
    switch (type()) {
        case Type::truth: return is_true() ? "true" : "false";
        case Type::integer: return QString::number(std::get<qint64>(data_));
        case Type::decimal: return decimal().text();
        case Type::text: return std::get<QString>(data_);
        case Type::date: return format(*this, "[shortdate]");
        case Type::time: return format(*this, "[time]");
        case Type::datetime: return format(*this, "[shortdate] [time]");
        default: return {};
    }
}

Decimal Value::decimal() const {
    switch (type()) {
        case Type::truth: return int(is_true());
        case Type::integer: return std::get<qint64>(data_);
        case Type::decimal: return std::get<Decimal>(data_);
        case Type::text: return to_decimal(text());
        default: return 0;
    }
}

std::optional<DateTime> Value::datetime() const {
    switch (type()) {
        case Type::date: return DateTime(std::get<QDate>(data_));
        case Type::datetime: return std::get<DateTime>(data_);
        case Type::text: return DateTime::parse(text());
        default: return {};
    }
}

QDate Value::date() const {
    const auto moment = datetime();
    return moment ? moment->date() : QDate();
}

QTime Value::time() const {
    if (type() == Type::time) return std::get<QTime>(data_);
    const auto moment = datetime();
    // Text such as "08:30" that reads as no full moment is tried as a time alone.
    return moment ? moment->time() : parse_time(text()).value_or(QTime());
}

QByteArray Value::bytes() const {
    return type() == Type::blob ? std::get<QByteArray>(data_) : text().toUtf8();
}

Value Value::calculate(char operation, const Value& other) const {
    if (is_null() || other.is_null()) return {};
    // Must come before the conversion to numbers: "1" + 2 is "12", while "1" - 2 is -1.
    if (operation == '+' && (type() == Type::text || other.type() == Type::text))
        return text() + other.text();
    const Decimal a = decimal(), b = other.decimal();
    switch (operation) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        default: return b == 0 ? Value() : Value(a / b);
    }
}

// The order of these tests decides the reading. A time against a datetime compares the time of day
// alone, and a number against a date is unordered, as a number has no datetime(). Two texts stay
// text even when both look like numbers, so "10" comes before "9".
std::partial_ordering Value::operator<=>(const Value& other) const {
    const auto either = [&](Type wanted) { return type() == wanted || other.type() == wanted; };
    if (either(Type::null)) return std::partial_ordering::unordered;
    if (either(Type::truth)) return is_true() <=> other.is_true();
    if (either(Type::blob)) return bytes().compare(other.bytes()) <=> 0;
    if (either(Type::time)) return compare_if_both(as_time_of_day(*this), as_time_of_day(other));
    if (is_moment() || other.is_moment()) return compare_if_both(datetime(), other.datetime());
    if (is_number() || other.is_number()) return compare_if_both(as_number(*this), as_number(other));
    return compare_text(text(), other.text());
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    if (value.is_null()) return out << "null";
    // A blob's text() is empty, so its size is shown instead.
    if (value.type() == Type::blob) return out << value.bytes().size() << " bytes";
    return out << '"' << value.text().toStdString() << '"';
}
