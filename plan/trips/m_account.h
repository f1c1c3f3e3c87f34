#pragma once

#include "runtime/window/popup_menu.h"

// The right-click menus of the row grids. A window declares the events of those that it pops up.
namespace plan::m_account {

inline const std::vector<MenuItem> m_jy{{"新增", "ue_jy_addrow"}, {"删除", "ue_jy_delrow"}};  // Fuel.
inline const std::vector<MenuItem> m_wz{{"新增", "ue_wz_addrow"}, {"删除", "ue_wz_delrow"}};  // Violations.
inline const std::vector<MenuItem> m_sg{{"新增", "ue_sg_addrow"}, {"删除", "ue_sg_delrow"}};  // Accidents.
inline const std::vector<MenuItem> m_lk{{"新增", "ue_lk_addrow"}, {"删除", "ue_lk_delrow"}};  // Road cards.
inline const std::vector<MenuItem> m_cl{{"删除", "ue_cl_delrow"}};                            // Vehicles.

}  // namespace plan::m_account
