#include <QToolTip>

#include "app/frame/menu.h"
#include "plan/returns/carrier_note.h"
#include "tests/plan/returns_office.h"

namespace {

class ReturnReports : public ReturnsOffice {};
ON_BOTH_DATABASES(ReturnReports);

Values shown(const Screen& form, const QStringList& columns) {
    Values values;
    for (const QString& column : columns) values.push_back(form.value(column));
    return values;
}

TEST_P(ReturnReports, AClerkReportsATripAndSeesItsProfitWhileTyping) {
    change(trips, "DB1", {{"outsourceprice", 500}});
    given_trip("DB2", "DD1", "浙A2", {{"outsourceprice", 700}});
    given_trip("DB3", "DD1", "浙A3");
    auto list = open("w_car_return_account_list");
    on_dialog("w_car_return_account", [&](Screen form) {
        form.type("hc_mileage", "35000");
        EXPECT_EQ(form.value("bc_trip"), null);
        form.type("qs_mileage", "34500");
        form.type("ccyf", "300");
        form.type("maindriverate", "0.1");
        form.type("copilotrate", "0.1");
        form.type("qt_price", "7");
        EXPECT_FALSE(form.cells().can_edit(1, "oil_price") || form.cells().can_edit(1, "luqiao_price"));
        form.cells().key_in(1, "toll_price", "12");
        EXPECT_EQ(shown(form, {"toll_price", "totalmoney", "singleprofit"}),
                  (Values{null, "685.67", "981.00"}));

        const Cells fuel = form.cells(fuel_grid), road = form.cells(road_card_grid);
        for (int i = 0; i < 3; ++i) fuel.right_click(1, "新增");
        fuel.type(3, "gas_volume", "40.5");
        fuel.type(3, "beforeprice", "7.45");
        fuel.type(3, "gas_station", "城北");
        fuel.type(3, "settlekind", "现金加油");
        EXPECT_FALSE(fuel.can_edit(1, "gas_code"));
        fuel.type(3, "settlekind", "油卡加油");
        fuel.type(3, "gas_code", "YK1");
        road.right_click(1, "新增");
        road.type(1, "roadcode", "LK1");
        road.key_in(1, "price", "30");
        form.click("保存");
    });
    list.click("登记");

    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(list.value("hc_date"), db.now());
    EXPECT_EQ(stored("bc_trip, singleincome, payablewages, maindriver, copilot, oil_price, luqiao_price, "
                     "totalmoney, singleprofit, cc_state"),
              (Values{500, "1666.67", 500, "166.67", null, "301.73", 30, "1017.40", "649.27", "已出车"}));
    EXPECT_EQ(rows("select yw_code, yw_date, cp, gas_code, price from vx_car_gas_register"),
              (Rows{{"DB1", db.now(), "浙A1", "YK1", "301.73"}}));
    EXPECT_EQ(balances(), (Values{"1000.30", 50, 20}));
}

// The income typed moves the main driver's commission, where it has a rate, and the profit at each keystroke,
// as a cost typed does; a commission typed by hand, without a rate, stays as typed.
TEST_P(ReturnReports, TheIncomeTypedMovesTheCommissionAndTheProfitWhileTyping) {
    const struct {
        const char* rate;
        const char* commission;
        Values shown;  // 提成金额, 费用合计 and 单车利润 while 2000 is typed
    } cases[] = {{"0.1", nullptr, {200, 500, 1500}}, {nullptr, "80", {80, 380, 1620}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate ? "a rate" : "by hand");
        change(
            trips, "DB1",
            {{"payablewages", 300}, {"singleincome", 1000}, {"maindriverate", null}, {"maindriver", null}});
        auto form = open_report("w_car_return_account");
        if (c.rate) form.type("maindriverate", c.rate);
        if (c.commission) form.type("maindriver", c.commission);
        form.cells().key_in(1, "singleincome", "2000");
        EXPECT_EQ(shown(form, {"singleincome", "maindriver", "totalmoney", "singleprofit"}),
                  (Values{1000, c.shown[0], c.shown[1], c.shown[2]}));
        form.press(Qt::Key_Tab);
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(stored("singleincome, maindriver, totalmoney, singleprofit"),
                  (Values{2000, c.shown[0], c.shown[1], c.shown[2]}));
    }
}

// A report started again over a trip that has a commission rate takes the income anew, and the commission at
// that rate with it, in every window of a report, and the profit after both.
TEST_P(ReturnReports, AReportStartedAgainTakesTheCommissionOfTheIncomeThatItTakes) {
    for (const char* form : {"w_car_return_account", "w_car_return_account2", "w_car_transportation_add",
                             "w_car_return_account_check", "w_car_return_account_uncheck"}) {
        SCOPED_TRACE(form);
        change(trips, "DB1",
               {{"payablewages", 300},
                {"outsourceprice", 300},
                {"singleincome", 1000},
                {"maindriverate", to_decimal("0.1")},
                {"maindriver", 100},
                {"totalmoney", 400},
                {"singleprofit", 600}});
        auto report = open_report(form, "ADD");
        EXPECT_EQ(shown(report, {"singleincome", "maindriver", "totalmoney", "singleprofit"}),
                  (Values{5000, 500, 800, 4200}));
    }
}

TEST_P(ReturnReports, OtherFormsLeaveTheFreightAloneAndAMissingOrderTheIncome) {
    change(trips, "DB1", {{"outsourceprice", 500}, {"payablewages", 320}, {"singleincome", 1}});
    const QStringList presets{"hc_date", "singleincome", "payablewages"};
    for (const char* form : {"w_car_return_account2", "w_car_transportation_add"}) {
        on_dialog("w_trip_chooser", [](Screen chooser) { chooser.click("确定"); });
        const std::any chosen = find_menu_entry(form)->parameter().value();
        EXPECT_EQ(shown(open(form, chosen), presets), (Values{db.now(), 5000, 320})) << form;
    }
    EXPECT_EQ(shown(open_report("w_car_return_account"), presets), (Values{null, 1, 320}));

    db.execute("delete from vx_car_sendplan_main");
    EXPECT_EQ(shown(open_report("w_car_return_account", "ADD"), presets), (Values{db.now(), 1, 500}));

    auto without_trip = open("w_car_return_account", s_open{.s_event = "ADD", .ywcode = "%"});
    without_trip.click("保存");
    without_trip.close();
    EXPECT_EQ(without_trip.close_value<s_open>().ywcode, "%");
}

TEST_P(ReturnReports, EditsInATabAreAskedAboutAndSurviveARefusedOrFailedSave) {
    change(trips, "DB1", {{"unit", null}});
    given("ba_car_unit_info", {{"车属单位", "二队"}});
    given("vx_car_Illegal_register", {{"yw_code", "DB1"}, {"illegalproject", "超速"}});
    auto form = open_report("w_car_return_account");
    const Cells accidents = form.cells("dw_car_return_accident_list");
    EXPECT_FALSE(form.cells("dw_car_plan_retrieve").can_edit(1, "totalmoney"));
    accidents.right_click(1, "新增");
    accidents.key_in(1, "accident_place", "嘉兴");
    will_answer(Answer::yes);
    form.close();
    EXPECT_EQ(said(), "保存所做的改变吗? | 运输公司'' 字段不能为空!");

    form.type("unit", "二队");
    form.cells("dw_car_return_illegal_list").type(1, "illegalproject", " ");
    fail_statement("update vx_car_Vehicle_management");
    form.click("保存");
    EXPECT_EQ(said(), "请检查输入是否正确!");
    EXPECT_EQ(rows("select * from vx_car_accident_register"), Rows{});

    form.click("保存");
    form.click("保存");
    form.close();
    EXPECT_EQ(said(), "存盘成功! | 存盘成功!");
    EXPECT_EQ(rows("select accident_place from vx_car_accident_register"), Rows{{"嘉兴"}});
    EXPECT_EQ(rows("select * from vx_car_Illegal_register"), Rows{});
    EXPECT_EQ(rows("select totalmoney from vx_car_sendplan_main"), Rows{{5000}});
}

// A report that another desk has saved with other lines meanwhile is not merged with this one: the save is
// refused and shows the stored report, from which the clerk corrects it again.
TEST_P(ReturnReports, TheTotalCountsWhatAnotherDeskHasStoredMeanwhile) {
    change(trips, "DB1", {{"singleincome", 1000}});
    auto form = open_report("w_car_return_account");
    form.type("car_wash", "20");
    change(trips, "DB1", {{"toll_price", 5}});
    given_fuel("现金加油", null, 100);
    form.click("保存");
    EXPECT_EQ(said(), "该单据已在别处存盘，这次的改动没有保存。现已显示存盘的内容，请核对后再修改！");
    EXPECT_EQ(form.cells(fuel_grid).column("price"), Values{100});
    EXPECT_EQ(stored("car_wash"), Values{null});
    form.type("car_wash", "20");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select oil_price, totalmoney, singleprofit from vx_car_Vehicle_management where yw_code "
                   "= 'DB1'"),
              (Rows{{100, 125, 875}}));
}

