#include "runtime/desktop/keys_ahead.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <optional>

#include "runtime/desktop/script.h"

namespace keys_ahead {
namespace {

constexpr uint8_t sent_by_a_client = 0x80;

// A key that Qt has taken and that has not shown at its window within this long was eaten by the input
// method, as a Shift alone that switches it between pinyin and English.
constexpr int eaten_after_ms = 100;

// Whether keys typed into `field` change only its text.
bool types_text(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) return !line->isReadOnly();
    // A drop-down that takes a typed name, as a chooser's 往来单位, has the keyboard for its line.
    if (const auto* box = qobject_cast<const QComboBox*>(field))
        return box->isEditable() && box->lineEdit() && !box->lineEdit()->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(field)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(field)) return !text->isReadOnly();
    return false;
}

// Whether the input method composes in `field`, as it asks it: a list may answer for its search field.
bool composes_in(QWidget* field) {
    if (!field || !field->testAttribute(Qt::WA_InputMethodEnabled)) return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(field, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// The symbol that a key of the keyboard stands for, without Shift, as the window system maps it.
xcb_keysym_t keysym_of(xcb_keycode_t code) {
    static const auto mapping = [] {
        std::pair<xcb_keycode_t, std::vector<std::vector<xcb_keysym_t>>> found{0, {}};
        auto* const x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x) return found;
        const xcb_setup_t* setup = xcb_get_setup(x->connection());
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            x->connection(), xcb_get_keyboard_mapping(x->connection(), setup->min_keycode, count), nullptr);
        if (!reply) return found;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        found.first = setup->min_keycode;
        for (int key = 0; key < count; ++key)
            found.second.emplace_back(syms + key * reply->keysyms_per_keycode,
                                      syms + (key + 1) * reply->keysyms_per_keycode);
        free(reply);
        return found;
    }();
    const int index = int(code) - mapping.first;
    if (index < 0 || index >= int(mapping.second.size()) || mapping.second[index].empty()) return 0;
    return mapping.second[index].front();
}

// A key that opens and closes nothing: a modifier alone, or, into a field that takes text, a character,
// a blank or a Backspace without Ctrl or Alt. Once it has shown at its window, straight from Qt or handed
// back by the input method, the next goes at once, without waiting for the window to settle: the keys of one
// run reach the field as fast as they are typed, in their order. Any other key (Enter, Tab, Esc, an arrow,
// F4, Alt or Ctrl with a letter) may open or close something, and the next waits for it to reach its window
// and for what it opened to show.
bool is_plain(bool modifier_alone, bool with_ctrl_or_alt, bool text_or_backspace, const QWidget* field) {
    if (modifier_alone) return true;
    return !with_ctrl_or_alt && text_or_backspace && types_text(field);
}

bool is_plain(const xcb_key_press_event_t& key, const QWidget* field) {
    const xcb_keysym_t sym = keysym_of(key.detail);
    constexpr xcb_keysym_t backspace = 0xff08, first_modifier = 0xffe1, last_modifier = 0xffee,
                           level3_shift = 0xfe03, first_keypad_text = 0xffaa, last_keypad_text = 0xffb9,
                           first_function = 0xff00;
    const bool modifier = (sym >= first_modifier && sym <= last_modifier) || sym == level3_shift;
    const bool text = (sym >= 0x20 && sym < first_function) || sym == backspace ||
                      (sym >= first_keypad_text && sym <= last_keypad_text);
    return is_plain(modifier, key.state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4), text,
                    field);
}

bool is_plain(QKeyCombination key, const QWidget* field) {
    const int code = key.key();
    const bool modifier = code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Alt ||
                          code == Qt::Key_Meta || code == Qt::Key_AltGr;
    const bool text = (code >= Qt::Key_Space && code < Qt::Key_Escape) || code == Qt::Key_Backspace;
    return is_plain(modifier,
                    key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
                    text, field);
}

