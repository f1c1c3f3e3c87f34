/*
 * Drives the window w_basic_car_info_wh as a clerk would, by list, keys and buttons, and checks
 * what it says against what the database then holds. The fixture opens the window before each test
 * body runs, so rows put in by given() reach the grid only once a table is shown or 刷新 is clicked.
 * Messages pile up, joined by " | ", until said() reads and clears them, and the answer to a
 * question must be set before the click that raises it.
 */
#include <QListWidget>

#include "app/master_data/master_tables.h"
#include "tests/support/office.h"

namespace {

class MasterData : public Office {
protected:
    // Choosing another table while the grid holds unsaved changes raises the save question, so a
    // test that leaves changes behind sets an answer first. The caption must match a list entry in
    // full, because first() needs a non-empty result.
    void show(const QString& caption) {
        auto* kinds = window.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
        kinds->setCurrentItem(kinds->findItems(caption, Qt::MatchExactly).first());
        settle();
    }

    Screen window = open("w_basic_car_info_wh");
};
ON_BOTH_DATABASES(MasterData);

TEST_P(MasterData, EveryKindTakesARowAndRefusesItsTwin) {
    for (const MasterTable& table : master_tables()) {
        show(table.caption);
        for (int twin = 0; twin < 2; ++twin) {
            window.click("新增");
            // Where a value need only be unique within a group, both rows get the same group "a",
            // or they would not be twins.
            if (!table.unique_within.isEmpty()) window.cells().key_in(twin + 1, table.unique_within, "a");
            // Row 1 is stored with "x1" and row 2 then tries "X1", so the refusal also shows that
            // case makes no difference.
            for (const QString& column : table.unique_columns)
                window.cells().key_in(twin + 1, column, twin ? "X1" : "x1");
            window.click("保存");
        }
        EXPECT_THAT(said().toStdString(), testing::MatchesRegex("存盘成功! \\| 第2行，.*“X1”已经存在!"))
            << table.data_object.toStdString();
        // The refused row stays in the grid beside the stored one. Answering no to the question of
        // 刷新 then drops it, which leaves one.
        EXPECT_EQ(window.cells().row_count(), 2);
        will_answer(Answer::no);
        window.click("刷新");
        EXPECT_EQ(said(), "保存所做的改变吗?");
        EXPECT_EQ(window.cells().row_count(), 1);
    }
    // The test never typed this status: the saved vehicle row got it by itself.
    EXPECT_EQ(rows("select 车辆状态 from table_车辆登记表"), Rows{{"可用"}});
}

// The window opens with the cursor in its list of tables, so that ↓ chooses the table before Alt+1 adds a row
// to it. Enter goes into the table, and Shift+F6 back to the list.
TEST_P(MasterData, TheCursorStartsInTheListOfTables) {
    auto* kinds = window.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
    settle();
    EXPECT_TRUE(kinds->hasFocus());
    window.press(Qt::Key_Down);
    EXPECT_EQ(window.cells().control().object().name, "dw_master_customers");
    window.press(Qt::Key_Return);
    EXPECT_TRUE(window.cells().control().isAncestorOf(QApplication::focusWidget()) ||
                window.cells().control().hasFocus());
    window.press(Qt::Key_1, Qt::AltModifier);
    window.keys("K1");
    EXPECT_EQ(window.cells().row_count(), 1);
    EXPECT_EQ(window.cells().control().edit_text(), "K1");
    window.press(Qt::Key_Tab);
    window.press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(kinds->hasFocus());
    // The row with K1 is still unsaved, so a question about it after the test body finds its
    // answer here.
    standing_answer = Answer::no;
}

// The refusal of a twin takes the cursor to the cell that it names, wherever it was, and the keys typed next
// mend it there.
TEST_P(MasterData, ARefusedTwinTakesTheCursorToItsCell) {
    show("客户");
    for (int line = 1; line <= 2; ++line) {
        window.click("新增");
        // The numbers K1 and K2 differ, so only the company name can clash.
        window.cells().key_in(line, "purchase_no", QString("K%1").arg(line));
        window.cells().key_in(line, "purchase_company", "东方");
    }
    // Starts in another row and another column than the cell to be named, so that both have to
    // change.
    window.cells().click(2, "purchase_no");
    window.click("保存");
    EXPECT_EQ(said(), "第1行，客户名称“东方”已经存在!");
    const DataWindow& grid = window.cells().control();
    EXPECT_EQ(grid.current_row(), 1);
    EXPECT_EQ(grid.item(grid.current_item()).name, "purchase_company");
    // End puts the caret behind the text, so that 二 makes 东方二 instead of typing over a selection.
    window.press(Qt::Key_End);
    window.keys("二");
    window.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select purchase_company from ba_car_purchase_info order by purchase_no"),
              (Rows{{"东方二"}, {"东方"}}));
}

