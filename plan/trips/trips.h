#pragma once

#include "runtime/database/database.h"

// A trip is one vehicle on one order. Dispatching makes it; the return report is written onto it.
namespace plan {

constexpr auto trip_table = "vx_car_Vehicle_management";

namespace trip_state {
constexpr auto out = "已出车";
constexpr auto returned = "已回车";
}  // namespace trip_state

// The trip as it is stored now. Throws Error when another desk has deleted it.
Record stored_trip(Database& db, const Value& number);

// The trip's fuel, violation, accident and road-card rows, which must not outlive it.
void delete_report_rows(Database& db, const Value& trip_number);
// The same rows as 回车报账 shows them, each on its page, which a list that deletes the trip or undoes its
// dispatch reads with its trips.
struct ReportPage {
    const char* data_object;
    const char* page;
};
inline constexpr ReportPage report_pages[] = {{"dw_car_return_gas_list", "加油登记"},
                                              {"dw_car_return_illegal_list", "违章登记"},
                                              {"dw_car_return_accident_list", "事故登记"},
                                              {"dw_car_return_roadcard_list", "路卡登记"}};

// Makes the vehicle available again, if it is out and no trip is keeping it out any more.
void release_vehicle(Database& db, const Value& plate);
// The trip has come back or gone: its vehicle is available, unless it is still out on another trip.
void bring_vehicle_back(Database& db, const Value& plate, const Value& trip_number);

}  // namespace plan
