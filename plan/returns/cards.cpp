/*
 * Moves what a trip has spent on fuel and road cards off their balances and back. card_uses adds
 * up the stored rows per card, charge_cards takes each sum off the card and records it in
 * vx_car_card_charge, and refund_cards returns the recorded sums and deletes the records. A record
 * holds the card's xh, not its number, so renumbering a card does not misdirect the refund.
 * Nothing here opens a transaction; the audit calls it inside its own.
 */
#include "plan/returns/cards.h"

namespace plan {
namespace {

// Rows of 100 and 50 on card A and 80 on card B give A 150 and B 80. Fuel comes before road, each
// sorted by card, because store_report compares two such lists element by element.
std::vector<CardUse> card_uses(Database& db, const Value& trip_number) {
    std::vector<CardUse> uses;
    const auto add = [&](CardUse::Kind kind, const std::vector<Record>& totals) {
        for (const Record& total : totals) uses.push_back({kind, total["card"], total["amount"].decimal()});
    };
    add(CardUse::Kind::fuel,
        db.query("select gas_code as card, sum(price) as amount from vx_car_gas_register "
                 "where yw_code = ? and settlekind = ? group by gas_code order by 1",
                 {trip_number, fuel_payment::by_card}));
    add(CardUse::Kind::road,
        db.query("select roadcode as card, sum(price) as amount from vx_car_roadcard_use "
                 "where yw_code = ? group by roadcode order by 1",
                 {trip_number}));
    return uses;
}

// The table and column names are put into the SQL text itself, while card numbers and amounts are
// bound as parameters.
struct CardTable {
    QString kind, name, number, balance;
    QString no_number;  // What is wrong with a row that names no card.
};

// The word in `kind` is also stored with each charge, and refund_cards takes any other word for a
// road card. Changing it would send the refunds of stored fuel charges to the wrong table.
const CardTable fuel_cards{"油卡", "ba_car_fuel_card_info", "fuel_card", "price",
                           "油卡加油的记录没有填写加油卡号"};
const CardTable road_cards{"路卡", "vx_car_roadcard", "code", "dq_price", "路卡记录没有填写卡号"};

const CardTable& table_of(const CardUse& use) {
    return use.kind == CardUse::Kind::fuel ? fuel_cards : road_cards;
}

// The keys of the cards with that number. A card without a balance has nothing to be charged.
Values cards_named_by(Database& db, const CardUse& use) {
    const CardTable& cards = table_of(use);
    Values keys;
    for (const Record& card : db.query(QString("select xh from %1 where %2 = ? and %3 is not null")
                                           .arg(cards.name, cards.number, cards.balance),
                                       {use.card}))
        keys.push_back(card["xh"]);
    return keys;
}

// The database does the adding, so the change applies to the balance as it stands now. Charging
// 120.50 to 500 leaves 379.50. A null key matches no row and changes nothing.
void add_to_balance(Database& db, const CardTable& cards, const Value& key, const Value& amount) {
    db.execute(QString("update %1 set %2 = round(%2 + ?, 2) where xh = ?").arg(cards.name, cards.balance),
               {amount, key});
}

// For a trip that was audited before charges were recorded.
void refund_by_card_number(Database& db, const Value& trip_number) {
    for (const CardUse& use : card_totals(db, trip_number))
        if (!use.card.is_blank())
            for (const Value& key : cards_named_by(db, use))
                add_to_balance(db, table_of(use), key, use.amount);
}

}  // namespace

std::vector<CardUse> card_totals(Database& db, const Value& trip_number) {
    std::vector<CardUse> uses = card_uses(db, trip_number);
    // charge_cards uses the unfiltered list instead, so a row that names no card is refused even
    // when its amount is 0.
    std::erase_if(uses, [](const CardUse& use) { return use.amount == 0; });
    return uses;
}

void charge_cards(Database& db, const Value& trip_number) {
    for (const CardUse& use : card_uses(db, trip_number)) {
        const CardTable& cards = table_of(use);
        if (use.card.is_blank()) throw Error(cards.no_number);
        Values keys = cards_named_by(db, use);
        // That no card was charged goes on record too, for one of that number may be registered later.
        if (keys.empty()) keys.push_back(null);
        for (const Value& key : keys) {
            add_to_balance(db, cards, key, -use.amount);
            db.insert(
                "vx_car_card_charge",
                {{"yw_code", trip_number}, {"kind", cards.kind}, {"card_xh", key}, {"price", use.amount}});
        }
    }
}

void refund_cards(Database& db, const Value& trip_number) {
    const auto charges = db.query("select * from vx_car_card_charge where yw_code = ?", {trip_number});
    // A trip that used no cards comes this way too; its totals are empty, so nothing is refunded.
    if (charges.empty()) return refund_by_card_number(db, trip_number);
    for (const Record& charge : charges)
        add_to_balance(db, charge["kind"] == fuel_cards.kind ? fuel_cards : road_cards, charge["card_xh"],
                       charge["price"]);
    // Without this, a second audit and reversal would refund the old charges again.
    db.execute("delete from vx_car_card_charge where yw_code = ?", {trip_number});
}

}  // namespace plan