TEST_P(MasterData, BadInputStaysOnScreen) {
    show("油卡");
    window.click("新增");
    window.cells().key_in(1, "price", "一百");
    window.click("保存");
    window.type("price", "100");
    window.click("保存");
    // Cancel keeps 油卡 on screen with its unsaved row, which is why price can still be read as 100
    // below.
    will_answer(Answer::cancel);
    show("客户");
    EXPECT_EQ(said(), "余额：请输入正确的数字 | 第1行，加油卡号不能为空! | 保存所做的改变吗?");
    EXPECT_EQ(window.value("price"), 100);
}

TEST_P(MasterData, ABalanceThatAnAuditHasMovedIsNotOverwritten) {
    given("vx_car_roadcard", {{"code", "L1"}, {"dq_price", 500}});
    show("路卡");
    // Changes the stored balance behind the grid, which still holds the 500 it read. The save must
    // notice that 500 has become 380 and not write 1500 over it.
    db.execute("update vx_car_roadcard set dq_price = 380");
    window.type("dq_price", "1500");
    window.click("保存");
    EXPECT_EQ(said(), "请检查输入是否正确!");
    EXPECT_EQ(last_message().reason,
              "第1行（L1）的“余额”已在别处被改为 380.00，现已照账里显示，其他改动都还在，请核对后再保存");
    EXPECT_EQ(rows("select dq_price from vx_car_roadcard"), Rows{{380}});
    EXPECT_EQ(window.value("dq_price"), 380);

    // A cell that the other desk has emptied is named as emptied.
    db.execute("update vx_car_roadcard set memo = 'old'");
    // Reads 'old' into the grid before it is emptied elsewhere. No question comes up, since the
    // refused balance already went back to the stored 380 and nothing else was changed.
    window.click("刷新");
    db.execute("update vx_car_roadcard set memo = null");
    window.type("memo", "new");
    window.click("保存");
    EXPECT_EQ(said(), "请检查输入是否正确!");
    EXPECT_EQ(last_message().reason,
              "第1行（L1）的“备注”已在别处被清空，现已照账里显示，其他改动都还在，请核对后再保存");
    EXPECT_EQ(rows("select dq_price, memo from vx_car_roadcard"), (Rows{{380, null}}));
}

