#pragma once

#include <QStringList>
#include <deque>

#include "runtime/database/connection.h"
#include "runtime/database/kept_doubt.h"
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
    bool is_in_doubt() const { return in_doubt_.has_value(); }
    // Runs `listener` when the open transaction ends, latest first, and tells it whether it was committed.
    // One in doubt counts as not committed; if it later proves to be, `listener` runs again with true.
    void at_transaction_end(std::function<void(bool committed)> listener);
    // Runs `listener` if the action that has just ended in doubt later proves to have been committed, or
    // that the action not run has just repeated, while still in doubt (Outcome::repeats_doubted). For a
    // caller that learns of the doubt only from the outcome; after any other action it does nothing.
    // `what` says in the user's words what was stored, such as whose card and how much, for the action that
    // learns it, which may be another window's.
    void if_stored_after_all(std::function<void()> listener, const QString& what = {});

    // Inside a transaction: what it stores, in the user's words, such as whose card and how much. It goes to
    // the desk's disk with the press before the commit is sent, so that a start after the program was killed
    // at the commit tells it by these words, as this start would tell it after a broken line.
    void stores(const QString& what);
    // Inside a named action: it has found what its press stores stored already, by an earlier commit.
    void found_stored_before() { found_stored_ = true; }

    // Named actions pressed as one, each its own transaction, done in that order between begin_batch() and
    // end_batch(). All of them, each with what it stores in the user's words, are on the desk's disk before
    // the first commit is sent, and each is marked as its commit is known, so that the start after a program
    // ended in the middle tells them one by one: stored, found stored, not stored, never tried, and names
    // those still to do, for which `again` says how. Each action has the press that press_for() gives; one
    // that a batch cut short left, by a broken line or a program that ended, keeps its press for the next
    // batch that does it, so that what it stored is found and not stored twice.
    struct BatchAction {
        QString name, what;
    };
    void begin_batch(const std::vector<BatchAction>& actions, const QString& again);
    void end_batch();

    // Runs `listener` with the name and token of every press that proves stored after a broken line, for as
    // long as it returns true. A window that holds that same press, such as the same card and amount, lets go
    // of it, even one that never reached the transaction.
    void when_press_proves_stored(std::function<bool(const QString& name, const QString& token)> listener);

    // The press that is to do the action `name`: a token that the rows it stores carry, so that what it
    // stored can be found again. It is the token of the press of that same action whose commit is in doubt,
    // here or in another copy of the program still running on the same books on this desk, or proved stored
    // during the user's current work, so that the same action pressed again, at whichever window, finds what
    // it stored instead of storing it twice; otherwise a new one. This desk keeps that press here alone, for
    // all its windows.
    QString press_for(const QString& name);
    // The user's current work is over (run_script calls it): a press proved stored while it lasted is no
    // longer taken for the next of its name, which the clerk has been told of, and presses anew.
    void forget_proved_press();

    // Keeps the action whose commit is in doubt, with its press, in a file of `folder` on this desk's disk:
    // written before each commit is sent, and emptied once its fate is known, so that it outlives the
    // program, closed or killed. Takes up the one that an ended program left in doubt on the same books, as
    // if it had just been cut here; kept_doubt_news() finds out what became of it. While nothing is in doubt
    // here, the next action also takes up one that another copy of the program on the same books leaves when
    // it ends, and is told what became of it first. The same action pressed here while another copy still
    // running has it in doubt is held as if it were in doubt here: told that it was stored, or not run while
    // that cannot be learnt, and done with that copy's press where it proves not stored.
    void keep_doubt_in(const QString& folder);
    // After keep_doubt_in(): what became of the action that an earlier start left in doubt, in the user's
    // words, with what it stored, such as whose card and how much, or else where and when it was pressed
    // (`doing`); empty when there was none. Proved stored, the next press of its name, whenever that is, is
    // told that it repeats that one (Outcome::repeats_stored) and is not run. While it still cannot be
    // learnt, the desk stays in doubt of it, as after a cut here.
    QString kept_doubt_news();
    // The user has been told that news: the disk forgets what is no longer in doubt. A program that ends
    // before telling it tells it again at its next start.
    void kept_doubt_told();

    // What the user is doing, in his words, such as "10:05 在“客户订单”按“保存”，单据编号 DD…": should its
    // commit be in doubt when the program ends, the next start tells by it which action it was, where the
    // action itself says nothing of what it stores.
    QString doing;

    // The server's time.
    DateTime now();
    QString description() const { return connection_->description(); }
    Connection& connection() { return *connection_; }

    // Asked at the start of every transaction, which goes on only if it answers done().
    std::function<Outcome(Database&)> may_write;

    // Called before each statement, "begin" and "commit" included. Tests throw from it.
    std::function<void(const QString& sql)> before_statement;

