#pragma once

namespace cost {

// What customers owe: their bills, and the notes that settle them.
void register_receivable_windows();

}  // namespace cost
