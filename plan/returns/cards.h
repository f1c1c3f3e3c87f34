#pragma once

#include "runtime/database/database.h"

// The fuel cards and road cards that a trip has paid with.
namespace plan {

namespace fuel_payment {
constexpr auto by_card = "油卡加油";
constexpr auto on_account = "定点加油";
}  // namespace fuel_payment

// What a trip's stored rows put on one card. The card is blank for rows that name none.
struct CardUse {
    enum class Kind { fuel, road };

    Kind kind;
    Value card;
    Decimal amount;

    bool operator==(const CardUse&) const = default;
};

// One for each card on which the trip has spent anything, always in the same order.
std::vector<CardUse> card_totals(Database& db, const Value& trip_number);

// Throws Error when a row names no card. A balance may go below 0; an unknown card changes nothing.
void charge_cards(Database& db, const Value& trip_number);
// Gives back what that took, to the cards it took it from, whatever their numbers are by now.
void refund_cards(Database& db, const Value& trip_number);

}  // namespace plan
