#pragma once

#include "runtime/database/database.h"

namespace vehicle_status {
constexpr auto available = "可用";
constexpr auto out = "出车";
constexpr auto in_repair = "维修";
constexpr auto out_of_service = "停运";
constexpr auto reserved = "选中";
}  // namespace vehicle_status

// False when the register has no such plate; a hired vehicle need not be in it.
inline bool set_vehicle_status(Database& db, const Value& plate, const char* status) {
    return db.update("table_车辆登记表", {{"车辆状态", status}}, "车牌号码 = ?", {plate}) > 0;
}
