#pragma once

#include <QObject>
#include <functional>

// Runs what a click, a key or an event sets off. All our code that Qt calls goes through here:
// an Error ends the script with a message box instead of ending the program, and whatever was
// posted meanwhile runs once the outermost script is over.
void run_script(const std::function<void()>& script);

// Runs `script` after the current one, in the order posted, unless `owner` is gone by then.
void post_script(QObject& owner, std::function<void()> script);

// For a window whose action has just ended in doubt: if the desk later learns that it was stored after all,
// `shown` runs after the script in which it learns so, unless `owner` is gone by then. There it shows what
// the books now hold, and takes away what would book the same again. Does nothing after any other outcome.
// `what` tells the user what was stored, in whichever window he learns it; `shown` then need not.
void if_stored_after_all(QObject& owner, std::function<void()> shown, const QString& what = {});

// Whenever a press proves stored after a broken line, wherever it was pressed, `let_go` runs after the script
// in which the desk learns so, with the press's name and token (Database::press_for), for as long as `owner`
// lives. There the window takes away what would book that same press again, if it holds it.
void when_press_proves_stored(QObject& owner,
                              std::function<void(const QString& name, const QString& token)> let_go);

// While a modal window is up, its scripts count as outermost; those of its opener wait.
class NestedScripts {
public:
    NestedScripts();
    ~NestedScripts();
};

// Shows the waiting pointer for as long as it lives.
class Busy {
public:
    Busy();
    ~Busy();
};

// Gives the ordinary pointer back while the program waits for the user, and, in the middle of long work,
// hands him the keyboard and the mouse (`LongWork::wait_for_clerk`).
class Idle {
public:
    Idle();
    ~Idle();

private:
    int suspended_ = 0;
    bool work_waits_;
};
