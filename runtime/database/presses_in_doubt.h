#pragma once

#include <QJsonObject>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/database/connection.h"
#include "runtime/database/kept_doubt.h"
#include "runtime/database/outcome.h"

// What the user is doing, in his words, where the action itself says nothing of what it stores
// (PressesInDoubt::stores): should its commit be in doubt when the program ends, the next start tells by it
// which action it was, and how to do it again.
struct Doing {
    QString at, window, button;  // When, where and what he pressed: "10:05", "客户订单", "保存".
    QString on;                  // What the action acts on: "单据编号 DD…".
    // What the same press stored before this action, which is its own: "在这之前的“保存”已经记账".
    QString before;
    // How to do it again, where that is not to press the same again: "请审核 JPC…".
    QString again;

    // "10:05 在“客户订单”按“保存”，单据编号 DD…".
    QString words() const;
};

// What this desk knows of the presses of its actions, for all its windows: the press whose commit is in
// doubt, what became of those that were, the batch being pressed and those cut short, what an ended program
// or another running copy left on the desk's disk, and the news that a start tells of them. The Database
// calls it at the begin, the commit and the end of every action, and asks the server alone whether a commit
// whose answer was lost is stored; that is all that this asks of the connection besides.
class PressesInDoubt {
public:
    using Listeners = std::deque<std::function<void(bool committed)>>;

    explicit PressesInDoubt(Connection& connection) : connection_(connection) {}

    // At the begin of the action `name`: done() where it is to run, or else the news of an earlier press that
    // it gives in its place, not run.
    Outcome begin(const QString& name);
    // Just before the action's commit is sent, by the user `doing` it: on the desk's disk once this returns.
    void sending_commit(const QString& name, const Doing& doing);
    // The server has said what became of that commit.
    void commit_known(bool stored);
    // Its answer is lost and cannot be learnt yet: the press is in doubt, with what listens to its end.
    void commit_in_doubt(const Listeners& listeners);
    // The action has ended, committed or not.
    void end(const QString& name, bool committed);

    bool is_in_doubt() const { return in_doubt_.has_value(); }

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
    // batch that does it, so that what it stored is found and not stored twice. `doing` is what the user is
    // doing, by which the start names the batch.
    struct BatchAction {
        QString name, what;
    };
    void begin_batch(const std::vector<BatchAction>& actions, const QString& again, const QString& doing);
    void end_batch();

    // What the books hold of a press of a batch that an ended program left: whether its rows, by its token,
    // are there, with what they booked in the user's words; and, where they are not, why the action would
    // not be done if pressed again (a card not in use), in his words. Nothing where the books cannot say.
    struct InBooks {
        bool stored = false;
        QStringList what;
        QString not_done;
    };
    using BooksFinder = std::function<std::optional<InBooks>(const QString& name, const QString& token)>;
    // The books are the truth of what a commit stored: a program killed in its commit, after the books got
    // it and before the desk's disk did, leaves a press there that the disk has as never tried.
    void find_in_books_by(BooksFinder finder) { in_books_ = std::move(finder); }

    // Runs `listener` with the name and token of every press that proves stored after a broken line, for as
    // long as it returns true. A window that holds that same press, such as the same card and amount, lets go
    // of it, even one that never reached the transaction. What it returns stops the listening, as the window
    // goes: a desk that opens card windows all day and never has a press in doubt keeps none of them.
    int when_press_proves_stored(std::function<bool(const QString& name, const QString& token)> listener);
    void stop_listening(int listener) { press_listeners_.erase(listener); }

