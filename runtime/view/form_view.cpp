/*
 * Builds one set of widgets for a data object and refills it as the current row changes. The
 * constructor walks the lines of slots and has add_field make a body, a layout and perhaps a label
 * for each used slot, kept in fields_ under the item's index. refresh copies the owner's looks
 * into those widgets, and show_current then places the focus. A control set by cover stands in for
 * a body, so rect_of and show_current ask for it first. Moves go through the owner, which decides
 * whether they succeed.
 */
#include "runtime/view/form_view.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/script.h"
#include "runtime/view/date_picker.h"

namespace {

// Wide enough for what the field usually holds; its line may give it more.
int least_width(const Item& item, const QFontMetrics& metrics) {
    // A calendar goes before the item's own width, and that before the guess by type. A mask of
    // ten characters gives the width of ten zeros plus the 26 pixels of the drop button; without a
    // mask a full date and time is measured.
    const WidthEstimate width(metrics);
    const int drop_button = 26;
    if (has_calendar(item))
        return width(item.mask.isEmpty() ? "2024-12-31 23:59:59" : QString(item.mask.size(), '0')) +
               drop_button;
    if (item["width"] != "0") return width(QString(item.number("width"), '0'));
    return width(item.is_number() ? "9,999,999.00" : "0000000000000");
}

void show_text(QLabel& label, const CellLook& look) {
    label.setText(look.text);
    QFont font = label.font();
    font.setBold(look.bold);
    label.setFont(font);
    // A fresh palette, so that a row without a colour of its own falls back to the inherited one
    // instead of keeping the previous row's.
    QPalette palette;
    if (look.color.isValid()) palette.setColor(QPalette::WindowText, look.color);
    label.setPalette(palette);
}

}  // namespace