// The month's wages find a trip by its driver's name. Another desk may delete a driver who has nothing unpaid
// while this form names him; stored so, the trip's commission would be paid to nobody. The driver the trip
// already had stands until it is paid, and needs no new look.
TEST_P(ReturnReports, AReportNamesNoDriverWhomAnotherDeskHasDeleted) {
    given("ba_car_driver_info", {{"code", "000003"}, {"driver", "李四"}, {"driver_car", "A1"}});
    auto form = open_report("w_car_return_account");
    form.type("driver", "李四");
    db.execute("delete from ba_car_driver_info where driver = '李四'");
    form.click("保存");
    EXPECT_EQ(said(), "驾驶员“李四”不在驾驶员档案中，请从列表中选择！");
    EXPECT_EQ(stored("driver"), Values{"李军"});
    EXPECT_EQ(form.value("driver"), "李四");

    db.execute("delete from ba_car_driver_info");
    auto unchanged = open_report("w_car_return_account");
    unchanged.type("car_wash", "20");
    unchanged.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
}

// Both desks want the line gone: the other desk's delete counts as this one's, and what the clerk typed
// beside it in the same save is stored.
TEST_P(ReturnReports, ARowThatAnotherDeskHasDeletedCanBeDeletedHereToo) {
    given_fuel("现金加油", null, 100);
    auto form = open_report("w_car_return_account");
    db.execute("delete from vx_car_gas_register");
    form.cells(fuel_grid).right_click(1, "删除");
    form.type("car_wash", "20");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(stored("car_wash"), Values{20});
    EXPECT_EQ(rows("select count(*) from vx_car_gas_register"), Rows{{0}});
    EXPECT_EQ(form.cells(fuel_grid).row_count(), 0);
}

