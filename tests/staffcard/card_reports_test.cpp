/*
 * Opens the report windows as a clerk would, on both databases, and checks which rows they show,
 * what their headings say, how they print and whether their totals match the tables. The fixture
 * plants departments and a category, and tests add movements whose amounts tell the holders apart,
 * so a list of amounts shows which rows were chosen and in what order. Helpers look the report up
 * afresh at each call, so nothing read before a search is reused after it. Expected dates rest on
 * a workstation clock that stands at 2024-03-05 14:07.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "runtime/value/clock.h"
#include "schema/schema.h"
#include "staffcard/reports/card_report.h"
#include "tests/staffcard/staff_office.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class CardReports : public StaffOffice {
protected:
    CardReports() {
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_depart", {{"deptid", "02"}, {"deptname", "车队"}});
        given("BA_userkind", {{"userkindid", "01"}, {"userkindname", "正式"}});
    }

    // Holders 1 and 3 work in 办公室, 2 in 车队, and 4 has neither department nor category.
    void given_movement(int holder, const char* type, const char* note, int amount,
                        const Value& when = workstation_now()) {
        // DeptID, DeptName and Userkindid are left out here and added below for holders 1 to 3, so
        // that holder 4's row has no value in them at all, rather than an empty text.
        Fields movement{{"UserID", QString::number(holder)},
                        {"UserName", QString("职工%1").arg(holder)},
                        {"Type", type},
                        {"Note", note},
                        {"amount", amount},
                        {"TradeDate", when}};
        if (holder < 4)
            movement.insert(movement.end(), {{"DeptID", holder == 2 ? "02" : "01"},
                                             {"DeptName", holder == 2 ? "车队" : "办公室"},
                                             {"Userkindid", "01"}});
        given("IC_INFO_DETAIL", movement);
    }

    // Amounts are ten times the holder's number: 10 and 30 belong to 办公室, 20 to 车队 and 40 to the
    // holder without a department. Expected lists in the tests below lean on this.
    void given_four_top_ups() {
        for (int holder = 1; holder <= 4; ++holder) given_movement(holder, "1", "充值", holder * 10);
    }

    // A window holds other DataWindow controls too, such as the criteria, so the report is
    // recognised by its style. The first match is taken, and a window without one throws instead
    // of giving an empty list that a test might accept.
    static Cells report_of(const Screen& window) {
        for (QFrame* frame : window.window().findChildren<QFrame*>())
            if (auto* control = dynamic_cast<DataWindow*>(frame);
                control && control->object().style == Style::report)
                return Cells(*control);
        throw std::runtime_error("no report");
    }
    static Values amounts(const Screen& window) { return report_of(window).column("amount"); }
    static QString text(const Screen& window, const QString& item) {
        return report_of(window).control().describe(item + ".text");
    }

    void filter(const Screen& window, const QString& caption, const QString& value) {
        // The handler has to be in place before the click that opens the dialog. It captures by
        // value, so it does not depend on the references passed to this helper.
        on_dialog("w_filter", [=](Screen dialog) {
            const Cells offered = dialog.cells("rpt_d_column");
            offered.double_click(offered.find("name", caption));
            dialog.cells("rpt_d_filter").type(1, "values", value);
            dialog.click("确定");
        });
        window.click("过 滤");
    }
};
ON_BOTH_DATABASES(CardReports);

TEST_P(CardReports, CriteriaChooseTheRowsAndOnlyRealWithdrawalsCount) {
    given_four_top_ups();
    const DateTime midnight(today().addDays(1));
    // One millisecond before midnight is still today, so 5 belongs in today's report, while the 6
    // stamped at midnight exactly does not. The 7 of yesterday appears once the start date is
    // moved back.
    given_movement(1, "2", "总额充值", 5, DateTime::from_milliseconds(midnight.milliseconds() - 1));
    given_movement(1, "1", "充值", 6, midnight);
    given_movement(1, "1", "充值", 7, today().addDays(-1));
    given_movement(1, "3", "老卡转入值", 8);
    given_movement(1, "-1", "取款", 9);
    // This row has the same Type as the withdrawal above and differs in its Note, so a report that
    // chose by Type alone would show -11 beside the 9.
    given_movement(1, "-1", "无卡注销", -11);
    given_movement(1, "-3", "退余额", 12);
    const Screen withdrawals = open("w_rpt_ic_info_detail2");
    EXPECT_EQ(amounts(withdrawals), Values{9});
    // While 单位信息设置 holds no name, neither the tree nor the heading makes one up.
    EXPECT_EQ(
        (std::pair(control_of<u_tv>(withdrawals).topLevelItem(0)->text(0), text(withdrawals, "t_print"))),
        std::pair(QString(), QString()));

    // Entered at another desk, the name is the one that a report shows.
    given("BA_Corp", {{"rid", "01"}, {"CorpName", "O'Brien 运输"}});
    const Screen top_ups = open("w_rpt_ic_info_detail");
    // A top-up of Type 2 counts as well as Type 1, but the 8 carried over from an old card does
    // not. The 5 comes last, as its time is the latest.
    EXPECT_EQ(amounts(top_ups), (Values{10, 20, 30, 40, 5}));
    choose_branch(top_ups, "车队(02)");
    EXPECT_EQ(amounts(top_ups), Values{20});

    // Typing another department empties the report until it is read again; the old rows must not
    // stand under criteria that did not choose them.
    top_ups.cells("d_select_uo").type(1, "deptid", "全部");
    EXPECT_EQ(amounts(top_ups), Values{});
    top_ups.fill("开始时间", "2024-03-04");
    top_ups.cells("d_select_uo").key_in(1, "userkind", "正式");
    // Choosing the root reads all departments again, now with the category and the earlier start.
    // The 7 of yesterday comes first although it was stored last, which shows the order by time,
    // and 40 is gone because holder 4 has no category.
    choose_branch(top_ups, "O'Brien 运输");
    EXPECT_EQ(amounts(top_ups), (Values{7, 10, 20, 30, 5}));
    EXPECT_EQ((QStringList{text(top_ups, "t_print"), text(top_ups, "t_print2"), text(top_ups, "t_print3")}),
              (QStringList{"制表单位: O'Brien 运输", "日期范围:2024-03-04 00:00:00=>2024-03-05 23:59:59",
                           "  制表人: 张三     制表日期: 2024-03-05 14:07"}));
}

// A clerk types a time whole, wherever the cursor stands in it, and Tab takes him on to the next field.
TEST_P(CardReports, ATimeIsKeptAsTypedFromAnyPartOfItsField) {
    // The two times lie on either side of 09:15, the end of the range searched below, so 250 is
    // found and 7 is not.
    given_movement(1, "1", "充值", 250, DateTime(today(), QTime(9, 10)));
    given_movement(2, "1", "充值", 7, DateTime(today(), QTime(9, 20)));
    const Screen top_ups = open("w_rpt_ic_info_detail");
    auto* from = top_ups.window().findChild<TimePicker*>("开始时间时刻");
    auto* until = top_ups.window().findChild<TimePicker*>("结束时间时刻");
    // Clicks into the field behind the given number of characters, measured as widths of the digit
    // 0 plus 4 pixels, then types and leaves with Tab. With select_all the whole text is marked
    // first by Ctrl+A.
    const auto type_into = [&](TimePicker* field, int clicked_after, bool select_all, const char* keys) {
        // The second click falls on a field that has the cursor already.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(
                field, Qt::LeftButton, {},
                {field->fontMetrics().horizontalAdvance('0') * clicked_after + 4, field->height() / 2});
        // Whatever the clicks left in the event queue has to run before the keys arrive, or it
        // could move the cursor or the selection in the middle of the typing.
        QCoreApplication::processEvents();
        if (select_all) QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    };
    // Columns are the characters before the click, whether all is selected, the keys, and the time
    // kept. Seconds, the leading zero and the colons may be missing. The last case must leave
    // 09:00 in the field, since the search after the loop starts from it.
    const std::tuple<int, bool, const char*, QTime> cases[] = {
        {4, false, "09:00:00", {9, 0}}, {7, false, "9:15", {9, 15}}, {1, true, "10:20:30", {10, 20, 30}},
        {0, false, "0900", {9, 0}},     {4, true, "09:00", {9, 0}},
    };
    for (const auto& [clicked_after, select_all, keys, kept] : cases) {
        SCOPED_TRACE(keys);
        type_into(from, clicked_after, select_all, keys);
        EXPECT_EQ(from->time(), kept);
        // Tab must have moved the focus on; a field that refuses its text keeps it, as the cases
        // further down show.
        EXPECT_NE(QApplication::focusWidget(), from);
    }
    type_into(until, 3, false, "09:15:00");
    EXPECT_EQ(until->time(), QTime(9, 15));
    top_ups.click("检 索");
    EXPECT_EQ(amounts(top_ups), Values{250});
    EXPECT_TRUE(text(top_ups, "t_print2").endsWith(" 09:00:00=>2024-03-05 09:15:00"));

    // No time is no criterion: the field keeps it to be put right, and says which it is.
    for (const char* keys : {"25:00", "9", "09:15:00x"}) {
        SCOPED_TRACE(keys);
        // Each refused text must stay in the field with the focus, and a search must refuse it
        // again with the same message instead of running with the former time.
        type_into(until, 0, false, keys);
        EXPECT_EQ(said(), "结束时间：请输入正确的时间，如 08:30");
        EXPECT_EQ(QApplication::focusWidget(), until);
        EXPECT_EQ(until->text(), keys);
        top_ups.click("检 索");
        EXPECT_EQ(said(), "结束时间：请输入正确的时间，如 08:30");
        // Escape brings back the last valid time, 09:15, so the next text starts from a sound
        // field and the check after the loop holds.
        QTest::keyClick(until, Qt::Key_Escape);
    }
    EXPECT_EQ(until->time(), QTime(9, 15));
}

TEST_P(CardReports, AFailedReadingIsToldAndGetsNoFreshHeading) {
    given_four_top_ups();
    const Screen top_ups = open("w_rpt_ic_info_detail");
    top_ups.fill("开始时间", "2024-03-01");
    // Set after the window has opened, so the first reading succeeds and its heading is there to
    // be compared.
    fail_statement("IC_INFO_DETAIL");
    top_ups.click("检 索");
    EXPECT_NE(said(), "");
    // The heading still names 2024-03-05, the day of the rows last read, although the start field
    // already says 2024-03-01.
    EXPECT_TRUE(text(top_ups, "t_print2").startsWith("日期范围:2024-03-05"));
}

TEST_P(CardReports, AFilterHoldsUntilResetAndAHeadingOffersTheSort) {
    given_four_top_ups();
    const Screen top_ups = open("w_rpt_ic_info_detail");
    // Part of a name is enough: 办公 matches 办公室. The search afterwards reads the rows again and
    // must still give 10 and 30, so the filter outlives a reading.
    filter(top_ups, "部门名称", "办公");
    top_ups.click("检 索");
    EXPECT_EQ(amounts(top_ups), (Values{10, 30}));
    top_ups.click("条件重置");

    // Double-clicks the heading of the amount column, picks a caption in the sort dialog and gives
    // the new order. The entry（无）is in the list too, hence the 1 taken off the count before it is
    // compared with the sortable columns.
    const auto sort = [&](const Screen& window, const QString& caption, int offered) {
        on_dialog("w_sort", [=](Screen dialog) {
            EXPECT_EQ(dialog.window().findChild<QComboBox*>("主要关键字")->count() - 1, offered);
            dialog.window().findChild<QComboBox*>("主要关键字")->setCurrentText(caption);
            dialog.click("确定");
        });
        report_of(window).control().handle_mouse(QEvent::MouseButtonDblClick, {.name = "amount_t"});
        return amounts(window);
    };
    // The row without a department sorts before 办公室 (10, 30) and 车队 (20). Choosing（无）then restores
    // the order of the reading.
    EXPECT_EQ(sort(top_ups, "部门名称", 6), (Values{40, 10, 30, 20}));
    EXPECT_EQ(sort(top_ups, "（无）", 6), (Values{10, 20, 30, 40}));
    // The summary has one row a department: 20 for 车队, 10 + 30 = 40 for 办公室 and 40 for the holder
    // without one.
    EXPECT_EQ(sort(open("w_rpt_ic_info_detail_hz"), "金额", 1), (Values{20, 40, 40}));
}

TEST_P(CardReports, ThePersonLevelPrintsTheShownRowsInOneListOrADepartmentToAPage) {
    given_four_top_ups();
    given_movement(2, "1", "充值", 1);
    const Screen summary = open("w_rpt_ic_info_detail_hz");
    const auto printed = [&] { return printed_by([&] { summary.click("打 印"); }).toStdString(); };
    // Printed text runs together without gaps: 合计, then 4 holders, 5 movements and 101.00, which
    // is 10 + 21 + 30 + 40.
    EXPECT_THAT(printed(), HasSubstr("合计45101.00"));

    summary.cells("d_select_uo_kind").type(1, "kind", "按个人");
    EXPECT_EQ(amounts(summary), Values{});
    summary.click("检 索");
    // The answer must be ready before printing asks its question. By the text checked below, no
    // means a page for each department: 办公室, 车队 and the rows without one make three pages. The
    // subtotal reads as 2 and 40.00, and 职工2 as 2 and 21.00.
    will_answer(Answer::no);
    EXPECT_THAT(printed(),
                ContainsRegex("职工1.*职工3.*小计240.00第2页，共3页充值汇总报表制表人.*职工2221.00"));
    EXPECT_EQ(said(), "选【是】不分页打印, 选【否】分页打印!");

    filter(summary, "部门名称", "办公");
    will_answer(Answer::yes);
    EXPECT_THAT(printed(), testing::AllOf(HasSubstr("合计240.00第1页，共1页"), Not(HasSubstr("职工2"))));
    said();
}

TEST_P(CardReports, OnTheSampleEveryReportHasRowsForTodayAndTotalsThatAgreeWithTheBooks) {
    // The fixture's own departments and category go first, so that the sample data meets empty
    // tables.
    db.execute("delete from BA_depart");
    db.execute("delete from BA_userkind");
    add_sample_data(db);
    // Sums the movements by their Note straight from the table, so the expected totals do not pass
    // through the reports they are compared with.
    const auto ledger = [&](const QString& notes) {
        return db.scalar("select sum(amount) from IC_INFO_DETAIL where Note in (" + notes + ")");
    };
    const Value put_on = ledger("'充值', '总额充值', '预充值'"), taken_off = ledger("'取款'");
    const Value eaten = db.scalar("select sum(amount) from POS_SALE_DETAIL");
    const Value on_cards = db.scalar("select sum(amount) from IC_INFO_MAIN");
    const Fields overall{{"money_add", put_on}, {"money_dec", taken_off}, {"money_sale", eaten},
                         {"deposit_back", 40},  {"num_back", 2},          {"money_net", on_cards}};
    // By "1" the rows are counted: 18 holders have had a card, and two of them a second.
    const QHash<QString, Fields> totals{
        {"w_rpt_ic_info_detail", {{"amount", put_on}}},
        {"w_rpt_ic_info_detail_hz", {{"amount", put_on}}},
        {"w_rpt_ic_info_detail2", {{"amount", taken_off}}},
        {"w_rpt_ic_info_detail_hz2", {{"amount", taken_off}}},
        {"w_rpt_pos_sale_detail", {{"amount", eaten}}},
        {"w_rpt_pos_sale_detail_hz", {{"amount", eaten}}},
        {"w_rpt_ic_info_main_make", {{"1", 18}, {"deposit", 360}}},
        {"w_rpt_ic_info_main_change", {{"1", 2}, {"cost", 40}}},
        {"w_rpt_ic_info_main_back",
         {{"deposit_back", ledger("'退押金'")}, {"money_back", ledger("'退余额'")}}},
        {"w_rpt_ic_info_main_hangup", {{"1", 5}}},
        {"w_rpt_isum_psn_report", overall},
        {"w_rpt_isum_depart_report", overall},
        {"w_rpt_isum_consumption_report", overall}};

    for (const staffcard::CardReport& report : staffcard::card_reports()) {
        SCOPED_TRACE(report.class_name.toStdString());
        const Screen window = open(report.class_name);
        // A report with a tree reads its rows on opening; one without stays empty until 检 索 is
        // pressed.
        EXPECT_EQ(report_of(window).row_count() > 0, report.has_tree);
        window.click("检 索");
        EXPECT_GT(report_of(window).row_count(), 0);
        EXPECT_TRUE(text(window, "t_title").startsWith(report.title));

        window.fill("开始时间", "2024-01-01");
        // Level 0 is what the window opens with. Further levels are picked by the choice at the
        // same index, so a report's levels and the choices of its kind field must stand in the
        // same order.
        for (size_t level = 0; level < report.levels.size(); ++level) {
            if (level > 0) {
                const Cells kind = window.cells(report.kinds);
                kind.type(1, "kind", kind.control().item(0).choices[level].shown);
            }
            window.click("检 索");
            const DataWindow& rows = window.cells(report.levels[level].data_object).control();
            // A report that the table does not list gets the column "unlisted" instead of an empty
            // set, for which this loop would check nothing and pass.
            for (const auto& [column, total] : totals.value(report.class_name, {{"unlisted", 0}}))
                EXPECT_EQ(rows.evaluate("sum(" + column + " for all)", 1), total)
                    << column.toStdString() << level;
        }
    }

    const Screen meals = open("w_rpt_pos_sale_detail");
    meals.cells("d_select_uo_kind3").type(1, "kind", "早餐");
    meals.click("检 索");
    // Each alone would hold for an empty list, so the rows must be shown to exist as well.
    EXPECT_THAT(amounts(meals), testing::AllOf(Not(testing::IsEmpty()), testing::Each(Value(5))));

    // Each holder's own figures add up too, and no card was ever overdrawn.
    const Screen by_holder = open("w_rpt_isum_psn_report");
    by_holder.fill("开始时间", "2024-01-01");
    by_holder.click("检 索");
    // Overall totals could agree while money stood under the wrong holder; here each holder's net
    // sum is compared with the balances of his own cards.
    for (const Row& holder : report_of(by_holder).control().rows())
        EXPECT_EQ(holder["money_net"],
                  db.scalar("select sum(amount) from IC_INFO_MAIN where userid = ?", {holder["userid"]}));
    EXPECT_EQ(rows("select id from IC_INFO_DETAIL where not amount_now >= 0 union select id from "
                   "IC_INFO_MAIN where amount < 0"),
              Rows{});

    // The clerk who paid a card's money back is the one whom its return names.
    EXPECT_EQ(rows("select l.CardNo, l.OperName, d.OperUser from IC_OperLog l join IC_INFO_DETAIL d on "
                   "d.CardNo = l.CardNo and d.OperDate = l.OperDate where l.OperName <> d.OperUser"),
              Rows{});
    const Screen returns = open("w_rpt_ic_info_main_back");
    returns.fill("开始时间", "2024-01-01");
    returns.click("检 索");
    EXPECT_EQ(report_of(returns).column("opername"), (Values{"陈静", "陈静"}));
}

// This window belongs to no report, so the event is triggered directly and the printed page is
// recognised by its title.
TEST_P(CardReports, TheFrameWithoutAReportShowsTheDepartmentsAndPreviewsAnEmptyPage) {
    const Screen frame = open("w_report_basic_dept_bak");
    choose_branch(frame, "车队(02)");
    EXPECT_THAT(printed_by([&] { frame.trigger("ue_print"); }).toStdString(), HasSubstr("含部门的报表框架"));
}

}  // namespace
