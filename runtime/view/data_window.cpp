#include "runtime/view/data_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "runtime/desktop/composing.h"
#include "runtime/desktop/long_work.h"
#include "runtime/desktop/script.h"
#include "runtime/view/form_view.h"
#include "runtime/view/grid_view.h"
#include "runtime/view/report_view.h"
#include "runtime/view/tile_view.h"

namespace {

bool bringing_refusal_forward = false;

void show_tabs_holding(const QWidget& control) {
    const QScopedValueRollback bringing(bringing_refusal_forward, true);
    for (QWidget* outer = control.parentWidget(); outer && outer != control.window();
         outer = outer->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(outer))
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(&control)) tabs->setCurrentIndex(page);
}

constexpr auto a_window = "a_window";

// Shown, or on a tab page of its window that is not in front: a refusal may name a field there, which brings
// its page forward. A window that stands behind another's tab is not.
bool can_be_shown(const QWidget& control) {
    for (const QWidget* shown = &control; shown && !shown->isWindow(); shown = shown->parentWidget())
        if (shown->isHidden()) {
            const QWidget* stack = shown->parentWidget();
            if (shown->property(a_window).toBool() || !stack ||
                !qobject_cast<const QTabWidget*>(stack->parentWidget()))
                return false;
        }
    return control.window()->isVisible();
}

constexpr auto standing_for = "standing_for";

QString field_of(const Outcome::Place& place) {
    return place.object + '.' + place.column;
}

// The data window that shows the data object named, in the window over which the refusal was told, or the
// plain control that stands for that field there. A window that is coming back to the front, as a tab that
// the question at 退出 or at its ✕ brought forward, would put the cursor back where the clerk left it once it
// is active again, after the boxes: the refusal told meanwhile has put it where the keys typed next mend it,
// and that is where the clerk is now.
void go_to_field(const Outcome::Place& place, QWidget* front) {
    if (!front && QApplication::focusWidget()) front = QApplication::focusWidget()->window();
    if (!front) return;
    const auto placing = [](const QWidget& control) {
        if (DataWindow::is_coming_back(window_holding(control))) DataWindow::set_coming_back(nullptr);
    };
    if (place.is_button()) {
        static const QRegularExpression accelerator(R"(\(&.\)|&)");
        for (QAbstractButton* button : front->findChildren<QAbstractButton*>())
            if (QString(button->text()).remove(accelerator).trimmed() == place.column &&
                button->window() == front && button->isVisible() && button->isEnabled()) {
                placing(*button);
                button->setFocus(Qt::OtherFocusReason);
                return;
            }
        return;
    }
    for (QFrame* frame : front->findChildren<QFrame*>())
        if (auto* control = dynamic_cast<DataWindow*>(frame); control && control->window() == front &&
                                                              control->object().name == place.object &&
                                                              can_be_shown(*control)) {
            placing(*control);
            control->refused_at(place);
            return;
        }
    for (QWidget* control : front->findChildren<QWidget*>())
        if (control->property(standing_for).toString() == field_of(place) && control->window() == front &&
            control->isVisible() && control->isEnabled()) {
            placing(*control);
            control->setFocus(Qt::OtherFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(control)) line->selectAll();
            return;
        }
}

}  // namespace

void DataWindow::set_coming_back(const QWidget* window) {
    coming_back_ = window;
}

bool DataWindow::is_coming_back(const QWidget& window) {
    return coming_back_ == &window;
}

bool DataWindow::is_bringing_refusal_forward() {
    return bringing_refusal_forward;
}

void stand_as_window(QWidget& window) {
    window.setProperty(a_window, true);
}

const QWidget& window_holding(const QWidget& control) {
    const QWidget* holder = &control;
    while (!holder->isWindow() && !holder->property(a_window).toBool()) holder = holder->parentWidget();
    return *holder;
}

bool has_left_for(const QWidget& field, const QWidget* focused) {
    return focused && field.isVisible() && focused != &field && !field.isAncestorOf(focused) &&
           &window_holding(*focused) == &window_holding(field);
}

void stand_for(QWidget& control, const Outcome::Place& field) {
    control.setProperty(standing_for, field_of(field));
    if (!go_to_refused) go_to_refused = go_to_field;
}

