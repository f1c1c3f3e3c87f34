#pragma once

#include "host/session/session.h"

// The audit of a return report and its mirror image. Both go by the stored rows alone.
namespace plan {

// Closes the trip, frees its vehicle, charges its cards, and raises a bill for its freight and for each
// refuelling on account. Refuses a trip that is audited already, or has no unit.
Outcome audit_report(Database& db, const User& auditor, const QString& trip_number);
// Takes exactly that back, as long as finance has touched none of the bills.
Outcome reverse_report_audit(Database& db, const QString& trip_number);

// What the audit list asks before it opens a form.
Outcome may_open_for_audit(Database& db, const QString& trip_number);
Outcome may_open_for_reversal(Database& db, const QString& trip_number);

}  // namespace plan
