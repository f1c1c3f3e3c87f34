#pragma once

#include "runtime/database/database.h"
#include "runtime/datawindow/data_store.h"

namespace wages {

// Leave and overtime are recorded alike: so many days at the driver's daily rate.
struct Attendance {
    const char* name;  // As clerks call the records.
    const char* table;
    const char* amount_column;
    const char* rate_column;  // Among the driver's wage items.
};

constexpr Attendance leave{"请假", "vx_ysgl_driver_leave", "debitprice", "缺勤工资"};
constexpr Attendance overtime{"加班", "vx_ysgl_driver_overtime", "overtimeprice", "加班补贴"};

// Six digits, one more than the greatest.
QString next_record_number(Database& db, const Attendance& kind);

// 0 unless exactly one row of wage items bears that name; null when the rate was left empty.
Value daily_rate(Database& db, const Attendance& kind, const Value& driver);

// Refused on a day whose wages are settled.
Outcome delete_record(Database& db, const Attendance& kind, const Value& xh);

// A settlement counts the records of its days once, when it is made: a record entered, changed or deleted
// on one of those days afterwards would never be paid or deducted, or would leave the settlement wrong.
// The clerk deletes the settlement first, and settles the days again.
Outcome may_change_day(Database& db, const Attendance& kind, const Value& day);
// The same for a record about to be stored: what the wages count of it is its day, driver and amount.
Outcome may_store_record(Database& db, const Attendance& kind, const Row& record);

}  // namespace wages
