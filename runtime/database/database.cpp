/*
 * Turns the program's statements into calls on one Connection, SQLite or PostgreSQL by the look of
 * the location. The query helpers narrow down to run(), which brings arguments into their stored
 * form, and rows(), which builds a Record from each row it reads. transact() wraps an action in
 * begin, commit or rollback, and tells presses_ of each stage so that a commit whose answer was
 * lost can be settled later. The file also keeps the pointer behind sqlca().
 */
#include "runtime/database/database.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <map>
#include <utility>

#include "runtime/value/clock.h"
#include "runtime/value/text.h"

namespace {

// Not owned: whoever sets it must keep the Database alive until it is replaced or set to null.
Database* shared_database = nullptr;

// The one form of a value that both databases store and compare.
Value storable(const Value& value) {
    switch (value.type()) {
        case Type::truth: return value.integer();
        // "A1  " is stored and compared as "A1". PostgreSQL texts cannot hold a NUL character.
        case Type::text: return without_trailing_blanks(value.text().remove(QChar(0)));
        case Type::date: return *value.datetime();
        // A time is stored as a moment on one fixed day, so 08:30 becomes 1900-01-01 08:30 and
        // times compare by the clock alone.
        case Type::time: return DateTime(QDate(1900, 1, 1), value.time());
        default: return value;
    }
}

std::unique_ptr<Connection> connect_to(const QString& location) {
    if (location.startsWith("postgresql://") || location.startsWith("postgres://"))
        return connect_to_postgres(location);
    // A mistyped address must not become a file, least of all one named after its password.
    static const QRegularExpression meant_for_a_server(
        R"(://|^\s*postgres(ql)?:|^[^/]*:.*@|^\s*[a-z_]+\s*=|password\s*=)",
        QRegularExpression::CaseInsensitiveOption);
    // Catches, for instance, "host=db1", "ann:pw@db1" and "postgresql:/db1" with its one slash;
    // what is left is taken as a file name.
    if (location.contains(meant_for_a_server)) throw Error(malformed_address);
    return connect_to_sqlite(location);
}

}  // namespace

const Value& Record::operator[](const QString& column) const {
    // Matches in any case because rows() lower-cases the names. Of two columns with the same name,
    // the first is found.
    const qsizetype index = names_.indexOf(column.toLower());
    if (index < 0) throw Error("查询结果中没有列 " + column);
    return values_[index];
}

static std::map<QString, PressInBooks>& press_finders() {
    // Built on the first call, so a finder can be registered while other source files are still
    // setting up their statics.
    static std::map<QString, PressInBooks> finders;
    return finders;
}

void find_presses_in_books_by(const QString& rules, PressInBooks finder) {
    press_finders()[rules] = std::move(finder);
}

Database::Database(const QString& location) : connection_(connect_to(location)) {
    presses_.find_in_books_by(
        [this](const QString& name, const QString& token) -> std::optional<PressesInDoubt::InBooks> {
            // The map is read at each call, so finders registered after this Database was made are
            // asked too. They go in order of their key, and the first answer ends the search.
            for (const auto& [rules, finder] : press_finders())
                if (auto found = finder(*this, name, token)) return found;
            return {};
        });
}

void Database::announce(const QString& sql) const {
    if (before_statement) before_statement(sql);
}

int Database::run(const QString& sql, Values arguments, const CursorReader& reader) {
    announce(sql);
    for (Value& argument : arguments) argument = storable(argument);
    // begin, commit and rollback go to the connection directly, not through here.
    return connection_->run(sql, arguments, reader);
}

int Database::execute(const QString& sql, const Values& arguments) {
    return run(sql, arguments, nullptr);
}

void Database::read(const QString& sql, const Values& arguments, const CursorReader& reader) {
    run(sql, arguments, reader);
}

void Database::rows(const QString& sql, const Values& arguments, const std::function<bool(Record)>& take) {
    read(sql, arguments, [&](Cursor& cursor) {
        QStringList names;
        for (int i = 0; i < cursor.column_count(); ++i) names << cursor.column_name(i).toLower();
        while (cursor.next()) {
            Values values;
            for (int i = 0; i < names.size(); ++i) values.push_back(cursor.value(i));
            // A false from `take` stops the reading, and the rows left are not fetched.
            if (!take({names, std::move(values)})) return;
        }
    });
}

std::vector<Record> Database::query(const QString& sql, const Values& arguments) {
    std::vector<Record> records;
    rows(sql, arguments, [&](Record record) {
        records.push_back(std::move(record));
        return true;
    });
    return records;
}

void Database::each_row(const QString& sql, const Values& arguments,
                        const std::function<void(const Record&)>& take) {
    rows(sql, arguments, [&](const Record& record) {
        take(record);
        return true;
    });
}

OneRow Database::one_row(const QString& sql, const Values& arguments) {
    std::vector<Record> records;
    rows(sql, arguments, [&](Record record) {
        records.push_back(std::move(record));
        // Stops at the second row, which is enough to know that there are many. A caller that
        // looks at `record` alone sees two rows as it sees none.
        return records.size() < 2;
    });
    if (records.size() == 1) return {.record = records.front()};
    return {.many = !records.empty()};
}

Value Database::scalar(const QString& sql, const Values& arguments) {
    const auto records = query(sql, arguments);
    // Null stands both for no row and for a null in the first row's first column.
    return records.empty() ? null : records.front().values().front();
}

