#pragma once

// A window class lives in one .cpp file and is known outside it only by the name that it registers.
namespace plan {

void register_order_form();
void register_order_list();
void register_dispatch_form();
void register_dispatch_list();
void register_dispatch_note();
void register_freight_form();
void register_lookups();
void register_status_board();
void register_report_forms();
void register_report_lists();

}  // namespace plan