// A fuel line's 油料编号 drops down a list that a newcomer has not filled yet: F4 says where it is filled,
// instead of opening on nothing, and opens the list once it has a word.
TEST_P(ReturnReports, AnEmptyDropDownSaysWhereItIsFilled) {
    given_fuel("现金加油", null, 100);
    auto form = open_report("w_car_return_account");
    activate(form.window());
    const Cells fuel = form.cells(fuel_grid);
    for (const bool is_empty : {true, false}) {
        QToolTip::hideText();
        fuel.click(1, "oil_no");
        form.press(Qt::Key_F4);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
                  is_empty ? "列表是空的：请先在 基础资料 → 基础资料维护 → 油料编号 里登记。" : "");
        given("ba_car_word_list", {{"kind", "oil_no"}, {"word", "0号柴油"}});
    }
}

TEST_P(ReturnReports, AShownReportCanOnlyBePrinted) {
    change(trips, "DB1", {{"toll_price", 1234}});
    given_fuel("现金加油", null, 100);
    auto form = open_report("w_car_return_account", "SHOW");
    for (const char* item : {"新增", "新增", "删除"}) form.cells(fuel_grid).right_click(1, item);
    EXPECT_EQ(form.cells(fuel_grid).column("price"), Values{100});
    EXPECT_FALSE(form.can_click("保存") || form.cells(fuel_grid).can_edit(1, "memo") ||
                 form.cells("dw_car_plan_retrieve").can_edit(1, "memo"));
    EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(),
                testing::ContainsRegex("车辆回车报账打印日期.*DB1.*DD1.*浙A1.*过路费1,234.00"));
}

// Then it asks about what is unsaved as the report form does: over what the clerk typed, not over the report
// date that a new report takes by itself.
TEST_P(ReturnReports, TheTransportFormHoldsTheClerkBackOnceWhenHalfIsMissing) {
    auto untouched = open_report("w_car_transportation_add", "ADD");
    untouched.close();
    EXPECT_EQ(said(), "");
    EXPECT_FALSE(untouched.is_open());
    auto complete = open_report("w_car_transportation_add", "ADD");
    complete.type("hc_memo", "ab");
    will_answer(Answer::no);
    complete.close();
    EXPECT_EQ(said(), "保存所做的改变吗?");
    EXPECT_FALSE(complete.is_open());

    change(trips, "DB1", {{"plan_code", null}});
    auto without_order = open_report("w_car_transportation_add");
    without_order.close();
    EXPECT_TRUE(said().startsWith("承运单信息不能为空") && without_order.is_open());
    without_order.close();
    EXPECT_FALSE(without_order.is_open());

    change(trips, "DB1", {{"plan_code", "DD1"}});
    auto without_trip = open_report("w_car_transportation_add");
    db.execute("delete from vx_car_Vehicle_management");
    without_trip.close();
    EXPECT_TRUE(said().startsWith("报账信息不能为空") && without_trip.is_open());
}

