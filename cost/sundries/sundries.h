#pragma once

namespace cost {

// Other income and other expenditure, each a sum for one vehicle under one item; and the returned trips.
void register_sundry_windows();

}  // namespace cost
