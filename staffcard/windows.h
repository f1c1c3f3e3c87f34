#pragma once

// A window class lives in one .cpp file and is known outside it only by the name that it registers.
namespace staffcard {

void register_code_tables();
void register_company_windows();
void register_column_filters();
void register_value_picker();
void register_report_frame();
void register_card_reports();
void register_driver_form();
void register_driver_list();
void register_driver_search();
void register_drivers_by_vehicle_type();
void register_holder_form();
void register_holder_search();
void register_money_desks();
void register_reader_dialogs();
void register_status_picker();
void register_age_reminder();
void register_camera_window();

}  // namespace staffcard
