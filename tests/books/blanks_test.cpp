// Blanks at either end of what a clerk types or pastes are dropped before any check, in cells and in plain
// lines alike, so that a name or a code is the one that the lists show and the checks compare.

#include <QListWidget>

#include "host/session/session.h"
#include "tests/plan/plan_office.h"

namespace {

// The full-width blank of a Chinese input method shows as little in a list as the plain one, and the no-break
// space of a pasted text not at all.
const QString full_width(QChar(0x3000)), no_break(QChar(0xa0));
const QString blanks[][2] = {{" ", ""}, {"", " "}, {" ", " "}, {full_width, full_width}, {no_break, ""}};

QString padded(const QString (&blank)[2], const QString& text) {
    return blank[0] + text + blank[1];
}

// 李军 is 000001, and 王五 000002.
class Blanks : public PlanOffice {
protected:
    Blanks() {
        gs_currentpath = folder.path();
        given("table_工资项目设置表", {{"code", "000001"}, {"driver", "李军"}, {"缺勤工资", 150}});
        given("table_工资项目设置表", {{"code", "000002"}, {"driver", "王五"}});
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_userkind", {{"userkindid", "02"}, {"userkindname", "职员"}});
    }
};
ON_BOTH_DATABASES(Blanks);

TEST_P(Blanks, AtEitherEndOfAFieldAreDroppedBeforeItIsChecked) {
    for (const auto& blank : blanks) {
        SCOPED_TRACE(("[" + padded(blank, "") + "]").toStdString());

        // The driver is the 李军 whom the lists show, and so is refused as his namesake.
        const Screen driver = open("w_main_ba_user_info", s_open{.s_event = "ADD", .deptid = "A1"});
        driver.type("driver", padded(blank, "李军"));
        driver.type("department", "一队");
        driver.click("保存");
        EXPECT_THAT(said().toStdString(), testing::StartsWith("驾驶员 000001 李军 已经用了这个姓名！"));
        standing_answer = Answer::no;
        driver.close();

        // A leave record takes his own rate.
        const Screen leave = open("w_car_leave_register_add", s_open{.s_event = "ADD"});
        leave.type("driver", padded(blank, "李军"));
        leave.cells().type(1, "days", "2");
        EXPECT_EQ(leave.value("driver"), "李军");
        EXPECT_EQ(leave.value("debitprice"), 300);
        leave.close();
        said();

        // A trip goes out under 王五, whom the wages pay for it.
        given_order("DD1", {{"checkstates", "Y"}});
        const Screen dispatch = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = "DD1"});
        dispatch.cells().click(1, "xz");
        dispatch.cells("dw_car_dispatch_detail1").type(1, "driver", padded(blank, "王五"));
        dispatch.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(rows("select driver from vx_car_Vehicle_management"), Rows{{"王五"}});
        dispatch.close();
        db.execute("delete from vx_car_Vehicle_management");
        db.execute("delete from vx_car_sendplan_main");
        db.execute("update table_车辆登记表 set 车辆状态 = '可用'");

        // A customer's code and name in the grid of basic data, and its twin refused.
        const Screen basic = open("w_basic_car_info_wh");
        auto* kinds = basic.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
        kinds->setCurrentItem(kinds->findItems("客户", Qt::MatchExactly).first());
        settle();
        for (int twin = 1; twin <= 2; ++twin) {
            basic.click("新增");
            basic.cells().key_in(twin, "purchase_no", padded(blank, "K9"));
            basic.cells().key_in(twin, "purchase_company", padded(blank, "恒丰"));
            basic.click("保存");
        }
        EXPECT_THAT(said().toStdString(), testing::MatchesRegex("存盘成功! \\| 第2行，.*“K9”已经存在!"));
        EXPECT_EQ(rows("select purchase_no, purchase_company from ba_car_purchase_info where purchase_no "
                       "like '%K9%'"),
                  (Rows{{"K9", "恒丰"}}));
        basic.close();
        said();
        db.execute("delete from ba_car_purchase_info where purchase_no like '%K9%'");

        // A card holder.
        const Screen holder = open("w_main_ba_user_info_bak1016", s_open{.s_event = "ADD", .deptid = "01"});
        holder.type("username", padded(blank, "赵六"));
        holder.type("userkindid", "职员");
        holder.click("保存");
        EXPECT_EQ(said(), "保存成功!");
        EXPECT_EQ(rows("select username from BA_user where username like '%赵六%'"), Rows{{"赵六"}});
        holder.close();
        db.execute("delete from BA_user where username like '%赵六%'");

        // A user's login name and name in the plain lines of the account form; a password keeps its blanks.
        const Screen users = open("w_user_list");
        on_dialog("w_user_account", [&](Screen form) {
            form.fill("登录名", padded(blank, "ouyang"));
            form.fill("姓名", padded(blank, "欧阳峰"));
            form.fill("工号", "9");
            for (const char* label : {"密码", "确认密码"}) form.fill(label, " 9 ");
            form.click("确定");
        });
        users.click("新增");
        said();
        EXPECT_EQ(rows("select userid, username from tuser where username like '%欧阳峰%'"),
                  (Rows{{"ouyang", "欧阳峰"}}));
        users.close();
        db.execute("delete from tuser where username like '%欧阳峰%'");
        standing_answer.reset();
    }
}

// A name that older books stored with a blank before it is still the one picked from its list, not the
// namesake without the blank: the trip goes to the driver whom the clerk chose.
TEST_P(Blanks, ANameOlderBooksKeptWithABlankBeforeItIsPickedAsItself) {
    given("ba_car_driver_info",
          {{"code", "000003"}, {"driver", " 李军"}, {"driver_car", "A1"}, {"department", "一队"}});
    given_order("DD1", {{"checkstates", "Y"}});
    const Screen dispatch = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = "DD1"});
    dispatch.cells().click(1, "xz");
    const Cells crew = dispatch.cells("dw_car_dispatch_detail1");
    crew.click(1, "driver");
    // 李军, 王五, then the older " 李军".
    for (const Qt::Key key : {Qt::Key_F4, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        dispatch.press(key);
    EXPECT_EQ(crew.value(1, "driver"), " 李军");
    dispatch.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select driver from vx_car_Vehicle_management"), Rows{{" 李军"}});
}

}  // namespace
