/*
 * Reads and changes the properties of a DataWindow through the request strings of describe and
 * modify. Each test gets a fresh control with two rows, priced 5 and 900 so that a condition on
 * price > 100 differs between them. describe answers one line per request, and modify returns an
 * empty string when all its clauses were applied.
 */
#include "runtime/view/cell_look.h"
#include "tests/support/office.h"

namespace {

class Properties : public testing::Test {
protected:
    Properties() {
        store.insert_row().set({{"goods", "机油"}, {"price", 5}});
        store.insert_row().set({{"goods", "轮胎"}, {"price", 900}});
    }

    DataWindow store{"dw_test_properties"};
};

TEST_F(Properties, DescribeAnswersALineForEachQuestion) {
    // Requests are parted by blanks, and case does not matter. "!" answers what cannot be
    // resolved: #4 when there are three columns, or the text of a column. Evaluate takes the row
    // as its second argument, so row 2 gives 900 * 2 = 1800.00.
    const std::pair<const char*, const char*> cases[] = {
        {"DataWindow.Column.Count", "3"},
        {"#2.name  PRICE.ColType #1.key", "goods\ndecimal(2)\nyes"},
        {"goods.band xh.band goods_t.band", "detail\n?\nheader"},
        {"goods_t.text goods.text", "品名\n!"},
        {"nothing.x goods.nothing #4.name goods.id", "!\n!\n!\n2"},
        {"Evaluate ( 'price * 2', 2 )", "1800.00"},
        {"evaluate('price *', 2)", "!"},
    };
    for (const auto& [request, answer] : cases) EXPECT_EQ(store.describe(request), answer) << request;
}

TEST_F(Properties, ModifyChangesOnlyThisControlAndMayDependOnTheRow) {
    // The part before ~t is the plain value and the part after it an expression worked out per
    // row: 5 leaves price open in row 1, 900 protects it in row 2.
    EXPECT_EQ(store.modify("#2.PROTECT=1 price.protect = \"0~tif(price > 100, 1, 0)\"goods_t.text='名称'"),
              "");
    // can_edit counts columns from 0, while "#2" in a request counts from 1: both mean goods.
    const int goods = 1, price = 2;
    EXPECT_FALSE(store.can_edit(1, goods));
    EXPECT_TRUE(store.can_edit(1, price));
    EXPECT_FALSE(store.can_edit(2, price));
    EXPECT_EQ(store.describe("price.protect goods_t.text"), "0\tif(price > 100, 1, 0)\n名称");
    EXPECT_EQ(DataStore("dw_test_properties").describe("goods_t.text"), "品名");
}

TEST_F(Properties, OneFaultyClauseUndoesTheWholeModify) {
    for (const QString faulty :
         {"nothing.x=1", "goods.nothing=1", "goods.color='0\tif('", "goods.tag='open", "goods.tag",
          "destroy goods", "create column(name=c)", "create text(name=goods)", "create text(name=t",
          "datawindow.table.select='delete from tuser'", "datawindow.table.select='select 1; select 2'"}) {
        // The first clause is valid by itself, so a tag that is still empty shows that it was
        // taken back.
        EXPECT_NE(store.modify("price.tag=changed " + faulty), "") << faulty.toStdString();
        EXPECT_EQ(store.describe("price.tag"), "") << faulty.toStdString();
    }
}

TEST_F(Properties, ALiteralCannotBreakOutOfItsClause) {
    EXPECT_EQ(store.modify("goods_t.text=" + DataStore::modify_literal("~t' goods.visible=0 \"\t1 +")), "");
    // The tilde and both quotes come back as they were given, the tab as a blank, and goods stays
    // visible.
    EXPECT_EQ(store.describe("goods_t.text goods.visible"), "~t' goods.visible=0 \" 1 +\n1");
}

TEST_F(Properties, ThePointerFindsTheForemostCreatedItemWhereItsExpressionPutsIt) {
    // The x of note is an expression that asks for the x of price, so note stands over that
    // column. paper lies beneath it and covers the top of the control, so the pointer finds note
    // where both overlap and paper elsewhere.
    ASSERT_EQ(store.modify("create text(name=note x='0\tinteger(describe(~'price.x~'))' y=0 width=9 height=9)"
                           "create rectangle(name=paper band=background x=0 y=0 width=2000 height=50)"),
              "");
    const QPoint on_note(store.rect_of("price", 1).left() + 4, 4);
    EXPECT_EQ(placed_item_at(store, on_note), "note");
    EXPECT_EQ(placed_item_at(store, {4, 4}), "paper");
    EXPECT_EQ(store.modify("destroy note paper.visible=0"), "");
    EXPECT_EQ(placed_item_at(store, on_note), "");
    EXPECT_EQ(store.describe("note.name"), "!");
}

}  // namespace
