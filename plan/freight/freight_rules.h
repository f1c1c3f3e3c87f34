#pragma once

#include "host/session/numbering.h"
#include "runtime/datawindow/data_store.h"

namespace plan {

inline const Numbering freight_numbering{"vx_car_dispatch_main", "DD", "yymmdd", "0000"};

// Stores a freight document and posts its tonnage to the orders. Only what differs from the stored lines is
// posted, so saving twice posts once and a removed line is given back.
Outcome store_freight_document(Database& db, DataStore& header, DataStore& lines);

}  // namespace plan
