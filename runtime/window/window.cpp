#include "runtime/window/window.h"

#include <malloc.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMessageBox>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "runtime/database/database.h"
#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/composing.h"
#include "runtime/desktop/long_work.h"
#include "runtime/desktop/pictures.h"
#include "runtime/value/text.h"
#include "runtime/view/cell_editor.h"
#include "runtime/view/date_picker.h"
#include "runtime/view/line_field.h"
#include "runtime/window/menu_keys.h"

namespace {

void collect_controls(QWidget& widget, std::vector<QWidget*>& controls);

// Tab follows the layout, top to bottom and left to right, whatever order the controls were made in.
void collect_controls(const QLayout* layout, std::vector<QWidget*>& controls) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        collect_controls(layout->itemAt(i)->layout(), controls);
        if (QWidget* widget = layout->itemAt(i)->widget()) collect_controls(*widget, controls);
    }
}

void collect_controls(QWidget& widget, std::vector<QWidget*>& controls) {
    if (widget.focusPolicy() & Qt::TabFocus) controls.push_back(&widget);
    if (dynamic_cast<DataWindow*>(&widget)) return;
    // Splitters and tabs hold their pages without a layout.
    if (widget.layout()) {
        collect_controls(widget.layout(), controls);
    } else if (const auto* splitter = qobject_cast<QSplitter*>(&widget)) {
        for (int i = 0; i < splitter->count(); ++i) collect_controls(*splitter->widget(i), controls);
    } else {
        for (QWidget* inner : widget.findChildren<QWidget*>())
            if (dynamic_cast<DataWindow*>(inner)) controls.push_back(inner);
    }
}

// Without those of the dialogs that it has opened.
template <class Control>
std::vector<Control*> controls_of(const QWidget& window) {
    std::vector<Control*> controls;
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* control = dynamic_cast<Control*>(child); control && control->window() == window.window())
            controls.push_back(control);
    return controls;
}

constexpr auto holds_code = "holds_code";

// A plain line of a dialog or a criterion is taken in as a cell is: without blanks at either end, so that a
// name or a code that it is checked or looked up by is the one that the lists show, and a code in half-width.
// A password keeps every character typed, and the runtime's own lines (cells, date pickers) take in their
// text themselves.
void take_in_plain_lines(const QWidget& window) {
    for (QLineEdit* line : controls_of<QLineEdit>(window)) {
        if (dynamic_cast<LineField*>(line) || line->echoMode() != QLineEdit::Normal || line->isReadOnly())
            continue;
        const QString kept =
            line->property(holds_code).toBool() ? code_text(line->text()) : typed_text(line->text());
        if (kept != line->text()) line->setText(kept);
    }
}

bool accept_input(const QWidget& window) {
    if (composing::holds_up(window)) return false;
    take_in_plain_lines(window);
    return DataWindow::leave_all_in(window) &&
           std::ranges::all_of(controls_of<DatePicker>(window), [&](DatePicker* picker) {
               return !picker->isVisibleTo(&window) || picker->accept_text();
           });
}

// Closing goes no further than a button would over a refused value that the window would keep: the refusal
// is told, the window stays as it was, and the cursor stays in the field. Esc takes the typing back, so
// nobody is locked in. What is typed into a search or a criterion is kept by nothing, and goes with the
// window.
bool accept_kept_input(const QWidget& window) {
    if (composing::holds_up(window)) return false;
    const auto keeps = [](const DataWindow& control) {
        return !control.object().read_only && !control.object().table.isEmpty();
    };
    for (DataWindow* control : controls_of<DataWindow>(window))
        if (keeps(*control) && (control->has_pending_text() || control->has_waiting_text()) &&
            !control->accept_all_text())
            return false;
    for (DatePicker* picker : controls_of<DatePicker>(window)) picker->accept_text_if_date();
    return true;
}

// Otherwise a field that still has the cursor would show what is typed next without taking it in.
void resume_editing(const QWidget& window) {
    QWidget* cursor = window.window()->focusWidget();
    for (; cursor && window.isAncestorOf(cursor); cursor = cursor->parentWidget())
        if (auto* control = dynamic_cast<DataWindow*>(cursor)) control->resume();
}

// What stands for the cursor in `window`: the field that has it, or the data window whose cell that is.
QWidget* standing_for_cursor(QWidget& focused, const QWidget& window) {
    QWidget* held = &focused;
    for (QWidget* holder = &focused; holder && holder != &window; holder = holder->parentWidget())
        if (dynamic_cast<DataWindow*>(holder)) held = holder;
    return held;
}

