#include "runtime/database/database.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>
#include <utility>

#include "runtime/value/clock.h"
#include "runtime/value/text.h"

namespace {

Database* shared_database = nullptr;

const QString before_this_start = "上次退出程序之前，与数据库服务器的连接中断时的那次操作";

// The one form of a value that both databases store and compare.
Value storable(const Value& value) {
    switch (value.type()) {
        case Type::truth: return value.integer();
        case Type::text: return without_trailing_blanks(value.text().remove(QChar(0)));
        case Type::date: return *value.datetime();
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
    if (location.contains(meant_for_a_server)) throw Error(malformed_address);
    return connect_to_sqlite(location);
}

}  // namespace

const Value& Record::operator[](const QString& column) const {
    const qsizetype index = names_.indexOf(column.toLower());
    if (index < 0) throw Error("查询结果中没有列 " + column);
    return values_[index];
}

Database::Database(const QString& location) : connection_(connect_to(location)) {}

void Database::announce(const QString& sql) const {
    if (before_statement) before_statement(sql);
}

int Database::run(const QString& sql, Values arguments, const CursorReader& reader) {
    announce(sql);
    for (Value& argument : arguments) argument = storable(argument);
    return connection_->run(sql, arguments, reader);
}

int Database::execute(const QString& sql, const Values& arguments) {
    return run(sql, arguments, nullptr);
}

void Database::read(const QString& sql, const Values& arguments, const CursorReader& reader) {
    run(sql, arguments, reader);
}

std::vector<Record> Database::first_rows(const QString& sql, const Values& arguments, size_t most) {
    std::vector<Record> records;
    read(sql, arguments, [&](Cursor& cursor) {
        QStringList names;
        for (int i = 0; i < cursor.column_count(); ++i) names << cursor.column_name(i).toLower();
        while (records.size() < most && cursor.next()) {
            Values values;
            for (int i = 0; i < names.size(); ++i) values.push_back(cursor.value(i));
            records.emplace_back(names, std::move(values));
        }
    });
    return records;
}

std::vector<Record> Database::query(const QString& sql, const Values& arguments) {
    return first_rows(sql, arguments, SIZE_MAX);
}

OneRow Database::one_row(const QString& sql, const Values& arguments) {
    const auto records = first_rows(sql, arguments, 2);
    if (records.size() == 1) return {.record = records.front()};
    return {.many = !records.empty()};
}

Value Database::scalar(const QString& sql, const Values& arguments) {
    const auto records = query(sql, arguments);
    return records.empty() ? null : records.front().values().front();
}

QStringList Database::texts(const QString& sql, const Values& arguments) {
    QStringList texts;
    for (const Record& record : query(sql, arguments))
        if (const Value& value = record.values().front(); !value.is_null()) texts << value.text();
    return texts;
}

bool Database::exists(const QString& sql, const Values& arguments) {
    return !query("select 1 where exists (" + sql + ")", arguments).empty();
}

Value Database::insert(const QString& table, const Fields& fields, const QString& returning) {
    QStringList columns;
    Values values;
    for (const auto& [column, value] : fields) {
        columns << column;
        values.push_back(value);
    }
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
    values.insert(values.end(), arguments.begin(), arguments.end());
    return execute("update " + table + " set " + assignments.join(", ") + " where " + where, values);
}

Outcome Database::transact(const std::function<Outcome()>& action, const QString& name) {
    if (in_transaction_) return action();
    last_ended_in_doubt_ = last_repeated_doubt_ = false;
    if (const Outcome settled = settle_doubt(name); !settled) return settled;

    bool committed = false;
    const auto ending = qScopeGuard([&] { end_transaction(committed); });
    try {
        announce("begin");
        connection_->begin();
        in_transaction_ = true;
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
            return silent_refusal();
        },
        name);
    return checked ? *checked : outcome;
}

