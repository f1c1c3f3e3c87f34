#pragma once

#include <QStringList>

#include "runtime/database/connection.h"
#include "runtime/database/outcome.h"
#include "runtime/database/presses_in_doubt.h"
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
    // Each row in turn, as a Record that lasts for the call: thousands of rows read so are never all copied
    // at once.
    void each_row(const QString& sql, const Values& arguments,
                  const std::function<void(const Record&)>& take);
    OneRow one_row(const QString& sql, const Values& arguments = {});
    // The first column of the first row; null when there is no row.
    Value scalar(const QString& sql, const Values& arguments = {});
    // The first column of every row, leaving out nulls.
    QStringList texts(const QString& sql, const Values& arguments = {});
    bool exists(const QString& sql, const Values& arguments = {});
    void read(const QString& sql, const Values& arguments, const CursorReader& reader);

    // The condition that `column` holds one of `values`, as SQL with one ?, and the one value to bind to it:
    // however many the values, the statement is the same and planned as quickly, and the database, told how
    // many they are, finds their rows through the index of `column` while they are few beside the rows of
    // the table, however many the table holds. `type` is the column's, text or integer; a value finds what
    // `column = ?` would, and a null nothing.
    std::pair<QString, Value> one_of(const QString& column, Type type, const Values& values) const;

    // Returns the new row's value of the column `returning`, if one is named.
    Value insert(const QString& table, const Fields& fields, const QString& returning = {});
    int update(const QString& table, const Fields& fields, const QString& where, const Values& arguments);

    // One user action, all or nothing: it is committed only when `action` returns done(), and an Error
    // becomes a failure. Desks take turns, so whatever `action` reads stays as read until it ends.
    // Called inside another transaction, it is simply part of that one.
    //
    // When the answer to the commit is lost, the server is asked what became of it. While it cannot be
    // reached, the action fails as in doubt, and so does every later one. If it then proves committed, the
    // next action is not run but fails with that news, because it may well be the same one tried again.
    // `name`, where the caller can tell one action from another (such as one card's top-up of one amount),
    // settles that: the next action of the same name, at whichever window, is told that it is the one stored
    // (Outcome::repeats_stored), and not to be done again, while any other is told to be done again.
    Outcome transact(const std::function<Outcome()>& action, const QString& name = {});
    // A check before an action, such as whether a balance covers it: `check` reads in a transaction that is
    // always rolled back, so that it has no commit to lose, and runs only once the desk knows what became of
    // an action whose commit was in doubt, whose news it then gives instead. `name` is the action's.
    Outcome check(const std::function<Outcome()>& check, const QString& name = {});
    bool in_transaction() const { return in_transaction_; }
    // Whether the fate of the last commit is still unknown.
    bool is_in_doubt() const { return presses_.is_in_doubt(); }
    // Runs `listener` when the open transaction ends, latest first, and tells it whether it was committed.
    // One in doubt counts as not committed; if it later proves to be, `listener` runs again with true.
    void at_transaction_end(std::function<void(bool committed)> listener);
    // The presses of named actions, which PressesInDoubt keeps for all this desk's windows; see there.
    void if_stored_after_all(std::function<void()> listener, const QString& what = {}) {
        presses_.if_stored_after_all(std::move(listener), what);
    }
    void stores(const QString& what) {
        if (in_transaction_) presses_.stores(what);
    }
    void found_stored_before() { presses_.found_stored_before(); }
    using BatchAction = PressesInDoubt::BatchAction;
    void begin_batch(const std::vector<BatchAction>& actions, const QString& again) {
        presses_.begin_batch(actions, again, doing.words());
    }
    void end_batch() { presses_.end_batch(); }
    int when_press_proves_stored(std::function<bool(const QString& name, const QString& token)> listener) {
        return presses_.when_press_proves_stored(std::move(listener));
    }
    void stop_listening(int listener) { presses_.stop_listening(listener); }
    QString press_for(const QString& name) { return presses_.press_for(name); }
    void forget_proved_press() { presses_.forget_proved_press(); }
    void keep_doubt_in(const QString& folder) { presses_.keep_doubt_in(folder); }
    QString kept_doubt_news() { return presses_.kept_doubt_news(); }
    void kept_doubt_told() { presses_.kept_doubt_told(); }

    // What the user is doing (`Window::act` says where and by which button, a document what it acts on).
    Doing doing;

    // The server's time.
    DateTime now();
    QString description() const { return connection_->description(); }
    Connection& connection() { return *connection_; }

    // Asked at the start of every transaction, which goes on only if it answers done().
    std::function<Outcome(Database&)> may_write;

    // Called before each statement, "begin" and "commit" included. Tests throw from it.
    std::function<void(const QString& sql)> before_statement;

private:
    int run(const QString& sql, Values arguments, const CursorReader& reader);
    // Stops where `take` says false.
    void rows(const QString& sql, const Values& arguments, const std::function<bool(Record)>& take);
    void announce(const QString& sql) const;
    Outcome commit(const QString& name);
    void end_transaction(bool committed);

    std::unique_ptr<Connection> connection_;
    bool in_transaction_ = false;
    PressesInDoubt::Listeners end_listeners_;
    PressesInDoubt presses_{*connection_};
};

// What the books hold of a press of a batch that an ended program left (PressesInDoubt::InBooks), asked of
// the rules that store such actions, by the action's name and the press's token: nothing where they do not
// know the name. `rules` names the finder, which the rules give once, before the books are opened.
using PressInBooks = std::function<std::optional<PressesInDoubt::InBooks>(Database& db, const QString& name,
                                                                          const QString& token)>;
void find_presses_in_books_by(const QString& rules, PressInBooks finder);

// The database that this desk's windows share.
Database& sqlca();
bool has_sqlca();
void set_sqlca(Database* database);