TEST_P(ReturnReports, TheListFindsTripsAndGuardsThemByWhatIsStored) {
    given_trip("NOTE", "", "浙A2",
               {{"cc_state", null}, {"unit", null}, {"driver", null}, {"driver1", "李军"}});
    given_trip("NEXT", "DD1", "浙A3", {{"cc_date", QDate(2024, 3, 6)}});
    auto list = open("w_car_return_account_list");
    list.fill("回车状态", "全部");
    list.click("检索");
    EXPECT_EQ(list.cells().column("yw_code"), (Values{"DB1", "NOTE"}));
    list.fill("驾驶员", "军");
    list.click("检索");
    EXPECT_EQ(list.cells().column("yw_code"), Values{"DB1"});

    change(trips, "DB1", {{"cc_state", "已回车"}, {"checkstates", "Y"}});
    given("vx_ysgl_payable_main", {{"yw_code", "DB1"}, {"settlementtype", "已付清"}});
    for (const char* button : {"登记", "修改", "删除"}) list.click(button);
    list.fill("回车状态", "未出车");
    list.click("检索");
    list.click("登记");
    EXPECT_EQ(said(),
              "此派车单已经回车报账过！ | 已结账不允许修改,如须修改，请先更改账务信息！ | "
              "单据已审核不允许删除！ | 没有需要报账的单据！");
}

TEST_P(ReturnReports, DeletingATripHandsItsOrderAndVehicleBack) {
    given_fuel("现金加油", null, 100);
    given("vx_ysgl_receivable_main", {{"yw_code", "DD1"}});
    given("vx_lygl_receivable_main", {{"yw_code", "DD1"}, {"settlementtype", "已付清"}});
    auto list = open("w_car_return_account_list");
    const auto confirmed_deletion = [&] {
        will_answer(Answer::yes);
        list.click("删除");
        return said().section(" | ", 1);
    };
    EXPECT_EQ(confirmed_deletion(), "该单据已结算，不允许删除！");
    change("vx_lygl_receivable_main", "DD1", {{"settlementtype", "挂账"}});
    fail_statement("update table_车辆登记表");
    EXPECT_EQ(confirmed_deletion(), "删除失败！");
    EXPECT_EQ(confirmed_deletion(), "删除成功！");

    EXPECT_EQ(list.cells().row_count(), 0);
    EXPECT_EQ(rows("select xh from vx_car_gas_register union all select xh from vx_lygl_receivable_main"),
              Rows{});
    EXPECT_EQ(rows("select yw_code from vx_ysgl_receivable_main"), Rows{{"DD1"}});
    EXPECT_EQ(rows("select state from vx_car_sendplan_main"), Rows{{"未分配"}});
    EXPECT_EQ(vehicle_states().front(), "可用");
}

// The lines of the trip that the clerk comes to in the list are compared by its delete, whichever row it is,
// though the list reads them for no trip that he passes by.
TEST_P(ReturnReports, TheTripComeToInTheListIsDeletedOnlyWithItsLinesAsTheyWereThen) {
    given_trip("DB2", "DD1", "浙A2");
    given("vx_car_gas_register",
          {{"yw_code", "DB2"}, {"cp", "浙A2"}, {"gas_station", "中石化"}, {"price", 100}});
    auto list = open("w_car_return_account_list");
    list.cells().click(list.cells().find("yw_code", "DB2"));
    db.execute("update vx_car_gas_register set price = 150 where yw_code = 'DB2'");
    // Refused before it asks.
    list.click("删除");
    EXPECT_THAT(said().toStdString(), testing::HasSubstr("DB2 的记录中加油登记第1行（中石化）"));
    EXPECT_EQ(list.value("yw_code"), "DB2");
    will_answer(Answer::yes);
    list.click("删除");
    EXPECT_TRUE(said().endsWith("删除成功！"));
    EXPECT_EQ(rows("select yw_code from vx_car_gas_register"), Rows{});
}

TEST_P(ReturnReports, ACarrierNoteStartsOrShowsOneGoodsLine) {
    plan::u_return_edit started({.ywcode = "DB1", .status = "Add"});
    started.dw_edit.current().set({{"plantonnum", 12}, {"freightprice", 85}});
    ASSERT_TRUE(db.transact([&] { return started.dw_edit.write_changes(), done(); }));

    plan::u_return_edit stored_line({.xh = int(started.dw_edit.current()["xh"].integer()), .status = "ADD"});
    const Row line = stored_line.dw_edit.current();
    EXPECT_EQ((Values{line["yw_code"], line["yw_date"], line["plantonnum"], line["freightprice"]}),
              (Values{"DB1", db.now(), 12, null}));
}

}  // namespace
