#include "runtime/desktop/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "runtime/database/database.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"

namespace {

// Keeps a key typed, or a text composed, to be typed elsewhere later, and tells whether it kept it.
bool keep_typed(QEvent* event, std::vector<std::unique_ptr<QEvent>>& keys) {
    const QEvent::Type type = event->type();
    // Nor does a shortcut of the window where the key arrived take it.
    if (type == QEvent::ShortcutOverride) event->accept();
    if (type == QEvent::KeyPress || type == QEvent::InputMethod) keys.emplace_back(event->clone());
    return type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::InputMethod;
}

// Esc and the title bar close it without pressing any of its buttons. The key that answers it answers at
// once.
class Box : public QMessageBox {
public:
    Box(const QString& title, const QString& text, QWidget* window)
        : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, window), window_(window) {
        qApp->installEventFilter(this);
        // The window has the keyboard back before the box goes, so that no key typed meanwhile goes astray,
        // also where no window manager hands it back.
        connect(this, &QMessageBox::buttonClicked, this, [this] {
            answered_ = true;
            if (window_) window_->activateWindow();
        });
        connect(this, &QDialog::finished, this, [this] { answered_ = true; });
    }

    // What was typed after the answer, while the box was still shown or the program still at work on it.
    std::vector<std::unique_ptr<QEvent>> typed_after;

private:
    void keyPressEvent(QKeyEvent* key) override {
        key->key() == Qt::Key_Escape ? reject() : QMessageBox::keyPressEvent(key);
    }
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Closed, Qt would destroy the box's window on the screen at once, and the keys that the window
        // system had already sent there, typed right after the answer, would be dropped before the program
        // saw them. Hidden instead, it still takes them, and goes only once the window behind has the
        // keyboard again.
        if (event->type() == QEvent::Close && watched == static_cast<QObject*>(windowHandle())) {
            if (!answered_) reject();
            hide();
            return true;
        }
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (answered_ && (widget->window() == this || (window_ && widget->window() == window_)))
            return keep_typed(event, typed_after);
        if (answered_ || widget->window() != this) return false;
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
    bool answered_ = false;
};

// The keys typed after the answer to a box belong to the window that it interrupted. Typed quickly, they
// reach the box, which is not yet gone from the screen, or the window before it has the keyboard back: they
// are kept in their order, and typed into the window once it has the keyboard again. Until then the box is
// kept, hidden, so that the keys sent to it are not lost on the way.
class TypedAfterAnswer : public QObject {
public:
    TypedAfterAnswer(std::unique_ptr<Box> box, QWidget* window)
        : box_(box.release()), window_(window), keys_(std::move(box_->typed_after)) {
        qApp->removeEventFilter(box_);
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { type(20); });
    }
    ~TypedAfterAnswer() override { delete box_.data(); }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (typing_ || !widget || (widget->window() != box_ && (!window_ || widget->window() != window_)))
            return false;
        return keep_typed(event, keys_);
    }

    // The box is gone from the screen at the latest once the window has the keyboard again.
    void type(int tries) {
        if (window_ && !window_->isActiveWindow() && tries > 0) {
            QTimer::singleShot(50, this, [this, tries] { type(tries - 1); });
            return;
        }
        type_next();
    }

    // One key at a time, as a hand types them: what a key sets going once it is over, such as a tab that it
    // brought to the front putting the cursor and its caret back where the clerk left them, is done before
    // the next key comes, which would otherwise be typed over.
    void type_next() {
        // Not into another box that has opened meanwhile: that one would answer to them.
        const QWidget* const modal = QApplication::activeModalWidget();
        if (typed_ == keys_.size() || !window_ || (modal && modal != window_)) return deleteLater();
        QWidget* const cursor = window_->focusWidget();
        typing_ = true;
        QApplication::sendEvent(cursor ? cursor : window_.data(), keys_[typed_++].get());
        typing_ = false;
        QTimer::singleShot(0, this, [this] { type_next(); });
    }

    // The window that it belongs to may end first, and the box with it.
    QPointer<Box> box_;
    QPointer<QWidget> window_;
    std::vector<std::unique_ptr<QEvent>> keys_;  // The keys typed meanwhile come after them.
    size_t typed_ = 0;
    bool typing_ = false;
};

Answer show(const Message& message) {
    assert_user_may_be_asked();
    if (hold_notice && message.buttons == std::vector{Answer::ok} && hold_notice(message)) return Answer::ok;
    if (answer_message) return answer_message(message);

    constexpr const char* icons[] = {"information", "error", "warning", "question"};
    constexpr const char* captions[] = {"确定", "是(&Y)", "否(&N)", "取消"};
    const Idle idle;
    // The window that the box interrupts, to which the keys typed next belong. Where no window manager hands
    // the keyboard back, none is active yet as a box follows another one, as the question at closing one tab
    // and the next does at 退出: then it is the window that the box before came from.
    static QPointer<QWidget> interrupted_before;
    QWidget* const active = QApplication::activeWindow();
    const QPointer<QWidget> owner =
        active && !qobject_cast<QMessageBox*>(active) ? active : interrupted_before.data();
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
    new TypedAfterAnswer(std::move(box), owner ? owner->window() : nullptr);
    return chosen < 0 ? message.dismissed : message.buttons[chosen];
}

QString choose_file(const QString& title, const QString& filter,
                    const std::function<void(QFileDialog&)>& set_up) {
    assert_user_may_be_asked();
    if (answer_file_dialog) return answer_file_dialog(title);
    static QString last_folder = QDir::homePath();
    const Idle idle;
    QFileDialog dialog(QApplication::activeWindow(), title, last_folder, filter);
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
    // The window in front as the box opens: without a window manager, none may be active once it closes.
    const QPointer<QWidget> front = QApplication::activeWindow();
    if (!notice.text.isEmpty()) tell(notice, outcome.reason);
    if (!outcome && outcome.place.is_named() && go_to_refused)
        go_to_refused(outcome.place, front ? front.data() : QApplication::activeWindow());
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
