#pragma once

#include "cost/fees/fee_books.h"
#include "cost/parties/parties.h"
#include "host/documents/document.h"
#include "host/session/session.h"

namespace cost {

// The party's fields as this document's form names them: its code, and its code and name.
QString party_field(const FeeBook& book);
QString party_fields(const FeeBook& book);

// Nothing while the header has no kind.
const FeeKind* kind_of(const FeeBook& book, const Row& header);

// A number for that header: the kind's prefix if it has a kind, the day, the operator and his next serial.
Numbering fee_numbering(const FeeBook& book, const Row& header);

// Makes `bill` owe `fee` with the kind's sign. The header shows the fee as it was typed.
void derive_bill(const FeeBook& book, const Row& header, const Row& bill, const Value& fee);

// Whether a clerk may give the bill that 入账类型. The notes read it as how far the bill is settled, so a
// settlement's state would hide the bill from every note as settled, and so would none at all. The refusal
// carries `field`, which holds the kind.
Outcome may_book_as(const Value& entry_kind, const Outcome::Place& field);

// Stores header and bill, inside a transaction. `chosen` is the party, if it was picked at this desk.
// Once a note has taken the bill up, only what does not touch the money may change.
Outcome store_fee(Database& db, const FeeBook& book, const Document& document,
                  const std::optional<Party>& chosen);

// Stamps the stored document and puts its bill on account, inside a transaction.
Outcome audit_fee(Database& db, const FeeBook& book, const User& auditor, const QString& number);

Outcome may_delete_fee(Database& db, const FeeBook& book, const QString& number);

}  // namespace cost
