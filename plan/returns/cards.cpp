#include "plan/returns/cards.h"

namespace plan {
namespace {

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

void add_to_balance(Database& db, const CardUse& use, const Decimal& amount) {
    const bool is_fuel = use.kind == CardUse::Kind::fuel;
    if (use.card.is_blank()) throw Error(is_fuel ? "油卡加油的记录没有填写加油卡号" : "路卡记录没有填写卡号");
    db.execute(is_fuel ? "update ba_car_fuel_card_info set price = round(price + ?, 2) where fuel_card = ?"
                       : "update vx_car_roadcard set dq_price = round(dq_price + ?, 2) where code = ?",
               {amount, use.card});
}

}  // namespace

std::vector<CardUse> card_totals(Database& db, const Value& trip_number) {
    std::vector<CardUse> uses = card_uses(db, trip_number);
    std::erase_if(uses, [](const CardUse& use) { return use.amount == 0; });
    return uses;
}

void charge_cards(Database& db, const Value& trip_number) {
    for (const CardUse& use : card_uses(db, trip_number)) add_to_balance(db, use, -use.amount);
}

void refund_cards(Database& db, const Value& trip_number) {
    for (const CardUse& use : card_uses(db, trip_number)) add_to_balance(db, use, use.amount);
}

}  // namespace plan
