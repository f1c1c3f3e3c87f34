#pragma once

#include "cost/settlement/ledger.h"
#include "host/words/bills.h"

// Fees, advances and prepayments that no trip has raised. Such a document is a header and one line, and the
// line is itself a bill, from the first save on. What runs against its side of the books is a negative bill.
namespace cost {

// What the header's 收支方式 makes of the bill.
struct FeeKind {
    QString name;
    QString prefix;  // Of the number.
    int sign;
    QString bill_type;
    Fields codes;  // Go into the line with the amount.
};

// What the documents of one side call things.
struct FeeSide {
    Side books;
    QString party;  // The header's columns are <party>_code, _name and _dz.
    // What a code that names nobody is looked for among; the party's fields are named as the form names them.
    QString party_kind;
    QString fee;  // The line's column in which the amount is typed.
    QString lines;
    std::vector<Ledger> ledgers;  // Whose notes can settle these bills.
    QString party_list = {};      // The one register from which the party is chosen, if there is one.

    QString code_column() const { return party + "_code"; }
};

inline const FeeSide customer_fees{receivables,
                                   "kh",
                                   "客户",
                                   "customerfree",
                                   "dw_car_cw_custom_fy_detail2",
                                   {freight_receivable_ledger},
                                   "ddw_car_purchase"};
inline const FeeSide creditor_fees{payables,
                                   "gys",
                                   "往来单位",
                                   "suppyfree",
                                   "dw_car_cw_business_fy_detail",
                                   {freight_payable_ledger, fuel_ledger, parts_ledger, repair_ledger}};

struct FeeBook {
    QString name;  // Its table is VX_qxqp_cw_<name>, and its data objects and finder are named after it.
    FeeSide side;
    QString number_column, date_column;
    std::vector<FeeKind> kinds;       // A fee has two; money paid in advance, one.
    bool stamps_server_time = false;  // Otherwise an audit is dated with the desk's day.

    QString table() const { return "VX_qxqp_cw_" + name; }
    bool is_advance() const { return kinds.size() == 1; }
};

inline const FeeBook customer_fee_book{
    .name = "custom_fy",
    .side = customer_fees,
    .number_column = "yw_code",
    .date_column = "yw_date",
    .kinds = {{"应收款", "KHYSK", 1, "客户应收款", {{"by_1", "KHYSK"}}},
              {"应付款", "KHYFK", -1, "客户应付款", {{"by_1", "KHYFK"}}}},
    .stamps_server_time = true,
};

inline const FeeBook customer_advance_book{
    .name = "custom_ys",
    .side = customer_fees,
    .number_column = "po_no",
    .date_column = "po_date",
    .kinds = {{"客户预收款", "CHYFK", -1, bill_type::customer_advance, {{"by_1", "GHSYSK"}}}},
};

inline const FeeBook creditor_fee_book{
    .name = "business_fy",
    .side = creditor_fees,
    .number_column = "yw_code",
    .date_column = "yw_date",
    .kinds = {{"应付款", "GHSYFK", 1, "车队应付款", {{"by_1", "应付款"}, {"by_2", "GHSYFK"}}},
              {"应收款", "GHSYSK", -1, "车队应收款", {{"by_1", "应收款"}, {"by_2", "GHSYSK"}}}},
};

inline const FeeBook prepayment_book{
    .name = "business_yf",
    .side = creditor_fees,
    .number_column = "po_no",
    .date_column = "po_date",
    .kinds = {{"预付款", "GYF", -1, bill_type::prepayment, {{"by_2", "GHSYSK"}}}},
};

}  // namespace cost
