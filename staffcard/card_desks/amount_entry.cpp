/*
 * Turns what a clerk types at a desk into checked amounts, and the receipts of booked movements
 * into the messages that the cashier reads. No money moves here: the desk runs the checks, asks
 * its question, books elsewhere, and comes back with a Receipt to be worded. Amounts are signed
 * throughout, below 0 for money that comes off a card, and the wording and the batch sums turn on
 * that sign. The one thing stored is the default total, in the desk's profile file.
 */
#include "staffcard/card_desks/amount_entry.h"

#include <QDir>

#include "host/session/session.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/profile.h"
#include "runtime/desktop/script.h"
#include "runtime/value/format.h"
#include "staffcard/cards/card_money.h"
#include "staffcard/cards/card_words.h"

namespace staffcard {
namespace {

constexpr auto default_key = "default_addmoney";  // Also its section.

QString hosts_file() {
    return QDir(gs_currentpath).absoluteFilePath("hosts.ini");
}

bool is_to_total(const Value& kind) {
    return kind.integer() == movement::top_up_to_total.type;
}

// The kind is passed in, not read from the row, because a change handler holds the new value
// before it has given its verdict on it.
void propose_amount(const Row& entry, const Value& kind) {
    entry.set("amount", is_to_total(kind) ? entry["default"] : null);
}

}  // namespace

void load_default_amount(const Row& entry) {
    // With no entry in the file the default is 0, which typed_amount() treats as nothing typed.
    entry.set("default", to_decimal(profile_string(hosts_file(), default_key, default_key, "0")));
    propose_amount(entry, entry["type"]);
}

bool save_default_amount(const Row& entry) {
    const Value amount = entry["default"];
    // Written before the amount is touched, so a failed write leaves the entry as it was.
    if (!amount.is_null() && !set_profile_string(hosts_file(), default_key, default_key, amount.text()))
        return false;
    if (is_to_total(entry["type"])) entry.set("amount", amount);
    return true;
}

void let_amount_follow_kind(DataWindow& entry) {
    entry.on_itemchanged = [&entry](const Edit& edit) {
        if (edit.column == "type") propose_amount(edit.row, edit.value);
        // The amount itself is taken in where the clerk left it for, as a tick that a refusal sends him to.
        if (edit.column == "amount") return Verdict::accept;
        post_script(entry, [&entry] {
            // By the time the posted script runs, the entry may no longer be on show.
            if (entry.isVisible()) entry.set_column("amount");
        });
        return Verdict::accept;
    };
}

std::optional<Decimal> typed_amount(const Row& entry) {
    const Decimal amount = entry["amount"].decimal();
    return amount > 0 ? std::optional(amount) : std::nullopt;
}

bool check_settles_press(const Outcome& covered) {
    return covered.repeats_stored || covered.repeats_doubted || !covered.news.isEmpty();
}

// Compared as text with an earlier result. An empty amount counts as 0, so the two read alike.
QString asked_of(const Row& entry, int kind) {
    return QString::number(kind) + ' ' + yuan(typed_amount(entry).value_or(0));
}

namespace {

// Hands back report()'s result, which is false for a refusal; the checks below rely on that as the
// right side of their ||. The entry must have its row 1.
bool refuse_at(DataWindow& entry, const QString& column, const QString& refusal) {
    return report(refusal_at(entry.row(1).place(column), "讯息", refusal), {});
}

}  // namespace

bool has_top_up_amount(DataWindow& entry) {
    return typed_amount(entry.row(1)) || refuse_at(entry, "amount", "请输入要充值的金额!");
}

bool fits_on_card(DataWindow& entry, const Decimal& balance, const Decimal& amount) {
    const Outcome fits = keeps_within_limit(balance, amount);
    return fits || refuse_at(entry, "amount", fits.refusal.text);
}

bool has_withdrawal_amount(DataWindow& entry) {
    return typed_amount(entry.row(1)) || refuse_at(entry, "amount", "请输入要取款的金额!");
}

bool has_top_up_kind(DataWindow& entry) {
    return !entry.row(1)["type"].is_blank() || refuse_at(entry, "type", "请选择充值方式!");
}

QString batch_question(const Row& entry, const std::vector<Decimal>& asked) {
    const QString count = QString::number(asked.size());
    if (!is_to_total(entry["type"]))
        return " 确定给 " + count + " 张卡批量充值，每张 " + yuan(typed_amount(entry).value_or(0)) + "，共 " +
               yuan(batch_totals(asked).put_on) + " 吗?";
    return " 确定把 " + count + " 张卡批量充到 " + yuan(typed_amount(entry).value_or(0)) + "，" +
           batch_totals(asked).text() + " 吗?";
}

// One figure for each balance, in the same order, since the caller pairs them with its cards by
// index. To a total of 100, balances of 60 and 130 give 40 and -30.
std::vector<Decimal> batch_amounts(const Row& entry, const std::vector<Decimal>& balances) {
    const Decimal amount = typed_amount(entry).value_or(0);
    std::vector<Decimal> asked;
    for (const Decimal& balance : balances)
        asked.push_back(is_to_total(entry["type"]) ? amount - balance : amount);
    return asked;
}

BatchTotals batch_totals(const std::vector<Decimal>& moved) {
    BatchTotals totals;
    // Not netted: 40 and -30 make 40 put on and 30 taken off. The shares stay 0, for only add()
    // knows them.
    for (const Decimal& amount : moved) (amount < 0 ? totals.taken_off : totals.put_on) += amount.abs();
    return totals;
}

void BatchTotals::add(const Receipt& receipt) {
    // The sign of what moved also decides where the holder's share goes, so the two cannot land on
    // opposite sides.
    const bool off = receipt.moved < 0;
    (off ? taken_off : put_on) += receipt.moved.abs();
    (off ? paid_back : collected) += receipt.personal.abs();
}

// What comes off stays apart from what goes on, so that the cashier sees both.
QString BatchTotals::text(bool with_shares) const {
    QStringList parts;
    // A batch that moved nothing still says that 0 was put on, rather than giving an empty text.
    if (put_on > 0 || taken_off == 0)
        parts << "共充值 " + yuan(put_on) + (with_shares ? "，个人应支付 " + yuan(collected) : "");
    if (taken_off > 0)
        parts << "共取出 " + yuan(taken_off) + (with_shares ? "，退还个人 " + yuan(paid_back) : "");
    return parts.join("；");
}

namespace {

// Money that a top-up to a total takes off goes back to the holder as a withdrawal's does. Found booked by an
// earlier press, it is told as that press's, and not as moved now: a cashier would take or pay it again.
QString moved_text(const QString& act, const Receipt& receipt, const QString& between) {
    // Only a top-up changes its words by the sign: -30 with a share of -9 reads as 30 taken out
    // and 9 given back. Any other act keeps its own name.
    const bool off = receipt.moved < 0 && act == "充值";
    return (receipt.already_booked ? "在连接中断时已经" : "本次") + (off ? QString("取出") : act) + ": " +
           yuan(receipt.moved.abs()) + between + (off ? "退还个人: " : "个人应支付: ") +
           yuan(off ? receipt.personal.abs() : receipt.personal);
}

}  // namespace

QString receipt_text(const QString& act, const Receipt& receipt) {
    if (receipt.already_booked)
        return "这一笔" + moved_text(act, receipt, "，") + "\r\n这次没有重复记账，不必再收付款。";
    return act + "成功! " + moved_text(act, receipt, "\r\n");
}

// Does not compare the two amounts; the caller must know that they differ.
QString moved_since_asked(const Decimal& asked, const Receipt& receipt) {
    const auto moved = [](const Decimal& amount) {
        return (amount < 0 ? "取出 " : "充值 ") + yuan(amount.abs());
    };
    return "\r\n提问之后卡上的余额有变动：问题里是" + moved(asked) + "，实际" + moved(receipt.moved) + "。";
}

// Works on a copy, so the caller's receipt keeps its own flag.
Receipt booked_before(Receipt receipt) {
    receipt.already_booked = true;
    return receipt;
}

QString batch_result(const Receipt& receipt) {
    if (receipt.already_booked) return moved_text("充值", receipt, "，");
    return "充值成功! " + moved_text("充值", receipt, "，");
}

QString movement_in_doubt(const Row& card, const QString& act, const Receipt& receipt,
                          const std::optional<Decimal>& total) {
    return movement_words(holder_of(card), act, receipt.moved, receipt.personal, total);
}

std::optional<Decimal> total_asked(const Row& entry, int kind) {
    // Goes by the `kind` given, not the entry's type, which a single top-up or withdrawal ignores.
    return kind == movement::top_up_to_total.type ? typed_amount(entry) : std::nullopt;
}

QString holder_of(const Row& card) {
    return holder_words(card["username"], card["userid"]);
}

bool confirm_for_holder(const Row& card, const QString& question) {
    return ask("询问", holder_of(card) + question);
}

}  // namespace staffcard
