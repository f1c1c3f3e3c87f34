#pragma once

#include <QPagedPaintDevice>

#include "runtime/datawindow/data_store.h"

// Any data store on paper: a list as a ruled table with its heading on every page, a form as a ruled
// frame for each row, a printed form as its data object lays it out. A table too wide for the page is
// first shrunk a little and then continued on further pages.
//
// `title` is used when the data object has none. Returns the number of pages; throws Error when the
// printer or the file cannot be opened.
int print(const DataStore& store, const QString& title, QPagedPaintDevice& device);

// Whether the store reads better across the page.
bool prefers_landscape(const DataStore& store);
