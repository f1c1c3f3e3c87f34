#include "runtime/desktop/composing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "runtime/desktop/messages.h"

namespace composing {
namespace {

class Watch : public QObject {
public:
    QPointer<QWidget> field;
    QString letters;

    QString in(const QWidget& window) const {
        if (!field || letters.isEmpty() || !field->hasFocus()) return {};
        return field->window() == window.window() ? letters : QString();
    }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::InputMethod:
                if (receiver->isWidgetType()) {
                    const QString shown = static_cast<QInputMethodEvent*>(event)->preeditString();
                    if (!shown.isEmpty()) {
                        field = static_cast<QWidget*>(receiver);
                        letters = shown;
                    } else if (receiver == field) {
                        letters.clear();
                    }
                }
                break;
            case QEvent::FocusOut:
                if (receiver == field) letters.clear();
                break;
            // A click elsewhere in the window would give that place the keyboard, and the input method then
            // hands its letters to the field as text ("zhao lei"): over letters the click does nothing and
            // says so, as a key does; over characters they are handed over first. Qt moves the keyboard
            // before the widget clicked sees the click, so it is held where the window takes it.
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (receiver->isWindowType() && clicked_elsewhere(static_cast<QWindow*>(receiver), event)) {
                    if (!has_letters(letters)) {
                        finish();
                        break;
                    }
                    holding_click = true;
                    tell_composing();
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
                if (holding_click && receiver->isWindowType()) {
                    holding_click = false;
                    return true;
                }
                break;
            // A key that the input method lets through while it composes, as F4, Tab or Alt+U for 保存, would
            // act on a field whose word is not yet chosen: over letters it is taken as no shortcut, and then
            // goes nowhere; over characters the input method first hands them over.
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
                if (receiver == field && !letters.isEmpty() && field->hasFocus() && stops(event)) {
                    if (!has_letters(letters)) {
                        finish();
                        break;
                    }
                    if (event->type() == QEvent::ShortcutOverride) {
                        event->accept();
                    } else {
                        tell_composing();
                    }
                    return true;
                }
                break;
            default: break;
        }
        return false;
    }

    bool holding_click = false;

    bool clicked_elsewhere(const QWindow* window, const QEvent* event) const {
        if (!field || letters.isEmpty() || !field->hasFocus() || field->window()->windowHandle() != window)
            return false;
        const QPoint at = static_cast<const QMouseEvent*>(event)->position().toPoint();
        const QWidget* target = field->window()->childAt(at);
        return target != field && !field->isAncestorOf(target);
    }

    static bool stops(const QEvent* event) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta &&
               key != Qt::Key_AltGr && key != Qt::Key_CapsLock;
    }

public:
    // Letters of a word to be chosen; some input methods show the characters chosen so far instead, which
    // are the clerk's.
    static bool has_letters(const QString& shown) {
        return std::ranges::any_of(shown,
                                   [](QChar c) { return c.isLetter() && c.script() == QChar::Script_Latin; });
    }

    // The input method hands over what it shows; not every one answers, and then the field takes it as shown.
    void finish() {
        QPointer<QWidget> in = field;
        const QString shown = std::exchange(letters, {});
        QGuiApplication::inputMethod()->commit();
        // fcitx5 hands its characters over only now.
        QGuiApplication::inputMethod()->reset();
        if (!in || in->inputMethodQuery(Qt::ImSurroundingText).toString().contains(shown)) return;
        QInputMethodEvent commit;
        commit.setCommitString(shown);
        QGuiApplication::sendEvent(in, &commit);
    }

    void tell_composing() const {
        tell_in_passing("输入法里的“" + letters + "”还没有选字：请先选好字词，或按 Esc 取消");
    }
};

Watch* watching = nullptr;

}  // namespace

void watch() {
    if (watching) return;
    watching = new Watch;
    // The application owns it, so that it goes when the application does.
    watching->setParent(qApp);
    qApp->installEventFilter(watching);
}

QString in(const QWidget& window) {
    return watching ? watching->in(window) : QString();
}

bool holds_up(const QWidget& window) {
    const QString shown = in(window);
    if (shown.isEmpty()) return false;
    if (!Watch::has_letters(shown)) {
        watching->finish();
        return false;
    }
    watching->tell_composing();
    return true;
}

}  // namespace composing