// The window that takes the next key: a menu or a list that has dropped down, a dialog that blocks the
// others, a window just shown that is to have the keyboard, or else the active one.
struct Front {
    QPointer<QWidget> window;
    QPointer<QWidget> field;
    QPointer<QWidget> modal;
    QPointer<QWidget> popup;
    bool operator==(const Front&) const = default;
};

class Queue : public QObject, public QAbstractNativeEventFilter {
    friend std::optional<Pressed> keys_ahead::button_pressed(const void*);

public:
    static Queue& here() {
        static Queue* queue = [] {
            auto* made = new Queue;
            // The application owns it, so that it goes when the application does.
            made->setParent(qApp);
            return made;
        }();
        return *queue;
    }

    void take_from_window_system() {
        if (std::exchange(native_, true)) return;
        qApp->installNativeEventFilter(this);
    }

    quint64 now() const { return clock_ + since_clock_.elapsed(); }

    void arrive(const Typed& typed) {
        Item item;
        item.key = typed.key;
        item.time = typed.time ? typed.time : now();
        note_time(item.time);
        queue_.push_back(std::move(item));
        later(0);
    }

    void box_shown(QWidget* box, QWidget* interrupted) {
        Asking asking;
        asking.box = box;
        asking.interrupted = interrupted;
        asking.shown_at = now();
        asking.shown.start();
        boxes_.push_back(std::move(asking));
    }

    void box_answered(QWidget* box) {
        release([box](const Asking& asking) { return asking.box == box; });
    }

    bool after_keys_typed_ahead(std::function<void()> then) {
        const auto last = std::ranges::find_if(queue_.rbegin(), queue_.rend(),
                                               [this](const Item& item) { return item.batch == batch_; });
        if (batch_ == 0 || last == queue_.rend()) {
            then();
            return false;
        }
        Item done_then;
        done_then.then = std::move(then);
        done_then.batch = batch_;
        queue_.insert(last.base(), std::move(done_then));
        later(0);
        return true;
    }

    bool before_keys_typed_ahead(std::function<void()> then) {
        const auto first =
            std::ranges::find_if(queue_, [this](const Item& item) { return item.batch == batch_; });
        if (batch_ == 0 || first == queue_.end()) return false;
        Item done_then;
        done_then.then = std::move(then);
        done_then.batch = batch_;
        queue_.insert(first, std::move(done_then));
        later(0);
        return true;
    }

    void hold(bool held) {
        held_ += held ? 1 : -1;
        if (held_ == 0) later(0);
    }

    bool busy() const {
        return held_ > 0 || !queue_.empty() || flight_.has_value() || !on_way_.empty() ||
               std::ranges::any_of(boxes_, [](const Asking& asking) { return !asking.held.empty(); });
    }

    // Keys held beside a box keep no click from it: the clerk answers the box with the mouse.
    bool click_in_turn(const std::function<void()>& click) {
        if (held_ == 0 && queue_.empty() && !(flight_ && !flight_->seen) && on_way_.empty()) return false;
        Item item;
        item.click = click;
        item.time = now();
        queue_.push_back(std::move(item));
        later(0);
        return true;
    }

private:
    Queue() {
        pump_.setSingleShot(true);
        connect(&pump_, &QTimer::timeout, this, [this] { pump(); });
        since_clock_.start();
        qApp->installEventFilter(this);
    }

    struct Item {
        // From the window system under X, as it sent it; or a key of a window system that the program stands
        // in for.
        std::optional<xcb_key_press_event_t> native;
        QKeyCombination key;
        quint64 time = 0;
        // What is to be done in place of a key, once those before it have gone.
        std::function<void()> then;
        // A click of the mouse that came after the keys before it, handed on as it came.
        std::function<void()> click;
        // Set aside at a box: the tab or window that it was typed for, which the answer may have closed.
        bool aside = false;
        QPointer<QWidget> typed_for;
        // The keys set aside at one box go back to the queue together.
        int batch = 0;
        bool release() const {
            return native && (native->response_type & ~sent_by_a_client) == XCB_KEY_RELEASE;
        }
    };
    struct Asking {
        QPointer<QWidget> box;
        QPointer<QWidget> interrupted;
        quint64 shown_at = 0;
        QElapsedTimer shown;
        // The keys that reached it before the clerk could have read it, in their order.
        std::vector<Item> held;
        quint64 run_last = 0;
    };
    static bool plain_item(const Item& item, const QWidget* field) {
        if (item.then || item.click) return false;
        return item.native ? is_plain(*item.native, field) : is_plain(item.key, field);
    }

