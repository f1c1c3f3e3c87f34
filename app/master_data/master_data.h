#pragma once

// w_basic_car_info_wh, the one window in which all master data is kept.
void register_master_data();
