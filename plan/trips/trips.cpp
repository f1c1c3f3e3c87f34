/*
 * Reads a trip afresh, deletes its register rows and frees its vehicle, with statements that join
 * whatever transaction the caller has open.
 */
#include "plan/trips/trips.h"

#include "host/words/vehicle_status.h"

namespace plan {

Record stored_trip(Database& db, const Value& number) {
    const auto trip =
        db.one_row("select * from vx_car_Vehicle_management where yw_code = ?", {number}).record;
    if (!trip) throw Error("派车单 " + number.text() + " 不存在，可能已在别处被删除");
    return *trip;
}

void delete_report_rows(Database& db, const Value& trip_number) {
    for (const QString table : {"vx_car_gas_register", "vx_car_Illegal_register", "vx_car_accident_register",
                                "vx_car_roadcard_use"})
        db.execute("delete from " + table + " where yw_code = ?", {trip_number});
}

// The search takes in the trip at hand too, so its row must be gone or no longer out before this
// call.
void release_vehicle(Database& db, const Value& plate) {
    if (db.exists("select 1 from vx_car_Vehicle_management where cp = ? and cc_state = ?",
                  {plate, trip_state::out}))
        return;
    // The old status in the condition leaves a vehicle alone that is in any state but out.
    db.update("table_车辆登记表", {{"车辆状态", vehicle_status::available}}, "车牌号码 = ? and 车辆状态 = ?",
              {plate, vehicle_status::out});
}

// Unlike release_vehicle(), it sets the status whatever it was before.
void bring_vehicle_back(Database& db, const Value& plate, const Value& trip_number) {
    if (db.exists("select 1 from vx_car_Vehicle_management where cp = ? and cc_state = ? and yw_code <> ?",
                  {plate, trip_state::out, trip_number}))
        return;
    set_vehicle_status(db, plate, vehicle_status::available);
}

}  // namespace plan
