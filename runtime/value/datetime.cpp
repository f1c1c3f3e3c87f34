/*
 * Holds a moment as a single count: its Julian day times the milliseconds of a day, plus the
 * milliseconds since midnight. New counts pass through the private constructor, whose range check
 * keeps them positive, so date() and time() can split them by plain division and remainder. Typed
 * text is matched by regular expressions, while stored text is read at fixed positions.
 */
#include "runtime/value/datetime.h"

#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <limits>

#include "runtime/value/error.h"
#include "runtime/value/text.h"

namespace {

constexpr qint64 milliseconds_per_day = 86'400'000;
// Joins the two day counts in use: std::chrono counts from 1970-01-01, QDate by Julian day.
constexpr qint64 julian_day_of_1970 = 2'440'588;

// The number written at that place; places beyond the end count as zeros, anything but digits as -1.
int digits_at(std::string_view text, size_t from, size_t count) {
    int number = 0;
    for (size_t i = from; i < from + count; ++i) {
        // The zeros fill up on the right, so a fraction of "5" reads as 500 milliseconds and a
        // date without a time as midnight.
        const char digit = i < text.size() ? text[i] : '0';
        if (digit < '0' || digit > '9') return -1;
        number = number * 10 + (digit - '0');
    }
    return number;
}

// The moments that the books keep and write as text: the years 1 to 9999, whose ISO text has four digits.
const qint64 first_kept = QDate(1, 1, 1).toJulianDay() * milliseconds_per_day;
const qint64 after_last_kept = (QDate(9999, 12, 31).toJulianDay() + 1) * milliseconds_per_day;

}  // namespace

DateTime::DateTime(qint64 milliseconds) : milliseconds_(milliseconds) {
    if (milliseconds < first_kept || milliseconds >= after_last_kept)
        throw Error("日期超出了账里能记的范围（公元1年到9999年）");
}

// An invalid date is turned into the lowest number, which the range check refuses with the same
// Error as a day out of range.
DateTime::DateTime(QDate date, QTime time)
    : DateTime(date.isValid() ? date.toJulianDay() * milliseconds_per_day + time.msecsSinceStartOfDay()
                              : std::numeric_limits<qint64>::min()) {}

DateTime DateTime::from_milliseconds(qint64 milliseconds) {
    return DateTime(milliseconds);
}

DateTime DateTime::after(QDate last_day) {
    return DateTime(last_day).later_by(milliseconds_per_day);
}

DateTime DateTime::later_by(qint64 milliseconds) const {
    // Only the upper end is capped; a negative step to before the year 1 still throws.
    return DateTime(std::min(milliseconds_ + milliseconds, after_last_kept - 1));
}

std::optional<DateTime> DateTime::parse(const QString& text) {
    // The branch reset (?| gives both forms the same group numbers: 1 to 3 for the date and 4 for
    // the time.
    static const QRegularExpression form(
        R"(^(?|(\d{4})[-/.年](\d{1,2})[-/.月](\d{1,2})日?|(\d{4})(\d\d)(\d\d))(?:[ T]+(.+))?$)");
    const auto parts = form.match(half_width(text).trimmed());
    // Without a match the groups are empty and read as 0, which makes an invalid date, so the test
    // below covers that too.
    const QDate date(parts.captured(1).toInt(), parts.captured(2).toInt(), parts.captured(3).toInt());
    const auto time = parts.captured(4).isEmpty() ? QTime(0, 0) : parse_time(parts.captured(4));
    if (!date.isValid() || date.year() < 1753 || !time) return {};
    return DateTime(date, *time);
}

std::optional<DateTime> DateTime::parse_stored(std::string_view text) {
    using namespace std::chrono;
    const int y = digits_at(text, 0, 4), m = digits_at(text, 5, 2), d = digits_at(text, 8, 2);
    const int h = digits_at(text, 11, 2), min = digits_at(text, 14, 2), s = digits_at(text, 17, 2);
    const int fraction = digits_at(text, 20, 3);
    // -1 has every bit set, so a single bad field makes the combined number negative. Empty text
    // reads as year 0 and gives nothing.
    if ((y | m | d | h | min | s | fraction) < 0 || y < 1) return {};
    const year_month_day date = year(y) / m / d;
    if (!date.ok()) return {};
    const qint64 day = sys_days(date).time_since_epoch().count() + julian_day_of_1970;
    return from_milliseconds(day * milliseconds_per_day + ((h * 60 + min) * 60 + s) * 1000 + fraction);
}

QDate DateTime::date() const {
    return QDate::fromJulianDay(milliseconds_ / milliseconds_per_day);
}

QTime DateTime::time() const {
    return QTime::fromMSecsSinceStartOfDay(int(milliseconds_ % milliseconds_per_day));
}

QString DateTime::stored_text() const {
    return date().toString(Qt::ISODate) + ' ' + time().toString(Qt::ISODateWithMs);
}

std::optional<QTime> parse_time(const QString& text) {
    static const QRegularExpression form(
        R"(^(?|(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,6}))?)?|(\d\d)(\d\d))$)");
    const auto parts = form.match(half_width(text).trimmed());
    // The fraction is padded or cut to three digits: "5" becomes 500 and "123456" becomes 123.
    const QTime time(parts.captured(1).toInt(), parts.captured(2).toInt(), parts.captured(3).toInt(),
                     parts.captured(4).leftJustified(3, '0', true).toInt());
    // hasMatch is needed here: a failed match reads as 0:00, which is a valid time.
    if (!parts.hasMatch() || !time.isValid()) return {};
    return time;
}
