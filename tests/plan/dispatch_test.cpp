/*
 * Drives the dispatch form, its list and the note for a single vehicle by clicks and typing, then
 * compares the messages, the stored trips and the states of order and vehicles. The fixture stores
 * the audited order DD1 for each test. Several tests write to the tables between a tick and its
 * save, as another desk would. said() gives the messages since it was last called, so a test can
 * check them in stages.
 */
#include "plan/dispatch/dispatch_rules.h"
#include "runtime/value/clock.h"
#include "tests/plan/plan_office.h"

namespace {

constexpr auto orders = "vx_car_sendplan_main", trips = "vx_car_Vehicle_management";
constexpr auto trip_grid = "dw_car_dispatch_detail1";

class Dispatch : public PlanOffice {
protected:
    Dispatch() { given_order("DD1", {{"checkstates", "Y"}}); }

    Screen open_form(const char* mode) {
        return open("w_car_dispatch_register1", s_open{.s_event = mode, .ywcode = "DD1"});
    }
    Value order_state() { return db.scalar("select state from vx_car_sendplan_main where yw_code = 'DD1'"); }

    // Writes the dispatch straight into the tables, without the form. The gas row carries the
    // number of trip DB1, so that an undo can be seen to clear it along with the trips.
    void given_dispatched() {
        change(orders, "DD1", {{"state", "已调度"}});
        given_trip("DB1", "DD1", "浙A1");
        given_trip("DB2", "DD1", "浙A2");
        given("vx_car_gas_register", {{"yw_code", "DB1"}});
    }
};
ON_BOTH_DATABASES(Dispatch);

TEST_P(Dispatch, TickedVehiclesGoOutEachOnATripOfItsOwn) {
    pinned_random = [](int) { return 5; };
    given_order("UNAUDITED");
    // 浙A0 is in repair and not offered, so rows 1 to 3 of the form are 浙A1 to 浙A3.
    db.execute("insert into table_车辆登记表 (车牌号码, 车辆状态) values ('浙A0', '维修')");
    auto list = open("w_car_dispatch_register_list");
    EXPECT_EQ(list.cells().column("yw_code"), Values{"DD1"});
    on_dialog("w_car_dispatch_register1", [&](Screen form) {
        for (const int vehicle : {1, 2, 3}) form.cells().click(vehicle, "xz");
        // The answer is set before the click that asks. Taking a tick away asks first: yes removes
        // 浙A2 from the trips, no keeps 浙A3 there.
        will_answer(Answer::yes);
        form.cells().click(2, "xz");
        will_answer(Answer::no);
        form.cells().click(3, "xz");
        // Kept at 否, the vehicle stays ticked as it stays among the trips.
        EXPECT_EQ(form.cells().value(3, "xz"), "Y");
        // Read again, the list shows no ticks, and a vehicle already among the trips is not taken twice.
        form.click("检索");
        form.cells().click(3, "xz");
        // With 浙A2 gone, the second trip is that of 浙A3.
        form.cells(trip_grid).type(2, "outsourceprice", "800");
        form.click("保存");
        // Saving again must store no trip twice; the two rows read below prove it.
        form.click("保存");
        EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(),
                    testing::ContainsRegex("派车单.*浙A1.*审批.*派车单.*浙A3"));
    });
    list.click("调度");
    list.click("调度");

    EXPECT_EQ(said(),
              "是否要从选择车辆列表中删除此车辆？ | 是否要从选择车辆列表中删除此车辆？ | 此车号已被选中 | "
              "存盘成功! | 存盘成功! | "
              "此单已进行过调度，不需要重复调度!");
    // The pinned 5 ends the first number in 05. 浙A3 was ticked while the trip of 浙A2 was still in
    // the grid, so it moved on past 06 to 07 and keeps that number.
    EXPECT_EQ(rows("select yw_code, plan_code, cp, driver, seatnum, cc_state, outsourceprice, maindriver "
                   "from vx_car_Vehicle_management order by xh"),
              (Rows{{"DB24030514070905", "DD1", "浙A1", "李军", 45, "已出车", null, null},
                    {"DB24030514070907", "DD1", "浙A3", "李军", 45, "已出车", 800, null}}));
    EXPECT_EQ(vehicle_states(), (QStringList{"维修", "出车", "可用", "出车"}));
    // DD1 is dispatched by now, so this filter leaves nothing to show.
    list.fill("调度状态", "未调度");
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 0);
}

