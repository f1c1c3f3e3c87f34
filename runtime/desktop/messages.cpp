#include "runtime/desktop/messages.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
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
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"

namespace {

class Box;

// The keys typed after the answer to a box belong to the window that it interrupted. Typed quickly, they
// reach the box, which is not yet gone from the screen, or the window before it has the keyboard back: they
// are held in their order, and typed into the window once it has the keyboard again, one at a time as a hand
// types them, so that what a key sets going once it is over (a tab that it brought to the front putting the
// cursor and its caret back where the clerk left them) is done before the next key comes, which would
// otherwise be typed over. A box that opens meanwhile, as the next tab's question at 退出 or a refusal at one
// of the keys held, was not seen when they were typed, and they never answer it: they wait until the clerk
// has answered it, then go on in the window that they were typed for, before what he typed after that answer.
// A dialog that one of them opened on purpose, as a chooser at F4, takes those that follow it, as it would
// have from the hand.
class HeldKeys : public QObject {
public:
    static HeldKeys& here() {
        static QPointer<HeldKeys> held;
        if (!held) held = new HeldKeys;
        return *held;
    }

    // From its answer on, what is typed into the box or the window that it interrupted is held, and the box
    // is kept, hidden, until that window has the keyboard again, so that the keys sent to it are not lost on
    // the way.
    void answered(Box* box, QWidget* window);
    // The box is shown no longer, and is kept here until it may go.
    void let_go(std::unique_ptr<Box> box, QWidget* window);
    // A box is being shown: no held key is typed until it is answered and its caller has acted on the answer.
    // What reaches it before the clerk could have seen it is held for the window that it interrupted.
    void asking(Box* box);
    void asked();
    // Runs `then` once the keys typed before the box just answered have been typed where they were typed,
    // and before those typed after its answer: a refusal puts the cursor into the field that mends it only
    // then, so that keys typed ahead of it never fill that field.
    // Whether keys were held, so that `then` waits for them; without any it is done at once.
    bool after_keys_typed_before(std::function<void()> then);
    // Whether a key that comes to the box at `time`, by the window system's clock, was typed before the clerk
    // could have read it: too soon after it showed, or in a run of keys that has gone on since, each within
    // as long of the last one held. Only a pause that long ends the run: then he may have read the box, and
    // its keys answer it.
    bool typed_ahead_of(const Box* box, quint64 time) const;

private:
    HeldKeys() : QObject(qApp) {
        step_.setSingleShot(true);
        connect(&step_, &QTimer::timeout, this, &HeldKeys::type_next);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void type_next();
    void drop_boxes_done();

    struct Held {
        std::unique_ptr<QEvent> key;
        QPointer<QWidget> window;
        // When it was typed, by the window system's clock; or, for what is to be done in place of a key,
        // when the box was answered.
        quint64 time = 0;
        std::function<void()> then;
        // A key that reached a box before the clerk could have read it was typed for the window where he was
        // then, as a tab of the frame: where the answer closed it, as 否 at the question of Ctrl+W, the key
        // is dropped, and not typed into the tab or field that comes forward in its place.
        bool typed_ahead = false;
        QPointer<QWidget> typed_for;
    };
    void drop_typed_for_closed_windows();
    struct Kept {
        QPointer<Box> box;
        QPointer<QWidget> window;
        bool shown_no_longer = false;
        int waited = 0;
    };
    std::vector<Kept>::iterator kept(const Box* box);

    void hold(const QEvent* key, QWidget* window, bool ahead);
    // Where what came at `time` goes among the keys held, which are in the order of their times.
    std::deque<Held>::iterator place_in_order(quint64 time);

    std::deque<Held> keys_;
    std::vector<Kept> boxes_;
    int asking_ = 0;
    QTimer step_;
    // The key being typed now, which is not held again on its way, nor the shortcut check that Qt sends ahead
    // of it, and where it was typed. Whatever that key sets going, such as a box, takes the keys that follow
    // as the hand types them.
    const QEvent* typing_ = nullptr;
    bool checking_shortcut_ = false;
    QPointer<QWidget> typed_into_;
    int waited_ = 0;
    // The time of the last key or click that reached the program and was not held: the answer to a box, as
    // the box closes.
    quint64 answered_at_ = 0;
    // The box that the last key held as typed ahead came to, and its time.
    QPointer<const Box> run_at_;
    quint64 run_last_ = 0;
};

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
            answering_ = true;
            HeldKeys::here().answered(this, window_);
            if (window_) window_->activateWindow();
        });
        connect(this, &QDialog::finished, this, [this] { HeldKeys::here().answered(this, window_); });
    }

    // Too soon after it was shown for the clerk to have read it: a key that comes now was typed before, for
    // the window behind, as the letters typed on after the key that brought the box.
    bool unseen() const { return isVisible() && shown_.isValid() && shown_.elapsed() < unseen_for_ms; }
    QWidget* interrupted() const { return window_; }

