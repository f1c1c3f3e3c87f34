#pragma once

#include "staffcard/cards/card_issue.h"
#include "staffcard/cards/card_locks.h"
#include "staffcard/cards/card_return.h"

namespace staffcard {

// The card operations as windows call them: on this desk's reader and database, for the user signed in.
class n_iccard {
public:
    // These three say nothing to the user. of_writecard() gives the card's number, and of_moneycard() the
    // reason why it is false in `ref_msg`.
    std::optional<Card> of_readcard() const { return connect_card_reader()->readcard(gi_port); }
    std::optional<QString> of_writecard(const QString& userid) const {
        return connect_card_reader()->writecard(gi_port, userid);
    }
    bool of_moneycard(const Value& card_id, int acount, const Decimal& amount, int type,
                      QString& ref_msg) const;

    // The others are true when it is done. They tell the user of a refusal or failure, but not of success.
    bool of_makecard(const CardIssue& issue) const;
    bool of_makecard_money(const CardIssue& issue, const PreCharge& charge) const;
    bool of_hangupcard(const Value& card_id, const QString& userid, const QString& opename,
                       Locking what) const;
    bool of_stopcard(const Value& card_id, const QString& userid, const QString& opename, Locking what) const;
    bool of_clearcard(const QString& userid, Cancelling how) const;
    // `personal` gets what the holder is paid back of his own money, as booked or as a return in doubt
    // would book it.
    bool of_backcard(const Value& card_id, const Card& card, const Refund& refund,
                     Decimal* personal = nullptr) const;

    // Whether the last of those failed in words that say all, such as a broken line's, which a window's own
    // "失败" would contradict, or failed with a reason, which that would bury.
    bool told_all() const { return told_all_; }
    // Whether the last was not done because it repeats the action that proved stored after a broken line,
    // which the window then shows as done.
    bool repeated() const { return repeated_; }

private:
    bool reported(const Outcome& outcome) const;

    mutable bool told_all_ = false;
    mutable bool repeated_ = false;
};

}  // namespace staffcard
