#pragma once

#include "runtime/database/database.h"

namespace wages {

// Leave and overtime are recorded alike: so many days at the driver's daily rate.
struct Attendance {
    const char* table;
    const char* amount_column;
    const char* rate_column;  // Among the driver's wage items.
};

constexpr Attendance leave{"vx_ysgl_driver_leave", "debitprice", "缺勤工资"};
constexpr Attendance overtime{"vx_ysgl_driver_overtime", "overtimeprice", "加班补贴"};

// Six digits, one more than the greatest.
QString next_record_number(Database& db, const Attendance& kind);

// 0 unless exactly one row of wage items bears that name; null when the rate was left empty.
Value daily_rate(Database& db, const Attendance& kind, const Value& driver);

Outcome delete_record(Database& db, const Attendance& kind, const Value& xh);

// The month's wages find leave and overtime by the driver's name, so a record must name a driver of the
// register: one renamed while the form was open would never be paid or deducted.
Outcome may_record_for(Database& db, const Value& driver);

}  // namespace wages
