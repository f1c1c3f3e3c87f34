#pragma once

#include "runtime/database/database.h"

namespace wages {

// The wages from the first day to the last: one settlement line for every driver of the register, leavers
// included. It writes nothing, and throws Error rather than leave out what it could not read.
std::vector<Fields> wage_lines(Database& db, QDate first_day, QDate last_day);

// The net pay of all stored lines of a settlement.
Decimal stored_net_pay(Database& db, const QString& number);

Outcome delete_settlement(Database& db, const QString& number);

}  // namespace wages
