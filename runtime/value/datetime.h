#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <compare>
#include <optional>
#include <string_view>

// A moment on the office's wall clock, to the millisecond. It has no time zone.
class DateTime {
public:
    DateTime() = default;
    DateTime(QDate date, QTime time = QTime(0, 0));

    static DateTime from_milliseconds(qint64 milliseconds);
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
    qint64 milliseconds_ = 0;
};

// 8:30, 08:30:15 or 0830.
std::optional<QTime> parse_time(const QString& text);
