/*
 * Lets a date field carry a time of day that its display format may not show. The time is kept in
 * time_of_day_ beside the widget's own date, and the limits in range_, so both can be put back
 * after a change of format.
 */
#include "staffcard/controls/date_picker.h"

DateTime uo_comctl_datetime_nodefault::of_getdatetime() const {
    const QTime shown = displayedSections() & TimeSections_Mask ? time() : time_of_day_;
    // Milliseconds are dropped: 14:05:09.250 is returned as 14:05:09.
    return {date(), shown.addMSecs(-shown.msec())};
}

bool uo_comctl_datetime_nodefault::of_setdatetime(const Value& moment) {
    const QDate day = moment.date();
    if (!day.isValid() || day < minimumDate() || day > maximumDate()) return false;
    time_of_day_ = DateTime(day, moment.time()).time();
    setDate(day);
    if (displayedSections() & TimeSections_Mask) setTime(time_of_day_);
    return true;
}

bool uo_comctl_datetime_nodefault::of_setformat(const QString& format) {
    if (!format.contains('y') && !format.contains('M') && !format.contains('d')) return false;
    // Read before the format changes, because the format shown decides whether the time comes from
    // the widget or from time_of_day_.
    const DateTime held = of_getdatetime();
    setDisplayFormat(format);
    // Qt narrows the range to what the earlier format could show.
    of_setrange(range_.first, range_.second);
    return of_setdatetime(held);
}

bool uo_comctl_datetime_nodefault::of_setrange(const Value& first, const Value& last) {
    if (first > last) return false;
    range_ = {first, last};
    clearMinimumDateTime();
    clearMaximumDateTime();
    if (!first.is_null()) setMinimumDate(first.date());
    if (!last.is_null()) setMaximumDate(last.date());
    return true;
}
