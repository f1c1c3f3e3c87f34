/*
 * Declares a view with one set of widgets for whichever row is current. The owner drives it
 * through the View overrides, while cover and put_beside attach further controls to a field once
 * it is built.
 */
#pragma once

#include <QHBoxLayout>
#include <QLabel>

#include "runtime/view/cell_editor.h"
#include "runtime/view/view.h"

// The current row as labelled fields, on the lines that its data object lists.
class FormView : public QWidget, public View {
public:
    explicit FormView(DataWindow& owner);

    QWidget& widget() override { return *this; }
    void refresh(bool rows_replaced) override;
    void show_current() override;
    bool step(bool forward) override;
    void step_in(bool forward) override;
    QRect rect_of(int item, int row) const override;
    void select_current_text() override;
    DatePicker* picker_over(int item) const override;

    void cover(int item, QWidget* control);
    void put_beside(int item, QAbstractButton& button);

private:
    struct FormField {
        // Null for texts, buttons, check boxes and items that name no label.
        QLabel* label = nullptr;
        QWidget* body = nullptr;  // The editor's widget, a text or a button.
        // Null for texts and buttons.
        CellEditor* editor = nullptr;
        QHBoxLayout* cell = nullptr;
        // Shown instead of the body while set; the body is kept, hidden, for when it is uncovered.
        QWidget* cover = nullptr;
    };

    FormField& add_field(int item);
    bool go_to_stop(int after, bool forward);
    Pointer pointer_at(QPoint position) const override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* cover, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

    DataWindow& owner_;
    std::map<int, FormField> fields_;
};
