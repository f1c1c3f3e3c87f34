#include "runtime/database/database.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUuid>
#include <algorithm>
#include <utility>

#include "runtime/value/clock.h"
#include "runtime/value/text.h"

namespace {

Database* shared_database = nullptr;

const QString cut_words = "与数据库服务器的连接中断时的那次操作";

// What became of each press of a batch, on the disk.
namespace batch_state {
const QString waiting = "waiting", stored = "stored", refused = "refused", doubt = "doubt";
}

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
    if (const Outcome settled = settle_doubt(name); !settled) {
        // Proved stored before, the batch's press is done.
        if (const int item = batch_item(name); item >= 0 && settled.repeats_stored)
            mark_batch(item, batch_state::stored);
        return settled;
    }

    bool committed = false;
    storing_.clear();
    found_stored_ = false;
    batch_at_ = batch_item(name);
    const auto ending = qScopeGuard([&] {
        end_transaction(committed);
        if (committed && batch_at_ < 0) done_outside_a_batch(name);
        // Stored here by the press that another copy has in doubt, which that copy's commit did not store:
        // where that copy ends before it learns so, the start that takes it up is told it is stored.
        if (committed && kept_ && !taken_elsewhere_.isEmpty() && drawn_.name == name &&
            drawn_.token == taken_elsewhere_)
            kept_->note_done_elsewhere(std::exchange(taken_elsewhere_, {}));
        // A press of the batch that is neither stored nor in doubt was refused, unless it had stored before.
        if (batch_at_ >= 0 && !committed && !last_ended_in_doubt_)
            mark_batch(batch_at_, found_stored_ ? batch_state::stored : batch_state::refused);
        batch_at_ = -1;
    });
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

void Database::stores(const QString& what) {
    if (in_transaction_ && !what.isEmpty()) storing_ << what;
}

Outcome Database::commit(const QString& name) {
    Press press{name, drawn_.name == name ? drawn_.token : QString(), storing_, doing, batch_at_};
    // Should the program end before the server's answer comes, the next start asks what became of it, and
    // tells what it stores.
    const QString transaction = kept_ ? connection_->unfinished() : QString();
    if (!transaction.isEmpty()) kept_->keep(kept(transaction, press));
    bool in_doubt = false, stored = false;
    const auto known = qScopeGuard([&] {
        if (in_doubt) return;
        // Known before anything else is done, so that a program that ends now tells it as stored.
        if (stored && batch_at_ >= 0) return mark_batch(batch_at_, batch_state::stored, press.what);
        if (!transaction.isEmpty()) forget_doubt_on_disk();
    });
    announce("commit");
    try {
        connection_->commit();
        stored = true;
    } catch (const Error&) {
        const std::optional<bool> committed = connection_->was_committed();
        if (committed == false) throw;
        stored = bool(committed);
        if (committed) return done();
        in_doubt = true;
        if (batch_at_ >= 0) batch_->states[batch_at_] = batch_state::doubt;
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

// One that a program that has ended left is told as such: this program's, when it was found at the start,
// and otherwise another's.
QString Database::that_left() const {
    return (left_at_start_ ? "本程序上次退出之前，" : "另一个已经结束的程序窗口里，") + cut_words;
}

void Database::forget_doubt_on_disk() {
    if (!kept_) return;
    // The batch being pressed stays, for a start after the program ended in the middle of it.
    if (batch_) {
        try {
            kept_->keep({{"transaction", QString()}});
        } catch (const Error&) {
            // The next start asks again what became of it, and learns the same.
        }
        return;
    }
    keep_only_cut_batch();
}

// Nothing here is in doubt: the disk keeps only the presses of a batch cut short here whose cards are not all
// done, with what became of each, so that the same batch pressed in another copy of the program on the same
// books finds what this one stored, and a start after this one ends tells it card by card.
void Database::keep_only_cut_batch() {
    if (!kept_) return;
    if (cut_batch_.presses.empty()) return kept_->clear();
    QJsonArray presses;
    // Its keys take the place of all that the file said of the press in doubt and of the batch before.
    QJsonObject kept{{"transaction", QString()},    {"name", QString()},
                     {"token", QString()},          {"at", -1},
                     {"what", QJsonArray()},        {"doing", QString()},
                     {"done_elsewhere", QString()}, {"batch_doing", cut_batch_.doing},
                     {"again", cut_batch_.again}};
    for (size_t item = 0; item < cut_batch_.presses.size(); ++item) {
        const Press& press = cut_batch_.presses[item];
        const QJsonArray what = QJsonArray::fromStringList(press.what);
        presses.append(QJsonObject{{"name", press.name}, {"token", press.token}, {"what", what}});
        const QString at = QString::number(item);
        const QString state = cut_batch_.states.value(qsizetype(item), batch_state::waiting);
        kept["state." + at] = state == batch_state::doubt ? batch_state::waiting : state;
        kept["what." + at] = what;
    }
    kept["batch"] = presses;
    try {
        kept_->keep(kept);
    } catch (const Error&) {
        // What was on the disk stays: at worst a press in doubt there that the next start asks about again.
    }
}

Outcome Database::settle_doubt(const QString& name) {
    take_up_left_doubt();
    if (!in_doubt_ && left_batch_) {
        const QString news = batch_news(*std::exchange(left_batch_, {}), {});
        keep_only_cut_batch();
        return not_run_for_news(news, "\n\n刚才按的这次操作没有执行，请再按一次。");
    }
    if (!in_doubt_) {
        if (const Outcome elsewhere = settle_doubt_elsewhere(name); !elsewhere) return elsewhere;
        return repeats_proved_at_start(name);
    }
    const QString that = doubt_left_ ? that_left() : QString("连接中断时的那次操作");
    const std::optional<bool> committed = learnt_commit();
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
    std::optional<Batch> left_batch = std::exchange(left_batch_, {});
    // A batch still being pressed that holds this press is told at a later start with it stored; not stored,
    // it is still to be done there.
    int in_batch = -1;
    for (size_t item = 0; batch_ && !doubted.token.isEmpty() && item < batch_->presses.size(); ++item)
        if (batch_->presses[item].token == doubted.token) in_batch = int(item);
    settled_in_cut_batch(doubted.token, *committed, doubted.what);
    if (in_batch >= 0 && *committed)
        mark_batch(in_batch, batch_state::stored);
    else
        forget_doubt_on_disk();
    const QStringList stored = left ? QStringList{told_of(doubted).mid(1)} : doubted.what;
    const bool pressed_again = !name.isEmpty() && name == doubted.name;
    if (left_batch) {
        if (*committed && !doubted.name.isEmpty()) proved_at_start_ = doubted;
        proved_left_by_ = that_left();
        tell_press_proved(doubted);
        return not_run_for_news(batch_news(*left_batch, committed),
                                "\n\n刚才按的这次操作没有执行，请再按一次。");
    }
    // Nobody here has heard of it otherwise.
    if (!*committed)
        return left ? not_run_for_news(that + "没有保存" + told_of(doubted),
                                       "\n\n刚才按的这次操作没有执行，如果两件都要办理，请再按一次。")
                    : done();
    if (!doubted.name.isEmpty()) proved_ = doubted;
    // The card it stored is done, for a batch cut short before it, as one stored at once would be.
    done_outside_a_batch(doubted.name);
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
    Outcome outcome = not_run_for_news(proved_left_by_ + "已经保存成功" + told_of(*proved_),
                                       "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    outcome.repeats_stored = true;
    return outcome;
}

void Database::keep_doubt_in(const QString& folder) {
    kept_ = std::make_unique<KeptDoubt>(folder, description());
    take_up(kept_->left());
    left_at_start_ = true;
}

// Another copy of the program on the same books, on this desk, may have ended meanwhile with a press in
// doubt, which the clerk would press here next.
void Database::take_up_left_doubt() {
    if (kept_ && !in_doubt_ && !left_batch_ && kept_->take_left()) {
        take_up(kept_->left());
        left_at_start_ = false;
    }
}

namespace {

QStringList texts_of(const QJsonValue& array) {
    QStringList texts;
    for (const QJsonValue& text : array.toArray()) texts << text.toString();
    return texts;
}

}  // namespace

void Database::take_up(const std::optional<QJsonObject>& left) {
    if (!left || in_doubt_) return;
    doubted_transaction_ = (*left)["transaction"].toString();
    const int at = (*left)["at"].toInt(-1);
    if (const QJsonArray presses = (*left)["batch"].toArray(); !presses.isEmpty()) {
        Batch batch{(*left)["batch_doing"].toString(), (*left)["again"].toString(), {}, {}};
        for (qsizetype item = 0; item < presses.size(); ++item) {
            const QJsonObject press = presses[item].toObject();
            const QJsonValue stored_what = (*left)["what." + QString::number(item)];
            batch.presses.push_back({press["name"].toString(),
                                     press["token"].toString(),
                                     texts_of(stored_what.isArray() ? stored_what : press["what"]),
                                     {}});
            batch.states << (*left)["state." + QString::number(item)].toString(batch_state::waiting);
            if (item == at && !doubted_transaction_.isEmpty()) batch.states.back() = batch_state::doubt;
        }
        // What the press in doubt stores is as its commit said, and the batch said it before.
        if (at >= 0 && at < presses.size() && !texts_of((*left)["what"]).isEmpty())
            batch.presses[at].what = texts_of((*left)["what"]);
        // Done again, each finds what it stored; all stored, it is over.
        if (batch.states.count(batch_state::stored) < batch.states.size()) cut_batch_ = batch;
        // A batch cut short before the press in doubt, which is none of its own, was told where it was cut:
        // the start tells that press, by its card.
        if (at >= 0 || doubted_transaction_.isEmpty()) left_batch_ = std::move(batch);
    }
    if (doubted_transaction_.isEmpty()) return;
    connection_->resume_unfinished(doubted_transaction_);
    in_doubt_ = Listeners();
    doubted_ = {(*left)["name"].toString(), (*left)["token"].toString(), texts_of((*left)["what"]),
                (*left)["doing"].toString()};
    doubt_done_elsewhere_ =
        !doubted_.token.isEmpty() && (*left)["done_elsewhere"].toString() == doubted_.token;
    doubt_left_ = true;
}

QString Database::told_of(const Press& press) {
    if (!press.what.isEmpty()) return "：" + press.what.join("；");
    return press.doing.isEmpty() ? QString() : "：" + press.doing;
}

QString Database::kept_doubt_news() {
    if (left_batch_ && !(doubt_left_ && in_doubt_)) return batch_news(*std::exchange(left_batch_, {}), {});
    if (!doubt_left_ || !in_doubt_) return {};
    const QString what = told_of(doubted_);
    const std::optional<bool> committed = learnt_commit();
    if (left_batch_) {
        const QString news = batch_news(*left_batch_, committed);
        if (!committed) return news;
        left_batch_.reset();
        in_doubt_.reset();
        doubt_left_ = false;
        Press doubted = std::exchange(doubted_, {});
        settled_in_cut_batch(doubted.token, *committed);
        if (*committed && !doubted.name.isEmpty()) proved_at_start_ = std::move(doubted);
        proved_left_by_ = that_left();
        return news;
    }
    if (!committed)
        return that_left() + "仍然无法确定是否已经保存" + what +
               "\n请不要另外重新录入；连接恢复后再做这一次操作，程序会先查明结果。";
    in_doubt_.reset();
    doubt_left_ = false;
    Press doubted = std::exchange(doubted_, {});
    // Done again, by this press: another copy of the program may have done it meanwhile with that press.
    if (!*committed && !doubted.name.isEmpty()) unproved_at_start_ = doubted;
    if (!*committed)
        return that_left() + "没有保存" + what + "\n\n如果还要办理，请再做一次" +
               (what.isEmpty() ? QString("。") : what + "。");
    done_outside_a_batch(doubted.name);
    if (!doubted.name.isEmpty()) proved_at_start_ = std::move(doubted);
    proved_left_by_ = that_left();
    return that_left() + "已经保存成功" + what + "\n\n它已经记账，不必再按。";
}

// What became of the press in doubt: stored, where another copy of the program stored it by that same press
// once this one's commit proved not to.
std::optional<bool> Database::learnt_commit() {
    const std::optional<bool> committed = connection_->was_committed();
    if (committed == false && doubt_left_ && doubt_done_elsewhere_) return true;
    return committed;
}

// Told press by press, with those still to do named last: a batch told as one would be done again whole.
QString Database::batch_news(const Batch& batch, const std::optional<bool>& committed) const {
    QStringList told, to_do;
    for (size_t item = 0; item < batch.presses.size(); ++item) {
        const QString what = batch.presses[item].what.join("；");
        const QString& state = batch.states[qsizetype(item)];
        QString result;
        if (state == batch_state::stored)
            result = "已经保存";
        else if (state == batch_state::doubt)
            result = !committed ? "仍然无法确定是否已经保存" : *committed ? "查明已经保存" : "查明没有保存";
        else if (state == batch_state::refused)
            result = "没有保存";
        else
            result = "没有办理";
        told << QString::number(item + 1) + ". " + what + "：" + result;
        if (state != batch_state::stored && !(state == batch_state::doubt && committed.value_or(true)))
            to_do << what;
    }
    QString news = (left_at_start_ ? QString("本程序上次退出之前") : QString("另一个已经结束的程序窗口里")) +
                   (batch.doing.isEmpty() ? QString("的那次成批操作") : "，" + batch.doing) + "，共 " +
                   QString::number(batch.presses.size()) + " 项，结果如下：\n" + told.join("\n");
    if (!committed && batch.states.contains(batch_state::doubt))
        news += "\n\n请不要另外重新录入结果未知的那一项；连接恢复后再做一次，程序会先查明结果。";
    if (to_do.isEmpty()) return news + "\n\n都已经记账，不必再按。";
    return news + "\n\n还要办理的是：" + to_do.join("；") + "。\n" + batch.again;
}

void Database::kept_doubt_told() {
    // What is still in doubt stays on the disk for the start after this one.
    if (!in_doubt_ && !left_batch_) keep_only_cut_batch();
}

QJsonObject Database::kept(const QString& transaction, const Press& press) const {
    return {
        {"transaction", transaction}, {"name", press.name}, {"token", press.token},
        {"doing", press.doing},       {"at", press.at},     {"what", QJsonArray::fromStringList(press.what)}};
}

int Database::batch_item(const QString& name) const {
    if (!batch_ || name.isEmpty()) return -1;
    for (size_t item = 0; item < batch_->presses.size(); ++item)
        if (batch_->presses[item].name == name && batch_->states[qsizetype(item)] == batch_state::waiting)
            return int(item);
    return -1;
}

void Database::mark_batch(int item, const QString& state, const QStringList& what) {
    batch_->states[item] = state;
    if (!what.isEmpty()) batch_->presses[item].what = what;
    if (!kept_) return;
    QJsonObject mark{{"transaction", QString()}, {"state." + QString::number(item), state}};
    if (!what.isEmpty()) mark["what." + QString::number(item)] = QJsonArray::fromStringList(what);
    try {
        kept_->keep(mark);
    } catch (const Error&) {
        // Told at a later start as it was before: asked again, or done again by the same press.
    }
    // Stored, here or by that press there, the card is done for the copy whose batch it is too.
    if (const QString& token = batch_->presses[item].token;
        state == batch_state::stored && batch_taken_elsewhere_.contains(token))
        kept_->note_done_elsewhere(token);
}

// A card of a batch cut short, done at another window, is done: once every card of it is, the batch is over,
// and the same cards in a later batch are booked anew.
void Database::done_outside_a_batch(const QString& name) {
    if (name.isEmpty() || cut_batch_.presses.empty()) return;
    for (size_t item = 0; item < cut_batch_.presses.size(); ++item)
        if (cut_batch_.presses[item].name == name) cut_batch_.states[qsizetype(item)] = batch_state::stored;
    end_cut_batch_if_done();
    if (!in_doubt_ && !batch_) keep_only_cut_batch();
}

// The card of a batch cut short whose commit was in doubt is stored, as its commit said (`what`), or else
// still to do.
void Database::settled_in_cut_batch(const QString& token, bool committed, const QStringList& what) {
    if (token.isEmpty()) return;
    for (size_t item = 0; item < cut_batch_.presses.size(); ++item)
        if (cut_batch_.presses[item].token == token) {
            cut_batch_.states[qsizetype(item)] = committed ? batch_state::stored : batch_state::waiting;
            if (committed && !what.isEmpty()) cut_batch_.presses[item].what = what;
        }
    end_cut_batch_if_done();
}

void Database::end_cut_batch_if_done() {
    if (cut_batch_.states.count(batch_state::stored) == qsizetype(cut_batch_.presses.size())) cut_batch_ = {};
}

void Database::begin_batch(const std::vector<BatchAction>& actions, const QString& again) {
    Batch batch{doing, again, {}, {}};
    QJsonArray presses;
    batch_taken_elsewhere_.clear();
    for (const BatchAction& action : actions) {
        QString token = press_for(action.name);
        if (!taken_elsewhere_.isEmpty() && token == taken_elsewhere_) batch_taken_elsewhere_ << token;
        // Another copy of the program, still running on the same books, cut short a batch that did this
        // action with that press: pressed here, the batch books only what that one did not store.
        if (const QString other = batch_token_elsewhere(action.name); !other.isEmpty())
            batch_taken_elsewhere_ << (token = other);
        // A batch cut short did this action with that press, which may have stored it.
        for (const Press& cut : cut_batch_.presses)
            if (cut.name == action.name && !cut.token.isEmpty()) token = cut.token;
        batch.presses.push_back({action.name, token, {action.what}, {}});
        batch.states << batch_state::waiting;
        presses.append(
            QJsonObject{{"name", action.name}, {"token", token}, {"what", QJsonArray{action.what}}});
    }
    drawn_ = {};
    // Before the first commit is sent: a program that ends in the middle, on either database, leaves some
    // cards done and others not, which the next start tells.
    if (kept_) {
        QJsonObject kept{{"batch", presses}, {"batch_doing", doing}, {"again", again}};
        for (qsizetype item = 0; item < presses.size(); ++item)
            kept["state." + QString::number(item)] = batch_state::waiting;
        kept_->keep(kept);
    }
    batch_ = std::move(batch);
}

void Database::end_batch() {
    if (!batch_) return;
    batch_taken_elsewhere_.clear();
    Batch ended = *std::exchange(batch_, {});
    const auto in_ended = [&](const Press& cut) {
        return std::any_of(ended.presses.begin(), ended.presses.end(),
                           [&](const Press& press) { return press.name == cut.name; });
    };
    // Cut short is a batch with a card in doubt or never tried; one whose every card was stored or refused
    // has told each, and is over, and so is the batch cut before that it did again. The same cards ticked
    // again after it, as next month, are another batch.
    const bool cut = ended.states.contains(batch_state::doubt) || ended.states.contains(batch_state::waiting);
    if (!cut) {
        if (std::any_of(cut_batch_.presses.begin(), cut_batch_.presses.end(), in_ended)) cut_batch_ = {};
    } else {
        // Its presses stay for the batch that does them again, and so do those of one cut before.
        for (size_t item = 0; item < cut_batch_.presses.size(); ++item)
            if (!in_ended(cut_batch_.presses[item])) {
                ended.presses.push_back(cut_batch_.presses[item]);
                ended.states << cut_batch_.states.value(qsizetype(item), batch_state::waiting);
            }
        cut_batch_ = std::move(ended);
    }
    if (!in_doubt_) keep_only_cut_batch();
}

// Another copy of the program, still running on the same books on this desk, has the same action in doubt:
// it is as much in doubt here, and proved stored, it is not done again.
Outcome Database::settle_doubt_elsewhere(const QString& name) {
    if (!kept_ || name.isEmpty()) return done();
    for (const QJsonObject& other : kept_->others()) {
        const QString transaction = other["transaction"].toString();
        if (transaction.isEmpty() || other["name"].toString() != name) continue;
        const Press press{name, other["token"].toString(), texts_of(other["what"]),
                          other["doing"].toString()};
        const QString that = "另一个正在运行的程序窗口里，" + cut_words;
        const std::optional<bool> committed = connection_->was_committed_elsewhere(transaction);
        if (!committed) {
            Outcome outcome = not_run_for_news("仍然无法确定" + that + "是否已经保存" + told_of(press),
                                               "\n\n刚才按的正是这一次操作，这次没有执行；请等连接恢复，"
                                               "在那个窗口里查明结果后再试。");
            outcome.repeats_doubted = true;
            last_ended_in_doubt_ = last_repeated_doubt_ = true;
            return outcome;
        }
        // Not stored, it is done here, by that press, so that there it finds what was stored here.
        if (!*committed) return done();
        proved_ = press;
        tell_press_proved(press);
        Outcome outcome =
            not_run_for_news(that + "已经保存成功" + told_of(press),
                             "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
        outcome.repeats_stored = true;
        return outcome;
    }
    return done();
}

QString Database::batch_token_elsewhere(const QString& name) const {
    if (!kept_ || name.isEmpty()) return {};
    for (const QJsonObject& other : kept_->others()) {
        const QJsonArray presses = other["batch"].toArray();
        // Every card of it done, there or here, that batch is over, and the same cards again are new presses.
        qsizetype stored = 0;
        while (stored < presses.size() && other["state." + QString::number(stored)] == batch_state::stored)
            ++stored;
        if (stored == presses.size()) continue;
        for (const QJsonValue& press : presses)
            if (press["name"].toString() == name && !press["token"].toString().isEmpty())
                return press["token"].toString();
    }
    return {};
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
    if (const int item = batch_item(name); item >= 0)
        token = batch_->presses[item].token;
    else if (in_doubt_ && !name.isEmpty() && doubted_.name == name && !doubted_.token.isEmpty())
        token = doubted_.token;
    else if (const auto taken =
                 [&](const std::optional<Press>& proved) {
                     return proved && !name.isEmpty() && proved->name == name && !proved->token.isEmpty();
                 };
             taken(proved_at_start_))
        token = proved_at_start_->token;
    else if (taken(proved_))
        token = proved_->token;
    else if (taken(unproved_at_start_))
        token = std::exchange(unproved_at_start_, {})->token;
    else if (const QString other = token_elsewhere(name); !other.isEmpty())
        token = other;
    else
        token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    drawn_ = {name, token, {}};
    return token;
}

QString Database::token_elsewhere(const QString& name) {
    taken_elsewhere_.clear();
    if (!kept_ || name.isEmpty()) return {};
    for (const QJsonObject& other : kept_->others())
        if (!other["transaction"].toString().isEmpty() && other["name"].toString() == name)
            return taken_elsewhere_ = other["token"].toString();
    return {};
}

void Database::if_stored_after_all(std::function<void()> listener, const QString& what) {
    if (!last_ended_in_doubt_ || !in_doubt_) return;
    // What the press again would store is told already, by the press that was cut; and what the action
    // itself said it stores, it has said.
    if (!what.isEmpty() && !last_repeated_doubt_ && doubted_.what.isEmpty()) {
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
