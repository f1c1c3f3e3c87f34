#pragma once

#include "staffcard/cards/card_books.h"
#include "staffcard/cards/card_reader.h"

// The two ends of a card: its return against a refund, and its cancellation without one.
namespace staffcard {

struct Refund {
    Decimal deposit;
    Decimal balance;
    std::optional<Decimal> seen_balance;  // What the clerk was shown when the card was read.
    std::optional<Decimal> seen_share;    // The holder's share by which the clerk is told what to pay back.
};

// Takes back `card`, which must still lie on the reader, whatever its status, unless it has been returned
// already. What is not refunded stays on its row. Clearing the card is left to the caller, because that
// cannot be rolled back; `clear_card` says whether it is to be cleared, which it is not while its number is
// live for its holder in another row.
Outcome return_card(Database& db, CardReader& reader, const User& clerk, const Value& card_id,
                    const Card& card, const Refund& refund, bool& clear_card);

enum class Cancelling { with_card = 1, without_card = 2 };

// Finishes the holder's live card and writes its balances off. With the card, any that can be read will do.
Outcome cancel_card(Database& db, CardReader& reader, const User& clerk, const QString& userid,
                    Cancelling how);

}  // namespace staffcard