std::map<QString, QChar> button_letters;

void give_letters(const QWidget& window) {
    const std::vector<QAbstractButton*> buttons = controls_of<QAbstractButton>(window);
    const auto is_free = [&](QChar letter) {
        return std::ranges::none_of(buttons, [&](const QAbstractButton* button) {
            return QKeySequence::mnemonic(button->text()) ==
                   QKeySequence(Qt::ALT | Qt::Key(letter.unicode()));
        });
    };
    for (QAbstractButton* button : buttons) {
        const auto letter = button_letters.find(button->text().trimmed());
        if (qobject_cast<QPushButton*>(button) && letter != button_letters.end() && is_free(letter->second))
            button->setText(button->text().trimmed() + "(&" + letter->second + ")");
    }
}

// A button that a form has beside a field is part of that form; other buttons Enter passes over.
bool is_button_of_window(const QWidget& widget) {
    if (!qobject_cast<const QAbstractButton*>(&widget)) return false;
    for (const QWidget* holder = widget.parentWidget(); holder; holder = holder->parentWidget())
        if (dynamic_cast<const DataWindow*>(holder)) return false;
    return true;
}

// Alt with a letter presses the button of the window in hand that shows that letter, from any field: before
// the main menu's letter, and before a field or cell that would take the letter as typed. Where two buttons
// show it, each press goes on to the next of them, and Enter presses the one reached. A button that shows the
// letter but is disabled keeps it all the same: the key does nothing. A message box or any other dialog of
// Qt's own is no window in hand, so that its own letters answer it and nothing behind it is pressed.
class Letters : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(receiver);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Closing is the window's, whichever field has the cursor: one that takes text from the input method
        // would keep Ctrl+W and do nothing with it.
        if (type == QEvent::ShortcutOverride && key->matches(QKeySequence::Close)) return true;
        if (!widget || !(modifiers & Qt::AltModifier) || modifiers & Qt::ControlModifier) return false;
        if (modifiers == Qt::AltModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            const std::vector<QAbstractButton*> lettered = buttons_showing(*widget, key->key());
            if (!lettered.empty()) {
                // Overridden, the key comes back as a key press, when the cursor's field has had no chance at
                // it.
                event->accept();
                if (type == QEvent::KeyPress) run_script([&] { press(lettered); });
                return true;
            }
            if (type == QEvent::KeyPress && ask_for_menu_out_of_reach(*widget, key->key())) return true;
        }
        // What no button or menu has taken, as the number of a disabled tool bar button, is no typing.
        return type == QEvent::KeyPress && !key->text().isEmpty() && key->text().front().isPrint();
    }

private:
    static Window* window_in_hand(QWidget& focused) {
        for (QWidget* widget = &focused; widget; widget = widget->parentWidget()) {
            if (auto* window = dynamic_cast<Window*>(widget)) return window;
            if (widget->isWindow()) return nullptr;
        }
        return nullptr;
    }

    static std::vector<QAbstractButton*> buttons_showing(QWidget& focused, int letter) {
        std::vector<QAbstractButton*> lettered;
        const Window* window = window_in_hand(focused);
        if (!window) return lettered;
        const QKeySequence wanted(Qt::ALT | Qt::Key(letter));
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->window() == window->window() && button->isVisible() &&
                QKeySequence::mnemonic(button->text()) == wanted)
                lettered.push_back(button);
        return lettered;
    }

    static void press(std::vector<QAbstractButton*> lettered) {
        std::erase_if(lettered, [](const QAbstractButton* button) { return !button->isEnabled(); });
        if (lettered.empty()) return;
        if (lettered.size() == 1) return lettered.front()->click();
        const auto reached = std::ranges::find(lettered, QApplication::focusWidget());
        QAbstractButton* next =
            reached == lettered.end() || reached + 1 == lettered.end() ? lettered.front() : *(reached + 1);
        next->setFocus(Qt::ShortcutFocusReason);
    }
};

// Once a window is gone, the program gives back to the system what it took, so that a desk kept open all day
// holds no more at its end than after its first round of the menu. glibc's allocator keeps freed memory for
// the process: a closed list of 100,000 orders would hold most of what its rows took for the rest of the day.
// And Qt's styles keep a picture of every control they paint at every size it had (a window's drop-downs, its
// buttons, its frames), which grows with each window opened until the cache holds 10 MB; the windows open
// then paint their own again, which takes a few milliseconds.
void give_back_memory() {
    static bool due = false;
    if (std::exchange(due, true)) return;
    // After the window's controls and rows have gone too, which they do after its destructor.
    QTimer::singleShot(0, qApp, [] {
        due = false;
        QPixmapCache::clear();
        malloc_trim(0);
    });
}

}  // namespace

