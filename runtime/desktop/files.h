#pragma once

#include <QByteArray>

#include "runtime/database/outcome.h"

// The books' own files (the database, its -wal, -shm and -journal) are SQLite's alone while they are open: a
// file that the clerk names for anything else and that is one of them, by whatever name, is refused by name,
// before it is opened. `use` says what he meant to do with it ("不能把列表导出到这个文件").
Outcome may_use_file(const QString& path, const QString& use);
// "文件 … 是本程序正在使用的数据库文件", naming the file as `path` reaches it, or nothing for any other file.
QString as_books_file(const QString& path);

// Writes the whole file or nothing: when it fails, a file that was there before is left as it was.
Outcome write_whole_file(const QString& path, const QByteArray& bytes, const QString& use);
