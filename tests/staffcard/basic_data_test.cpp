/*
 * Drives the windows that edit the office's code tables, its company record and its filtered or
 * tree-based lists, and checks both what the user is told and what the tables then hold. Tests
 * share a small set of departments; those on the department tree add a table of members and a
 * window of their own over it. Answers, dialog handlers and failing statements have to be set
 * before the click that meets them. said() hands over the messages since its last call, joined by
 * " | ", so a call whose result is dropped just clears them for the next check.
 */
#include "host/dialogs/rpt_s_column.h"
#include "staffcard/common/lookups.h"
#include "staffcard/templates/department_window.h"
#include "tests/staffcard/staff_office.h"

namespace {

class BasicData : public StaffOffice {
protected:
    void given_departments() {
        // Given out of id order, so that tests which count rows rely on the sorting by id: 01,
        // 0101, 02. The apostrophe in the last name puts quoting to the test.
        for (const auto& [id, name] : {std::pair("02", "财务部"), {"01", "办公室"}, {"0101", "司机'班"}})
            given("BA_depart", {{"deptid", id}, {"deptname", name}});
    }
};
ON_BOTH_DATABASES(BasicData);

TEST_P(BasicData, EachCodeTableIsKeptInItsOwnWindow) {
    for (const auto& [name, stored] : {
             std::pair("w_main_ba_depart", "deptid, deptname from BA_depart"),
             {"w_main_ba_userkind", "userkindid, userkindname from BA_userkind"},
             {"w_main_ba_repasts", "repastid, repastname from BA_repasts"},
             {"w_main_ba_eaterys", "eatery_id, eatery_name from BA_eaterys"},
             {"w_main_ba_machine", "machine_id, machine_name from BA_machine"},
         }) {
        SCOPED_TRACE(name);
        auto window = open(name);
        // Nothing has changed yet, so this save must stay silent: the check below expects the one
        // message of the second save and no more.
        window.click("保存");
        window.click("新增");
        window.keys("07");
        window.press(Qt::Key_Return);
        window.keys("名称");
        // A category also needs its two shares, and they must add up to 1 before the save is
        // accepted.
        if (QString(name) == "w_main_ba_userkind")
            for (const char* share : {"0.3", "0.7"}) {
                window.press(Qt::Key_Return);
                window.keys(share);
            }
        window.click("保存");
        EXPECT_EQ(said(), "保存成功!");
        EXPECT_EQ(rows(QString("select ") + stored), (Rows{{"07", "名称"}}));
        window.click("关闭");
    }
}

// What a holder pays himself and what his department pays make up the whole of each meal and top-up.
TEST_P(BasicData, ACategorysSharesLieBetweenNoneAndAllAndAddUpToTheWhole) {
    given("BA_userkind",
          {{"userkindid", "01"}, {"userkindname", "职工"}, {"pay_user", 0}, {"pay_depart", 1}});
    const Screen kinds = open("w_main_ba_userkind");
    const Cells grid = kinds.cells("d_info_ba_userkind");
    kinds.click("编辑");
    // 1.5 and -0.5 do add up to 1, so only the range check can refuse them, and it names pay_user
    // first. A blank share is refused as out of range. 0.3 and 0.6 are each in range but make 0.9.
    // The empty message marks the pair that is saved.
    for (const auto& [user, depart, told, refused] : {
             std::tuple("1.5", "-0.5", "个人负担比例必须在 0 到 1 之间!", "pay_user"),
             {"0.5", "", "部门负担比例必须在 0 到 1 之间!", "pay_depart"},
             {"0.3", "0.6", "个人负担比例与部门负担比例相加必须等于 1!", "pay_depart"},
             {"0.3", "0.7", "", ""},
         }) {
        grid.type(1, "pay_user", user);
        grid.type(1, "pay_depart", depart);
        // Leaves the share fields, so that the check of the current item below passes only if the
        // refused save moved the cursor back.
        grid.click(1, "userkindname");
        kinds.click("保存");
        if (*told) {
            EXPECT_EQ(said(), QString("用户类别 职工(01) 的") + told);
            EXPECT_EQ(grid.control().item(grid.control().current_item()).name, refused);
        } else {
            EXPECT_EQ(said(), "保存成功!");
        }
    }
    EXPECT_EQ(rows("select pay_user, pay_depart from BA_userkind"), (Rows{{"0.30", "0.70"}}));
}

TEST_P(BasicData, ADeletionWaitsForTheSaveAndHoldsUpAdding) {
    given("BA_eaterys", {{"eatery_id", "01"}});
    auto venues = open("w_main_ba_eaterys");
    will_answer(Answer::yes);
    venues.click("删除");
    venues.click("新增");
    // Fails a single delete: the same save pressed again further down goes through without this
    // being undone.
    fail_statement("delete");
    venues.click("保存");
    EXPECT_EQ(said(), "要删除第 1 行资料吗? | 请先保存单据 | 保存失败!");
    EXPECT_EQ(rows("select eatery_id from BA_eaterys"), Rows{{"01"}});

    // The failed save must have kept the deletion pending, for nothing is deleted a second time
    // before this press.
    venues.click("保存");
    EXPECT_EQ(said(), "保存成功!");
    EXPECT_EQ(rows("select eatery_id from BA_eaterys"), Rows{});
}

TEST_P(BasicData, DepartmentsAreAddedOverUnsavedChangesButEachNeedsItsOwnId) {
    given_departments();
    auto departments = open("w_main_ba_depart");
    // Goes into the first row, department 01, and is still unsaved when the next row is added.
    departments.type("deptname", "总经办");
    departments.click("新增");
    departments.keys("02");
    departments.press(Qt::Key_Return);
    departments.keys("总务部");
    departments.click("保存");
    // The duplicate id in row 4 holds back the whole save, so the valid change to row 1 is not
    // stored either.
    EXPECT_EQ(gf_get_deptname("01"), "办公室");
    // Row 4 is the new one, after the three given. With a free id, one save stores both it and the
    // renamed 01.
    departments.cells().type(4, "deptid", "03");
    departments.click("保存");
    EXPECT_EQ(said(), "第4行，部门编号“02”已经存在! | 保存成功!");

    departments.cells().type(1, "deptname", "不要的");
    will_answer(Answer::no);
    departments.click("关闭");
    EXPECT_EQ(said(), "保存所做的改变吗?");
    EXPECT_FALSE(departments.is_open());
    EXPECT_EQ(gf_get_deptname("01"), "总经办");
    EXPECT_EQ(gf_get_deptname("03"), "总务部");
}

TEST_P(BasicData, TheCompanyCanBeEnteredIntoEmptyBooksButNeedsAName) {
    auto form = open("w_s_bt_company");
    // A name of blanks counts as empty.
    form.type("corpname", "  ");
    form.click("保存");
    form.type("corpname", "通达运输");
    fail_statement("commit");
    form.click("保存");
    EXPECT_EQ(said(), "公司名称不能为空! | 数据出现异常,保存失败!");
    // gs_company may take the new name only once the commit has succeeded; otherwise the program
    // would show a company that the books do not hold.
    EXPECT_EQ(gs_company, "");

    form.click("保存");
    EXPECT_FALSE(form.is_open());
    EXPECT_EQ(rows("select rid, CorpName from BA_Corp"), (Rows{{"01", "通达运输"}}));
    EXPECT_EQ(gs_company, "通达运输");
}

TEST_P(BasicData, CompanyRecordsAreLockedUntilEditedAndDeletedAtOnce) {
    given("BA_Corp", {{"rid", "01"}, {"CorpName", "通达"}});
    auto records = open("w_ba_company");
    EXPECT_FALSE(records.cells().can_edit(1, "corpname"));
    records.click("编辑");
    records.type("corpname", " ");
    records.click("确定");
    EXPECT_EQ(said(), "公司名称不能为空!");
    records.type("corpname", "通达运输");
    // 保存 in this window opens the password dialog and stores nothing, as the unchanged row shows;
    // 确定 is what stores the edit.
    on_dialog("w_modify_password", [](Screen) {});
    records.click("保存");
    EXPECT_EQ(rows("select CorpName from BA_Corp"), Rows{{"通达"}});
    records.click("确定");
    EXPECT_EQ(said(), "存盘成功!");

    fail_statement("delete");
    will_answer(Answer::yes);
    records.click("删除");
    EXPECT_EQ(
        said(),
        "您是否要删除用户编号为[01]的用户信息信息?\r\n删除后不可恢复! | 删除用户编号为[01]的用户信息失败!");
    // After a failed deletion the record must still be on screen, since it is still in the table.
    EXPECT_EQ(records.cells().column("corpname"), Values{"通达运输"});

    will_answer(Answer::yes);
    records.click("删除");
    said();
    EXPECT_EQ(rows("select * from BA_Corp"), Rows{});
    // With no record left, both buttons must answer with a message and ask nothing.
    records.click("删除");
    records.click("保存");
    EXPECT_EQ(said(), "请先选择需要删除的数据！ | 没有选择要修改密码的用户！");
}

TEST_P(BasicData, AColumnFilterNarrowsItsOpenersListUntilThatIsReadAgain) {
    given_departments();
    for (const char* name : {"w_filter_imp", "w_filter_pub"}) {
        SCOPED_TRACE(name);
        const Cells list = open("w_main_ba_depart").cells();
        auto filter =
            open(name, rpt_s_column{.code = {"deptid", "deptname"},
                                    .name = {"部门编码"},
                                    .sql = {"select deptid, deptname from BA_depart order by deptid"},
                                    .sqlflag = {"Y"},
                                    .adw = &list.control()});
        const Cells conditions = filter.cells("rpt_d_filter");
        filter.click(">>");
        // This column has no query in sql, so its button has no picker to open; the handler for
        // one is set only afterwards, for the first column.
        conditions.click(2, "cb_select");
        // The query sorts by deptid, so the third row is 02, 财务部.
        on_dialog("w_report_code_select", [](Screen picker) { picker.cells().double_click(3); });
        conditions.click(1, "cb_select");
        // Joins the two conditions by "or": deptid 02 keeps 财务部, and a name containing '班 keeps
        // 司机'班, while 办公室 meets neither. Joined by "and", they would leave no row.
        conditions.type(1, "logic", "或者");
        conditions.type(2, "values", "'班");
        filter.click("应用");
        // Cancelling after applying closes the filter but must not take back what was applied.
        filter.click("取消");
        EXPECT_EQ(list.column("deptname"), (Values{"司机'班", "财务部"}));
        // Reading the list again drops the filter, so all three departments return.
        EXPECT_EQ(list.control().retrieve(), 3);
    }
}

TEST_P(BasicData, AnEmptyContainsHidesNothingAndADoubleClickRemovesIt) {
    given_departments();
    const Cells list = open("w_main_ba_depart").cells();
    // given_departments() sets no memo, so the condition, left without a value, meets rows that
    // have nothing in that column.
    auto filter = open("w_filter_imp", rpt_s_column{.code = {"memo"}, .adw = &list.control()});
    filter.click(">");
    filter.click("应用");
    EXPECT_EQ(list.row_count(), 3);
    const Cells conditions = filter.cells("rpt_d_filter");
    conditions.control().handle_mouse(QEvent::MouseButtonDblClick, {.row = 1, .name = "values"});
    EXPECT_EQ(conditions.row_count(), 0);
}

TEST_P(BasicData, AFilterClosesWithItsListAndItsPickerRunsNothingButAQuery) {
    given_departments();
    auto list = std::make_unique<DataWindow>("dw_car_department");
    auto filter = open("w_filter_imp", rpt_s_column{.code = {"deptid"}, .adw = list.get()});
    // The filter holds a plain pointer to this list, so it has to close when the list is
    // destroyed. settle() lets that happen before the check.
    list.reset();
    settle();
    EXPECT_FALSE(filter.is_open());

    // The second text starts as a query but carries a deletion behind it, so looking at the first
    // word alone would not be enough to refuse it.
    for (const QString sql : {"delete from BA_depart", "select 1; delete from BA_depart"})
        EXPECT_THROW(open("w_report_code_select", sql), Error);
    EXPECT_EQ(rows("select count(*) from BA_depart"), Rows{{3}});
}

// A small window over the members table, with the detail form chosen by the caller, so that the
// behaviour of w_main_basic_dept can be tested apart from any real window.
class MemberWindow : public w_main_basic_dept {
public:
    explicit MemberWindow(const QString& form) : w_main_basic_dept("test_member_list", form) {
        // Moving to another row of the list reads that member into the form by his number. This is
        // the move that unsaved edits have to hold back.
        dw_list.on_rowfocuschanged = [this](int row) {
            dw_detail.retrieve({dw_list.row(row)["vch_memberno"]});
        };
        dw_detail.insert_row();
    }

private:
    // Reads every member whichever department is chosen, so choosing a branch never changes the
    // rows that the tests count.
    void wf_list_refresh() override { dw_list.retrieve(); }
};

class DepartmentTree : public BasicData {
protected:
    DepartmentTree() {
        given_departments();
        db.execute(
            "create table members (vch_memberno text, vch_membername text, ch_member_typeno text, "
            "vch_linktel text, ch_cardflag text, dt_limit text, num_limit text, vch_create_operid text, "
            "dt_create text, ch_state text)");
        // Both members bear the same name, so only their numbers, or a later change of name, tell
        // them apart.
        for (const char* number : {"M1", "M2"})
            given("members",
                  {{"vch_memberno", number}, {"vch_membername", "某人"}, {"ch_member_typeno", "T"}});
    }
};
ON_BOTH_DATABASES(DepartmentTree);

TEST_P(DepartmentTree, NothingMovesAwayFromUnsavedEdits) {
    auto window = open(std::make_unique<MemberWindow>("test_member_form"));
    const Cells list = window.cells("test_member_list"), form = window.cells("test_member_form");
    form.type(1, "vch_membername", "");
    // Used up in order by the branch, the row and the closing. The last one asks for a save, which
    // the empty name refuses, so the window stays open as well.
    for (const Answer answer : {Answer::cancel, Answer::cancel, Answer::yes}) will_answer(answer);
    choose_branch(window, "财务部(02)");
    list.click(2);
    window.close();
    EXPECT_THAT(said().toStdString(), testing::EndsWith("数据有改动，是否保存? | 会员名称不能为空!"));
    EXPECT_EQ(control_of<u_tv>(window).currentItem(), control_of<u_tv>(window).topLevelItem(0));
    EXPECT_EQ(list.control().current_row(), 1);

    form.type(1, "vch_membername", "王五");
    will_answer(Answer::yes);
    // The answer saves M1 under its new name first, and only then does the form move on to M2.
    list.click(2);
    said();
    EXPECT_EQ(list.column("vch_membername"), (Values{"王五", "某人"}));
    EXPECT_EQ(form.value(1, "vch_memberno"), "M2");

    will_answer(Answer::yes);
    // Deletes M2, the member now in the form, after which the form falls back to M1.
    window.press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(said(), "是否确定删除指定记录?");
    EXPECT_EQ(rows("select vch_membername from members"), Rows{{"王五"}});
    EXPECT_EQ(form.value(1, "vch_memberno"), "M1");

    choose_branch(window, "财务部(02)");
    // The dialog opened by adding must receive the id of the branch chosen just before, 02.
    on_dialog("w_main_ba_user_info", [](Screen driver) { EXPECT_EQ(driver.value("driver_car"), "02"); });
    window.press(Qt::Key_A, Qt::ControlModifier);
    // The new member is not stored yet, so there is nothing to delete: the key is refused without
    // a question, and the entry goes on.
    window.press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(said(), "新增状态下不能删除操作，可作取消操作!");
    form.type(1, "vch_memberno", "M3");
    form.type(1, "vch_membername", "赵六");
    form.type(1, "ch_member_typeno", "T");
    window.press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(list.control().current()["vch_membername"], "赵六");
    // M1 and the new M3; M2 was deleted above.
    EXPECT_EQ(rows("select count(*) from members"), Rows{{2}});
}

TEST_P(DepartmentTree, TheMemberKeysLeaveAnyOtherFormAlone) {
    // With a form other than the member form, saving and deleting by key must do nothing and say
    // nothing, while Ctrl+X still closes the window.
    auto window = open(std::make_unique<MemberWindow>("d_fee_response_userid"));
    window.press(Qt::Key_S, Qt::ControlModifier);
    window.press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(said(), "");
    window.press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(window.is_open());
}

}  // namespace
