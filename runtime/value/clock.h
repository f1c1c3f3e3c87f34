#pragma once

#include <functional>
#include <optional>

#include "runtime/value/datetime.h"

// The two things that make one run differ from the next. Tests pin them.

DateTime workstation_now();
QDate today();
// From 1 to `highest`.
int random_number(int highest);

// A pinned clock also stands in for the database server's.
inline std::optional<DateTime> pinned_clock;
inline std::function<int(int highest)> pinned_random;
