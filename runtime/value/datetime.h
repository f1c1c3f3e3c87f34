#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <compare>
#include <optional>
#include <string_view>

// A moment on the office's wall clock, to the millisecond. It has no time zone. It is always a moment that
// the books can keep, in the years 1 to 9999: one made of no date, or of a day outside them, throws Error, so
// that it never reaches a statement as a date of no year.
class DateTime {
public:
    DateTime(QDate date, QTime time = QTime(0, 0));

    static DateTime from_milliseconds(qint64 milliseconds);
    // Where a range of whole days up to `last_day` ends, as `yw_date < ?`: the start of the next day. The
    // books keep no day after 9999-12-31, the last that a clerk may enter, so a range up to it ends at the
    // last moment that they keep, and holds that day as any other.
    static DateTime after(QDate last_day);
    // This moment so much later, as the end of a range that holds its last second whole: up to the last
    // moment that the books keep.
    DateTime later_by(qint64 milliseconds) const;
    // The days that a clerk may enter, typed, picked from a calendar or moved to by a key: those that a typed
    // date may be.
    static QDate first_day_entered() { return {1753, 1, 1}; }
    static QDate last_day_entered() { return {9999, 12, 31}; }
    static bool may_be_entered(QDate day) {
        return day.isValid() && day >= first_day_entered() && day <= last_day_entered();
    }
    // What a clerk types: 2024-1-5, 2024/01/05 8:30, 2024年1月5日, 20240105.
    static std::optional<DateTime> parse(const QString& text);
    // What a database returns: "2024-01-05 08:30:00", with or without a fraction.
    static std::optional<DateTime> parse_stored(std::string_view text);

    QDate date() const;
    QTime time() const;
    qint64 milliseconds() const { return milliseconds_; }
    // Always with milliseconds, so that stored moments also compare rightly as text.
    QString stored_text() const;

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(qint64 milliseconds);

    qint64 milliseconds_;
};

// 8:30, 08:30:15 or 0830.
std::optional<QTime> parse_time(const QString& text);
