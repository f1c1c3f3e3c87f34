// What datawin_base does with the mouse: sorting by a heading, the help button, and where things lie.

#include <QRegularExpression>

#include "cost/bases/datawin_base.h"

namespace cost {

namespace {

const QString help_button = "help_button";
constexpr int box = 2, lowered = 5, raised = 6;
constexpr int arrow_size = 14;

}  // namespace

void datawin_base::mousemove(const Pointer& pointer) {
    obj_at_pointer = pointer;
    // A help button that was pressed and then left springs back.
    if (button_created && pointer.name != help_button)
        set_border(help_button, raised);
    else if (is_sort_heading(pointer))
        set_border(pointer.name, raised);
}

// A press counts for what the pointer was last seen to move over.
void datawin_base::sysmousedown(const Pointer& pointer) {
    // Position is that of the press, row and name are those of the last move. Before the first
    // move a press does nothing. mousedown is virtual, so a descendant's handling runs too.
    if (obj_at_pointer) mousedown({pointer.position, obj_at_pointer->row, obj_at_pointer->name});
}

void datawin_base::mousedown(const Pointer& pointer) {
    if (pointer.name == help_button) set_border(help_button, box);
    if (is_sort_heading(pointer)) set_border(pointer.name, lowered);
}

void datawin_base::mouseup(const Pointer& pointer) {
    // The box border is itself the record of the press: a release over the button with another
    // border is not a click.
    if (pointer.name != help_button || describe_number(help_button + ".border") != box) return;
    set_border(help_button, raised);
    help_button_clicked();
}

void datawin_base::clicked(const Pointer& pointer) {
    if (pointer.name != help_button) offer_help(pointer);
    // A heading is named after its column plus two characters: amount_t sorts by amount. chopped
    // must not be asked for more than the name holds, hence the minimum; sort_by turns away what
    // is no column.
    if (is_sort_heading(pointer)) sort_by(pointer.name.chopped(std::min<qsizetype>(2, pointer.name.size())));
    DataWindow::clicked(pointer);
}

void datawin_base::set_border(const QString& name, int border) {
    // Asked first because mousemove comes here over and over, and an unchanged border needs no
    // modify.
    if (describe_number(name + ".border") != border) modify(QString("%1.border='%2'").arg(name).arg(border));
}

// Sorting

bool datawin_base::is_sort_heading(const Pointer& pointer) const {
    return sort_by_column && pointer.row == 0 && describe(pointer.name + ".text") != "!" &&
           describe(pointer.name + ".band") == "header";
}

void datawin_base::sort_by(const QString& column) {
    // Text still being typed must be in its row before the rows are reordered; if it is refused,
    // the order stays.
    if (!is_column(column) || !accept_text()) return;
    // The arrow is made anew only for another column. With a column at x=100 of width 80 it stands
    // at 100 + 80 - 14 - 3 = 163, and in a heading 40 high at y=13.
    if (column != is_ordercol) {
        modify("destroy p_" + is_ordercol);
        // Its x is an expression, so that it stays at the column's right edge when widths change.
        modify(QString("create bitmap(name=p_%1 band=foreground y=%2 width=%3 height=%3 "
                       "x=\"0\tinteger(describe('%1.x')) + integer(describe('%1.width')) - %3 - 3\")")
                   .arg(column)
                   .arg((describe_number("datawindow.header.height") - arrow_size) / 2)
                   .arg(arrow_size));
    }
    // Must come before is_ordercol is overwritten, since it compares with the previous column. A
    // new column starts with A, and further clicks on it give D, A, D.
    is_sorttype = column == is_ordercol && is_sorttype == "A" ? "D" : "A";
    is_ordercol = column;
    modify("p_" + column + ".filename=" + (is_sorttype == "A" ? "ORDERUP.BMP" : "ORDERDW.BMP"));
    set_sort(column + ' ' + is_sorttype);
    sort();
}

void datawin_base::set_sort_by_doubleclick(bool allow) {
    // Acts only on a change, so the marker is not created twice in a row. It lies at -100, out of
    // view.
    if (std::exchange(sort_by_doubleclick, allow) == allow) return;
    modify(allow ? "create bitmap(name=sort_flag band=header x=-100 y=-100 width=1 height=1)"
                 : "destroy sort_flag");
}

// The help button

void datawin_base::offer_help(const Pointer& pointer) {
    if (!is_column(pointer.name)) return base_set_help_button(false);
    const bool on_current_cell =
        pointer.row == current_row() && object().find(pointer.name) == current_item();
    // Until the button has first been used, a click on any column shows it; after that, only one
    // on the current cell while the button's tag is blank.
    if (!button_created || (on_current_cell && describe(help_button + ".tag").trimmed().isEmpty()))
        base_set_help_button(true);
}

void datawin_base::help_button_clicked() {
    // The tag 3*Amount*x gives row 3 and column amount; at least one character must follow the
    // second star.
    static const QRegularExpression row_and_column(R"(^(.[^*]*)\*(.[^*]*)\*.)");
    const auto tag = row_and_column.match(describe(help_button + ".tag").trimmed().toLower());
    const int row = tag.captured(1).toInt();
    const QString column = tag.captured(2).trimmed();
    // A tag that names another column than the current one is ignored.
    if (!is_column(column) || object().find(column) != current_item()) return;

    const QPoint corner = base_get_global_pos({describe_number(column + ".x") - base_get_x_offset(),
                                               base_get_row_y_pos(row) + describe_number(column + ".y")});
    // Set before the window opens, so that it already holds while popup_help_window runs.
    button_created = true;
    // The two heights lie 2 pixels above the cell's top and 4 below its bottom: for a top at 400
    // and a height of 20, 398 and 424.
    popup_help_window({.posx = corner.x(),
                       .hight_posy = corner.y() - 2,
                       .lower_posy = corner.y() + describe_number(column + ".height") + 4,
                       .normal_width = describe_number(column + ".width"),
                       .fie_name = column,
                       .row = row});
}

// Geometry

int datawin_base::base_get_x_offset() const {
    return describe_number("datawindow.horizontalscrollposition");
}

int datawin_base::base_get_row_height(int row) const {
    return describe_number(QString("evaluate('rowheight()', %1)").arg(row));
}

// All rows are of one height.
int datawin_base::base_get_row_y_pos(int row) const {
    // With row 5 first in view, a heading of 30 and rows of 20, row 7 lies at 30 + 2 * 20 = 70,
    // and row 3 at 30 like row 5.
    const int rows_above = std::max(0, row - describe_number("datawindow.firstrowonpage"));
    return describe_number("datawindow.header.height") + rows_above * base_get_row_height(row);
}

QPoint datawin_base::base_get_global_pos(QPoint local) const {
    // mapToGlobal counts from the widget's outer corner, so the border is added on both axes: with
    // a border of 2, (10,20) is mapped as (12,22).
    return mapToGlobal(local + QPoint(1, 1) * base_get_border_width());
}

}  // namespace cost
