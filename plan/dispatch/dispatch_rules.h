#pragma once

#include "host/session/numbering.h"
#include "plan/trips/trips.h"
#include "runtime/datawindow/data_store.h"

namespace plan {

inline const Numbering trip_numbering{trip_table, "DB", "yymmddhhmmss", "00"};
inline const Numbering dispatch_note_numbering{trip_table, "CC", "yymmdd", "0000"};

Outcome may_dispatch(Database& db, const QString& order_number);

// A trip number that neither a stored trip nor a row of `trips` has.
QString new_trip_number(Database& db, DataStore& trips);

// Stores the trips of one order and sends their vehicles out; the vehicles of removed trips come back. A
// vehicle that another trip has out is refused, unless the dispatcher ticked it where it showed as out
// (`shown_out`, by plate), and so sends it out again knowingly.
Outcome store_trips(Database& db, DataStore& trips, const QStringList& shown_out = {});
// The same for an order's first dispatch, which also marks the order as dispatched.
Outcome dispatch_order(Database& db, const QString& order_number, DataStore& trips,
                       const QStringList& shown_out = {});

Outcome may_undo_dispatch(Database& db, const QString& order_number);

// What 撤销 takes away with an order, as this desk read it with the list of orders: its trips, with what the
// return reports store on them, and the lines of those reports; and what 删除 takes away, the freight
// document that bears the order's own number, and its lines. Read for the orders that the list has read.
class UndoneAsRead {
public:
    UndoneAsRead();
    void read(const DataStore& orders);
    // Inside the undo's transaction: a refusal by the trip or line, the field and what it holds now, where
    // another window or desk has changed, deleted or added any of it since it was read; done() where it is
    // stored as read, and the undo deletes only what this desk has read.
    Outcome is_stored_as_read(const QString& order_number);
    // The same for the freight document and its lines, which 删除 takes away.
    Outcome is_freight_as_read(const QString& order_number);

private:
    DataStore trips_{"dw_car_dispatch_undone_trips"};
    DataStore report_rows_[std::size(report_pages)];
    DataStore freight_{"dw_car_dispatch_main"};
    DataStore freight_lines_{"dw_car_dispatch_detail"};
};
// Takes back all of an order's trips, as long as none has been audited.
Outcome undo_dispatch(Database& db, const QString& order_number);

Outcome may_delete_freight_rows(Database& db, const QString& order_number);
// Deletes the freight document that bears the order's own number, if there is one.
Outcome delete_freight_rows(Database& db, const QString& order_number);

// What a driver's name earns of a trip's income, as a fraction; 0 unless exactly one wage item has the name.
Value commission_factor(Database& db, const QString& driver);

// The single-vehicle dispatch note: a stored note holds its vehicle for the dispatcher.
Outcome reserve_vehicle(Database& db, DataStore& note);
Outcome may_delete_dispatch_note(Database& db, const QString& trip_number);
Outcome delete_dispatch_note(Database& db, const QString& trip_number);

// A document acts on vehicles and orders only once it is stored, with a plate and a number.
Outcome check_ready_for_posting(DataStore& header);

}  // namespace plan
