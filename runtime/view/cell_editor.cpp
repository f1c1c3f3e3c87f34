#include "runtime/view/cell_editor.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/pictures.h"
#include "runtime/desktop/script.h"
#include "runtime/desktop/theme.h"
#include "runtime/value/clock.h"
#include "runtime/view/drop_down.h"

namespace {

constexpr int most_rows_dropped = 10;

// Which widget the mouse pressed before the press being handled, and where, in the whole program: a click
// into the field that keeps the caret is a second click only if the one before it was there too. It also sees
// every key before the shortcuts do.
class Presses : public QObject {
public:
    // Watching begins with the first field made, before any click into one.
    static Presses& watching() {
        static Presses* const presses = [] {
            auto* made = new Presses;
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *presses;
    }
    // Whether the press before this one was on `field`, or fell where it now stands: a grid puts its cell's
    // field under the first click only after that click.
    static bool was_before_on(const QWidget& field) {
        const Presses& presses = watching();
        if (!presses.before_) return false;
        if (presses.before_ == &field) return true;
        return presses.before_->isAncestorOf(&field) &&
               field.rect().contains(field.mapFromGlobal(presses.before_at_));
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            before_ = now_;
            before_at_ = now_at_;
            now_ = static_cast<QWidget*>(watched);
            now_at_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        }
        return false;
    }

    QPointer<QWidget> before_, now_;
    QPoint before_at_, now_at_;
};

}  // namespace

CellEditor::CellEditor(DataWindow& owner, int index, QWidget& parent) : owner_(owner), item_(index) {
    Presses::watching();
    if (item().edit == EditStyle::check) {
        setParent(check_ = new QCheckBox(owner.object().caption(index), &parent));
        connect(check_, &QCheckBox::clicked, this,
                [this] { run_script([&] { owner_.toggle(owner_.current_row(), item_); }); });
    } else if (item().edit == EditStyle::multiline && owner.object().style == Style::form) {
        setParent(memo_ = new QPlainTextEdit(&parent));
        memo_->setToolTip("Shift+Enter 换行");
        connect(memo_, &QPlainTextEdit::textChanged, this, [this] { typed(memo_->toPlainText()); });
    } else {
        setParent(line_ = new LineField(&parent));
        connect(line_, &QLineEdit::textEdited, this, &CellEditor::typed);
        if (has_list() || has_calendar(item())) {
            drop_button_ =
                line_->addAction(picture(has_list() ? "dropdown" : "calendar"), QLineEdit::TrailingPosition);
            drop_button_->setToolTip("F4");
            connect(drop_button_, &QAction::triggered, this, [this] { run_script([&] { drop_down(); }); });
        }
    }
    widget().setObjectName(item().name);
    // The data window is one stop of its window's tab order, and leads the cursor through its own cells.
    widget().setFocusPolicy(check_ ? Qt::NoFocus : Qt::ClickFocus);
    widget().installEventFilter(this);
}

void CellEditor::refresh() {
    const CellLook look = look_of(owner_, item_, owner_.current_row());
    const bool editable = owner_.can_edit(owner_.current_row(), item_);
    if (check_) {
        check_->setChecked(look.ticked.value_or(false));
        check_->setEnabled(editable);
        return;
    }
    QPalette palette = widget().palette();
    palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : theme::heading);
    palette.setColor(QPalette::Text, look.color.isValid() ? look.color : theme::text);
    if (palette != widget().palette()) widget().setPalette(palette);
    // Under a style sheet a palette is not handed down, and it is the viewport that paints the ground.
    if (memo_ && palette != memo_->viewport()->palette()) memo_->viewport()->setPalette(palette);
    if (memo_ && memo_->isReadOnly() == editable) memo_->setReadOnly(!editable);
    if (line_) {
        if (line_->isReadOnly() == editable) line_->setReadOnly(!editable);
        // With the input method on, a digit would pick a candidate instead of being typed.
        if (item().type != Type::text && line_->testAttribute(Qt::WA_InputMethodEnabled))
            line_->setAttribute(Qt::WA_InputMethodEnabled, false);
        line_->setAlignment(look.alignment | Qt::AlignVCenter);
        if (drop_button_) drop_button_->setVisible(editable);
    }
    show_text(owner_.is_editing(item_) ? owner_.edit_text()
                                       : owner_.waiting_in(owner_.current_row(), item_).value_or(look.text));
}

