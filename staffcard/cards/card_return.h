#pragma once

#include "staffcard/cards/card_books.h"
#include "staffcard/cards/card_reader.h"

// The two ends of a card: its return against a refund, and its cancellation without one.
namespace staffcard {

struct Refund {
    Decimal deposit;
    Decimal balance;
};

// Takes back `card`, which must still lie on the reader, whatever its status. What is not refunded stays on
// its row. Clearing the card is left to the caller, because that cannot be rolled back.
Outcome return_card(Database& db, CardReader& reader, const User& clerk, const Value& card_id,
                    const Card& card, const Refund& refund);

enum class Cancelling { with_card = 1, without_card = 2 };

// Finishes the holder's live card and writes its balances off. With the card, any that can be read will do.
Outcome cancel_card(Database& db, CardReader& reader, const User& clerk, const QString& userid,
                    Cancelling how);

}  // namespace staffcard
