/*
 * Declares the calls that register the finance totals and dealings windows.
 */
#pragma once

namespace cost {

void register_finance_totals();
void register_dealings_reports();

}  // namespace cost
