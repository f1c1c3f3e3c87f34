// What datawin_base does to its data object as a whole: colours, the SELECT, and sums.

#include "cost/bases/datawin_base.h"

namespace cost {

// Colours

void datawin_base::colour_rows(const QString& other_rows) {
    // Before the tab stands the fixed colour, after it the expression worked out for each row. The
    // whole is put in double quotes below, so the colours passed in must not contain any.
    const QString background = "33554431\tif(currentRow()=getrow(), RGB(162,169,255), " + other_rows + ")";
    // The computed fields of a grid too, or the stripes would have gaps.
    QString clauses;
    for (int index = 0; index < std::ssize(object().items); ++index)
        if (index < object().column_count ||
            (item(index).formula && std::ranges::count(object().shown, index)))
            clauses += item(index).name + ".background.color=\"" + background + "\" ";
    modify(clauses);
}

void datawin_base::set_red_blue() {
    colour_rows("RGB(255,255,255)");
}

void datawin_base::set_white_yellow(const QString& rgb1, const QString& rgb2) {
    // Row 1 gets rgb2, row 2 rgb1, row 3 rgb2.
    colour_rows("if(mod(getrow(),2)=0, " + rgb1 + ", " + rgb2 + ")");
}

void datawin_base::set_white_yellow1(const QString& rgb1, const QString& rgb2) {
    // Halving the row number makes the pairs: row 1 gives 0 and rgb1, rows 2 and 3 give 1 and
    // rgb2, rows 4 and 5 give 2 and rgb1.
    colour_rows("if(mod(integer(getrow()/2),2)=0, " + rgb1 + ", " + rgb2 + ")");
}

void datawin_base::set_red_blue(int hzcxbj) {
    const QString colour = hzcxbj == 1 ? ".color=255 " : ".color=0 ";
    QString clauses;
    for (int n = 1; n <= object().column_count; ++n) clauses += QString("#%1").arg(n) + colour;
    // Stops at the first missing number: with compute_1, compute_2 and compute_4, the last keeps
    // its colour.
    for (int n = 1; object().find(QString("compute_%1").arg(n)); ++n)
        clauses += QString("compute_%1").arg(n) + colour;
    modify(clauses);
}

// The SELECT

bool datawin_base::set_datasource(const QString& datasource) {
    try {
        set_property("datawindow", "table.select", datasource);
        return true;
    } catch (const Error&) {
        return false;
    }
}

void datawin_base::change_datasource(const QString& table_name, const QString& base_table) {
    change_datasource(table_name, *this, base_table);
}

void datawin_base::change_datasource(const QString& table_name, const DataStore& base_dw,
                                     const QString& base_table) {
    const QString table = table_name.toUpper();
    // A copy, so base_dw may be this very object, as it is in the overload above.
    QString select = base_dw.object().select;
    // Replaces by text in any case of letters, so prefixes before column names change along with
    // the table itself. The guard matters because Qt finds an empty search text between all
    // characters; without a base table the SELECT is taken over as it is.
    if (!base_table.isEmpty()) select.replace(base_table, table, Qt::CaseInsensitive);
    // The table written to moves only once the SELECT has been accepted, so that reading and
    // writing do not part.
    if (set_datasource(select)) set_property("datawindow", "table.updatetable", table);
}

// Sums

Decimal datawin_base::sum_col(const QString& colname) const {
    return sum_col(colname, "1 = 1");
}

Decimal datawin_base::sum_col(const QString& colname, const QString& condition) const {
    const int column = object().index_of(colname);
    Decimal sum;
    try {
        const Expression holds = object().compile(condition);
        for (int row = 1; row <= row_count(); ++row)
            if (holds({*this, row}).is_true()) sum += field(column, row).decimal();
    } catch (const Error&) {
        // An error in a later row also discards what was summed so far, so a partial sum is not
        // returned.
        return {};
    }
    return sum;
}

}  // namespace cost
