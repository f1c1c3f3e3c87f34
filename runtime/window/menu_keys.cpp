#include "runtime/window/menu_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>

namespace {

bool opens_row_menu(const QKeyEvent& key) {
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// Where a right click would be to open the menu of what the keyboard is at, and the widget that takes it: a
// line or a text at its caret, a list at its current entry.
std::pair<QWidget*, QPoint> cursor_of(QWidget& focused) {
    if (auto* view = qobject_cast<QAbstractItemView*>(&focused); view && view->currentIndex().isValid())
        return {view->viewport(), view->visualRect(view->currentIndex()).center()};
    if (const QRect caret = focused.inputMethodQuery(Qt::ImCursorRectangle).toRect(); caret.isValid())
        return {&focused, caret.center()};
    return {&focused, focused.rect().center()};
}

class MenuKeys : public QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto& key = *static_cast<QKeyEvent*>(event);
            if (key.key() == Qt::Key_Escape && qobject_cast<QMenu*>(watched) && !closing_)
                return close(watched, key);
            if (opens_row_menu(key) && watched == QApplication::focusWidget() &&
                !QApplication::activePopupWidget())
                return open_menu(*QApplication::focusWidget());
        }
        // The window system's own for the menu key, at the mouse pointer: the key itself has opened the menu
        // at the cursor.
        if (event->type() == QEvent::ContextMenu && event->spontaneous() &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            return true;
        return false;
    }

    // The menu closes as it would, and the menu bar, which it leaves holding the keyboard, gives it back to
    // the field that had it before the menu opened, as a second Esc would.
    bool close(QObject* menu, QKeyEvent& key) {
        {
            const QScopedValueRollback closing(closing_, true);
            QCoreApplication::sendEvent(menu, &key);
        }
        if (QApplication::activePopupWidget()) return true;  // Back in the menu that opened this one.
        if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
        }
        return true;
    }

    static bool open_menu(QWidget& focused) {
        const auto [taker, at] = cursor_of(focused);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, taker->mapToGlobal(at));
        QCoreApplication::sendEvent(taker, &menu);
        return true;
    }

    bool closing_ = false;
};

}  // namespace

void install_menu_keys() {
    // The application owns it, so that it goes when the application does.
    auto* keys = new MenuKeys;
    keys->setParent(QApplication::instance());
    QApplication::instance()->installEventFilter(keys);
}
