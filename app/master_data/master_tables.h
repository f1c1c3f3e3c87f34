#pragma once

#include "app/master_data/holds.h"
#include "host/session/session.h"

// One kind of master data.
struct MasterTable {
    QString caption;
    QString data_object;
    // Documents find a row by these, so each must be filled in and differ from row to row.
    QStringList unique_columns;
    Holds holds;
    // Which of the small lists this is; empty for a table of its own.
    QString word_kind;
    // Rows that differ in this column may repeat each other: a part has a balance in each warehouse.
    QString unique_within;
};

const std::vector<MasterTable>& master_tables();

Outcome may_change_master_data(Database& db, const User& user);
Outcome store_master_data(Database& db, const User& user, const MasterTable& table, DataStore& rows);