    // The key handed on and not yet seen at the window.
    struct Flight {
        quint64 time;
        quint32 code;
        bool native;
        int id = 0;
        bool seen = false;
        QElapsedTimer since;
        bool mouse = false;
        bool plain = false;
        // Qt has the key: it is with the field or with the input method.
        bool taken = false;
    };
    // A plain key that Qt has taken and that has not yet shown at its window: the input method has it, and
    // hands it back to the field that it was typed into, in its turn.
    struct OnItsWay {
        quint64 time;
        quint32 code;
        bool native;
        QElapsedTimer since;
    };

    // The key in flight is plain and Qt has it, into the field or the input method: it is on its way until it
    // shows.
    void let_plain_go_on() {
        if (!flight_ || flight_->seen || !flight_->plain || !flight_->taken) return;
        OnItsWay way{flight_->time, flight_->code, flight_->native, {}};
        way.since.start();
        on_way_.push_back(way);
        flight_.reset();
    }

    // What the input method ate never shows.
    void forget_eaten() {
        while (!on_way_.empty() && on_way_.front().since.elapsed() > eaten_after_ms) on_way_.pop_front();
    }

    // A key that shows at its window, handed back by the input method or straight from Qt: those on their way
    // before it were eaten or have shown. An input method hands a key back without the window system's time.
    bool shows(quint64 time, quint32 code) {
        const auto it = std::ranges::find_if(on_way_, [&](const OnItsWay& way) {
            return !way.native || ((time == way.time || time == 0) && (code == way.code || code == 0));
        });
        if (it == on_way_.end()) return false;
        on_way_.erase(on_way_.begin(), it + 1);
        return true;
    }

    // The keys held beside the boxes answered, and beside any that went without an answer, as with the window
    // under them, go on before those typed after, in the order typed: the boxes in the order they came.
    void release(const std::function<bool(const Asking&)>& answered) {
        std::vector<Item> held;
        for (auto asking = boxes_.begin(); asking != boxes_.end();)
            if (!asking->box || answered(*asking)) {
                std::ranges::move(asking->held, std::back_inserter(held));
                asking = boxes_.erase(asking);
            } else {
                ++asking;
            }
        // Each answer its own batch, empty or not: what a refusal does waits only for the keys typed ahead of
        // its own box.
        ++batch_;
        if (held.empty()) return;
        for (Item& item : held) item.batch = batch_;
        queue_.insert(queue_.begin(), std::make_move_iterator(held.begin()),
                      std::make_move_iterator(held.end()));
        later(0);
    }

    void note_time(quint64 time) {
        if (time <= now() && anchored_) return;
        // The first key of the window system sets its clock; later ones keep it from drifting.
        if (!anchored_ || time > now()) {
            clock_ = time;
            since_clock_.restart();
        }
        anchored_ = true;
    }

    void later(int ms) {
        if (!pump_.isActive() || pump_.remainingTime() > ms) pump_.start(ms);
    }

