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

struct Returned {
    Decimal personal;  // What of the refunded balance the holder paid himself, as it is booked.
    // Clearing the card is left to the caller, because that cannot be rolled back. It is not to be cleared
    // while its number is live for its holder in another row.
    bool clear_card = false;
};

// Takes back `card`, which must still lie on the reader, whatever its status, unless it has been returned
// already. What is not refunded stays on its row.
Outcome return_card(Database& db, CardReader& reader, const User& clerk, const Value& card_id,
                    const Card& card, const Refund& refund, Returned& returned);

// The action of returning that card (Database::transact's name), to be told apart from any other after a
// broken line.
QString return_action(const Value& card_id);

// The fields where the clerk typed what is refunded.
struct RefundFields {
    Outcome::Place deposit, balance;
};

// Spares the clerk a question whose answer would be refused, and gives what the holder would be paid back
// of his own money; return_card() asks again. Like may_withdraw(), it gives the news of an action in doubt.
// A refund past what the card holds is refused at its field.
Outcome may_return(Database& db, const Value& card_id, const Refund& refund, const RefundFields& fields,
                   Decimal& personal);

// What of `refunded`, of the balance on `card`, the holder paid himself.
Decimal personal_part(Database& db, const Record& card, const Decimal& refunded);

struct PaidBack {
    Decimal deposit, balance;
};

// What a returned card paid back; nothing for one that has not been returned.
std::optional<PaidBack> paid_back(Database& db, const Value& card_id);

enum class Cancelling { with_card = 1, without_card = 2 };

// Finishes the holder's live card and writes its balances off. With the card, any that can be read will do.
Outcome cancel_card(Database& db, CardReader& reader, const User& clerk, const QString& userid,
                    Cancelling how);

}  // namespace staffcard
