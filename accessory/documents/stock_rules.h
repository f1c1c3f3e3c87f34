#pragma once

#include "cost/parties/parties.h"
#include "host/session/session.h"

// What holds for goods-in, goods-out and purchase returns alike. Every guard reads the stored document.
namespace accessory {

struct StockTables {
    QString header, lines;
    QString party;             // What a refusal calls the one named in supplier_code.
    cost::PartyTable parties;  // Where that one is chosen from.
    bool by_line;  // Whether each line names the warehouse that its stock moves in, or the header.
};

struct StoredDocument {
    Record header;
    std::vector<Record> lines;
};

// Nothing when there is no such document.
std::optional<StoredDocument> read_document(Database& db, const StockTables& tables, const QString& number);

// A document that was never audited has no mark at all.
bool is_audited(Database& db, const StockTables& tables, const QString& number);
Outcome must_exist(Database& db, const StockTables& tables, const QString& number);
// Changing or deleting an audited document would strand what its audit has moved.
Outcome may_change(Database& db, const StockTables& tables, const QString& number);
Outcome may_audit(const StockTables& tables, const std::optional<StoredDocument>& document);

// Stock booked under a name that nobody has any more could never be found again, and an unaudited document
// under it would keep nothing from being renamed. So a document whose party or warehouse has been renamed or
// deleted books nothing. `then` ends a refusal: what the clerk is to do about it. `line` begins it: which
// line names the warehouse. The refusal carries `field`, where the name is chosen again; none where the
// stored document is mended in the master data.
Outcome party_stands(Database& db, const StockTables& tables, const Value& code, const Value& name,
                     const QString& then, const Outcome::Place& field);
Outcome warehouse_stands(Database& db, const Value& name, const QString& line, const QString& then,
                         const Outcome::Place& field);

// Moves the stock of one document, at that time.
using Booking = std::function<Outcome(const StoredDocument&, DateTime now)>;

// The stamp and the booking stand or fall together. Neither books under a name that the master data has lost.
Outcome audit_document(Database& db, const StockTables& tables, const User& auditor, const QString& number,
                       const Booking& book);
Outcome reverse_document(Database& db, const StockTables& tables, const QString& number,
                         const Booking& take_back);

}  // namespace accessory
