#pragma once

#include "host/controls/controls.h"
#include "runtime/value/clock.h"

// The date picker of the document forms. It always holds a date, and keeps the time of day that it was given.
class uo_comctl_datetime_nodefault : public uo_comctl_datetime {
public:
    DateTime of_getdatetime() const { return {date(), time_of_day_}; }
    // False, and nothing changes, for null or a day outside the picker's range.
    bool of_setdatetime(const Value& moment);

private:
    QTime time_of_day_ = workstation_now().time();
};
