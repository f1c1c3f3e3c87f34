#include "cost/bases/utilities.h"

#include <QScreen>
#include <cstdlib>

#include "host/session/session.h"

namespace cost {

void gf_center_window(Window& aw_window) {
    aw_window.on_placing = [&aw_window] {
        const QScreen* screen = aw_window.screen();
        debug_assert(screen != nullptr, "Can't get Environment!");
        const QRect room = screen ? screen->availableGeometry() : QRect();
        const QSize free = room.size() - aw_window.frameSize();
        aw_window.move(room.topLeft() + QPoint(free.width() / 2, free.height() * 54 / 100));
    };
    if (aw_window.isWindow()) aw_window.on_placing();
}

void debug_assert(bool ab_assert, const QString& as_message) {
    if (!gb_debug || ab_assert) return;
    tell("DEBUG", as_message);
    // At once: the script that went wrong must not go on to write anything.
    std::quick_exit(EXIT_FAILURE);
}

}  // namespace cost
