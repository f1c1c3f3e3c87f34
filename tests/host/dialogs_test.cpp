/*
 * Drives the dialogs that serve a list (filter, sort, export and choosers) and checks how document
 * numbers are drawn. The fixture stores three orders before a list opens, and a dialog's steps are
 * registered before the action that opens it, because that action returns only once the dialog has
 * closed. During the long export a timer looks in on the running work, types ahead and tries to
 * start a second export.
 */
#include <freexl.h>

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include "host/session/numbering.h"
#include "runtime/desktop/long_work.h"
#include "runtime/value/clock.h"
#include "tests/plan/plan_office.h"

namespace {

// The order list stands in for every list.
class ListDialogs : public PlanOffice {
protected:
    // The amounts sort differently as numbers (20, 900, 10000) and as text (10000, 20, 900), and
    // add up to the 10,920.00 expected in print. The quote in DD1's memo must survive being used
    // in a condition.
    ListDialogs() {
        given_order("DD1", {{"totalmoney", 900}, {"memo", "it's"}, {"checkstates", "Y"}});
        given_order("DD2", {{"totalmoney", 10000}});
        given_order("DD3", {{"totalmoney", 20}, {"memo", "x"}});
    }

    static void add_condition(const Screen& dialog, const char* caption, const char* comparison,
                              const char* value) {
        const Cells columns = dialog.cells("rpt_d_column"), conditions = dialog.cells("rpt_d_filter");
        columns.double_click(columns.find("name", caption));
        // The double click has appended a condition row; rows count from 1 here, so row_count() is
        // the new one.
        conditions.type(conditions.row_count(), "operator", comparison);
        conditions.type(conditions.row_count(), "values", value);
    }
};
ON_BOTH_DATABASES(ListDialogs);

TEST_P(ListDialogs, AButtonSearchesByTheDayThatIsStillBeingTyped) {
    given_order("DD0", {{"yw_date", QDate(2024, 3, 1)}});
    auto list = open("w_car_plan_register_list");
    list.fill("日期从", "2024-03-05");
    list.press(Qt::Key_End);
    // Two steps left with Shift select the day 05, and the 1 replaces it without leaving the
    // field. The search must take the unfinished text as 1 March: DD0 joins the three orders of
    // the 5th, making 4.
    for (int digit = 0; digit < 2; ++digit) list.press(Qt::Key_Left, Qt::ShiftModifier);
    list.keys("1");
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 4);
}

TEST_P(ListDialogs, TheFilterComparesByTypeAndRefreshClearsIt) {
    auto list = open("w_car_plan_register_list");
    // Compared as text, 20 would also exceed 100 and DD3 would be found. DD2 was given no memo and
    // still counts as unlike x. It turns up right after a search that found DD1 alone, so each
    // filter replaces the one before.
    const std::tuple<const char*, const char*, const char*, Values> cases[] = {
        {"包车总金额", "大于", "100", {"DD2", "DD1"}},
        {"备注", "包含", "'", {"DD1"}},
        {"备注", "不等于", "x", {"DD2", "DD1"}},
        {"接单日期", "等于", "2024-3-5", {"DD3", "DD2", "DD1"}},
        {"审核", "等于", "N", {"DD3", "DD2"}},
    };
    for (const auto& [caption, comparison, value, found] : cases) {
        on_dialog("w_set_dwfilter", [&](Screen dialog) {
            add_condition(dialog, caption, comparison, value);
            dialog.click("确定");
        });
        list.trigger("ue_query");
        EXPECT_THAT(list.cells().column("yw_code"), testing::UnorderedElementsAreArray(found)) << caption;
    }

    on_dialog("w_set_dwfilter", [&](Screen dialog) {
        add_condition(dialog, "包车总金额", "等于", "很多");
        dialog.click("确定");
        EXPECT_TRUE(dialog.is_open());
    });
    list.trigger("ue_query");
    EXPECT_EQ(said(), "操作没有完成。");

    given_order("DD4");
    list.click("刷新");
    EXPECT_EQ(list.cells().row_count(), 3);
}

