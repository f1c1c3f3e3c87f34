#pragma once

#include "accessory/documents/stock_rules.h"
#include "runtime/datawindow/data_store.h"

// Parts that go back to their supplier. They leave the part balances of the header's warehouse, whatever
// warehouse a line names, and never touch the ledger of the customers' goods.
namespace accessory {

inline const StockTables return_tables{"vx_boutique_return_main",
                                       "vx_boutique_return_detail",
                                       "供货商",
                                       {"BA_qxqp_repair_gonghuoshang_info", "gys_type", "gys_name", {}},
                                       false};
inline const QString posting_table = "VX_qxqp_repair_ruzhang_main";

// The sum of the stored lines' amounts.
Value return_total(Database& db, const QString& number);

// Until a return is stored, nothing keeps the part of a line from being renamed or deleted: a line whose part
// has gone is refused in its 配件编码.
Outcome chosen_parts_stand(Database& db, DataStore& lines);

// The part of each line for which, after the lines before it, the balance is 0 or too small.
QStringList short_parts(Database& db, const StoredDocument& document);

// `agreed_short` are the short parts that the auditor has been asked about.
Outcome audit_return(Database& db, const User& auditor, const QString& number,
                     const QStringList& agreed_short);
Outcome reverse_return(Database& db, const QString& number);

// Leaves the amount of an audited return open for the accounts, in place of one that an earlier audit left.
Outcome leave_open_posting(Database& db, const User& user, const QString& number);

}  // namespace accessory
