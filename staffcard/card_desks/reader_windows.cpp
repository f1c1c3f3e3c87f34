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
        // The card read with the same amount typed is the press that proved stored, wherever it was pressed.
        when_press_proves_stored(*this, [this](const QString& name, const QString&) {
            const auto typed = typed_amount(entry());
            const int kind = tops_up() ? int(entry()["type"].integer()) : movement::withdrawal.type;
            if (!card_read().is_null() && typed && name == money_action(card_read(), kind, *typed))
                make_room();
        });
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
        if (!has_top_up_kind(dw_master) || !has_top_up_amount(dw_master)) return;
        const Decimal amount = *typed_amount(entry());
        const bool to_total = entry()["type"].integer() == movement::top_up_to_total.type;
        const Decimal balance = to_total ? stored_balance(sqlca(), card["id"]) : Decimal();
        if (!to_total && !fits_on_card(dw_master, card["amount"].decimal(), amount)) return;
        if (!confirm_for_holder(card,
                                question("充值", amount, to_total ? std::optional(balance) : std::nullopt)))
            return;
        Receipt receipt;
        const Outcome outcome =
            top_up(sqlca(), current_user(), card["id"], int(entry()["type"].integer()), amount, receipt);
        settle(card, outcome, "充值", receipt, to_total ? amount - balance : amount);
    }

    void take_money_off(const Row& card) {
        if (!has_withdrawal_amount(dw_master)) return;
        const auto amount = typed_amount(entry());
        Receipt receipt;
        const Outcome covered = may_withdraw(sqlca(), card["id"], *amount, entry().place("amount"), receipt);
        if (covered.kind == Outcome::Kind::refused) entry().set("amount_now", receipt.balance);
        if (check_settles_press(covered)) return settle(card, covered, "取款", receipt, *amount);
        if (!report_steps(covered)) return;
        if (!confirm_for_holder(card, question("取款", *amount, std::nullopt))) return;
        const Outcome outcome = withdraw(sqlca(), current_user(), card["id"], *amount, receipt);
        settle(card, outcome, "取款", receipt, *amount);
    }

    // Topped up to a total, the amount is the balance to reach, and what it puts on goes by the stored
    // `balance`.
    static QString question(const QString& act, const Decimal& amount,
                            const std::optional<Decimal>& balance) {
        if (!balance) return "确定要" + act + " " + yuan(amount) + " 吗?";
        const Decimal moved = amount - *balance;
        return "确定要把余额充到 " + yuan(amount) + " 吗? 现有 " + yuan(*balance) +
               (moved < 0 ? "，本次取出 " : "，本次充值 ") + yuan(moved.abs());
    }

    // Done, or found booked by the same press already: the clerk hears whose card it was and what was
    // booked, and the dialog makes room for the next card; told that this press repeats the one that proved
    // stored after a broken line, also. A balance moved at another desk since the question moves another
    // amount than `asked`, and the clerk hears so. In doubt: should it prove stored, whichever window learns
    // it tells whose card and how much, and this one is made ready for the next card unless another has
    // been read since. What the transaction put into the receipt is what it stored.
    void settle(const Row& card, const Outcome& outcome, const QString& act, const Receipt& receipt,
                const Decimal& asked) {
        if (outcome.repeats_stored) {
            make_room();
            report_steps(outcome);
            return;
        }
        if (outcome || receipt.already_booked)
            return announce((outcome ? "" : holder_of(card)) + receipt_text(act, receipt) +
                            (outcome && receipt.moved != asked ? moved_since_asked(asked, receipt) : ""));
        // Pressed again while the line is still down, the press is as much in doubt as the one that was cut.
        const bool in_doubt = outcome.reason_says_all && (receipt.was_tried || outcome.repeats_doubted);
        if (in_doubt) {
            // The same card asked for anything else since is for a press still to come: it stays, with its
            // balance as stored.
            if_stored_after_all(
                *this,
                [this, card_id = card["id"], asked = asked_now()] {
                    if (shows_card(card_id) && asked == asked_now()) return make_room();
                    if (shows_card(card_id)) entry().set("amount_now", stored_balance(sqlca(), card_id));
                    run_script([&] { wf_list_add(); });
                },
                movement_in_doubt(
                    card, act, receipt,
                    tops_up() ? total_asked(entry(), int(entry()["type"].integer())) : std::nullopt));
        } else if (outcome.kind == Outcome::Kind::refused && receipt.was_tried)
            entry().set("amount_now", stored_balance(sqlca(), card["id"]));
        report_steps(outcome);
        // News of another press stored after all may have moved the balance. The news is told first, for the
        // line may fail again.
        if (!outcome.news.isEmpty() && !sqlca().is_in_doubt())
            entry().set("amount_now", stored_balance(sqlca(), card["id"]));
    }

    // What the entry asks of the card shown: the kind of top-up, or the withdrawal, and the amount.
    QString asked_now() const {
        return asked_of(entry(), tops_up() ? int(entry()["type"].integer()) : movement::withdrawal.type);
    }

    void announce(const QString& done) {
        make_room();
        tell("讯息", done);
    }

    void make_room() {
        wf_reset();
        // The money has moved, and the clerk must hear so even if the list cannot be read.
        run_script([&] { wf_list_add(); });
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
        // The card read is not left to be returned again once its return proves stored, wherever it was
        // pressed.
        when_press_proves_stored(*this, [this](const QString& name, const QString&) {
            if (!card_read().is_null() && name == return_action(card_read())) wf_reset();
        });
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

    // Everything is proposed for refund; a returned card shows what it paid back.
    void show_figures(const Row& card) override {
        entry().set("cost", card["cost"]);
        for (const char* column : {"deposit", "deposit_sj"}) entry().set(column, card["deposit"]);
        for (const char* column : {"amount", "backamount", "amount_sj"}) entry().set(column, card["amount"]);
        if (const auto paid = paid_back(sqlca(), card["id"]))
            entry().set({{"deposit_sj", paid->deposit}, {"amount_sj", paid->balance}});
    }

    // The limits are checked before the question, which says what is to be paid back.
    void act_on(const Row& card) override {
        const Refund refund{entry()["deposit_sj"].decimal(), entry()["amount_sj"].decimal(),
                            entry()["amount"].decimal(), card["pay_user"].decimal()};
        Decimal personal;
        const Outcome allowed = may_return(
            sqlca(), card["id"], refund, {entry().place("deposit_sj"), entry().place("amount_sj")}, personal);
        // Found returned by the same press before, the card is not left to be returned again; nor should the
        // same press, still in doubt, prove stored.
        if (allowed.repeats_doubted) let_go_if_returned(card["id"]);
        if (!report_steps(allowed)) return allowed.repeats_stored ? wf_reset() : void();
        if (!confirm_for_holder(card, "确定要退卡吗? 退余额 " + yuan(refund.balance) + "，其中个人支付 " +
                                          yuan(personal) + "；退押金 " + yuan(refund.deposit)))
            return;
        const n_iccard service;
        const bool returned = service.of_backcard(card["id"], {card["cardno"].text(), card["userid"].text()},
                                                  refund, &personal);
        const QString told =
            "退卡成功!\r\n 其中应退个人支付: " + yuan(personal) + "\r\n 退押金 : " + yuan(refund.deposit);
        if (returned) {
            wf_reset();
            return tell("讯息", told);
        }
        // Found returned by the same press before, the card is not left to be returned again.
        if (service.repeated()) return wf_reset();
        // Returned after all: whichever window learns it tells whose card it was and what was paid, for
        // another card may lie read by then.
        let_go_if_returned(card["id"], holder_of(card) + "退卡，退余额 " + yuan(refund.balance) +
                                           "，其中应退个人支付 " + yuan(personal) + "，退押金 " +
                                           yuan(refund.deposit));
        if (!service.told_all()) tell("讯息", "退卡失败!");
    }

    // Should the return in doubt prove stored, the card is not left to be returned again.
    void let_go_if_returned(const Value& card_id, const QString& what = {}) {
        if_stored_after_all(
            *this,
            [this, card_id] {
                if (shows_card(card_id)) wf_reset();
            },
            what);
    }

    u_command& cb_backcard = cb_action;
};

}  // namespace

void register_reader_dialogs() {
    register_window<w_response_money>("w_response_money");
    register_window<w_response_cardinfo>("w_response_cardinfo");
}

}  // namespace staffcard