void CellEditor::show_text(const QString& text) {
    const QSignalBlocker quiet(widget());
    if (memo_ && memo_->toPlainText() != text) memo_->setPlainText(text);
    // No length is set on the line: it would cut a pasted text without a word, where the data window refuses
    // one that is too long and keeps it to be shortened.
    if (!line_ || line_->text() == text) return;
    line_->setText(text);
    // A button leaves the cursor in its field: the next amount typed must replace the last, not join it.
    const bool keeps_amount = item().is_number() && line_->window()->focusWidget() == line_;
    owner_.is_editing(item_) || keeps_amount ? line_->selectAll() : line_->setCursorPosition(0);
}

void CellEditor::take_cursor() {
    if (widget().window()->focusWidget() == &widget()) return;
    widget().setFocus(Qt::OtherFocusReason);
    if (line_) line_->selectAll();
}

void CellEditor::select_text() {
    if (line_) line_->selectAll();
    if (memo_) memo_->selectAll();
}

void CellEditor::select_after_click() {
    if (!line_ && !memo_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (widget().hasFocus() && owner_.is_editing(item_)) select_text();
        },
        Qt::QueuedConnection);
}

bool CellEditor::make_current() {
    const int row = owner_.current_row();
    return owner_.is_editing(item_) ||
           (owner_.can_edit(row, item_) && owner_.enter() && owner_.move_to(row, item_));
}

void CellEditor::typed(const QString& text) {
    run_script([&] {
        if (!owner_.is_editing(item_) || (text == owner_.edit_text() && !item().is_number())) return;
        owner_.typed(text);
        // The list follows what is typed; an emptied field has nothing to look for, and F4 opens it whole.
        if (!has_list() || !owner_.is_editing(item_)) return;
        text.trimmed().isEmpty() ? hide_list() : show_list(text.trimmed());
        dropped_ = false;
    });
}

bool CellEditor::eventFilter(QObject*, QEvent* event) {
    bool handled = false;
    switch (event->type()) {
        case QEvent::KeyPress:
            run_script([&] { handled = handle_key(*static_cast<QKeyEvent*>(event)); });
            break;
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason)
                run_script([&] {
                    if (!make_current() && !owner_.can_edit(owner_.current_row(), item_))
                        owner_.put_cursor_aside();
                });
            // A cell entered by a click takes what is typed in place of its value, as one entered by Tab;
            // later, because the click goes on to place the caret. A second click places it.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) select_after_click();
            break;
        // A click elsewhere may leave the caret in this field, where a window puts it back: a click back into
        // it is a first click, and takes what is typed in place of its value too.
        case QEvent::MouseButtonPress:
            if (line_ && line_->hasFocus() && !Presses::was_before_on(*line_)) {
                bool entered = false;
                run_script([&] { entered = make_current(); });
                if (entered) select_after_click();
            }
            break;
        case QEvent::FocusOut: [[fallthrough]];
        case QEvent::Hide: hide_list(); break;
        // A grid's own row menu matters more than cut and paste.
        case QEvent::ContextMenu:
            handled = owner_.on_rbuttondown != nullptr;
            if (handled && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                owner_.handle_menu_key();
            else if (handled)
                owner_.handle_mouse(QEvent::ContextMenu,
                                    {widget().mapTo(&owner_, static_cast<QContextMenuEvent*>(event)->pos()),
                                     owner_.current_row(), item().name});
            break;
        case QEvent::MouseButtonDblClick:
            if (owner_.on_doubleclicked)
                owner_.handle_mouse(event->type(), {widget().pos(), owner_.current_row(), item().name});
            break;
        default: break;
    }
    return handled;
}

bool CellEditor::handle_key(QKeyEvent& event) {
    const int key = event.key();
    if (is_drop_down_key(event)) {
        on_look_up ? on_look_up() : drop_down();
        return true;
    }
    if (list_ && list_->isVisible() && handle_key_in_list(key)) return true;
    if (memo_ && key == Qt::Key_Return && event.modifiers() & Qt::ShiftModifier) return false;
    if (key == Qt::Key_Home || key == Qt::Key_End) return false;
    if (owner_.handle_key(event)) return true;
    // In a form, where they lead to no other row, ↓ and ↑ open a closed list and step through it, as they do
    // in one that is open, instead of going nowhere.
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && event.modifiers() == Qt::NoModifier && has_list() &&
        !on_look_up && owner_.object().style == Style::form && owner_.can_edit(owner_.current_row(), item_)) {
        drop_down();
        if (list_ && list_->isVisible()) handle_key_in_list(key);
        return true;
    }
    return false;
}

