#pragma once

#include "runtime/database/database.h"

namespace wages {

// The wages from the first day to the last: one settlement line for every driver of the register, leavers
// included. It writes nothing, and throws Error rather than leave out what it could not read.
std::vector<Fields> wage_lines(Database& db, QDate first_day, QDate last_day);

// What the wages of those days take from trips, leave and overtime: their sums, driver by driver. Another
// desk may enter, correct or delete a record while a new settlement stands open, whose lines would then miss
// or pay what no later settlement counts again.
std::vector<Values> counted_records(Database& db, QDate first_day, QDate last_day);

// The net pay of all stored lines of a settlement.
Decimal stored_net_pay(Database& db, const QString& number);

Outcome delete_settlement(Database& db, const QString& number);

}  // namespace wages
