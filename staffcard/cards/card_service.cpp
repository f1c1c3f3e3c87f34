#include "staffcard/cards/card_service.h"

#include "staffcard/cards/card_money.h"

namespace staffcard {

bool n_iccard::of_moneycard(const Value& card_id, int acount, const Decimal& amount, int type,
                            QString& ref_msg) const {
    const Outcome outcome = move_money(sqlca(), current_user(), card_id, type, amount, acount);
    ref_msg = outcome.refusal.text + outcome.reason;
    return bool(outcome);
}

bool n_iccard::of_makecard(const CardIssue& issue) const {
    return reported(issue_card(sqlca(), *connect_card_reader(), current_user(), issue));
}

bool n_iccard::of_makecard_money(const CardIssue& issue, const PreCharge& charge) const {
    return reported(issue_card(sqlca(), *connect_card_reader(), current_user(), issue, charge));
}

bool n_iccard::of_hangupcard(const Value& card_id, const QString& userid, const QString& opename,
                             Locking what) const {
    return reported(change_lock(sqlca(), card_loss, what, card_id, userid, opename));
}

bool n_iccard::of_stopcard(const Value& card_id, const QString& userid, const QString& opename,
                           Locking what) const {
    return reported(change_lock(sqlca(), card_stop, what, card_id, userid, opename));
}

bool n_iccard::of_clearcard(const QString& userid, Cancelling how) const {
    return reported(cancel_card(sqlca(), *connect_card_reader(), current_user(), userid, how));
}

bool n_iccard::of_backcard(const Value& card_id, const Card& card, const Refund& refund,
                           Decimal* personal) const {
    Returned returned;
    const Outcome outcome =
        return_card(sqlca(), *connect_card_reader(), current_user(), card_id, card, refund, returned);
    // Also what a return in doubt would have paid back.
    if (personal) *personal = returned.personal;
    if (!reported(outcome)) return false;
    // The money has been paid out, so the return stands. A card that is left written can still be issued.
    if (returned.clear_card && !of_writecard("")) tell("讯息", "【卡上信息未清除】!");
    return true;
}

bool n_iccard::reported(const Outcome& outcome) const {
    // A failure is told with its step and its reason: a bare "失败" after it would be the last word the
    // clerk sees, without the reason.
    told_all_ = outcome.reason_says_all || outcome.kind == Outcome::Kind::failed;
    repeated_ = outcome.repeats_stored;
    return report_steps(outcome);
}

}  // namespace staffcard
