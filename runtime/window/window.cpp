#include "runtime/window/window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>

#include "runtime/desktop/pictures.h"
#include "runtime/view/cell_editor.h"
#include "runtime/view/date_picker.h"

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

bool accept_input(const QWidget& window) {
    CellEditor::finish_composing(window);
    return DataWindow::leave_all_in(window) &&
           std::ranges::all_of(controls_of<DatePicker>(window), [&](DatePicker* picker) {
               return !picker->isVisibleTo(&window) || picker->accept_text();
           });
}

// Otherwise a field that still has the cursor would show what is typed next without taking it in.
void resume_editing(const QWidget& window) {
    QWidget* cursor = window.window()->focusWidget();
    for (; cursor && window.isAncestorOf(cursor); cursor = cursor->parentWidget())
        if (auto* control = dynamic_cast<DataWindow*>(cursor)) control->resume();
}

}  // namespace

Window::Window(Kind kind, const QString& title) : kind_(kind) {
    setWindowTitle(title);
    declare("ue_close", [this] { close(); });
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

void Window::act(const std::function<void()>& action) {
    // The events that the accepted edit posted (a total, say) are over before the action starts.
    bool accepted = false;
    run_script([&] { accepted = accept_input(*this); });
    if (!accepted) return;
    const Busy busy;
    run_script(action);
    if (!closed_) run_script([&] { resume_editing(*this); });
}

void Window::run_open(std::any parameter) {
    parameter_ = std::move(parameter);
    open();
    post_script(*this, [this] {
        for (const DataWindow* control : controls_of<DataWindow>(*this))
            as_opened_[control] = control->revision();
    });
    std::vector<QWidget*> controls;
    collect_controls(layout(), controls);
    for (size_t i = 1; i < controls.size(); ++i) setTabOrder(controls[i - 1], controls[i]);
}

void Window::close_with(std::any value) {
    close_value_ = std::move(value);
    if (!close()) close_value_.reset();
}

void Window::closeEvent(QCloseEvent* event) {
    if (closed_) return;
    run_script([&] {
        CellEditor::finish_composing(*this);
        for (DatePicker* picker : controls_of<DatePicker>(*this)) picker->accept_text_if_date();
    });
    run_script([&] {
        if (!closequery()) return;
        if (!close_value_.has_value()) close_value_ = close_value();
        closed_ = true;
        for (DataWindow* control : controls_of<DataWindow>(*this)) control->abandon();
    });
    event->setAccepted(closed_);
    if (closed_ && on_closed) on_closed();
}

bool Window::has_unsaved_changes() {
    return std::ranges::any_of(controls_of<DataWindow>(*this), [&](const DataWindow* control) {
        return !control->object().read_only && control->revision() != as_opened_[control] &&
               control->has_changes_to_write();
    });
}

// Esc is pressed once too often, so it never stands for a decision to drop input.
void Window::escape() {
    if (!has_unsaved_changes()) return void(close());
    const QWidget& place = focusWidget() ? *focusWidget() : *this;
    QToolTip::showText(place.mapToGlobal(place.rect().center()), "有未保存的内容，Esc 不会关闭此窗口", this,
                       {}, 3000);
}

// Enter goes on to the next field, and from the last one to the save, never to a button that discards.
void Window::enter_next() {
    focusNextChild();
    for (int passed = 0; DataWindow::is_kept_off_enter(focusWidget()) && passed < 100; ++passed)
        focusNextChild();
    QWidget* target = DataWindow::enter_target(*this);
    QWidget* landed = focusWidget();
    if (!target || !qobject_cast<QAbstractButton*>(landed)) return;
    // A button beside a field is part of the form.
    for (QWidget* holder = landed; holder; holder = holder->parentWidget())
        if (dynamic_cast<DataWindow*>(holder)) return;
    target->setFocus(Qt::TabFocusReason);
}

void Window::keyPressEvent(QKeyEvent* key) {
    const bool is_enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A tool bar's button too, as the save to which Enter has led; never a box that Enter would tick.
    QAbstractButton* focused_button = qobject_cast<QPushButton*>(focusWidget());
    if (!focused_button) focused_button = qobject_cast<QToolButton*>(focusWidget());
    // Tab may lead to a button that ticks, clears or books, but only Space or a click presses it.
    if (DataWindow::is_kept_off_enter(focused_button)) focused_button = nullptr;
    if (is_enter && (focused_button || default_button_))
        (focused_button ? focused_button : default_button_)->click();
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
        connect(&button, &QPushButton::clicked, this, [this, action = std::move(action)] { act(action); });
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

void Window::set_default_button(QPushButton& button) {
    if (default_button_) default_button_->setDefault(false);
    default_button_ = &button;
    button.setDefault(true);
}

QSize Window::sizeHint() const {
    const QSize room = screen()->availableSize() - QSize(16, 48);
    return QSize(QWidget::sizeHint().expandedTo(preferred_size_)).boundedTo(room);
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
