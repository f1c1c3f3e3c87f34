#pragma once

#include "host/session/session.h"
#include "staffcard/cards/card_reader.h"

namespace staffcard {

// A card to be issued. The two names count only where the books know none for the id.
struct CardIssue {
    QString userid;
    QString username;
    QString deptid;
    QString deptname;
    QString userkindid;
    QString userkindname;
    Value cost;
    Value deposit;
    int limitedtimes = 0;
    QString cardkind;  // Also what the log calls the operation.
};

// Gives the card on the reader to that holder. It replaces the holder's stopped or lost card and takes over
// its balances. The outcome is for report_steps().
Outcome issue_card(Database& db, CardReader& reader, const User& clerk, const CardIssue& issue);

// Adds a line to the operation log, with the holder as the card's row has them.
void log_card_operation(Database& db, const Value& card_id, const QString& operation, const QString& note,
                        const QString& operator_name, DateTime when);

}  // namespace staffcard