    // `sent_to` is the window that the window system sent the key to.
    Front front(xcb_window_t sent_to = 0) const {
        Front front;
        front.popup = QApplication::activePopupWidget();
        front.modal = QApplication::activeModalWidget();
        front.window = front.popup ? front.popup.data() : front.modal ? front.modal.data() : nullptr;
        if (!front.window) front.window = QApplication::activeWindow();
        // Between a dialog that goes and the window under it taking the keyboard back, none has it: the keys
        // go on in the last window that had them and is still there, or where the window system sent them,
        // as it does to the window under the mouse where no window manager hands out the keyboard.
        for (auto went = went_to_.rbegin(); !front.window && went != went_to_.rend(); ++went)
            if (*went && (*went)->isVisible()) front.window = went->data();
        if (QWidget* const at = sent_to ? QWidget::find(sent_to) : nullptr;
            !front.window && at && at->isVisible())
            front.window = at->window();
        for (QWidget* const window : QApplication::topLevelWidgets())
            if (!front.window && window->isVisible() && !window->windowFlags().testFlag(Qt::ToolTip) &&
                !window->windowFlags().testFlag(Qt::Popup))
                front.window = window;
        if (front.window) front.field = front.window->focusWidget();
        return front;
    }

    void going_to(QWidget* window) {
        std::erase_if(went_to_, [window](const QPointer<QWidget>& went) { return !went || went == window; });
        went_to_.push_back(window);
    }

    // The window in front has the keyboard: a dropped down list or menu takes the keys wherever they go.
    bool ready(const Front& in_front) {
        if (in_front.popup) return true;
        if (in_front.window && in_front.window->isActiveWindow()) {
            if (waited_in_vain_ == in_front.window) waited_in_vain_ = nullptr;
            return true;
        }
        // A window that did not take the keyboard once is not waited for again at each key.
        if (in_front.window && in_front.window == waited_in_vain_) return true;
        // Without a window manager nothing may hand it the keyboard: it takes it itself, and the key goes to
        // it in the end whatever the window system says.
        if (!waiting_.isValid()) waiting_.start();
        if (in_front.window && waiting_.elapsed() > 60 && !std::exchange(activated_, true))
            in_front.window->activateWindow();
        if (waiting_.elapsed() <= 500) return false;
        waited_in_vain_ = in_front.window;
        return true;
    }

    // fcitx5 makes its part of a window once the window has the keyboard, and until it has answered, Qt hands
    // the keys past it: the first letters typed into a window that a key has just opened would not be
    // composed, in a field or in a list that passes what is typed on to its search field, as a chooser's
    // does. Where the cursor stands in what composes, such a window takes keys once the input method has
    // asked it where its cursor stands, or after 300 ms.
    bool input_method_ready(const Front& in_front) {
        if (!composes_apart_ || in_front.popup || !in_front.window || !composes_in(in_front.field))
            return true;
        QWindow* const handle = in_front.window->window()->windowHandle();
        if (!handle || has_answered(handle)) return true;
        if (awaiting_ != handle) {
            awaiting_ = handle;
            awaiting_since_.start();
        }
        if (awaiting_since_.elapsed() < 300) return false;
        note_answered(handle);
        return true;
    }

    void note_answered(QWindow* window) {
        std::erase_if(answered_, [](const QPointer<QWindow>& each) { return !each; });
        if (!has_answered(window)) answered_.push_back(window);
    }

    bool has_answered(const QWindow* window) const {
        return std::ranges::any_of(answered_,
                                   [window](const QPointer<QWindow>& each) { return each == window; });
    }

    Asking* asking_in(const QWidget* window) {
        for (Asking& asking : boxes_)
            if (asking.box && asking.box == window) return &asking;
        return nullptr;
    }

    // Whether a key reached the box before the clerk could have read it.
    static bool typed_ahead_of(const Asking& box, const Item& item) {
        if (item.time < box.shown_at + unseen_for_ms) return true;
        return box.run_last && item.time >= box.run_last && item.time - box.run_last < unseen_for_ms;
    }

