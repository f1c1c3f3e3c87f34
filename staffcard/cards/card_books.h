#pragma once

#include "host/session/session.h"
#include "staffcard/cards/card_reader.h"
#include "staffcard/cards/card_words.h"
#include "staffcard/common/steps.h"

// The steps that the card operations share. Each operation's outcome is for report_steps().
namespace staffcard {

// A transaction on a holder's card. `action` keeps `step` at the text that goes with a failure just then.
// `name` is as Database::transact's.
Outcome transact_for_holder(Database& db, const QString& userid, const QString& first_step,
                            const std::function<Outcome(QString& step)>& action, const QString& name = {});
Outcome holder_refusal(const QString& userid, const QString& text);
inline Outcome unreadable_card() {
    return refusal("讯息",
                   is_card_reader_set_up() ? "检查卡上原有信息出错! " + why_no_card() : no_card_reader());
}

// The name of an action on a card, by which the desk knows it again after a broken line, at whichever window
// it is pressed (Database::transact): what is done (a movement's kind, which tells the method, or an
// operation), to which card (for an issue, to which holder), and how much.
QString card_action(const QString& done, const Value& card, const std::optional<Decimal>& amount = {});

// "用户:张伟(000001) ", as a message about a holder's card begins.
QString holder_words(const Value& username, const Value& userid);
// What a movement of `moved` on the holder's card stores, of which the holder pays or is paid back
// `personal`, in the words by which he is told of it after a broken line or a start: "用户:张伟(000001) 充值
// 10.00，个人应支付 3.00"; a top-up to a `total`, "用户:张伟(000001) 充到指定总额 100.00，充值 70.00，个人应
// 支付 21.00". `act` is 充值 or 取款.
QString movement_words(const QString& holder, const QString& act, const Decimal& moved,
                       const Decimal& personal, const std::optional<Decimal>& total = {});

// The card's row in the register. Throws Error when there is none.
Record stored_card(Database& db, const Value& card_id);

// Who did it, and when. One stamp serves all rows of an operation.
struct Stamp {
    QString clerk;
    DateTime when;
};

struct Movement {
    movement::Kind kind;
    Decimal amount;
    qint64 acount = 0;
    bool with_shares = true;  // Whether the row takes the card's price and shares.
    // What the cashier is told that the holder pays or is paid back of it, where he is told.
    std::optional<Decimal> personal = {};
    QString press = {};  // The clerk's press that books it, where the desk draws one.
};

// The holder's share of `amount` on `card`, to the cent, as the cashier takes or pays it.
Decimal personal_share(const Record& card, const Decimal& amount);

// In both, `card` is as it was before the movement. The first changes the register, the second adds a row to
// the ledger.
void move_balances(Database& db, const Record& card, const Movement& moved);
void book_movement(Database& db, const Record& card, const Movement& moved, const Stamp& stamp);
void log_card_operation(Database& db, const Record& card, const QString& operation, const QString& note,
                        const Stamp& stamp, QString& step);
// A card issued to a driver may have no holder's row, and then nothing is written.
void set_holder_status(Database& db, const QString& userid, const char* status, QString& step);

}  // namespace staffcard
