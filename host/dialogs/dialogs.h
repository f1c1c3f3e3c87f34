#pragma once

#include "runtime/window/opening.h"

// The common dialogs are opened by name. These four take a DataWindow* as their open parameter:
void register_print_preview();  // w_printview
void register_filter_dialog();  // w_set_dwfilter, which applies the filter itself
void register_sort_dialog();    // w_set_dwsort, which closes with the sort text
void register_export_dialog();  // w_dw_export
// w_filter and w_sort are the same dialogs over an rpt_s_column; both act on its report themselves.

void register_vehicle_chooser();  // w_car_data_query, which closes with a plate
void register_password_dialog();  // w_modify_password

// Opens the sort dialog and applies what it closes with.
void sort_as_chosen(DataWindow& list);

// Previews a printed form with what the database holds for those arguments.
void preview_stored(const QString& data_object, const Values& arguments);

// Asks for a file, writes the workbook and tells the outcome. False when nothing was written.
bool export_to_workbook(const DataStore& rows);

// The captioned columns that a list shows, as (name, caption).
std::vector<std::pair<QString, QString>> captioned_columns(const DataStore& list);
