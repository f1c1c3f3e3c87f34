#include "staffcard/controls/date_picker.h"

bool uo_comctl_datetime_nodefault::of_setdatetime(const Value& moment) {
    const QDate day = moment.date();
    if (!day.isValid() || day < minimumDate() || day > maximumDate()) return false;
    setDate(day);
    time_of_day_ = moment.time();
    return true;
}
