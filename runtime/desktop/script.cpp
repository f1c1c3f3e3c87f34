/*
 * Runs scripts one at a time for each level of modal windows, with the newest Level of `levels` in
 * charge. The outermost script marks its level as running; scripts started inside it run at once,
 * while posted ones queue at the level and are run when it ends. An Error from one script is told
 * to the user and does not stop those queued behind it.
 */
#include "runtime/desktop/script.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <deque>

#include "runtime/database/database.h"
#include "runtime/desktop/long_work.h"
#include "runtime/desktop/messages.h"
#include "runtime/value/error.h"

namespace {

struct Level {
    bool running = false;
    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> posted;
};

// A deque, because run_script holds a reference to its Level while NestedScripts adds and removes
// others at the end; a vector would move the elements and leave that reference dangling.
std::deque<Level> levels(1);

void reporting_errors(const std::function<void()>& script) {
    try {
        script();
    } catch (const Error& error) {
        tell({"错误", "操作没有完成。", Icon::stop}, error.reason());
    }
}

}  // namespace

void run_script(const std::function<void()>& script) {
    Level& level = levels.back();
    if (level.running) return reporting_errors(script);

    // The guard clears the flag even when something other than an Error passes through; otherwise
    // each later script at this level would count as nested and the queue would never be run.
    level.running = true;
    const auto finished = qScopeGuard([&] { level.running = false; });
    reporting_errors(script);
    while (!level.posted.empty()) {
        const auto [owner, posted] = std::move(level.posted.front());
        // Taken off the queue before it runs, so that a script which posts another simply
        // lengthens the queue that this loop is emptying.
        level.posted.pop_front();
        if (owner) reporting_errors(posted);
    }
    // What the clerk has just been told was stored after a broken line is news no longer.
    if (has_sqlca()) sqlca().forget_proved_press();
}

void post_script(QObject& owner, std::function<void()> script) {
    levels.back().posted.emplace_back(&owner, std::move(script));
    // With no script running, nothing would empty the queue, so an empty script is run from the
    // event loop to do it.
    if (!levels.back().running) QTimer::singleShot(0, &owner, [] { run_script([] {}); });
}

void if_stored_after_all(QObject& owner, std::function<void()> shown, const QString& what) {
    if (!has_sqlca()) return;
    sqlca().if_stored_after_all(
        [owner = QPointer(&owner), shown = std::move(shown)] {
            if (owner) post_script(*owner, shown);
        },
        what);
}

void when_press_proves_stored(QObject& owner,
                              std::function<void(const QString& name, const QString& token)> let_go) {
    if (!has_sqlca()) return;
    Database* const db = &sqlca();
    const int listening = db->when_press_proves_stored(
        [owner = QPointer(&owner), let_go = std::move(let_go)](const QString& name, const QString& token) {
            if (!owner) return false;
            post_script(*owner, [let_go, name, token] { let_go(name, token); });
            return true;
        });
    // The books that it listens to may have been closed, or others opened, by the time the window goes.
    QObject::connect(&owner, &QObject::destroyed, [db, listening] {
        // Compared by address, so that `db` is used only while it is still the open database.
        if (has_sqlca() && &sqlca() == db) db->stop_listening(listening);
    });
}

NestedScripts::NestedScripts() {
    levels.emplace_back();
}

NestedScripts::~NestedScripts() {
    // Takes the newest level, whichever object added it, so these objects must end in the reverse
    // order of their making.
    levels.pop_back();
}

Busy::Busy() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

Busy::~Busy() {
    QGuiApplication::restoreOverrideCursor();
}

Idle::Idle() : work_waits_(LongWork::wait_for_clerk()) {
    // Override cursors stack, one for each living Busy. Under two of them, two are taken off here
    // and two put back at the end, so that each Busy still removes its own.
    for (; QGuiApplication::overrideCursor(); ++suspended_) QGuiApplication::restoreOverrideCursor();
}

Idle::~Idle() {
    while (suspended_-- > 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (work_waits_) LongWork::resume();
}
