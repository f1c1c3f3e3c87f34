#pragma once

#include <QString>

// The code words of receivable and payable bills, which dispatching raises and finance settles.

namespace bill_type {
constexpr auto freight_receivable = "应收运费";
constexpr auto freight_payable = "应付运费";
constexpr auto fuel_payable = "应付加油";
constexpr auto repair_payable = "应付维修";
constexpr auto parts_payable = "应付配件采购";
// Money paid in advance: negative bills, which are neither income nor cost.
constexpr auto customer_advance = "客户预收款";
constexpr auto prepayment = "预付款";
}  // namespace bill_type

namespace settlement_type {
constexpr auto cash = "现金";  // What the bill of a fee document starts as.
constexpr auto on_account = "挂账";
constexpr auto partly_paid = "已付部分款";
constexpr auto paid = "已付清";

// The states that a note's audit writes and that the notes read back as how far a bill is settled.
inline bool is_settlement_state(const QString& word) {
    return word.trimmed() == partly_paid || word.trimmed() == paid;
}
}  // namespace settlement_type

// The notes that settle bills. A note is a row of vx_<ledger>_main; each of its lines, in vx_<ledger>_detail,
// pays the bill whose number it holds in po_no.
namespace note_ledgers {
inline constexpr const char* receivable[] = {"finance_receivable"};
inline constexpr const char* payable[] = {"finance_payable", "gas_payable", "partssale_payable",
                                          "repair_payable"};
}  // namespace note_ledgers
