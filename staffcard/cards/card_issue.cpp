#include "staffcard/cards/card_issue.h"

#include "runtime/value/format.h"

#include "staffcard/cards/card_books.h"
#include "staffcard/cards/card_return.h"
#include "staffcard/cards/card_status.h"

namespace staffcard {
namespace {

Outcome may_issue(Database& db, const Card& card, const QString& userid) {
    // Told to cancel the card on the reader first, a cashier would cancel the holder's own card in use,
    // money and all.
    const QString in_use =
        db.scalar("select cardno from IC_INFO_MAIN where userid = ? and CardStatus = ? order by id",
                  {userid, card_status::in_use})
            .text();
    if (!in_use.isEmpty() && card.userid == userid)
        return holder_refusal(
            userid, "该用户已经发过卡,且卡【在用】! 读卡器上的卡 " + in_use + " 就是他在用的卡,不用再制卡。");
    for (const auto& [table, title] : {std::pair("BA_user", "讯息1"), std::pair("IC_INFO_MAIN", "讯息2")}) {
        const auto live =
            QString("select 1 from %1 where userid = ? and %2").arg(table, card_status::is_live);
        if (!card.is_blank() && db.exists(live, {card.userid}))
            return refusal(title, "卡上已经有信息,不能发卡!请先注销! 卡上用户编号: " + card.userid);
    }
    if (!in_use.isEmpty())
        return holder_refusal(userid, "该用户已经发过卡,且卡【在用】! 在用卡号: " + in_use);
    // A card whose holder's id has been wiped is still his while its number is live for him. Given to
    // another, its meals and money would be booked to both.
    const auto holders = db.query(QString("select userid, username from IC_INFO_MAIN where cardno = ? and "
                                          "userid <> ? and ") +
                                      card_status::is_live + " order by id limit 1",
                                  {card.cardno, userid});
    if (!holders.empty())
        return refusal("讯息2", "卡号 " + card.cardno + " 是 " + holders.front()["username"].text() + "(" +
                                    holders.front()["userid"].text() + ") 在用的卡,不能发给其他人!");
    return done();
}

Value register_card(Database& db, const QString& cardno, const CardIssue& issue, const Stamp& stamp) {
    const Value deptname = db.scalar("select deptname from BA_depart where deptid = ?", {issue.deptid});
    const Value kindname =
        db.scalar("select userkindname from BA_userkind where userkindid = ?", {issue.userkindid});
    return db.insert("IC_INFO_MAIN",
                     {{"cardno", cardno},
                      {"CardMakeDate", stamp.when},
                      {"userid", issue.userid},
                      {"username", issue.username},
                      {"CardStatus", card_status::in_use},
                      {"deptid", issue.deptid},
                      {"deptname", deptname.or_else(issue.deptname)},
                      {"Userkindid", issue.userkindid},
                      {"Userkindname", kindname.or_else(issue.userkindname)},
                      {"cost", issue.cost},
                      {"deposit", issue.deposit},
                      {"limitedtimes", issue.limitedtimes},
                      {"createuser", stamp.clerk},
                      {"createdate", stamp.when},
                      {"note", ""},
                      {"cardkind", issue.cardkind}},
                     "id");
}

void give_category_shares(Database& db, const Value& card_id, const QString& userkindid) {
    const auto share = [&](const QString& column) {
        return db.scalar("select " + column + " from BA_userkind where userkindid = ?", {userkindid})
            .or_else(0);
    };
    db.update("IC_INFO_MAIN",
              {{"price", 0}, {"pay_user", share("pay_user")}, {"pay_depart", share("pay_depart")}}, "id = ?",
              {card_id});
}

void book_unless_empty(Database& db, const Record& card, const Movement& moved, const Stamp& stamp) {
    if (moved.amount != 0 || moved.acount != 0) book_movement(db, card, moved, stamp);
}

// The money on a stopped or lost card is still the holder's; of finished cards only the use count is.
Movement carry_over(Database& db, const Record& card, QString& step) {
    const QString replaced = QString("userid = ? and ") + card_status::is_stopped_or_lost;
    step = "查询原来的余额失败!";
    const OneRow old = db.one_row("select * from IC_INFO_MAIN where " + replaced, {card["userid"]});
    if (old.many) throw Error("该用户有多张挂失或停用的卡");

    if (!old.record) {
        step = "查询原来的刷卡次数失败!";
        const Value uses =
            db.scalar("select max(usetimes) from IC_INFO_MAIN where userid = ? and CardStatus = ?",
                      {card["userid"], card_status::finished});
        step = "转原来的刷卡次数到新卡失败!";
        db.update("IC_INFO_MAIN", {{"usetimes", uses.or_else(0)}}, "id = ?", {card["id"]});
        return {movement::carried_over};
    }
    const Record& before = *old.record;
    const Movement carried{movement::carried_over, before["amount"].decimal(), before["acount"].integer()};
    step = "转原来的余额到新卡失败!";
    move_balances(db, card, carried);
    // Returned, the new card pays back what the holder paid of this money, as the old one would have.
    db.update("IC_INFO_MAIN",
              {{"usetimes", before["usetimes"]},
               {"carried_amount", carried.amount},
               {"carried_personal", personal_part(db, before, carried.amount)}},
              "id = ?", {card["id"]});
    step = "将原来的 挂失卡/停用卡 注销失败!";
    db.update("IC_INFO_MAIN",
              {{"CardStatus", card_status::finished}, {"acount", 0}, {"amount", 0}, {"note", "新卡代替"}},
              replaced, {card["userid"]});
    return carried;
}

void record_issue(Database& db, const QString& cardno, const CardIssue& issue,
                  const std::optional<PreCharge>& charge, const User& clerk, QString& step) {
    step = "写发卡资料到数据库失败!";
    const Stamp stamp{clerk.name, db.now()};
    const Value card_id = register_card(db, cardno, issue, stamp);
    // What the holder pays of each meal and top-up is his category's, whichever window issues the card.
    give_category_shares(db, card_id, issue.userkindid);
    step = "查询发卡信息失败!";
    Record card = stored_card(db, card_id);
    const QString operation = issue.logged_as.isEmpty() ? issue.cardkind : issue.logged_as;
    log_card_operation(db, card, operation, operation, stamp, step);

    if (charge) {
        step = "写卡预充值资料到数据库失败!";
        const Movement charged{movement::pre_charge, charge->amount, charge->acount};
        move_balances(db, card, charged);
        book_unless_empty(db, card, charged, stamp);
        card = stored_card(db, card_id);
    }
    const Movement carried = carry_over(db, card, step);
    step = "写原来的余额到新卡明细资料失败!";
    if (charge) book_unless_empty(db, card, carried, stamp);
    set_holder_status(db, issue.userid, card_status::in_use, step);
    // What the cashier takes for it, as the window that issues it says.
    const Decimal deposit = issue.deposit.decimal(), cost = issue.cost.decimal();
    db.stores(holder_words(issue.username, issue.userid) + "制卡，应收押金 " + yuan(deposit) + "、工本费 " +
              yuan(cost) + "，共 " + yuan(deposit + cost) + "，卡号 " + cardno +
              (charge ? "，预充值 " + yuan(charge->amount) : QString()));
}

}  // namespace

Outcome issue_card(Database& db, CardReader& reader, const User& clerk, const CardIssue& issue,
                   const std::optional<PreCharge>& charge) {
    if (charge && (charge->acount < 0 || charge->amount < 0)) return refusal("讯息", "预充值不能小于0!");
    const std::optional<Card> card = reader.readcard(gi_port);
    if (!card) return unreadable_card();

    std::optional<QString> written_number;
    const Outcome outcome = transact_for_holder(
        db, issue.userid, "查询发卡信息失败!",
        [&](QString& step) {
            if (const Outcome allowed = may_issue(db, *card, issue.userid); !allowed) return allowed;
            written_number = reader.writecard(gi_port, issue.userid);
            if (!written_number) return silent_refusal();
            record_issue(db, *written_number, issue, charge, clerk, step);
            return done();
        },
        card_action(card_operation::issued, issue.userid));
    // Left with the id of a holder who has a lost card, this card would be refused at every further try.
    // But an issue whose commit is in doubt may yet prove stored, and its card must then not be blank.
    if (!outcome && written_number && !outcome.reason_says_all) reader.writecard(gi_port, card->userid);
    return outcome;
}

}  // namespace staffcard