TEST_P(MasterData, APartyKeepsItsCodeAndNameWhileAnythingIsOpenUnderThem) {
    // In each case a document with the open fields holds the party 甲, and changing the one
    // finished field lets it go. The road card's use has no state to change, so there the document
    // is made to name 丙 instead.
    const struct {
        const char *kind, *parties, *column, *documents;
        Fields open;
        Field finished;
    } cases[] = {
        {"客户",
         "ba_car_purchase_info",
         "purchase_no",
         "vx_ysgl_receivable_main",
         {{"khcode", "甲"}, {"settlementtype", "已付部分款"}},
         {"settlementtype", "已付清"}},
        {"客户",
         "ba_car_purchase_info",
         "purchase_company",
         "vx_car_sendplan_main",
         {{"chartered_company", "甲"}},
         {"checkstates", "Y"}},
        {"车队与单位",
         "ba_car_unit_info",
         "车属单位",
         "vx_car_Vehicle_management",
         {{"unit", "甲"}, {"checkstates", "N"}},
         {"checkstates", "Y"}},
        {"加油站",
         "ba_car_gasstation_info",
         "gas_station",
         "vx_car_gas_register",
         {{"gas_station", "甲"}, {"settlekind", "定点加油"}},
         {"settlekind", "现金加油"}},
        // The trip's audit charges the card by its number.
        {"油卡",
         "ba_car_fuel_card_info",
         "fuel_card",
         "vx_car_gas_register",
         {{"gas_code", "甲"}, {"settlekind", "油卡加油"}},
         {"settlekind", "现金加油"}},
        {"路卡", "vx_car_roadcard", "code", "vx_car_roadcard_use", {{"roadcode", "甲"}}, {"roadcode", "丙"}},
        {"修理厂",
         "ba_car_repair_info",
         "repair",
         "vx_repair_payable_main",
         {{"company", "甲"}},
         {"checkstates", "Y"}},
        {"供应商",
         "ba_car_supplier_info",
         "supplier",
         "vx_ysgl_payable_main",
         {{"company", "甲"}, {"settlementtype", "现金"}},
         {"settlementtype", "已付清"}},
        {"车辆",
         "table_车辆登记表",
         "车牌号码",
         "vx_car_Vehicle_management",
         {{"cp", "甲"}, {"cc_state", "已出车"}},
         {"checkstates", "Y"}},
    };
    for (const auto& [kind, parties, column, documents, open, finished] : cases) {
        SCOPED_TRACE(column);
        db.execute(QString("delete from ") + parties);
        db.execute("update vx_car_Vehicle_management set checkstates = 'N'");
        given(parties, {{column, "甲"}});
        show(kind);
        // Two cases in a row show 客户, and choosing the entry that is already current reloads
        // nothing, so the new party has to be fetched here.
        window.click("刷新");
        for (const MasterTable& table : master_tables())
            if (table.caption == kind)
                for (const QString& unique : table.unique_columns) window.type(unique, "乙");

        // The document arrives after 乙 was typed, so the refusal must come from what the database
        // holds at the click, not from what was read with the table.
        Fields document = open;
        document.push_back({"yw_code", "D1"});
        // Some cases share a documents table, and the D1 of an earlier one would still be there.
        db.execute(QString("delete from ") + documents + " where yw_code = 'D1'");
        given(documents, document);
        // The refused save puts 甲 back, so 删除 then meets the party unchanged and is refused at
        // once, without a save.
        for (const char* button : {"保存", "删除"}) {
            window.click(button);
            EXPECT_THAT(said().toStdString(), testing::MatchesRegex(".*“甲”还有.*（D1），不能修改或删除！"));
            // The grid shows what is stored, not the value that was refused.
            EXPECT_EQ(window.value(column), "甲") << button;
        }
        db.update(documents, {finished}, "yw_code = ?", {"D1"});
        // The rename has to be typed again, because the refusals took it back.
        for (const MasterTable& table : master_tables())
            if (table.caption == kind)
                for (const QString& unique : table.unique_columns) window.type(unique, "乙");
        window.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
    }
}

TEST_P(MasterData, ABillHoldsTheLastPartyThatItCanBeOwedTo) {
    given("ba_car_unit_info", {{"车属单位", "顺达"}});
    // Written straight to the database, since the window would refuse the second supplier of the
    // same name.
    for (int twin = 0; twin < 2; ++twin) given("ba_car_supplier_info", {{"supplier", "顺达"}});
    show("供应商");
    standing_answer = Answer::yes;
    for (int twin = 0; twin < 2; ++twin) window.click("删除");
    said();

    // The bill comes after both deletions were accepted but before they are saved, so the save has
    // to check again. The unit also called 顺达 does not help: this type of bill needs a supplier.
    given("vx_ysgl_payable_main", {{"yw_code", "B1"}, {"company", "顺达"}, {"billtype", "应付配件采购"}});
    window.click("保存");
    EXPECT_EQ(said(), "供应商名称“顺达”还有未结清的账款（B1），不能修改或删除！");

    // No drops the two pending deletions and brings both suppliers back; yes would try to save
    // them again.
    standing_answer = Answer::no;
    window.click("刷新");
    standing_answer = Answer::yes;
    // One supplier may go because its twin still answers for B1, and the unit may go because the
    // bill does not rest on it.
    for (const char* kind : {"供应商", "车队与单位"}) {
        show(kind);
        window.click("删除");
        window.click("保存");
        EXPECT_TRUE(said().endsWith("存盘成功!")) << kind;
    }
}

}  // namespace
