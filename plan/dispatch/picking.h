#pragma once

#include "runtime/view/data_window.h"

// What the dispatch forms share for picking a vehicle or an order.
namespace plan {

// Which column of a new line is filled from which column of the ticked row.
struct Copied {
    Copied(const char* same_name) : to(same_name), from(same_name) {}
    Copied(const char* line_column, const char* ticked_column) : to(line_column), from(ticked_column) {}
    const char* to;
    const char* from;
};

Row add_line_from(const Row& ticked, DataStore& lines, const std::vector<Copied>& columns);

// The "..." button of a header's plate field: lets the user pick an available vehicle, among those whose
// plate holds what he has typed there, if anything. True once one is taken.
bool look_up_vehicle(const Row& header, const QString& typed);

}  // namespace plan
