#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QScopeGuard>

#include "runtime/desktop/script.h"
#include "runtime/window/opening.h"
#include "staffcard/card_desks/amount_entry.h"
#include "staffcard/cards/card_money.h"
#include "staffcard/templates/department_window.h"
#include "staffcard/windows.h"

namespace staffcard {
namespace {

// The live cards by department. Money goes on or off the card under the cursor, or on all that are ticked.
class w_main_card_money : public w_main_basic_dept {
public:
    explicit w_main_card_money(const QString& title = "饭卡充值取款管理",
                               const QString& panel = "d_free_money",
                               const QString& list = "d_list_ic_info_main_select")
        : w_main_basic_dept(list, panel, title),
          b_select(make_button(
              select_all, [this] { toggle_all(); }, "wtb_selectall")),
          progress_(make<QProgressBar>()) {
        declare("ue_addmoney", [this] { ue_addmoney(); });
        declare("ue_addmoney_pc", [this] { ue_addmoney_pc(); });
        declare("ue_decmoney", [this] { ue_decmoney(); });
        dw_list.set_read_only(false);
        dw_list.on_rowfocuschanged = [this](int) { show_balance(); };
        dw_detail.insert_row();

        DataWindow::keep_enter_off(b_select);
        b_select.setMinimumWidth(fontMetrics().horizontalAdvance(select_none) + 60);
        static_cast<QBoxLayout*>(panel_frame().layout())->insertWidget(0, &b_select, 0, Qt::AlignTop);
        st_hpanel.setStretchFactor(1, 0);
        progress_.setFormat("正在充值 %v / %m");
        progress_.hide();
        body.addWidget(&progress_);
        when_press_proves_stored(
            *this, [this](const QString& name, const QString& token) { let_go_of(name, token); });
    }

protected:
    void add_buttons() override {
        ivo_toolbar.of_add("bitmaps\\top-refresh.gif", " 刷新(&R) ", "ue_refresh", "数据刷新");
        ivo_toolbar.of_add("bitmaps\\top-find.bmp", " 查询(&Q)", "ue_find", "查询项目");
        ivo_toolbar.of_addseparator();
        add_own_buttons();
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\top-exit.gif", " 退出(&X) ", "ue_close", "退出");
    }

    virtual void add_own_buttons() {
        add_top_up_buttons();
        add_withdrawal_button();
        ivo_toolbar.of_addseparator();
        ivo_toolbar.of_add("bitmaps\\top-print.bmp", " 打印(&P) ", "ue_print", "打印列表");
    }

    void add_top_up_buttons() {
        ivo_toolbar.of_add("bitmaps\\addmoney.gif", " 充值(&A) ", "ue_addmoney", "充值");
        ivo_toolbar.of_add("bitmaps\\addmoney.gif", " 批量充值(&B) ", "ue_addmoney_pc", "批量充值");
    }

    void add_withdrawal_button() {
        ivo_toolbar.of_add("bitmaps\\decmoney.jpg", " 取款(&D) ", "ue_decmoney", "取款");
    }

    virtual void toggle_all() {
        if (dw_list.row_count() == 0) return;
        const bool ticks = b_select.text() == select_all;
        b_select.setText(ticks ? select_none : select_all);
        for (const Row& card : dw_list.rows()) card.set("select_row", int(ticks));
    }

    // The kind is for the batch alone.
    virtual void ue_addmoney() {
        const Row card = dw_list.current();
        if (!card) return tell("讯息", no_card);
        pressed_ = "充值";
        if (!has_top_up_amount(dw_detail)) return;
        const Decimal amount = *typed_amount(entry());
        if (!fits_on_card(dw_detail, card["amount"].decimal(), amount)) return;
        if (!confirm_for_holder(card, "确定要充值 " + yuan(amount) + " 吗?")) return;
        Receipt receipt;
        const Outcome outcome =
            top_up(sqlca(), current_user(), card["id"], movement::top_up.type, amount, receipt);
        settle(card, outcome, "充值", receipt);
    }

