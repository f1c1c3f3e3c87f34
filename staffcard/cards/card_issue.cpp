#include "staffcard/cards/card_issue.h"

#include "staffcard/cards/card_status.h"
#include "staffcard/common/steps.h"

namespace staffcard {
namespace {

Outcome may_issue(Database& db, const Card& card, const QString& userid) {
    for (const auto& [table, title] : {std::pair("BA_user", "讯息1"), std::pair("IC_INFO_MAIN", "讯息2")}) {
        const auto live =
            QString("select 1 from %1 where userid = ? and %2").arg(table, card_status::is_live);
        if (!card.is_blank() && db.exists(live, {card.userid}))
            return refusal(title, "卡上已经有信息,不能发卡!请先注销! 卡上用户编号: " + card.userid);
    }
    if (db.exists("select 1 from IC_INFO_MAIN where userid = ? and CardStatus = ?",
                  {userid, card_status::in_use}))
        return refusal("讯息: " + userid, "该用户已经发过卡,且卡【在用】! ");
    return done();
}

Value register_card(Database& db, const QString& cardno, const CardIssue& issue, const User& clerk,
                    DateTime now) {
    const Value deptname = db.scalar("select deptname from BA_depart where deptid = ?", {issue.deptid});
    const Value kindname =
        db.scalar("select userkindname from BA_userkind where userkindid = ?", {issue.userkindid});
    return db.insert("IC_INFO_MAIN",
                     {{"cardno", cardno},
                      {"CardMakeDate", now},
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
                      {"createuser", clerk.name},
                      {"createdate", now},
                      {"note", ""},
                      {"cardkind", issue.cardkind}},
                     "id");
}

// The money on a stopped or lost card is still the holder's; of finished cards only the use count is.
void carry_over(Database& db, const Value& card_id, const QString& userid, QString& failure_text) {
    const QString replaced = QString("userid = ? and ") + card_status::is_stopped_or_lost;
    failure_text = "查询原来的余额失败!";
    const OneRow old =
        db.one_row("select acount, amount, usetimes from IC_INFO_MAIN where " + replaced, {userid});
    if (old.many) throw Error("该用户有多张挂失或停用的卡");

    if (old.record) {
        const Record& card = *old.record;
        failure_text = "转原来的余额到新卡失败!";
        db.update("IC_INFO_MAIN",
                  {{"acount", card["acount"]}, {"amount", card["amount"]}, {"usetimes", card["usetimes"]}},
                  "id = ?", {card_id});
        failure_text = "将原来的 挂失卡/停用卡 注销失败!";
        db.update("IC_INFO_MAIN",
                  {{"CardStatus", card_status::finished}, {"acount", 0}, {"amount", 0}, {"note", "新卡代替"}},
                  replaced, {userid});
    } else {
        failure_text = "查询原来的刷卡次数失败!";
        const Value uses =
            db.scalar("select max(usetimes) from IC_INFO_MAIN where userid = ? and CardStatus = ?",
                      {userid, card_status::finished});
        failure_text = "转原来的刷卡次数到新卡失败!";
        db.update("IC_INFO_MAIN", {{"usetimes", uses.or_else(0)}}, "id = ?", {card_id});
    }
}

}  // namespace

Outcome issue_card(Database& db, CardReader& reader, const User& clerk, const CardIssue& issue) {
    const std::optional<Card> card = reader.readcard(gi_port);
    if (!card) return refusal("讯息", "检查卡上原有信息出错!");

    std::optional<QString> written_number;
    const Outcome outcome =
        transact_in_steps(db, {"讯息: " + issue.userid, "查询发卡信息失败!"}, [&](Notice& failed) {
            if (const Outcome allowed = may_issue(db, *card, issue.userid); !allowed) return allowed;
            written_number = reader.writecard(gi_port, issue.userid);
            if (!written_number) return silent_refusal();

            failed.text = "写发卡资料到数据库失败!";
            const DateTime now = db.now();
            const Value card_id = register_card(db, *written_number, issue, clerk, now);
            failed.text = "记录日志失败!";
            log_card_operation(db, card_id, issue.cardkind, issue.cardkind, clerk.name, now);
            carry_over(db, card_id, issue.userid, failed.text);
            failed.text = "更新用户信息表的发卡状态失败!";
            db.update("BA_user", {{"CardStatus", card_status::in_use}}, "userid = ?", {issue.userid});
            return done();
        });
    // Left with the id of a holder who has a lost card, this card would be refused at every further try.
    if (!outcome && written_number) reader.writecard(gi_port, card->userid);
    return outcome;
}

void log_card_operation(Database& db, const Value& card_id, const QString& operation, const QString& note,
                        const QString& operator_name, DateTime when) {
    const Record card = db.query("select * from IC_INFO_MAIN where id = ?", {card_id}).at(0);
    Fields line{{"OperStatus", operation}, {"OperName", operator_name}, {"OperDate", when}, {"note", note}};
    for (const char* column : {"CardNo", "CardMakeDate", "UserId", "UserName", "DeptID", "DeptName"})
        line.push_back({column, card[column]});
    db.insert("IC_OperLog", line);
}

}  // namespace staffcard