Window::~Window() {
    give_back_memory();
}

Window::Window(Kind kind, const QString& title) : kind_(kind) {
    [[maybe_unused]] static const bool lettered = [] {
        // The application owns it, so that it goes when the application does.
        auto* letters = new Letters;
        letters->setParent(QApplication::instance());
        QApplication::instance()->installEventFilter(letters);
        keys_ahead::take_from_window_system();
        composing::watch();
        install_menu_keys();
        return true;
    }();
    setWindowTitle(title);
    stand_as_window(*this);
    declare("ue_close", [this] { close(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (coming_back_ || !now || !isAncestorOf(now) || now->window() != window()) return;
        left_.follow(*now, *this);
        for (auto& [page, left] : pages_left_)
            if (page != arriving_ && page->isAncestorOf(now)) left.follow(*now, *page);
    });
}

void Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !left_.control) return;
    // After the tab widget has done with its own idea of where the focus goes, which is not the clerk's.
    coming_back_ = true;
    DataWindow::set_coming_back(this);
    QTimer::singleShot(0, this, [this] { come_back(); });
}

bool Window::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && std::exchange(comes_back_when_active_, false))
        QTimer::singleShot(0, this, [this] { come_back(); });
    return QWidget::event(event);
}

void Window::come_back() {
    // Back in front as a box closes (after the question about a tab behind it, say), the window is made
    // active only later, which puts the cursor where Qt likes: the clerk's place is taken up after that.
    const QWidget* const active = QApplication::activeWindow();
    if (active != window() && (!active || qobject_cast<const QMessageBox*>(active)))
        return void(comes_back_when_active_ = true);
    // A refusal told meanwhile, of the save that 是 to the question at closing started, has put the cursor
    // into the field that mends it: the clerk is there now, and the keys typed next go there.
    const bool refused_meanwhile = !DataWindow::is_coming_back(*this);
    coming_back_ = false;
    arriving_ = nullptr;
    DataWindow::set_coming_back(nullptr);
    if (QWidget* const focused = window()->focusWidget();
        refused_meanwhile && focused && isAncestorOf(focused))
        return left_.follow(*focused, *this);
    if (isVisible()) left_.put_back();
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    left_.note_leaving(*this);
}

void Window::Place::follow(QWidget& focused, const QWidget& part) {
    control = standing_for_cursor(focused, part);
    line = qobject_cast<QLineEdit*>(&focused);
}

void Window::Place::note_leaving(const QWidget& part) {
    // The cursor is still in the line that it is leaving, which has not yet lost its selection; one that it
    // left for the page's tab keeps only its caret.
    if (QWidget* const focused = QApplication::focusWidget(); focused && part.isAncestorOf(focused))
        follow(*focused, part);
    if (const auto* cells = dynamic_cast<const DataWindow*>(control.data())) {
        row = cells->current_row();
        item = cells->current_item();
    }
    if (!line) return;
    typed = line->text();
    caret = anchor_and_caret(*line);
}

void Window::Place::put_back() const {
    if (!control || !control->isVisible() || !control->isEnabled()) return;
    // The tab that went away over this one hands the cursor on as Tab would, to a data window's first field.
    // What the clerk was typing there stays in its cell, which is where he left it.
    auto* cells = dynamic_cast<DataWindow*>(control.data());
    if (cells && row > 0 && row <= cells->row_count() && !cells->has_pending_text() &&
        (cells->current_row() != row || cells->current_item() != item))
        run_script([&] { cells->move_to(row, item); });
    QWidget* const focused = QApplication::focusWidget();
    if (focused != control && !control->isAncestorOf(focused)) control->setFocus(Qt::OtherFocusReason);
    // Coming into a cell selects what it holds, so that a value is typed over; but the clerk who had typed
    // half of it goes on where he stopped, and a selection that he made is his. A line that shows another
    // text by now is typed over whole.
    if (QLineEdit* const in = line; in && QApplication::focusWidget() == in)
        in->text() == typed ? in->setSelection(caret.first, caret.second - caret.first) : in->selectAll();
}

