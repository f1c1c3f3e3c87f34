#include <QDateTime>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include "runtime/database/connection.h"
#include "runtime/database/postgres_link.h"
#include "runtime/database/sql_tokens.h"
#include "runtime/value/error.h"

namespace {

namespace oid {
constexpr Oid inferred = 0, boolean = 16, bytea = 17, int8 = 20, int2 = 21, int4 = 23;
constexpr Oid date = 1082, timestamp = 1114, numeric = 1700;
}  // namespace oid

// Desks take turns at writing, exactly as they do on SQLite. An action takes milliseconds, and in
// return no rule can deadlock or miss a row that another desk is just inserting.
constexpr auto take_turn =
    "begin isolation level read committed; select pg_advisory_xact_lock(20260001); "
    "select pg_current_xact_id(), pg_backend_pid()";

// The server may not have noticed that we are gone. Our old process there would then keep every desk
// waiting, and its transaction undecided.
constexpr auto end_old_process =
    "select pg_terminate_backend(pid, 5000) from pg_stat_activity "
    "where pid = ? and backend_xid = cast(cast(? as xid8) as xid)";

// Case-blind text, and a LIKE that knows [a-c] sets, as the operators ~~# and !~~#.
constexpr auto common_ground = R"sql(
    create extension if not exists citext;

    create or replace function like_as_regex(pattern text) returns text language plpgsql immutable strict as $$
    declare
        regex text := '';
        alternative text;
        alternatives integer := 0;
        element text;
        member text[];
        members text;
    begin
        -- Several patterns, apart by the unit separator, match what any of them matches.
        foreach alternative in array string_to_array(pattern, E'\x1f') loop
            if alternatives > 0 then regex := regex || '|'; end if;
            alternatives := alternatives + 1;
            for element in select (regexp_matches(alternative, '\[[^\]]+\]|.', 'g'))[1] loop
                if element = '%' then regex := regex || '.*';
                elsif element = '_' then regex := regex || '.';
                elsif length(element) = 1 then regex := regex || '\U' || lpad(to_hex(ascii(element)), 8, '0');
                else
                    members := '';
                    for member in select regexp_matches(lower(substring(element, '^\[\^?(.+)\]$')), '(.)(?:-(.))?', 'g') loop
                        continue when ascii(member[1]) > ascii(member[2]);
                        members := members || '\U' || lpad(to_hex(ascii(member[1])), 8, '0')
                            || coalesce('-\U' || lpad(to_hex(ascii(member[2])), 8, '0'), '');
                    end loop;
                    regex := regex || case when element ~ '^\[\^.+\]$' then '[^\u0001' else '[\u0001' end || members || ']';
                end if;
            end loop;
        end loop;
        return '^(?:' || regex || ')$';
    end $$;

    create or replace function is_like(text, text) returns boolean language sql immutable as
        $$ select case when $2 = '%' then $1 = $1 else $1 ~* like_as_regex($2) end $$;
    create or replace function is_not_like(text, text) returns boolean language sql immutable as
        $$ select not is_like($1, $2) $$;

    drop operator if exists ~~# (text, text), !~~# (text, text);
    create operator ~~# (function = is_like, leftarg = text, rightarg = text);
    create operator !~~# (function = is_not_like, leftarg = text, rightarg = text);
)sql";

// The books on a server keep the functions above as the program that last brought their schema up to date
// made them: those of an earlier release took no patterns apart by the unit separator, and found nothing by
// a criterion's look-alike spellings. So the functions carry the number of what they know, raised with every
// change above, and a start makes them anew where they know less, never where a later release made them.
constexpr int set_up_generation = 2;

class PostgresCursor : public Cursor {
public:
    explicit PostgresCursor(const PGresult* result) : result_(result) {}

    bool next() override { return ++row_ < PQ(PQntuples)(result_); }
    int column_count() const override { return PQ(PQnfields)(result_); }
    QString column_name(int column) const override { return PQ(PQfname)(result_, column); }