    virtual void ue_decmoney() {
        const Row card = dw_list.current();
        if (!card) return tell("讯息", no_card);
        pressed_ = "取款";
        if (!has_withdrawal_amount(dw_detail)) return;
        const auto amount = typed_amount(entry());
        Receipt receipt;
        const Outcome covered = may_withdraw(sqlca(), card["id"], *amount, entry().place("amount"), receipt);
        if (covered.kind == Outcome::Kind::refused) show_balance_of(card["id"], receipt.balance);
        if (check_settles_press(covered)) return settle(card, covered, "取款", receipt);
        if (!report_steps(covered)) return;
        if (!confirm_for_holder(card, "确定要取款 " + yuan(*amount) + " 吗?")) return;
        const Outcome outcome = withdraw(sqlca(), current_user(), card["id"], *amount, receipt);
        settle(card, outcome, "取款", receipt);
    }

    // The reader moves money on the listed cards; the ticks and the batch's results stay for the clerk.
    void work_at_reader(const QString& mode) {
        open_window("w_response_money", mode);
        show_stored_balances();
    }

    Row entry() const { return dw_detail.row(1); }
    QWidget& panel_frame() const { return *dw_detail.parentWidget(); }

private:
    static constexpr auto select_all = "全选", select_none = "全不选";
    static constexpr auto no_card = "列表里没有卡,请先在左边选部门或按刷新!";

    // A typed amount is nothing to save.
    bool wf_judge() override { return true; }
    void ue_find() override { find_with("w_response_userid"); }

    void wf_list_refresh() override {
        dw_list.retrieve({selected_branch()});
        b_select.setText(select_all);
        show_balance();
    }

    void ue_print() override {
        DataWindow dw_print("d_list_ic_info_main_print");
        dw_list.copy_rows_to(dw_print);
        open_window("w_printview", &dw_print);
    }

    void show_balance() { entry().set("amount_now", dw_list.current()["amount"].decimal()); }

    // The cashier hears whose card, how much, and what the holder pays; the list shows the card's balance.
    // A success, or a press found booked already, takes the amount away, so that a second press does not
    // repeat it unasked; so does a press told that it repeats the one that proved stored after a broken line,
    // wherever that one was pressed.
    void settle(const Row& card, const Outcome& outcome, const QString& act, const Receipt& receipt) {
        if (outcome || receipt.already_booked) {
            entry().set("amount", null);
            show_balance_of(card["id"], receipt.balance);
            if (outcome.repeats_stored) return void(report_steps(outcome));
            return tell("讯息", holder_of(card) + receipt_text(act, receipt));
        }
        // Pressed again while the line is still down, the press is as much in doubt as the one that was cut.
        const bool in_doubt = outcome.reason_says_all && (receipt.was_tried || outcome.repeats_doubted);
        // A refusal may well be by a balance that the list did not show.
        if (outcome.kind == Outcome::Kind::refused && receipt.was_tried) show_stored_balance(card["id"]);
        if (in_doubt) follow_up(card, receipt, act, false);
        report_steps(outcome);
        // News of another press stored after all may have moved the balance. The news is told first, for the
        // line may fail again.
        if (!outcome.news.isEmpty() && !sqlca().is_in_doubt()) show_stored_balance(card["id"]);
    }

    // Stored after all, while the clerk was told that nobody knew: the list shows the card's balance, and
    // while that card is the one shown the amount is gone, so that the same keys do not move it again. The
    // clerk may have gone on to another card or action meanwhile: what he typed for that one stays. Whichever
    // window learns it tells whose card it was and how much. A batch's card loses its tick instead.
    void follow_up(const Row& card, const Receipt& receipt, const QString& act, bool in_batch) {
        const Value card_id = card["id"];
        const int kind = in_batch        ? int(entry()["type"].integer())
                         : act == "充值" ? movement::top_up.type
                                         : movement::withdrawal.type;
        const QString what = movement_in_doubt(card, act, receipt, total_asked(entry(), kind));
        const QString asked = asked_of(entry(), kind);
        if_stored_after_all(
            *this,
            [this, card_id, act, receipt, in_batch, asked, typed = entry()["amount"]] {
                // Ticked again for another kind or amount, the card keeps its tick for what is still to go
                // on.
                for (const Row& row : dw_list.rows())
                    if (row["id"] == card_id && in_batch &&
                        (row["select_row"] != 1 ||
                         asked == asked_of(entry(), int(entry()["type"].integer()))))
                        row.set({{"select_row", 0}, {"showmsg", batch_result(booked_before(receipt))}});
                // The batch's amount is still to go on the cards that are ticked, and another amount typed
                // since is for a press still to come.
                if (const Row shown = dw_list.current(); !in_batch && shown && shown["id"] == card_id &&
                                                         pressed_ == act && entry()["amount"] == typed)
                    entry().set("amount", null);
                show_stored_balance(card_id);
            },
            what);
    }

