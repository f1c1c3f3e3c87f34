#pragma once

#include "runtime/value/value.h"

// A driver of the register (ba_car_driver_info) who has left keeps his row, marked in `quit`.
inline bool is_driver_in_service(const Value& quit) {
    return quit.is_null() || quit == "N";
}
