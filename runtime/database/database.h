#pragma once

#include <QStringList>

#include "runtime/database/connection.h"
#include "runtime/database/outcome.h"
#include "runtime/value/error.h"

// One row of a query. Columns are named in any case; an unknown name throws.
class Record {
public:
    Record(QStringList names, Values values) : names_(std::move(names)), values_(std::move(values)) {}
    const Value& operator[](const QString& column) const;
    const Values& values() const { return values_; }

private:
    QStringList names_;
    Values values_;
};

// What a read that expects one row found.
struct OneRow {
    std::optional<Record> record;  // Only when there was exactly one.
    bool many = false;
};

struct Field {
    QString column;
    Value value;
};
using Fields = std::vector<Field>;

// The books, on SQLite or on PostgreSQL. SQL is written once, with ? for each value, and on both:
//  - text compares without regard to ASCII case; trailing blanks are dropped from every value bound;
//  - LIKE knows [a-c] sets; write a pattern that is itself an expression in parentheses;
//  - a date is its midnight;
//  - sum() is exact, and amounts are rounded to their column's places when stored. Other arithmetic
//    on amounts belongs in C++; where it must be in SQL, put round(..., places) around it.
// Every call throws Error when the database refuses or cannot be reached.
class Database {
public:
    // A postgresql:// address, or else the path of a SQLite file.
    explicit Database(const QString& location);

    // Returns the number of rows changed.
    int execute(const QString& sql, const Values& arguments = {});
    std::vector<Record> query(const QString& sql, const Values& arguments = {});
    OneRow one_row(const QString& sql, const Values& arguments = {});
    // The first column of the first row; null when there is no row.
    Value scalar(const QString& sql, const Values& arguments = {});
    // The first column of every row, leaving out nulls.
    QStringList texts(const QString& sql, const Values& arguments = {});
    bool exists(const QString& sql, const Values& arguments = {});
    void read(const QString& sql, const Values& arguments, const CursorReader& reader);

    // Returns the new row's value of the column `returning`, if one is named.
    Value insert(const QString& table, const Fields& fields, const QString& returning = {});
    int update(const QString& table, const Fields& fields, const QString& where, const Values& arguments);

    // One user action, all or nothing: it is committed only when `action` returns done(), and an Error
    // becomes a failure. Desks take turns, so whatever `action` reads stays as read until it ends.
    // Called inside another transaction, it is simply part of that one.
    Outcome transact(const std::function<Outcome()>& action);
    bool in_transaction() const { return in_transaction_; }
    // Runs `listener` when the open transaction ends, latest first, and tells it whether it was committed.
    void at_transaction_end(std::function<void(bool committed)> listener);

    // The server's time.
    DateTime now();
    QString description() const { return connection_->description(); }
    Connection& connection() { return *connection_; }

    // Called before each statement, "begin" and "commit" included. Tests throw from it.
    std::function<void(const QString& sql)> before_statement;

private:
    int run(const QString& sql, Values arguments, const CursorReader& reader);
    std::vector<Record> first_rows(const QString& sql, const Values& arguments, size_t most);
    void announce(const QString& sql) const;
    void end_transaction(bool committed);

    std::unique_ptr<Connection> connection_;
    bool in_transaction_ = false;
    std::vector<std::function<void(bool)>> end_listeners_;
};

// The database that this desk's windows share.
Database& sqlca();
bool has_sqlca();
void set_sqlca(Database* database);
