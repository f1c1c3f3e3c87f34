/*
 * Drives the lists and dialogs of other income and expenditure vouchers, and the list of returned
 * trips, as a user would, then compares messages, rows shown and rows stored. Rows are planted
 * with given() before they are needed, and on_dialog() is told a dialog's steps before the click
 * that opens it. said() hands over the messages gathered since it was last asked, joined by a bar,
 * so its calls divide a test into stages.
 */
#include "cost/advances/advance_rules.h"
#include "runtime/value/clock.h"
#include "tests/support/office.h"

namespace {

using Sundries = Office;
ON_BOTH_DATABASES(Sundries);

TEST_P(Sundries, ANewVoucherTakesThePickersDayAndAStoredOneKeepsItsOwn) {
    // With the highest draw pinned, the number's last two digits are 99, after the prefix and the
    // clock's 240305140709.
    pinned_random = [](int highest) { return highest; };
    given("vx_other_income_info", {{"income", "年检"}});
    given("vx_other_expenditure_info", {{"expenditure", "年检"}});
    given("table_车辆登记表", {{"车牌号码", "浙A1"}});
    for (const auto& [word, number, title] : {std::tuple(QString("income"), "SR24030514070999", "其他收入单"),
                                              {"expenditure", "ZC24030514070999", "其他支出单"}}) {
        const QString day = word + "date", form_class = "w_other_" + word + "_main";
        const Screen list = open("w_other_" + word + "_list");
        on_dialog(form_class, [&](Screen form) {
            // The first three saves are each refused at one check: no item, no plate, then a plate
            // without a vehicle record. The fourth stores the row.
            form.click("保存");
            form.type("costitem", "年检");
            form.click("保存");
            form.type("cp", "浙Z00000");
            form.click("保存");
            form.type("cp", "浙A1");
            form.type(day, "2024-02-20");
            form.click("保存");
        });
        list.click("新增");
        EXPECT_EQ(said(),
                  "费用项目'' 字段不能为空! | 车牌'' 字段不能为空! | "
                  "车牌“浙Z00000”不在车辆档案中，请从列表中选择！ | 存盘成功!");

        on_dialog(form_class, [&](Screen form) {
            form.type("price", "1234.5");
            form.click("保存");
            EXPECT_EQ(said(), "存盘成功!");
            EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(),
                        testing::ContainsRegex(std::string(title) + ".*2024-02-20.*1234.50.*张三"));
            // The day is changed but not saved here, so closing the dialog asks first, and the
            // answer set beforehand saves it.
            form.type(day, "2024-02-21");
            will_answer(Answer::yes);
        });
        list.click("修改");
        EXPECT_EQ(said(), "保存所做的改变吗? | 存盘成功!");
        // Three successful saves leave one row, and its number keeps the day of entry, 240305,
        // though the voucher's own day is now 2024-02-21.
        EXPECT_EQ(rows("select yw_code, price, " + day + " from vx_other_" + word + "_main"),
                  (Rows{{number, "1234.50", "2024-02-21"}}));
    }
}

// Drivers' advances are numbered under ZC as well: neither takes a number that the other holds.
TEST_P(Sundries, AnExpenditureAndAnAdvanceNeverShareANumber) {
    pinned_random = [](int highest) { return highest; };
    given("vx_other_expenditure_info", {{"expenditure", "年检"}});
    given("table_车辆登记表", {{"车牌号码", "浙A1"}});
    given("Table_车主预支登记表",
          {{"预支单号", "ZC24030514070999"}, {"预支时间", db.now()}, {"车牌号", "浙A1"}});
    on_dialog("w_other_expenditure_main", [this](Screen form) {
        form.type("costitem", "年检");
        form.type("cp", "浙A1");
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
    });
    open("w_other_expenditure_list").click("新增");
    // The advance holds 99, so the voucher counts on past it to 01; the advance number drawn next
    // finds both taken and ends in 02.
    EXPECT_EQ(rows("select yw_code from vx_other_expenditure_main"), Rows{{"ZC24030514070901"}});
    EXPECT_EQ(draw_number(db, cost::advance_numbering, null), "ZC24030514070902");
}

TEST_P(Sundries, TheListFindsByDayOfEntryAndDeletesOneVoucher) {
    // The times lie at both ends of 5 March and at the first minute of the 6th, which must stay
    // out. ZC2 has no item, so 全部 finds it and 年检 does not.
    for (const auto& [number, entered, item] : {std::tuple("ZC1", "2024-03-05 00:00", Value("年检费")),
                                                {"ZC2", "2024-03-05 23:59", null},
                                                {"ZC3", "2024-03-06 00:00", "年检费"}})
        given("vx_other_expenditure_main",
              {{"yw_code", number}, {"yw_date", *Value(entered).datetime()}, {"costitem", item}});
    const Screen list = open("w_other_expenditure_list");
    for (const auto& [item, found] : {std::pair("全部", Values{"ZC1", "ZC2"}), {"年检", {"ZC1"}}}) {
        list.fill("费用项目", item);
        list.press(Qt::Key_Return);
        EXPECT_EQ(list.cells().column("yw_code"), found);
    }
    EXPECT_FALSE(list.cells().can_edit(1, "price"));

    standing_answer = Answer::yes;
    // The failure hits one commit: the first deletion reports it and ZC1 stays, the second goes
    // through.
    fail_statement("commit");
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录? | 数据删除失败");
    EXPECT_EQ(list.cells().column("yw_code"), Values{"ZC1"});
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录?");
    // ZC2 did not match 年检, so the list has been read again without that condition, yet still by
    // day, as ZC3 is stored but not shown.
    EXPECT_EQ(list.cells().column("yw_code"), Values{"ZC2"});
    EXPECT_EQ(rows("select yw_code from vx_other_expenditure_main order by 1"), (Rows{{"ZC2"}, {"ZC3"}}));
}

TEST_P(Sundries, AnItemThatIsNoLongerUsedIsNotOffered) {
    given("vx_other_income_info", {{"income", "挂靠费"}, {"tybz", "Y"}});
    given("vx_other_income_info", {{"income", "广告费"}});
    const DataStore& offered =
        open("w_other_income_main", s_open{.s_event = "ADD"}).cells().control().child("costitem");
    EXPECT_EQ(offered.row_count(), 1);
    EXPECT_EQ(offered.field(0, 1), "广告费");
}

TEST_P(Sundries, TheReturnedTripsAreOnlyListed) {
    for (const char* state : {"已出车", "已回车"})
        given("vx_car_Vehicle_management", {{"yw_code", state}, {"cc_date", db.now()}, {"cc_state", state}});
    const Screen list = open("w_car_return_management_list");
    EXPECT_EQ(list.cells().column("yw_code"), Values{"已回车"});
    EXPECT_FALSE(list.can_click("增加") || list.can_click("修改") || list.can_click("删除"));
}

}  // namespace
