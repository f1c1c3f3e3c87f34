#include "staffcard/cards/card_money.h"

#include "staffcard/cards/card_status.h"

namespace staffcard {
namespace {

movement::Kind kind_of(int type) {
    for (const movement::Kind& kind : {movement::top_up, movement::top_up_to_total, movement::withdrawal})
        if (kind.type == type) return kind;
    return {type, " "};
}

// Every refusal or failure of its own begins with `failed`. `settle` sees the stored balance first, and may
// change the movement or refuse it.
Outcome transfer(Database& db, const User& clerk, const Value& card_id, Movement& moved,
                 const QString& failed, const std::function<Outcome(const Decimal& balance)>& settle) {
    return transact_in_steps(db, {"讯息", failed + "写卡主资料到数据库失败!"}, [&](Notice& step) {
        const auto card = db.one_row("select * from IC_INFO_MAIN where id = ? and CardStatus = ?",
                                     {card_id, card_status::in_use})
                              .record;
        if (!card) return refusal("讯息", failed + "不是在用卡,不能充值取款!");
        if (const Outcome settled = settle((*card)["amount"].decimal()); !settled) return settled;
        move_balances(db, *card, moved);
        step.text = failed + "写卡明细资料到数据库失败!";
        book_movement(db, *card, moved, {clerk.name, db.now()});
        return done();
    });
}

Outcome is_covered(const Decimal& amount, const Decimal& balance) {
    return amount > balance ? refusal("讯息", "余额不足!") : done();
}

}  // namespace

Outcome move_money(Database& db, const User& clerk, const Value& card_id, int type, const Decimal& amount,
                   int acount) {
    Movement moved{kind_of(type), amount, acount};
    return transfer(db, clerk, card_id, moved, {}, [](const Decimal&) { return done(); });
}

Outcome top_up(Database& db, const User& clerk, const Value& card_id, int type, const Decimal& amount,
               Receipt& receipt) {
    Movement moved{kind_of(type), amount};
    return transfer(db, clerk, card_id, moved, "充值失败!", [&](const Decimal& balance) {
        if (type == movement::top_up_to_total.type) moved.amount = amount - balance;
        receipt = {moved.amount, balance + moved.amount, true};
        return done();
    });
}

Outcome withdraw(Database& db, const User& clerk, const Value& card_id, const Decimal& amount,
                 Receipt& receipt) {
    Movement moved{movement::withdrawal, amount};
    return transfer(db, clerk, card_id, moved, "取款失败!", [&](const Decimal& balance) {
        receipt = {amount, balance - amount, true};
        return is_covered(amount, balance);
    });
}

Decimal stored_balance(Database& db, const Value& card_id) {
    return stored_card(db, card_id)["amount"].decimal();
}

Outcome may_withdraw(Database& db, const Value& card_id, const Decimal& amount) {
    return is_covered(amount, stored_balance(db, card_id));
}

}  // namespace staffcard
