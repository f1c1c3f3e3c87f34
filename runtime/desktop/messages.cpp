#include "runtime/desktop/messages.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "runtime/database/database.h"
#include "runtime/desktop/file_dialogs.h"
#include "runtime/desktop/keys_ahead.h"
#include "runtime/desktop/long_work.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"

namespace {

// Esc and the title bar close it without pressing any of its buttons. The key that answers it answers at
// once. The keys that reach it before the clerk could have read it answer nothing (`keys_ahead`).
class Box : public QMessageBox {
public:
    Box(const QString& title, const QString& text, QWidget* window)
        : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, window), window_(window) {
        qApp->installEventFilter(this);
        // The window has the keyboard back as the box goes, also where no window manager hands it back.
        connect(this, &QMessageBox::buttonClicked, this, [this] {
            answering_ = true;
            if (window_) window_->activateWindow();
        });
    }

private:
    void showEvent(QShowEvent* event) override {
        if (!event->spontaneous()) keys_ahead::box_shown(this, window_);
        QMessageBox::showEvent(event);
    }
    void keyPressEvent(QKeyEvent* key) override {
        if (key->key() != Qt::Key_Escape) return QMessageBox::keyPressEvent(key);
        answering_ = true;
        reject();
    }
    // Closed whatever its buttons, where Qt's box would stay without a button for Esc.
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The title bar's ✕ answers as Esc does.
        if (event->type() == QEvent::Close && watched == static_cast<QObject*>(windowHandle())) {
            if (!std::exchange(answering_, true)) reject();
            return false;
        }
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (!widget || !isVisible() || widget->window() != this) return false;
        // A button's letter, with Alt or without, presses it now, and not a moment later as it is shown
        // going down: the keys typed next come after the answer.
        QAbstractButton* pressed = nullptr;
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous())
            pressed = qobject_cast<QAbstractButton*>(widget);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
                for (QAbstractButton* button : buttons())
                    if (!button->shortcut().isEmpty() && button->shortcut()[0].key() == key->key())
                        pressed = button;
        }
        if (!pressed || !buttons().contains(pressed)) return false;
        pressed->click();
        return true;
    }

    QPointer<QWidget> window_;
    bool answering_ = false;
};

// The window that a box shown now interrupts, to which the keys typed next belong, and where a refusal that
// it tells puts the cursor. Where no window manager hands the keyboard back, none is active yet as a box
// follows another one: the question at closing one tab and the next at 退出, or the refusal of the save that
// 是 to the question at closing started. Then it is the window that the box before came from.
QPointer<QWidget> interrupted_before;

QWidget* window_interrupted() {
    QWidget* active = QApplication::activeWindow();
    // In the middle of long work, its progress (or none, once that has stood aside for the box) stands over
    // the window at work, which is the one interrupted.
    if (QWidget* const at_work = LongWork::window_at_work();
        at_work && at_work->isVisible() && (!active || active->objectName() == "long_work"))
        active = at_work;
    if (active && !qobject_cast<QMessageBox*>(active)) return active;
    return interrupted_before && interrupted_before->isVisible() ? interrupted_before.data() : nullptr;
}

int placed_at_once = 0;

Answer show(const Message& message) {
    assert_user_may_be_asked();
    if (hold_notice && message.buttons == std::vector{Answer::ok} && hold_notice(message)) return Answer::ok;
    if (answer_message) return answer_message(message);

    constexpr const char* icons[] = {"information", "error", "warning", "question"};
    constexpr const char* captions[] = {"确定", "是(&Y)", "否(&N)", "取消"};
    const Idle idle;
    const QPointer<QWidget> owner = window_interrupted();
    // In place of an empty title, Qt would show the program's file name.
    auto box = std::make_unique<Box>(
        message.notice.title.leftJustified(1),
        message.notice.text + (message.reason.isEmpty() ? "" : '\n' + message.reason.left(1000)),
        owner ? owner->window() : nullptr);
    box->setTextFormat(Qt::PlainText);
    box->setIconPixmap(message_picture(icons[int(message.notice.icon)]).pixmap(40));
    QList<QAbstractButton*> buttons;
    for (const Answer answer : message.buttons) {
        QPushButton* button = box->addButton(captions[int(answer)], QMessageBox::ActionRole);
        if (answer == message.preset) box->setDefaultButton(button);
        buttons << button;
    }
    // Wide enough for its title, however short the text.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(300, 0), grid->rowCount(), 0, 1, grid->columnCount());
    box->exec();
    // The keys typed next belong to the field that the box interrupted. The window system may still count the
    // closed box as active, or, without a window manager, no window at all: the owner is made so in any case.
    if (owner && owner->isVisible()) {
        interrupted_before = owner;
        if (QApplication::activeWindow() != owner) owner->activateWindow();
    }
    const qsizetype chosen = buttons.indexOf(box->clickedButton());
    keys_ahead::box_answered(box.get());
    return chosen < 0 ? message.dismissed : message.buttons[chosen];
}

