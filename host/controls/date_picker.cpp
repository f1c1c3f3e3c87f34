/*
 * Passes a day and a time of day between the picker and its forms, and checks a moment, a format
 * or a range before it changes anything.
 */
#include "host/controls/date_picker.h"

DateTime uo_comctl_datetime_nodefault::of_getdatetime() const {
    return {date(), moment().time().addMSecs(-moment().time().msec())};
}

bool uo_comctl_datetime_nodefault::of_setdatetime(const Value& moment) {
    if (!is_on_offer(moment.date())) return false;
    hold({moment.date(), moment.time()});
    return true;
}

bool uo_comctl_datetime_nodefault::of_setformat(const QString& format) {
    if (!format.contains('y') && !format.contains('M') && !format.contains('d')) return false;
    format_ = format;
    discard_text();
    return true;
}

void uo_comctl_datetime_nodefault::copy_date_to(const Row& row, const QString& column) const {
    if (!isHidden() && row[column].date() != date()) row.set(column, date());
}

bool uo_comctl_datetime_nodefault::of_setrange(const Value& first, const Value& last) {
    if (first > last) return false;
    range_ = {first, last};
    // A day left outside the new range moves to its nearer end: with the 5th to the 10th, the 3rd
    // becomes the 5th and the 12th the 10th.
    if (!is_on_offer(date())) setDate(Value(date()) < first ? first.date() : last.date());
    return true;
}