    Value value(int column) const override {
        const auto bytes = utf8(column);
        if (!bytes) return {};
        const QByteArray text(bytes->data(), qsizetype(bytes->size()));
        switch (PQ(PQftype)(result_, column)) {
            case oid::boolean: return int(text == "t");
            case oid::int2:
            case oid::int4:
            case oid::int8: return text.toLongLong();
            case oid::numeric: return to_decimal(text);
            case oid::bytea: return QByteArray::fromHex(text.mid(2));
            case oid::date:
            case oid::timestamp:
                if (const auto moment = DateTime::parse_stored(*bytes)) return *moment;
        }
        return QString::fromUtf8(text);
    }

    std::optional<std::string_view> utf8(int column) const override {
        const int length = PQ(PQgetlength)(result_, row_, column);
        if (length == 0 && PQ(PQgetisnull)(result_, row_, column)) return {};
        return std::string_view(PQ(PQgetvalue)(result_, row_, column), size_t(length));
    }

    std::optional<qint64> units(int column, int places) const override {
        const auto bytes = utf8(column);
        if (!bytes) return {};
        const auto number = Decimal::parse_stored(*bytes);
        return (number ? *number : value(column).decimal()).units(places);
    }

private:
    const PGresult* result_;
    int row_ = -1;
};

QString in_postgres_words(const QString& sql) {
    QString result;
    int arguments = 0;
    qsizetype negation_at = -1;
    for (const SqlToken& token : sql_tokens(sql)) {
        if (token.is("like"))
            result = negation_at < 0 ? result + " ~~# " : result.left(negation_at) + " !~~# ";
        else
            result += token.is("?") ? '$' + QString::number(++arguments) : token.text;
        if (token.kind != SqlToken::Kind::space) negation_at = token.is("not") ? result.size() - 3 : -1;
    }
    return result;
}

// Text goes without a type, so that the server reads it as the case-blind type of the column beside it.
Oid type_of(const Value& value) {
    switch (value.type()) {
        case Type::integer: return oid::int8;
        case Type::decimal: return oid::numeric;
        case Type::datetime: return oid::timestamp;
        case Type::blob: return oid::bytea;
        default: return oid::inferred;
    }
}

QByteArray wire_text(const Value& value) {
    if (value.type() == Type::blob) return "\\x" + value.bytes().toHex();
    return value.is_moment() ? value.datetime()->stored_text().toUtf8() : value.bytes();
}

// An array's literal: each text between double quotes, in which only a quote and a backslash are escaped, so
// that commas, braces, blanks and a text that reads NULL stay texts.
QString array_literal(bool integers, const Values& values) {
    QStringList elements;
    for (const Value& value : values)
        elements << (integers ? QString::number(value.integer())
                              : '"' + QString(value.text()).replace('\\', "\\\\").replace('"', "\\\"") + '"');
    return '{' + elements.join(',') + '}';
}

class PostgresConnection : public Connection {
public:
    explicit PostgresConnection(const QString& url) : link_(url) { connect(); }

    int run(const QString& sql, const Values& arguments, const CursorReader& reader) override {
        reconnect_if_lost();
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        std::vector<Oid> types;
        for (const Value& argument : arguments) {
            texts.push_back(wire_text(argument));
            values.push_back(argument.is_null() ? nullptr : texts.back().constData());
            types.push_back(type_of(argument));
        }
        const auto result = link_.ask(in_postgres_words(sql).toUtf8(), types, values);
        PostgresCursor cursor(result.get());
        if (reader) reader(cursor);
        return QByteArray(PQ(PQcmdTuples)(result.get())).toInt();
    }

    void begin() override {
        reconnect_if_lost();
        const auto turn = link_.script(take_turn);
        unfinished_ = {PQ(PQgetvalue)(turn.get(), 0, 0), PQ(PQgetvalue)(turn.get(), 0, 1)};
        in_transaction_ = true;
    }

    void commit() override {
        // The server answers a commit after a failed statement with a quiet rollback.
        if (link_.has_failed_transaction()) throw Error("事务已中止");
        link_.script("commit");
        unfinished_.reset();
        in_transaction_ = false;
    }

    void rollback() noexcept override {
        in_transaction_ = false;
        try {
            if (link_.is_open()) link_.script("rollback");
        } catch (const Error&) {
            // The line is closed now, which comes to the same.
        }
    }