TEST_P(ListDialogs, SortPrintAndExportActOnTheList) {
    auto list = open("w_car_plan_register_list");
    on_dialog("w_set_dwsort", [](Screen dialog) {
        dialog.window().findChild<QComboBox*>("主要关键字")->setCurrentText("包车总金额");
        dialog.click("确定");
    });
    list.trigger("ue_sort");
    EXPECT_EQ(list.cells().column("yw_code"), (Values{"DD3", "DD1", "DD2"}));
    EXPECT_THAT(printed_by([&] { list.trigger("ue_print"); }).toStdString(),
                testing::ContainsRegex("^订单管理.*DD3.*DD1.*DD2.*10,920.00"));

    const QString path = folder.filePath("订单.xls");
    on_dialog("w_dw_export", [&](Screen dialog) {
        will_choose_file(folder.filePath("none/订单.xls"));
        dialog.click("确定");
        // last_message() only looks, so the failure is still there when said() collects both
        // messages after the dialog has closed.
        EXPECT_EQ(last_message().reason,
                  "文件夹 " + QDir::toNativeSeparators(folder.filePath("none")) + " 不存在");
        will_choose_file(path);
        dialog.click("确定");
    });
    list.click("导出");
    EXPECT_EQ(said(), "导出失败! | 导出成功在" + path + "目录下!");
    EXPECT_TRUE(QFile::exists(path));
}

// Counts what is painted while it lives.
class Paints : public QObject {
public:
    // A filter on the application sees the events of its widgets too. QObject's destructor takes
    // it off again, so this object's lifetime is the period watched.
    Paints() { qApp->installEventFilter(this); }
    std::set<QString> windows;

private:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (auto* widget = qobject_cast<QWidget*>(object); widget && event->type() == QEvent::Paint)
            windows.insert(widget->window()->windowTitle());
        // False lets the event go on to the widget; true would keep it from painting.
        return false;
    }
};

// Work that takes more than a moment tells how far it has come and keeps the windows painted; what is typed
// meanwhile waits, and lands after it, in order, where it was typed; and nothing starts meanwhile.
TEST_P(ListDialogs, ALongExportShowsHowFarItHasComeAndTheKeysTypedMeanwhileLandAfterIt) {
    // Copies DD1 as DX1 to DX3000, which with DD1 to DD3 makes 3003 rows.
    db.execute(
        "insert into vx_car_sendplan_main (yw_code, yw_date, chartered_company, totalmoney, state) "
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
        "select 'DX' || i, yw_date, chartered_company, totalmoney, state from vx_car_sendplan_main "
        "cross join n where yw_code = 'DD1'");
    auto list = open("w_car_plan_register_list");
    ASSERT_EQ(list.cells().row_count(), 3003);
    list.fill("合同编号", "HT");
    auto* const contract = QApplication::focusWidget();
    // The progress window shows without delay; the static setting gets its old value back when the
    // test ends, also after a failed ASSERT.
    const QScopedValueRollback at_once(LongWork::shown_after_ms, 0);

    QStringList told, typed_meanwhile;
    int exports = 0;
    std::optional<Paints> paints;
    QTimer watch;
    // With an interval of 0 this runs whenever the export lets events through. The first round
    // that sees the progress window types -7 and starts watching paints; later rounds read the
    // contract field, which must still say HT.
    watch.callOnTimeout([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const auto* progress = window->findChild<QLabel*>("long_work_told");
            if (!progress || !window->isVisible()) continue;
            if (told.isEmpty()) {
                type_ahead({Qt::Key_Minus, Qt::Key_7});
                paints.emplace();
            } else {
                typed_meanwhile << static_cast<QLineEdit*>(contract)->text();
            }
            told << progress->text();
            // A second export would open w_dw_export again and raise exports above 1.
            list.trigger("ue_daochu");
        }
    });
    watch.start(0);
    const QString path = folder.filePath("订单.xls");
    on_dialog("w_dw_export", [&](Screen dialog) {
        ++exports;
        will_choose_file(path);
        dialog.click("确定");
    });
    list.click("导出");
    watch.stop();
    EXPECT_EQ(said(), "导出成功在" + path + "目录下!");
    EXPECT_EQ(exports, 1);
    // typed_meanwhile stays empty until a second round, and Each() would pass on an empty list.
    ASSERT_GE(told.size(), 2);
    EXPECT_THAT(told.back().toStdString(), testing::MatchesRegex("正在导出……已完成 [0-9,]+ 行，共 3,003 行"));
    ASSERT_TRUE(paints);
    EXPECT_TRUE(paints->windows.contains("请稍候"));
    EXPECT_THAT(typed_meanwhile, testing::Each(testing::Eq("HT")));
    settle_keys();
    EXPECT_EQ(static_cast<QLineEdit*>(contract)->text(), "HT-7");

    const void* book = nullptr;
    ASSERT_EQ(freexl_open(qPrintable(path), &book), FREEXL_OK);
    unsigned rows = 0;
    unsigned short columns = 0;
    freexl_select_active_worksheet(book, 0);
    freexl_worksheet_dimensions(book, &rows, &columns);
    FreeXL_CellValue last{};
    // Rows count from 0, so of 3005 the totals are row 3004 and the last order is row 3003, with
    // its running number in the first column.
    freexl_get_cell_value(book, rows - 2, 0, &last);
    // The heading, every order numbered and the totals.
    EXPECT_EQ(rows, 3005u);
    // The value is a union, so double_value may be read only once the type is known.
    ASSERT_EQ(last.type, FREEXL_CELL_DOUBLE);
    EXPECT_EQ(last.value.double_value, 3003);
    freexl_close(book);
}