private:
    void showEvent(QShowEvent* event) override {
        shown_.start();
        QMessageBox::showEvent(event);
    }
    void keyPressEvent(QKeyEvent* key) override {
        if (key->key() != Qt::Key_Escape) return QMessageBox::keyPressEvent(key);
        answering_ = true;
        reject();
    }
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Closed, Qt would destroy the box's window on the screen at once, and the keys that the window
        // system had already sent there, typed right after the answer, would be dropped before the program
        // saw them. Hidden instead, it still takes them, and goes only once the window behind has the
        // keyboard again.
        if (event->type() == QEvent::Close && watched == static_cast<QObject*>(windowHandle())) {
            // The title bar's ✕.
            if (!std::exchange(answering_, true)) reject();
            hide();
            return true;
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
    QElapsedTimer shown_;
};

// Under X, a key typed before a box or a dialog has the keyboard goes to the window behind, which the dialog
// already blocks, and Qt drops it unseen: the ↓ typed at once after the F4 that opens a chooser. Taken from
// the window system first, it is handed again to the dialog once that has the keyboard, with the keys typed
// after it, in their order. A chooser takes them as it would have from the hand; a box holds them with the
// keys that reach it too soon.
class KeysBehindTheBox : public QObject, public QAbstractNativeEventFilter {
public:
    static KeysBehindTheBox& here() {
        static KeysBehindTheBox keys;
        return keys;
    }
    // Whether the key was taken from the window behind a box: held, however late it comes back.
    bool taken(const QEvent* event) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const auto found = std::ranges::find_if(sent_, [key](const Sent& sent) {
            return sent.time == key->timestamp() && sent.code == key->nativeScanCode();
        });
        if (found == sent_.end()) return false;
        if (event->type() == QEvent::KeyPress) sent_.erase(found);
        return true;
    }
    void watch() {
        if (QGuiApplication::platformName() != "xcb" || std::exchange(watching_, true)) return;
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    void watch(Box* box) {
        box_ = box;
        watch();
    }

private:
    struct Sent {
        quint64 time;
        quint32 code;
    };

    // The box being shown, or the dialog that blocks the other windows.
    QWidget* modal() const {
        if (box_ && box_->isVisible()) return box_;
        return QApplication::activeModalWidget();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        auto* const event = static_cast<xcb_generic_event_t*>(message);
        constexpr uint8_t sent_by_a_client = 0x80;
        if (type != "xcb_generic_event_t" || (event->response_type & ~sent_by_a_client) != XCB_KEY_PRESS)
            return false;
        auto* const key = static_cast<xcb_key_press_event_t*>(message);
        if (!(event->response_type & sent_by_a_client)) note_read(*key);
        // A dialog that was handed keys and has closed over them, as a chooser at the Enter among them: those
        // after it go to the window that has the keyboard once it is gone, where they would have gone from
        // the hand.
        const QWidget* const at = QWidget::find(key->event);
        const bool for_one_gone = (!at || !at->isVisible()) && std::ranges::count(handed_to_, key->event);
        if (!for_one_gone && (event->response_type & sent_by_a_client)) return false;
        QWidget* const dialog = modal();
        // Those typed after the keys taken come after them, wherever the window system sent them.
        if (taken_.empty() && !for_one_gone) {
            if (!dialog || key->event == dialog->winId() || QApplication::activePopupWidget()) return false;
            // What a box is sent once it has been seen is for it; until then, for the window behind.
            if (dialog == box_ && !HeldKeys::here().typed_ahead_of(box_, key->time)) return false;
            if (!at || at->window() == dialog || dialog->isAncestorOf(at)) return false;
            to_ = dialog;
        }
        taken_.push_back(*key);
        if (taken_.size() == 1) hand_on(20);
        return true;
    }

    // Read from the window system in one go with the key that opens a dialog, as the ↓ after F4, a key is
    // queued for the window where it was typed, and dropped unseen once the dialog blocks that window. Each
    // key read is noted until the window that it was for has it; one that never came there, later than the
    // last that did, was typed for the dialog that has the keyboard now.
    struct Read {
        xcb_key_press_event_t key;
        bool came = false;
        bool handed_on = false;
    };
    void note_read(const xcb_key_press_event_t& key) {
        if (read_.size() > 30) read_.pop_front();
        read_.push_back({key});
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key_event = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (key_event) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const auto came = std::ranges::find_if(read_, [key](const Read& read) {
                return read.key.time == key->timestamp() && read.key.detail == key->nativeScanCode();
            });
            if (came == read_.end()) return false;
            // Its copy is on the way, after those that it follows: this one goes nowhere, not even to the
            // shortcut that it would press.
            if (came->handed_on) {
                event->accept();
                if (event->type() == QEvent::KeyPress) read_.erase(came);
                return true;
            }
            // A shortcut takes its key at the check that precedes it, before the window could.
            if (std::exchange(came->came, true) || !watched->isWindowType()) return false;
            // The window system's keys come in their order: one read before this that has not come by now
            // never will. It goes first, and this one after it. So does one sent to a dialog that has closed
            // over the keys before it, as a chooser at its Enter: for the window that has the keyboard once
            // it has gone.
            std::vector<xcb_key_press_event_t> keys = take_dropped(came);
            if (keys.empty() && static_cast<const QWindow*>(watched)->isVisible()) return false;
            keys.push_back(came->key);
            came->handed_on = true;
            if (event->type() == QEvent::KeyPress) read_.erase(came);
            hand_on_dropped(keys);
            event->accept();
            return true;
        }
        // Those read before a dialog showed, or before it went, have been handed on or dropped by now.
        const bool dialog_comes_or_goes =
            (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            static_cast<QWidget*>(watched)->isModal();
        if (dialog_comes_or_goes)
            QTimer::singleShot(50, this, [this] { hand_on_dropped(take_dropped(read_.end())); });
        return false;
    }
    // Only what Qt drops for a window that a dialog blocks, or that has gone: a key that the input method
    // took in never comes as a key, and is not typed twice.
    std::vector<xcb_key_press_event_t> take_dropped(std::deque<Read>::iterator before) {
        const QWidget* const dialog = QApplication::activeModalWidget();
        std::vector<xcb_key_press_event_t> dropped;
        for (auto read = read_.begin(); read != before; ++read) {
            const QWidget* const at = QWidget::find(read->key.event);
            const bool blocked = at && dialog && at->window() != dialog && !dialog->isAncestorOf(at);
            if ((!at || !at->isVisible() || blocked) && !std::exchange(read->came, true))
                dropped.push_back(read->key);
        }
        return dropped;
    }
    void hand_on_dropped(const std::vector<xcb_key_press_event_t>& dropped) {
        if (dropped.empty()) return;
        taken_.insert(taken_.end(), dropped.begin(), dropped.end());
        to_ = QApplication::activeModalWidget();
        if (taken_.size() == dropped.size()) hand_on(20);
    }

    // To the dialog once it has the keyboard, or, gone meanwhile, to the window that has it then.
    void hand_on(int tries) {
        QWidget* to = to_ && to_->isVisible() ? to_.data() : QApplication::activeModalWidget();
        if (!to) to = QApplication::activeWindow();
        if ((!to || !to->isActiveWindow()) && tries > 0)
            return QTimer::singleShot(10, qApp, [this, tries] { hand_on(tries - 1); });
        auto* const x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x) return;
        const bool to_box = to_.data() == static_cast<QWidget*>(box_.data());
        if (to && !dynamic_cast<Box*>(to) && !std::ranges::count(handed_to_, xcb_window_t(to->winId()))) {
            if (handed_to_.size() > 20) handed_to_.erase(handed_to_.begin());
            handed_to_.push_back(xcb_window_t(to->winId()));
        }
        // Only the latest are still to come back.
        if (sent_.size() > 100) sent_.erase(sent_.begin(), sent_.end() - 50);
        for (xcb_key_press_event_t key : std::exchange(taken_, {})) {
            if (to_box) sent_.push_back({key.time, key.detail});
            if (to) key.event = xcb_window_t(to->winId());
            key.response_type = XCB_KEY_PRESS;
            xcb_send_event(x->connection(), false, key.event, XCB_EVENT_MASK_KEY_PRESS,
                           reinterpret_cast<const char*>(&key));
        }
        xcb_flush(x->connection());
    }

    QPointer<Box> box_;
    QPointer<QWidget> to_;
    bool watching_ = false;
    std::vector<xcb_key_press_event_t> taken_;
    std::vector<Sent> sent_;
    // The dialogs that keys were handed to.
    std::vector<xcb_window_t> handed_to_;
    std::deque<Read> read_;
};

