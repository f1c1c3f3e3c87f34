#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include "runtime/view/cell_look.h"
#include "runtime/view/data_window.h"
#include "runtime/view/line_field.h"

// The widget in which one column is typed, with its drop-down list or calendar. It keeps no value of its
// own: it reports keystrokes to the data window and shows what the data window tells it to.
class CellEditor : public QObject {
public:
    // Belongs to its widget, and the widget to `parent`.
    CellEditor(DataWindow& owner, int item, QWidget& parent);

    QWidget& widget() const { return *static_cast<QWidget*>(parent()); }
    // Shows the current row.
    void refresh();
    void take_cursor();
    // So that what is typed next replaces the text, as after a refusal of it.
    void select_text();

    // What F4 does in place of dropping a list down.
    std::function<void()> on_look_up;

private:
    // A cell entered by a click takes what is typed in place of its value, as one entered by Tab; later,
    // because the click goes on to place the caret. A second click places it.
    void select_after_click();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool handle_key(QKeyEvent& key);
    bool handle_key_in_list(int key);
    bool make_current();
    void show_text(const QString& text);
    void typed(const QString& text);
    void drop_down();
    void show_list(const QString& fragment);
    void hide_list();
    void show_calendar();
    void choose(const QString& text);
    const Item& item() const { return owner_.item(item_); }
    bool has_list() const { return item().edit == EditStyle::list || item().edit == EditStyle::choice; }

    DataWindow& owner_;
    int item_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QCheckBox* check_ = nullptr;
    QAction* drop_button_ = nullptr;
    QListWidget* list_ = nullptr;
    bool dropped_ = false;  // The list shows by F4 or its button, not by typing.
};
