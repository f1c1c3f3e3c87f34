/*
 * Drives the vehicle status board through its right-click menu and checks the entries offered, the
 * messages and the stored status. The fixture opens the board before each test body, so a trip
 * that a test then adds is a change the board has not yet loaded. Several tests rely on that gap
 * to reach operations that the vehicle's real status forbids.
 */
#include "tests/plan/plan_office.h"

namespace {

class StatusBoard : public PlanOffice {
protected:
    void record(const QString& operation, const QString& class_name) {
        // The handler is set before the right click, as that click is what brings up the form.
        on_dialog(class_name, [](Screen form) { form.click("保存"); });
        board.cells().right_click(2, operation);
        EXPECT_EQ(said(), "存盘成功!");
    }

    QString offered() { return board.cells().right_click(2, "").join(' '); }

    Screen board = open("w_car_state_view");
};
ON_BOTH_DATABASES(StatusBoard);

TEST_P(StatusBoard, TheMenuOffersWhatTheStatusAllowsAndEachOperationMovesIt) {
    EXPECT_EQ(offered(), "车辆档案 出车登记 维修登记 加油登记 停运");
    record("出车登记", "w_car_vehicle_management_add");
    EXPECT_EQ(offered(), "车辆档案 回车登记 加油登记");
    record("加油登记", "w_car_gas_register_add");
    record("回车登记", "w_car_vehicle_management_return");
    record("维修登记", "w_car_repair_register_add");
    EXPECT_EQ(offered(), "车辆档案 维修取车 加油登记");
    record("维修取车", "w_car_repair_return");
    board.cells().right_click(2, "停运");
    EXPECT_EQ(offered(), "车辆档案 启用");
    // A second connection reads the status, so this proves it was stored and not just shown.
    EXPECT_EQ(
        Database(scratch.location()).scalar("select 车辆状态 from table_车辆登记表 where 车牌号码 = '浙A2'"),
        "停运");

    fail_statement("update");
    board.cells().right_click(2, "启用");
    EXPECT_EQ(said(), "车辆状态修改失败");

    board.cells().click(2);
    EXPECT_EQ(board.cells("dw_car_data_tip").row_count(), 5);
    on_dialog("w_car_data_insert", [](Screen record) { EXPECT_EQ(record.value("车牌号码"), "浙A2"); });
    board.cells().right_click(2, "车辆档案");
}

TEST_P(StatusBoard, AVehicleThatAnotherDeskHasSentOutCannotGoIntoRepair) {
    given_trip("DB1", "DD1", "浙A2");
    on_dialog("w_car_repair_register_add", [](Screen form) { form.click("保存"); });
    board.cells().right_click(2, "维修登记");
    EXPECT_EQ(said(), "该车现在的状态是“出车”，不能维修登记");
}

TEST_P(StatusBoard, AVehicleThatIsOutIsNeitherTakenOutOfServiceNorPutBack) {
    given_trip("DB1", "DD1", "浙A2");
    board.cells().right_click(2, "停运");
    EXPECT_EQ(offered(), "车辆档案 回车登记 加油登记");
    // The refreshed menu offers no 启用 for a vehicle that is out, so the event is triggered
    // directly; said() then gives both refusals, joined by " | ".
    board.trigger("ue_qy");
    EXPECT_EQ(said(), "该车现在的状态是“出车”，不能停运 | 该车现在的状态是“出车”，不能启用");
}

TEST_P(StatusBoard, AnEventNeedsItsTime) {
    on_dialog("w_car_gas_register_add", [&](Screen form) {
        form.type("yw_date", "");
        form.type("memo", "加满");
        form.click("保存");
        // What is typed next goes into the time.
        const DataWindow& event = form.cells().control();
        EXPECT_EQ(event.item(event.current_item()).name, "yw_date");
        // Answers the question about unsaved changes, which the typed memo leaves pending once the
        // save is refused.
        will_answer(Answer::no);
    });
    board.cells().right_click(2, "加油登记");
    EXPECT_EQ(said(), "时间'' 字段不能为空! | 保存所做的改变吗?");
}

TEST_P(StatusBoard, CriteriaNarrowItAndAPresentationShowsEverythingAgain) {
    given_trip("DB1", "DD1", "浙A2");
    given("table_车辆登记表", {{"车牌号码", "浙B9"}, {"车辆状态", null}});
    board.fill("车辆状态", "可用");
    board.fill("车牌", "a");
    board.press(Qt::Key_Return);
    // 浙A2 is out and 浙B9 has a null status, which 可用 does not match; the lower-case "a" still
    // finds 浙A1 and 浙A3.
    EXPECT_EQ(board.cells().column("车牌号码"), (Values{"浙A1", "浙A3"}));
    board.click("列表模式");
    EXPECT_EQ(board.cells("dw_car_data_list").row_count(), 4);

    will_choose_file(folder.filePath("车辆.xls"));
    board.click("导出");
    EXPECT_TRUE(said().startsWith("导出成功在"));
}

}  // namespace
