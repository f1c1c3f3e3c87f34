#pragma once

namespace cost {

// The form for a prepayment is opened in one of these instead of open_mode::add.
namespace prepayment_mode {
constexpr auto received = "ADD1";
constexpr auto paid = "ADD2";
}  // namespace prepayment_mode

// Cash handed to drivers, the claims that offset it, and money paid or received ahead of a bill.
void register_advance_forms();
void register_advance_lists();
void register_prepayment_windows();

}  // namespace cost
