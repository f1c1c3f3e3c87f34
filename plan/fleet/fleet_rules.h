#pragma once

#include "runtime/database/database.h"

namespace plan {

// Takes a vehicle out of service or puts it back, whatever its status was.
Outcome change_vehicle_status(Database& db, const QString& plate, const char* status);

}  // namespace plan