    // The next key goes once the one before it has reached its window, and what it set going has settled:
    // the front has stayed as it is for two turns of the event loop.
    void pump() {
        if (held_ > 0) return;
        if (std::ranges::any_of(boxes_, [](const Asking& asking) { return !asking.box; }))
            release([](const Asking&) { return false; });
        for (;;) {
            forget_eaten();
            let_plain_go_on();
            if (flight_ && !flight_->seen && flight_->since.elapsed() < 300) return later(5);
            flight_.reset();
            while (!queue_.empty() && queue_.front().aside &&
                   (!queue_.front().typed_for || !queue_.front().typed_for->isVisible()))
                queue_.pop_front();
            if (!queue_.empty() && queue_.front().release()) {
                // With its press, wherever that went.
                Item release = std::move(queue_.front());
                queue_.pop_front();
                hand_native(release, went_to_.empty() ? nullptr : went_to_.back().data());
                continue;
            }
            const Front in_front =
                front(queue_.empty() || !queue_.front().native ? 0 : queue_.front().native->event);
            if (in_front != last_) {
                last_ = in_front;
                calm_ = 0;
                return later(5);
            }
            const bool plain = !queue_.empty() && plain_item(queue_.front(), in_front.field);
            // After a plain key nothing has opened that the next must wait for.
            if (calm_ < 2 && !(plain && last_went_plain_)) {
                ++calm_;
                return later(5);
            }
            if (queue_.empty()) return;
            // Each key goes once the one before it has shown: what another key opens or moves comes after
            // the keys before it, and an input method may hand back a key that it answered at once before one
            // that it answered a moment later (IBus does when the desk is busy).
            if (!on_way_.empty()) return later(1);
            // A click goes to the window that it was made in, which it gives the keyboard itself.
            if (queue_.front().click) {
                last_went_plain_ = false;
                Item next = std::move(queue_.front());
                queue_.pop_front();
                calm_ = 0;
                flight_ = Flight{next.time, 0, false, ++flights_};
                flight_->mouse = true;
                flight_->since.start();
                later(5);
                run_script(next.click);
                return later(5);
            }
            if (!ready(in_front) || (!queue_.front().then && !input_method_ready(in_front))) return later(5);
            waiting_.invalidate();
            activated_ = false;
            Item& item = queue_.front();
            if (Asking* box = asking_in(in_front.window); box && (item.then || typed_ahead_of(*box, item))) {
                Item aside = std::move(item);
                queue_.pop_front();
                set_aside(*box, std::move(aside));
                continue;
            }
            Item next = std::move(item);
            queue_.pop_front();
            calm_ = 0;
            last_went_plain_ = plain && !next.then;
            // What it sets going may wait for the clerk inside, as a chooser does: the keys after it go on
            // meanwhile.
            later(5);
            if (next.then) {
                run_script(next.then);
                continue;
            }
            QWidget* const to = in_front.window ? in_front.window->window() : nullptr;
            if (!to) continue;
            going_to(to);
            if (next.native) {
                hand_native(next, to);
                if (flight_) flight_->plain = plain;
            } else if (hand && to->windowHandle()) {
                flight_ = Flight{next.time, 0, false, ++flights_};
                flight_->since.start();
                flight_->plain = plain;
                hand(*to->windowHandle(), next.key);
            }
            return later(plain ? 0 : 5);
        }
    }

    void set_aside(Asking& box, Item item) {
        if (!item.then) box.run_last = std::max(box.run_last, item.time);
        if (!item.aside) {
            item.aside = true;
            // Typed for the window that the cursor was in: a tab, which goes once closed, or else the whole
            // one.
            QWidget* typed_for = box.interrupted ? box.interrupted->focusWidget() : nullptr;
            while (typed_for && typed_for != box.interrupted &&
                   !typed_for->testAttribute(Qt::WA_DeleteOnClose))
                typed_for = typed_for->parentWidget();
            item.typed_for = typed_for ? typed_for : box.interrupted.data();
            if (!item.typed_for) item.aside = false;
        }
        // Its release with it.
        if (item.native)
            for (auto after = queue_.begin(); after != queue_.end(); ++after)
                if (after->release() && after->native->detail == item.native->detail) {
                    queue_.erase(after);
                    break;
                }
        box.held.push_back(std::move(item));
    }

