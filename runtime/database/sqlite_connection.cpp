#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>

#include "runtime/database/books_name.h"
#include "runtime/database/connection.h"
#include "runtime/database/sql_tokens.h"
#include "runtime/database/sqlite_amounts.h"
#include "runtime/database/sqlite_file.h"
#include "runtime/value/clock.h"
#include "runtime/value/error.h"

namespace {

// Checking a larger file at every start would keep the clerk waiting.
constexpr qint64 largest_file_checked_on_opening = 64 << 20;

// What the clerk is told of SQLite's failure, by the class of its result: what happened and what to do, in
// Chinese, and SQLite's own words after them for whoever looks after the desk.
[[noreturn]] void fail(sqlite3* db) {
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
    const auto told = [&](const QString& happened, Error::Source source = Error::Source::line) {
        return Error(happened + "\nSQLite 的原话：" + detail, source);
    };
    switch (sqlite3_errcode(db)) {
        // None of these comes from what a statement asked.
        case SQLITE_BUSY:
        case SQLITE_LOCKED: throw Error("数据库正忙，请稍后再试", Error::Source::line);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            throw told(
                "数据库文件已损坏或不是数据库，这次操作没有完成。\n请退出本程序，从备份恢复账套文件后再启动"
                "。");
        case SQLITE_CANTOPEN:
            throw told(
                "无法打开或建立数据库文件或它的日志文件（-wal、-shm），这次操作没有完成。\n"
                "请确认账套的文件和所在的文件夹都还在、本程序的用户可以读写它们，然后退出本程序再启动。");
        case SQLITE_READONLY:
            throw told(
                "无法写入数据库文件：它、它的日志文件（-wal、-"
                "shm）或所在的文件夹是只读的，这次操作没有保存。\n"
                "请退出本程序，让这些文件可以写入（或找管理员）后再启动。");
        case SQLITE_FULL: throw told("磁盘已满，这次操作没有保存。\n请腾出账套所在磁盘的空间后再试。");
        case SQLITE_IOERR:
            throw told(
                "读写数据库文件时出错（磁盘或文件出了问题：例如日志文件被设为只读、磁盘被拔出或网络盘断开），"
                "这次操作没有保存。\n请检查账套所在的磁盘和文件，然后退出本程序再启动。");
        case SQLITE_NOMEM: throw told("内存不足，这次操作没有完成。\n请关闭一些窗口或其他程序后再试。");
        case SQLITE_INTERRUPT: throw told("这次操作被中断，没有完成。\n请再试一次。");
        case SQLITE_PROTOCOL: throw told("另一个程序同时在改动账套的日志，这次操作没有完成。\n请稍后再试。");
        case SQLITE_TOOBIG:
        case SQLITE_NOLFS:
            throw told(
                "这次要存的内容太大，数据库存不下，操作没有保存。\n请减少这次录入的内容（例如照片换小一些）后"
                "再试。",
                Error::Source::action);
        case SQLITE_PERM:
        case SQLITE_AUTH: throw told("没有进行这次操作的权限，操作没有完成。\n请找管理员。");
        case SQLITE_CONSTRAINT:
            // The books' own guards say it in the clerk's words ("金额超出范围").
            if (!detail.contains(QRegularExpression("[A-Za-z]"))) throw Error(detail);
            throw told("这次要存的内容和账里已有的数据冲突，没有保存。\n请检查录入的内容，重新读取后再试。",
                       Error::Source::action);
        default:
            throw told(
                "程序读写数据库时出错，这次操作没有完成。\n请再试一次；如果一直这样，请把下面的原话告诉管理员"
                "。",
                Error::Source::action);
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

// SQLite opens a log that it may not write read-only, and tells so only at the first save.
void refuse_unwritable_log(const QString& books) {
    if (books.isEmpty()) return;
    for (const char* part : {"-wal", "-shm"}) {
        const QByteArray log = QFile::encodeName(books + part);
        if (access(log.constData(), F_OK) == 0 && access(log.constData(), R_OK | W_OK) != 0)
            throw Error("无法打开或写入数据库文件：它的日志文件 " + QDir::toNativeSeparators(books + part) +
                            " 是只读的，存盘会失败。\n请让这个文件可以读写（或找管理员）后再启动。",
                        Error::Source::line);
    }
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
        refuse_unwritable_log(QFileInfo(path_).canonicalFilePath());
        sqlite3* db = nullptr;
        const int status =
            sqlite3_open_v2(path_.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(db);
        if (status == SQLITE_CANTOPEN)
            throw Error("无法打开或建立数据库文件：" + why_not_opened(path_), Error::Source::line);
        if (status != SQLITE_OK) fail(db);
        if (sqlite3_db_readonly(db, "main"))
            throw Error(
                "无法打开或写入数据库文件：文件或它所在的文件夹是只读的。\n请让它们可以读写（或找管理员）后再"
                "启动。");
        sqlite3_busy_timeout(db, busy_timeout_ms);
        install_exact_functions(db);
        script("pragma synchronous = full; pragma cache_size = -16000");
        if (QFileInfo(path_).size() <= largest_file_checked_on_opening) check_for_damage();
        // SQLite keeps the -wal, -shm and -journal beside the file that links to the books lead to.
        books_ = QString::fromUtf8(sqlite3_db_filename(db, "main"));
        name_.emplace(books_);
        name_->note_files();
        books_opened(books_);
    }

    ~SqliteConnection() override {
        if (name_ && name_->has_lost_its_name()) write_log_into_the_open_books();
        db_.reset();
        books_closed(books_);
    }

    int run(const QString& sql, const Values& arguments, const CursorReader& reader) override {
        // Some errors make SQLite roll back by itself; what follows must not be stored on its own.
        if (in_transaction_ && sqlite3_get_autocommit(db_.get()))
            throw Error("数据库中止了这次操作，什么也没有保存。请再试一次。");
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = (migrating_ ? sql : ignoring_case(sql, arguments)).toUtf8();
        if (sqlite3_prepare_v2(db_.get(), text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            fail(db_.get());
        const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
        // A write outside a transaction is one of its own.
        if (name_ && !in_transaction_ && !sqlite3_stmt_readonly(statement)) keeps_name();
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

    // Every write is checked at its begin, and at its commit, should the name have gone meanwhile.
    void begin() override {
        keeps_name();
        script("begin immediate");
        in_transaction_ = true;
    }

    void commit() override {
        keeps_name();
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
        name_->note_files();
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
    void keeps_name() {
        try {
            name_->check();
        } catch (const Error&) {
            // A checkpoint waits for no transaction of its own connection: the one that the commit ends
            // stores nothing now.
            if (in_transaction_) rollback();
            write_log_into_the_open_books();
            throw;
        }
    }

    // Once a name of the books' files is lost, the file that this connection has open gets what the log that
    // it has open holds, whether this program ends as it should or not, and that log is emptied. A log
    // deleted or renamed would be lost with a copy killed; and of books renamed, replaced or deleted,
    // SQLite, taking the file for moved, would leave it in the log by the name as the last connection closes,
    // where a start by a new name would not find it, and where a file that has the name now (a backup
    // restored) would take it for its own.
    void write_log_into_the_open_books() {
        sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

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
        if (verdict != "ok")
            throw Error(
                "数据库文件已损坏，没有打开它。\n请从备份恢复账套文件后再启动。\nSQLite 的原话：" + verdict,
                Error::Source::line);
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
    std::optional<BooksName> name_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close};
    bool in_transaction_ = false;
    bool migrating_ = false;
};

}  // namespace

std::unique_ptr<Connection> connect_to_sqlite(const QString& path) {
    return std::make_unique<SqliteConnection>(path);
}