QStringList Database::texts(const QString& sql, const Values& arguments) {
    QStringList texts;
    for (const Record& record : query(sql, arguments))
        if (const Value& value = record.values().front(); !value.is_null()) texts << value.text();
    return texts;
}

bool Database::exists(const QString& sql, const Values& arguments) {
    // The query becomes a subquery, so it must not end in a semicolon.
    return !query("select 1 where exists (" + sql + ")", arguments).empty();
}

std::pair<QString, Value> Database::one_of(const QString& column, Type type, const Values& values) const {
    if (type != Type::text && type != Type::integer)
        throw std::logic_error("one_of() knows texts and integers");
    Values stored;
    for (const Value& value : values)
        if (!value.is_null()) stored.push_back(storable(value));
    return connection_->one_of(column, type == Type::integer, stored);
}

Value Database::insert(const QString& table, const Fields& fields, const QString& returning) {
    QStringList columns;
    Values values;
    for (const auto& [column, value] : fields) {
        columns << column;
        values.push_back(value);
    }
    // Fields a and b with `returning` id give "insert into t (a, b) values (?, ?) returning id".
    // Names go into the SQL as they are; only values are bound. Without `returning` there is no
    // row, and the result is null.
    const QString rows = fields.empty() ? " default values"
                                        : " (" + columns.join(", ") + ") values (" +
                                              QStringList(columns.size(), "?").join(", ") + ")";
    return scalar("insert into " + table + rows + (returning.isEmpty() ? "" : " returning " + returning),
                  values);
}

int Database::update(const QString& table, const Fields& fields, const QString& where,
                     const Values& arguments) {
    QStringList assignments;
    Values values;
    for (const auto& [column, value] : fields) {
        assignments << column + " = ?";
        values.push_back(value);
    }
    // Arguments bind in the order of the question marks, so those of the condition follow the new
    // values. `fields` must not be empty, or the SQL has no assignment.
    values.insert(values.end(), arguments.begin(), arguments.end());
    return execute("update " + table + " set " + assignments.join(", ") + " where " + where, values);
}

Outcome Database::transact(const std::function<Outcome()>& action, const QString& name) {
    // A nested call joins the open transaction: its refusal undoes nothing by itself, and the
    // outermost action must pass it on to have everything rolled back.
    if (in_transaction_) return action();
    if (const Outcome settled = presses_.begin(name); !settled) return settled;

    bool committed = false;
    // Runs on every way out, also for exceptions that are not Error. After a failed begin() it
    // still calls rollback(), which must bear that. Listeners run inside a destructor, so one that
    // throws ends the program.
    const auto ending = qScopeGuard([&] {
        end_transaction(committed);
        presses_.end(name, committed);
    });
    try {
        announce("begin");
        connection_->begin();
        in_transaction_ = true;
        // Asked after begin() has waited for other desks, so the answer rests on what they stored.
        Outcome outcome = may_write ? may_write(*this) : done();
        if (outcome) outcome = action();
        if (outcome) outcome = commit(name);
        committed = bool(outcome);
        return outcome;
    } catch (const Error& error) {
        if (error.is_the_lines()) return failure_of_line(error.reason());
        Outcome failed = failure(error.reason());
        failed.place = {error.cell().object, error.cell().column, error.cell().row};
        return failed;
    }
}

Outcome Database::check(const std::function<Outcome()>& check, const QString& name) {
    std::optional<Outcome> checked;
    const Outcome outcome = transact(
        [&] {
            checked = check();
            // The refusal makes transact() roll back whatever the check wrote, while the real
            // answer is kept in `checked`. That stays empty if the check never ran to its end, and
            // then transact()'s own failure is returned. Inside an open transaction nothing is
            // rolled back here.
            return silent_refusal();
        },
        name);
    return checked ? *checked : outcome;
}

Outcome Database::commit(const QString& name) {
    presses_.sending_commit(name, doing);
    announce("commit");
    try {
        connection_->commit();
    } catch (const Error&) {
        // A throw does not prove that nothing was saved. True counts as success, false rethrows
        // for transact() to report, and no answer leaves the commit in doubt.
        const std::optional<bool> committed = connection_->was_committed();
        if (!committed) {
            // The listeners are handed over before end_transaction() goes through the list.
            presses_.commit_in_doubt(end_listeners_);
            return failure_in_own_words(
                "与数据库服务器的连接已中断，暂时无法确定这次操作是否已经保存。\n"
                "请不要另外重新录入；连接恢复后在这里再试一次，程序会先查明结果。");
        }
        presses_.commit_known(*committed);
        if (!*committed) throw;
        return done();
    }
    presses_.commit_known(true);
    return done();
}

void Database::end_transaction(bool committed) {
    if (!committed) connection_->rollback();
    in_transaction_ = false;
    // The list is emptied before the first listener runs, so one that registers another does not
    // disturb the loop.
    for (const auto& listener : std::exchange(end_listeners_, {})) listener(committed);
}

void Database::at_transaction_end(std::function<void(bool)> listener) {
    // Added at the front, so the last registered runs first, as when undoing steps.
    end_listeners_.push_front(std::move(listener));
}

DateTime Database::now() {
    return pinned_clock ? *pinned_clock : connection_->now();
}

Database& sqlca() {
    if (!shared_database) throw Error("尚未连接数据库");
    return *shared_database;
}

bool has_sqlca() {
    return shared_database != nullptr;
}

void set_sqlca(Database* database) {
    shared_database = database;
}
