#include "runtime/window/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "runtime/database/database.h"
#include "runtime/desktop/pictures.h"
#include "runtime/value/text.h"
#include "runtime/view/cell_editor.h"
#include "runtime/view/date_picker.h"
#include "runtime/view/line_field.h"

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

// A plain line of a dialog or a criterion is taken in as a cell is: without blanks at either end, so that a
// name or a code that it is checked or looked up by is the one that the lists show. A password keeps every
// character typed, and the runtime's own lines (cells, date pickers) take in their text themselves.
void take_in_plain_lines(const QWidget& window) {
    for (QLineEdit* line : controls_of<QLineEdit>(window)) {
        if (dynamic_cast<LineField*>(line) || line->echoMode() != QLineEdit::Normal || line->isReadOnly())
            continue;
        if (const QString kept = typed_text(line->text()); kept != line->text()) line->setText(kept);
    }
}

bool accept_input(const QWidget& window) {
    CellEditor::finish_composing(window);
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
    CellEditor::finish_composing(window);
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
        // Ctrl+Tab turns the pages only once what is typed on this one is taken: behind another page a
        // refused field could be neither mended nor left.
        if (type == QEvent::KeyPress && turns_pages(*key) && widget == QApplication::focusWidget())
            if (Window* window = window_in_hand(*widget)) return !window->accept_kept_typing();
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
        }
        // What no button or menu has taken, as the number of a disabled tool bar button, is no typing.
        return type == QEvent::KeyPress && !key->text().isEmpty() && key->text().front().isPrint();
    }

private:
    static bool turns_pages(const QKeyEvent& key) {
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        const bool page = key.key() == Qt::Key_PageUp || key.key() == Qt::Key_PageDown;
        return key.modifiers() & Qt::ControlModifier && (tab || page);
    }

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

}  // namespace

Window::Window(Kind kind, const QString& title) : kind_(kind) {
    [[maybe_unused]] static const bool lettered = [] {
        // The application owns it, so that it goes when the application does.
        auto* letters = new Letters;
        letters->setParent(QApplication::instance());
        QApplication::instance()->installEventFilter(letters);
        return true;
    }();
    setWindowTitle(title);
    stand_as_window(*this);
    declare("ue_close", [this] { close(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (coming_back_ || !now || !isAncestorOf(now) || now->window() != window()) return;
        QWidget* held = now;
        for (QWidget* holder = now; holder && holder != this; holder = holder->parentWidget())
            if (dynamic_cast<DataWindow*>(holder)) held = holder;
        left_in_ = held;
    });
}

void Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !left_in_) return;
    // After the tab widget has done with its own idea of where the focus goes, which is not the clerk's.
    coming_back_ = true;
    QTimer::singleShot(0, this, [this] {
        coming_back_ = false;
        if (!left_in_ || !isVisible() || !left_in_->isVisible() || !left_in_->isEnabled()) return;
        // The tab that went away over this one hands the cursor on as Tab would, to a data window's first
        // field.
        auto* cells = dynamic_cast<DataWindow*>(left_in_.data());
        if (cells && left_row_ > 0 && left_row_ <= cells->row_count() &&
            (cells->current_row() != left_row_ || cells->current_item() != left_item_))
            run_script([&] { cells->move_to(left_row_, left_item_); });
        QWidget* const focused = QApplication::focusWidget();
        if (focused != left_in_ && !left_in_->isAncestorOf(focused)) left_in_->setFocus(Qt::OtherFocusReason);
        // Coming into a cell selects what it holds, so that a value is typed over; but the clerk who had
        // typed half of it goes on where he stopped, and a selection that he made is his. An amount that was
        // taken in as the cursor left, "12" shown as "12.00", is typed over whole: a key before it would make
        // 312.00.
        if (QLineEdit* line = typing_in_; line && QApplication::focusWidget() == line)
            line->text() == typed_ ? line->setSelection(caret_.first, caret_.second - caret_.first)
                                   : line->selectAll();
    });
}

void Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (const auto* cells = dynamic_cast<const DataWindow*>(left_in_.data())) {
        left_row_ = cells->current_row();
        left_item_ = cells->current_item();
    }
    // The cursor is still in the line that it is leaving, which has not yet lost its selection.
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    typing_in_ = line && isAncestorOf(line) ? line : nullptr;
    if (!typing_in_) return;
    typed_ = line->text();
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int end = start + int(line->selectedText().size());
    caret_ = line->cursorPosition() == start ? std::pair(end, start) : std::pair(start, end);
}

void Window::declare(const QString& event, std::function<void()> handler) {
    events_[event.toLower()] = std::move(handler);
}

void Window::trigger(const QString& event) {
    const auto handler = events_.find(event.toLower());
    if (handler != events_.end() && !closed_) run_script(handler->second);
}

void Window::post(const QString& event) {
    post_script(*this, [=, this] { trigger(event); });
}

void Window::act(const std::function<void()>& action, const QString& pressed) {
    // The events that the accepted edit posted (a total, say) are over before the action starts.
    bool accepted = false;
    run_script([&] { accepted = accept_input(*this); });
    if (!accepted) return;
    const Busy busy;
    // Should its commit be in doubt when the program ends, the next start tells the clerk which press it was.
    static const QRegularExpression accelerator(R"(\(&.\)|&)");
    const auto restored = qScopeGuard(doing_here(QString(pressed).remove(accelerator).trimmed()));
    run_script(action);
    if (!closed_) run_script([&] { resume_editing(*this); });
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
    for (QTabBar* tabs : findChildren<QTabBar*>())
        if (tabs->focusPolicy() & Qt::TabFocus) tabs->setFocusPolicy(Qt::ClickFocus);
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
    // A refusal is told once: closing again goes on, and asks only about what else is unsaved. A close that
    // does not go after all, cancelled at that question, leaves the refused text in its field to be mended.
    // Answered by saving, the save refuses the text again (take_up_let_go()).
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
        return control->has_waiting_text() ||
               (!control->object().read_only && control->revision() != untouched_[control] &&
                control->has_changes_to_write());
    });
}

// Esc is pressed once too often, so it never stands for a decision to drop input.
void Window::escape() {
    if (!has_unsaved_changes()) return void(close());
    const QWidget& place = focusWidget() ? *focusWidget() : *this;
    QToolTip::showText(place.mapToGlobal(place.rect().center()), "有未保存的内容，Esc 不会关闭此窗口", this,
                       {}, 3000);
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
        const QString typed = typing ? control.edit_text().trimmed() : QString();
        if (typed.isEmpty()) return act([&] { look_up({}); });
        run_script([&] { look_up(typed) ? control.discard_text() : control.select_text(); });
    });
    control.put_beside_field(column, button);
    return button;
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
