#pragma once

#include <QPointer>

#include "runtime/window/window.h"

// Works windows as a clerk would: with real mouse and key events on the real widgets.
// Whatever cannot be found, or is out of the clerk's reach, ends the test.

// One data window of a window. Rows count from 1; a form has only row 1.
class Cells {
public:
    explicit Cells(DataWindow& control) : control_(control) {}

    // Clicks the cell, types over what it holds, and leaves it with Tab.
    void type(int row, const QString& column, const QString& text) const;
    // The same, but the cursor stays in the cell.
    void key_in(int row, const QString& column, const QString& text) const;
    // For a check box, a button, or just to make the row current.
    void click(int row, const QString& item = {}) const;
    void double_click(int row, const QString& item = {}) const;
    // Chooses from the right-click menu, and returns the captions that were enabled. An empty caption chooses
    // nothing.
    QStringList right_click(int row, const QString& caption) const;

    int row_count() const { return control_.row_count(); }
    // The number of the first row with that value.
    int find(const QString& column, const Value& value) const;
    Value value(int row, const QString& name) const { return control_.row(row)[name]; }
    Values column(const QString& name) const;
    bool can_edit(int row, const QString& column) const {
        return control_.can_edit(row, control_.object().index_of(column));
    }
    DataWindow& control() const { return control_; }

private:
    QPoint bring_into_view(int row, const QString& item) const;

    DataWindow& control_;
};

class Screen {
public:
    explicit Screen(Window& window) : window_(&window) {}

    // A button, toolbar button, radio button or tab, by its caption without the accelerator: "保存".
    void click(const QString& caption) const;
    bool can_click(const QString& caption) const;
    // Types into, or picks from, the plain control beside that label: a criterion, a password, a date picker.
    void fill(const QString& label, const QString& text) const;
    // Into whatever has the cursor.
    void keys(const QString& text) const;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    // For events that no control fires.
    void trigger(const QString& event) const { window().trigger(event); }
    // As with the title bar's button.
    void close() const;

    // The data window that shows that data object; without a name, the first that is visible.
    Cells cells(const QString& data_object = {}) const;
    // For the current row of the first data window.
    void type(const QString& column, const QString& text) const {
        cells().type(cells().control().current_row(), column, text);
    }
    Value value(const QString& name) const { return cells().control().current()[name]; }

    bool is_open() const { return window_ && !window_->is_closed(); }
    template <class T>
    T close_value() const {
        return std::any_cast<T>(window().take_close_value());
    }
    Window& window() const;

private:
    QPointer<Window> window_;
};

// Lets Qt deliver what it has queued, as it would between two of the user's moves.
void settle();
// As a quick hand's keys arrive from the window system: all at once, typed at `time` by its clock (now where
// it is 0), each handed on to what has the keyboard as its turn comes.
void type_ahead(const std::vector<QKeyCombination>& keys, quint64 time = 0);
// Until every key typed ahead has gone where it goes.
void settle_keys();
// Makes `window` the one that gets the keyboard.
void activate(QWidget& window);
