#pragma once

#include "runtime/database/database.h"

// Creates the tables of an empty database, or brings an older one up to this program's version.
void bring_up_to_date(Database& db);

// Fills an empty, up-to-date database with a small company's books, dated around today, from the scripts of
// that folder.
void add_sample_data(Database& db, const QString& folder = ":/schema/sample");
