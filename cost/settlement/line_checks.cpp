/*
 * Holds the amounts of a note's line against the open amount of its bill. Each check tests the
 * sign first, then the size, and returns the first objection or done; the sign of the open amount
 * decides which way both tests run. naming_the_bill then adds the bill's figures to a refusal, so
 * the checks themselves need not know the bill's number.
 */
#include "cost/settlement/line_checks.h"

namespace cost {

namespace {

// What the clerk is told about an amount that goes past the open amount.
struct Excess {
    const char* discount;
    const char* payment;
    const char* both;
};

constexpr Excess above_receivable{"优惠金额大于未收金额，请输入正确优惠金额！",
                                  "实付金额大于未收金额，请输入正确实付金额！",
                                  "实付金额加优惠金额大于未收金额，请确认输入！"};
constexpr Excess below_receivable{"优惠金额小于未收金额，请输入正确优惠金额！",
                                  "实付金额小于未收金额，请输入正确实付金额！",
                                  "实付金额加优惠金额小于未收金额，请确认输入！"};
constexpr Excess above_payable{"优惠金额大于未付金额，请输入正确优惠金额！",
                               "实付金额大于未付金额，请输入正确实付金额！",
                               "实付金额加优惠金额大于未付金额，请确认输入！"};
constexpr Excess below_payable{"优惠金额小于未付金额，请输入正确优惠金额！",
                               "实付金额小于未付金额，请输入正确实付金额！",
                               "实付金额加优惠金额小于未付金额，请确认输入！"};

const Excess& excess_words(const Side& side, const Value& open) {
    if (side.is_receivable) return open > 0 ? above_receivable : below_receivable;
    return open > 0 ? above_payable : below_payable;
}

// Zero passes either way. On a bill with nothing open, 5 is refused here and -5 by goes_past, so
// only 0 is left.
bool has_wrong_sign(const Value& amount, const Value& open) {
    return open > 0 ? amount < 0 : amount > 0;
}

// The limit itself still fits. With -100 open, -80 and -100 pass and -120 goes past.
bool goes_past(const Value& amount, const Value& open) {
    return open > 0 ? amount > open : amount < open;
}

Outcome objection(const char* text) {
    return refusal("Korvel软件提醒您", text);
}

}  // namespace

// Only the amount just entered is tested alone; the other one counts in the sum. With 100 open, a
// payment of 70 and a discount of 40 each fit, but their 110 is refused with the words for both.
Outcome check_entry(const Side& side, const Value& open, const Settlement& line, Entered entered) {
    const bool is_discount = entered == Entered::discount;
    const Decimal amount = is_discount ? line.discount : line.payment;
    const Excess& words = excess_words(side, open);
    if (has_wrong_sign(amount, open))
        return objection(open > 0 ? "本张单据总额应向客户付款（这时输入金额应该为正数），请输入正确金额！"
                                  : "本张单据总额应向客户付款（这时输入金额应该为负数），请输入正确金额！");
    if (goes_past(amount, open)) return objection(is_discount ? words.discount : words.payment);
    if (goes_past(line.payment + line.discount, open)) return objection(words.both);
    return done();
}

// The payment is tested first with no discount beside it, so that its own excess is named. With
// 100 open, a payment of 120 and no discount, the second check alone would blame the sum.
Outcome check_settlement(const Side& side, const Value& open, const Settlement& line) {
    const Outcome payment = check_entry(side, open, {.payment = line.payment}, Entered::payment);
    return payment ? check_entry(side, open, line, Entered::discount) : payment;
}

Outcome check_plain_payment(const Side& side, const Value& open, const Decimal& payment) {
    if (has_wrong_sign(payment, open))
        return objection(side.is_receivable ? "本张单据总额应向客户收款，请输入正确金额！"
                                            : "本张单据总额应向客户付款，请输入正确金额！");
    // Receivables have one text for both directions; payables take theirs by the sign of the open
    // amount.
    if (goes_past(payment, open))
        return objection(side.is_receivable ? "实收金额大于未收金额，请输入正确实收金额！"
                                            : excess_words(side, open).payment);
    return done();
}

Outcome naming_the_bill(const Outcome& refused, const Outcome::Place& place, const Side& side,
                        const Value& bill, const Value& open, const Settlement& line, bool with_discount) {
    // An Outcome counts as true when nothing was refused, so a passed check goes back unchanged
    // and the text below is built for refusals only.
    if (refused) return refused;
    const auto fen = [](const Decimal& amount) { return Value(amount.rounded(2)).text(); };
    QString told = refused.refusal.text + "\n单据编号：" + bill.text() + "，";
    if (!open.is_null()) told += side.line.open + " " + fen(open.decimal()) + "，";
    told += side.line.payment + " " + fen(line.payment);
    if (with_discount) told += "，" + QString(line_discount) + " " + fen(line.discount);
    return refusal_at(place, refused.refusal.title, told, refused.refusal.icon);
}

}  // namespace cost
