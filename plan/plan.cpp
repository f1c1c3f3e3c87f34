/*
 * Makes the planning module known to the program: it registers the data objects under :/plan, then
 * runs one registration function per group of windows.
 */
#include "plan/plan.h"

#include "plan/windows.h"
#include "runtime/datawindow/catalog.h"

void register_plan() {
    register_data_objects(":/plan");
    plan::register_order_form();
    plan::register_order_list();
    plan::register_dispatch_form();
    plan::register_dispatch_list();
    plan::register_dispatch_note();
    plan::register_freight_form();
    plan::register_lookups();
    plan::register_status_board();
    plan::register_report_forms();
    plan::register_report_lists();
}