DataWindow::DataWindow(const QString& data_object, QWidget* parent) : QFrame(parent), DataStore(data_object) {
    if (!go_to_refused) go_to_refused = go_to_field;
    setFocusPolicy(Qt::StrongFocus);
    (new QVBoxLayout(this))->setContentsMargins({});
    build_view();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focus_moved_to(now); });
}

DataWindow::~DataWindow() {
    disconnect(qApp, nullptr, this, nullptr);
    hide();
}

void DataWindow::build_view() {
    view_.reset();
    if (object().style == Style::form)
        view_ = std::make_unique<FormView>(*this);
    else if (object().style == Style::tiles)
        view_ = std::make_unique<TileView>(*this);
    else if (object().style == Style::report)
        view_ = std::make_unique<ReportView>(*this);
    else
        view_ = std::make_unique<GridView>(*this);
    layout()->addWidget(&view_->widget());
    setSizePolicy(view_->widget().sizePolicy());
    setObjectName(object().name);
    const std::vector<int> stops = tab_stops();
    item_ = stops.empty() ? -1 : stops.front();
    load_text();
    view_->refresh(true);
}

void DataWindow::changed(Changed what) {
    if (filling_ && what != Changed::data_object) {
        filled_ = true;
        return;
    }
    if (what == Changed::data_object || what == Changed::all_rows) selected_ = waiting_.row = {};
    if (what == Changed::data_object) return build_view();
    const bool row_is_gone =
        what == Changed::all_rows || (what == Changed::rows && edited_row_.number() != current_row());
    if (row_is_gone || (!pending_ && !text_means_held_value())) load_text();
    view_->refresh(what == Changed::all_rows);
}

void DataWindow::current_row_changed() {
    if (filling_) {
        moved_while_filling_ = true;
        return;
    }
    if (edited_row_.number() != current_row()) load_text();
    view_->show_current();
    rowfocuschanged(current_row());
}

void DataWindow::fill_in(const std::function<void()>& fill) {
    if (filling_) return fill();
    filling_ = true;
    const auto shown = qScopeGuard([this] {
        filling_ = false;
        if (std::exchange(filled_, false)) changed(Changed::rows);
        if (std::exchange(moved_while_filling_, false)) current_row_changed();
    });
    fill();
}

// A list over years shows how far its reading has come, and the windows stay painted.
int DataWindow::retrieve(const Values& arguments) {
    LongWork work("正在读取数据");
    const QScopedValueRollback reading(reading_, &work);
    return DataStore::retrieve(arguments);
}

void DataWindow::rows_read(int count) const {
    if (reading_) reading_->step(count);
}

bool DataWindow::can_edit(int row, int index) const {
    return row >= 1 && index >= 0 && index < object().column_count && !object().read_only &&
           item(index).number("tabsequence") > 0 && !property_at(index, "protect", row).is_true() &&
           property_at(index, "visible", row).is_true();
}

std::vector<int> DataWindow::tab_stops() const {
    std::vector<int> stops = object().displayed();
    const auto sequence = [&](int index) { return item(index).number("tabsequence"); };
    std::erase_if(stops, [&](int index) { return sequence(index) <= 0; });
    std::ranges::stable_sort(stops, {}, sequence);
    return stops;
}

// Moving about

bool DataWindow::move_to(int row, int index) {
    if (row < 1 || row > row_count()) return false;
    if (row != current_row() || index != item_) {
        if (!accept_text() || (row != current_row() && on_rowfocuschanging && !on_rowfocuschanging())) {
            view_->show_current();
            return false;
        }
        const bool other_item = std::exchange(item_, index) != index;
        // Once a handler has moved the cursor on, there is no typing left to take back.
        typing_undo_.record(false);
        load_text();
        DataStore::set_row(row);
        if (other_item) itemfocuschanged();
    }
    aside_ = false;
    take_up_waiting();
    view_->show_current();
    return true;
}

bool DataWindow::put_cursor_aside() {
    if (!enter()) return false;
    aside_ = accept_text();
    if (aside_) load_text();
    view_->show_current();
    return aside_;
}

bool DataWindow::set_row(int number) {
    return move_to(number, item_);
}

void DataWindow::select_row(int number) {
    selected_ = row(number);
    view_->refresh(false);
}

bool DataWindow::set_column(const QString& column) {
    const int index = object().index_of(column);
    return can_edit(current_row(), index) && enter() && move_to(current_row(), index);
}

