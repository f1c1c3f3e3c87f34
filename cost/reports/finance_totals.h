#pragma once

namespace cost {

// Income, expenses and profit of the chosen days.
void register_finance_totals();

}  // namespace cost
