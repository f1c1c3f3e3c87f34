#include "app/master_data/holds.h"

namespace {

// The rows that may be giving up a value.
struct Leaving {
    std::vector<Row> deleted;
    std::vector<Row> edited;
};

// A value that a row would give up, as it is stored now: another desk may have changed it since the grid was
// read. `edited` is the row that the clerk typed over, whose cell the refusal names.
struct GivenUp {
    Value value;
    std::optional<Row> edited;
};

std::vector<GivenUp> values_given_up(Database& db, const QString& column, const DataObject& object,
                                     const Leaving& rows) {
    const QString key = std::ranges::find_if(object.items, &Item::key)->name;
    const auto stored = [&](const Row& row) {
        return db.scalar("select " + column + " from " + object.table + " where " + key + " = ?",
                         {row.original(key)});
    };
    std::vector<GivenUp> given_up;
    for (const Row& row : rows.deleted)
        if (row.is_stored()) given_up.push_back({stored(row), {}});
    for (const Row& row : rows.edited)
        if (row.is_stored() && row.is_modified(column))
            if (const Value before = stored(row); before != row[column]) given_up.push_back({before, row});
    std::erase_if(given_up, [](const GivenUp& up) { return up.value.is_blank(); });
    return given_up;
}

Outcome may_leave(Database& db, const Holds& holds, const DataObject& object, const Leaving& rows) {
    for (const Hold& hold : holds) {
        const std::vector<GivenUp> given_up = values_given_up(db, hold.column, object, rows);
        for (const GivenUp& up : given_up) {
            // Of two rows with one name either may go, and the other keeps what is open under it.
            const Value bearers = db.scalar(
                "select count(*) from " + object.table + " where " + hold.column + " = ?", {up.value});
            if (bearers.integer() > std::ranges::count_if(given_up, [&](const GivenUp& other) {
                    return other.value == up.value;
                }))
                continue;

            const auto holders = db.query(hold.query + " limit 1", Values(hold.query.count('?'), up.value));
            if (holders.empty()) continue;
            const QString text = QString("%1“%2”%3（%4），不能修改或删除！")
                                     .arg(object.caption(object.index_of(hold.column)), up.value.text(),
                                          hold.reason, holders.front().values().front().text());
            if (!up.edited) return refusal("提示", text, Icon::stop);
            Outcome refused = refusal_at(up.edited->place(hold.column), "提示", text, Icon::stop);
            // What the clerk typed over is not his to change: the cell shows what is stored again.
            refused.shows_stored = true;
            return refused;
        }
    }
    return done();
}

}  // namespace

Outcome check_holds(Database& db, const Holds& holds, DataStore& grid) {
    return may_leave(db, holds, grid.object(), {.deleted = grid.deleted_rows(), .edited = grid.rows()});
}

Outcome may_delete_current_row(Database& db, const Holds& holds, DataStore& grid) {
    return may_leave(db, holds, grid.object(), {.deleted = {grid.current()}});
}