FormView::FormView(DataWindow& owner) : QWidget(&owner), owner_(owner) {
    setMouseTracking(true);
    const Lines& lines = owner.object().lines;
    const auto is_check = [&](Slot slot) {
        return slot.item >= 0 && owner.item(slot.item).edit == EditStyle::check;
    };
    // A line of nothing but check boxes runs across the form, outside its columns.
    Lines in_columns = lines;
    // all_of is true for an empty line too, so such a line counts as one of check boxes, here and
    // in the loop below.
    std::erase_if(in_columns, [&](const auto& line) { return std::ranges::all_of(line, is_check); });
    const int width = width_of(in_columns);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // A slot column is two grid columns, the caption's and the field's. Just the odd ones stretch,
    // so captions keep their natural width and the fields share the rest.
    for (int column = 0; column < width; ++column) grid->setColumnStretch(2 * column + 1, 1);
    setSizePolicy(QSizePolicy::Preferred, lines.empty() ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    if (lines.empty()) setMinimumSize(placed_extent(owner));

    for (int row = 0; row < std::ssize(lines); ++row) {
        if (std::ranges::all_of(lines[row], is_check)) {
            auto* boxes = new QHBoxLayout;
            for (const Slot slot : lines[row]) boxes->addLayout(add_field(slot.item).cell);
            boxes->addStretch();
            boxes->setSpacing(24);
            grid->addLayout(boxes, row, 1, 1, 2 * width - 1);
            continue;
        }
        // Counts grid columns, not slots. Slots with spans 1 and 2 start at 0 and 2; the second
        // one's caption stands in 2 and its field in 3 to 5. An empty slot merely moves the count
        // on.
        int column = 0;
        for (const Slot slot : lines[row]) {
            if (slot.item >= 0) {
                const FormField& field = add_field(slot.item);
                if (field.label) {
                    field.label->setContentsMargins(column ? 10 : 0, 3, 0, 0);
                    grid->addWidget(field.label, row, column, Qt::AlignRight | Qt::AlignTop);
                }
                // A check box has no label but is indented all the same, to stand in line with the
                // labelled fields. Any other field without a label takes the caption's column as
                // well.
                const int indent = field.label || is_check(slot);
                grid->addLayout(field.cell, row, column + indent, 1, 2 * slot.span - indent);
            }
            column += 2 * slot.span;
        }
    }
}

// The returned reference stays valid while more fields are added, since a std::map does not move
// its entries.
FormView::FormField& FormView::add_field(int index) {
    const Item& item = owner_.item(index);
    FormField& field = fields_[index];
    if (item.kind == ItemKind::text) {
        auto* text = new QLabel(this);
        // Otherwise QLabel would read text that looks like HTML as markup.
        text->setTextFormat(Qt::PlainText);
        field.body = text;
    } else if (item.kind == ItemKind::button) {
        auto* button = new QPushButton(item["text"], this);
        // A click leaves the focus in the field that is being edited.
        button->setFocusPolicy(Qt::NoFocus);
        // The name is copied now, but the row is read at the click, so the button acts on
        // whichever row is current then.
        connect(button, &QPushButton::clicked, this, [=, this, name = item.name] {
            owner_.handle_mouse(QEvent::MouseButtonPress, {button->pos(), owner_.current_row(), name});
        });
        field.body = button;
    } else {
        field.editor = new CellEditor(owner_, index, *this);
        field.body = &field.editor->widget();
        if (item.edit != EditStyle::check) {
            field.body->setMinimumWidth(least_width(item, fontMetrics()));
            // The layout disregards the editor's own width hint; the minimum above and the stretch
            // decide.
            field.body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            if (item.label >= 0) field.label = new QLabel(this);
        }
        if (item.edit == EditStyle::multiline)
            field.body->setFixedHeight(item.text_lines * fontMetrics().lineSpacing() + 12);
    }
    // cover and put_beside add their controls to this layout later, without disturbing the grid.
    field.cell = new QHBoxLayout;
    field.cell->setSpacing(3);
    field.cell->addWidget(field.body, field.label ? 1 : 0);
    return field;
}

void FormView::refresh(bool) {
    for (auto& [index, field] : fields_) {
        const CellLook look = look_of(owner_, index, owner_.current_row());
        if (field.label) {
            field.label->setText(owner_.object().caption(index));
            field.label->setVisible(look.visible);
        }
        field.body->setVisible(look.visible && !field.cover);
        if (field.editor) field.editor->refresh();
        if (DatePicker* picker = picker_over(index))
            picker->set_locked(!owner_.can_edit(owner_.current_row(), index));
        if (auto* text = qobject_cast<QLabel*>(field.body)) show_text(*text, look);
    }
    // Placed items are painted and are not widgets, so they need a repaint of their own.
    update();
}

void FormView::show_current() {
    refresh(false);
    // An inactive owner is refreshed too, but must not take the focus from where the user is
    // typing.
    if (!owner_.is_active()) return;
    if (!owner_.is_editing(owner_.current_item())) return;
    const auto field = fields_.find(owner_.current_item());
    if (field == fields_.end()) return;
    field->second.cover ? field->second.cover->setFocus() : field->second.editor->take_cursor();
}

void FormView::select_current_text() {
    if (const auto field = fields_.find(owner_.current_item());
        field != fields_.end() && field->second.editor)
        field->second.editor->select_text();
}

bool FormView::go_to_stop(int after, bool forward) {
    std::vector<int> stops = owner_.tab_stops();
    if (!forward) std::ranges::reverse(stops);
    // Stops 3, 5 and 8, going backwards from 5, are searched as 8, 5, 3, so 3 is tried next. If
    // `after` is no stop, the search begins at the front. It does not wrap round: past the end the
    // result is false.
    const auto from = std::ranges::find(stops, after);
    const auto next = std::find_if(from == stops.end() ? stops.begin() : from + 1, stops.end(),
                                   [&](int stop) { return owner_.can_edit(owner_.current_row(), stop); });
    return next != stops.end() && owner_.move_to(owner_.current_row(), *next);
}

bool FormView::step(bool forward) {
    return go_to_stop(owner_.current_item(), forward);
}

void FormView::step_in(bool forward) {
    // -1 matches no stop, so the search begins at the first one, or at the last when going
    // backwards.
    go_to_stop(-1, forward);
}

// The row is ignored, since there is one set of widgets. A label's index gives the place of the
// label, and an item without a widget here an empty rectangle.
QRect FormView::rect_of(int item, int) const {
    for (const auto& [index, field] : fields_) {
        if (index == item) return (field.cover ? field.cover : field.body)->geometry();
        if (field.label && owner_.item(index).label == item) return field.label->geometry();
    }
    return {};
}

DatePicker* FormView::picker_over(int item) const {
    const auto field = fields_.find(item);
    return field == fields_.end() ? nullptr : dynamic_cast<DatePicker*>(field->second.cover);
}

// Null uncovers the field, and refresh brings the body back. The item must have a field, or `at`
// throws. The earlier control is hidden, not deleted.
void FormView::cover(int item, QWidget* control) {
    FormField& field = fields_.at(item);
    if (field.cover) field.cover->hide();
    field.cover = control;
    if (control) {
        control->setFocusPolicy(Qt::ClickFocus);
        control->installEventFilter(this);
        field.cell->insertWidget(0, control, 1);
        control->show();
    }
    if (DatePicker* picker = picker_over(item)) {
        picker->on_picked = [=, this](const Value& picked) { return owner_.picked(item, picked); };
        picker->field_name = owner_.object().field_name(item);
    }
    refresh(false);
}

// The item must have an editor, and the button must live for as long as on_look_up may be called,
// because the callback refers to it.
void FormView::put_beside(int item, QAbstractButton& button) {
    button.setFocusPolicy(Qt::NoFocus);
    button.setToolTip("F4");
    fields_.at(item).cell->addWidget(&button);
    fields_.at(item).editor->on_look_up = [&button] { button.click(); };
}

// A covering control takes its field's place in the tab order.
bool FormView::eventFilter(QObject* cover, QEvent* event) {
    const auto field =
        std::ranges::find_if(fields_, [&](const auto& entry) { return entry.second.cover == cover; });
    bool handled = false;
    // Focus that comes by a click moves the owner to this field. When the owner is already editing
    // it, as after show_current, nothing is moved again. If the owner refuses, the event is
    // swallowed.
    if (field != fields_.end() && event->type() == QEvent::FocusIn && !owner_.is_editing(field->first))
        run_script(
            [&] { handled = !(owner_.enter() && owner_.move_to(owner_.current_row(), field->first)); });
    // The owner sees the key first; the control gets what it leaves.
    if (event->type() == QEvent::KeyPress)
        run_script([&] { handled = owner_.handle_key(*static_cast<QKeyEvent*>(event)); });
    return handled;
}

Pointer FormView::pointer_at(QPoint position) const {
    // A placed item wins over a field at the same point. With neither, the name stays empty.
    Pointer pointer{position, owner_.current_row(), placed_item_at(owner_, position)};
    for (const auto& [index, field] : fields_)
        if (pointer.name.isEmpty() && field.body->geometry().contains(position))
            pointer.name = owner_.item(index).name;
    return pointer;
}

bool FormView::event(QEvent* event) {
    // Qt resets the fields' colours when the form is moved into a tab.
    if (event->type() == QEvent::Show) refresh(false);
    return report_mouse(owner_, *event) || QWidget::event(event);
}

void FormView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_placed_items(painter, owner_, {});
}
