#pragma once

#include <QString>

// Our books carry this in their header ("TROF"), so that a start can know them without reading their
// schema. Books made before it get it at their next migration.
constexpr int books_application_id = 0x54524f46;

// Makes sure that `path` may be opened as our books, without writing to a file that is not ours.
// A missing or empty file becomes one that only its owner can read. Throws Error for another program's.
void claim_sqlite_file(const QString& path);
