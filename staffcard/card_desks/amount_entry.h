#pragma once

#include "runtime/value/format.h"
#include "runtime/view/data_window.h"
#include "staffcard/cards/card_money.h"

// What the desks and the dialogs at the reader share: the form in which an amount is typed (`amount_entry`),
// and the question before money moves.
namespace staffcard {

// The usual balance to top a card up to. Each desk keeps its own, in hosts.ini in its folder.
void load_default_amount(const Row& entry);
[[nodiscard]] bool save_default_amount(const Row& entry);

// Choosing the top-up to a total proposes the default, and any other kind empties the amount. Every change
// ends with the cursor in the amount.
void let_amount_follow_kind(DataWindow& entry);

// Nothing for an empty amount, and for one of 0 or less, which would move money the wrong way.
std::optional<Decimal> typed_amount(const Row& entry);
// What the entry asks of a card by a movement of that `kind` (a movement::Kind's type): the kind and the
// amount typed. A press proved stored after a broken line asked the same when this is unchanged since.
QString asked_of(const Row& entry, int kind);
// The check before a withdrawal (`may_withdraw`) has already settled the press, which goes on to no
// question: it proved stored after a broken line, repeats the press still in doubt, or brings the news of
// one.
bool check_settles_press(const Outcome& covered);
// Each tells the user what is missing, and puts the cursor there, so that the keys typed next fill it.
bool has_top_up_amount(DataWindow& entry);
// Spares the clerk the question over a top-up that top_up() would refuse for the balance that it would make,
// by the balance shown, which needs no line to the server; the amount typed is where it is mended.
bool fits_on_card(DataWindow& entry, const Decimal& balance, const Decimal& amount);
bool has_withdrawal_amount(DataWindow& entry);
bool has_top_up_kind(DataWindow& entry);

// "用户:张三(000001) 确定要充值 10.00 吗?"
bool confirm_for_holder(const Row& card, const QString& question);
// "用户:张伟(000001) ", as a question or message about that card begins.
QString holder_of(const Row& card);
// What the batch in `entry` would move on each ticked card, by their stored `balances`: topped up to a
// total, below 0 where it takes money off.
std::vector<Decimal> batch_amounts(const Row& entry, const std::vector<Decimal>& balances);
// How many of the ticked cards the batch in `entry` tops up, and by how much in all, by what it would move
// on each (`asked`).
QString batch_question(const Row& entry, const std::vector<Decimal>& asked);

// What a batch puts on the cards and takes off them, and the holders' shares of each, to the cent.
struct BatchTotals {
    Decimal put_on, taken_off, collected, paid_back;

    void add(const Receipt& receipt);
    // "共充值 100.00，个人应支付 30.00；共取出 50.00，退还个人 15.00"
    QString text(bool with_shares = false) const;
};
BatchTotals batch_totals(const std::vector<Decimal>& moved);

// "充值成功! 本次充值: 10.00\r\n个人应支付: 3.00", with the holder's share as booked; of a receipt of what
// an earlier press booked already, only that: "这一笔在连接中断时已经充值: 10.00，个人应支付: 3.00\r\n这次
// 没有重复记账，不必再收付款。"
// A top-up to a total below the balance says what it took off and what goes back to the holder.
QString receipt_text(const QString& act, const Receipt& receipt);
// "\r\n提问之后卡上的余额有变动：问题里是充值 40.00，实际充值 60.00。", where another desk or a till moved
// the balance between the question, which asked to move `asked`, and the answer.
QString moved_since_asked(const Decimal& asked, const Receipt& receipt);
// A batch's result for one card: "充值成功! 本次充值: 10.00，个人应支付: 3.00", or, booked already by an
// earlier press, or learnt after a broken line, "在连接中断时已经充值: 10.00，个人应支付: 3.00".
QString batch_result(const Receipt& receipt);
// The receipt of a press, as told once it has proved stored after a broken line.
Receipt booked_before(Receipt receipt);
// "用户:张伟(000001) 充值 10.00，个人应支付 3.00": what a movement whose commit is in doubt would store, for
// whichever window learns that it was; a top-up to a `total`, "用户:张伟(000001) 充到指定总额 100.00，充值
// 70.00，个人应支付 21.00".
QString movement_in_doubt(const Row& card, const QString& act, const Receipt& receipt,
                          const std::optional<Decimal>& total = {});
// The total that the entry asks to top up to, where `kind` is that.
std::optional<Decimal> total_asked(const Row& entry, int kind);

}  // namespace staffcard
