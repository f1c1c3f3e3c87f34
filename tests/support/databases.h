#pragma once

#include <QTemporaryDir>

#include "runtime/database/database.h"

enum class Backend { sqlite, postgres };

// A database of a test's own, gone when the test ends.
class ScratchDatabase {
public:
    enum Contents { nothing, all_tables };

    ScratchDatabase(Backend backend, Contents contents);
    ~ScratchDatabase();

    const QString& location() const { return location_; }

private:
    QTemporaryDir folder_;
    QString postgres_name_;
    QString location_;
};

// Every row of every table, to show that nothing has changed.
std::string everything_in(Database& db);
