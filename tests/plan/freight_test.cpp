/*
 * Drives the freight dispatch form, where ticking an order makes a line that hands out its
 * remaining tonnage and the quantity can then be changed. Saving posts the lines to alreadynum,
 * surplusnum and state of the orders, which tonnage() reads back. The fixture has one order partly
 * handed out, one untouched and one already dispatched, which the form does not offer.
 */
#include "tests/plan/plan_office.h"

namespace {

constexpr auto order_list = "dw_car_plan_list", order_of_document = "dw_car_plan_of_document",
               line_grid = "dw_car_dispatch_detail";

class Freight : public PlanOffice {
protected:
    Freight() {
        given_order("DD1", {{"plan_tonnum", 30},
                            {"alreadynum", 10},
                            {"surplusnum", 20},
                            {"state", "部分未分配"},
                            {"goodsname", "钢材"}});
        given_order("DD2", {{"plan_tonnum", 8}, {"surplusnum", 8}});
        given_order("DD3", {{"state", "已调度"}});
    }

    Screen open_form(const char* mode, const QString& number = {}) {
        return open("w_car_dispatch_register", s_open{.s_event = mode, .ywcode = number});
    }

    Screen new_document() {
        auto form = open_form("ADD");
        form.type("cp", "浙A1");
        form.type("driver", "李军");
        // Keyed in without leaving the cell, so the next click has to take the carrier in before
        // an order can be ticked.
        form.cells().key_in(1, "unit", "一队");
        return form;
    }

    Rows tonnage() {
        return rows(
            "select alreadynum, surplusnum, state from vx_car_sendplan_main where plan_tonnum > 0 order by "
            "xh");
    }
};
ON_BOTH_DATABASES(Freight);

TEST_P(Freight, EachSavePostsOnlyTheDifference) {
    auto form = new_document();
    EXPECT_EQ(form.cells(order_list).column("yw_code"), (Values{"DD1", "DD2"}));
    form.cells(order_list).click(1, "zt");
    form.cells(order_list).click(2, "zt");
    // The tick on DD1 proposed the 20 left; with 5 instead, 10 + 5 = 15 are handed out and 15
    // remain.
    form.cells(line_grid).type(1, "dispatchnum", "5");
    form.click("保存");
    // Nothing has changed since the last save, so nothing may be posted again.
    form.click("保存");
    EXPECT_EQ(tonnage(), (Rows{{15, 15, "部分未分配"}, {8, 0, "已分配"}}));

    // From 5 to 20 is a difference of 15, which brings DD1 to 15 + 15 = 30 and none left. Posting
    // the full 20 again would give 35.
    form.cells(line_grid).type(1, "dispatchnum", "20");
    form.cells(line_grid).click(1);
    // Taking the tick away gives DD2 its 8 back, and it is 未分配 again.
    form.cells(order_list).click(2, "zt");
    form.click("保存");
    EXPECT_EQ(tonnage(), (Rows{{30, 0, "已分配"}, {0, 8, "未分配"}}));
    EXPECT_EQ(said(), "存盘成功! | 存盘成功! | 存盘成功!");

    form.click("新增");
    EXPECT_EQ(form.cells(line_grid).row_count(), 0);
}

TEST_P(Freight, PostingSparesADispatchedOrderAndReopensOneGivenBackInFull) {
    // Without a planned tonnage there is no limit to check the 5 against.
    change("vx_car_sendplan_main", "DD2", {{"plan_tonnum", null}, {"surplusnum", null}});
    auto form = new_document();
    for (const int order : {1, 2}) form.cells(order_list).click(order, "zt");
    form.cells(line_grid).type(2, "dispatchnum", "5");
    // The 20 are still posted, 10 + 20 = 30, but the state 已调度 must not be overwritten.
    change("vx_car_sendplan_main", "DD1", {{"state", "已调度"}});
    form.click("保存");
    form.cells(order_list).click(2, "zt");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功! | 存盘成功!");
    EXPECT_EQ(rows("select alreadynum, state from vx_car_sendplan_main where yw_code < 'DD3' order by xh"),
              (Rows{{30, "已调度"}, {0, "未分配"}}));
}

TEST_P(Freight, TwoDesksCannotHandOutTheSameTonnage) {
    // Both forms are filled while 20 are left, so the second can only be stopped by what is stored
    // when it saves.
    auto mine = new_document(), theirs = new_document();
    mine.cells(order_list).click(1, "zt");
    theirs.cells(order_list).click(1, "zt");
    mine.click("保存");
    theirs.click("保存");
    EXPECT_EQ(said(), "存盘成功! | 请检查输入是否正确!");
    EXPECT_EQ(last_message().reason, "订单 DD1 只剩 0 未调度");
    // DD2 was not ticked, so its null stays null and is not turned into 0.
    EXPECT_EQ(tonnage(), (Rows{{30, 0, "已分配"}, {null, 8, "未分配"}}));
    EXPECT_EQ(rows("select count(*) from vx_car_dispatch_detail"), Rows{{1}});
}

TEST_P(Freight, TicksNeedACarrierAndQuantitiesStayWithinThePlan) {
    auto form = open_form("ADD");
    form.cells(order_list).click(1, "zt");
    form.click("保存");
    EXPECT_EQ(form.cells(order_list).value(1, "zt"), "N");
    // Refused over the carrier, the tick sends the keys typed next there.
    form.cells(order_list).click(1, "zt");
    form.keys("一队");
    form.press(Qt::Key_Tab);
    EXPECT_EQ(form.value("unit"), "一队");
    form.cells(order_list).click(1, "zt");
    // Just over the 30 planned. The line keeps the 20 that the tick proposed.
    form.cells(line_grid).type(1, "dispatchnum", "30.01");
    EXPECT_EQ(form.cells(line_grid).column("dispatchnum"), Values{20});
    // The cursor stays for the quantity meant.
    const DataWindow& lines = form.cells(line_grid).control();
    EXPECT_EQ(lines.item(lines.current_item()).name, "dispatchnum");
    EXPECT_EQ(said(), "承运单位未选择 | 运输公司'' 字段不能为空! | 承运单位未选择 | 调度量不能大于预发量！");
}

TEST_P(Freight, AStoredDocumentIsFoundShownAndPrintedWithItsDispatchedQuantity) {
    auto form = new_document();
    form.cells(order_list).click(1, "zt");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");

    on_dialog("w_car_plan_find", [](Screen lookup) { lookup.cells().double_click(1); });
    // The lookup closes with the chosen document's number, which opens the form.
    auto shown = open_form("SHOW", open_for<QString>("w_car_plan_find").value());
    EXPECT_EQ(shown.cells(order_of_document).column("yw_code"), Values{"DD1"});
    EXPECT_FALSE(shown.cells(order_of_document).can_edit(1, "zt") ||
                 shown.cells(line_grid).can_edit(1, "dispatchnum") || shown.can_click("..."));
    // The print shows the 20 dispatched by this document, not the 30 planned.
    EXPECT_THAT(printed_by([&] { shown.click("打印"); }).toStdString(),
                testing::ContainsRegex("车辆调度表.*浙A1.*钢材20.00"));
}

}  // namespace
