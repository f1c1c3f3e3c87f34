#pragma once

#include <functional>

#include "runtime/value/clock.h"
#include "runtime/value/value.h"
#include "runtime/view/line_field.h"

// A field that always holds a date, at first today's. The date is typed whole, as into a date cell, picked
// from the calendar, or moved by a day with Up and Down. Typed text is pending until it is accepted.
class DatePicker : public LineField {
public:
    DatePicker();

    QDate date() const { return moment_.date(); }
    void setDate(QDate day);

    // Hears what the user has entered: a day, or a moment where the time is shown. False takes it back.
    std::function<bool(const Value&)> on_picked;
    // What a refusal calls the field that it stands in for, if any.
    QString field_name;

    bool has_pending_text() const { return text() != shown(); }
    // False, after telling the user, when the text is no date.
    bool accept_text();
    // Leaves text that is no date pending, without a word.
    void accept_text_if_date();
    void discard_text() { hold(moment_); }
    void set_locked(bool locked);

    QSize sizeHint() const override;

protected:
    const DateTime& moment() const { return moment_; }
    void hold(const DateTime& moment);
    bool is_on_offer(QDate day) const;

    QString format_ = "yyyy-MM-dd";
    std::pair<Value, Value> range_;  // The first and last day on offer; null is no limit.

private:
    QString shown() const;
    bool shows_time() const { return format_.contains('h', Qt::CaseInsensitive); }
    bool shows_day() const { return format_.contains('d'); }
    std::optional<DateTime> typed() const;
    QString label_text() const;
    bool pick(const DateTime& moment);
    void drop_down();
    void select_from_year() { setSelection(int(text().size()), -int(text().size())); }
    bool handle_key(const QKeyEvent& key);
    bool event(QEvent* event) override;

    DateTime moment_ = workstation_now();
    QAction* calendar_button_;
};

// A field that holds a time of day, shown as 09:15:00. The time is typed whole, as 09:15:00 or 09:15,
// whatever part of it the cursor is in; Tab goes on to the next field.
class TimePicker : public DatePicker {
public:
    explicit TimePicker(QTime time);

    QTime time() const { return moment().time(); }
};
