#pragma once

#include "cost/settlement/ledger.h"
#include "runtime/database/outcome.h"

// What a note may settle of a bill lies between 0 and the bill's open amount. A bill that runs the other
// way has a negative open amount, and is settled with negative amounts.
namespace cost {

// What one line of a note settles of its bill.
struct Settlement {
    Decimal payment;
    Decimal discount;
};

enum class Entered { payment, discount };

// For the amount just entered, and for both together. A null `open` only limits the sign.
Outcome check_entry(const Side& side, const Value& open, const Settlement& line, Entered entered);
Outcome check_settlement(const Side& side, const Value& open, const Settlement& line);

// The check of the notes without discounts, in their own words.
Outcome check_plain_payment(const Side& side, const Value& open, const Decimal& payment);

// A refusal of a line, with its bill's number, the bill's open amount and what the line settles of it, to the
// cent, so that the clerk sees which bill and by how much. A null `open` is not named. It carries `place`,
// the line's amount that the clerk mends.
Outcome naming_the_bill(const Outcome& refused, const Outcome::Place& place, const Side& side,
                        const Value& bill, const Value& open, const Settlement& line, bool with_discount);

}  // namespace cost
