#pragma once

#include <functional>
#include <map>

#include "runtime/database/database.h"

// A driver's standing wage items (table_工资项目设置表), which every wage settlement pays while he is in
// service, and what a settlement can keep of them.

// Of the wage items, these are a month's: a settlement pays each by the calendar days of each month that its
// range covers, so that a month's is paid once however the month is split.
inline const QStringList monthly_wage_items{"基本工资", "房租补贴", "伙食补贴", "话费补贴", "其他补贴",
                                            "奖励",     "借支欠款", "公积金",   "其他"};
// What a settlement takes off the pay.
inline const QStringList wage_deductions{"借支欠款", "缺勤工资", "公积金", "其他"};

// A driver's standing items of a month, as a settlement pays them before trips, overtime and leave.
Decimal month_of_wage_items(const std::function<Decimal(const QString& item)>& item_of);

// Each stored row of items, by its 序号, with the driver's code and name. A driver who has left is paid his
// items too, by a settlement whose days hold a trip, leave or overtime of his: every row counts.
std::map<QString, Record> stored_wage_items(Database& db);

// One row's month past what a line's 实发工资 keeps, or all rows' past what 结算金额 keeps: the refusal, as
// "实发工资：由“基本工资”和“房租补贴”算出 120,000,000,000.00，超过了工资结算最多能记的 99,999,999,999.99".
// Empty when both keep within.
QString wage_items_past_limit_of(const std::function<Decimal(const QString& item)>& own_items,
                                 const std::vector<Decimal>& all_months);

// Inside the transaction of a save that brings a driver into the month's settlements, a new one or one back
// in service: where his stored items, or all of them with his, could never be settled, as older books may
// hold them, the refusal that names him and his items, which stands in `place`. Others' items that already
// pass without his are no fault of this save.
Outcome driver_wage_items_fit(Database& db, const Value& code, const Outcome::Place& place);
