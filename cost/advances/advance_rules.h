#pragma once

#include "host/session/numbering.h"
#include "host/session/session.h"
#include "runtime/datawindow/data_store.h"

// A driver draws an advance and claims his expenses against it. An advance's amount is always its audited
// claims (以冲金额) plus its balance (当前余额), and it has at most one claim that awaits its audit.
namespace cost {

inline const Numbering advance_numbering{.table = "Table_车主预支登记表",
                                         .prefix = "ZC",
                                         .stamp = "yymmddhhmmss",
                                         .suffix = "00",
                                         .column = "预支单号",
                                         .highest = 99,
                                         // Other expenditure is numbered under ZC too.
                                         .shared_with = {"vx_other_expenditure_main"}};
inline const Numbering claim_numbering{.table = "Table_车主报销记录表",
                                       .prefix = "BX",
                                       .stamp = "yymmddhhmmss",
                                       .suffix = "00",
                                       .column = "报销单号",
                                       .highest = 99};

// An advance stays as it is once any claim names it, audited or not.
Outcome may_modify_advance(Database& db, const QString& number);
Outcome may_delete_advance(Database& db, const QString& number);
Outcome delete_advance(Database& db, const QString& number);

// The number of that advance as the register writes it, or nothing when none has it.
QString advance_numbered(Database& db, const QString& typed);
constexpr const char* copied_from_advance[] = {"当前余额", "驾驶员", "车牌号"};
// Those columns of the stored advance. Throws Error when another desk has deleted it.
Fields particulars_of_advance(Database& db, const QString& number);
// Refuses while the advance has a claim, other than the one with the id `except`, that awaits its audit.
Outcome may_claim_against(Database& db, const QString& advance, const Value& except = null);
// Inside a claim's save: checks it against its advance as that is stored now, and copies from it afresh.
Outcome check_claim(Database& db, const Row& claim);
// Refuses a claim whose 报销金额 is past its advance's 当前余额, as the claim holds them, naming both.
Outcome claim_within_balance(const Row& claim);

Outcome may_modify_claim(Database& db, const QString& number);
Outcome may_delete_claim(Database& db, const QString& number);
Outcome delete_claim(Database& db, const QString& number);

Outcome may_audit_claim(Database& db, const QString& number);
// Stamps the stored claim and takes its amount off the advance. Nothing reverses it.
Outcome audit_claim(Database& db, const User& auditor, const QString& number);

}  // namespace cost
