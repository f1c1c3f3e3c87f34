#pragma once

#include "runtime/datawindow/data_store.h"

// The figures that a return report works out for itself. None of this touches the database.
namespace plan {

// Sets the trip's total cost and its profit from the costs that the row holds.
void work_out_profit(const Row& trip);
// The same, after the main driver's commission at its rate, where it has one, of the income that the row
// holds.
void work_out_from_income(const Row& trip);

// For each keystroke: `column` does not hold `typed` yet, but what depends on it follows at once.
void follow_trip_typing(const Row& trip, const QString& column, const Decimal& typed);
void follow_fuel_typing(const Row& fuel, const QString& column, const Decimal& typed);
// A register's lines add up to one of the trip's costs (`cost`), and so to its total: both follow the lines'
// 金额 as they are typed, `typed` standing for that of `line`, so that a line that takes them past what they
// keep is refused where it is typed. The save adds up the stored lines again.
void follow_register_typing(const Row& trip, const QString& cost, const std::vector<Row>& lines,
                            const Row& line = {}, const Decimal& typed = {});

}  // namespace plan
