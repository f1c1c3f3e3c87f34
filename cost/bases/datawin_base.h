#pragma once

#include "cost/bases/structures.h"
#include "runtime/view/data_window.h"

namespace cost {

// The data window of the fee, payable and stock documents and of their find dialogs. It differs from a plain
// one in that
//   - a date must be written year, month, day, lie after 1900-01-01, and cannot be emptied: other text is
//     held in the cell, with a message that names the field;
//   - an accepted value is already in its row when the window's on_itemchanged runs;
//   - text that does not fit its column holds the cursor, with a message that names the field;
//   - Enter is Tab, even in a list that cannot be edited, but begins a new line in a field of several lines;
//   - deleting a row always raises rowfocuschanged.
// Like a plain one, it accepts its text when the cursor leaves, ignores accept_text() from within
// itemchanged, and makes the first row current after a retrieve.
class datawin_base : public DataWindow {
public:
    explicit datawin_base(const QString& data_object = {}) : DataWindow(data_object) {}

    // Runs after the pending text has been accepted.
    std::function<void()> on_losefocus;

    // Rows and editing: datawin_base.cpp.
    bool set_row(int number) override;
    bool delete_row(int number) override;
    // Switches the typing in all shown columns off or on.
    void set_edit_protect(bool forbid);
    // From now on only rows that are not stored yet can be edited. False does not undo it.
    void set_protect_old(bool forbid);
    // Keeps the current row selected.
    void set_can_be_selected(bool allow);
    // Reads every drop-down list again.
    void retrieve_child();
    // False when a new or changed row lacks a required value; the user is told, and led to the cell.
    bool wf_checkrequirefields();
    // Switches selection and the sort marker off, and forgets the help button. Header sorting stays.
    void dwinit() { base_init(); }
    bool have_focus() const { return is_active(); }
    // The day that the first three numbers of `data` name, if it lies after 1900-01-01.
    static std::optional<QDate> base_constitute_datetime(const QString& data);

    // Header sorting: datawin_pointer.cpp.
    void of_set_sortbycolumn(bool ab_switch) { sort_by_column = ab_switch; }
    // Only marks the data object, with a hidden item sort_flag.
    void set_sort_by_doubleclick(bool allow);

    // Colours: datawin_data.cpp. A colour is an expression, such as "RGB(255,243,228)".
    // The current row is light blue; the others are white,
    void set_red_blue();
    // or rgb2 and rgb1 by turns,
    void set_white_yellow(const QString& rgb1, const QString& rgb2);
    // or, after one row of rgb1, by turns in pairs.
    void set_white_yellow1(const QString& rgb1, const QString& rgb2);
    // Writes the columns and compute_1, compute_2 ... in red for 1, otherwise in black.
    void set_red_blue(int hzcxbj);
    // A click colours no row of its own, and the window's layout does the resizing.
    void set_clicked_rgb(const QString& /*rgb*/, int /*row*/) {}
    bool of_setresize(bool /*ab_switch*/) { return true; }

    // The SELECT, and sums: datawin_data.cpp. A new SELECT takes effect with the next retrieve.
    bool set_datasource(const QString& datasource);
    QString get_datasource() const { return object().select.trimmed(); }
    // Reads from and writes to `table_name`, wherever the SELECT (of `base_dw`) says `base_table`.
    void change_datasource(const QString& table_name, const QString& base_table);
    void change_datasource(const QString& table_name, const DataStore& base_dw, const QString& base_table);
    Decimal sum_col(const QString& colname) const;
    // Over the rows for which `condition` holds; a malformed one holds for none.
    Decimal sum_col(const QString& colname, const QString& condition) const;

    // Geometry, in pixels: datawin_pointer.cpp.
    int base_get_x_offset() const;
    // From the top of the heading. A row above those in view counts as the first in view.
    int base_get_row_y_pos(int row) const;
    int base_get_row_height(int row) const;
    // Where on the screen a point inside the border lies.
    QPoint base_get_global_pos(QPoint local) const;
    int base_get_border_width() const { return frameWidth(); }

protected:
    // Asked in this order before a value is stored; the first refusal holds.
    virtual Verdict itemchanged_system(const Edit&) { return Verdict::accept; }
    virtual Verdict itemchanged_user(const Edit&) { return Verdict::accept; }
    // Told in this order after it is stored.
    virtual void postmodify_system(const Edit&) {}
    virtual void postmodify_user(const Edit&) {}
    // For a descendant whose data object has an item help_button, tagged "row*column*anything":
    // when to show or hide it, and where its window belongs once it is clicked.
    virtual void base_set_help_button(bool /*show_or_hide*/) {}
    virtual void popup_help_window(const st_position_for_help_window&) {}

    Verdict itemchanged(const Edit& edit) override;
    ErrorVerdict itemerror(const Edit& edit) override;
    void rowfocuschanged(int row) override;
    void itemfocuschanged() override { base_set_help_button(true); }
    void getfocus() override { base_set_help_button(true); }
    void losefocus() override;
    void scrollhorizontal() override { base_set_help_button(true); }
    void scrollvertical() override { base_set_help_button(true); }
    bool dwnkey(const QKeyEvent& key) override;
    bool enter_breaks_line() const override;

    void mousemove(const Pointer& pointer) override;
    void sysmousedown(const Pointer& pointer) override;
    void mousedown(const Pointer& pointer) override;
    void mouseup(const Pointer& pointer) override;
    void clicked(const Pointer& pointer) override;

    int describe_number(const QString& request) const { return describe(request).toInt(); }

private:
    void base_init();
    bool is_no_date(const Edit& edit) const;
    void protect_shown_columns(const QString& protection);
    void colour_rows(const QString& other_rows);

    bool is_column(const QString& name) const { return describe(name + ".coltype") != "!"; }
    bool is_sort_heading(const Pointer& pointer) const;
    void set_border(const QString& name, int border);
    void sort_by(const QString& column);
    void help_button_clicked();
    void offer_help(const Pointer& pointer);

    std::optional<Pointer> obj_at_pointer;  // As of the last move.
    bool button_created = false;
    bool sort_by_doubleclick = false;
    bool can_be_selected = false;
    bool sort_by_column = false;
    QString is_ordercol;        // Of the last header sort,
    QString is_sorttype = "D";  // and its direction, "A" or "D".
};

// What the windows place.
class u_dw : public datawin_base {
public:
    using datawin_base::datawin_base;
};

}  // namespace cost
