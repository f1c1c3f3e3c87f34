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

#include "runtime/database/database.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"

namespace {

// Esc and the title bar close it without pressing any of its buttons.
//
// The key that answers it answers at once. The keys typed after it may still reach the box, because it is not
// yet gone from the screen: they belong to the window that it interrupted, and go there in their order once
// the program waits for keys again, as they would have had the box gone sooner.
class Box : public QMessageBox {
public:
    Box(const QString& title, const QString& text, QWidget* window)
        : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton, window), window_(window) {
        qApp->installEventFilter(this);
        connect(this, &QMessageBox::buttonClicked, this, [this] { answered_ = true; });
        connect(this, &QDialog::finished, this, [this] { answered_ = true; });
    }

    ~Box() override {
        if (typed_after_.empty()) return;
        QTimer::singleShot(
            0, qApp,
            [keys = std::make_shared<decltype(typed_after_)>(std::move(typed_after_)), window = window_] {
                for (const std::unique_ptr<QEvent>& key : *keys) {
                    // Not into another box that has opened meanwhile: that one would answer to them.
                    const QWidget* const modal = QApplication::activeModalWidget();
                    if (!window || (modal && modal != window->window())) return;
                    QWidget* const cursor = window->window()->focusWidget();
                    QApplication::sendEvent(cursor ? cursor : window.data(), key.get());
                }
            });
    }

private:
    void keyPressEvent(QKeyEvent* key) override {
        key->key() == Qt::Key_Escape ? reject() : QMessageBox::keyPressEvent(key);
    }
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* const widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != this && !isAncestorOf(widget))) return false;
        const QEvent::Type type = event->type();
        if (answered_) {
            if (type == QEvent::ShortcutOverride) event->accept();
            if (type == QEvent::KeyPress || type == QEvent::InputMethod)
                typed_after_.emplace_back(event->clone());
            return type == QEvent::ShortcutOverride || type == QEvent::KeyPress ||
                   type == QEvent::InputMethod;
        }
        // A button's letter, with Alt or without, presses it now, and not a moment later as it is shown
        // going down: the keys typed next come after the answer.
        QAbstractButton* pressed = nullptr;
        if (type == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous())
            pressed = qobject_cast<QAbstractButton*>(widget);
        if (type == QEvent::KeyPress) {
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
    std::vector<std::unique_ptr<QEvent>> typed_after_;
};

Answer show(const Message& message) {
    assert_user_may_be_asked();
    if (hold_notice && message.buttons == std::vector{Answer::ok} && hold_notice(message)) return Answer::ok;
    if (answer_message) return answer_message(message);

    constexpr const char* icons[] = {"information", "error", "warning", "question"};
    constexpr const char* captions[] = {"确定", "是(&Y)", "否(&N)", "取消"};
    const Idle idle;
    // In place of an empty title, Qt would show the program's file name.
    Box box(message.notice.title.leftJustified(1),
            message.notice.text + (message.reason.isEmpty() ? "" : '\n' + message.reason.left(1000)),
            QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setIconPixmap(message_picture(icons[int(message.notice.icon)]).pixmap(40));
    QList<QAbstractButton*> buttons;
    for (const Answer answer : message.buttons) {
        QPushButton* button = box.addButton(captions[int(answer)], QMessageBox::ActionRole);
        if (answer == message.preset) box.setDefaultButton(button);
        buttons << button;
    }
    // Wide enough for its title, however short the text.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(300, 0), grid->rowCount(), 0, 1, grid->columnCount());
    QPointer<QWidget> owner = QApplication::activeWindow();
    box.exec();
    // The keys typed next belong to the field that the box interrupted, also where no window manager hands
    // the keyboard back.
    if (owner && !QApplication::activeWindow()) owner->activateWindow();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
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
    QWidget* const field = QApplication::focusWidget();
    QWidget* const place = field ? field : QApplication::activeWindow();
    if (!place) return;
    QToolTip::showText(place->mapToGlobal(QPoint(0, place->height())), text, place, {}, 4000);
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