TEST_P(Dispatch, OnlyStoredTripsMakeAnOrderDispatched) {
    auto form = open_form("ADD");
    form.press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(said(), "还没有选择车辆：请在上面的车辆列表中勾选“选择”，再保存。");
    form.cells().click(1, "xz");
    form.click("保存");
    EXPECT_EQ(order_state(), "已调度");
    // Deleting the only trip and saving must give back both the order and 浙A1, although the order
    // had already been stored as dispatched.
    form.cells(trip_grid).right_click(1, "删除");
    form.click("保存");
    // This tick is never stored: closing with no drops it, so 浙A2 stays 可用 and the close value
    // names no vehicle.
    form.cells().click(2, "xz");
    will_answer(Answer::no);
    form.click("关闭");

    EXPECT_EQ(said(), "存盘成功! | 存盘成功! | 保存所做的改变吗?");
    EXPECT_EQ(form.close_value<s_open>().ywcode, "");
    EXPECT_EQ(order_state(), "未分配");
    EXPECT_EQ(vehicle_states(), (QStringList{"可用", "可用", "可用"}));
}

TEST_P(Dispatch, AnOrderDispatchedOrReversedMeanwhileIsRefused) {
    auto form = open_form("ADD");
    form.cells().click(1, "xz");
    // The first change is still in place when the second is made, so the order is then both
    // unaudited and dispatched. The second message shows that the dispatch is reported ahead of
    // the missing audit.
    for (const Fields& meanwhile : {Fields{{"checkstates", "N"}}, Fields{{"state", "已调度"}}}) {
        change(orders, "DD1", meanwhile);
        form.click("保存");
    }
    EXPECT_EQ(said(), "该单据未审核，不能调度 | 此单已进行过调度，不需要重复调度!");
    EXPECT_EQ(rows("select * from vx_car_Vehicle_management"), Rows{});
}

// The list shows a vehicle that is out in red, and the dispatcher who ticks it there sends it out again
// knowingly. Only a vehicle that has gone out since the list showed it is refused (see TwoDesks).
TEST_P(Dispatch, AVehicleThatTheListShowsOutCanBeSentOutAgain) {
    given_order("DD0", {{"checkstates", "Y"}, {"state", "已调度"}});
    given_trip("DB0", "DD0", "浙A1");
    auto form = open_form("ADD");
    // Confirms that the form did show 浙A1 as out when it was ticked, which is what makes the
    // second trip allowed.
    EXPECT_EQ(form.cells().value(1, "车牌号码"), "浙A1");
    EXPECT_EQ(form.cells().value(1, "车辆状态"), "出车");
    form.cells().click(1, "xz");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(
        rows("select plan_code from vx_car_Vehicle_management where cp = '浙A1' and cc_state = '已出车' "
             "order by plan_code"),
        (Rows{{"DD0"}, {"DD1"}}));
}

TEST_P(Dispatch, AVehicleTakenOffTheRoadOrATripUndoneMeanwhileStopsTheSave) {
    auto form = open_form("ADD");
    form.cells().click(1, "xz");
    // The form read the vehicle as available, so the save has to look at its stored state again.
    db.execute("update table_车辆登记表 set 车辆状态 = '维修'");
    form.click("保存");
    EXPECT_EQ(said(), "浙A1 现在的状态是“维修”，不能调度");

    db.execute("update table_车辆登记表 set 车辆状态 = '可用'");
    form.click("保存");
    // The undo deletes a trip that the form still holds as stored. The next save must fail and
    // leave the order 未分配, not bring the trip back.
    ASSERT_TRUE(plan::undo_dispatch(db, "DD1"));
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功! | 请检查输入是否正确!");
    EXPECT_EQ(order_state(), "未分配");
}

// The month's wages pay a trip to the driver of its name. One deleted at another desk while his vehicle is
// being sent out would leave the trip's commission to nobody.
TEST_P(Dispatch, NoTripGoesOutUnderADriverWhomAnotherDeskHasDeleted) {
    auto form = open_form("ADD");
    form.cells().click(1, "xz");
    db.execute("delete from ba_car_driver_info where driver = '李军'");
    form.click("保存");
    // The refused save left the form as it was, so naming another driver is enough to save the
    // same trip.
    form.cells(trip_grid).type(1, "driver", "王五");
    form.click("保存");
    EXPECT_EQ(said(), "驾驶员“李军”不在驾驶员档案中，请从列表中选择！ | 存盘成功!");
    EXPECT_EQ(rows("select cp, driver from vx_car_Vehicle_management"), (Rows{{"浙A1", "王五"}}));

    auto note = open("w_car_plan_register_tip", QString("DD1"));
    on_dialog("w_car_data_plan_query", [](Screen lookup) { lookup.cells().double_click(1); });
    note.click("...");
    // The note refuses a deleted driver as soon as he is typed, and Escape gives up the refused
    // text.
    note.type("driver", "李军");
    EXPECT_EQ(said(), "驾驶员：请从列表中选择");
    note.press(Qt::Key_Escape);
    note.type("driver", "王五");
    // This driver was accepted when typed and is deleted only afterwards, so the check has to be
    // made again on saving.
    db.execute("delete from ba_car_driver_info where driver = '王五'");
    note.click("保存");
    EXPECT_EQ(said(), "驾驶员“王五”不在驾驶员档案中，请从列表中选择！");
    // The one trip is that of the form above; the note stored none.
    EXPECT_EQ(rows("select count(*) from vx_car_Vehicle_management"), Rows{{1}});
}

