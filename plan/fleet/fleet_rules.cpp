#include "plan/fleet/fleet_rules.h"

#include "host/words/vehicle_status.h"

namespace plan {

Outcome change_vehicle_status(Database& db, const QString& plate, const char* status) {
    if (plate.isEmpty()) return refusal("提示", "没有车牌信息，不能置空车");
    return db.transact([&] {
        return set_vehicle_status(db, plate, status) ? done() : failure("车辆登记表中没有 " + plate);
    });
}

}  // namespace plan
