#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "runtime/value/value.h"

// The row that a query stands on. The narrow readers let long lists load without making a Value
// of every cell; they give nothing for null.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual bool next() = 0;
    virtual int column_count() const = 0;
    virtual QString column_name(int column) const = 0;
    virtual Value value(int column) const = 0;
    virtual std::optional<std::string_view> utf8(int column) const = 0;
    virtual std::optional<qint64> units(int column, int places) const = 0;
};

using CursorReader = std::function<void(Cursor&)>;

// All that differs between SQLite and PostgreSQL lies behind this interface. Failures throw Error.
class Connection {
public:
    virtual ~Connection() = default;

    // Runs one statement with its ? arguments and returns how many rows it changed.
    virtual int run(const QString& sql, const Values& arguments, const CursorReader& reader) = 0;

    // Starts a transaction once no other desk has one open.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // After commit() has thrown: a server may have committed, and only its answer been lost.
    // Nothing while that cannot be learnt; it may be asked until the next begin().
    virtual std::optional<bool> was_committed() { return false; }
    // The server's own name of the transaction begun last, which another start of the program can hand to
    // resume_unfinished() should its commit be in doubt; empty where a commit is never in doubt.
    virtual QString unfinished() const { return {}; }
    // Takes up the transaction whose commit an earlier start left in doubt, for was_committed() to ask of.
    virtual void resume_unfinished(const QString&) {}
    // What became of a transaction that another copy of the program, still running, has in doubt, by the name
    // that unfinished() gave there, without disturbing it: nothing while it is still open or cannot be
    // learnt. Never inside a transaction.
    virtual std::optional<bool> was_committed_elsewhere(const QString&) { return false; }
    virtual DateTime now() = 0;
    // Where the data is, for people to read; never with a password.
    virtual QString description() const = 0;

    // The condition that `column`, of texts or of integers (`integers`), holds one of `values`, as SQL with
    // one ?, and the one value to bind to it: the same statement whatever their count, which the database
    // answers through the column's index, knowing how many the values are. They are in their stored form, and
    // none is null.
    virtual std::pair<QString, Value> one_of(const QString& column, bool integers,
                                             const Values& values) const = 0;

    virtual bool has_table(const QString& name) = 0;
    // This database's words for a column type of the migrations, or nothing for any other word.
    virtual std::optional<QString> column_type(const QString& word) const = 0;
    // Runs `change_schema` in a transaction, between the set-up that makes both databases act alike.
    virtual void migrate(const std::function<void()>& change_schema) = 0;
    // Whether that set-up, where the books keep it, is this program's or a later one's. Where an earlier
    // release made it, migrate() makes it anew, though the schema lacks nothing.
    virtual bool has_set_up() { return true; }
};

std::unique_ptr<Connection> connect_to_sqlite(const QString& path);
std::unique_ptr<Connection> connect_to_postgres(const QString& url);

// How long a desk waits for another desk's transaction before it gives up.
inline int busy_timeout_ms = 10'000;

// How long a server may stay silent before it counts as lost: time enough for the longest report.
inline int answer_timeout_ms = 120'000;

// An address may hold a password, so the complaint quotes none of it.
constexpr auto malformed_address =
    "数据库地址的格式不正确，应为文件名或 postgresql://用户@服务器/数据库（密码请写入 ~/.pgpass）";

// SQLite keeps amounts as doubles, which hold this many digits exactly; PostgreSQL is held to the same.
constexpr int stored_digits = 15;