// A vehicle that is sent out by hand is one of the register, and comes back after it has gone out.
TEST_P(Dispatch, ASingleNoteNamesAVehicleOfTheRegisterAndNoReturnBeforeItsDeparture) {
    auto note = open("w_car_plan_register_tip", QString("DD1"));
    note.type("cc_date", "2024-03-05");
    note.type("yj_date", "2024-03-04");
    EXPECT_EQ(said(), "预计回车时间：不能早于出车日期");
    note.press(Qt::Key_Escape);
    // The two dates are compared whichever is typed last: a return on the 4th fails against a
    // departure on the 5th, and a departure on the 7th fails against this return on the 6th.
    note.type("yj_date", "2024-03-06");
    note.type("cc_date", "2024-03-07");
    EXPECT_EQ(said(), "预计回车时间：不能早于出车日期");
    note.press(Qt::Key_Escape);
    // The plate is accepted as typed and refused only on saving, unlike the driver, who is checked
    // in the field.
    note.type("cp", "浙Z99999");
    note.type("driver", "王五");
    note.click("保存");
    EXPECT_EQ(said(), "车牌“浙Z99999”不在车辆档案中，请从列表中选择！");
    note.type("cp", "浙A2");
    note.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    // The departure was typed as a bare date and is stored with the clock's time of day, 14:07:09,
    // while the expected return stays at midnight.
    EXPECT_EQ(rows("select cp, cc_date, yj_date from vx_car_Vehicle_management"),
              (Rows{{"浙A2", "2024-03-05 14:07:09", "2024-03-06 00:00:00"}}));
}

TEST_P(Dispatch, ModifyingLooksUpTheCommissionAndKeepsAuditedTrips) {
    given_dispatched();
    change(trips, "DB1", {{"singleincome", 2000}});
    given("table_工资项目设置表", {{"driver", "王五"}, {"提成", to_decimal("0.05")}});
    auto form = open_form("MOD");
    // This mode changes the trips there are; a further vehicle cannot be ticked.
    EXPECT_FALSE(form.cells().can_edit(3, "xz"));
    form.cells(trip_grid).type(1, "driver", "王五");
    // A second driver who is not in the register is no driver.
    form.cells(trip_grid).type(1, "driver1", "无此人");
    EXPECT_EQ(said(), "驾驶员2：请从列表中选择");
    form.press(Qt::Key_Escape);
    form.click("保存");
    // Audited after the form was read. The other trip can still be saved, while changing or
    // deleting DB1 is refused, each with a message of its own.
    change(trips, "DB1", {{"checkstates", "Y"}});
    form.cells(trip_grid).type(2, "cc_memo", "未审核的仍可修改");
    form.click("保存");
    form.cells(trip_grid).type(1, "driver", "李军");
    form.click("保存");
    form.cells(trip_grid).right_click(1, "删除");
    form.click("保存");
    EXPECT_EQ(said(),
              "存盘成功! | 存盘成功! | 单据已审核不允许修改 | 该订单已有审核的回车报账，不允许撤销！");
    // The commission is 2000 x 0.05 = 100 for the driver named in the first save, and the refused
    // second driver left copilot null.
    EXPECT_EQ(rows("select maindriver, copilot from vx_car_Vehicle_management where yw_code = 'DB1'"),
              (Rows{{100, null}}));

    auto shown = open_form("SHOW");
    // The menu of a right click is empty, so a shown dispatch offers no deletion.
    EXPECT_EQ(shown.cells(trip_grid).right_click(1, ""), QStringList{});
    EXPECT_FALSE(shown.cells().can_edit(1, "xz") || shown.cells(trip_grid).can_edit(1, "driver"));
    shown.close();
    EXPECT_EQ(shown.close_value<s_open>().ywcode, "/浙A1/浙A2");
}

