#pragma once

namespace cost {

// What the company owes fleets, gas stations, suppliers and repair shops, and the notes that settle it.
void register_payable_windows();

}  // namespace cost
