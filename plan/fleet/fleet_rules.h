#pragma once

#include "runtime/database/database.h"

namespace plan {

// Both go by the vehicle's stored status, as the board may be minutes old.
Outcome take_out_of_service(Database& db, const QString& plate);
Outcome put_back_into_service(Database& db, const QString& plate);

}  // namespace plan
