#include "runtime/view/data_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/script.h"
#include "runtime/view/form_view.h"
#include "runtime/view/grid_view.h"
#include "runtime/view/report_view.h"
#include "runtime/view/tile_view.h"

namespace {

// Unlike ==, this tells "abc" from "ABC".
bool is_identical(const Value& a, const Value& b) {
    return a == b && (a.type() != Type::text || a.text() == b.text());
}

QString what_is_expected(const Item& column, const QString& typed) {
    if (column.strict) return "请从列表中选择";
    const Decimal number = to_decimal(typed);
    if (const auto places = most_places(column); places && number != number.rounded(*places))
        return *places ? QString("最多只能输入 %1 位小数").arg(*places) : "请输入整数";
    if (column.is_number()) return "请输入正确的数字";
    if (has_calendar(column)) return "请输入正确的日期，如 2024-03-05";
    if (column.type != Type::text) return "请输入正确的时间，如 08:30";
    return QString("最多只能输入 %1 个字").arg(column.length);
}

void show_tabs_holding(const QWidget& control) {
    for (QWidget* outer = control.parentWidget(); outer && outer != control.window();
         outer = outer->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(outer))
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(&control)) tabs->setCurrentIndex(page);
}

}  // namespace

DataWindow::DataWindow(const QString& data_object, QWidget* parent) : QFrame(parent), DataStore(data_object) {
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
    if (what == Changed::data_object || what == Changed::all_rows) selected_ = {};
    if (what == Changed::data_object) return build_view();
    const bool row_is_gone =
        what == Changed::all_rows || (what == Changed::rows && edited_row_.number() != current_row());
    if (row_is_gone || (!pending_ && !text_means_held_value())) load_text();
    view_->refresh(what == Changed::all_rows);
}

void DataWindow::current_row_changed() {
    if (edited_row_.number() != current_row()) load_text();
    view_->show_current();
    rowfocuschanged(current_row());
}

int DataWindow::retrieve(const Values& arguments) {
    const Busy busy;
    return DataStore::retrieve(arguments);
}

// Editing

void DataWindow::load_text() {
    pending_ = false;
    edited_row_ = current();
    text_ = item_ < 0 ? QString() : editable_text(*this, item_, field(item_, current_row()));
}

// So that "12." stays as typed when a handler accepts it in the middle of typing.
bool DataWindow::text_means_held_value() const {
    if (item_ < 0) return true;
    const Value held = field(item_, current_row());
    const auto meant = parse_typed(*this, item_, text_, held);
    return meant && is_identical(*meant, held);
}

void DataWindow::typed(const QString& text) {
    if (text == text_ || !can_edit(current_row(), item_)) return;
    text_ = text;
    pending_ = true;
    const auto value = parse_typed(*this, item_, text, field(item_, current_row()));
    editchanged({current(), item(item_).name, text, value.value_or(null)});
}

bool DataWindow::is_half_typed() const {
    if (!pending_ || parse_typed(*this, item_, text_, field(item_, current_row()))) return false;
    if (!item(item_).is_number()) return item(item_).strict || item(item_).type != Type::text;
    return std::ranges::any_of(
               QStringList{"0", "00", "000"},
               [&](const QString& more) { return Decimal::parse(text_ + more).has_value(); }) &&
           !Decimal::parse(text_);
}

bool DataWindow::accept_text() {
    if (accepting_ || !pending_) return true;
    if (text_means_held_value()) {
        pending_ = false;
        return true;
    }
    const auto value = parse_typed(*this, item_, text_, field(item_, current_row()));
    const QString text = value && !item(item_).choices.empty() ? value->text() : text_;
    return offer({current(), item(item_).name, text, value.value_or(null)}, value.has_value());
}

bool DataWindow::offer(const Edit& edit, bool fits) {
    const QScopedValueRollback accepting(accepting_, true);
    Verdict verdict = fits ? itemchanged(edit) : Verdict::refuse;
    if (verdict == Verdict::refuse) {
        const ErrorVerdict answer = itemerror(edit);
        if (answer == ErrorVerdict::refuse_with_message) {
            const int column = object().index_of(edit.column);
            tell("输入有误",
                 object().caption(column) + "：" +
                     (fits ? "不能接受这个值" : what_is_expected(item(column), edit.text)),
                 Icon::exclamation);
        }
        if (answer == ErrorVerdict::refuse_with_message || answer == ErrorVerdict::refuse) return false;
        verdict = answer == ErrorVerdict::accept && fits ? Verdict::accept : Verdict::discard;
    }
    if (verdict == Verdict::accept) {
        pending_ = false;
        edit.row.set(edit.column, edit.value);
    } else if (verdict == Verdict::stored) {
        pending_ = false;
        changed(Changed::cells);
    } else {
        discard_text();
    }
    return true;
}

