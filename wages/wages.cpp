/*
 * Registers the data objects under :/wages, then the attendance, item list and settlement windows.
 */
#include "wages/wages.h"

#include "runtime/datawindow/catalog.h"
#include "wages/windows.h"

void register_wages() {
    register_data_objects(":/wages");
    wages::register_attendance_windows();
    wages::register_item_list();
    wages::register_settlement_form();
    wages::register_settlement_list();
}
