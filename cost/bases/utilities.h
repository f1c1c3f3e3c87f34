#pragma once

#include "runtime/window/window.h"

namespace cost {

// To the middle of the screen, and a little below it: 54 % of the free height lies above the window.
// A window that is not shown yet goes there once its size is known; a tab of the main frame stays put.
void gf_center_window(Window& aw_window);

// With the desk's debug switch on, a false assertion shows its message and stops the program.
void debug_assert(bool ab_assert, const QString& as_message);

}  // namespace cost
