#pragma once

// The code words of receivable and payable bills, which dispatching raises and finance settles.

namespace bill_type {
constexpr auto freight_receivable = "应收运费";
constexpr auto freight_payable = "应付运费";
constexpr auto fuel_payable = "应付加油";
constexpr auto repair_payable = "应付维修";
constexpr auto parts_payable = "应付配件采购";
}  // namespace bill_type

namespace settlement_type {
constexpr auto on_account = "挂账";
constexpr auto partly_paid = "已付部分款";
constexpr auto paid = "已付清";
}  // namespace settlement_type
