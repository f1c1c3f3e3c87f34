#include "runtime/database/presses_in_doubt.h"

#include <QJsonArray>
#include <QUuid>
#include <algorithm>
#include <utility>

#include "runtime/value/error.h"

namespace {

// After a kill as after a broken line: the program never heard whether the server stored it.
const QString cut_words = "没有得到数据库服务器回答的那次操作";

QStringList texts_of(const QJsonValue& array) {
    QStringList texts;
    for (const QJsonValue& text : array.toArray()) texts << text.toString();
    return texts;
}

}  // namespace

QString Doing::words() const {
    if (window.isEmpty()) return {};
    return at + " 在“" + window + "”" + (button.isEmpty() ? QString() : "按“" + button + "”") +
           (on.isEmpty() ? QString() : "，" + on) + (before.isEmpty() ? QString() : "；" + before);
}

// What became of each press of a batch, in the words of the desk's disk.
QString PressesInDoubt::word_of(Done done) {
    static const QString words[] = {"waiting", "stored", "refused", "doubt", "not_done"};
    return words[int(done)];
}

PressesInDoubt::Done PressesInDoubt::done_of(const QJsonValue& word) {
    for (const Done done : {Done::stored, Done::refused, Done::in_doubt, Done::not_done})
        if (word.toString() == word_of(done)) return done;
    return Done::waiting;
}

// A press that the action would not do is as good as done.
bool PressesInDoubt::Batch::all_stored() const {
    return std::all_of(presses.begin(), presses.end(), [](const BatchPress& press) {
        return press.done == Done::stored || press.done == Done::not_done;
    });
}

bool PressesInDoubt::Batch::any(Done done) const {
    return std::any_of(presses.begin(), presses.end(),
                       [&](const BatchPress& press) { return press.done == done; });
}

Outcome PressesInDoubt::begin(const QString& name) {
    last_ = Last::other;
    if (const Outcome settled = settle_doubt(name); !settled) {
        // Proved stored before, the batch's press is done.
        if (const int item = batch_item(name); item >= 0 && settled.repeats_stored)
            mark_batch(item, Done::stored);
        return settled;
    }
    storing_.clear();
    found_stored_ = false;
    sent_.reset();
    if (pressing_) pressing_->at = batch_item(name);
    return done();
}

void PressesInDoubt::sending_commit(const QString& name, const Doing& doing) {
    // Should the program end before the server's answer comes, the next start asks what became of it, and
    // tells what it stores.
    sent_ = Commit{{name, drawn_.name == name ? drawn_.token : QString(), storing_, doing.words(),
                    doing.again, batch_at()},
                   kept_ ? connection_.unfinished() : QString()};
    if (!sent_->transaction.isEmpty()) kept_->keep(kept(*sent_));
}

void PressesInDoubt::commit_known(bool stored) {
    const Commit commit = *std::exchange(sent_, {});
    // Known before anything else is done, so that a program that ends now tells it as stored.
    if (stored && batch_at() >= 0) return mark_batch(batch_at(), Done::stored, commit.press.what);
    if (!commit.transaction.isEmpty()) forget_doubt_on_disk();
}

void PressesInDoubt::commit_in_doubt(const Listeners& listeners) {
    if (batch_at() >= 0) pressing_->batch.presses[batch_at()].done = Done::in_doubt;
    in_doubt_ = InDoubt{.commit = *std::exchange(sent_, {}), .listeners = listeners};
    last_ = Last::in_doubt;
}

void PressesInDoubt::end(const QString& name, bool committed) {
    const int at = batch_at();
    if (committed && at < 0) done_outside_a_batch(name);
    // Stored here by the press that another copy has in doubt, which that copy's commit did not store:
    // where that copy ends before it learns so, the start that takes it up is told it is stored.
    if (committed && kept_ && !taken_elsewhere_.isEmpty() && drawn_.name == name &&
        drawn_.token == taken_elsewhere_)
        kept_->note_done_elsewhere(std::exchange(taken_elsewhere_, {}));
    // A press of the batch that is neither stored nor in doubt was refused, unless it had stored before.
    if (at >= 0 && !committed && last_ == Last::other)
        mark_batch(at, found_stored_ ? Done::stored : Done::refused);
    if (pressing_) pressing_->at = -1;
    sent_.reset();
}