// A field worked out or looked up from another names it (`filled_by`): the refusal goes there instead, in
// this object or in another data window of the same window, on the first of its rows that takes typing.
DataWindow* DataWindow::filler_of(const QString& column, int& row) const {
    const int index = object().index_of(column);
    if (index < 0 || object().items[index].filled_by.isEmpty()) return nullptr;
    const QString& filler = object().items[index].filled_by;
    const auto holds = [&](const DataWindow& control) { return control.object().find(filler).has_value(); };
    DataWindow* to = nullptr;
    if (holds(*this)) {
        to = const_cast<DataWindow*>(this);
    } else {
        for (QFrame* frame : window()->findChildren<QFrame*>())
            if (auto* control = dynamic_cast<DataWindow*>(frame);
                control && control->window() == window() && can_be_shown(*control) && holds(*control)) {
                to = control;
                break;
            }
        if (!to || to->row_count() == 0) return nullptr;
        const int filled = to->object().index_of(filler);
        // From a line of a grid, the row there that is named as the line is, as a trip's vehicle in the list
        // that it was ticked in; none such, the cursor stays, since another row's field would not mend it.
        const QString named_by = object().named_by.value(0);
        const QString there_named_by = to->object().named_by.value(0);
        const int from_row = row <= 0 ? current_row() : row;
        if (object().style == Style::grid && !named_by.isEmpty() && !there_named_by.isEmpty() &&
            from_row >= 1 && from_row <= row_count()) {
            const QString name = const_cast<DataWindow*>(this)->row(from_row)[named_by].text();
            for (int line = 1; line <= to->row_count(); ++line)
                if (to->row(line)[there_named_by].text() == name && to->can_edit(line, filled)) {
                    row = line;
                    return to;
                }
            return nullptr;
        }
        row = 1;
        for (int line = 1; line <= to->row_count(); ++line)
            if (to->can_edit(line, filled)) {
                row = line;
                break;
            }
    }
    return to;
}

bool DataWindow::refused_at(const QString& column, int row) {
    const int index = object().index_of(column);
    // Each step goes to the field that fills the one before, and so a chain ends; a loop is cut short.
    static int steps = 0;
    if (int to_row = row <= 0 ? current_row() : row; steps < 8 && !can_edit(to_row, index))
        if (DataWindow* filler = filler_of(column, to_row)) {
            const QScopedValueRollback step(steps, steps + 1);
            return filler->refused_at(object().items[index].filled_by, to_row);
        }
    const bool is_typed_cell = this == at_keystroke_ && index == item_ && (row <= 0 || row == current_row());
    if (at_keystroke_ && at_keystroke_->window() == window() && !is_typed_cell) {
        at_keystroke_->sent_to_ = {this, column, row};
        return false;
    }
    if (row <= 0) row = current_row();
    if (can_edit(row, index) && enter() && move_to(row, index)) {
        show_tabs_holding(*this);
        view_->show_current();
        // What the clerk types next replaces the value, also where the cursor was in that cell already;
        // never while he is typing in it.
        if (!at_keystroke_) view_->select_current_text();
    }
    return false;
}

bool DataWindow::refused_at(const Outcome::Place& place) {
    if (place.object != object().name || place.column.isEmpty()) return false;
    if (place.key_column.isEmpty()) return refused_at(place.column, place.row);
    for (const Row& line : rows())
        if (line[place.key_column].text() == place.key) return refused_at(place.column, line.number());
    return false;
}

void DataWindow::start_new_row() {
    if (enter() && accept_text() && set_row(insert_row().number())) view_->step_in(true);
}

bool DataWindow::enter() {
    if (active_) return true;
    // What the clerk was typing on a tab page behind this one he has only looked away from: it waits there,
    // as typed, for him to come back to it, or for a button of the window to take it. Nor does Qt, putting
    // the cursor somewhere in a window that comes back to the front, before the window puts it back where the
    // clerk left it.
    const QWidget& holder = window_holding(*this);
    if (&holder != coming_back_ && !leave_each_in(holder, [this](const DataWindow& control) {
            return &control != this && control.isVisible();
        }))
        return false;
    active_ = true;
    getfocus();
    return true;
}

