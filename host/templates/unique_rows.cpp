/*
 * Writes the changed rows first and then looks for blanks and look-alikes among what the table
 * holds. A refusal therefore comes after the write, and the caller's transaction must be rolled
 * back on it.
 */
#include "host/templates/unique_rows.h"

#include "runtime/database/namesakes.h"

namespace {

// Alike to a clerk's eye, as K001 and Ｋ００１ are, or a name and the same followed by a zero-width space.
bool is_stored_twice(Database& db, const QString& table, const Item& column, const Value& value,
                     const Fields& scope) {
    // Table and column names go into the text as they are, so they must come from the program; the
    // scope's values are bound.
    QString among = "select " + column.name + " from " + table + " where 1 = 1";
    Values values;
    for (const auto& [scoped, scope_value] : scope) {
        among += " and " + scoped + " = ?";
        values.push_back(scope_value);
    }
    // The row under check is already stored and finds itself, so one match is normal and two mean
    // a repeat.
    return namesakes(db, among, values, column.name, value, column.plate).size() > 1;
}

}  // namespace

Outcome write_unique_rows(Database& db, DataStore& rows, const QStringList& unique_columns,
                          const Fields& scope, const QString& unique_within) {
    std::vector<Row> changed = rows.rows();
    // Chosen before the write, while the states still tell which rows were touched. New rows
    // without input are left out.
    std::erase_if(changed, [](const Row& row) {
        return row.state() == RowState::not_modified || row.state() == RowState::new_row;
    });
    // Without the scope's values in the row, the check below would not find it among its own list.
    for (const Row& row : changed) row.set(scope);
    rows.write_changes();

    // Checked on what is now stored, which takes in other desks' rows as well as these.
    for (const Row& row : changed) {
        const auto refused = [&](const QString& column, const QString& why) {
            const QString caption = rows.object().caption(rows.object().index_of(column));
            return refusal_at(row.place(column), "正在存盘...",
                              QString("第%1行，%2%3").arg(row.number()).arg(caption, why), Icon::stop);
        };
        // Copied afresh for each row, since the value of `unique_within` added below belongs to
        // that row alone.
        Fields among = scope;
        if (!unique_within.isEmpty()) {
            if (row[unique_within].is_blank()) return refused(unique_within, "不能为空!");
            among.push_back({unique_within, row[unique_within]});
        }
        for (const QString& column : unique_columns) {
            if (row[column].is_blank()) return refused(column, "不能为空!");
            const Item& item = rows.object().items[rows.object().index_of(column)];
            if (is_stored_twice(db, rows.object().table, item, row[column], among))
                return refused(column, "“" + row[column].text() + "”已经存在!");
        }
    }
    return done();
}
