#pragma once

#include "runtime/database/database.h"
#include "runtime/datawindow/data_store.h"
#include "runtime/value/value.h"

// A driver of the register (ba_car_driver_info) who has left keeps his row, marked in `quit`.
inline bool is_driver_in_service(const Value& quit) {
    return quit.is_null() || quit == "N";
}

// The month's wages find trips, leave and overtime by the driver's name, so a record must name a driver of
// the register: one deleted or renamed while the form was open would never be paid or deducted. The refusal
// carries the field that holds the name, where the clerk chooses another.
inline Outcome may_record_for(Database& db, const Row& record, const QString& column) {
    const Value driver = record[column];
    if (driver.text().trimmed().isEmpty() ||
        db.exists("select 1 from ba_car_driver_info where driver = ?", {driver}))
        return done();
    return refusal_at(record.place(column), "讯息",
                      "驾驶员“" + driver.text() + "”不在驾驶员档案中，请从列表中选择！");
}