bool DataWindow::leave() {
    if (!active_ || accepting_) return true;
    sent_away_ = taken_back_ = false;
    losefocus();
    // A value refused and taken back stops the button that was pressed over it, as one still pending would.
    if (!has_pending_text() && !taken_back_) {
        active_ = false;
        load_text();
        view_->refresh(false);
    } else {
        bring_refused_forward();
    }
    // Sent to another field by what it was told, the clerk goes there, and nothing else happens meanwhile.
    return !active_ && !sent_away_;
}

void DataWindow::bring_refused_forward() {
    show_tabs_holding(*this);
    view_->show_current();
}

bool DataWindow::leave_all_in(const QWidget& window) {
    return leave_each_in(window, [](const DataWindow&) { return true; });
}

bool DataWindow::leave_each_in(const QWidget& window, const std::function<bool(const DataWindow&)>& is_left) {
    return std::ranges::all_of(window.findChildren<QFrame*>(), [&](QFrame* frame) {
        auto* control = dynamic_cast<DataWindow*>(frame);
        return !control || control->window() != window.window() || !is_left(*control) || control->leave();
    });
}

void DataWindow::resume() {
    if (!active_ && !aside_ && item_ >= 0) set_column(item(item_).name);
}

void DataWindow::abandon() {
    active_ = false;
    discard_text();
}

void DataWindow::focus_moved_to(const QWidget* widget) {
    if (!active_ || !has_left_for(*this, widget)) return;
    // Later: a message box in the middle of a change of focus confuses Qt.
    QTimer::singleShot(0, this, [this] {
        if (has_left_for(*this, QApplication::focusWidget())) run_script([&] { leave(); });
    });
}

void DataWindow::step(bool forward, bool by_enter) {
    if (!accept_text()) return;
    discard_text();
    if (!view_->step(forward)) step_out(forward, by_enter);
}

void DataWindow::step_out(bool forward, bool by_enter) {
    const auto onward = [&](QWidget* from) {
        return forward ? from->nextInFocusChain() : from->previousInFocusChain();
    };
    QWidget* const target = by_enter ? enter_target_from(*this) : nullptr;
    // Its buttons may stand in a tool bar above the last field, where the cursor would turn back to the
    // first.
    if (target && forward && is_last_before(*target)) return target->setFocus(Qt::TabFocusReason);
    for (QWidget* next = onward(this); next != this; next = onward(next)) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled() ||
            next->focusProxy() || isAncestorOf(next) || (by_enter && is_kept_off_enter(next)))
            continue;
        if (qobject_cast<QAbstractButton*>(next) && target) next = target;
        return next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
}

QWidget* DataWindow::enter_target_from(const QWidget& control) {
    for (const QWidget* holder = control.parentWidget(); holder; holder = holder->parentWidget())
        if (QWidget* target = enter_target(*holder)) return target;
    return nullptr;
}

// Whether no other data window that shows comes after this one in the window that Enter leads to `target`.
bool DataWindow::is_last_before(const QWidget& target) const {
    const QWidget* holder = parentWidget();
    while (holder && enter_target(*holder) != &target) holder = holder->parentWidget();
    if (!holder) return false;
    // By dynamic_cast: to Qt's own casts every frame, a list say, would be a data window.
    std::vector<const DataWindow*> all;
    for (const QWidget* child : holder->findChildren<QWidget*>())
        if (const auto* control = dynamic_cast<const DataWindow*>(child)) all.push_back(control);
    // Those within a data window, as its drop-downs, are parts of it.
    const auto stands_alone = [holder](const DataWindow* other) {
        for (const QWidget* above = other->parentWidget(); above != holder; above = above->parentWidget())
            if (dynamic_cast<const DataWindow*>(above)) return false;
        return true;
    };
    const auto shown = std::find_if(all.rbegin(), all.rend(), [&](const DataWindow* other) {
        return other->isVisible() && other->isEnabled() && stands_alone(other);
    });
    return shown != all.rend() && *shown == this;
}

void DataWindow::lead_enter_to(QWidget& window, QWidget& target) {
    window.setProperty("enter_target", QVariant::fromValue(&target));
}

void DataWindow::keep_enter_off(QWidget& button) {
    button.setProperty("kept_off_enter", true);
}

bool DataWindow::is_kept_off_enter(const QWidget* widget) {
    return widget && widget->property("kept_off_enter").toBool();
}

