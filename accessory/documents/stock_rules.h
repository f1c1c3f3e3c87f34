#pragma once

#include "host/session/session.h"

// What holds for goods-in, goods-out and purchase returns alike. Every guard reads the stored document.
namespace accessory {

struct StockTables {
    QString header, lines;
    QString party;  // What a refusal calls the one named in supplier_code.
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

// Moves the stock of one document, at that time.
using Booking = std::function<Outcome(const StoredDocument&, DateTime now)>;

// The stamp and the booking stand or fall together.
Outcome audit_document(Database& db, const StockTables& tables, const User& auditor, const QString& number,
                       const Booking& book);
Outcome reverse_document(Database& db, const StockTables& tables, const QString& number,
                         const Booking& take_back);

}  // namespace accessory
