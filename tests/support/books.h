#pragma once

#include <map>

#include "runtime/database/database.h"

// What must be true of any books, whatever the clerks have done. Each statement is a SELECT of the rows that
// break it, so that a failure shows them.
struct Statement {
    QString says;
    QString offending;
};

const std::vector<Statement>& statements_of_the_books();

// The balances that nothing in the books explains: what fuel cards, road cards and part balances held before
// any trip or return was audited. Taken once, it must stay the same after every step.
using Openings = std::map<QString, Decimal>;
Openings openings(Database& db);

// "says: offending row" for each row that breaks a statement; empty when the books hold. With `before`, the
// openings must also be as they were.
QStringList broken_statements(Database& db, const Openings* before = nullptr);

// What a batch told of one card on its row of the list: whose card, and the row's result.
struct BatchResult {
    QString userid;
    QString result;
};

// "no batch result is without its amount: holder result" for each result that says the card was topped up
// but does not name, to the cent and which way, what its holder's latest movement by a press booked and his
// share of it.
QStringList results_without_their_amounts(Database& db, const std::vector<BatchResult>& results);
