#pragma once

// What the vehicle status board opens: its menu m_operate, the vehicle record and the five small forms.
void register_vehicle_windows();
