#pragma once

#include <sqlite3.h>

#include "runtime/value/decimal.h"

// SQLite has no decimal type. An amount is kept as the nearest double, so that the plain sqlite3 shell
// shows it as a number, and is turned back into the exact decimal before anything is done with it.

double to_stored_amount(const Decimal& amount);
Decimal from_stored_amount(sqlite3_value* value);

// Replaces sum(), round() and LIKE by versions that answer as PostgreSQL and the expressions do, and gives
// SQLite the hash of a text that PostgreSQL has (hashtextextended).
void install_exact_functions(sqlite3* db);
