#pragma once

#include "cost/settlement/ledger.h"
#include "host/documents/document.h"
#include "host/session/session.h"

// Saving a note changes no bill; its audit does. For every bill: amount = paid + discount + open.
namespace cost {

enum class NoteStyle {
    with_discounts,
    // Payments only: a discount on a line is not applied.
    plain,
};

// Newest first, one at a time. `party` is a customer's code, or the name of whoever is owed; without a
// `bill_type`, bills of every type.
void each_open_bill(Database& db, const Side& side, const QString& party, const QString& bill_type,
                    const std::function<void(const Record&)>& take);

// The bill as it is stored now. Throws Error unless exactly one bill has that number.
Record stored_bill(Database& db, const Side& side, const Value& number);

// A counterparty's last note is audited before the next one takes its bills.
Outcome may_start_note(Database& db, const Ledger& ledger, const QString& company);

// Adds the stored note's payments and discounts to its bills as they stand now, and stamps the note.
Outcome audit_note(Database& db, const Ledger& ledger, NoteStyle style, const User& auditor,
                   const QString& number);

// Stores the note that a form shows, unless its audit would refuse it: for a bill that is gone, that another
// note has settled since the form took it in, or that another waiting note pays. Such a note would wait for
// good. A refusal because a bill has moved since then names it to `moved`.
Outcome store_note(Database& db, Document& note, const Ledger& ledger, NoteStyle style,
                   const std::function<void(const Value& bill)>& moved = {});

// Both throw Error when another desk has deleted the note.
Outcome may_audit_note(Database& db, const Ledger& ledger, const QString& number);
Outcome may_modify_note(Database& db, const Ledger& ledger, const QString& number);

Outcome may_delete_note(Database& db, const Ledger& ledger, const QString& number);
Outcome delete_note(Database& db, const Ledger& ledger, const QString& number);

Fields audit_stamp(Database& db, const User& auditor);

}  // namespace cost