    // A press proved stored after a broken line, wherever it was pressed, is not left here to be pressed
    // again, though this window may never have reached its transaction, as a batch whose balances could not
    // be read: a ticked card that the batch would top up by it loses its tick, and the amount typed for the
    // card under the cursor goes, unless it is the batch's, for the cards still ticked.
    void let_go_of(const QString& name, const QString& token) {
        const auto typed = typed_amount(entry());
        if (!typed) return;
        const Row shown = dw_list.current();
        const auto pressed_for = [&](const Value& card_id, const char* act, int kind) {
            return (pressed_.isEmpty() || pressed_ == act) && name == money_action(card_id, kind, *typed);
        };
        for (const Row& card : dw_list.rows()) {
            const Value card_id = card["id"];
            const bool ticked = card["select_row"] == 1 &&
                                name == money_action(card_id, int(entry()["type"].integer()), *typed);
            const bool pressed = shown && shown["id"] == card_id &&
                                 (pressed_for(card_id, "充值", movement::top_up.type) ||
                                  pressed_for(card_id, "取款", movement::withdrawal.type));
            if (!ticked && !pressed) continue;
            const auto booked = booked_receipt(sqlca(), card_id, token);
            if (ticked)
                card.set({{"select_row", 0},
                          {"showmsg", booked ? batch_result(*booked) : QString("在连接中断时已经充值")}});
            if (pressed) entry().set("amount", null);
            show_stored_balance(card_id);
        }
    }

    void show_stored_balances() {
        const std::vector<Row> cards = dw_list.rows();
        if (cards.empty()) return;
        Values ids;
        for (const Row& card : cards) ids.push_back(card["id"]);
        std::map<qint64, Decimal> stored;
        for (const Record& card : sqlca().query("select id, amount from IC_INFO_MAIN where id in (" +
                                                    QStringList(qsizetype(ids.size()), "?").join(", ") + ")",
                                                ids))
            stored[card["id"].integer()] = card["amount"].decimal();
        for (const Row& card : cards)
            if (const auto balance = stored.find(card["id"].integer()); balance != stored.end())
                card.set("amount", balance->second);
        show_balance();
    }

    void show_stored_balance(const Value& card_id) {
        show_balance_of(card_id, stored_balance(sqlca(), card_id));
    }

    void show_balance_of(const Value& card_id, const Decimal& balance) {
        for (const Row& card : dw_list.rows())
            if (card["id"] == card_id) card.set("amount", balance);
        show_balance();
    }