TEST_P(ListDialogs, TheVehicleChooserGivesAPlateOrNothing) {
    on_dialog("w_car_data_query", [](Screen chooser) {
        chooser.fill("车牌", "a2");
        // The first Return runs the search and the second takes the row found; lower-case a2 must
        // match 浙A2.
        chooser.press(Qt::Key_Return);
        chooser.press(Qt::Key_Return);
    });
    EXPECT_EQ(open_for<QString>("w_car_data_query"), "浙A2");
    // What is typed while the cursor is in the list goes into the search, not nowhere.
    on_dialog("w_car_data_query", [](Screen chooser) {
        chooser.keys("a2");
        chooser.press(Qt::Key_Return);
        chooser.press(Qt::Key_Return);
    });
    EXPECT_EQ(open_for<QString>("w_car_data_query"), "浙A2");
    given("ba_car_purchase_info", {{"purchase_No", "K7"}, {"purchase_company", "ABC 物流"}});
    on_dialog("w_company_data_query", [](Screen chooser) {
        chooser.keys("abc");
        chooser.press(Qt::Key_Return);
        chooser.press(Qt::Key_Return);
    });
    EXPECT_EQ(open_for<QString>("w_company_data_query"), "K7");
    on_dialog("w_car_data_query", [](Screen chooser) { chooser.click("取消"); });
    EXPECT_EQ(open_for<QString>("w_car_data_query"), std::nullopt);
}

// The first syllable that the input method composes while the cursor is in the list lands whole in the
// search, and the cursor goes on there for the rest of the name.
TEST_P(ListDialogs, WhatTheInputMethodComposesInAChooserLandsInItsSearch) {
    given("ba_car_purchase_info", {{"purchase_No", "K5"}, {"purchase_company", "西湖旅行社"}});
    given("ba_car_purchase_info", {{"purchase_No", "K8"}, {"purchase_company", "东湖旅行社"}});
    on_dialog("w_company_data_query", [](Screen chooser) {
        QWidget* list = QApplication::focusWidget();
        // Qt enables the input method only for a widget that answers ImEnabled with true, so the
        // list must do so although the text belongs in the search field.
        QInputMethodQueryEvent asked(Qt::ImEnabled);
        QApplication::sendEvent(list, &asked);
        EXPECT_TRUE(asked.value(Qt::ImEnabled).toBool());
        for (const char* letters : {"d", "dong", "donghu"}) {
            // Each event carries the whole text composed so far and replaces the last one. All of
            // them go to the list, even once the cursor has moved on, so what the list receives
            // has to reach the search.
            QInputMethodEvent composing(letters, {});
            QApplication::sendEvent(list, &composing);
        }
        QInputMethodEvent committed;
        committed.setCommitString("东湖");
        QApplication::sendEvent(list, &committed);
        chooser.keys("旅行社");
        chooser.press(Qt::Key_Return);
        chooser.press(Qt::Key_Return);
    });
    EXPECT_EQ(open_for<QString>("w_company_data_query"), "K8");
}

using Numbers = PlanOffice;
ON_BOTH_DATABASES(Numbers);

TEST_P(Numbers, RunOnWithinADayAndStepPastWhatIsTaken) {
    EXPECT_EQ(f_getorder("财务管理", "CW"), "CW2403050001");
    EXPECT_EQ(f_getorder("财务管理", "CW"), "CW2403050002");
    pinned_clock = DateTime(QDate(2024, 3, 6));
    EXPECT_EQ(f_getorder("财务管理", "CW"), "CW2403060001");

    pinned_random = [](int highest) { return highest; };
    given_order("X2403069999");
    given_order("Y060000000000");
    // The highest draw, 9999, is stored already; counting on wraps to 0001, which the last
    // argument rules out, leaving 0002.
    EXPECT_EQ(draw_number(db, {"vx_car_sendplan_main", "X", "yymmdd", "0000"}, null, {"X2403060001"}),
              "X2403060002");
    // This pattern has no counter, so the clock's digits move on instead: the last four go from
    // 0000 to 0010.
    EXPECT_EQ(draw_number(db, {"vx_car_sendplan_main", "Y", "ddhhmmssffff", ""}, null), "Y060000000010");
}

}  // namespace
