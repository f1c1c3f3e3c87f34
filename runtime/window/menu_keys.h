#pragma once

#include <utility>

class QLineEdit;
class QWidget;

// The keys of menus, the same in every window, for the whole application:
// - An Esc that closes a menu of the menu bar, opened by its keys (Alt+J) or by the mouse, gives the keyboard
//   back to the field or cell where the clerk was, with the caret where it stood, so that the keys typed next
//   go on there. Left to itself, the menu bar would keep the keyboard, with nothing on the screen to show it,
//   and take the letters typed next for its own until a second Esc.
// - Shift+F10, and the menu key, open the menu that a right click opens, at the cursor of the control that
//   has the keyboard: a grid's or a form's row menu at its current cell, a line's own menu at its caret.
// - A window of its own, which has no menu bar, tells the clerk who asks there for the menu of the window
//   under it, by Alt alone, Alt with the menu's letter or a click on it, that the menu is out of reach; the
//   Esc that would close the menu closes that word, and leaves what he was typing as it was.
void install_menu_keys();

// Whether Alt with `letter`, which no button of the window in hand shows, asks for a menu that is out of
// reach of `focused`: then the clerk has been told.
bool ask_for_menu_out_of_reach(QWidget& focused, int letter);

// Where a line's selection was begun and where its caret stands, at one of its ends; both at the caret where
// nothing is selected. `setSelection(anchor, caret - anchor)` puts it back.
std::pair<int, int> anchor_and_caret(const QLineEdit& line);
