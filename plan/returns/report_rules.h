#pragma once

#include "runtime/datawindow/data_store.h"

namespace plan {

// One of the four kinds of rows that hang on a trip: fuel, violations, accidents, road cards.
struct Register {
    DataStore* rows;
    QString deciding_column;  // A row that leaves it blank is dropped, if nothing was typed on it.
    QString trip_column;      // Which of the trip's costs is the sum of these rows, if any.
};

// Refuses a trip that has come back and been audited.
Outcome may_start_report(Database& db, const QString& trip_number);
// Refuses once finance has begun to settle the trip's freight bill.
Outcome may_modify_report(Database& db, const QString& trip_number);
// The audit list is stricter: it leaves a trip that is still out to the clerk who reports it.
Outcome may_modify_returned_report(Database& db, const QString& trip_number);

// Dates a new report, and gives the trip an equal share of its order's total, if it has an order.
void preset_report(Database& db, const Row& trip, const QString& order_number);

// Stores the trip's row and its registers, with totals worked out afresh. An audited report may still be
// corrected, but not in what it puts on the cards: the rows must go on showing what the audit charged.
Outcome store_report(Database& db, DataStore& header, const std::vector<Register>& registers);

Outcome may_delete_trip(Database& db, const QString& trip_number);
// Deletes the trip with its report, and hands its order and its vehicle back to the dispatcher.
Outcome delete_trip(Database& db, const QString& trip_number);

// A transport is on record with both its order and its trip, or not at all. The refusal names the missing
// half.
Outcome check_transport_complete(Database& db, const Row& trip);

}  // namespace plan
