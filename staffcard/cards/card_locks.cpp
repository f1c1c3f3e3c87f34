/*
 * Moves a card between in use and lost or stopped in one transaction, where the holder's row and
 * the log follow only if the register still had the expected status.
 */
#include "staffcard/cards/card_locks.h"

namespace staffcard {

Outcome change_lock(Database& db, const CardLock& kind, Locking what, const Value& card_id,
                    const QString& userid, const QString& operator_name) {
    const bool locks = what == Locking::lock;
    // A `what` outside the enum ends here too, as `locks` being false would otherwise pass for an
    // unlock.
    if (card_id.is_null() || userid.trimmed().isEmpty() || (!locks && what != Locking::unlock)) return done();
    const CardLock::Change& change = locks ? kind.lock : kind.unlock;
    const char* from = locks ? card_status::in_use : kind.status;
    const char* to = locks ? kind.status : card_status::in_use;

    return transact_for_holder(db, userid, change.failure_text, [&](QString& step) {
        // Unlocking beside another card in use would leave the holder with two.
        if (!locks && db.exists("select 1 from IC_INFO_MAIN where userid = ? and CardStatus = ? and id <> ?",
                                {userid, card_status::in_use, card_id}))
            return holder_refusal(userid, "该用户可能已经重新发卡了,不能解锁! ");
        const Stamp stamp{operator_name, db.now()};
        // The old status in the condition catches a change made meanwhile: no row matches, and the
        // refusal comes before the other writes.
        if (db.update("IC_INFO_MAIN", {{"CardStatus", to}, {change.date_column, stamp.when}},
                      "id = ? and userid = ? and CardStatus = ?", {card_id, userid, from}) == 0)
            return holder_refusal(
                userid, locks ? "资料可能已经改变，请重新读取! " : "该用户可能已经被解锁了,不能解锁! ");
        set_holder_status(db, userid, to, step);
        const Record card = stored_card(db, card_id);
        log_card_operation(db, card, change.operation, change.operation, stamp, step);
        db.stores(holder_words(card["username"], userid) + change.operation + "，卡号 " +
                  card["cardno"].text());
        return done();
    });
}

}  // namespace staffcard