// A page turned by the clerk, with Ctrl+Tab or a click on its tab, puts the cursor back where he left it on
// that page; never on the page's tab, where what he types next would go nowhere. A page that a refusal brings
// forward takes the cursor to the refused field instead.
void Window::keep_place_on_pages() {
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        if (tabs->window() != window()) continue;
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->widget(page)->installEventFilter(this);
            pages_left_[tabs->widget(page)];
        }
        // After the tab widget has done with its own idea of where the focus goes.
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int page) {
            arriving_ = nullptr;
            const auto left = pages_left_.find(tabs->widget(page));
            if (left != pages_left_.end() && !DataWindow::is_bringing_refusal_forward())
                left->second.put_back();
        });
    }
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    const auto left = pages_left_.find(static_cast<const QWidget*>(watched));
    if (left == pages_left_.end()) return false;
    if (event->type() == QEvent::Hide) left->second.note_leaving(*left->first);
    if (event->type() == QEvent::Show) arriving_ = left->first;
    return false;
}

void Window::declare(const QString& event, std::function<void()> handler) {
    events_[event.toLower()] = std::move(handler);
}

void Window::trigger(const QString& event) {
    // Nothing starts while the windows are only being painted during long work.
    if (LongWork::turning()) return;
    const auto handler = events_.find(event.toLower());
    if (handler != events_.end() && !closed_) run_script(handler->second);
}

void Window::post(const QString& event) {
    post_script(*this, [=, this] { trigger(event); });
}

void Window::act(const std::function<void()>& action, const QString& pressed) {
    if (LongWork::turning()) return;
    Place typing;
    typing.note_leaving(*this);
    const int placed_before = refusals_placed_at_once();
    // The events that the accepted edit posted (a total, say) are over before the action starts.
    bool accepted = false;
    run_script([&] { accepted = accept_input(*this); });
    if (!accepted) return;
    const Busy busy;
    // Should its commit be in doubt when the program ends, the next start tells the clerk which press it was.
    static const QRegularExpression accelerator(R"(\(&.\)|&)");
    const auto restored = qScopeGuard(doing_here(QString(pressed).remove(accelerator).trimmed()));
    run_script(action);
    if (closed_) return;
    run_script([&] { resume_editing(*this); });
    if (refusals_placed_at_once() == placed_before) go_on_typing(typing);
}

// A cell that the press took in shows its value anew, selected as a cell that the cursor comes into. But the
// clerk was typing there, and what he types next, at once or after a box, goes on after what he typed, as in
// a plain line: "50", 保存 and "0" make 500. Not where the press moved the cursor, or changed the value, nor
// where a refusal has put the cursor and selected the value, asking him to type it anew. Keys typed ahead of
// a refusal go on here too ("10", 保存 and "5" make 105, never 5.00), and only then does it place the cursor.
void Window::go_on_typing(const Place& typing) {
    auto* const cells = dynamic_cast<DataWindow*>(typing.control.data());
    auto* const line = qobject_cast<QLineEdit*>(window()->focusWidget());
    if (!cells || !line || !cells->isAncestorOf(line) || typing.item < 0 ||
        cells->current_row() != typing.row || cells->current_item() != typing.item ||
        !cells->go_on_typing(typing.typed) || line->text() != typing.typed)
        return;
    line->setSelection(typing.caret.first, typing.caret.second - typing.caret.first);
    if (left_.control == typing.control) {
        left_.line = line;
        left_.typed = typing.typed;
        left_.caret = typing.caret;
    }
}

std::function<void()> Window::doing_here(const QString& button) {
    if (!has_sqlca()) return [] {};
    QString on;
    try {
        on = pressed_on();
    } catch (const Error&) {
        // The press is told without it.
    }
    const Doing before = std::exchange(
        sqlca().doing,
        {.at = QTime::currentTime().toString("HH:mm"), .window = windowTitle(), .button = button, .on = on});
    return [before] {
        if (has_sqlca()) sqlca().doing = before;
    };
}

void Window::run_open(std::any parameter) {
    parameter_ = std::move(parameter);
    open();
    give_letters(*this);
    // A tab bar takes no typing, so Tab and F6 pass it on to the lines of its page; Ctrl+Tab turns the pages.
    // Nor does a click on a tab take the cursor from the field that the clerk leaves on its page.
    for (QTabBar* tabs : findChildren<QTabBar*>()) tabs->setFocusPolicy(Qt::NoFocus);
    keep_place_on_pages();
    take_as_untouched();
    std::vector<QWidget*> controls;
    collect_controls(layout(), controls);
    for (size_t i = 1; i < controls.size(); ++i) setTabOrder(controls[i - 1], controls[i]);
}