std::vector<HeldKeys::Kept>::iterator HeldKeys::kept(const Box* box) {
    return std::ranges::find_if(boxes_, [box](const Kept& kept) { return kept.box == box; });
}

void HeldKeys::asking(Box* box) {
    ++asking_;
    KeysBehindTheBox::here().watch(box);
    // Before the box's own filter, which answers it at its letters.
    qApp->installEventFilter(this);
}

void HeldKeys::asked() {
    --asking_;
}

void HeldKeys::answered(Box* box, QWidget* window) {
    if (kept(box) == boxes_.end()) boxes_.push_back({box, window});
    // Before every other filter of the program, which might take the keys for itself.
    qApp->installEventFilter(this);
}

void HeldKeys::let_go(std::unique_ptr<Box> box, QWidget* window) {
    answered(box.get(), window);
    kept(box.get())->shown_no_longer = true;
    // The window that it belongs to may end first, and the box with it.
    box.release();
    step_.start(0);
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* const widget = qobject_cast<QWidget*>(watched);
    if (!widget || event == typing_) return false;
    if (checking_shortcut_ && event->type() == QEvent::ShortcutOverride && !event->spontaneous()) {
        checking_shortcut_ = false;
        return false;
    }
    const QWidget* const window = widget->window();
    QWidget* belongs_to = nullptr;
    for (const Kept& kept : boxes_)
        if (kept.box == window || (kept.window && kept.window == window)) belongs_to = kept.window;
    for (const Held& held : keys_)
        if (held.window == window) belongs_to = held.window;
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::ShortcutOverride || type == QEvent::KeyPress;
    const bool taken_from_behind = key && event->spontaneous() && KeysBehindTheBox::here().taken(event);
    bool ahead = false;
    const quint64 time = key ? static_cast<const QKeyEvent*>(event)->timestamp() : 0;
    if (auto* const box = dynamic_cast<Box*>(widget->window()); box && !belongs_to)
        if (taken_from_behind || (key && typed_ahead_of(box, time)) || box->unseen()) {
            belongs_to = box->interrupted();
            ahead = true;
            if (type == QEvent::KeyPress && time) {
                run_at_ = box;
                run_last_ = std::max(run_last_, time);
            }
        }
    if (!belongs_to) {
        const bool input = type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
                           type == QEvent::MouseButtonRelease;
        if (input)
            answered_at_ =
                std::max(answered_at_, quint64(static_cast<const QInputEvent*>(event)->timestamp()));
        return false;
    }
    // Nor does a shortcut of the window where the key arrived take it.
    if (type == QEvent::ShortcutOverride) event->accept();
    if (type == QEvent::KeyPress || type == QEvent::InputMethod) hold(event, belongs_to, ahead);
    step_.start(0);
    return key || type == QEvent::InputMethod;
}