void DataWindow::discard_text() {
    load_text();
    view_->refresh(false);
}

void DataWindow::toggle(int row, int index) {
    if (can_edit(row, index) && enter() && move_to(row, index)) {
        const auto& states = item(index).choices;
        const Value next = states[field(index, row) == states[0].stored ? 1 : 0].stored;
        offer({current(), item(index).name, next.text(), next}, true);
    }
    view_->refresh(false);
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
        load_text();
        DataStore::set_row(row);
        if (other_item) itemfocuschanged();
    }
    view_->show_current();
    return true;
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

void DataWindow::start_new_row() {
    if (enter() && accept_text() && set_row(insert_row().number())) view_->step_in(true);
}

bool DataWindow::enter() {
    if (active_) return true;
    if (!leave_all_in(*window(), this)) return false;
    active_ = true;
    getfocus();
    return true;
}

bool DataWindow::leave() {
    if (!active_ || accepting_) return true;
    losefocus();
    if (!pending_) {
        active_ = false;
        load_text();
        view_->refresh(false);
    } else {
        // Behind another tab the refused text could be neither mended nor left.
        show_tabs_holding(*this);
        view_->show_current();
    }
    return !active_;
}

bool DataWindow::leave_all_in(const QWidget& window, const DataWindow* except) {
    return std::ranges::all_of(window.findChildren<QFrame*>(), [&](QFrame* frame) {
        auto* control = dynamic_cast<DataWindow*>(frame);
        return !control || control == except || control->window() != window.window() || control->leave();
    });
}

void DataWindow::focus_moved_to(const QWidget* widget) {
    const auto is_elsewhere = [this](const QWidget* w) {
        return w && w->window() == window() && !isAncestorOf(w);
    };
    if (!active_ || !is_elsewhere(widget)) return;
    // Later: a message box in the middle of a change of focus confuses Qt.
    QTimer::singleShot(0, this, [=, this] {
        if (is_elsewhere(QApplication::focusWidget())) run_script([&] { leave(); });
    });
}

void DataWindow::step(bool forward) {
    if (!accept_text()) return;
    discard_text();
    if (!view_->step(forward)) step_out(forward);
}

void DataWindow::step_out(bool forward) {
    const auto onward = [&](QWidget* from) {
        return forward ? from->nextInFocusChain() : from->previousInFocusChain();
    };
    for (QWidget* next = onward(this); next != this; next = onward(next))
        if (next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled() &&
            !next->focusProxy() && !isAncestorOf(next))
            return next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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
        step(key != Qt::Key_Backtab);
    } else if (key == Qt::Key_F6) {
        if (accept_text()) step_out(!shifted);
    } else if (key == Qt::Key_Menu || (key == Qt::Key_F10 && shifted)) {
        const std::vector<int> shown = object().displayed();
        const QRect cell = shown.empty() ? rect() : view_->rect_of(shown.front(), row);
        if (accept_text()) rbuttondown({.position = cell.center(), .row = row});
    } else if (key == Qt::Key_Escape && pending_) {
        discard_text();
        // Whatever was worked out from the abandoned text has to follow it back.
        editchanged({current(), item(item_).name, text_, field(item_, row)});
    } else if (key == Qt::Key_Space && item_ >= 0 && item(item_).edit == EditStyle::check &&
               object().style != Style::form) {
        toggle(row, item_);
    } else if (const int moved = view_->rows_moved_by(key); moved && row > 0) {
        set_row(std::clamp(row + moved, 1, row_count()));
    } else {
        return false;
    }
    return true;
}

void DataWindow::press(const Pointer& pointer) {
    if (!enter()) return;
    if (!isAncestorOf(window()->focusWidget())) setFocus(Qt::MouseFocusReason);
    sysmousedown(pointer);
    const int index = object().find(pointer.name).value_or(-1);
    if (pointer.row > 0 && object().style != Style::form) {
        if (!move_to(pointer.row, can_edit(pointer.row, index) ? index : item_)) return;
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

bool DataWindow::event(QEvent* event) {
    bool handled = false;
    if (event->type() == QEvent::KeyPress && (hasFocus() || !isAncestorOf(QApplication::focusWidget()))) {
        run_script([&] { handled = handle_key(*static_cast<QKeyEvent*>(event)); });
    } else if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A click is followed by its own press, which knows the cell.
        if (reason != Qt::MouseFocusReason && view_)
            run_script([&] {
                if (!enter()) return;
                const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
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
