#include "staffcard/staffcard.h"

#include "runtime/datawindow/catalog.h"
#include "staffcard/windows.h"

void register_staffcard() {
    register_data_objects(":/staffcard");
    staffcard::register_code_tables();
    staffcard::register_company_windows();
    staffcard::register_column_filters();
    staffcard::register_value_picker();
    staffcard::register_report_frame();
    staffcard::register_card_reports();
    staffcard::register_driver_form();
    staffcard::register_driver_list();
    staffcard::register_driver_search();
    staffcard::register_drivers_by_vehicle_type();
    staffcard::register_holder_form();
    staffcard::register_holder_search();
    staffcard::register_money_desks();
    staffcard::register_reader_dialogs();
    staffcard::register_status_picker();
    staffcard::register_age_reminder();
    staffcard::register_camera_window();
}
