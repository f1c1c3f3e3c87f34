/*
 * Works the card holder's form from registration to issuing a card, leaving and deletion, and then
 * the search dialog and the driver list by vehicle type. The fixture stores one office, one
 * category and the holder 000007, and owns the test reader that cards are issued on. Tests open
 * forms on a shared record before another form or a statement changes it, then check that the
 * later save goes by what is stored and not by what was shown.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include "staffcard/cards/card_reader.h"
#include "staffcard/photos/photographs.h"
#include "tests/staffcard/staff_office.h"
#include "tests/staffcard/test_reader.h"

namespace {

class StaffRegister : public StaffOffice {
protected:
    // 000007 is stored first and has xh 1, so a test can find the newcomers by xh > 1. The office
    // and the category are the ones that open_holder and saved_newcomer name.
    StaffRegister() {
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_userkind", {{"userkindid", "02"}, {"userkindname", "职员"}});
        given("BA_user",
              {{"userid", "000007"}, {"username", "李娜"}, {"deptid", "01"}, {"userkindid", "02"}});
        reader.put("");
    }

    Screen open_holder(const char* mode, const QString& userid = {}) {
        return open("w_main_ba_user_info_bak1016", s_open{.s_event = mode, .deptid = "01", .userid = userid});
    }

    // Leaves 张伟 stored as 000008, the number after 000007. Reading said() here lets the test begin
    // with no messages waiting.
    Screen saved_newcomer() {
        const Screen form = open_holder("ADD");
        form.type("username", "张伟");
        form.type("userkindid", "职员");
        form.click("保存");
        EXPECT_EQ(said(), "保存成功!");
        return form;
    }

    TestReader reader;
};
ON_BOTH_DATABASES(StaffRegister);

TEST_P(StaffRegister, ANewHolderIsCheckedSavedAndGivenACard) {
    const Screen form = open_holder("ADD");
    form.click("制卡");
    form.click("保存");
    EXPECT_EQ(said(), "请先保存资料! | 用户姓名不能为空!");
    // keys() names no field, so the name arrives only if the cursor stands in its field after the
    // refusal.
    form.keys("张伟");
    // The fields keep their text from step to step. A wide character counts as two, so 一二三 passes
    // as six, while "12345 " does not. 000007 is first stopped for the missing category, and as
    // taken only once that is filled.
    for (const auto& [column, text, answer] : {std::tuple("userid", "12345 ", "请输入6位用户编号!"),
                                               {"userid", "一二三", "用户类别不能为空!"},
                                               {"userid", "000007", "用户类别不能为空!"},
                                               {"userkindid", "职员", "用户编号已经存在!"},
                                               {"userid", "000008", "保存成功!"}}) {
        form.type(column, text);
        form.click("保存");
        EXPECT_EQ(said(), answer);
    }
    EXPECT_EQ(control_of<QGroupBox>(form).title(), "当前最大用户编号:  000008");
    EXPECT_EQ(rows("select username, birthday, joindate, regdate, opename, status from BA_user where xh > 1"),
              (Rows{{"张伟", "2024-03-05", "2024-03-05", db.now(), "张三", "1"}}));
    // A name longer than its field is refused and kept to be shortened, never cut.
    form.type("username", QString("张").repeated(21));
    form.click("保存");
    EXPECT_EQ(said(), "用户姓名：最多只能输入 20 个字 | 用户姓名：最多只能输入 20 个字");
    // Escape gives up the refused name; while it stood in the field, the save was refused as well.
    form.press(Qt::Key_Escape);

    // An unsaved change holds back the card until 保存. Once the card is issued, the holder can
    // neither be deleted nor have his code edited.
    form.type("birthday", "1990-01-02");
    form.click("制卡");
    form.click("保存");
    form.click("制卡");
    form.click("删除");
    EXPECT_EQ(said(),
              "请先保存资料! | 保存成功! | 制卡成功! 请收取押金 20.00、工本费 20.00，共 40.00。 | "
              "该用户编码已经有发卡资料了,不能删除!");
    EXPECT_EQ(rows("select userid, deptname, Userkindname, cost, deposit, cardkind from IC_INFO_MAIN"),
              (Rows{{"000008", "办公室", "职员", 20, 20, "张三"}}));
    EXPECT_FALSE(form.cells().can_edit(1, "userid"));
    form.click("关闭");
    const auto shown = form.close_value<s_open>();
    EXPECT_EQ(shown.userid + '/' + shown.deptid, "000008/01");
}

// A newcomer's office has no categories yet, and no card reader set up.
TEST_P(StaffRegister, ANewcomerIsToldWhereListsAreFilledAndHowAReaderIsSetUp) {
    db.execute("delete from BA_userkind");
    const Screen form = open_holder("ADD");
    activate(form.window());
    // F4 over the empty list says where it is filled, as every other empty list does.
    QToolTip::hideText();
    form.cells().click(1, "userkindid");
    form.press(Qt::Key_F4);
    EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(),
              "列表是空的：请先在 基础资料 → 用户类别设置 里登记。");
    form.type("username", "张伟");
    form.click("保存");
    EXPECT_EQ(
        said(),
        "用户类别不能为空!\n列表还是空的，请先关闭本窗口，在 基础资料 → 用户类别设置 里添加，再来登记。");

    ASSERT_TRUE(set_profile_string(settings_file, "desk", "card_file", ""));
    const Screen holder = open_holder(open_mode::modify, "000007");
    holder.click("制卡");
    const Screen dialog = open("w_response_cardinfo");
    dialog.click("读卡");
    const QString no_reader = staffcard::no_card_reader();
    EXPECT_THAT(no_reader.toStdString(), testing::HasSubstr("card_file"));
    // The same advice comes twice, once from 制卡 and once from 读卡, and neither leaves a card
    // behind.
    EXPECT_EQ(said(), no_reader + " | " + no_reader);
    EXPECT_EQ(rows("select count(*) from IC_INFO_MAIN"), Rows{{0}});
}

TEST_P(StaffRegister, NoCardIsLeftWithoutItsHolder) {
    // The second form is opened after the first is saved, as it needs 000008 in the register.
    const Screen first = saved_newcomer(), renaming = open_holder("MOD", "000008");
    standing_answer = Answer::yes;
    first.click("删除");
    renaming.type("userid", "000007");
    renaming.click("保存");
    EXPECT_EQ(said(), "要删除第 1 行资料吗? | 用户编号已经存在!");

    // The card appears after the deletion was asked for but before it is saved, so the check has
    // to be made at the save. It stops the renumbering too, which would leave the card under a
    // code without a holder.
    given("IC_INFO_MAIN", {{"userid", "000008"}, {"CardStatus", "0"}});
    first.click("保存");
    renaming.type("userid", "000009");
    renaming.click("保存");
    EXPECT_EQ(said(), "该用户编码已经有发卡资料了,不能删除! | 该用户编码已经有发卡资料了,不能修改!");

    db.execute("delete from IC_INFO_MAIN");
    // Opened while the holder still exists; by the time 制卡 is clicked his row is gone, and no card
    // may be written for him.
    const Screen issuing = open_holder("MOD", "000008");
    first.click("保存");
    issuing.click("制卡");
    EXPECT_EQ(said(), "保存成功! | 制卡失败!");
    EXPECT_EQ(rows("select userid from BA_user union select userid from IC_INFO_MAIN"), Rows{{"000007"}});
}

TEST_P(StaffRegister, LeavingIsRecordedOnceAndLeavesTheCardToBeReturned) {
    given("IC_INFO_MAIN", {{"userid", "000007"}, {"CardStatus", "3"}});
    const Screen form = open_holder("MOD", "000007"), other_desk = open_holder("MOD", "000007");
    standing_answer = Answer::yes;
    form.click("离职");
    EXPECT_EQ(said(), "用户[李娜]确认要离职吗? | 离职成功,请到退卡模块做退卡处理!");
    // form already knows that he has left, while other_desk still shows him in service and finds
    // out after its click. The differing titles tell the two refusals apart.
    for (const auto& [screen, title] : {std::pair(form, "讯息1"), {other_desk, "讯息2"}}) {
        screen.click("离职");
        EXPECT_EQ(last_message().notice.title, title);
        EXPECT_TRUE(said().endsWith("用户[李娜]不是在职状态!请刷新!"));
    }
    // Each table holds one row, so the join gives one as well. The card keeps its status 3, and
    // the missing birthday is not filled in by the way.
    EXPECT_EQ(rows("select status, birthday, c.CardStatus from BA_user, IC_INFO_MAIN c"),
              (Rows{{"2", null, "3"}}));
    EXPECT_FALSE(open_holder("SHOW", "000007").can_click("制卡"));
}

TEST_P(StaffRegister, ThePhotographOfADriverWithTheSameNumberIsTheHoldersOnlyUnderTheSameName) {
    const QString file = folder.filePath("face.bmp");
    QImage(4, 4, QImage::Format_Mono).save(file);
    // A holder's photograph is kept in the driver's row of the same number, so the name has to
    // decide whether the two are one person.
    given_driver("000007", "李娜");
    const Screen own = open_holder("MOD", "000007");
    will_choose_file(file);
    own.click("上传照片");
    EXPECT_FALSE(control_of<Photograph>(own).shows_placeholder());

    db.execute("update ba_car_driver_info set driver = '另一人'");
    // Taken before the form opens, so opening it must not write anything either.
    const std::string before = everything_in(db);
    const Screen strangers = open_holder("MOD", "000007");
    EXPECT_TRUE(control_of<Photograph>(strangers).shows_placeholder());
    // A picture of another size, so that a write by mistake would change the comparison below.
    QImage(8, 8, QImage::Format_Mono).save(file);
    will_choose_file(file);
    strangers.click("上传照片");
    strangers.click("清除照片");
    EXPECT_EQ(said(), "上传照片失败! | 清除照片失败!");
    EXPECT_EQ(everything_in(db), before);
}

TEST_P(StaffRegister, TheSearchGoesByTheFieldThatIsEnabled) {
    const Screen by_name = open("w_response_userid_bak121006");
    // 12 goes into the number field. F3 moves on to the name, which is still missing, and the
    // number left behind is not searched for.
    by_name.keys("12");
    by_name.press(Qt::Key_F3);
    by_name.press(Qt::Key_Return);
    EXPECT_EQ(said(), "请输入查询用户姓名!");
    by_name.keys("O'B ");
    by_name.press(Qt::Key_Return);
    // A name is matched anywhere and a number from its start. Outer blanks are cut off, and the
    // quote is doubled so that it stays inside the SQL text.
    EXPECT_EQ(by_name.close_value<QString>(), "username like '%O''B%'");

    const Screen by_id = open("w_response_userid_bak121006");
    by_id.press(Qt::Key_F3);
    QTest::mouseClick(&control_of<QLineEdit>(by_id), Qt::LeftButton);
    by_id.keys(" 1_");
    by_id.click("确定");
    EXPECT_EQ(by_id.close_value<QString>(), "userid like '1_%'");

    const Screen full_width = open("w_response_userid_bak121006");
    // Full-width digits are turned into plain ones, as typed by an input method left on.
    full_width.keys("０００１");
    full_width.press(Qt::Key_Return);
    EXPECT_EQ(full_width.close_value<QString>(), "userid like '0001%'");
}

TEST_P(StaffRegister, DriversAreListedByVehicleTypeAndDeletedThere) {
    given("ba_car_type_info", {{"type", "客车"}});
    given_driver("000001", "张伟", "客车");
    given_driver("000002", "王强", null);
    const Screen list = open("w_main_ba_user_bak");
    EXPECT_EQ(list.cells().row_count(), 2);
    choose_branch(list, "客车");

    standing_answer = Answer::yes;
    // Only the first deletion fails, and the driver stays in the list. The second goes through and
    // opens the driver form with the type of the chosen branch.
    fail_statement("delete");
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录? | 数据删除失败");
    EXPECT_EQ(list.cells().column("driver"), Values{"张伟"});

    on_dialog("w_main_ba_user_info", [](Screen form) { EXPECT_EQ(form.value("driver_car"), "客车"); });
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录?");
    EXPECT_EQ(rows("select driver from ba_car_driver_info"), Rows{{"王强"}});
}

}  // namespace
