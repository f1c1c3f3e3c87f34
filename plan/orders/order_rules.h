#pragma once

#include <span>

#include "host/documents/document.h"
#include "host/session/numbering.h"
#include "host/session/session.h"
#include "runtime/datawindow/data_store.h"

namespace plan {

namespace order_state {
constexpr auto open = "未分配";
constexpr auto dispatched = "已调度";
// These two are the freight dispatch's.
constexpr auto allotted = "已分配";
constexpr auto partly_allotted = "部分未分配";
}  // namespace order_state

inline const Numbering order_numbering{"vx_car_sendplan_main", "DD", "yymmddhhmmss", "00"};

// The order as it is stored now. Throws Error when another desk has deleted it.
Record stored_order(Database& db, const Value& number);
// Orders and trips carry the same audit stamp.
bool is_audited(const Record& document);
void set_order_state(Database& db, const Value& number, const char* state);

// An audited order owes its freight: the bill and the stamp stand or fall together.
Outcome audit_order(Database& db, const User& auditor, const QString& number);
Outcome reverse_order_audit(Database& db, const QString& number);
// A bill that a waiting note pays may not be taken back: that note could never be audited. `bills` selects
// the numbers of the bills; the refusal names the note.
Outcome check_no_note_waits_on(Database& db, std::span<const char* const> ledgers, const QString& bills,
                               const Values& arguments);

Outcome may_modify_order(Database& db, const QString& number);
Outcome may_delete_order(Database& db, const QString& number);
Outcome delete_order(Database& db, const QString& number);
// The order form is stricter than the list: it also keeps an order of which freight has been allotted.
Outcome may_delete_unallotted_order(Database& db, const QString& number);
Outcome delete_unallotted_order(Database& db, const QString& number);

// Stores the order that a form shows, unless it cannot be: its use ending before it begins, or a negative
// total or advance.
Outcome store_order(Database& db, const Document& order);

// Replaces the order's row among the charter receivables, from the values in `order`, saved or not.
Outcome post_charter_receivable(Database& db, const Row& order);

}  // namespace plan
