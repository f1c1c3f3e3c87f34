#include "runtime/desktop/pictures.h"
#include "runtime/window/opening.h"
#include "staffcard/card_desks/amount_entry.h"
#include "staffcard/card_desks/reader_dialog.h"
#include "staffcard/cards/card_money.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/common/lookups.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// Opened with "充值" or "取款"; with anything else it moves no money.
class w_response_money : public ReaderDialog {
public:
    w_response_money()
        : ReaderDialog("卡充值", "d_info_ba_user", "d_free_single_addmoney", "amount"),
          dw_list(make<DataWindow>("d_list_ic_info_detail_today")) {
        let_amount_follow_kind(dw_master);
        gb_3.layout()->addWidget(&dw_list);
        prefer_size(1000, 620);
    }

private:
    bool tops_up() const { return parameter<QString>() == "充值"; }
    bool pays_out() const { return parameter<QString>() == "取款"; }

    void open() override {
        if (pays_out()) {
            dw_master.set_data_object("d_free_single_decmoney");
            setWindowTitle("卡取款");
        }
        cb_action.setText(pays_out() ? "取款" : "充值");
        cb_action.setIcon(picture(pays_out() ? "decmoney" : "addmoney"));
        gb_3.setTitle("今日" + cb_action.text());
        dw_master.insert_row();
        wf_reset();
        wf_list_add();
    }

    // The kind stays, for the next card in the queue.
    void wf_reset() override {
        ReaderDialog::wf_reset();
        p_pic.show_nobody();
        load_default_amount(entry());
        entry().set("amount_now", null);
    }

    void wf_list_add() {
        if (!tops_up() && !pays_out()) return;
        const QDate day = gf_getsqltime().date();
        const movement::Kind kind = tops_up() ? movement::top_up : movement::withdrawal;
        dw_list.retrieve({day, day.addDays(1), "%", QString::number(kind.type), "%"});
    }

    void show_figures(const Row& card) override { entry().set("amount_now", card["amount"]); }

    void act_on(const Row& card) override {
        if (tops_up()) put_money_on(card);
        if (pays_out()) take_money_off(card);
    }

    void put_money_on(const Row& card) {
        if (!has_top_up_kind(entry()) || !has_top_up_amount(entry())) return;
        const Decimal amount = *typed_amount(entry());
        if (!confirm_for_holder(card, question("充值", amount, card))) return;
        Receipt receipt;
        const Outcome outcome =
            top_up(sqlca(), current_user(), card["id"], int(entry()["type"].integer()), amount, receipt);
        follow_up(outcome, "充值成功! 本次充值: ", card, receipt);
        if (report_steps(outcome)) announce(receipt_text("充值成功! 本次充值: ", receipt));
    }

    void take_money_off(const Row& card) {
        const auto amount = typed_amount(entry());
        if (!amount) return tell("讯息", "请输入要取款的金额!");
        if (!report_steps(may_withdraw(sqlca(), card["id"], *amount)) ||
            !confirm_for_holder(card, question("取款", *amount, card)))
            return;
        Receipt receipt;
        const Outcome outcome = withdraw(sqlca(), current_user(), card["id"], *amount, receipt);
        follow_up(outcome, "取款成功! 本次取款: ", card, receipt);
        if (report_steps(outcome)) announce(receipt_text("取款成功! 本次取款: ", receipt));
    }

    // Topped up to a total, the amount is the balance to reach, and what it puts on goes by the stored
    // balance.
    QString question(const QString& act, const Decimal& amount, const Row& card) const {
        if (entry()["type"].integer() != movement::top_up_to_total.type || !tops_up())
            return "确定要" + act + " " + yuan(amount) + " 吗?";
        const Decimal balance = stored_balance(sqlca(), card["id"]);
        return "确定要把余额充到 " + yuan(amount) + " 吗? 现有 " + yuan(balance) + "，本次充值 " +
               yuan(amount - balance);
    }

    // Stored after all: the clerk hears whose card it was and what was booked, as after any success, for
    // he may have read another card since; the card is to be read afresh before anything more moves. What
    // the transaction put into the receipt is what it stored.
    void follow_up(const Outcome& outcome, const QString& success, const Row& card, const Receipt& receipt) {
        if (!outcome)
            if_stored_after_all(
                *this, [this, told = holder_of(card) + receipt_text(success, receipt)] { announce(told); });
    }

    // The holder's share as booked, which another desk may have changed since the card was read.
    static QString receipt_text(const QString& success, const Receipt& receipt) {
        return success + yuan(receipt.moved) + "\r\n个人应支付: " + yuan(receipt.personal);
    }

    void announce(const QString& done) {
        wf_reset();
        // The money has moved, and the clerk must hear so even if the list cannot be read.
        run_script([&] { wf_list_add(); });
        tell("讯息", done);
    }

    u_dw_grid& dw_list;
};

// Opened with "SHOWCARD", it only shows the card.
class w_response_cardinfo : public ReaderDialog {
public:
    w_response_cardinfo() : ReaderDialog("退卡", "d_info_ba_user2", "d_card_amount", "amount_sj") {
        gb_3.setTitle("卡余次信息");
        gb_3.layout()->setAlignment(&dw_master, Qt::AlignTop);
        cb_backcard.setText("退卡");
        cb_backcard.setIcon(picture("backcard"));
        set_default_button(cb_backcard);
        prefer_size(1000, 0);
    }

private:
    void open() override {
        wf_reset();
        if (parameter<QString>() != "SHOWCARD") return;
        setWindowTitle("卡信息查询");
        cb_backcard.setEnabled(false);
        dw_master.set_read_only(true);
    }

    void wf_reset() override {
        dw_master.reset();
        dw_master.insert_row();
        ReaderDialog::wf_reset();
    }

    // Everything is proposed for refund.
    void show_figures(const Row& card) override {
        entry().set("cost", card["cost"]);
        for (const char* column : {"deposit", "deposit_sj"}) entry().set(column, card["deposit"]);
        for (const char* column : {"amount", "backamount", "amount_sj"}) entry().set(column, card["amount"]);
    }

    void act_on(const Row& card) override {
        const Refund refund{entry()["deposit_sj"].decimal(), entry()["amount_sj"].decimal(),
                            entry()["amount"].decimal(), card["pay_user"].decimal()};
        if (!confirm_for_holder(card, "确定要退卡吗?")) return;
        const QString returned = "退卡成功!\r\n 其中应退个人支付: " + personal_share(card, refund.balance) +
                                 "\r\n 退押金 : " + yuan(refund.deposit);
        const auto announce = [this](const QString& told) {
            wf_reset();
            tell("讯息", told);
        };
        const n_iccard service;
        if (service.of_backcard(card["id"], {card["cardno"].text(), card["userid"].text()}, refund))
            return announce(returned);
        // Returned after all: the cashier hears whose card it was and what to pay, for another card may lie
        // read by then, and nothing is left to return until a card is read.
        if_stored_after_all(*this, [announce, told = holder_of(card) + returned] { announce(told); });
        if (!service.told_all()) tell("讯息", "退卡失败!");
    }

    u_command& cb_backcard = cb_action;
};

}  // namespace

void register_reader_dialogs() {
    register_window<w_response_money>("w_response_money");
    register_window<w_response_cardinfo>("w_response_cardinfo");
}

}  // namespace staffcard
