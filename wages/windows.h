#pragma once

// A window class lives in one .cpp file and is known outside it only by the name that it registers.
namespace wages {

void register_attendance_windows();
void register_item_list();
void register_settlement_form();
void register_settlement_list();

}  // namespace wages
