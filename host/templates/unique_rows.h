#pragma once

#include "runtime/datawindow/data_store.h"

// Writes a grid's changes as part of the open transaction, and refuses when a changed row leaves one of
// `unique_columns` blank or repeats another row's value. Where several lists share one table, `scope` holds
// the values that mark this list's rows. Rows that differ in the column `unique_within`, which must be filled
// in too, may repeat each other.
Outcome write_unique_rows(Database& db, DataStore& rows, const QStringList& unique_columns,
                          const Fields& scope = {}, const QString& unique_within = {});