// In the order that they were typed, which the window system tells by their times: a key that it handed on
// late comes before those typed after it.
void HeldKeys::hold(const QEvent* event, QWidget* window, bool ahead) {
    const quint64 time = static_cast<const QInputEvent*>(event)->timestamp();
    const auto place = place_in_order(time);
    // Typed ahead, for the window that the cursor is in: a tab, which goes once closed, or else the whole
    // one.
    QWidget* typed_for = ahead ? window->focusWidget() : nullptr;
    while (typed_for && typed_for != window && !typed_for->testAttribute(Qt::WA_DeleteOnClose))
        typed_for = typed_for->parentWidget();
    keys_.insert(
        place,
        {std::unique_ptr<QEvent>(event->clone()), window, time, {}, ahead, typed_for ? typed_for : window});
}

bool HeldKeys::typed_ahead_of(const Box* box, quint64 time) const {
    if (box->unseen()) return true;
    // A key that the window system gives no time is told by the box's clock alone.
    return time && box->isVisible() && box == run_at_ && time >= run_last_ &&
           time - run_last_ < unseen_for_ms;
}

std::deque<HeldKeys::Held>::iterator HeldKeys::place_in_order(quint64 time) {
    auto place = keys_.end();
    while (time && place != keys_.begin() && std::prev(place)->time > time) --place;
    return place;
}

