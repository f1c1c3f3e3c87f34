#pragma once

#include <memory>

#include "runtime/database/database.h"

// Reads the options, opens the database, signs the user in and runs the main frame.
// Returns the program's exit code.
int run_program(int argc, char** argv);

// The books at `location`, brought up to date. The desk keeps its press in doubt in `doubt_folder`, and has
// found out what became of the one that an earlier start left there: `news` tells the clerk, or is empty.
// Once it is told, Database::kept_doubt_told() lets the disk forget it.
struct DeskBooks {
    std::unique_ptr<Database> db;
    QString news;
};
DeskBooks open_desk_books(const QString& location, const QString& doubt_folder);
