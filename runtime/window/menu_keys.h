#pragma once

// The keys of menus, the same in every window, for the whole application:
// - An Esc that closes a menu of the menu bar, opened by its keys (Alt+J) or by the mouse, gives the keyboard
//   back to the field or cell where the clerk was, with the caret where it stood, so that the keys typed next
//   go on there. Left to itself, the menu bar would keep the keyboard, with nothing on the screen to show it,
//   and take the letters typed next for its own until a second Esc.
// - Shift+F10, and the menu key, open the menu that a right click opens, at the cursor of the control that
//   has the keyboard: a grid's or a form's row menu at its current cell, a line's own menu at its caret.
void install_menu_keys();
