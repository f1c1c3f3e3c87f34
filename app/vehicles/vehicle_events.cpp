/*
 * Records one vehicle event and its change of status in a single transaction, after checking the
 * time, the plate and the status that the event starts from.
 */
#include "app/vehicles/vehicle_events.h"

#include "host/words/vehicle_status.h"

Outcome record_vehicle_event(Database& db, const VehicleEvent& event, DataStore& form) {
    // Without its time the event would never be seen on the status board.
    if (form.current()["yw_date"].is_null())
        return refusal_at(form.current().place("yw_date"), "正在存盘...", "时间'' 字段不能为空!", Icon::stop);
    return db.transact([&] {
        const Value plate = form.current()["cp"];
        if (!db.one_row("select 1 from table_车辆登记表 where 车牌号码 = ?", {plate}).record)
            return refusal("提示", "车辆登记表中没有这辆车");
        if (event.from_status)
            if (const Outcome allowed = may_move_vehicle(db, plate, event.from_status, event.title); !allowed)
                return allowed;

        // The refusals above all come before this first write, so a refused event leaves neither a
        // row nor a new status.
        form.write_changes();
        if (event.to_status) set_vehicle_status(db, plate, event.to_status);
        return done();
    });
}
