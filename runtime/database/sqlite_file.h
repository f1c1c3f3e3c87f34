#pragma once

#include <QString>

// Our books carry this in their header ("TROF"), so that a start can know them without reading their
// schema. Books made before it get it at their next migration.
constexpr int books_application_id = 0x54524f46;

// Makes sure that `path` may be opened as our books, without writing to a file that is not ours.
// A missing or empty file becomes one that only its owner can read. Throws Error for another program's.
void claim_sqlite_file(const QString& path);

// The books open in this process: SQLite's alone, with their -wal, -shm and -journal, for as long as they are
// open. Each connection names its books while it has them open.
void books_opened(const QString& path);
void books_closed(const QString& path);
// The file of the books open here that `path` is, by whatever name it is reached (a link, another way into
// its folder), or nothing: the database, its -wal, -shm or -journal, even one that is not there yet.
QString open_books_file(const QString& path);
