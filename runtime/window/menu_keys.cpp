#include "runtime/window/menu_keys.h"

#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QToolTip>

#include "runtime/desktop/keys_ahead.h"
#include "runtime/window/window.h"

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

constexpr auto out_of_reach = "主菜单要在关闭此窗口后才能使用";
constexpr int told_for_ms = 3000;

// The menu bar of the window that a window of its own holding `focused` stands over. Its keys go only to the
// window that has it, and a window of its own that the opener waits for keeps even the mouse from it.
QMenuBar* bar_out_of_reach(const QWidget& focused) {
    const QWidget* const own = focused.window();
    if (!dynamic_cast<const Window*>(own)) return nullptr;
    const auto bar_of = [](const QWidget& window) -> QMenuBar* {
        for (QMenuBar* bar : window.findChildren<QMenuBar*>())
            if (bar->window() == &window && bar->isVisible()) return bar;
        return nullptr;
    };
    for (const QWidget* under = own->parentWidget(); under; under = under->window()->parentWidget())
        if (QMenuBar* bar = bar_of(*under->window())) return bar;
    // Opened while no window had the keyboard, as a window system without a manager leaves the frame, it
    // stands over the frame all the same.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != own && window->isVisible())
            if (QMenuBar* bar = bar_of(*window)) return bar;
    return nullptr;
}

bool names_menu(const QMenuBar& bar, int letter) {
    return std::ranges::any_of(bar.actions(), [&](const QAction* menu) {
        return menu->isVisible() &&
               QKeySequence::mnemonic(menu->text()) == QKeySequence(Qt::ALT | Qt::Key(letter));
    });
}

class MenuKeys;
MenuKeys* menu_keys = nullptr;

class MenuKeys : public QObject, public QAbstractNativeEventFilter {
public:
    // A window of its own has no menu bar: the clerk who asks there for the menu, by Alt with its letter or
    // by Alt alone, is told where it is, and the Esc with which he would close the menu closes that word
    // instead, and takes nothing of what he was typing.
    void tell_out_of_reach(QWidget& focused) {
        const auto [taker, at] = cursor_of(focused);
        QToolTip::showText(taker->mapToGlobal(at), out_of_reach, taker, {}, told_for_ms);
        told_.setRemainingTime(told_for_ms);
    }

    MenuKeys() {
        // After the line has taken the keyboard back, and done with it what a line does as it comes in.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!std::exchange(back_from_bar_, false) || !left_ || now != left_ || left_->text() != text_)
                return;
            left_->setSelection(caret_.first, caret_.second - caret_.first);
        });
    }

private:
    // A click on the menu bar of a window that a window of its own blocks never reaches the program's
    // windows: Qt drops it. Taken from the window system, it tells the clerk as Alt does.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const std::optional<keys_ahead::Pressed> press = keys_ahead::button_pressed(message);
        if (!press) return false;
        QWidget* const clicked = QWidget::find(press->window);
        QWidget* const focused = QApplication::focusWidget();
        QWidget* const modal = QApplication::activeModalWidget();
        if (!clicked || !focused || !modal || modal == clicked->window()) return false;
        QWidget* on = clicked->childAt(press->at);
        while (on && !qobject_cast<QMenuBar*>(on)) on = on->parentWidget();
        if (on && on == bar_out_of_reach(*focused)) tell_out_of_reach(*focused);
        return false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The menu bar that takes the keyboard, at Alt+J or at the Esc that closes a menu opened by the
        // mouse, takes a line's selection with it: the amount that the clerk had selected to type over would
        // be typed after. It is noted as the line loses the keyboard, before the line drops it, and given
        // back with the keyboard.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
            auto* const line = qobject_cast<QLineEdit*>(watched);
            if (line && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
                event->type() == QEvent::FocusOut ? leaving(*line) : void(back_from_bar_ = line == left_);
        }
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt &&
            std::exchange(alt_alone_, false) && QApplication::focusWidget())
            tell_out_of_reach(*QApplication::focusWidget());
        if (event->type() == QEvent::MouseButtonPress) told_.setRemainingTime(0);
        // Alt with a key that a shortcut takes, as Alt+1 for a tool bar's first button, never reaches the
        // field: its Alt was not alone.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            alt_alone_ = false;
        if (event->type() == QEvent::KeyPress) {
            auto& key = *static_cast<QKeyEvent*>(event);
            // Once, as the key reaches the field, not again as it goes on to the field's holders.
            if (watched == QApplication::focusWidget())
                alt_alone_ = key.key() == Qt::Key_Alt && !(key.modifiers() & ~Qt::AltModifier) &&
                             bar_out_of_reach(*QApplication::focusWidget());
            const bool modifier = key.key() >= Qt::Key_Shift && key.key() <= Qt::Key_ScrollLock;
            if (!told_.hasExpired() && !modifier) {
                told_.setRemainingTime(0);
                if (key.key() == Qt::Key_Escape) {
                    QToolTip::hideText();
                    return true;
                }
            }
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

    void leaving(QLineEdit& line) {
        left_ = &line;
        text_ = line.text();
        caret_ = anchor_and_caret(line);
    }

    bool closing_ = false;
    QPointer<QLineEdit> left_;
    QString text_;
    std::pair<int, int> caret_;
    bool back_from_bar_ = false;
    bool alt_alone_ = false;
    QDeadlineTimer told_;  // While the word that the menu is out of reach is shown.
};

}  // namespace

std::pair<int, int> anchor_and_caret(const QLineEdit& line) {
    const int start = line.hasSelectedText() ? line.selectionStart() : line.cursorPosition();
    const int end = start + int(line.selectedText().size());
    return line.cursorPosition() == start ? std::pair(end, start) : std::pair(start, end);
}

void install_menu_keys() {
    // The application owns it, so that it goes when the application does.
    auto* keys = new MenuKeys;
    menu_keys = keys;
    keys->setParent(QApplication::instance());
    QApplication::instance()->installEventFilter(keys);
    QApplication::instance()->installNativeEventFilter(keys);
}

bool ask_for_menu_out_of_reach(QWidget& focused, int letter) {
    const QMenuBar* const bar = bar_out_of_reach(focused);
    if (!bar || !names_menu(*bar, letter) || !menu_keys) return false;
    menu_keys->tell_out_of_reach(focused);
    return true;
}