bool HeldKeys::after_keys_typed_before(std::function<void()> then) {
    const auto last = std::ranges::find_if(keys_.rbegin(), keys_.rend(),
                                           [](const Held& held) { return held.key && held.window; });
    if (last == keys_.rend()) {
        then();
        return false;
    }
    Held done_then;
    done_then.window = last->window;
    done_then.time = answered_at_;
    done_then.then = std::move(then);
    keys_.insert(place_in_order(answered_at_), std::move(done_then));
    step_.start(0);
    return true;
}

// Once the answers have been acted on, and before any held key is typed, which might itself turn to another
// tab: a window that is no longer shown then was closed by them.
void HeldKeys::drop_typed_for_closed_windows() {
    for (Held& held : keys_)
        if (std::exchange(held.typed_ahead, false) && (!held.typed_for || !held.typed_for->isVisible()))
            held.window = nullptr;
}

void HeldKeys::type_next() {
    if (asking_ > 0) return step_.start(50);
    drop_typed_for_closed_windows();
    while (!keys_.empty() && !keys_.front().window) keys_.pop_front();
    if (keys_.empty()) return drop_boxes_done();
    QWidget* const modal = QApplication::activeModalWidget();
    // Inside a key being typed: the next comes once it is over, unless it has opened a dialog, which is still
    // at work on it.
    if (typed_into_ && (!modal || modal == typed_into_)) return;
    QWidget* const window = modal ? modal : keys_.front().window.data();
    // The box is gone from the screen at the latest once the window has the keyboard again.
    if (!window->isActiveWindow() && waited_++ < 20) return step_.start(50);
    waited_ = 0;
    if (const std::function<void()> then = std::move(keys_.front().then)) {
        keys_.pop_front();
        run_script(then);
        return step_.start(0);
    }
    const std::unique_ptr<QEvent> key = std::move(keys_.front().key);
    keys_.pop_front();
    QWidget* const cursor = window->focusWidget();
    {
        const QScopedValueRollback typing(typing_, static_cast<const QEvent*>(key.get()));
        const QScopedValueRollback checking(checking_shortcut_, key->type() == QEvent::KeyPress);
        const QScopedValueRollback into(typed_into_, QPointer<QWidget>(window));
        QApplication::sendEvent(cursor ? cursor : window, key.get());
    }
    step_.start(0);
}

// The window system sends nothing more to a box once the window that it interrupted has the keyboard again.
void HeldKeys::drop_boxes_done() {
    std::erase_if(boxes_, [](Kept& kept) {
        if (!kept.shown_no_longer) return !kept.box;
        if (kept.box && kept.window && !kept.window->isActiveWindow() && kept.waited++ < 20) return false;
        delete kept.box.data();
        return true;
    });
    if (!boxes_.empty()) step_.start(50);
}

// The window that a box shown now interrupts, to which the keys typed next belong, and where a refusal that
// it tells puts the cursor. Where no window manager hands the keyboard back, none is active yet as a box
// follows another one: the question at closing one tab and the next at 退出, or the refusal of the save that
// 是 to the question at closing started. Then it is the window that the box before came from.
QPointer<QWidget> interrupted_before;

QWidget* window_interrupted() {
    QWidget* const active = QApplication::activeWindow();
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
    {
        HeldKeys::here().asking(box.get());
        const auto asked = qScopeGuard([] { HeldKeys::here().asked(); });
        box->exec();
    }
    // The keys typed next belong to the field that the box interrupted. The window system may still count the
    // closed box as active, or, without a window manager, no window at all: the owner is made so in any case.
    if (owner && owner->isVisible()) {
        interrupted_before = owner;
        if (QApplication::activeWindow() != owner) owner->activateWindow();
    }
    const qsizetype chosen = buttons.indexOf(box->clickedButton());
    HeldKeys::here().let_go(std::move(box), owner ? owner->window() : nullptr);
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
    return HeldKeys::here().after_keys_typed_before(std::move(then));
}

void hand_keys_typed_ahead_to_dialogs() {
    KeysBehindTheBox::here().watch();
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
        const bool keys_held = HeldKeys::here().after_keys_typed_before(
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