bool CellEditor::handle_key_in_list(int key) {
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        list_->setCurrentRow(
            std::clamp(list_->currentRow() + (key == Qt::Key_Up ? -1 : 1), 0, list_->count() - 1));
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        const QListWidgetItem* picked = list_->currentItem();
        // Enter takes the pick and leaves the cursor in the field that shows it, so that the next Enter goes
        // on from there, as after any entry; Tab goes on at once.
        if (picked && key != Qt::Key_Tab) return choose(picked->text()), true;
        if (picked) owner_.typed(picked->text());
        hide_list();
        refresh();
    }
    if (key == Qt::Key_Escape) hide_list();
    return key == Qt::Key_Escape;
}

// F4 closes the list that it opened. One that shows what matches the typing it opens whole.
void CellEditor::drop_down() {
    if (list_ && list_->isVisible() && dropped_) return hide_list();
    if (!make_current()) return;
    if (has_list()) show_list({});
    dropped_ = list_ && list_->isVisible();
    // A list that nobody has filled yet says where it is filled, instead of opening on nothing.
    if (has_list() && !dropped_ && item().edit == EditStyle::list) {
        const DataObject& list = owner_.child(item().name).object();
        if (!list.entered_in.isEmpty())
            QToolTip::showText(line_->mapToGlobal(QPoint(0, line_->height())), list.where_entered(), line_,
                               {}, 5000);
    }
    if (has_calendar(item())) show_calendar();
}

void CellEditor::show_list(const QString& fragment) {
    if (!list_) {
        // Never takes the focus, so that typing and the input method stay with the field.
        list_ = new QListWidget(line_);
        list_->setWindowFlags(Qt::ToolTip);
        list_->setFocusPolicy(Qt::NoFocus);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(list_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* entry) { choose(entry->text()); });
    }
    // Another desk may have added an entry since the list was last open.
    if (item().edit == EditStyle::list && !list_->isVisible()) owner_.child(item().name).retrieve();

    list_->clear();
    for (const Choice& choice : choices_of(owner_, item_))
        if (choice.shown.contains(fragment, Qt::CaseInsensitive)) list_->addItem(choice.shown);
    if (list_->count() == 0) return hide_list();
    const auto exact = list_->findItems(line_->text(), Qt::MatchFixedString);
    // A name that two entries bear picks neither: the clerk chooses by what tells them apart.
    const bool picks_first =
        item().strict && !fragment.isEmpty() && entries_alike(owner_, item_, line_->text()).empty();
    list_->setCurrentRow(!exact.isEmpty() ? list_->row(exact.first()) : picks_first ? 0 : -1);
    list_->resize(
        std::max(line_->width(), list_->sizeHintForColumn(0) + 24),
        std::min(list_->count(), most_rows_dropped) * list_->sizeHintForRow(0) + 2 * list_->frameWidth());
    show_under(*list_, *line_);
}

void CellEditor::hide_list() {
    if (list_) list_->hide();
    dropped_ = false;
}

void CellEditor::show_calendar() {
    const Value held = owner_.field(item_, owner_.current_row());
    ::show_calendar(*line_, held.is_null() ? today() : held.date(), [=, this](QDate day) {
        const Value moment = item().type == Type::date
                                 ? Value(day)
                                 : Value(DateTime(day, held.is_null() ? QTime(0, 0) : held.time()));
        choose(editable_text(owner_, item_, moment));
    });
}

// A value chosen is one typed in full, by Enter or a click: what the clerk types next goes on after it, as
// after his own typing, never over it; keys typed ahead of a box that taking it in brings come back to it
// only once it is taken.
void CellEditor::choose(const QString& text) {
    run_script([&] {
        hide_list();
        if (!make_current()) return;
        owner_.typed(text);
        // A box that taking it in brings shows it in the field.
        refresh();
        // A refused value stays selected, to be typed anew.
        const bool taken = owner_.accept_text();
        refresh();
        if (taken && line_ && owner_.is_editing(item_)) line_->setCursorPosition(int(line_->text().size()));
    });
}
