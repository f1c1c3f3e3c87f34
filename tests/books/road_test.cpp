#include "tests/plan/plan_office.h"

namespace {

// One trip's whole life, from the order to the month's totals, through the windows that the clerks use.
class Road : public PlanOffice {
protected:
    Road() {
        given("ba_car_fuel_card_info", {{"fuel_card", "YK1"}, {"price", 2000}});
        given("vx_car_roadcard", {{"code", "LK1"}, {"dq_price", 500}});
    }

    void take_and_audit_the_order() {
        const Screen list = open("w_car_plan_register_list");
        on_dialog("w_car_plan_register", [](Screen form) {
            form.type("chartered_company", "东方旅行社");
            form.type("driver_line", "黄山");
            form.type("totalmoney", "10000.01");
            form.click("保存");
        });
        list.click("新增");
        list.click("审核");
        EXPECT_EQ(said(), "存盘成功! | 单据审核成功!");
    }

    void dispatch_two_vehicles() {
        on_dialog("w_car_dispatch_register1", [](Screen form) {
            for (const int vehicle : {1, 2}) {
                form.cells().click(vehicle, "xz");
                form.cells("dw_car_dispatch_detail1")
                    .type(vehicle, "outsourceprice", vehicle == 1 ? "3000" : "2500.50");
            }
            form.click("保存");
        });
        open("w_car_dispatch_register_list").click("调度");
        EXPECT_EQ(said(), "存盘成功!");
    }

    void report_and_audit_both_trips() {
        const Screen reports = open("w_car_return_account_list");
        on_dialog("w_car_return_account", [](Screen form) {
            add_fuel(form, "油卡加油", "100.1");
            add_fuel(form, "定点加油", "60");
            const Cells road_cards = form.cells("dw_car_return_roadcard_list");
            road_cards.right_click(1, "新增");
            road_cards.type(1, "roadcode", "LK1");
            road_cards.type(1, "price", "185.5");
            form.click("保存");
        });
        reports.click("登记");
        reports.cells().click(2);
        on_dialog("w_car_return_account", [](Screen form) { form.click("保存"); });
        reports.click("登记");

        const Screen audits = open("w_car_account_audit_list");
        for (const int trip : {1, 2}) {
            audits.cells().click(trip);
            on_dialog("w_car_return_account_check", [](Screen form) { form.click("审核"); });
            audits.click("审核");
        }
        EXPECT_EQ(said(), "存盘成功! | 存盘成功! | 审核成功！ | 审核成功！");
    }

    // Makes a note from its list, saves it and has it audited at once.
    void settle_with(const QString& list, const QString& note,
                     const std::function<void(const Screen&)>& fill_in) {
        on_dialog(note, [&](Screen form) {
            fill_in(form);
            will_answer(Answer::yes);
            form.click("保存");
        });
        open(list).click("新增");
        EXPECT_TRUE(said().endsWith("单据审核成功"));
    }

    void receive(const std::function<void(const Cells&)>& enter_amounts) {
        settle_with("w_finance_receivable_list", "w_finance_receivable_main2", [&](const Screen& note) {
            on_dialog("w_company_data_query", [](Screen chooser) { chooser.cells().double_click(1); });
            note.click("选择");
            enter_amounts(note.cells("dw_finance_receivable_detail"));
        });
    }

    void pay_in_full(const QString& list, const QString& note, const QString& ledger, const QString& party) {
        settle_with(list, note, [&](const Screen& form) {
            form.type("company", party);
            const Cells lines = form.cells("dw_" + ledger + "_detail");
            for (int line = 1; line <= lines.row_count(); ++line) lines.click(line, "sk");
        });
    }

    Rows receivable() {
        return rows(
            "select 应收金额, 已收金额, coalesce(已优惠总金额, 0), 未付金额, settlementtype from "
            "vx_ysgl_receivable_main");
    }
};
ON_BOTH_DATABASES(Road);

TEST_P(Road, OfATripEndsWithEveryFenAccountedFor) {
    take_and_audit_the_order();
    dispatch_two_vehicles();
    EXPECT_EQ(vehicle_states(), (QStringList{"出车", "出车", "可用"}));

    report_and_audit_both_trips();
    EXPECT_EQ(vehicle_states(), (QStringList{"可用", "可用", "可用"}));
    EXPECT_EQ(rows("select singleincome, oil_price, luqiao_price, totalmoney, singleprofit from "
                   "vx_car_Vehicle_management order by xh"),
              (Rows{{"5000.01", "1176.74", "185.50", "4362.24", "637.77"},
                    {"5000.01", 0, 0, "2500.50", "2499.51"}}));
    EXPECT_EQ(rows("select price, dq_price from ba_car_fuel_card_info, vx_car_roadcard"),
              (Rows{{"1264.26", "314.50"}}));

    receive([](const Cells& lines) { lines.type(1, "本次金额", "6000"); });
    EXPECT_EQ(receivable(), (Rows{{"10000.01", 6000, 0, "4000.01", "已付部分款"}}));
    receive([](const Cells& lines) {
        lines.type(1, "本次优惠金额", "100.01");
        lines.click(1, "sk");
    });
    EXPECT_EQ(receivable(), (Rows{{"10000.01", 9900, "100.01", 0, "已付清"}}));

    pay_in_full("w_finance_payable_list", "w_finance_payable_main", "finance_payable", "一队");
    pay_in_full("w_gas_payable_list", "w_gas_payable_main_new", "gas_payable", "城北");
    EXPECT_EQ(rows("select billtype, 应付金额, 已付金额, 未付金额, settlementtype from vx_ysgl_payable_main "
                   "order by xh"),
              (Rows{{"应付加油", 441, 441, 0, "已付清"},
                    {"应付运费", 3000, 3000, 0, "已付清"},
                    {"应付运费", "2500.50", "2500.50", 0, "已付清"}}));

    const Screen totals = open("w_car_cw_mouth_yunfei_total_list");
    totals.fill("日期从", "2024-03-01");
    totals.click("检索");
    Values figures;
    for (const char* name : {"应收费合计", "已收费合计", "未收费合计", "应付款合计", "已付金额合计",
                             "未付金额合计", "compute_1"})
        figures.push_back(totals.value(name));
    EXPECT_EQ(figures, (Values{"10000.01", 9900, 0, "5941.50", "5941.50", 0, "4058.51"}));
}

}  // namespace