void PressesInDoubt::stores(const QString& what) {
    if (!what.isEmpty()) storing_ << what;
}

// One that a program that has ended left is told as such: this program's, when it was found at the start,
// and otherwise another's.
QString PressesInDoubt::that_left() const {
    return (left_at_start_ ? "本程序上次退出之前，" : "另一个已经结束的程序窗口里，") + cut_words;
}

void PressesInDoubt::forget_doubt_on_disk() {
    if (!kept_) return;
    // The batch being pressed stays, for a start after the program ended in the middle of it.
    if (pressing_) {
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
void PressesInDoubt::keep_only_cut_batch() {
    if (!kept_) return;
    if (!cut_short_) return kept_->clear();
    QJsonArray presses;
    // Its keys take the place of all that the file said of the press in doubt and of the batch before.
    QJsonObject kept{{"transaction", QString()},
                     {"name", QString()},
                     {"token", QString()},
                     {"at", -1},
                     {"what", QJsonArray()},
                     {"doing", QString()},
                     {"doing_again", QString()},
                     {"done_elsewhere", QString()},
                     {"batch_doing", cut_short_->doing},
                     {"again", cut_short_->again}};
    for (size_t item = 0; item < cut_short_->presses.size(); ++item) {
        const BatchPress& cut = cut_short_->presses[item];
        const QJsonArray what = QJsonArray::fromStringList(cut.press.what);
        presses.append(QJsonObject{{"name", cut.press.name}, {"token", cut.press.token}, {"what", what}});
        const QString at = QString::number(item);
        kept["state." + at] = word_of(cut.done == Done::in_doubt ? Done::waiting : cut.done);
        kept["what." + at] = what;
    }
    kept["batch"] = presses;
    try {
        kept_->keep(kept);
    } catch (const Error&) {
        // What was on the disk stays: at worst a press in doubt there that the next start asks about again.
    }
}

Outcome PressesInDoubt::settle_doubt(const QString& name) {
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
    const QString that = in_doubt_->left ? that_left() : QString("连接中断时的那次操作");
    const std::optional<bool> committed = learnt_commit();
    if (!committed) {
        Outcome outcome = not_run_for_news("仍然无法确定" + that + "是否已经保存。",
                                           "\n这次操作没有执行，请等连接恢复后再试。");
        // Pressed again at whichever window, the same action is as much in doubt there as where it was cut.
        outcome.repeats_doubted = !name.isEmpty() && name == in_doubt_->commit.press.name;
        last_ = outcome.repeats_doubted ? Last::repeated_doubt : Last::other;
        return outcome;
    }
    const InDoubt doubt = *std::exchange(in_doubt_, {});
    const Press& doubted = doubt.commit.press;
    std::optional<Batch> left_batch = std::exchange(left_batch_, {});
    // A batch still being pressed that holds this press is told at a later start with it stored; not stored,
    // it is still to be done there.
    int in_batch = -1;
    for (size_t item = 0; pressing_ && !doubted.token.isEmpty() && item < pressing_->batch.presses.size();
         ++item)
        if (pressing_->batch.presses[item].press.token == doubted.token) in_batch = int(item);
    settled_in_cut_batch(doubted.token, *committed, doubted.what);
    if (in_batch >= 0 && *committed)
        mark_batch(in_batch, Done::stored);
    else
        forget_doubt_on_disk();
    const QStringList stored = doubt.left ? QStringList{told_of(doubted).mid(1)} : doubted.what;
    const bool pressed_again = !name.isEmpty() && name == doubted.name;
    if (left_batch) {
        if (*committed && !doubted.name.isEmpty())
            learn({.fate = Proved::Fate::stored_at_start, .press = doubted, .left_by = that_left()});
        tell_press_proved(doubted);
        return not_run_for_news(batch_news(*left_batch, committed),
                                "\n\n刚才按的这次操作没有执行，请再按一次。");
    }
    // Nobody here has heard of it otherwise.
    if (!*committed)
        return doubt.left ? not_run_for_news(that + "没有保存" + told_of(doubted),
                                             "\n\n刚才按的这次操作没有执行，如果两件都要办理，请再按一次。")
                          : done();
    if (!doubted.name.isEmpty()) learn({.fate = Proved::Fate::stored, .press = doubted});
    // The card it stored is done, for a batch cut short before it, as one stored at once would be.
    done_outside_a_batch(doubted.name);
    for (const auto& listener : doubt.listeners) listener(true);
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

int PressesInDoubt::when_press_proves_stored(std::function<bool(const QString&, const QString&)> listener) {
    press_listeners_.emplace(++listeners_added_, std::move(listener));
    return listeners_added_;
}

void PressesInDoubt::tell_press_proved(const Press& press) {
    if (press.name.isEmpty()) return;
    std::erase_if(press_listeners_,
                  [&](const auto& listener) { return !listener.second(press.name, press.token); });
}

const PressesInDoubt::Proved* PressesInDoubt::proved(Proved::Fate fate, const QString& name) const {
    if (name.isEmpty()) return nullptr;
    for (const Proved& proved : proved_)
        if (proved.fate == fate && proved.press.name == name) return &proved;
    return nullptr;
}

void PressesInDoubt::learn(Proved proved) {
    forget(proved.fate);
    proved_.push_back(std::move(proved));
}

void PressesInDoubt::forget(Proved::Fate fate) {
    std::erase_if(proved_, [&](const Proved& proved) { return proved.fate == fate; });
}

void PressesInDoubt::forget_proved_press() {
    forget(Proved::Fate::stored);
}

// The clerk was told at the start that it was stored, and may still read the card again and press the same
// keys: that press is told so, as one that repeats a press proved stored here, and books nothing.
Outcome PressesInDoubt::repeats_proved_at_start(const QString& name) {
    const Proved* at_start = proved(Proved::Fate::stored_at_start, name);
    if (!at_start) return done();
    const Proved told = *at_start;
    forget(Proved::Fate::stored_at_start);
    learn({.fate = Proved::Fate::stored, .press = told.press});
    tell_press_proved(told.press);
    Outcome outcome = not_run_for_news(told.left_by + "已经保存成功" + told_of(told.press),
                                       "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    outcome.repeats_stored = true;
    return outcome;
}

void PressesInDoubt::keep_doubt_in(const QString& folder) {
    kept_ = std::make_unique<KeptDoubt>(folder, connection_.description());
    take_up(kept_->left());
    left_at_start_ = true;
}

// Another copy of the program on the same books, on this desk, may have ended meanwhile with a press in
// doubt, which the clerk would press here next.
void PressesInDoubt::take_up_left_doubt() {
    if (kept_ && !in_doubt_ && !left_batch_ && kept_->take_left()) {
        take_up(kept_->left());
        left_at_start_ = false;
    }
}

void PressesInDoubt::take_up(const std::optional<QJsonObject>& left) {
    if (!left || in_doubt_) return;
    const QString transaction = (*left)["transaction"].toString();
    const int at = (*left)["at"].toInt(-1);
    if (const QJsonArray presses = (*left)["batch"].toArray(); !presses.isEmpty()) {
        Batch batch{(*left)["batch_doing"].toString(), (*left)["again"].toString(), {}};
        for (qsizetype item = 0; item < presses.size(); ++item) {
            const QJsonObject press = presses[item].toObject();
            const QJsonValue stored_what = (*left)["what." + QString::number(item)];
            batch.presses.push_back({{press["name"].toString(),
                                      press["token"].toString(),
                                      texts_of(stored_what.isArray() ? stored_what : press["what"]),
                                      {}},
                                     done_of((*left)["state." + QString::number(item)])});
            if (item == at && !transaction.isEmpty()) batch.presses.back().done = Done::in_doubt;
        }
        // What the press in doubt stores is as its commit said, and the batch said it before.
        if (at >= 0 && at < presses.size() && !texts_of((*left)["what"]).isEmpty())
            batch.presses[at].press.what = texts_of((*left)["what"]);
        prove_by_books(batch);
        // Done again, each finds what it stored; all stored, it is over.
        if (!batch.all_stored()) cut_short_ = batch;
        // A batch cut short before the press in doubt, which is none of its own, was told where it was cut:
        // the start tells that press, by its card.
        if (at >= 0 || transaction.isEmpty()) left_batch_ = std::move(batch);
    }
    if (transaction.isEmpty()) return;
    connection_.resume_unfinished(transaction);
    const Press press{(*left)["name"].toString(), (*left)["token"].toString(), texts_of((*left)["what"]),
                      (*left)["doing"].toString(), (*left)["doing_again"].toString()};
    const bool done_elsewhere = !press.token.isEmpty() && (*left)["done_elsewhere"].toString() == press.token;
    in_doubt_ = InDoubt{.commit = {press, transaction}, .left = true, .done_elsewhere = done_elsewhere};
}

// A press that the disk does not know stored is stored where the books hold its rows; one that was never
// tried, or refused, is not to be done where the action would not do it.
void PressesInDoubt::prove_by_books(Batch& batch) const {
    if (!in_books_) return;
    for (BatchPress& left : batch.presses) {
        // One whose commit was in doubt is asked of the server, which says how it learnt it.
        if (left.done == Done::stored || left.done == Done::in_doubt || left.press.token.isEmpty()) continue;
        std::optional<InBooks> found;
        try {
            found = in_books_(left.press.name, left.press.token);
        } catch (const Error&) {
            // Told as the disk has it; done again, the press finds what it stored.
        }
        if (!found) continue;
        if (found->stored) {
            left.done = Done::stored;
            if (!found->what.isEmpty()) left.press.what = found->what;
        } else if (!found->not_done.isEmpty()) {
            left.done = Done::not_done;
            left.why_not_done = found->not_done;
        }
    }
}

QString PressesInDoubt::told_of(const Press& press) {
    if (!press.what.isEmpty()) return "：" + press.what.join("；");
    return press.doing.isEmpty() ? QString() : "：" + press.doing;
}

// What to do again of a press proved not stored: the same again, unless the press said otherwise, as an
// audit does whose save before it is stored.
QString PressesInDoubt::again_of(const Press& press) {
    if (press.what.isEmpty() && !press.again.isEmpty()) return press.again + "。";
    const QString what = told_of(press);
    return "请再做一次" + (what.isEmpty() ? QString("。") : what + "。");
}

QString PressesInDoubt::kept_doubt_news() {
    const bool left = in_doubt_ && in_doubt_->left;
    if (left_batch_ && !left) return batch_news(*std::exchange(left_batch_, {}), {});
    if (!left) return {};
    const QString what = told_of(in_doubt_->commit.press);
    const std::optional<bool> committed = learnt_commit();
    if (left_batch_) {
        const QString news = batch_news(*left_batch_, committed);
        if (!committed) return news;
        left_batch_.reset();
        const Press doubted = std::exchange(in_doubt_, {})->commit.press;
        settled_in_cut_batch(doubted.token, *committed);
        if (*committed && !doubted.name.isEmpty())
            learn({.fate = Proved::Fate::stored_at_start, .press = doubted, .left_by = that_left()});
        return news;
    }
    if (!committed)
        return that_left() + "仍然无法确定是否已经保存" + what +
               "\n请不要另外重新录入；连接恢复后再做这一次操作，程序会先查明结果。";
    const Press doubted = std::exchange(in_doubt_, {})->commit.press;
    // Done again, by this press: another copy of the program may have done it meanwhile with that press.
    if (!*committed) {
        if (!doubted.name.isEmpty()) learn({.fate = Proved::Fate::not_stored_at_start, .press = doubted});
        return that_left() + "没有保存" + what + "\n\n如果还要办理，" + again_of(doubted);
    }
    done_outside_a_batch(doubted.name);
    if (!doubted.name.isEmpty())
        learn({.fate = Proved::Fate::stored_at_start, .press = doubted, .left_by = that_left()});
    return that_left() + "已经保存成功" + what + "\n\n它已经记账，不必再按。";
}

// What became of the press in doubt: stored, where another copy of the program stored it by that same press
// once this one's commit proved not to.
std::optional<bool> PressesInDoubt::learnt_commit() {
    const std::optional<bool> committed = connection_.was_committed();
    if (committed == false && in_doubt_->left && in_doubt_->done_elsewhere) return true;
    return committed;
}

// Told press by press, with those still to do named last: a batch told as one would be done again whole.
QString PressesInDoubt::batch_news(const Batch& batch, const std::optional<bool>& committed) const {
    QStringList told, to_do;
    for (size_t item = 0; item < batch.presses.size(); ++item) {
        const auto& [press, done, why_not_done] = batch.presses[item];
        const QString what = press.what.join("；");
        QString result;
        switch (done) {
            case Done::stored: result = "已经保存"; break;
            case Done::in_doubt:
                result = !committed   ? "仍然无法确定是否已经保存"
                         : *committed ? "查明已经保存"
                                      : "查明没有保存";
                break;
            case Done::refused: result = "没有保存"; break;
            case Done::waiting: result = "没有办理"; break;
            case Done::not_done: result = "不办理（" + why_not_done + "）"; break;
        }
        told << QString::number(item + 1) + ". " + what + "：" + result;
        if (done != Done::stored && done != Done::not_done &&
            !(done == Done::in_doubt && committed.value_or(true)))
            to_do << what;
    }
    QString news = (left_at_start_ ? QString("本程序上次退出之前") : QString("另一个已经结束的程序窗口里")) +
                   (batch.doing.isEmpty() ? QString("的那次成批操作") : "，" + batch.doing) + "，共 " +
                   QString::number(batch.presses.size()) + " 项，结果如下：\n" + told.join("\n");
    if (!committed && batch.any(Done::in_doubt))
        news += "\n\n请不要另外重新录入结果未知的那一项；连接恢复后再做一次，程序会先查明结果。";
    if (to_do.isEmpty()) return news + "\n\n都已经记账，不必再按。";
    return news + "\n\n还要办理的是：" + to_do.join("；") + "。\n" + batch.again;
}

void PressesInDoubt::kept_doubt_told() {
    // What is still in doubt stays on the disk for the start after this one.
    if (!in_doubt_ && !left_batch_) keep_only_cut_batch();
}

QJsonObject PressesInDoubt::kept(const Commit& commit) {
    const Press& press = commit.press;
    return {{"transaction", commit.transaction},
            {"name", press.name},
            {"token", press.token},
            {"doing", press.doing},
            {"doing_again", press.again},
            {"at", press.at},
            {"what", QJsonArray::fromStringList(press.what)}};
}

int PressesInDoubt::batch_item(const QString& name) const {
    if (!pressing_ || name.isEmpty()) return -1;
    const auto& presses = pressing_->batch.presses;
    for (size_t item = 0; item < presses.size(); ++item)
        if (presses[item].press.name == name && presses[item].done == Done::waiting) return int(item);
    return -1;
}

void PressesInDoubt::mark_batch(int item, Done done, const QStringList& what) {
    BatchPress& marked = pressing_->batch.presses[item];
    marked.done = done;
    if (!what.isEmpty()) marked.press.what = what;
    if (!kept_) return;
    QJsonObject mark{{"transaction", QString()}, {"state." + QString::number(item), word_of(done)}};
    if (!what.isEmpty()) mark["what." + QString::number(item)] = QJsonArray::fromStringList(what);
    try {
        kept_->keep(mark);
    } catch (const Error&) {
        // Told at a later start as it was before: asked again, or done again by the same press.
    }
    // Stored, here or by that press there, the card is done for the copy whose batch it is too.
    if (const QString& token = marked.press.token;
        done == Done::stored && pressing_->taken_elsewhere.contains(token))
        kept_->note_done_elsewhere(token);
}

// A card of a batch cut short, done at another window, is done: once every card of it is, the batch is over,
// and the same cards in a later batch are booked anew.
void PressesInDoubt::done_outside_a_batch(const QString& name) {
    if (name.isEmpty() || !cut_short_) return;
    for (BatchPress& cut : cut_short_->presses)
        if (cut.press.name == name) cut.done = Done::stored;
    end_cut_batch_if_done();
    if (!in_doubt_ && !pressing_) keep_only_cut_batch();
}

// The card of a batch cut short whose commit was in doubt is stored, as its commit said (`what`), or else
// still to do.
void PressesInDoubt::settled_in_cut_batch(const QString& token, bool committed, const QStringList& what) {
    if (token.isEmpty() || !cut_short_) return;
    for (BatchPress& cut : cut_short_->presses)
        if (cut.press.token == token) {
            cut.done = committed ? Done::stored : Done::waiting;
            if (committed && !what.isEmpty()) cut.press.what = what;
        }
    end_cut_batch_if_done();
}

void PressesInDoubt::end_cut_batch_if_done() {
    if (cut_short_ && cut_short_->all_stored()) cut_short_.reset();
}

void PressesInDoubt::begin_batch(const std::vector<BatchAction>& actions, const QString& again,
                                 const QString& doing) {
    Pressing pressing{.batch = {doing, again, {}}};
    QJsonArray presses;
    for (const BatchAction& action : actions) {
        QString token = press_for(action.name);
        if (!taken_elsewhere_.isEmpty() && token == taken_elsewhere_) pressing.taken_elsewhere << token;
        // Another copy of the program, still running on the same books, cut short a batch that did this
        // action with that press: pressed here, the batch books only what that one did not store.
        if (const QString other = batch_token_elsewhere(action.name); !other.isEmpty())
            pressing.taken_elsewhere << (token = other);
        // A batch cut short did this action with that press, which may have stored it.
        if (cut_short_)
            for (const BatchPress& cut : cut_short_->presses)
                if (cut.press.name == action.name && !cut.press.token.isEmpty()) token = cut.press.token;
        pressing.batch.presses.push_back({{action.name, token, {action.what}, {}}});
        presses.append(
            QJsonObject{{"name", action.name}, {"token", token}, {"what", QJsonArray{action.what}}});
    }
    drawn_ = {};
    // Before the first commit is sent: a program that ends in the middle, on either database, leaves some
    // cards done and others not, which the next start tells.
    if (kept_) {
        QJsonObject kept{{"batch", presses}, {"batch_doing", doing}, {"again", again}};
        for (qsizetype item = 0; item < presses.size(); ++item)
            kept["state." + QString::number(item)] = word_of(Done::waiting);
        kept_->keep(kept);
    }
    pressing_ = std::move(pressing);
}

void PressesInDoubt::end_batch() {
    if (!pressing_) return;
    Batch ended = std::exchange(pressing_, {})->batch;
    const auto in_ended = [&](const BatchPress& cut) {
        return std::any_of(ended.presses.begin(), ended.presses.end(),
                           [&](const BatchPress& press) { return press.press.name == cut.press.name; });
    };
    // Cut short is a batch with a card in doubt or never tried; one whose every card was stored or refused
    // has told each, and is over, and so is the batch cut before that it did again. The same cards ticked
    // again after it, as next month, are another batch.
    if (!ended.any(Done::in_doubt) && !ended.any(Done::waiting)) {
        if (cut_short_ && std::any_of(cut_short_->presses.begin(), cut_short_->presses.end(), in_ended))
            cut_short_.reset();
    } else {
        // Its presses stay for the batch that does them again, and so do those of one cut before.
        if (cut_short_)
            for (const BatchPress& cut : cut_short_->presses)
                if (!in_ended(cut)) ended.presses.push_back(cut);
        cut_short_ = std::move(ended);
    }
    if (!in_doubt_) keep_only_cut_batch();
}

// Another copy of the program, still running on the same books on this desk, has the same action in doubt:
// it is as much in doubt here, and proved stored, it is not done again.
Outcome PressesInDoubt::settle_doubt_elsewhere(const QString& name) {
    if (!kept_ || name.isEmpty()) return done();
    for (const QJsonObject& other : kept_->others()) {
        const QString transaction = other["transaction"].toString();
        if (transaction.isEmpty() || other["name"].toString() != name) continue;
        const Press press{name, other["token"].toString(), texts_of(other["what"]), other["doing"].toString(),
                          other["doing_again"].toString()};
        const QString that = "另一个正在运行的程序窗口里，" + cut_words;
        const std::optional<bool> committed = connection_.was_committed_elsewhere(transaction);
        if (!committed) {
            Outcome outcome = not_run_for_news("仍然无法确定" + that + "是否已经保存" + told_of(press),
                                               "\n\n刚才按的正是这一次操作，这次没有执行；请等连接恢复，"
                                               "在那个窗口里查明结果后再试。");
            outcome.repeats_doubted = true;
            last_ = Last::repeated_doubt;
            return outcome;
        }
        // Not stored, it is done here, by that press, so that there it finds what was stored here.
        if (!*committed) return done();
        learn({.fate = Proved::Fate::stored, .press = press});
        tell_press_proved(press);
        Outcome outcome =
            not_run_for_news(that + "已经保存成功" + told_of(press),
                             "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
        outcome.repeats_stored = true;
        return outcome;
    }
    return done();
}

QString PressesInDoubt::batch_token_elsewhere(const QString& name) const {
    if (!kept_ || name.isEmpty()) return {};
    for (const QJsonObject& other : kept_->others()) {
        const QJsonArray presses = other["batch"].toArray();
        // Every card of it done, there or here, that batch is over, and the same cards again are new presses.
        qsizetype stored = 0;
        while (stored < presses.size() && other["state." + QString::number(stored)] == word_of(Done::stored))
            ++stored;
        if (stored == presses.size()) continue;
        for (const QJsonValue& press : presses)
            if (press["name"].toString() == name && !press["token"].toString().isEmpty())
                return press["token"].toString();
    }
    return {};
}

void PressesInDoubt::keep_doubt() {
    if (!kept_ || !in_doubt_ || in_doubt_->commit.transaction.isEmpty()) return;
    try {
        kept_->keep(kept(in_doubt_->commit));
    } catch (const Error&) {
        // The press is on the disk without these words, and a later start tells it without them.
    }
}

QString PressesInDoubt::press_for(const QString& name) {
    take_up_left_doubt();
    // The token given is the one that a commit in doubt keeps, even where it is an earlier press's: cut
    // again, that press is still the one pressed, whatever was drawn for another action meanwhile.
    const auto taken = [&](Proved::Fate fate) {
        const Proved* found = proved(fate, name);
        return found && !found->press.token.isEmpty() ? found : nullptr;
    };
    QString token;
    if (const int item = batch_item(name); item >= 0)
        token = pressing_->batch.presses[item].press.token;
    else if (in_doubt_ && !name.isEmpty() && in_doubt_->commit.press.name == name &&
             !in_doubt_->commit.press.token.isEmpty())
        token = in_doubt_->commit.press.token;
    else if (const Proved* at_start = taken(Proved::Fate::stored_at_start))
        token = at_start->press.token;
    else if (const Proved* stored = taken(Proved::Fate::stored))
        token = stored->press.token;
    else if (const Proved* not_stored = taken(Proved::Fate::not_stored_at_start)) {
        token = not_stored->press.token;
        forget(Proved::Fate::not_stored_at_start);
    } else if (const QString other = token_elsewhere(name); !other.isEmpty())
        token = other;
    else
        token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    drawn_ = {name, token, {}};
    return token;
}

QString PressesInDoubt::token_elsewhere(const QString& name) {
    taken_elsewhere_.clear();
    if (!kept_ || name.isEmpty()) return {};
    for (const QJsonObject& other : kept_->others())
        if (!other["transaction"].toString().isEmpty() && other["name"].toString() == name)
            return taken_elsewhere_ = other["token"].toString();
    return {};
}

void PressesInDoubt::if_stored_after_all(std::function<void()> listener, const QString& what) {
    if (last_ == Last::other || !in_doubt_) return;
    // What the press again would store is told already, by the press that was cut; and what the action
    // itself said it stores, it has said.
    if (Press& doubted = in_doubt_->commit.press;
        !what.isEmpty() && last_ != Last::repeated_doubt && doubted.what.isEmpty()) {
        doubted.what << what;
        keep_doubt();
    }
    in_doubt_->listeners.push_back([listener = std::move(listener)](bool committed) {
        if (committed) listener();
    });
}
