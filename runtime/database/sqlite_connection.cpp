#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include "runtime/database/connection.h"
#include "runtime/database/sql_tokens.h"
#include "runtime/database/sqlite_amounts.h"
#include "runtime/database/sqlite_file.h"
#include "runtime/value/clock.h"
#include "runtime/value/error.h"

namespace {

// Checking a larger file at every start would keep the clerk waiting.
constexpr qint64 largest_file_checked_on_opening = 64 << 20;

[[noreturn]] void fail(sqlite3* db) {
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
    switch (sqlite3_errcode(db)) {
        // None of these comes from what a statement asked.
        case SQLITE_BUSY: throw Error("数据库正忙，请稍后再试", Error::Source::line);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: throw Error("数据库文件已损坏或不是数据库：" + detail, Error::Source::line);
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY: throw Error("无法打开或写入数据库文件：" + detail, Error::Source::line);
        case SQLITE_FULL: throw Error("磁盘已满：" + detail, Error::Source::line);
        case SQLITE_IOERR: throw Error(detail, Error::Source::line);
        default: throw Error(detail);
    }
}

// Why SQLite could not open or make the file at `path`, which it says only in its own words.
QString why_not_opened(const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (file.isDir()) return path + " 是一个文件夹，请给出数据库文件的路径";
    if (!QFileInfo(folder).isDir()) return "文件夹 " + folder + " 不存在";
    if (!file.exists()) return "没有在文件夹 " + folder + " 中建立文件的权限";
    return "没有读写文件 " + path + " 的权限";
}

// The places of a column declared as real(15,2).
std::optional<int> declared_places(QByteArrayView type) {
    if (!type.startsWith("real(")) return {};
    return type[type.size() - 2] - '0';
}

class SqliteCursor : public Cursor {
public:
    explicit SqliteCursor(sqlite3_stmt* statement) : statement_(statement) {}

    bool next() override {
        const int status = sqlite3_step(statement_);
        if (status != SQLITE_ROW && status != SQLITE_DONE) fail(sqlite3_db_handle(statement_));
        return status == SQLITE_ROW;
    }

    int column_count() const override { return sqlite3_column_count(statement_); }
    QString column_name(int column) const override { return sqlite3_column_name(statement_, column); }

    Value value(int column) const override {
        sqlite3_value* cell = sqlite3_column_value(statement_, column);
        const QByteArray declared = QByteArray(sqlite3_column_decltype(statement_, column)).toLower();
        const int type = sqlite3_value_type(cell);
        if (type == SQLITE_NULL) return {};
        if (const auto places = declared_places(declared)) return from_stored_amount(cell).rounded(*places);
        if (type == SQLITE_INTEGER) return qint64(sqlite3_value_int64(cell));
        if (type == SQLITE_FLOAT) return from_stored_amount(cell).without_trailing_zeros();
        const std::string_view bytes = *utf8(column);
        if (type == SQLITE_BLOB) return QByteArray(bytes.data(), qsizetype(bytes.size()));
        if (declared == "datetime")
            if (const auto moment = DateTime::parse_stored(bytes)) return *moment;
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }

    std::optional<std::string_view> utf8(int column) const override {
        sqlite3_value* cell = sqlite3_column_value(statement_, column);
        if (sqlite3_value_type(cell) == SQLITE_NULL) return {};
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(cell));
        return std::string_view(bytes ? bytes : "", size_t(sqlite3_value_bytes(cell)));
    }

    std::optional<qint64> units(int column, int places) const override {
        sqlite3_value* cell = sqlite3_column_value(statement_, column);
        if (sqlite3_value_type(cell) == SQLITE_NULL) return {};
        return from_stored_amount(cell).units(places);
    }

private:
    sqlite3_stmt* statement_;
};

