#pragma once

#include "runtime/datawindow/data_store.h"

// Writes a grid's changes as part of the open transaction, and refuses when a changed row leaves one of
// `unique_columns` blank or repeats another row's value. Where several lists share one table, `scope` holds
// the values that mark this list's rows.
Outcome write_unique_rows(Database& db, DataStore& rows, const QStringList& unique_columns,
                          const Fields& scope = {});
