#pragma once

#include "host/controls/controls.h"

// The date picker of the document forms. It always holds a date, and keeps the time of day that it was given.
class uo_comctl_datetime_nodefault : public uo_comctl_datetime {
public:
    DateTime of_getdatetime() const;
    // False, and nothing changes, for null or a day outside the picker's range.
    bool of_setdatetime(const Value& moment);
    // "yyyy年M月d日 HH:mm". False, and nothing changes, for a format that shows no date.
    bool of_setformat(const QString& format);

    // The first and last day on offer; null is no limit. False when the first is after the last.
    bool of_setrange(const Value& first, const Value& last);
    std::pair<Value, Value> of_getrange() const { return range_; }
};
