#pragma once

#include <QKeyCombination>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class QWindow;

// A quick clerk types ahead of the program: the keys that leave his fingers before the chooser, the box or
// the window that the last key brings has shown. Every key from the window system goes through one queue, and
// goes on, in the order typed, to the window and field that the keys before it have left in front, once that
// window has the keyboard; only then does the next one go. Whatever the keys before it opened or closed (a
// box, a chooser, a drop-down, a menu, a window, a tab), each key is handed on once, never twice and never
// lost.
//
// A key that reaches a box before the clerk could have read it answers nothing: too soon after the box was
// shown, or in a run of keys that has not paused since (each within `unseen_for_ms` of the one before, by the
// window system's clock). Such keys wait beside the box until he has answered it, then go on, before those
// typed after his answer, to whatever has the keyboard then: the window that the box interrupted, or the next
// box, which they were typed ahead of too. Where the answer closed the tab or window that they were typed for
// (否 at the question of Ctrl+W), they are dropped.
namespace keys_ahead {

// A key that reaches a box sooner than this after it is shown was typed before the clerk could have read it,
// as a letter typed on after the Ctrl+W that brought "保存所做的改变吗?". So is one that comes sooner than
// this after the last key so held: the run of keys, as "77" at 80 ms a key after 保存, has not paused for the
// box. The quickest reaction to something seen takes some 150 to 200 ms, and reading a question and choosing
// an answer far longer, while keys typed in one run come well within it.
inline constexpr int unseen_for_ms = 150;

// From now on the window system's keys go through the queue.
void take_from_window_system();

// A box is shown over `interrupted`, and has been answered.
void box_shown(QWidget* box, QWidget* interrupted);
void box_answered(QWidget* box);

// Runs `then` once the keys typed ahead of the box just answered have gone where they were typed, and before
// those typed after its answer; at once where there are none. A refusal puts the cursor into the field that
// mends it only then, so that keys typed ahead of it never fill that field. Whether it waits.
bool after_keys_typed_ahead(std::function<void()> then);

// Runs `then` before the keys typed ahead of the box just answered go where they were typed, once the window
// that they go to has the keyboard back; not at all where there are none. Whether there are.
bool before_keys_typed_ahead(std::function<void()> then);

// While the program is at long work (`LongWork`), every key and click of the mouse waits, in the order made,
// and goes on after it, to whatever the work has left in front.
void hold(bool held);

// Whether keys are waiting to go on, or one is on its way, or they are being held.
bool busy();

// The window system's clock, in milliseconds, as its keys tell it.
quint64 now();

// Where the program stands in for a window system of its own, as the tests' does: a key arrives, typed at
// `time` by its clock, or now where that is 0, and is handed on through `hand`, to the window that has the
// keyboard, when its turn comes. The next goes once that window has had it, as a key from the window system.
struct Typed {
    QKeyCombination key;
    quint64 time = 0;
};
void arrive(const Typed& typed);
inline std::function<void(QWindow& window, QKeyCombination key)> hand;

// A click of the mouse comes in its turn after the keys typed before it, as the clerk made it: where keys
// still wait or one is on its way, it waits behind them, and `click` hands it on once they have gone where
// they were typed and settled; a click made in the middle of a run of keys never takes the keys typed before
// it to the field that it clicks. Whether it waits; where it doesn't, it goes on at once as it came.
bool click_in_turn(const std::function<void()>& click);

// A press of a mouse button that an event of the window system under X tells, as Qt reads it: the window that
// it was made in, and where in it.
struct Pressed {
    quint32 window;
    QPoint at;
};
std::optional<Pressed> button_pressed(const void* xcb_event);

}  // namespace keys_ahead
