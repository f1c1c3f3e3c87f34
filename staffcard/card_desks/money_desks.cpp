#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>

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
        if (!has_top_up_amount(entry())) return;
        const Decimal amount = *typed_amount(entry());
        if (!confirm_for_holder(card, "确定要充值 " + yuan(amount) + " 吗?")) return;
        Receipt receipt;
        const Outcome outcome =
            top_up(sqlca(), current_user(), card["id"], movement::top_up.type, amount, receipt);
        follow_up(card, outcome, "充值", receipt);
        if (report_steps(outcome)) announce(card, receipt, "充值成功!");
    }

    virtual void ue_decmoney() {
        const Row card = dw_list.current();
        if (!card) return tell("讯息", no_card);
        const auto amount = typed_amount(entry());
        if (!amount) return tell("讯息", "请输入要取款的金额!");
        if (!report_steps(may_withdraw(sqlca(), card["id"], *amount))) return;
        if (!confirm_for_holder(card, "确定要取款 " + yuan(*amount) + " 吗?")) return;
        Receipt receipt;
        const Outcome outcome = withdraw(sqlca(), current_user(), card["id"], *amount, receipt);
        follow_up(card, outcome, "取款", receipt);
        if (report_steps(outcome)) announce(card, receipt, "取款成功!");
    }

    void work_at_reader(const QString& mode) {
        open_window("w_response_money", mode);
        ue_refresh();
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

    // Stored after all, while the clerk was told that nobody knew: the clerk hears whose card it was and how
    // much, the list shows the card's balance, and while that card is the one shown the amount is gone, so
    // that the same keys do not move it again. The clerk may have gone on to another card meanwhile: what he
    // typed for that one stays.
    void follow_up(const Row& card, const Outcome& outcome, const QString& act, const Receipt& receipt) {
        if (outcome) return;
        const QString told = holder_of(card) + act + "成功! 本次" + act + ": " + yuan(receipt.moved);
        if_stored_after_all(*this, [this, card_id = card["id"], told] {
            if (const Row shown = dw_list.current(); shown && shown["id"] == card_id)
                entry().set("amount", null);
            show_stored_balance(card_id);
            tell("讯息", told);
        });
    }

    void show_stored_balance(const Value& card_id) {
        for (const Row& card : dw_list.rows())
            if (card["id"] == card_id) card.set("amount", stored_balance(sqlca(), card_id));
        show_balance();
    }

    void announce(const Row& card, const Receipt& receipt, const QString& success) {
        card.set("amount", receipt.balance);
        show_balance();
        tell("讯息", success);
    }

    // Each card is a transaction of its own, so one that is stopped does not hold up a whole department.
    // It keeps its tick, and the batch can be run again for what is left.
    void ue_addmoney_pc() {
        if (dw_list.row_count() == 0) return tell("讯息", no_card);
        if (!has_top_up_kind(entry()) || !has_top_up_amount(entry())) return;
        std::vector<Row> ticked = dw_list.rows();
        std::erase_if(ticked, [](const Row& card) { return card["select_row"] != 1; });
        if (!ask("询问", batch_question(entry(), ticked))) return;

        int successes = 0, failures = 0;
        QElapsedTimer since_shown;
        since_shown.start();
        for (const Row& card : ticked) {
            ++(top_up_ticked(card) ? successes : failures);
            if (!since_shown.hasExpired(200)) continue;
            show_progress(successes + failures, int(ticked.size()));
            since_shown.restart();
        }
        progress_.hide();
        dw_list.set_row(1);
        show_balance();
        tell("提示", "成功: " + QString::number(successes) + " 人次! \r失败 :" + QString::number(failures) +
                         " 人次!");
    }

    bool top_up_ticked(const Row& card) {
        Receipt receipt;
        const Outcome outcome = top_up(sqlca(), current_user(), card["id"], int(entry()["type"].integer()),
                                       *typed_amount(entry()), receipt);
        if (outcome)
            card.set({{"amount", receipt.balance}, {"select_row", 0}, {"showmsg", "充值成功!"}});
        else if (outcome.reason_says_all && receipt.was_tried) {
            // Its commit is in doubt. Left ticked, the card might be topped up twice.
            card.set({{"select_row", 0}, {"showmsg", "连接中断，充值结果未知，请刷新后核对余额!"}});
            if_stored_after_all(*this, [this, card_id = card["id"]] {
                for (const Row& row : dw_list.rows())
                    if (row["id"] == card_id) row.set("showmsg", "充值成功!");
                show_stored_balance(card_id);
            });
        } else
            card.set("showmsg", (outcome.reason_says_all ? "" : outcome.refusal.text) + outcome.reason);
        return bool(outcome);
    }

    void show_progress(int finished, int all) {
        progress_.setMaximum(all);
        progress_.setValue(finished);
        progress_.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    QPushButton& b_select;
    QProgressBar& progress_;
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
