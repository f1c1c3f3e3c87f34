/*
 * Moves a vehicle between available and out of service, both ways through one helper that refuses
 * an empty plate before it touches the database.
 */
#include "plan/fleet/fleet_rules.h"

#include "host/words/vehicle_status.h"

namespace plan {
namespace {

Outcome move_vehicle(Database& db, const QString& plate, const char* action, const char* from,
                     const char* to) {
    if (plate.isEmpty()) return refusal("提示", "没有车牌信息，不能置空车");
    return db.transact([&] {
        // Check and write share one transaction, so the stored status is judged right before it is
        // replaced.
        if (const Outcome allowed = may_move_vehicle(db, plate, from, action); !allowed) return allowed;
        return set_vehicle_status(db, plate, to) ? done() : failure("车辆登记表中没有 " + plate);
    });
}

}  // namespace

Outcome take_out_of_service(Database& db, const QString& plate) {
    return move_vehicle(db, plate, "停运", vehicle_status::available, vehicle_status::out_of_service);
}

Outcome put_back_into_service(Database& db, const QString& plate) {
    return move_vehicle(db, plate, "启用", vehicle_status::out_of_service, vehicle_status::available);
}

}  // namespace plan
