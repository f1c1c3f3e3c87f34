#pragma once

#include "runtime/datawindow/data_store.h"

// Something still open that finds a row of master data by one of its values. While there is any, the row can
// be neither deleted nor given another value in that column.
struct Hold {
    QString column;
    QString query;   // Selects the number of whatever holds the row. Every ? is the stored value.
    QString reason;  // Goes on from the value: 客户编号“K1”还有未结清的账款.
};
using Holds = std::vector<Hold>;

// Whether `grid` may write its changes and deletions.
Outcome check_holds(Database& db, const Holds& holds, DataStore& grid);
Outcome may_delete_current_row(Database& db, const Holds& holds, DataStore& grid);
