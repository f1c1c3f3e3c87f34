#pragma once

#include "runtime/datawindow/data_store.h"

// The figures that a return report works out for itself. None of this touches the database.
namespace plan {

// Sets the trip's total cost and its profit from the costs that the row holds.
void work_out_profit(const Row& trip);

// For each keystroke: `column` does not hold `typed` yet, but what depends on it follows at once.
void follow_trip_typing(const Row& trip, const QString& column, const Decimal& typed);
void follow_fuel_typing(const Row& fuel, const QString& column, const Decimal& typed);

}  // namespace plan
