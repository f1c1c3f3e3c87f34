/*
 * Finds controls by caption, label or data object, brings them into reach, and sends them mouse,
 * key and input method events. Most moves activate the window first, since keys go to whatever has
 * its focus, and settle afterwards, so that the next step sees the outcome. A control that cannot
 * be reached throws, which ends the test.
 */
#include "tests/support/driver.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "runtime/desktop/keys_ahead.h"
#include "runtime/window/popup_menu.h"

namespace {

[[noreturn]] void out_of_reach(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// The caption ends at the first bracket, so "保存(&S)" matches "保存".
bool is_captioned(const QString& text, const QString& caption) {
    return text == caption || text.section('(', 0, 0) == caption;
}

// Where a caption stands twice, the later one counts: the 检索 of the criteria, not that of the toolbar.
// A form's check box 审核 does not hide the button of that name.
QAbstractButton* find_button(const QWidget& window, const QString& caption) {
    // A later match replaces an earlier one, but a check box counts only while nothing else has
    // been found.
    QAbstractButton* found = nullptr;
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->window() == window.window() &&
            is_captioned(button->text(), caption) && !(found && button->inherits("QCheckBox")))
            found = button;
    return found;
}

// Through the window system's side of Qt, so that focus moves as it does for a real click; behind the keys
// typed before it, as a click from the window system.
void click_at(QWidget& widget, QPoint position) {
    // The click may have to wait behind keys, and those keys may close the window, so the widget
    // is held by a pointer that turns null with it.
    const auto click = [at = QPointer<QWidget>(&widget), position] {
        if (!at) return;
        activate(*at);
        QTest::mouseClick(at->window()->windowHandle(), Qt::LeftButton, {},
                          at->mapTo(at->window(), position));
    };
    if (!keys_ahead::click_in_turn(click)) click();
    settle();
}

// Asked anew for each key, because the key before may have moved the focus.
QWidget& cursor_in(const QWidget& window) {
    return window.window()->focusWidget() ? *window.window()->focusWidget() : *window.window();
}

void press_key(const QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&cursor_in(window), key, modifiers);
    settle();
}

// Chinese arrives from the input method, a character at a time; the rest as keys.
void type_text(const QWidget& window, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 127) {
            QTest::keyClick(&cursor_in(window), c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QApplication::sendEvent(&cursor_in(window), &commit);
        }
    }
    settle();
}

// With everything selected, the first character typed replaces the old text; an empty text has no
// such character, so Delete clears it.
void type_over(const QWidget& window, const QString& text) {
    press_key(window, Qt::Key_A, Qt::ControlModifier);
    text.isEmpty() ? press_key(window, Qt::Key_Delete) : type_text(window, text);
}

// Climbs from the control to its window and turns each tab widget on the way to the page that
// holds it, so nested tabs open too.
void show_pages_holding(QWidget& control) {
    for (QWidget* outer = &control; outer; outer = outer->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(outer))
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(&control)) tabs->setCurrentIndex(page);
    settle();
}

}  // namespace

// The second round delivers what the handlers of the first have queued.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Does not settle, so the keys are still waiting when the test makes its next move.
void type_ahead(const std::vector<QKeyCombination>& keys, quint64 time) {
    for (const QKeyCombination key : keys) keys_ahead::arrive({key, time});
}

// Keys still waiting after five seconds fail the test but do not stop it.
void settle_keys() {
    EXPECT_TRUE(QTest::qWaitFor([] { return !keys_ahead::busy(); }, 5000))
        << "keys typed ahead still waiting";
    settle();
}

void activate(QWidget& widget) {
    // A visible popup calls itself active even when Qt's active window is another, so both are
    // asked.
    if (widget.window()->isActiveWindow() && QApplication::activeWindow() == widget.window()) return;
    widget.window()->activateWindow();
    settle();
}

// Returns a point in the control's own coordinates. Scrolling moves the cells, so their rectangles
// are asked for again after each step.
QPoint Cells::bring_into_view(int row, const QString& item) const {
    show_pages_holding(control_);
    if (!control_.isVisible()) out_of_reach(control_.objectName() + " is not visible");
    // An empty list has no cell to aim at, yet its menu can still be opened from the middle.
    if (row > control_.row_count()) return control_.rect().center();
    const QString name = item.isEmpty() ? control_.item(control_.object().displayed().front()).name : item;
    if (control_.rect_of(name, row).isEmpty()) out_of_reach(name + " is not shown");
    if (auto* area = control_.findChild<QAbstractScrollArea*>({}, Qt::FindDirectChildrenOnly)) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() +
                                              control_.rect_of(name, row).left());
        const QRect cell = control_.rect_of(name, row);
        // A row above the lower edge of row 0, or with less than its own height to spare at the
        // bottom, counts as hidden. For row 8 the grid's bar then goes to 7.
        if (cell.top() < control_.rect_of(name, 0).bottom() ||
            cell.bottom() + cell.height() > area->viewport()->height())
            if (control_.object().style == Style::grid) area->verticalScrollBar()->setValue(row - 1);
    }
    const QRect cell = control_.rect_of(name, row);
    // Near the left edge, but never past the middle: 8 pixels into a cell 100 wide, 5 into one 10
    // wide.
    return {cell.left() + std::min(8, cell.width() / 2), cell.center().y()};
}