TEST_P(Dispatch, UndoTakesBackTripsRowsAndIdleVehiclesUnlessOneIsAudited) {
    given_dispatched();
    // Another order's trip also uses 浙A2, so undoing DD1 must leave that vehicle out and free only
    // 浙A1.
    given_trip("OTHER", "DD2", "浙A2");
    auto list = open("w_car_dispatch_register_list");
    // One audited trip holds back the whole undo, and the refusal comes before the question is
    // asked.
    change(trips, "DB2", {{"checkstates", "Y"}});
    list.click("撤销");
    change(trips, "DB2", {{"checkstates", "N"}});
    will_answer(Answer::yes);
    list.click("撤销");
    // With the order no longer dispatched, a second undo is refused without asking.
    list.click("撤销");

    EXPECT_EQ(said(),
              "该订单已有审核的回车报账，不允许撤销！ | 是否确定撤销单号为DD1的记录? | 撤销成功 | "
              "该单据未分配，无法撤销！");
    EXPECT_EQ(rows("select yw_code from vx_car_Vehicle_management union all select yw_code from "
                   "vx_car_gas_register"),
              Rows{{"OTHER"}});
    EXPECT_EQ(vehicle_states(), (QStringList{"可用", "出车", "可用"}));
}

// A note of one vehicle, 车辆派车登记, may have its order number typed in small letters: the books find it
// among the order's trips as they find every code, and 撤销 takes it back with the others, once read.
TEST_P(Dispatch, UndoTakesBackATripWhoseOrderNumberWasTypedInSmallLetters) {
    given_dispatched();
    given_trip("DB3", "dd1", "浙A3");
    auto list = open("w_car_dispatch_register_list");
    will_answer(Answer::yes);
    list.click("撤销");
    EXPECT_EQ(said(), "是否确定撤销单号为DD1的记录? | 撤销成功");
    EXPECT_EQ(rows("select count(*) from vx_car_Vehicle_management"), Rows{{0}});
}

TEST_P(Dispatch, TheUndoThatFollowsADeletionActsOnTheSameOrder) {
    given_dispatched();
    given_order("DD2", {{"checkstates", "Y"}, {"state", "已分配"}});
    auto list = open("w_car_dispatch_register_list");
    list.trigger("ue_del");
    list.cells().click(2);
    // Two answers are needed, one for the deletion and one for the undo that follows it.
    will_answer(Answer::yes);
    will_answer(Answer::yes);
    list.trigger("ue_del");
    EXPECT_EQ(said(),
              "此订单已调度登记，不允许再删除！ | 是否确定删除单号为DD2的记录? | 数据删除成功 | "
              "是否确定撤销单号为DD2的记录? | 撤销成功");
    // Once DD2 is deleted, DD1 is the order left in the list; an undo that went by the current row
    // could have hit it.
    EXPECT_EQ(order_state(), "已调度");
}

TEST_P(Dispatch, ANoteStoresATripWithoutStateAndReservesItsVehicle) {
    pinned_random = [](int) { return 12; };
    given_trip("DB1", "DD1", "浙A1");
    auto note = open("w_car_plan_register_tip", QString("DD1"));
    // Each save reports only the first field that is missing, so it takes four saves to get from
    // the plate through driver and date to success.
    note.click("保存");
    on_dialog("w_car_data_plan_query", [](Screen lookup) {
        // 浙A1 is already out on DB1, so the lookup leaves it out and its second row is 浙A3.
        EXPECT_EQ(lookup.cells().column("车牌号码"), (Values{"浙A2", "浙A3"}));
        lookup.cells().double_click(2);
    });
    note.click("...");
    note.click("保存");
    note.type("driver", "王五");
    note.type("cc_date", "");
    note.click("保存");
    note.type("cc_date", "2024-03-05");
    note.click("保存");

    EXPECT_EQ(said(), "车牌'' 字段不能为空! | 驾驶员'' 字段不能为空! | 出车日期'' 字段不能为空! | 存盘成功!");
    EXPECT_EQ(note.close_value<s_open>().unit, "浙A3");
    EXPECT_EQ(
        rows("select plan_code, cp, cc_state from vx_car_Vehicle_management where yw_code = 'CC2403050012'"),
        (Rows{{"DD1", "浙A3", null}}));
    // A note without cc_state marks its vehicle 选中, not 出车.
    EXPECT_EQ(vehicle_states(), (QStringList{"出车", "可用", "选中"}));
}

}  // namespace