    // Each card is a transaction of its own, so one that is stopped does not hold up a whole department.
    // It keeps its tick, and the batch can be run again for what is left. A card that proves topped up by
    // an earlier press is not topped up again, and loses its tick. Each card's result, and the summary, say
    // what was booked, which is not what was asked where a till or another desk moved a balance meanwhile.
    // Rows that were not ticked keep the results of earlier presses.
    void ue_addmoney_pc() {
        if (dw_list.row_count() == 0) return tell("讯息", no_card);
        pressed_ = "批量充值";
        if (!has_top_up_kind(dw_detail) || !has_top_up_amount(dw_detail)) return;
        std::vector<Row> ticked = dw_list.rows();
        std::erase_if(ticked, [](const Row& card) { return card["select_row"] != 1; });
        if (ticked.empty())
            return void(report(
                refusal_at({dw_list.object().name, "select_row", 1}, "讯息", "请先在列表里勾选要充值的卡!"),
                {}));
        // Asked by what the cards hold now, which the tills and other desks change all day.
        std::vector<Decimal> balances;
        for (const Row& card : ticked) {
            balances.push_back(stored_balance(sqlca(), card["id"]));
            card.set("amount", balances.back());
        }
        show_balance();
        const std::vector<Decimal> asked = batch_amounts(entry(), balances);
        if (!ask("询问", batch_question(entry(), asked))) return;

        Batch batch;
        QElapsedTimer since_shown;
        since_shown.start();
        // All the cards, each with what it is to get, are on the desk's disk before the first is topped up,
        // so that a program killed in the middle is told at its next start card by card.
        const int kind = int(entry()["type"].integer());
        const auto total = total_asked(entry(), kind);
        std::vector<Database::BatchAction> actions;
        for (size_t card = 0; card < ticked.size(); ++card)
            actions.push_back({money_action(ticked[card]["id"], kind, *typed_amount(entry())),
                               total ? holder_of(ticked[card]) + "充到指定总额 " + yuan(*total) + "，" +
                                           (asked[card] < 0 ? "取出 " : "充值 ") + yuan(asked[card].abs())
                                     : holder_of(ticked[card]) + "充值 " + yuan(asked[card])});
        sqlca().begin_batch(actions, "请在“" + windowTitle() +
                                         "”里只勾选这些卡，再按一次批量充值；已经充值的卡不会重复充值。");
        const auto ended = qScopeGuard([] { sqlca().end_batch(); });
        for (size_t finished = 0; finished < ticked.size(); ++finished) {
            top_up_ticked(ticked[finished], asked[finished], batch);
            if (!since_shown.hasExpired(200)) continue;
            show_progress(int(finished + 1), int(ticked.size()));
            since_shown.restart();
        }
        sqlca().end_batch();
        progress_.hide();
        dw_list.set_row(1);
        show_balance();
        tell("提示", batch.summary(sqlca().is_in_doubt()));
    }

    // A card that was never tried, because the desk was still finding out what became of an earlier action,
    // has not failed; nor has one found topped up by an earlier press. Each is counted apart, and named.
    struct Batch {
        int successes = 0, failures = 0, unknown = 0;
        BatchTotals booked;
        bool differs = false;       // Some card was booked otherwise than the question said.
        QString news;               // Of an earlier action, for which cards were not run.
        QStringList not_run;        // The holders of the cards not tried.
        QStringList stored_before;  // What cards that proved topped up by an earlier press had booked.

        void book(const Receipt& receipt, const Decimal& asked) {
            ++successes;
            booked.add(receipt);
            differs = differs || receipt.moved != asked;
        }

        QString summary(bool in_doubt) const {
            QString told = "成功: " + QString::number(successes) +
                           " 人次! \r失败 :" + QString::number(failures) + " 人次!";
            if (!stored_before.isEmpty())
                told += "\r\n连接中断时已经充值: " + QString::number(stored_before.size()) + " 人次!";
            if (!not_run.isEmpty()) told += "\r\n没有充值: " + QString::number(not_run.size()) + " 人次!";
            // A card in doubt may well have been topped up: neither a success nor a failure.
            if (unknown > 0)
                told += "\r\n结果未知: " + QString::number(unknown) +
                        " 人次! 连接恢复后可勾选再充，不会重复充值。";
            if (successes > 0) told += "\r\n这次" + booked.text(true) + "。";
            if (differs)
                told +=
                    "\r\n提问之后卡上的余额有变动，实际充值的金额和问题里的不同，以上面和各张卡的结果为准。";
            if (!not_run.isEmpty())
                told += "\r\n这次没有充值的卡仍然勾选着：" + not_run.join("、") + "，" +
                        (in_doubt ? "请等连接恢复后再按批量充值。" : "请再按批量充值。") + "\r\n\r\n" + news;
            for (const QString& stored : stored_before)
                told += "\r\n" + stored + "：在连接中断时已经保存，这次没有重复充值。";
            return told;
        }
    };

