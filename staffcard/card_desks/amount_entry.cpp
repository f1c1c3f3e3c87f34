#include "staffcard/card_desks/amount_entry.h"

#include <QDir>

#include "host/session/session.h"
#include "runtime/desktop/messages.h"
#include "runtime/desktop/profile.h"
#include "runtime/desktop/script.h"
#include "runtime/value/format.h"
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

void propose_amount(const Row& entry, const Value& kind) {
    entry.set("amount", is_to_total(kind) ? entry["default"] : null);
}

}  // namespace

void load_default_amount(const Row& entry) {
    entry.set("default", to_decimal(profile_string(hosts_file(), default_key, default_key, "0")));
    propose_amount(entry, entry["type"]);
}

bool save_default_amount(const Row& entry) {
    const Value amount = entry["default"];
    if (!amount.is_null() && !set_profile_string(hosts_file(), default_key, default_key, amount.text()))
        return false;
    if (is_to_total(entry["type"])) entry.set("amount", amount);
    return true;
}

void let_amount_follow_kind(DataWindow& entry) {
    entry.on_itemchanged = [&entry](const Edit& edit) {
        if (edit.column == "type") propose_amount(edit.row, edit.value);
        post_script(entry, [&entry] {
            if (entry.isVisible()) entry.set_column("amount");
        });
        return Verdict::accept;
    };
}

std::optional<Decimal> typed_amount(const Row& entry) {
    const Decimal amount = entry["amount"].decimal();
    return amount > 0 ? std::optional(amount) : std::nullopt;
}

bool has_top_up_amount(const Row& entry) {
    if (!typed_amount(entry)) tell("讯息", "请输入要充值的金额!");
    return typed_amount(entry).has_value();
}

bool has_top_up_kind(const Row& entry) {
    if (entry["type"].is_blank()) tell("讯息", "请选择充值方式!");
    return !entry["type"].is_blank();
}

// Topped up to a total, each card gets what it lacks of it by the balance stored.
QString batch_question(const Row& entry, const std::vector<Decimal>& balances) {
    const Decimal amount = typed_amount(entry).value_or(0);
    Decimal all;
    for (const Decimal& balance : balances) all += is_to_total(entry["type"]) ? amount - balance : amount;
    const QString count = QString::number(balances.size());
    return is_to_total(entry["type"])
               ? " 确定把 " + count + " 张卡批量充到 " + yuan(amount) + "，共充值 " + yuan(all) + " 吗?"
               : " 确定给 " + count + " 张卡批量充值，每张 " + yuan(amount) + "，共 " + yuan(all) + " 吗?";
}

QString receipt_text(const QString& act, const Receipt& receipt) {
    return act + "成功! 本次" + act + ": " + yuan(receipt.moved) +
           "\r\n个人应支付: " + yuan(receipt.personal) +
           (receipt.already_booked ? "\r\n这一笔在连接中断时已经保存，这次没有重复记账。" : "");
}

QString movement_in_doubt(const Row& card, const QString& act, const Receipt& receipt) {
    return holder_of(card) + act + " " + yuan(receipt.moved) + "，个人应支付 " + yuan(receipt.personal);
}

QString holder_of(const Row& card) {
    return "用户:" + card["username"].text() + '(' + card["userid"].text() + ") ";
}

bool confirm_for_holder(const Row& card, const QString& question) {
    return ask("询问", holder_of(card) + question);
}

}  // namespace staffcard