Outcome Database::commit(const QString& name) {
    Press press{name, drawn_.name == name ? drawn_.token : QString(), {}, doing};
    // Should the program end before the server's answer comes, the next start asks what became of it.
    const QString transaction = kept_ ? connection_->unfinished() : QString();
    if (!transaction.isEmpty()) kept_->keep(kept(transaction, press));
    bool in_doubt = false;
    const auto known = qScopeGuard([&] {
        if (!transaction.isEmpty() && !in_doubt) kept_->clear();
    });
    announce("commit");
    try {
        connection_->commit();
    } catch (const Error&) {
        const std::optional<bool> committed = connection_->was_committed();
        if (committed == false) throw;
        if (committed) return done();
        in_doubt = true;
        in_doubt_ = end_listeners_;
        doubted_ = std::move(press);
        doubted_transaction_ = transaction;
        doubt_left_ = false;
        last_ended_in_doubt_ = true;
        return failure_in_own_words(
            "与数据库服务器的连接已中断，暂时无法确定这次操作是否已经保存。\n"
            "请不要另外重新录入；连接恢复后在这里再试一次，程序会先查明结果。");
    }
    return done();
}

void Database::end_transaction(bool committed) {
    if (!committed) connection_->rollback();
    in_transaction_ = false;
    for (const auto& listener : std::exchange(end_listeners_, {})) listener(committed);
}