void bind(sqlite3_stmt* statement, int index, const Value& value) {
    if (value.is_null()) return;
    if (value.type() == Type::integer) {
        sqlite3_bind_int64(statement, index, value.integer());
    } else if (value.type() == Type::decimal) {
        sqlite3_bind_double(statement, index, to_stored_amount(value.decimal()));
    } else if (value.type() == Type::blob) {
        const QByteArray bytes = value.bytes();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray text = value.is_moment() ? value.datetime()->stored_text().toUtf8() : value.bytes();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// A column's NOCASE is lost inside coalesce() and its kin, so the other side of the comparison carries it.
QString ignoring_case(const QString& sql, const Values& arguments) {
    QString result;
    size_t next = 0;
    for (const SqlToken& token : sql_tokens(sql)) {
        result += token.text;
        const bool text_argument =
            token.is("?") && next < arguments.size() && arguments[next++].type() == Type::text;
        if (text_argument || token.kind == SqlToken::Kind::literal) result += " collate nocase";
    }
    return result;
}

class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(const QString& path) : path_(QFileInfo(path).absoluteFilePath()) {
        claim_sqlite_file(path_);
        sqlite3* db = nullptr;
        const int status =
            sqlite3_open_v2(path_.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(db);
        if (status == SQLITE_CANTOPEN)
            throw Error("无法打开或建立数据库文件：" + why_not_opened(path_), Error::Source::line);
        if (status != SQLITE_OK) fail(db);
        if (sqlite3_db_readonly(db, "main")) throw Error("无法打开或写入数据库文件：文件是只读的");
        sqlite3_busy_timeout(db, busy_timeout_ms);
        install_exact_functions(db);
        script("pragma synchronous = full; pragma cache_size = -16000");
        if (QFileInfo(path_).size() <= largest_file_checked_on_opening) check_for_damage();
        // SQLite keeps the -wal, -shm and -journal beside the file that links to the books lead to.
        books_ = QString::fromUtf8(sqlite3_db_filename(db, "main"));
        books_opened(books_);
    }

    ~SqliteConnection() override {
        db_.reset();
        books_closed(books_);
    }

    int run(const QString& sql, const Values& arguments, const CursorReader& reader) override {
        // Some errors make SQLite roll back by itself; what follows must not be stored on its own.
        if (in_transaction_ && sqlite3_get_autocommit(db_.get())) throw Error("事务已中止");
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = (migrating_ ? sql : ignoring_case(sql, arguments)).toUtf8();
        if (sqlite3_prepare_v2(db_.get(), text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            fail(db_.get());
        const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
        if (size_t(sqlite3_bind_parameter_count(statement)) != arguments.size())
            throw Error("参数个数不符：" + sql);
        for (size_t i = 0; i < arguments.size(); ++i) bind(statement, int(i) + 1, arguments[i]);

        SqliteCursor cursor(statement);
        if (reader)
            reader(cursor);
        else
            while (cursor.next()) continue;
        return sqlite3_changes(db_.get());
    }

    void begin() override {
        script("begin immediate");
        in_transaction_ = true;
    }

    void commit() override {
        script("commit");
        in_transaction_ = false;
    }

    void rollback() noexcept override {
        sqlite3_exec(db_.get(), "rollback", nullptr, nullptr, nullptr);
        in_transaction_ = false;
    }

    DateTime now() override { return workstation_now(); }
    QString description() const override { return path_; }

    // SQLite looks up each element of the array by the column's index, which compares by the column's own
    // collation.
    std::pair<QString, Value> one_of(const QString& column, bool integers,
                                     const Values& values) const override {
        QJsonArray elements;
        for (const Value& value : values)
            elements.append(integers ? QJsonValue(value.integer()) : QJsonValue(value.text()));
        return {column + " in (select value from json_each(?))",
                QString::fromUtf8(QJsonDocument(elements).toJson(QJsonDocument::Compact))};
    }

    bool has_table(const QString& name) override {
        return !texts("select name from sqlite_schema where type = 'table' and name = ?", {name}).isEmpty();
    }

    std::optional<QString> column_type(const QString& word) const override {
        if (word == "identity") return "integer primary key autoincrement";
        if (word == "text") return "text collate nocase";
        if (word == "decimal") return "real";
        return {};
    }

    void migrate(const std::function<void()>& change_schema) override {
        switch_to_wal();
        migrating_ = true;
        const auto ending = qScopeGuard([&] {
            rollback();
            migrating_ = false;
        });
        begin();
        for (const QString& trigger : texts("select name from sqlite_schema where name glob 'amounts_*'"))
            script("drop trigger " + trigger);
        change_schema();
        for (const QString& table : texts("select name from sqlite_schema where type = 'table'"))
            guard_amounts(table);
        script(QString("pragma application_id = %1").arg(books_application_id));
        commit();
    }

private:
    void script(const QString& sql) {
        if (sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(db_.get());
    }

    QStringList texts(const QString& sql, const Values& arguments = {}) {
        QStringList texts;
        run(sql, arguments, [&](Cursor& cursor) {
            while (cursor.next()) texts << cursor.value(0).text();
        });
        return texts;
    }

    // Here SQLite does not wait by itself for a program that is starting at the same moment.
    void switch_to_wal() {
        const QDeadlineTimer patience(busy_timeout_ms);
        while (sqlite3_exec(db_.get(), "pragma journal_mode = wal", nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (sqlite3_errcode(db_.get()) != SQLITE_BUSY || patience.hasExpired()) fail(db_.get());
            sqlite3_sleep(10);
        }
    }

    void check_for_damage() {
        const QString verdict = texts("pragma quick_check(1)").value(0);
        if (verdict != "ok") throw Error("数据库文件已损坏或不是数据库：" + verdict);
    }

    // Does for a table's amounts what PostgreSQL's numeric(15,2) does: round them, and refuse what is too
    // large.
    void guard_amounts(const QString& table) {
        QStringList unrounded, too_large, rounding;
        run("select name, lower(type) from pragma_table_info(?)", {table}, [&](Cursor& cursor) {
            while (cursor.next()) {
                const auto places = declared_places(cursor.value(1).bytes());
                if (!places) continue;
                const QString column = cursor.value(0).text();
                unrounded << QString("new.%1 <> round(new.%1, %2)").arg(column).arg(*places);
                too_large << QString("abs(new.%1) >= 1e%2").arg(column).arg(stored_digits - *places);
                rounding << QString("%1 = round(%1, %2)").arg(column).arg(*places);
            }
        });
        if (rounding.isEmpty()) return;
        for (const char* event : {"insert", "update"})
            script(
                QString("create trigger amounts_%1_%2 after %2 on %1 when %3 or %4 begin "
                        "select raise(abort, '金额超出范围') where %4; "
                        "update %1 set %5 where rowid = new.rowid; end")
                    .arg(table, event, unrounded.join(" or "), too_large.join(" or "), rounding.join(", ")));
    }

    QString path_;
    QString books_;  // the books' file as SQLite names it
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close};
    bool in_transaction_ = false;
    bool migrating_ = false;
};

}  // namespace

std::unique_ptr<Connection> connect_to_sqlite(const QString& path) {
    return std::make_unique<SqliteConnection>(path);
}