QString choose_file(const QString& title, const QString& filter,
                    const std::function<void(QFileDialog&)>& set_up) {
    assert_user_may_be_asked();
    if (answer_file_dialog) return answer_file_dialog(title);
    static QString last_folder = QDir::homePath();
    const Idle idle;
    QFileDialog dialog(QApplication::activeWindow(), title, last_folder, filter);
    keep_off_the_books(dialog);
    dialog.setViewMode(QFileDialog::List);
    set_up(dialog);
    if (!dialog.exec()) return {};
    last_folder = dialog.directory().path();
    return dialog.selectedFiles().value(0);
}

// A tip goes at any change of the keyboard's window or field, so it waits until the window that the answered
// box interrupted has the keyboard again, which the screen may hand back a moment later.
void show_in_passing(const QString& text, QPointer<QWidget> window, int tries) {
    QTimer::singleShot(50, qApp, [=]() mutable {
        if (!window) window = QApplication::activeWindow();
        if (!window) return;
        if (!window->isActiveWindow() && tries > 0) return show_in_passing(text, window, tries - 1);
        QWidget* const field = window->window()->focusWidget();
        QWidget* const place = field ? field : window.data();
        QToolTip::showText(place->mapToGlobal(QPoint(0, place->height())), text, place, {}, 4000);
    });
}

}  // namespace

int refusals_placed_at_once() {
    return placed_at_once;
}

bool after_keys_typed_ahead(std::function<void()> then) {
    return keys_ahead::after_keys_typed_ahead(std::move(then));
}

void select_refused_typing(QLineEdit& line) {
    keys_ahead::before_keys_typed_ahead([line = QPointer(&line)] {
        if (!line) return;
        line->setFocus(Qt::OtherFocusReason);
        line->setCursorPosition(int(line->text().size()));
    });
    after_keys_typed_ahead([line = QPointer(&line)] {
        if (!line) return;
        line->setFocus(Qt::OtherFocusReason);
        // From its end back to its start, so that a text longer than the field shows its beginning.
        line->setSelection(int(line->text().size()), -int(line->text().size()));
    });
}

void assert_user_may_be_asked() {
    if (has_sqlca() && sqlca().in_transaction())
        throw std::logic_error("a dialog was opened inside a transaction");
}

void tell(const Notice& notice, const QString& reason) {
    show({notice, reason, {Answer::ok}});
}

void tell_in_passing(const QString& text) {
    const Message message{{"提示", text, Icon::information}, {}, {Answer::ok}, Answer::ok, Answer::ok, true};
    if (answer_message) {
        answer_message(message);
        return;
    }
    show_in_passing(text, QApplication::activeWindow(), 20);
}

bool tell_before(const Notice& notice, const QString& reason) {
    return show({notice, reason, {Answer::ok}, Answer::ok, Answer::cancel}) == Answer::ok;
}

void tell(const QString& title, const QString& text, Icon icon) {
    tell(Notice{title, text, icon});
}

bool ask(const QString& title, const QString& question, Answer preset, Icon icon) {
    return show({{title, question, icon}, {}, {Answer::yes, Answer::no}, preset}) == Answer::yes;
}

Answer ask_to_save(const QString& title, const QString& question, Answer preset) {
    return show({{title, question, Icon::question}, {}, {Answer::yes, Answer::no}, preset, Answer::cancel});
}

Answer ask_or_cancel(const QString& title, const QString& question, Answer preset) {
    return show({{title, question, Icon::question}, {}, {Answer::yes, Answer::no, Answer::cancel}, preset});
}

bool report(const Outcome& outcome, const Notice& failed, const Notice& succeeded) {
    if (outcome.reason_says_all) {
        tell("提示", outcome.reason, Icon::exclamation);
        return false;
    }
    if (outcome.line_failed && failed.blames_input) {
        tell({failed.title, outcome.reason, Icon::stop});
        return false;
    }
    const Notice notice = outcome ? succeeded
                          : outcome.kind == Outcome::Kind::refused
                              ? outcome.refusal
                              : Notice{failed.title, failed.text, Icon::stop};
    // The window in front as the box opens: without a window manager, none may be active once it closes, nor
    // yet as it opens, after the question whose answer started the action that is refused.
    const QPointer<QWidget> front = window_interrupted();
    if (!notice.text.isEmpty()) tell(notice, outcome.reason);
    if (!outcome && outcome.place.is_named() && go_to_refused) {
        const QPointer<QWidget> window = front ? front.data() : window_interrupted();
        const bool keys_held = keys_ahead::after_keys_typed_ahead(
            [window, place = outcome.place] { go_to_refused(place, window.data()); });
        if (!keys_held) ++placed_at_once;
    }
    return bool(outcome);
}

QString choose_file_to_save(const QString& title, const QString& filter, const QString& suffix) {
    return choose_file(title, filter, [&](QFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
    });
}

QString choose_file_to_open(const QString& title, const QString& filter, const QString& folder) {
    return choose_file(title, filter, [&](QFileDialog& dialog) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!folder.isEmpty()) dialog.setDirectory(folder);
    });
}
