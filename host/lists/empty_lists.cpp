/*
 * Builds the sentence that says where an empty list gets its rows, and gives nothing while the
 * list has rows or its data object names no place. A refusal of a field looks its list up by name
 * and reads it from the database, whereas a chooser's list is already read, so its row count
 * decides.
 */
#include "host/lists/empty_lists.h"

#include <QLabel>

#include "runtime/datawindow/catalog.h"
#include "runtime/desktop/messages.h"
#include "runtime/value/error.h"

QString where_list_is_filled(Database& db, const QString& list, const QString& what) {
    if (list.isEmpty()) return {};
    const DataObject& object = data_object_named(list);
    if (object.entered_in.isEmpty()) return {};
    DataStore offered(list);
    offered.set_database(db);
    try {
        if (!offered.read_stored({}).primary.empty()) return {};
    } catch (const Error&) {
        // Over a broken line the refusal still says what it refuses.
        return {};
    }
    // The leading newline lets a refusal append the result as it is, empty or not.
    return "\n" + what + object.where_entered();
}

QString where_chooser_list_is_filled(const DataStore& list) {
    if (list.object().entered_in.isEmpty() || list.row_count() > 0) return {};
    return list.object().where_entered();
}

QString note_where_list_is_filled(QLabel& note, const DataStore& list) {
    const QString filled_in = where_chooser_list_is_filled(list);
    note.setStyleSheet("color: #d21f1f");
    note.setText(filled_in);
    note.setVisible(!filled_in.isEmpty());
    return filled_in;
}

void tell_nothing_chosen(const QString& filled_in) {
    tell("提示", "没有选择任何一行。" + (filled_in.isEmpty() ? QString() : "\n" + filled_in));
}

QString where_list_is_filled(const DataStore& rows, const QString& column) {
    const std::optional<int> index = rows.object().find(column);
    // An unknown column, or one without a list, adds nothing to the refusal.
    if (!index || rows.item(*index).list.isEmpty()) return {};
    return where_list_is_filled(rows.database(), rows.item(*index).list);
}
