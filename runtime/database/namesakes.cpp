/*
 * Runs the query, then keeps the rows whose column gives the same key as the wanted name.
 */
#include "runtime/database/namesakes.h"

#include "runtime/value/text.h"

std::vector<Record> namesakes(Database& db, const QString& query, const Values& arguments,
                              const QString& column, const Value& name, bool is_plate) {
    const auto key = [&](const Value& value) {
        return name_key(is_plate ? code_text(value.text(), true) : value.text());
    };
    const QString wanted = key(name);
    std::vector<Record> found = db.query(query, arguments);
    // Null is ruled out before key() is asked, so an empty name never matches a null.
    std::erase_if(found,
                  [&](const Record& row) { return row[column].is_null() || key(row[column]) != wanted; });
    return found;
}