    std::optional<bool> was_committed() override {
        rollback();
        try {
            end_unfinished_transaction();
            // A server that has crashed may never have heard of the transaction.
            const Value status = first_value(
                "select case when age(cast(id as xid)) > 0 then pg_xact_status(id) else 'aborted' end "
                "from (select cast(? as xid8) as id) asked",
                {unfinished_->id});
            if (status != "in progress") return status == "committed";
        } catch (const Error&) {
            // Still out of reach.
        }
        return {};
    }

    std::optional<bool> was_committed_elsewhere(const QString& kept) override {
        try {
            reconnect_if_lost();
            const Value status = first_value(
                "select case when age(cast(id as xid)) > 0 then pg_xact_status(id) else 'aborted' end "
                "from (select cast(? as xid8) as id) asked",
                {kept.section(' ', 0, 0)});
            if (status != "in progress") return status == "committed";
        } catch (const Error&) {
            // Out of reach.
        }
        return {};
    }

    QString unfinished() const override {
        return unfinished_ ? unfinished_->id + ' ' + unfinished_->process : QString();
    }

    void resume_unfinished(const QString& kept) override {
        const QStringList parts = kept.split(' ');
        if (parts.size() == 2) unfinished_ = {parts[0], parts[1]};
    }

    // One clock for the whole office, read in this desk's time zone whatever the server's may be.
    DateTime now() override {
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(
            first_value("select extract(epoch from clock_timestamp()) * 1000").integer());
        return {moment.date(), moment.time()};
    }

    QString description() const override { return link_.description(); }

    // The values as a set that the server knows the size of, so that it looks up thousands of them by the
    // index, as `= any(…)` over the array would not: guessing from the statistics of years of history how
    // many rows those find, it would read every row of the table instead. Where they name most of a table's
    // rows, it reads the table and looks them up in it. The array is of the column's own type, whose = is
    // the one of its index: a text column is citext.
    std::pair<QString, Value> one_of(const QString& column, bool integers,
                                     const Values& values) const override {
        return {column + " in (select unnest(cast(? as " + (integers ? "bigint[]" : "citext[]") + ")))",
                array_literal(integers, values)};
    }

    bool has_table(const QString& name) override {
        return !first_value("select to_regclass(?)", {name}).is_null();
    }

    std::optional<QString> column_type(const QString& word) const override {
        if (word == "identity") return "integer generated by default as identity primary key";
        if (word == "text") return "citext";
        if (word == "decimal") return "numeric";
        if (word == "datetime") return "timestamp(3)";
        if (word == "blob") return "bytea";
        return {};
    }

    void migrate(const std::function<void()>& change_schema) override {
        const auto ending = qScopeGuard([&] { rollback(); });
        // Indexing years of documents takes as long as it takes.
        const QScopedValueRollback patient(answer_timeout_ms, -1);
        begin();
        link_.script(common_ground);
        link_.script(
            QString("comment on function like_as_regex(text) is '%1'").arg(set_up_generation).toUtf8());
        change_schema();
        commit();
    }

    bool has_set_up() override {
        return first_value("select obj_description(to_regprocedure('like_as_regex(text)'), 'pg_proc')")
                   .text()
                   .toInt() >= set_up_generation;
    }

private:
    struct Transaction {
        QString id;
        QString process;
    };

    void connect() {
        link_.open();
        // A desk that hangs in the middle of an action loses its turn instead of stopping the office.
        link_.script(
            QString(
                "set datestyle = iso; set client_min_messages = error; set jit = off; set lock_timeout = %1; "
                "set idle_in_transaction_session_timeout = '60s'")
                .arg(busy_timeout_ms)
                .toUtf8());
    }

    void reconnect_if_lost() {
        if (in_transaction_ || link_.is_open()) return;
        connect();
        end_unfinished_transaction();
    }

    void end_unfinished_transaction() {
        if (unfinished_) first_value(end_old_process, {unfinished_->process, unfinished_->id});
    }

    Value first_value(const QString& sql, const Values& arguments = {}) {
        Value value;
        run(sql, arguments, [&](Cursor& cursor) {
            if (cursor.next()) value = cursor.value(0);
        });
        return value;
    }

    PostgresLink link_;
    std::optional<Transaction> unfinished_;  // The last one begun, unless its commit was answered.
    bool in_transaction_ = false;
};

}  // namespace

std::unique_ptr<Connection> connect_to_postgres(const QString& url) {
    return std::make_unique<PostgresConnection>(url);
}
