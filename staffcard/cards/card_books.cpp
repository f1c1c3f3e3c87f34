/*
 * Holds what the card operations are built from: the transaction wrapper, the texts told to the
 * clerk, and the writes to register, ledger and operation log. An operation reads a card with
 * stored_card and hands that same row to move_balances and book_movement, which both count from
 * the balances before the movement. Helpers that take `step` set it just before they write, so a
 * failure there is told in their words.
 */
#include "staffcard/cards/card_books.h"

#include "runtime/value/format.h"

namespace staffcard {
namespace {

// Each name serves as both source and target column, so it must exist in both tables.
void copy_columns(const Record& card, std::initializer_list<const char*> columns, Fields& row) {
    for (const char* column : columns) row.push_back({column, card[column]});
}

void copy_holder(const Record& card, Fields& row) {
    copy_columns(card, {"CardNo", "CardMakeDate", "UserID", "UserName", "DeptID", "DeptName"}, row);
}

}  // namespace

Outcome transact_for_holder(Database& db, const QString& userid, const QString& first_step,
                            const std::function<Outcome(QString& step)>& action, const QString& name) {
    // The action gets only the notice's text to change; the title with the holder's id stays
    // through all steps.
    return transact_in_steps(
        db, holder_refusal(userid, first_step).refusal, [&](Notice& failed) { return action(failed.text); },
        name);
}

// With an amount the name has three parts split by spaces, which find_card_presses_in_books takes
// apart again, so the format must change in both places.
QString card_action(const QString& done, const Value& card, const std::optional<Decimal>& amount) {
    return done + ' ' + card.text() + (amount ? ' ' + yuan(*amount) : QString());
}

QString holder_words(const Value& username, const Value& userid) {
    return "用户:" + username.text() + '(' + userid.text() + ") ";
}

QString movement_words(const QString& holder, const QString& act, const Decimal& moved,
                       const Decimal& personal, const std::optional<Decimal>& total) {
    // Told as a top-up by the amount, a top-up to a total would read as the very press of that amount.
    const QString to_total = "充到指定总额" + (total ? ' ' + yuan(*total) : QString()) + "，";
    // A top-up to 100.00 on a balance of 130.00 moves -30.00, told as 取出 30.00 with both signs
    // dropped.
    if (act == "充值" && moved < 0)
        return holder + to_total + "取出 " + yuan(moved.abs()) + "，退还个人 " + yuan(personal.abs());
    return holder + (total ? to_total : QString()) + act + " " + yuan(moved) + "，个人应支付 " +
           yuan(personal);
}

Outcome holder_refusal(const QString& userid, const QString& text) {
    return refusal("讯息: " + userid, text);
}

Record stored_card(Database& db, const Value& card_id) {
    const auto card = db.one_row("select * from IC_INFO_MAIN where id = ?", {card_id}).record;
    if (!card) throw Error("没有这张卡的发卡资料");
    return *card;
}

Decimal personal_share(const Record& card, const Decimal& amount) {
    // With a `pay_user` of 0.3, 9.99 gives 2.997, rounded to 3.00.
    return (card["pay_user"].decimal() * amount).rounded(2);
}

void move_balances(Database& db, const Record& card, const Movement& moved) {
    // The kind gives the sign, so a withdrawal's amount is positive. A negative top-up to a total
    // still lowers the balance: 130 + 1 * -30 = 100.
    const int direction = moved.kind.type > 0 ? 1 : -1;
    // Writes sums worked out from `card`, not increments, so a second movement needs the row read
    // anew, as record_issue does.
    db.update("IC_INFO_MAIN",
              {{"amount", card["amount"].decimal() + direction * moved.amount},
               {"acount", card["acount"].integer() + direction * moved.acount}},
              "id = ?", {card["id"]});
}

void book_movement(Database& db, const Record& card, const Movement& moved, const Stamp& stamp) {
    Fields row{{"Type", QString::number(moved.kind.type)},
               {"Note", moved.kind.note},
               {"amount", moved.amount},
               {"acount", moved.acount},
               {"amount_now", card["amount"].decimal()},
               {"acount_now", card["acount"].integer()},
               {"TradeDate", stamp.when},
               {"OperDate", stamp.when},
               {"OperUser", stamp.clerk}};
    copy_holder(card, row);
    copy_columns(card, {"Userkindid", "Userkindname"}, row);
    if (moved.with_shares) copy_columns(card, {"price", "pay_user", "pay_depart"}, row);
    if (moved.personal) row.push_back({"personal_amount", *moved.personal});
    // booked_by finds a repeated press by this value together with the card number and user id
    // that copy_holder adds.
    if (!moved.press.isEmpty()) row.push_back({"press", moved.press});
    db.insert("IC_INFO_DETAIL", row);
}

void log_card_operation(Database& db, const Record& card, const QString& operation, const QString& note,
                        const Stamp& stamp, QString& step) {
    step = "记录日志失败!";
    Fields row{
        {"OperStatus", operation}, {"OperName", stamp.clerk}, {"OperDate", stamp.when}, {"note", note}};
    copy_holder(card, row);
    db.insert("IC_OperLog", row);
}

void set_holder_status(Database& db, const QString& userid, const char* status, QString& step) {
    step = "更新用户信息表的发卡状态失败!";
    db.update("BA_user", {{"CardStatus", status}}, "userid = ?", {userid});
}

}  // namespace staffcard
