#include "cost/bases/datawin_base.h"

#include <QRegularExpression>

#include "runtime/datawindow/cell_text.h"
#include "runtime/desktop/messages.h"
#include "runtime/value/text.h"

namespace cost {

void datawin_base::base_init() {
    button_created = sort_by_doubleclick = false;
    set_can_be_selected(false);
}

// Editing

std::optional<QDate> datawin_base::base_constitute_datetime(const QString& data) {
    static const QRegularExpression three_numbers(R"((\d+)\D+(\d+)\D+(\d+))");
    const auto numbers = three_numbers.match(half_width(data));
    const QDate day(numbers.captured(1).toInt(), numbers.captured(2).toInt(), numbers.captured(3).toInt());
    return day.isValid() && day > QDate(1900, 1, 1) ? std::optional(day) : std::nullopt;
}

bool datawin_base::is_no_date(const Edit& edit) const {
    const Item& column = item(object().index_of(edit.column));
    // Where only the time of day is typed, the date comes from the value that the cell held.
    return column.is_moment() &&
           !base_constitute_datetime(has_calendar(column) ? edit.text : edit.value.text());
}

// A date that is refused is told in itemerror.
Verdict datawin_base::itemchanged(const Edit& edit) {
    if (is_no_date(edit)) return Verdict::refuse;
    if (const Verdict verdict = itemchanged_system(edit); verdict != Verdict::accept) return verdict;
    if (const Verdict verdict = itemchanged_user(edit); verdict != Verdict::accept) return verdict;

    const Value before = edit.row[edit.column];
    edit.row.set(edit.column, edit.value);
    postmodify_system(edit);
    postmodify_user(edit);

    const Verdict verdict = DataWindow::itemchanged(edit);
    if (verdict == Verdict::accept || verdict == Verdict::stored) return Verdict::stored;
    // What the window refuses must not stay in the row and be saved.
    if (edit.row[edit.column] == edit.value) edit.row.set(edit.column, before);
    return verdict;
}

// Text that reads as no date at all comes here without passing itemchanged. Every refusal says which field
// and what it takes, and keeps the text to be corrected, for a cursor that is held without a word looks like
// a form that has hung.
ErrorVerdict datawin_base::itemerror(const Edit& edit) {
    if (is_no_date(edit)) {
        tell("错误提示...", object().field_name(object().index_of(edit.column)) + "：输入的日期是无效的!");
        return ErrorVerdict::refuse;
    }
    return on_itemerror ? on_itemerror(edit) : ErrorVerdict::refuse_with_message;
}

void datawin_base::losefocus() {
    DataWindow::losefocus();
    base_set_help_button(false);
    if (on_losefocus) on_losefocus();
}

bool datawin_base::enter_breaks_line() const {
    return object().style == Style::form && is_editing(current_item()) &&
           item(current_item()).edit == EditStyle::multiline;
}

bool datawin_base::dwnkey(const QKeyEvent& key) {
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) || enter_breaks_line()) return false;
    // As Tab, also on a row that is only looked at, and from the last field on to the save.
    step(true, true);
    return true;
}

bool datawin_base::wf_checkrequirefields() {
    if (!accept_text()) {
        setFocus();
        return false;
    }
    for (const Row& changed_row : rows()) {
        if (changed_row.state() == RowState::not_modified) continue;
        for (int index = 0; index < object().column_count; ++index) {
            const QString column = item(index).name;
            if (!item(index).required || !changed_row[column].is_blank()) continue;
            tell("输入不完全...", "必须为'" + describe(column + "_t.text") + "' 输入有效的值.", Icon::stop);
            set_row(changed_row.number());
            if (!set_column(column)) setFocus();
            return false;
        }
    }
    return true;
}

void datawin_base::retrieve_child() {
    for (int index = 0; index < object().column_count; ++index)
        if (item(index).edit == EditStyle::list) child(item(index).name).retrieve();
    changed(Changed::cells);
}

// Protection

void datawin_base::protect_shown_columns(const QString& protection) {
    QString clauses;
    for (int index = 0; index < object().column_count; ++index)
        if (item(index)["band"] != "?")
            clauses += QString("#%1.protect='%2' ").arg(index + 1).arg(protection);
    modify(clauses);
}

void datawin_base::set_edit_protect(bool forbid) {
    protect_shown_columns(forbid ? "1" : "0");
}

void datawin_base::set_protect_old(bool forbid) {
    if (!forbid) return;
    protect_shown_columns("0\tif (isRowNew(),0,1)");
    set_row(1);
}

// Rows

bool datawin_base::set_row(int number) {
    // The current row is not scrolled back into view: the user may be reading further down.
    return number == current_row() ? number > 0 : DataWindow::set_row(number);
}

bool datawin_base::delete_row(int number) {
    const int before = current_row();
    if (!DataWindow::delete_row(number)) return false;
    // The same number may now be another row, and whatever follows the current row has to hear of it.
    if (current_row() != before && current_row() != 0) return true;
    if (on_rowfocuschanging) on_rowfocuschanging();
    rowfocuschanged(current_row());
    return true;
}

void datawin_base::rowfocuschanged(int row) {
    base_set_help_button(row > 0);
    if (can_be_selected) select_row(row);
    DataWindow::rowfocuschanged(row);
}

void datawin_base::set_can_be_selected(bool allow) {
    if (std::exchange(can_be_selected, allow) != allow) select_row(allow ? current_row() : 0);
}

}  // namespace cost
