/*
 * Translates a widget's mouse and context menu events into calls on the data window, with the
 * position resolved by the view's own pointer_at().
 */
#include "runtime/view/view.h"

#include <QMouseEvent>

bool View::report_mouse(DataWindow& owner, const QEvent& event) const {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The right button's events count as handled but are not passed on; its click reaches
            // the owner through ContextMenu instead. A plain move has no button and does pass.
            if (const auto& mouse = static_cast<const QMouseEvent&>(event); mouse.button() != Qt::RightButton)
                owner.handle_mouse(event.type(), pointer_at(mouse.pos()));
            return true;
        case QEvent::ContextMenu:
            // A menu asked for by key has no mouse position to resolve.
            if (static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard)
                owner.handle_menu_key();
            else
                owner.handle_mouse(event.type(),
                                   pointer_at(static_cast<const QContextMenuEvent&>(event).pos()));
            return true;
        default: return false;
    }
}
