#pragma once

#include "host/session/session.h"
#include "staffcard/cards/card_reader.h"

namespace staffcard {

// The first top-up of a new card.
struct PreCharge {
    int acount = 0;
    Decimal amount;
};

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
    QString cardkind;   // Also what the log calls the operation, unless `logged_as` names it.
    QString logged_as;  // For a caller whose kind of card is no operation, such as the clerk's name.
};

// Gives the card on the reader to that holder, with the shares of the holder's category. It replaces the
// holder's stopped or lost card and takes over its balances. Only an issue with a pre-charge, even one of 0,
// enters what it takes over in the ledger. The outcome is for report_steps().
Outcome issue_card(Database& db, CardReader& reader, const User& clerk, const CardIssue& issue,
                   const std::optional<PreCharge>& charge = {});

}  // namespace staffcard
