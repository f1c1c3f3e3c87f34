#pragma once

#include "runtime/datawindow/data_store.h"

// Something that happens to a vehicle outside any order. It is recorded and may change the vehicle's
// status; it raises no bill.
struct VehicleEvent {
    QString title;  // Also stored as the event's kind.
    QString data_object;
    const char* from_status = nullptr;  // Both are nullptr when the status is left alone.
    const char* to_status = nullptr;
};

// `form` holds the one new row of the event.
Outcome record_vehicle_event(Database& db, const VehicleEvent& event, DataStore& form);
