#pragma once

#include "runtime/database/database.h"

// One numbered step of the schema. Its script serves both databases; the column types are
// identity, integer, decimal(places), text, datetime and blob.
struct Migration {
    int number;
    QString script;
};

// The files NNN_name.sql of a folder, in order.
std::vector<Migration> read_migrations(const QString& folder);

// Applies, all or nothing, the steps that the database lacks. Throws Error, and changes nothing,
// when the database has a step that this program does not know.
void migrate(Database& db, const std::vector<Migration>& migrations);