Outcome Database::settle_doubt(const QString& name) {
    take_up_left_doubt();
    if (!in_doubt_) return repeats_proved_at_start(name);
    // One that a program that has ended left is told as such.
    const QString that = doubt_left_ ? before_this_start : QString("连接中断时的那次操作");
    const std::optional<bool> committed = connection_->was_committed();
    if (!committed) {
        Outcome outcome = not_run_for_news("仍然无法确定" + that + "是否已经保存。",
                                           "\n这次操作没有执行，请等连接恢复后再试。");
        // Pressed again at whichever window, the same action is as much in doubt there as where it was cut.
        outcome.repeats_doubted = !name.isEmpty() && name == doubted_.name;
        last_ended_in_doubt_ = last_repeated_doubt_ = outcome.repeats_doubted;
        return outcome;
    }
    const Listeners listeners = *std::exchange(in_doubt_, {});
    const Press doubted = std::exchange(doubted_, {});
    const bool left = std::exchange(doubt_left_, false);
    if (kept_) kept_->clear();
    const QStringList stored = left ? QStringList{told_of(doubted).mid(1)} : doubted.what;
    const bool pressed_again = !name.isEmpty() && name == doubted.name;
    // Nobody here has heard of it otherwise.
    if (!*committed)
        return left ? not_run_for_news(that + "没有保存" + told_of(doubted),
                                       "\n\n刚才按的这次操作没有执行，如果两件都要办理，请再按一次。")
                    : done();
    if (!doubted.name.isEmpty()) proved_ = doubted;
    for (const auto& listener : listeners) listener(true);
    tell_press_proved(doubted);
    // Told to do again what he has just done, a clerk would book it twice.
    if (pressed_again) {
        Outcome outcome = not_run_for_news(
            stored.join("").isEmpty() ? that + "已经保存成功。" : that + "已经保存成功：" + stored.join("；"),
            "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
        outcome.repeats_stored = true;
        return outcome;
    }
    if (stored.join("").isEmpty())
        return not_run_for_news(that + "已经保存成功，不必重做。",
                                "\n这次操作没有执行：如果又有修改，或是另一件事，请再做一次。");
    // Told only that it need not be done again, a cashier would take no money for what he has just pressed.
    return not_run_for_news(that + "已经保存成功：" + stored.join("；"),
                            "\n\n刚才按的这次操作没有执行，请再按一次。");
}

void Database::at_transaction_end(std::function<void(bool)> listener) {
    end_listeners_.push_front(std::move(listener));
}

void Database::when_press_proves_stored(std::function<bool(const QString&, const QString&)> listener) {
    press_listeners_.push_back(std::move(listener));
}

void Database::tell_press_proved(const Press& press) {
    if (press.name.isEmpty()) return;
    std::erase_if(press_listeners_, [&](const auto& listener) { return !listener(press.name, press.token); });
}

void Database::forget_proved_press() {
    proved_.reset();
}

// The clerk was told at the start that it was stored, and may still read the card again and press the same
// keys: that press is told so, as one that repeats a press proved stored here, and books nothing.
Outcome Database::repeats_proved_at_start(const QString& name) {
    if (!proved_at_start_ || name.isEmpty() || name != proved_at_start_->name) return done();
    proved_ = std::exchange(proved_at_start_, {});
    tell_press_proved(*proved_);
    Outcome outcome = not_run_for_news(before_this_start + "已经保存成功" + told_of(*proved_),
                                       "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    outcome.repeats_stored = true;
    return outcome;
}

void Database::keep_doubt_in(const QString& folder) {
    kept_ = std::make_unique<KeptDoubt>(folder, description());
    take_up(kept_->left());
}

// Another copy of the program on the same books, on this desk, may have ended meanwhile with a press in
// doubt, which the clerk would press here next.
void Database::take_up_left_doubt() {
    if (kept_ && !in_doubt_ && kept_->take_left()) take_up(kept_->left());
}

void Database::take_up(const std::optional<QJsonObject>& left) {
    if (!left || in_doubt_) return;
    doubted_transaction_ = (*left)["transaction"].toString();
    connection_->resume_unfinished(doubted_transaction_);
    in_doubt_ = Listeners();
    doubted_ = {(*left)["name"].toString(), (*left)["token"].toString(), {}, (*left)["doing"].toString()};
    for (const QJsonValue& what : (*left)["what"].toArray()) doubted_.what << what.toString();
    doubt_left_ = true;
}

QString Database::told_of(const Press& press) {
    if (!press.what.isEmpty()) return "：" + press.what.join("；");
    return press.doing.isEmpty() ? QString() : "：" + press.doing;
}

QString Database::kept_doubt_news() {
    if (!doubt_left_ || !in_doubt_) return {};
    const QString what = told_of(doubted_);
    const std::optional<bool> committed = connection_->was_committed();
    if (!committed)
        return before_this_start + "仍然无法确定是否已经保存" + what +
               "\n请不要另外重新录入；连接恢复后再做这一次操作，程序会先查明结果。";
    in_doubt_.reset();
    doubt_left_ = false;
    Press doubted = std::exchange(doubted_, {});
    if (!*committed) return before_this_start + "没有保存" + what + "\n\n如果还要办理，请再做一次。";
    if (!doubted.name.isEmpty()) proved_at_start_ = std::move(doubted);
    return before_this_start + "已经保存成功" + what + "\n\n它已经记账，不必再按。";
}

void Database::kept_doubt_told() {
    // What is still in doubt stays on the disk for the start after this one.
    if (kept_ && !in_doubt_) kept_->clear();
}

QJsonObject Database::kept(const QString& transaction, const Press& press) {
    return {{"transaction", transaction},
            {"name", press.name},
            {"token", press.token},
            {"doing", press.doing},
            {"what", QJsonArray::fromStringList(press.what)}};
}

void Database::keep_doubt() {
    if (!kept_ || doubted_transaction_.isEmpty()) return;
    try {
        kept_->keep(kept(doubted_transaction_, doubted_));
    } catch (const Error&) {
        // The press is on the disk without these words, and a later start tells it without them.
    }
}

QString Database::press_for(const QString& name) {
    take_up_left_doubt();
    // The token given is the one that a commit in doubt keeps, even where it is an earlier press's: cut
    // again, that press is still the one pressed, whatever was drawn for another action meanwhile.
    QString token;
    if (in_doubt_ && !name.isEmpty() && doubted_.name == name && !doubted_.token.isEmpty())
        token = doubted_.token;
    else if (const auto taken =
                 [&](const std::optional<Press>& proved) {
                     return proved && !name.isEmpty() && proved->name == name && !proved->token.isEmpty();
                 };
             taken(proved_at_start_))
        token = proved_at_start_->token;
    else if (taken(proved_))
        token = proved_->token;
    else
        token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    drawn_ = {name, token, {}};
    return token;
}

void Database::if_stored_after_all(std::function<void()> listener, const QString& what) {
    if (!last_ended_in_doubt_ || !in_doubt_) return;
    // What the press again would store is told already, by the press that was cut.
    if (!what.isEmpty() && !last_repeated_doubt_) {
        doubted_.what << what;
        keep_doubt();
    }
    in_doubt_->push_back([listener = std::move(listener)](bool committed) {
        if (committed) listener();
    });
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
