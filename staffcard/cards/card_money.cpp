#include "staffcard/cards/card_money.h"

#include <QUuid>
#include <algorithm>

#include "runtime/datawindow/cell_text.h"
#include "runtime/value/format.h"
#include "staffcard/cards/card_return.h"
#include "staffcard/cards/card_status.h"

namespace staffcard {
namespace {

movement::Kind kind_of(int type) {
    for (const movement::Kind& kind : {movement::top_up, movement::top_up_to_total, movement::withdrawal})
        if (kind.type == type) return kind;
    return {type, " "};
}

// What `press` booked on `card` already, if anything.
std::optional<Record> booked_by(Database& db, const Record& card, const QString& press) {
    if (press.isEmpty()) return {};
    return db
        .one_row(
            "select amount, personal_amount from IC_INFO_DETAIL where press = ? and CardNo = ? and "
            "UserID = ?",
            {press, card["cardno"], card["userid"]})
        .record;
}

// Not run because it repeats the press that proved stored after a broken line: the receipt is of what that
// press booked, and the card's balance as stored, for the window to show as after a success.
void learn_what_was_booked(Database& db, const Outcome& outcome, const Value& card_id, const QString& press,
                           Receipt& receipt) {
    if (!outcome.repeats_stored) return;
    if (const auto booked = booked_receipt(db, card_id, press)) receipt = *booked;
}

// Every refusal or failure of its own begins with `failed`. `settle` sees the stored card first, and may
// change the movement or refuse it.
Outcome transfer(Database& db, const User& clerk, const Value& card_id, Movement& moved,
                 const QString& failed, Receipt& receipt,
                 const std::function<Outcome(const Record& card)>& settle, bool named = true) {
    const QString action = named ? money_action(card_id, moved.kind.type, moved.amount) : QString();
    if (named && moved.press.isEmpty()) moved.press = db.press_for(action);
    const Outcome outcome = transact_in_steps(
        db, {"讯息", failed + "写卡主资料到数据库失败!"},
        [&](Notice& step) {
            const auto card = db.one_row("select * from IC_INFO_MAIN where id = ? and CardStatus = ?",
                                         {card_id, card_status::in_use})
                                  .record;
            if (!card) return refusal("讯息", failed + "不是在用卡,不能充值取款!");
            // Stored while the desk was not told so, the press would book the card a second time.
            if (const auto booked = booked_by(db, *card, moved.press)) {
                receipt = {(*booked)["amount"].decimal(), (*card)["amount"].decimal(),
                           (*booked)["personal_amount"].decimal(), true, true};
                db.found_stored_before();
                return refusal("讯息", "这一笔已经记账(本次" + QString(moved.kind.note) + ": " +
                                           yuan(receipt.moved) + "),没有重复记账!");
            }
            const Decimal asked = moved.amount;
            if (const Outcome settled = settle(*card); !settled) return settled;
            if (receipt.was_tried) moved.personal = receipt.personal;
            if (named)
                db.stores(movement_words(
                    holder_words((*card)["username"], (*card)["userid"]),
                    moved.kind.type > 0 ? "充值" : "取款", moved.amount, moved.personal.value_or(0),
                    moved.kind.type == movement::top_up_to_total.type ? std::optional(asked) : std::nullopt));
            move_balances(db, *card, moved);
            step.text = failed + "写卡明细资料到数据库失败!";
            book_movement(db, *card, moved, {clerk.name, db.now()});
            return done();
        },
        action);
    learn_what_was_booked(db, outcome, card_id, moved.press, receipt);
    return outcome;
}

// The cashier takes or pays the holder's share by the shares that are booked with the movement, which
// another desk may have changed since the card was read.
Receipt receipt_of(const Record& card, const Decimal& moved, const Decimal& balance) {
    return {moved, balance, personal_share(card, moved), true};
}

// What the holder is paid back of his own money when `taken` leaves `card`: by the card's share, but, by a
// share changed since the money came, never the department's part of it, nor so little that more of his
// stays on the card than is left.
Decimal own_paid_back(Database& db, const Record& card, const Decimal& taken, const Decimal& by_share) {
    const Decimal balance = card["amount"].decimal();
    if (taken <= 0 || taken > balance) return by_share;
    const Decimal own = personal_part(db, card, balance);
    return std::clamp(by_share, std::max(own - (balance - taken), Decimal(0)), std::min(own, taken));
}

// The list may show a balance from before the tills or another desk took from it. The refusal carries the
// field of the amount, if the clerk typed one.
Outcome is_covered(const Decimal& amount, const Decimal& balance, const Outcome::Place& amount_field) {
    return amount > balance ? refusal_at(amount_field, "讯息", "余额不足! 卡上余额: " + yuan(balance))
                            : done();
}

}  // namespace

Outcome move_money(Database& db, const User& clerk, const Value& card_id, int type, const Decimal& amount,
                   int acount) {
    Movement moved{kind_of(type), amount, acount};
    Receipt nothing_told;
    return transfer(
        db, clerk, card_id, moved, {}, nothing_told, [](const Record&) { return done(); }, false);
}

Outcome top_up(Database& db, const User& clerk, const Value& card_id, int type, const Decimal& amount,
               Receipt& receipt, const QString& press) {
    Movement moved{.kind = kind_of(type), .amount = amount, .press = press};
    return transfer(db, clerk, card_id, moved, "充值失败!", receipt, [&](const Record& card) {
        const Decimal balance = card["amount"].decimal();
        if (type == movement::top_up_to_total.type) moved.amount = amount - balance;
        receipt = receipt_of(card, moved.amount, balance + moved.amount);
        if (const Outcome fits = keeps_within_limit(balance, moved.amount); !fits) return fits;
        // Topped up to a total below the balance, it takes money off as a withdrawal does.
        if (moved.amount < 0) receipt.personal = -own_paid_back(db, card, -moved.amount, -receipt.personal);
        return done();
    });
}

Outcome withdraw(Database& db, const User& clerk, const Value& card_id, const Decimal& amount,
                 Receipt& receipt, const QString& press) {
    Movement moved{.kind = movement::withdrawal, .amount = amount, .press = press};
    return transfer(db, clerk, card_id, moved, "取款失败!", receipt, [&](const Record& card) {
        const Decimal balance = card["amount"].decimal();
        receipt = receipt_of(card, amount, balance - amount);
        // Its refusal is told by the question before it (may_withdraw) or in a batch, by card.
        if (const Outcome covered = is_covered(amount, balance, {}); !covered) return covered;
        receipt.personal = own_paid_back(db, card, amount, receipt.personal);
        return done();
    });
}

QString money_action(const Value& card_id, int type, const Decimal& amount) {
    return card_action(kind_of(type).note, card_id, amount);
}

std::optional<Receipt> booked_receipt(Database& db, const Value& card_id, const QString& press) {
    const Record card = stored_card(db, card_id);
    const auto booked = booked_by(db, card, press);
    if (!booked) return {};
    return Receipt{(*booked)["amount"].decimal(), card["amount"].decimal(),
                   (*booked)["personal_amount"].decimal(), true, true};
}

Outcome keeps_within_limit(const Decimal& balance, const Decimal& amount) {
    const Decimal largest = largest_amount(2);
    if (balance + amount <= largest) return done();
    return refusal("讯息", "充值金额：卡上余额 " + yuan(balance) + " 加充值金额 " + yuan(amount) + " 是 " +
                               yuan(balance + amount) + "，超过了最多能记的 " + yuan(largest) +
                               "，以后一次取款取不完，不能充值!");
}

Decimal stored_balance(Database& db, const Value& card_id) {
    return stored_card(db, card_id)["amount"].decimal();
}

Outcome may_withdraw(Database& db, const Value& card_id, const Decimal& amount,
                     const Outcome::Place& amount_field, Receipt& receipt) {
    const QString action = money_action(card_id, movement::withdrawal.type, amount);
    const QString press = db.press_for(action);
    const Outcome outcome = check_in_steps(
        db, {"讯息", "取款失败!"},
        [&] {
            receipt.balance = stored_balance(db, card_id);
            return is_covered(amount, receipt.balance, amount_field);
        },
        action);
    learn_what_was_booked(db, outcome, card_id, press, receipt);
    return outcome;
}

QString new_press() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A top-up or withdrawal of a batch that an ended program left: the books hold what its press booked on the
// card, if anything; and a card that is not in use is not one that the batch would top up.
void find_card_presses_in_books() {
    find_presses_in_books_by(
        "card money",
        [](Database& db, const QString& name,
           const QString& token) -> std::optional<PressesInDoubt::InBooks> {
            const QStringList parts = name.split(' ');
            const movement::Kind kinds[] = {movement::top_up, movement::top_up_to_total,
                                            movement::withdrawal};
            const auto kind = std::ranges::find_if(
                kinds, [&](const movement::Kind& kind) { return parts[0] == kind.note; });
            bool is_number = false;
            const qint64 card_id = parts.value(1).toLongLong(&is_number);
            if (kind == std::end(kinds) || parts.size() != 3 || !is_number) return {};
            const auto card = db.one_row("select * from IC_INFO_MAIN where id = ?", {card_id}).record;
            if (!card) return PressesInDoubt::InBooks{.not_done = "账里没有这张卡"};
            if (const auto booked = booked_by(db, *card, token)) {
                const std::optional<Decimal> total =
                    kind->type == movement::top_up_to_total.type
                        ? Decimal::parse(QString(parts[2]).remove(QChar(0x2c)))
                        : std::nullopt;
                return PressesInDoubt::InBooks{
                    .stored = true,
                    .what = {movement_words(holder_words((*card)["username"], (*card)["userid"]),
                                            kind->type > 0 ? "充值" : "取款", (*booked)["amount"].decimal(),
                                            (*booked)["personal_amount"].decimal(), total)}};
            }
            if ((*card)["CardStatus"].text() != card_status::in_use)
                return PressesInDoubt::InBooks{.not_done = "不是在用卡，不能充值取款"};
            return PressesInDoubt::InBooks{};
        });
}

}  // namespace staffcard