QWidget* DataWindow::enter_target(const QWidget& window) {
    auto* target = window.property("enter_target").value<QWidget*>();
    return target && target->isVisibleTo(&window) && target->isEnabled() ? target : nullptr;
}

bool DataWindow::handle_key(QKeyEvent& event) {
    if (!enter() || dwnkey(event)) return true;
    const int key = event.key(), row = current_row();
    const bool is_enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool shifted = event.modifiers() & Qt::ShiftModifier;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (is_enter && enter_breaks_line()) return false;

    const bool only_for_looking =
        std::ranges::none_of(tab_stops(), [&](int stop) { return can_edit(row, stop); });
    if (is_enter && only_for_looking && object().style != Style::form) {
        doubleclicked({.row = row});
    } else if (is_enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        step(key != Qt::Key_Backtab, is_enter);
    } else if (key == Qt::Key_F6) {
        if (accept_text()) step_out(!shifted);
    } else if (key == Qt::Key_Escape && (pending_ || typing_)) {
        take_typing_back();
    } else if (key == Qt::Key_Space && item_ >= 0 && item(item_).edit == EditStyle::check &&
               object().style != Style::form) {
        toggle(row, item_);
    } else if (const int moved = view_->rows_moved_by(key); moved && row > 0) {
        set_row(std::clamp(row + moved, 1, row_count()));
    } else {
        return lead_typed_key(event) || tell_how_to_add(event);
    }
    return true;
}

// A page of rows that has none yet takes no key: the clerk who types there is told how to add a row, instead
// of seeing his keys go nowhere.
bool DataWindow::tell_how_to_add(const QKeyEvent& event) {
    const QString text = event.text();
    if (how_to_add_.isEmpty() || row_count() > 0 || object().read_only || text.isEmpty() ||
        !text.front().isPrint())
        return false;
    QToolTip::showText(mapToGlobal(rect().center()), how_to_add_, this, {}, 4000);
    return true;
}

// A key typed on a tick, where it would be lost, goes on to the cell that takes its typing.
bool DataWindow::lead_typed_key(const QKeyEvent& event) {
    const QString text = event.text();
    if (aside_ || item_ < 0 || text.isEmpty() || !text.front().isPrint() || text.front().isSpace())
        return false;
    const auto led = typing_led_.find(item(item_).name.toLower());
    if (led == typing_led_.end()) return false;
    // Where only the tick opens the cell, digits typed on a line not yet ticked tick it first: the clerk who
    // types an amount there means to pay that line, and his digits are not lost.
    bool opened = set_column(led->second);
    if (!opened && field(item_, current_row()) != item(item_).choices.front().stored) {
        toggle(current_row(), item_);
        opened = set_column(led->second);
    }
    if (!opened) {
        // Where even the tick does not open it, the clerk learns why, without a box that would take his keys.
        const QRect cell = view_->rect_of(item_, current_row());
        QToolTip::showText(mapToGlobal(cell.center()),
                           "请先按空格勾选“" + object().field_name(item_) + "”，再输入“" +
                               object().field_name(object().index_of(led->second)) + "”",
                           this, {}, 4000);
        return true;
    }
    QWidget* cursor = QApplication::focusWidget();
    if (!cursor || cursor == this || !isAncestorOf(cursor)) return false;
    QKeyEvent again(event.type(), event.key(), event.modifiers(), text, event.isAutoRepeat());
    QApplication::sendEvent(cursor, &again);
    return true;
}

void DataWindow::press(const Pointer& pointer) {
    if (composing::holds_up(*this) || !enter()) return;
    if (!isAncestorOf(window()->focusWidget())) setFocus(Qt::MouseFocusReason);
    sysmousedown(pointer);
    const int index = object().find(pointer.name).value_or(-1);
    if (pointer.row > 0 && object().style != Style::form) {
        const bool locked = !can_edit(pointer.row, index);
        if (!move_to(pointer.row, locked ? item_ : index) || (locked && !put_cursor_aside())) return;
        if (index >= 0 && item(index).edit == EditStyle::check) toggle(pointer.row, index);
    }
    if (index >= 0 && item(index).kind == ItemKind::button && accept_text()) buttonclicked(pointer);
    clicked(pointer);
}