void Window::close_with(std::any value) {
    close_value_ = std::move(value);
    if (!close()) close_value_.reset();
}

bool Window::accept_kept_typing() {
    bool accepted = false;
    run_script([&] { accepted = accept_kept_input(*this); });
    return accepted;
}

void Window::closeEvent(QCloseEvent* event) {
    if (closed_) return;
    // A refusal is told once: closing again goes on, and asks only about what else is unsaved, and about a
    // text that waits for the field that it needs, which is no wrong value but the clerk's typing. A close
    // that does not go after all, cancelled at that question, leaves the refused text in its field to be
    // mended. Answered by saving, the save refuses the text again (take_up_let_go()).
    let_go_.clear();
    for (DataWindow* control : controls_of<DataWindow>(*this))
        if (std::optional<QString> told = control->let_go_of_told_refusal())
            let_go_.emplace_back(control, *told);
    if (!accept_kept_typing()) {
        take_up_let_go();
        return event->ignore();
    }
    run_script([&] {
        Window* const outer = std::exchange(closing_, this);
        const auto restore = qScopeGuard([&] { closing_ = outer; });
        // A save that the clerk answers at the question of a close by Ctrl+W, the tab or the program's 退出,
        // which no button of this window pressed, is told by this window should its commit be cut.
        const bool pressed_here = has_sqlca() && sqlca().doing.window == windowTitle();
        const auto restored = qScopeGuard(pressed_here ? std::function<void()>([] {}) : doing_here({}));
        if (!closequery()) return take_up_let_go();
        let_go_.clear();
        if (!close_value_.has_value()) close_value_ = close_value();
        closed_ = true;
        for (DataWindow* control : controls_of<DataWindow>(*this)) control->abandon();
    });
    event->setAccepted(closed_);
    if (closed_ && on_closed) on_closed();
}

void Window::take_up_let_go() {
    for (const auto& [control, text] : std::exchange(let_go_, {})) control->take_up_told(text);
}

void Window::take_as_untouched() {
    post_script(*this, [this] {
        for (const DataWindow* control : controls_of<DataWindow>(*this))
            untouched_[control] = control->revision();
    });
}

bool Window::has_unsaved_changes() {
    return std::ranges::any_of(controls_of<DataWindow>(*this), [&](const DataWindow* control) {
        const bool keeps = !control->object().read_only && !control->object().table.isEmpty();
        return control->has_waiting_text() || control->has_let_go_waiting_text() ||
               (keeps && control->has_pending_text()) ||
               (keeps && control->revision() != untouched_[control] && control->has_changes_to_write());
    });
}

// Esc is pressed once too often, so it never stands for a decision to drop input, nor asks one: a window
// whose close would ask what to do with unsaved changes stays, and says so.
void Window::escape() {
    if (has_unsaved_changes()) return tell_escape_keeps_it();
    escaping_ = true;
    const auto done = qScopeGuard([this] { escaping_ = false; });
    close();
}

void Window::tell_escape_keeps_it() {
    const QWidget& place = focusWidget() ? *focusWidget() : *this;
    QToolTip::showText(place.mapToGlobal(place.rect().center()), "有未保存的内容，Esc 不会关闭此窗口", this,
                       {}, 3000);
}

bool Window::may_ask_at_close() {
    if (!closing_ || !closing_->escaping_) return true;
    closing_->tell_escape_keeps_it();
    return false;
}

// Enter goes on to the next field, passing over buttons, and from the last one to the window's save, or
// presses its default button; never a button that ticks, clears or books. Without either it turns back to
// the first field.
void Window::enter_next() {
    QWidget* const from = focusWidget();
    QWidget* const target = DataWindow::enter_target(*this);
    const auto past_the_last = [&] {
        if (DataWindow::is_kept_off_enter(target)) return;
        if (target && target == default_button_) return default_button_->click();
        if (target) target->setFocus(Qt::TabFocusReason);
    };
    if (!from) return target ? past_the_last() : void(focusNextChild());
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        if (next == this || !isAncestorOf(next)) {
            if (target) return past_the_last();
            continue;
        }
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled() ||
            next->focusProxy() || from->isAncestorOf(next) || is_button_of_window(*next) ||
            DataWindow::is_kept_off_enter(next))
            continue;
        return next->setFocus(Qt::TabFocusReason);
    }
}