    // Sent again to the program, to the window in front, as the window system sent it; it comes back marked
    // as sent, and goes through.
    void hand_native(const Item& item, QWidget* to) {
        auto* const x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x || !to) return;
        const auto send = [&](xcb_key_press_event_t key, uint8_t type) {
            key.response_type = type;
            key.event = xcb_window_t(to->winId());
            sent_.push_back({key.time, key.detail, type});
            if (sent_.size() > 100) sent_.pop_front();
            xcb_send_event(x->connection(), false, key.event,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&key));
        };
        const uint8_t type = item.native->response_type & ~sent_by_a_client;
        send(*item.native, type);
        // A key set aside lost its release there.
        if (item.aside && type == XCB_KEY_PRESS) send(*item.native, XCB_KEY_RELEASE);
        xcb_flush(x->connection());
        if (type == XCB_KEY_PRESS) {
            flight_ = Flight{item.native->time, item.native->detail, true, ++flights_};
            flight_->since.start();
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* const event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~sent_by_a_client;
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE)
            note_time(reinterpret_cast<xcb_button_press_event_t*>(event)->time);
        if (!(event->response_type & sent_by_a_client))
            if (const std::optional<xcb_button_press_event_t> click = click_of(*event))
                return click_waits(*click);
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        auto* const key = static_cast<xcb_key_press_event_t*>(message);
        if (event->response_type & sent_by_a_client) {
            const auto ours = std::ranges::find_if(sent_, [&](const Sent& sent) {
                return sent.time == key->time && sent.code == key->detail && sent.type == kind;
            });
            if (ours != sent_.end()) {
                sent_.erase(ours);
                // Qt takes it now, into the field or the input method.
                if (kind == XCB_KEY_PRESS && flight_ && flight_->native && flight_->time == key->time &&
                    flight_->code == key->detail) {
                    flight_->taken = true;
                    if (flight_->plain) later(0);
                }
            }
            return false;
        }
        note_time(key->time);
        Item item;
        item.native = *key;
        item.time = key->time;
        // Straight on where nothing waits and the front is as the last key left it: after a plain key, a
        // plain one once the one before it has shown.
        forget_eaten();
        let_plain_go_on();
        if (held_ == 0 && queue_.empty() && (!flight_ || flight_->seen) && !boxes_held()) {
            const Front in_front = front(key->event);
            const bool plain = is_plain(*key, in_front.field);
            if ((calm_ >= 2 || (plain && last_went_plain_)) && on_way_.empty() && in_front == last_ &&
                input_method_ready(in_front) &&
                (in_front.popup || (in_front.window && in_front.window->isActiveWindow())) &&
                (kind == XCB_KEY_RELEASE || !asking_in(in_front.window))) {
                going_to(in_front.window->window());
                key->event = xcb_window_t(in_front.window->window()->winId());
                if (kind == XCB_KEY_PRESS) {
                    calm_ = 0;
                    last_went_plain_ = plain;
                    flight_ = Flight{key->time, key->detail, true, ++flights_};
                    flight_->since.start();
                    flight_->plain = plain;
                    flight_->taken = true;
                    later(plain ? 0 : 5);
                }
                return false;
            }
        }
        queue_.push_back(std::move(item));
        later(0);
        return true;
    }

    // A press or release of a mouse button from the window system, as its core event: Qt reads the mouse
    // through XInput 2, whose button events are laid out so.
    struct XiButton {
        uint8_t response_type, extension;
        uint16_t sequence;
        uint32_t length;
        uint16_t event_type, device;
        uint32_t time, detail, root, event, child;
        uint32_t full_sequence;  // which the connection puts after the first 32 bytes of every event
        int32_t root_x, root_y, event_x, event_y;  // in 1/65536 of a pixel
        uint16_t buttons_len, valuators_len, sourceid, pad;
        uint32_t flags;
        uint32_t mods_base, mods_latched, mods_locked, mods_effective;
    };
    static std::optional<xcb_button_press_event_t> click_of(const xcb_generic_event_t& event) {
        const uint8_t kind = event.response_type & ~sent_by_a_client;
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) {
            const auto& click = reinterpret_cast<const xcb_button_press_event_t&>(event);
            if (click.detail < 1 || click.detail > 3) return std::nullopt;
            return click;
        }
        if (kind != XCB_GE_GENERIC) return std::nullopt;
        constexpr uint16_t xi_button_press = 4, xi_button_release = 5;
        constexpr uint32_t emulated = 1u << 16;  // a wheel's turn, which Qt reads otherwise
        const auto& xi = reinterpret_cast<const XiButton&>(event);
        if (xi.extension != xinput_opcode() ||
            (xi.event_type != xi_button_press && xi.event_type != xi_button_release) || xi.detail < 1 ||
            xi.detail > 3 || (xi.flags & emulated))
            return std::nullopt;
        xcb_button_press_event_t click{};
        const bool press = xi.event_type == xi_button_press;
        click.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        click.detail = uint8_t(xi.detail);
        click.time = xi.time;
        click.root = xi.root;
        click.event = xi.event;
        click.child = xi.child;
        click.root_x = int16_t(xi.root_x >> 16);
        click.root_y = int16_t(xi.root_y >> 16);
        click.event_x = int16_t(xi.event_x >> 16);
        click.event_y = int16_t(xi.event_y >> 16);
        click.state =
            uint16_t((xi.mods_effective & 0xff) | (press ? 0 : XCB_BUTTON_MASK_1 << (xi.detail - 1)));
        click.same_screen = 1;
        return click;
    }
    static uint8_t xinput_opcode() {
        static const uint8_t opcode = [] {
            auto* const x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (!x) return uint8_t(0);
            constexpr std::string_view name = "XInputExtension";
            xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
                x->connection(), xcb_query_extension(x->connection(), name.size(), name.data()), nullptr);
            const uint8_t found = reply && reply->present ? reply->major_opcode : 0;
            free(reply);
            return found;
        }();
        return opcode;
    }

    // Behind the keys that wait, sent again to the program as the window system's core event, to the window
    // that it was made in; a release with its press.
    bool click_waits(const xcb_button_press_event_t& click) {
        const bool press = click.response_type == XCB_BUTTON_PRESS;
        if (!press && clicks_waiting_ == 0) return false;
        const bool waits = click_in_turn([click = xcb_button_press_event_t(click)]() mutable {
            auto* const x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (!x) return;
            // Where it lands on the screen now that the keys before it have gone: a chooser that they closed
            // no longer stands over the field that the clerk clicked, expecting it gone.
            const QPoint on_screen(click.root_x, click.root_y);
            QWidget* const under = QApplication::widgetAt(on_screen);
            QWidget* const window = under ? under->window() : QWidget::find(click.event);
            if (!window || !window->isVisible()) return;
            const QPoint at = window->mapFromGlobal(on_screen);
            click.event = xcb_window_t(window->winId());
            click.event_x = int16_t(at.x());
            click.event_y = int16_t(at.y());
            // Without a mask the window system sends it to the program that made the window.
            xcb_send_event(x->connection(), false, click.event, 0, reinterpret_cast<const char*>(&click));
            xcb_flush(x->connection());
        });
        if (!waits && !press) clicks_waiting_ = 0;
        if (!waits) return false;
        clicks_waiting_ = press ? clicks_waiting_ + 1 : clicks_waiting_ - 1;
        return true;
    }

    bool boxes_held() const {
        return std::ranges::any_of(boxes_, [](const Asking& asking) { return !asking.held.empty(); });
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        // Qt itself asks only whether the field composes at all.
        if (type == QEvent::InputMethodQuery && composes_apart_ && receiver->isWidgetType() &&
            (static_cast<QInputMethodQueryEvent*>(event)->queries() & ~Qt::ImEnabled))
            if (QWindow* const handle = static_cast<QWidget*>(receiver)->window()->windowHandle())
                note_answered(handle);
        // Each key reaches its window once; the input method's words go to the field.
        if (!on_way_.empty()) {
            if (type == QEvent::KeyPress && event->spontaneous() && receiver->isWindowType()) {
                const auto* key = static_cast<const QKeyEvent*>(event);
                if (shows(key->timestamp(), key->nativeScanCode())) {
                    if (on_way_.empty()) later(0);
                    return false;
                }
            } else if (type == QEvent::InputMethod) {
                on_way_.pop_front();
                if (on_way_.empty()) later(0);
                return false;
            }
        }
        if (!flight_ || flight_->seen) return false;
        if (flight_->mouse) {
            if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
                event->spontaneous())
                flight_->seen = true;
            return false;
        }
        if (type == QEvent::InputMethod) flight_->seen = true;
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && event->spontaneous()) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            // An input method hands a key back without the window system's time, and may leave out its
            // code.
            const bool time_fits = key->timestamp() == flight_->time || key->timestamp() == 0;
            const bool code_fits = key->nativeScanCode() == flight_->code || key->nativeScanCode() == 0;
            if (!flight_->native || (time_fits && code_fits)) flight_->seen = true;
        }
        return false;
    }

    struct Sent {
        quint64 time;
        quint32 code;
        uint8_t type;
    };

    bool native_ = false;
    // How many long works hold the keys.
    int held_ = 0;
    std::deque<Item> queue_;
    std::vector<Asking> boxes_;
    std::optional<Flight> flight_;
    std::deque<OnItsWay> on_way_;
    // Whether the input method makes its part of each window only once that window has the keyboard.
    const bool composes_apart_ = [] {
        const QByteArray named = qEnvironmentVariableIsSet("QT_IM_MODULES")
                                     ? qgetenv("QT_IM_MODULES").split(';').front()
                                     : qgetenv("QT_IM_MODULE");
        return named.startsWith("fcitx");
    }();
    // The windows where the input method has answered, and the one that waits for it, since when.
    std::vector<QPointer<QWindow>> answered_;
    QPointer<QWindow> awaiting_;
    QElapsedTimer awaiting_since_;
    bool last_went_plain_ = false;
    std::deque<Sent> sent_;
    QTimer pump_;
    Front last_;
    // How many turns the front has stayed as it is since the last key went.
    int calm_ = 0;
    int flights_ = 0;
    // The windows that keys went to, the last one last.
    std::vector<QPointer<QWidget>> went_to_;
    QElapsedTimer waiting_;
    bool activated_ = false;
    QPointer<QWidget> waited_in_vain_;
    int batch_ = 0;
    // Presses of the mouse that wait behind keys, whose releases wait with them.
    int clicks_waiting_ = 0;
    // The window system's time of the last key, and since when.
    quint64 clock_ = 1'000'000;
    bool anchored_ = false;
    QElapsedTimer since_clock_;
};

}  // namespace

void take_from_window_system() {
    Queue::here().take_from_window_system();
}

void box_shown(QWidget* box, QWidget* interrupted) {
    Queue::here().box_shown(box, interrupted);
}

void box_answered(QWidget* box) {
    Queue::here().box_answered(box);
}

bool after_keys_typed_ahead(std::function<void()> then) {
    return Queue::here().after_keys_typed_ahead(std::move(then));
}

bool before_keys_typed_ahead(std::function<void()> then) {
    return Queue::here().before_keys_typed_ahead(std::move(then));
}

void hold(bool held) {
    Queue::here().hold(held);
}

bool busy() {
    return Queue::here().busy();
}

bool click_in_turn(const std::function<void()>& click) {
    return Queue::here().click_in_turn(click);
}

std::optional<Pressed> button_pressed(const void* xcb_event) {
    const auto click = Queue::click_of(*static_cast<const xcb_generic_event_t*>(xcb_event));
    if (!click || click->response_type != XCB_BUTTON_PRESS) return std::nullopt;
    return Pressed{click->event, QPoint(click->event_x, click->event_y)};
}

quint64 now() {
    return Queue::here().now();
}

void arrive(const Typed& typed) {
    Queue::here().arrive(typed);
}

}  // namespace keys_ahead