void Cells::click(int row, const QString& item) const {
    if (row < 1 || row > row_count())
        out_of_reach(QString("%1 has no row %2").arg(control_.objectName()).arg(row));
    click_at(control_, bring_into_view(row, item));
}

// The first click is a full one and may scroll or change the row, so the position is worked out
// again before the second press is sent.
void Cells::double_click(int row, const QString& item) const {
    click(row, item);
    const QPoint position = bring_into_view(row, item);
    QWidget* target = control_.childAt(position);
    const QPoint within = target->mapFrom(&control_, position);
    QMouseEvent second(QEvent::MouseButtonDblClick, within, target->mapToGlobal(within), Qt::LeftButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(target, &second);
    settle();
}

void Cells::key_in(int row, const QString& column, const QString& text) const {
    if (!can_edit(row, column)) out_of_reach(column + " cannot be edited");
    click(row, column);
    // Otherwise the text would overwrite whichever cell does have the cursor.
    if (control_.current_item() != control_.object().index_of(column))
        out_of_reach("the cursor did not get to " + column);
    type_over(control_, text);
}

void Cells::type(int row, const QString& column, const QString& text) const {
    key_in(row, column, text);
    press_key(control_, Qt::Key_Tab);
}

QStringList Cells::right_click(int row, const QString& caption) const {
    QStringList enabled;
    // The hook stands in for the clerk's choice while the menu is up. It refers to locals of this
    // call, so it is cleared before returning; null chooses nothing.
    choose_from_menu = [&](QMenu& menu) {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->isEnabled()) continue;
            enabled << action->text();
            if (action->text() == caption) chosen = action;
        }
        return chosen;
    };
    activate(control_);
    const QPoint position = bring_into_view(std::max(row, 1), {});
    QWidget* target = control_.childAt(position);
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(&control_, position),
                            control_.mapToGlobal(position));
    QApplication::sendEvent(target, &event);
    choose_from_menu = nullptr;
    settle();
    if (!caption.isEmpty() && !enabled.contains(caption)) out_of_reach("the menu does not offer " + caption);
    return enabled;
}

int Cells::find(const QString& column, const Value& value) const {
    const int row = control_.row_where(column, value).number();
    if (row == 0) out_of_reach(control_.objectName() + " does not show " + value.text());
    return row;
}

Values Cells::column(const QString& name) const {
    Values values;
    for (const Row& row : control_.rows()) values.push_back(row[name]);
    return values;
}

Window& Screen::window() const {
    if (!window_) out_of_reach("the window is gone");
    return *window_;
}

bool Screen::can_click(const QString& caption) const {
    const QAbstractButton* button = find_button(window(), caption);
    return button && button->isEnabled();
}

void Screen::click(const QString& caption) const {
    // Tabs come before buttons, and their text must match in full, without the allowance for an
    // accelerator.
    for (auto* tabs : window().findChildren<QTabBar*>())
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->tabText(tab) == caption) return click_at(*tabs, tabs->tabRect(tab).center());
    if (!can_click(caption)) out_of_reach("no enabled button " + caption);
    // Straight to the button, which may open a dialog that is itself worked with the mouse.
    activate(window());
    // Looked up again, since activating the window lets events run that may change its buttons.
    QAbstractButton* button = find_button(window(), caption);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    settle();
}

void Screen::fill(const QString& label, const QString& text) const {
    const auto labels = window().findChildren<QLabel*>();
    const auto found =
        std::ranges::find_if(labels, [&](const QLabel* l) { return l->text() == label && l->buddy(); });
    if (found == labels.end()) out_of_reach("no control labelled " + label);
    QWidget* control = (*found)->buddy();
    activate(window());
    control->setFocus();
    settle();
    auto* choice = qobject_cast<QComboBox*>(control);
    // A list that cannot be edited ignores a text it does not offer, so that is checked before
    // choosing.
    if (!choice || choice->isEditable()) return type_over(window(), text);
    if (choice->findText(text) < 0) out_of_reach(label + " does not offer " + text);
    choice->setCurrentText(text);
}

void Screen::keys(const QString& text) const {
    activate(window());
    type_text(window(), text);
}

void Screen::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    activate(window());
    press_key(window(), key, modifiers);
}

void Screen::close() const {
    window().close();
    settle();
}

// A named data window is found even on a hidden page, which `bring_into_view` later opens. Those
// in dialogs belonging to the window are passed over.
Cells Screen::cells(const QString& data_object) const {
    for (auto* frame : window().findChildren<QFrame*>())
        if (auto* control = dynamic_cast<DataWindow*>(frame);
            control && control->window() == window().window())
            if (data_object.isEmpty() ? !control->isHidden() : control->object().name == data_object)
                return Cells(*control);
    out_of_reach("no data window " + data_object);
}
