/*
 * Finds user numbers, carries a holder's changed department or kind over to his live card, and
 * explains why a card's number and user number do not match. A card's row has its own copies of
 * the department's name and of the kind's name and shares, so these must be rewritten along with
 * the ids. The number and the explanation are only read from the database; the change runs as one
 * transaction.
 */
#include "staffcard/cards/holders.h"

#include "staffcard/cards/card_reader.h"
#include "staffcard/cards/card_status.h"
#include "staffcard/common/steps.h"

namespace staffcard {

QString wf_get_maxuserid(Database& db, HolderId which) {
    QString highest;
    // Padding makes the order of text that of numbers, up to six digits: "99" becomes "000099",
    // which sorts below "000100".
    for (const QString& userid : db.texts("select userid from BA_user"))
        highest = std::max(highest, userid.rightJustified(6, '0'));
    if (highest.isEmpty()) return "000001";
    // The comparison adds 1 for HolderId::next and 0 otherwise: "000041" gives "000042" or
    // "000041".
    return QString::number(highest.toLongLong() + (which == HolderId::next)).rightJustified(6, '0').right(6);
}

Outcome wf_update_deptid(Database& db, const QString& userid, const Value& deptid, const Value& userkindid,
                         QString& changes) {
    const QString live_cards = QString("userid = ? and ") + card_status::is_live;
    const auto has_changed = [&](const QString& column, const Value& now) {
        const Value on_card =
            db.scalar("select " + column + " from IC_INFO_MAIN where " + live_cards, {userid});
        // A blank value on the card or a null new one counts as no change, so neither is
        // overwritten nor announced.
        return !on_card.is_blank() && !now.is_null() && on_card.text() != now.text();
    };

    changes.clear();
    const Outcome outcome =
        transact_in_steps(db, {"讯息", "更新发卡信息上的部门失败! "}, [&](Notice& failed) {
            if (has_changed("deptid", deptid)) {
                const Value name = db.scalar("select deptname from BA_depart where deptid = ?", {deptid});
                db.update("IC_INFO_MAIN", {{"deptid", deptid}, {"deptname", name}}, live_cards, {userid});
                changes += "此用户: " + userid + " 变更了部门! 卡信息自动变更!";
            }
            // Replaced before the second half starts, so that a failure there is not told as one
            // of the department.
            failed.text = "更新卡信息上的用户类型失败! ";
            if (has_changed("userkindid", userkindid)) {
                const auto of_kind = [&](const QString& what) {
                    return db.scalar("select " + what + " from BA_userkind where userkindid = ?",
                                     {userkindid});
                };
                // A kind without shares puts 0 on the card, not null.
                db.update("IC_INFO_MAIN",
                          {{"userkindid", userkindid},
                           {"userkindname", of_kind("userkindname")},
                           {"pay_user", of_kind("coalesce(pay_user, 0)")},
                           {"pay_depart", of_kind("coalesce(pay_depart, 0)")}},
                          live_cards, {userid});
                changes += "此用户: " + userid + " 变更了用户类型! 卡信息自动变更!";
            }
            return done();
        });
    // The department's sentence may already be in `changes` when the kind's update fails.
    if (!outcome) changes.clear();
    return outcome;
}

QString unpaired_card(Database& db, const QString& cardno, const QString& userid) {
    // A row of any status is enough, so a finished card still counts as paired.
    if (db.exists("select 1 from IC_INFO_MAIN where cardno = ? and userid = ?", {cardno, userid})) return {};
    // A number can have rows of several holders: the live one is named first, then the newest.
    // With row 5 live and row 9 finished, row 5 is taken.
    const auto holders =
        db.query(QString("select userid, username from IC_INFO_MAIN where cardno = ? order by case when ") +
                     card_status::is_live + " then 0 else 1 end, id desc limit 1",
                 {cardno});
    // The clerk mends the card file, or takes another card, and must know which file it is.
    const QString carried = "卡上的用户编号是 " + userid, read = card_file() + " 里，";
    if (holders.empty())
        return read + "发卡资料里没有卡号 " + cardno + " 的卡（" + carried + "），不能使用这张卡!";
    return read + "卡号 " + cardno + " 在发卡资料里是 " + holders.front()["username"].text() + "(" +
           holders.front()["userid"].text() + ") 的卡，" + carried + "，两者不符，不能使用这张卡!";
}

}  // namespace staffcard
