#include "staffcard/cards/card_return.h"

#include <algorithm>

#include "runtime/value/format.h"
#include "staffcard/cards/card_status.h"

namespace staffcard {
namespace {

// Only an overdrawn card is settled by the holder paying in.
Outcome is_refundable(const QString& userid, const QString& what, const Decimal& refund, const Decimal& held,
                      const Outcome::Place& field) {
    Outcome refused = done();
    if (refund > held)
        refused = holder_refusal(userid, "输入的实退押金或者实退余额超过可退额!\n输入的实退" + what + " " +
                                             yuan(refund) + " 超过可退" + what + " " + yuan(held));
    else if (refund < 0 && held >= 0)
        refused = holder_refusal(userid, "输入的实退" + what + "不能小于 0!");
    refused.place = field;
    return refused;
}

// What the card was read with no longer holds: the cursor goes to 读卡, where Enter reads it again, not to
// 退卡, which would be refused again.
Outcome read_again(Outcome refused) {
    refused.place = Outcome::Place::button("读卡");
    return refused;
}

Outcome within_limits(const Record& row, const Refund& refund, const RefundFields& fields) {
    const QString userid = row["userid"].text();
    if (const Outcome deposit =
            is_refundable(userid, "押金", refund.deposit, row["deposit"].decimal(), fields.deposit);
        !deposit)
        return deposit;
    return is_refundable(userid, "余额", refund.balance, row["amount"].decimal(), fields.balance);
}

// The ledger's rows of `card`, which it knows by the card's number, its holder and the moment it was made.
std::vector<Record> movements_of(Database& db, const Record& card, const QString& columns,
                                 const QString& condition) {
    const bool dated = !card["CardMakeDate"].is_null();
    Values of_card{card["cardno"], card["userid"]};
    if (dated) of_card.push_back(card["CardMakeDate"]);
    return db.query("select Type, " + columns + " from IC_INFO_DETAIL where CardNo = ? and UserID = ? and " +
                        (dated ? "CardMakeDate = ?" : "CardMakeDate is null") + " and " + condition +
                        " group by Type",
                    of_card);
}

}  // namespace

QString return_action(const Value& card_id) {
    return card_action(card_operation::returned, card_id);
}

// Of the balance paid back, what the card's movements told the cashier is paid back as they told it, and so
// is what the holder had paid of a balance that the card took over from his lost or stopped card. Money that
// nothing told of, from before the desks kept the holder's share with each movement, goes by the card's
// share. Money that left the card otherwise, to the tills or left on it unrefunded, left his part and the
// department's in the proportion that he paid: a share changed since then pays back no more than the return
// refunds, nor less than nothing.
Decimal personal_part(Database& db, const Record& card, const Decimal& refunded) {
    Decimal moved = card["carried_amount"].decimal(), told = card["carried_personal"].decimal();
    for (const Record& kind :
         movements_of(db, card, "sum(amount) as amount, sum(personal_amount) as personal",
                      "personal_amount is not null and Type in ('1', '2', '-1')")) {
        const int sign = kind["Type"].text() == "-1" ? -1 : 1;
        moved += sign * kind["amount"].decimal();
        told += sign * kind["personal"].decimal();
    }
    const Decimal personal = refunded >= moved || moved <= 0 ? told + personal_share(card, refunded - moved)
                                                             : (told * refunded / moved).rounded(2);
    return std::clamp(personal, std::min(refunded, Decimal(0)), std::max(refunded, Decimal(0)));
}

std::optional<PaidBack> paid_back(Database& db, const Value& card_id) {
    const Record card = stored_card(db, card_id);
    if (card["backstatus"] != card_operation::returned) return {};
    PaidBack paid;
    for (const Record& kind : movements_of(db, card, "sum(amount) as amount", "Type in ('-2', '-3')"))
        (kind["Type"].text() == "-2" ? paid.deposit : paid.balance) = kind["amount"].decimal();
    return paid;
}

Outcome may_return(Database& db, const Value& card_id, const Refund& refund, const RefundFields& fields,
                   Decimal& personal) {
    return check_in_steps(
        db, {"讯息", "退卡失败!"},
        [&] {
            const Record row = stored_card(db, card_id);
            if (row["backstatus"] == card_operation::returned)
                return holder_refusal(row["userid"].text(), "该卡已经退卡,无需再退!");
            if (const Outcome allowed = within_limits(row, refund, fields); !allowed) return allowed;
            personal = personal_part(db, row, refund.balance);
            return done();
        },
        return_action(card_id));
}

Outcome return_card(Database& db, CardReader& reader, const User& clerk, const Value& card_id,
                    const Card& card, const Refund& refund, Returned& returned) {
    returned = {};
    if (card.userid.trimmed().isEmpty()) return refusal("讯息", "空卡,无需退卡!");
    const std::optional<Card> on_reader = reader.readcard(gi_port);
    if (!on_reader) return unreadable_card();
    if (Value(on_reader->userid) != card.userid || Value(on_reader->cardno) != card.cardno)
        return read_again(refusal("讯息", "你现在要退的卡不是刚才读卡用的卡!"));

    return transact_for_holder(
        db, card.userid, "取主表相关信息失败!",
        [&](QString& step) {
            const Record row = stored_card(db, card_id);
            // Read before another desk returned it, the row would be returned twice.
            if (row["backstatus"] == card_operation::returned)
                return holder_refusal(card.userid, "该卡已经退卡,无需再退!");
            const Decimal deposit = row["deposit"].decimal(), balance = row["amount"].decimal();
            // Asked again after the question, which may_return() asked at the fields.
            if (const Outcome allowed = within_limits(row, refund, {}); !allowed) return allowed;
            // Topped up at another desk since it was read, the card would be returned with money on it that
            // nobody has seen.
            if (refund.seen_balance && balance > *refund.seen_balance)
                return read_again(
                    holder_refusal(card.userid, "卡上余额已变为" + balance.text() + ",请重新读卡!"));
            // The holder's category changed at another desk: the cashier would pay back by the old share.
            if (refund.seen_share && row["pay_user"].decimal() != *refund.seen_share)
                return read_again(holder_refusal(
                    card.userid, "卡上个人负担已变为" + format(row["pay_user"], "0%") + ",请重新读卡!"));

            step = "更新卡主资料到数据库失败!";
            const Stamp stamp{clerk.name, db.now()};
            db.update("IC_INFO_MAIN",
                      {{"amount", balance - refund.balance},
                       {"deposit", deposit - refund.deposit},
                       {"CardStatus", card_status::finished},
                       {"backstatus", card_operation::returned},
                       {"backdate", stamp.when}},
                      "id = ?", {card_id});
            const qint64 acount = row["acount"].integer();
            step = "写退押金资料到数据库失败!";
            if (refund.deposit != 0)
                book_movement(db, row, {movement::deposit_refund, refund.deposit, acount}, stamp);
            step = "写退余额资料到数据库失败!";
            returned.personal = personal_part(db, row, refund.balance);
            if (refund.balance != 0)
                book_movement(db, row,
                              {.kind = movement::balance_refund,
                               .amount = refund.balance,
                               .acount = acount,
                               .personal = returned.personal},
                              stamp);
            log_card_operation(db, row, card_operation::returned, card_operation::returned, stamp, step);
            db.stores(holder_words(row["username"], card.userid) + "退卡，退余额 " + yuan(refund.balance) +
                      "，其中应退个人支付 " + yuan(returned.personal) + "，退押金 " + yuan(refund.deposit));
            // The holder of a finished card may well have a live one.
            if (card_status::is_live_code(row["CardStatus"].text()))
                set_holder_status(db, card.userid, card_status::finished, step);
            // An older row of a card that has been issued again to its holder: the card itself is in use.
            returned.clear_card =
                !db.exists(QString("select 1 from IC_INFO_MAIN where cardno = ? and userid = ? and id <> ? "
                                   "and ") +
                               card_status::is_live,
                           {card.cardno, card.userid, card_id});
            return done();
        },
        return_action(card_id));
}

Outcome cancel_card(Database& db, CardReader& reader, const User& clerk, const QString& userid,
                    Cancelling how) {
    const bool with_card = how == Cancelling::with_card;
    if (!with_card && how != Cancelling::without_card) return silent_refusal();
    if (with_card && !reader.readcard(gi_port)) return unreadable_card();
    const movement::Kind kind = with_card ? movement::cancelled_with_card : movement::cancelled_without_card;

    return transact_for_holder(db, userid, "取主表ID失败!", [&](QString& step) {
        const OneRow live = db.one_row(
            QString("select * from IC_INFO_MAIN where userid = ? and ") + card_status::is_live, {userid});
        if (!live.record) return failure(live.many ? "该用户有多张未注销的卡" : "该用户没有未注销的卡");
        const Record& card = *live.record;

        step = "更新卡主资料到数据库失败!";
        db.update(
            "IC_INFO_MAIN",
            {{"amount", 0}, {"acount", 0}, {"CardStatus", card_status::finished}, {"cardkind", kind.note}},
            "id = ?", {card["id"]});
        step = "写卡明细资料到数据库失败!";
        const Stamp stamp{clerk.name, db.now()};
        book_movement(db, card,
                      {.kind = kind,
                       .amount = -card["amount"].decimal(),
                       .acount = -card["acount"].integer(),
                       .with_shares = false},
                      stamp);
        log_card_operation(db, card, card_operation::cancelled, kind.note, stamp, step);
        set_holder_status(db, userid, card_status::finished, step);
        db.stores(holder_words(card["username"], userid) + card_operation::cancelled + "，卡号 " +
                  card["cardno"].text() + "，注销余额 " + yuan(card["amount"].decimal()));
        return done();
    });
}

}  // namespace staffcard