    // A card found topped up already by the same card, kind and amount, pressed at whichever window before
    // the line broke, is not topped up again, and loses its tick.
    void top_up_ticked(const Row& card, const Decimal& asked, Batch& batch) {
        Receipt receipt;
        const Outcome outcome = top_up(sqlca(), current_user(), card["id"], int(entry()["type"].integer()),
                                       *typed_amount(entry()), receipt);
        if (outcome || receipt.already_booked) {
            if (outcome)
                batch.book(receipt, asked);
            else
                batch.stored_before << movement_in_doubt(
                    card, "充值", receipt, total_asked(entry(), int(entry()["type"].integer())));
            card.set({{"amount", receipt.balance}, {"select_row", 0}, {"showmsg", batch_result(receipt)}});
        } else if (outcome.reason_says_all && receipt.was_tried) {
            // Its commit is in doubt. Ticked again, it is pressed under the same name, and books nothing
            // twice.
            ++batch.unknown;
            card.set({{"select_row", 0},
                      {"showmsg", "连接中断，充值结果未知! 连接恢复后可勾选再充，不会重复充值"}});
            follow_up(card, receipt, "充值", true);
        } else if (outcome.reason_says_all) {
            // Not run at all: the desk was still finding out what became of an earlier action, or has just
            // learnt it, which was another's.
            batch.not_run << holder_of(card).trimmed();
            const QString why = outcome.news.isEmpty() ? outcome.reason : outcome.news;
            if (!batch.news.contains(why)) batch.news += why;
            card.set("showmsg", "这次没有充值，请再按批量充值!");
        } else {
            ++batch.failures;
            card.set("showmsg", outcome.refusal.text + outcome.reason);
        }
    }

    void show_progress(int finished, int all) {
        progress_.setMaximum(all);
        progress_.setValue(finished);
        progress_.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    QPushButton& b_select;
    QProgressBar& progress_;
    QString pressed_;  // What the clerk pressed last at this desk: 充值, 取款 or 批量充值.
};

// Single cards are topped up at the reader; the list and the panel serve the batch.
class w_main_card_addmoney : public w_main_card_money {
public:
    w_main_card_addmoney() : w_main_card_money("饭卡充值管理", "d_free_addmoney") {
        let_amount_follow_kind(dw_detail);
        load_default_amount(entry());
        QPushButton& b_default = make_button("设为默认", nullptr);
        dw_detail.put_beside_field("default", b_default);
        connect(&b_default, &QPushButton::clicked, this, [this] {
            run_script([&] {
                if (!dw_detail.accept_text() || !save_default_amount(entry()))
                    tell("提示", "设置默认值失败!");
            });
        });
        dw_list.on_doubleclicked = [this](const Pointer& pointer) {
            if (pointer.row == 0 && pointer.name.endsWith("_t")) uf_datasort(pointer.name.chopped(2));
        };
    }

private:
    void add_own_buttons() override { add_top_up_buttons(); }
    void ue_addmoney() override { work_at_reader("充值"); }

    void toggle_all() override {
        w_main_card_money::toggle_all();
        dw_detail.set_column("amount");
    }

    // The order turns with every sort, whichever column it is by.
    void uf_datasort(const QString& column) {
        if (dw_list.row_count() == 0 || column == "row_number") return;
        const bool ascending = is_sortorder != "A";
        is_sortorder = ascending ? "A" : "D";
        dw_list.set_sort(column + ' ' + is_sortorder);
        dw_list.sort();
        dw_list.set_row(1);

        if (!marked_heading_.isEmpty())
            dw_list.set_property(marked_heading_, "text",
                                 dw_list.describe(marked_heading_ + ".text").chopped(1));
        marked_heading_ = column + "_t";
        dw_list.set_property(marked_heading_, "text",
                             dw_list.describe(marked_heading_ + ".text") + (ascending ? "▲" : "▼"));
    }

    QString is_sortorder;
    QString marked_heading_;
};

// Money is paid out only against the card on the reader; the list is for looking balances up.
class w_main_card_decmoney : public w_main_card_money {
public:
    w_main_card_decmoney()
        : w_main_card_money("饭卡取款管理", "d_free_decmoney", "d_list_ic_info_main_select_2") {
        panel_frame().hide();
    }

private:
    void add_own_buttons() override { add_withdrawal_button(); }
    void ue_decmoney() override { work_at_reader("取款"); }
};

}  // namespace

void register_money_desks() {
    register_window<w_main_card_money>("w_main_card_money");
    register_window<w_main_card_addmoney>("w_main_card_addmoney");
    register_window<w_main_card_decmoney>("w_main_card_decmoney");
}

}  // namespace staffcard
