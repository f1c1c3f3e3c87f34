#pragma once

#include <functional>

#include "runtime/database/outcome.h"
#include "runtime/desktop/keys_ahead.h"

class QLineEdit;
class QWidget;

// Every message box and file dialog of the program passes through here. None may open while a
// transaction is open, because other desks would wait for the answer: ask, write, commit, announce.

enum class Answer { ok, yes, no, cancel };

// `reason` stands under the text: what the database or the system said.
void tell(const Notice& notice, const QString& reason = {});
void tell(const QString& title, const QString& text, Icon icon = Icon::information);
// What follows at once on the clerk's answer to a question, such as "存盘成功!" after 否 to "是否立即审核?":
// shown beside the field that has the keyboard, without a box, which would take the keys that he types next.
// It goes at his first key.
void tell_in_passing(const QString& text);
// The same, for a box whose 确定 leads on to what it names: false when the user dismissed it with Esc or the
// title bar instead, so that nothing follows.
bool tell_before(const Notice& notice, const QString& reason = {});

// Yes or No.
bool ask(const QString& title, const QString& question, Answer preset = Answer::yes,
         Icon icon = Icon::question);
// Yes or No, about saving unsaved data. Dismissed with Esc or the title bar, it answers Cancel: back to the
// form.
Answer ask_to_save(const QString& title, const QString& question, Answer preset = Answer::yes);
// Yes, No or Cancel.
Answer ask_or_cancel(const QString& title, const QString& question, Answer preset = Answer::cancel);

// Tells the user how an action ended, and returns whether it was done: a refusal in its own words,
// a failure as `failed` with the reason, and success as `succeeded` if that has a text. A refusal or a
// failure that names its place, such as a cell that another desk changed, puts the cursor there, through
// `go_to_refused`, so that the keys typed after the box mend it.
bool report(const Outcome& outcome, const Notice& failed, const Notice& succeeded = {});
// Set by the data windows: puts the cursor into the field of `window` that a refusal names.
inline std::function<void(const Outcome::Place&, QWidget* window)> go_to_refused;

// Runs `then` once the keys typed ahead of the box just answered, before the clerk could have read it, have
// gone where they were typed, and before those typed after his answer; at once where none were. What a
// refusal does to the field that it names waits for them, so that they never fill it. Whether it waits.
bool after_keys_typed_ahead(std::function<void()> then);
// A refusal of what the clerk typed into `line` has him type it anew, and selects it for that. The keys that
// he typed ahead of its box, before he could read it, are part of the refused typing: they go on after what
// he had typed, and are selected with it once they are in, so that only what he types after reading the box
// replaces it. Called once the box has been answered.
void select_refused_typing(QLineEdit& line);

// Both give "" when the user cancels. `filter` is like "电子表格 (*.xls)".
QString choose_file_to_save(const QString& title, const QString& filter, const QString& suffix);
QString choose_file_to_open(const QString& title, const QString& filter, const QString& folder = {});

// How many refusals have so far put the cursor into the field that they name as they were answered, no key
// typed ahead having to go first. A refusal that names the field which the clerk was typing in asks him to
// type it anew, and its value is selected for that; one that waits for keys typed ahead selects it once they
// have gone where they were typed.
int refusals_placed_at_once();

// Throws std::logic_error when a transaction is open.
void assert_user_may_be_asked();

using keys_ahead::unseen_for_ms;

struct Message {
    Notice notice;
    QString reason;
    std::vector<Answer> buttons;
    Answer preset = Answer::ok;
    Answer dismissed = buttons.empty() ? Answer::ok : buttons.back();
    // Told without a box: it takes no keys (tell_in_passing).
    bool in_passing = false;
};

// While it is set, what would be told is handed to it, and is told later if it answers true: a box that
// opened at a keystroke would swallow the keys typed after it.
inline std::function<bool(const Message&)> hold_notice;

// Tests answer in the user's place.
inline std::function<Answer(const Message&)> answer_message;
inline std::function<QString(const QString& title)> answer_file_dialog;