void Window::keyPressEvent(QKeyEvent* key) {
    const bool is_enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A tool bar's button too, as the save to which Enter has led; never a box that Enter would tick.
    QAbstractButton* focused_button = qobject_cast<QPushButton*>(focusWidget());
    if (!focused_button) focused_button = qobject_cast<QToolButton*>(focusWidget());
    // Tab may lead to a button that ticks, clears or books, but only Space or a click presses it.
    if (DataWindow::is_kept_off_enter(focused_button)) focused_button = nullptr;
    if (is_enter && focused_button)
        focused_button->click();
    else if (is_enter && default_button_ && default_reach_ == Reach::any_field &&
             !DataWindow::is_kept_off_enter(default_button_))
        default_button_->click();
    else if (is_enter)
        run_script([&] { enter_next(); });
    else if (key->key() == Qt::Key_Escape && kind_ != Kind::sheet)
        run_script([&] { escape(); });
    else if (key->key() == Qt::Key_F6)
        focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
    else
        QWidget::keyPressEvent(key);
}

QPushButton& Window::make_button(const QString& caption, std::function<void()> action,
                                 const QString& picture_name) {
    QPushButton& button = make<QPushButton>(picture(picture_name), caption);
    // A click leaves the cursor where it is, so that a refused edit is reported once and stays in hand.
    button.setFocusPolicy(Qt::TabFocus);
    if (action)
        connect(&button, &QPushButton::clicked, this,
                [this, caption, action = std::move(action)] { act(action, caption); });
    return button;
}

QPushButton& Window::make_look_up(DataWindow& control, const QString& column, const QString& caption,
                                  std::function<bool(const QString& typed)> look_up) {
    QPushButton& button = make_button(caption, nullptr);
    const int field = control.object().index_of(column);
    connect(&button, &QPushButton::clicked, this, [this, &control, field, look_up = std::move(look_up)] {
        const bool typing = control.has_pending_text() && control.current_item() == field;
        // Taken as the field takes text in, so that a plate typed in full-width or with a blank inside finds
        // the vehicle.
        const QString typed =
            typing ? taken_text(control.object().items[field], control.edit_text()) : QString();
        bool chosen = false;
        if (typed.isEmpty())
            act([&] { chosen = look_up({}); });
        else
            run_script([&] { (chosen = look_up(typed)) ? control.discard_text() : control.select_text(); });
        if (chosen) leave_caret_after_chosen(control, field);
    });
    control.put_beside_field(column, button);
    return button;
}

// A value chosen is one typed in full: what the clerk types next goes on after it, as after his own typing,
// however soon the window has the keyboard back.
void Window::leave_caret_after_chosen(const DataWindow& control, int field) {
    auto* const line = qobject_cast<QLineEdit*>(window()->focusWidget());
    if (!line || !control.isAncestorOf(line) || control.current_item() != field) return;
    const int end = int(line->text().size());
    line->setCursorPosition(end);
    if (left_.line == line) {
        left_.typed = line->text();
        left_.caret = {end, end};
    }
}

QPushButton& Window::make_close_button(const QString& caption, const QString& picture_name) {
    QPushButton& button = make_button(caption, nullptr, picture_name);
    connect(&button, &QPushButton::clicked, this, &QWidget::close);
    return button;
}

void Window::lead_enter_to(QPushButton& button) {
    DataWindow::lead_enter_to(*this, button);
}

void Window::set_default_button(QPushButton& button, Reach reach) {
    default_reach_ = reach;
    if (default_button_) default_button_->setDefault(false);
    // Enter from the last field leads to it, unless the window leads it to its save.
    const QWidget* led = property("enter_target").value<QWidget*>();
    if (!led || led == default_button_) lead_enter_to(button);
    default_button_ = &button;
    button.setDefault(true);
}

QSize Window::sizeHint() const {
    const QSize room = screen()->availableSize() - QSize(16, 48);
    return QSize(QWidget::sizeHint().expandedTo(preferred_size_)).boundedTo(room);
}

void set_button_letters(std::map<QString, QChar> letters) {
    button_letters = std::move(letters);
}

void take_in_as_code(QLineEdit& line) {
    line.setProperty(holds_code, true);
}

QWidget* framed(const QString& caption, QLayout* content) {
    auto* box = new QGroupBox(caption);
    content->setContentsMargins(10, 10, 10, 8);
    box->setLayout(content);
    return box;
}

QWidget* framed(const QString& caption, QWidget& content) {
    return framed(caption, side_by_side({&content}));
}

QHBoxLayout* side_by_side(std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout;
    for (QWidget* control : controls) control ? row->addWidget(control) : row->addStretch();
    return row;
}
