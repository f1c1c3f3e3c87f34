#include "app/vehicles/vehicle_events.h"

#include "host/words/vehicle_status.h"

Outcome record_vehicle_event(Database& db, const VehicleEvent& event, DataStore& form) {
    using namespace vehicle_status;
    return db.transact([&] {
        const Value plate = form.current()["cp"];
        const auto vehicle =
            db.one_row("select 车辆状态 from table_车辆登记表 where 车牌号码 = ?", {plate}).record;
        if (!vehicle) return refusal("提示", "车辆登记表中没有这辆车");

        // Another desk may have moved the vehicle on. One that is only reserved, or has no status, may go
        // anywhere.
        const Value status = (*vehicle)["车辆状态"];
        if (event.from_status && status != event.from_status && status != reserved && !status.is_blank())
            return refusal("提示", QString("该车现在的状态是“%1”，不能%2").arg(status.text(), event.title));

        form.write_changes();
        if (event.to_status) set_vehicle_status(db, plate, event.to_status);
        return done();
    });
}