void DataWindow::handle_mouse(QEvent::Type what, const Pointer& pointer) {
    run_script([&] {
        if (what == QEvent::MouseButtonPress) press(pointer);
        if (what == QEvent::MouseButtonRelease) mouseup(pointer);
        if (what == QEvent::MouseMove) mousemove(pointer);
        if (what == QEvent::MouseButtonDblClick && accept_text()) doubleclicked(pointer);
        if (what == QEvent::ContextMenu && enter() && accept_text()) rbuttondown(pointer);
    });
}

void DataWindow::handle_menu_key() {
    run_script([&] {
        if (!enter()) return;
        const int row = current_row();
        const std::vector<int> shown = object().displayed();
        const QRect cell = shown.empty() ? rect() : view_->rect_of(shown.front(), row);
        if (accept_text()) rbuttondown({.position = cell.center(), .row = row});
    });
}

bool DataWindow::event(QEvent* event) {
    bool handled = false;
    if (event->type() == QEvent::KeyPress && (hasFocus() || !isAncestorOf(QApplication::focusWidget()))) {
        run_script([&] { handled = handle_key(*static_cast<QKeyEvent*>(event)); });
    } else if (event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        handle_menu_key();
        handled = true;
    } else if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A click is followed by its own press, which knows the cell.
        if (reason != Qt::MouseFocusReason && view_)
            run_script([&] {
                if (!enter()) return;
                // Qt's own idea of where the cursor goes in a window that comes back is no Tab of the
                // clerk's.
                const bool tabbed = (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                                    &window_holding(*this) != coming_back_;
                tabbed ? view_->step_in(reason == Qt::TabFocusReason) : view_->show_current();
            });
    }
    return handled || QFrame::event(event);
}

// Layout

void DataWindow::cover_field(const QString& column, QWidget* control) {
    dynamic_cast<FormView&>(*view_).cover(object().index_of(column), control);
}

void DataWindow::put_beside_field(const QString& column, QAbstractButton& button) {
    dynamic_cast<FormView&>(*view_).put_beside(object().index_of(column), button);
}

QRect DataWindow::rect_of(const QString& item_name, int row) const {
    return view_->rect_of(object().index_of(item_name), row);
}

std::optional<int> DataWindow::measured(const QString& name, const QString& property) const {
    const QPoint scrolled = view_->scroll_position();
    if (name == "datawindow") {
        const int first = object().shown.empty() ? -1 : object().shown.front();
        if (property == "horizontalscrollposition") return scrolled.x();
        if (property == "firstrowonpage")
            return object().style == Style::form ? current_row() : std::min(scrolled.y() + 1, row_count());
        if (property == "header.height") return first < 0 ? 0 : view_->rect_of(first, 0).height();
        if (property == "detail.height") return first < 0 ? height() : view_->rect_of(first, 1).height();
        return {};
    }
    // Measured from the left end of the band and, in a grid, from its top.
    const QRect rect = view_->rect_of(object().index_of(name), 1);
    if (rect.isNull()) return {};
    if (property == "x") return rect.x() + scrolled.x();
    if (property == "y") return object().style == Style::form ? rect.y() : 0;
    if (property == "width") return rect.width();
    if (property == "height") return rect.height();
    return {};
}

// Events

void DataWindow::editchanged(const Edit& edit) {
    if (on_editchanged) on_editchanged(edit);
}

Verdict DataWindow::itemchanged(const Edit& edit) {
    return on_itemchanged ? on_itemchanged(edit) : Verdict::accept;
}

ErrorVerdict DataWindow::itemerror(const Edit& edit) {
    return on_itemerror ? on_itemerror(edit) : ErrorVerdict::refuse_with_message;
}

void DataWindow::rowfocuschanged(int row) {
    if (on_rowfocuschanged) on_rowfocuschanged(row);
}

void DataWindow::clicked(const Pointer& pointer) {
    if (on_clicked) on_clicked(pointer);
}

void DataWindow::doubleclicked(const Pointer& pointer) {
    if (on_doubleclicked) on_doubleclicked(pointer);
}

void DataWindow::rbuttondown(const Pointer& pointer) {
    if (on_rbuttondown) on_rbuttondown(pointer);
}

void DataWindow::buttonclicked(const Pointer& pointer) {
    if (on_buttonclicked) on_buttonclicked(pointer);
}
