#pragma once

#include <QString>

// Makes sure that `path` may be opened as our books, without writing to a file that is not ours.
// A missing or empty file becomes one that only its owner can read. Throws Error for another program's.
void claim_sqlite_file(const QString& path);