    // The press that is to do the action `name`: a token that the rows it stores carry, so that what it
    // stored can be found again. It is the token of the press of that same action whose commit is in doubt,
    // here or in another copy of the program still running on the same books on this desk, or proved stored
    // during the user's current work, so that the same action pressed again, at whichever window, finds what
    // it stored instead of storing it twice; otherwise a new one.
    QString press_for(const QString& name);
    // The user's current work is over: a press proved stored while it lasted is no longer taken for the next
    // of its name, which the clerk has been told of, and presses anew.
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

private:
    // A press of a named action: its name, its token, what it would store as the callers put it, and what
    // the user was doing when he pressed it, with how to do it again.
    struct Press {
        QString name, token;
        QStringList what;
        QString doing, again;
        int at = -1;  // Its place in the batch being pressed, if it is one of its presses.
    };
    // A commit sent, with the server's name of its transaction where a later start can ask of it.
    struct Commit {
        Press press;
        QString transaction;
    };
    // A press whose commit was sent and whose answer is lost.
    struct InDoubt {
        Commit commit;
        Listeners listeners;  // Those of its transaction, run again with true if it proves stored.
        bool left = false;    // Left by a program that has ended, this one's earlier start or another.
        bool done_elsewhere = false;  // Another copy has stored what it stores, by that same press.
    };
    // A press that was in doubt, and what became of it, kept for the next press of its name.
    struct Proved {
        enum class Fate {
            stored,               // During the user's current work.
            stored_at_start,      // Left by a program that ended, told at the start, until pressed again.
            not_stored_at_start,  // Left so, told at the start; done again, by the same press.
        } fate;
        Press press;
        QString left_by;  // Of one stored at the start: which program left it, in the user's words.
    };
    // What became of each press of a batch.
    enum class Done { waiting, stored, refused, in_doubt, not_done };
    static QString word_of(Done done);
    static Done done_of(const QJsonValue& word);
    struct BatchPress {
        Press press;
        Done done = Done::waiting;
        QString why_not_done;  // Of one that the action would not do.
    };
    struct Batch {
        QString doing, again;
        std::vector<BatchPress> presses;
        bool all_stored() const;
        bool any(Done done) const;
    };
    // The batch being pressed.
    struct Pressing {
        Batch batch;
        int at = -1;                  // Its press that the transaction does.
        QStringList taken_elsewhere;  // The tokens that it took from another copy's batch or press in doubt.
    };
    // How the last action ended, not one refused because of an earlier doubt, unless it is that same
    // action again.
    enum class Last { other, in_doubt, repeated_doubt };

    int batch_at() const { return pressing_ ? pressing_->at : -1; }
    int batch_item(const QString& name) const;
    void mark_batch(int item, Done done, const QStringList& what = {});
    void done_outside_a_batch(const QString& name);
    void settled_in_cut_batch(const QString& token, bool committed, const QStringList& what = {});
    void end_cut_batch_if_done();
    QString batch_news(const Batch& batch, const std::optional<bool>& committed) const;
    QString batch_token_elsewhere(const QString& name) const;

    Outcome settle_doubt(const QString& name);
    Outcome settle_doubt_elsewhere(const QString& name);
    Outcome repeats_proved_at_start(const QString& name);
    std::optional<bool> learnt_commit();
    void tell_press_proved(const Press& press);
    QString token_elsewhere(const QString& name);

    const Proved* proved(Proved::Fate fate, const QString& name = {}) const;
    void learn(Proved proved);
    void forget(Proved::Fate fate);

    void keep_doubt();
    static QJsonObject kept(const Commit& commit);
    static QString told_of(const Press& press);
    static QString again_of(const Press& press);
    QString that_left() const;
    void forget_doubt_on_disk();
    void keep_only_cut_batch();
    void take_up_left_doubt();
    void take_up(const std::optional<QJsonObject>& left);
    void prove_by_books(Batch& batch) const;

    Connection& connection_;
    std::unique_ptr<KeptDoubt> kept_;
    bool left_at_start_ = false;  // What the disk left was found at this program's start.

    std::optional<Commit> sent_;       // The commit of the action in its transaction.
    QStringList storing_;              // What that action stores, as it says.
    bool found_stored_ = false;        // It found what its press stores stored before.
    std::optional<InDoubt> in_doubt_;  // The last commit, while its fate is unknown.
    std::vector<Proved> proved_;       // Of each fate, the last press in doubt that proved so.
    Last last_ = Last::other;
    Press drawn_;              // The press that press_for() gave last.
    QString taken_elsewhere_;  // The token that press_for() took last from another copy's press in doubt.

    std::optional<Pressing> pressing_;
    std::optional<Batch> cut_short_;  // The presses of batches cut short, for the batch that does them again.
    std::optional<Batch> left_batch_;  // The batch that an ended program left, until its news is told.

    BooksFinder in_books_;
    std::map<int, std::function<bool(const QString&, const QString&)>> press_listeners_;
    int listeners_added_ = 0;
};