private:
    using Listeners = std::deque<std::function<void(bool)>>;

    int run(const QString& sql, Values arguments, const CursorReader& reader);
    std::vector<Record> first_rows(const QString& sql, const Values& arguments, size_t most);
    void announce(const QString& sql) const;
    Outcome commit(const QString& name);
    void end_transaction(bool committed);
    Outcome settle_doubt(const QString& name);

    std::unique_ptr<Connection> connection_;
    bool in_transaction_ = false;
    Listeners end_listeners_;
    // A press of a named action: its name, its token, and what it would store, as the callers put it.
    struct Press {
        QString name, token;
        QStringList what;
        QString doing;
        int at = -1;  // Its place in the batch being pressed, if it is one of its presses.
    };
    void keep_doubt();
    QJsonObject kept(const QString& transaction, const Press& press) const;
    static QString told_of(const Press& press);
    QString that_left() const;
    std::optional<bool> learnt_commit();
    void forget_doubt_on_disk();
    void keep_only_cut_batch();
    Outcome settle_doubt_elsewhere(const QString& name);
    QString token_elsewhere(const QString& name);
    QString taken_elsewhere_;  // The token that press_for() took last from another copy's press in doubt.
    QString batch_token_elsewhere(const QString& name) const;
    QStringList batch_taken_elsewhere_;  // The tokens that the batch being pressed took from another copy.
    bool doubt_done_elsewhere_ = false;  // The press left in doubt was stored by another copy with its token.

    struct Batch {
        QString doing, again;
        std::vector<Press> presses;
        QStringList states;  // Of each press: one of the batch_state words.
    };
    int batch_item(const QString& name) const;
    void mark_batch(int item, const QString& state, const QStringList& what = {});
    void done_outside_a_batch(const QString& name);
    void settled_in_cut_batch(const QString& token, bool committed, const QStringList& what = {});
    void end_cut_batch_if_done();
    QString batch_news(const Batch& batch, const std::optional<bool>& committed) const;
    std::optional<Batch> batch_;  // The batch being pressed.
    Batch cut_batch_;             // The presses of batches cut short, for the batch that does them again.
    std::optional<Batch> left_batch_;  // The batch that an ended program left, until its news is told.
    int batch_at_ = -1;                // The batch's press that the transaction does.
    QStringList storing_;              // What the transaction stores, as the action says.
    bool found_stored_ = false;
    bool left_at_start_ = false;  // The doubt was left by an earlier start of this program.
    Outcome repeats_proved_at_start(const QString& name);
    void take_up_left_doubt();
    void take_up(const std::optional<QJsonObject>& left);

    std::optional<Listeners> in_doubt_;       // Those of the last transaction, while its fate is unknown.
    Press doubted_;                           // That transaction's press.
    std::optional<Press> proved_;             // The press in doubt that proved stored, while the work lasts.
    std::optional<Press> proved_at_start_;    // The one an earlier start left, proved stored, until pressed.
    std::optional<Press> unproved_at_start_;  // The one it left, proved not stored, until pressed.
    QString proved_left_by_;  // Which program left the one proved stored, in the user's words.
    Press drawn_;             // The press that press_for() gave last.
    // The last action, not one refused because of an earlier doubt, unless it is that same action again.
    bool last_ended_in_doubt_ = false;
    bool last_repeated_doubt_ = false;  // The last action was not run because it repeats the one in doubt.
    void tell_press_proved(const Press& press);
    std::vector<std::function<bool(const QString&, const QString&)>> press_listeners_;
    std::unique_ptr<KeptDoubt> kept_;
    QString doubted_transaction_;  // The server's name of the transaction in doubt, for a later start.
    bool doubt_left_ = false;      // The doubt is the one that an earlier start left.
};

// The database that this desk's windows share.
Database& sqlca();
bool has_sqlca();
void set_sqlca(Database* database);
