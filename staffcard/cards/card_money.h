#pragma once

#include "staffcard/cards/card_books.h"

// Money on and off a card that is in use. The card itself need not be on the reader.
namespace staffcard {

// Checks neither the amount nor the balance. A `type` above 0 adds, and any other subtracts.
Outcome move_money(Database& db, const User& clerk, const Value& card_id, int type, const Decimal& amount,
                   int acount);

struct Receipt {
    Decimal moved;
    Decimal balance;         // Afterwards.
    Decimal personal;        // The holder's share of what moved, by the shares booked with it.
    bool was_tried = false;  // The transaction got as far as the card, whatever became of it then.
    // Refused because the press has booked this card already, or not run because it repeats the press that
    // proved stored after a broken line (Outcome::repeats_stored); the receipt is of that movement.
    bool already_booked = false;
};

// What the desks do. Both go by the stored balance, which the tills change all day.
// With the type of movement::top_up_to_total, `amount` is the balance to reach, even from above.
// Each press is named by the desk (Database::press_for), so that the same card, kind, method and amount
// pressed again after a broken line, at whichever window, books nothing twice; `press` gives a name of the
// caller's.
Outcome top_up(Database& db, const User& clerk, const Value& card_id, int type, const Decimal& amount,
               Receipt& receipt, const QString& press = {});
Outcome withdraw(Database& db, const User& clerk, const Value& card_id, const Decimal& amount,
                 Receipt& receipt, const QString& press = {});

// What the clerk asks of one card: its kind, with its method, and the amount typed (Database::transact's
// name). Pressed again after a broken line, at whichever window and by whichever press, it is told that it
// was stored; another card, kind or amount is told to be pressed again.
QString money_action(const Value& card_id, int type, const Decimal& amount);
// What the press `press` booked on the card, with the card's balance as stored; nothing if it booked nothing.
std::optional<Receipt> booked_receipt(Database& db, const Value& card_id, const QString& press);

// Tells the start what the books hold of the cards of a batch that an ended program left
// (find_presses_in_books_by), before the books are opened.
void find_card_presses_in_books();

// A name for a new press.
QString new_press();

// A balance past what an amount field takes could never be taken off again by one withdrawal: the top-up that
// would make it is refused, naming the balance and the amount that it would come from.
Outcome keeps_within_limit(const Decimal& balance, const Decimal& amount);

// What the register holds on the card now.
Decimal stored_balance(Database& db, const Value& card_id);

// Spares the clerk a question whose answer would be refused; withdraw() asks it again. The refusal names the
// stored balance, which the receipt gets. Pressed while the desk is in doubt of an earlier action, it gives
// that action's news, which tells the same withdrawal that it is the one stored, with its receipt. A refusal
// carries `amount_field`, where the amount was typed.
Outcome may_withdraw(Database& db, const Value& card_id, const Decimal& amount,
                     const Outcome::Place& amount_field, Receipt& receipt);

}  // namespace staffcard
