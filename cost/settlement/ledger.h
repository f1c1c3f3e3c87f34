#pragma once

#include <QStringList>

#include "host/session/numbering.h"

namespace cost {

// Money owed to the company or by it. Both sides are settled alike, under different column names.
struct Side {
    struct BillColumns {
        QString table;
        QString party;  // By which a counterparty's bills are found.
        QString amount, paid;
    };
    struct LineColumns {
        QString amount, paid, open, payment;
        QString payment_sum;
        QStringList details;  // Copied from the bill's columns of the same name.
        QString bill_type;    // Empty where a line does not show it.
    };

    BillColumns bill;
    LineColumns line;
    QString payment_total;  // In the note's header.
    bool is_receivable = false;
};

inline const Side receivables{
    .bill = {"vx_ysgl_receivable_main", "khcode", "应收金额", "已收金额"},
    .line = {"应收金额", "已收金额", "未收金额", "本次金额", "sum_bcje", {"trip", "cp"}},
    .payment_total = "实收金额",
    .is_receivable = true,
};

inline const Side payables{
    .bill = {"vx_ysgl_payable_main", "company", "应付金额", "已付金额"},
    .line = {"应付金额", "已结金额", "未付金额", "付款金额", "sum_fkje", {"company", "cp"}, "单据类型"},
    .payment_total = "sfprice",
};

// The columns that are called the same on both sides.
constexpr auto bill_discount = "已优惠总金额";
constexpr auto bill_open = "未付金额";
constexpr auto line_discount = "本次优惠金额";

// The settlement notes for one kind of counterparty.
struct Ledger {
    QString name;  // Its tables are vx_<name>_main and _detail; its data objects begin with dw_<name>.
    QString title;
    QString prefix;
    Side side = payables;
    // The table in which a counterparty's unaudited note holds up a new one.
    QString guard_table = "vx_finance_payable_main";
    // The header's total of the bills' full amounts, if it keeps one, and the lines' sum that feeds it.
    QString amount_total = "yfprice";
    QString amount_sum = "sum_yfje";
    QString line_discount_so_far = "已优惠总金额";

    QString header_table() const { return "vx_" + name + "_main"; }
    QString line_table() const { return "vx_" + name + "_detail"; }
    QString data_object(const char* part) const { return "dw_" + name + "_" + part; }
    Numbering numbering() const { return {header_table(), prefix, "ddhhmmssffff"}; }
};

inline const Ledger freight_receivable_ledger{
    .name = "finance_receivable",
    .title = "应收运费结算",
    .prefix = "YS",
    .side = receivables,
    .guard_table = "vx_finance_receivable_main",
    .amount_total = "应收金额",
    .amount_sum = "sum_ysje",
};
inline const Ledger freight_payable_ledger{
    .name = "finance_payable", .title = "应付运费结算", .prefix = "YF", .amount_total = {}};
inline const Ledger fuel_ledger{
    .name = "gas_payable", .title = "应付加油结算", .prefix = "JY", .line_discount_so_far = "已优惠金额总"};
inline const Ledger parts_ledger{.name = "partssale_payable", .title = "应付配件采购结算", .prefix = "PJ"};
inline const Ledger repair_ledger{.name = "repair_payable", .title = "应付维修结算", .prefix = "WX"};

}  // namespace cost
