#pragma once

#include "runtime/datawindow/data_store.h"

// Writes the rows and columns that the store shows, with their headings and totals, as an Excel 97-2003
// workbook. When that fails, a file that was there before is left whole.
Outcome uf_save_dw_as_excel(const DataStore& store, const QString& path);
