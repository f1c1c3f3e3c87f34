/*
 * Types, clicks and presses keys in an open slip form and checks how its line control `dw`
 * answers: what it accepts, which handlers it calls, which cell has the cursor, what it paints and
 * what reaches the database. The tests build on three stored rows, with stations in the order B,
 * C, A and 1.10 as the first price. `heard()` and `said()` hand over what has gathered since they
 * were last asked, so the order of these calls matters.
 */
#include "runtime/view/cell_look.h"
#include "tests/cost/bases_office.h"

namespace {

class DatawinBase : public BasesOffice {
protected:
    QString cursor_column(const DataWindow& control) { return control.item(control.current_item()).name; }
    QColor painted(int row, const QString& item) {
        // Two pixels inside the cell's corner, to get the background and not the frame or the
        // text.
        return dw.grab().toImage().pixelColor(dw.rect_of(item, row).topLeft() + QPoint(2, 2));
    }
};
ON_BOTH_DATABASES(DatawinBase);

TEST_P(DatawinBase, ADateMustBeWrittenOutAndCannotBeEmptied) {
    for (const char* good : {"2024-1-5", "2024/01/06", "2024.1.7 08:30"}) {
        lines.type(1, "gas_date", good);
        EXPECT_EQ(lines.value(1, "gas_date"), good);
    }
    // Drops the events of the accepted dates, so that the check at the end sees only those of the
    // refused ones.
    dw.heard();
    // What is refused stays in the cell to be corrected, and the message names the field.
    for (const char* bad : {"20240105", "2024", "2024-13-1", "1900-1-1", "明天", ""}) {
        lines.type(1, "gas_date", bad);
        EXPECT_EQ(said(), "加油时间：输入的日期是无效的!") << bad;
        // The last good date from the loop above, 2024.1.7 08:30, outlives every refusal.
        EXPECT_EQ(lines.value(1, "gas_date"), "2024-01-07 08:30") << bad;
        EXPECT_EQ(cursor_column(dw), "gas_date") << bad;
        EXPECT_EQ(dw.edit_text(), bad);
        EXPECT_FALSE(dw.accept_text()) << bad;
        EXPECT_EQ(said(), "加油时间：输入的日期是无效的!") << bad;
        // Esc gives up the refused text. Without it the cell would still hold the cursor when the
        // next text is typed.
        screen.press(Qt::Key_Escape);
    }
    EXPECT_EQ(last_message().notice.title, "错误提示...");
    EXPECT_EQ(dw.heard(), QStringList());
}

TEST_P(DatawinBase, TheWindowFindsAnAcceptedValueInItsRowAndMayCorrectIt) {
    dw.on_itemchanged = [](const Edit& edit) {
        // The row already holds -7 when this handler runs, and what it writes there stays: the
        // cell ends at 7.
        edit.row.set("price", edit.row["price"].decimal().abs());
        return Verdict::accept;
    };
    lines.type(1, "price", "-7");
    // The first two handlers run while the row still holds the old 1.10, the two `post_` ones once
    // it holds the new value.
    EXPECT_EQ(dw.heard(), (QStringList{"system 1.10", "user 1.10", "post_system -7.00", "post_user -7.00"}));
    EXPECT_EQ(lines.value(1, "price"), 7);
}

TEST_P(DatawinBase, ARefusedValueIsNeverSavedAndSaysWhy) {
    // `discard` drops the value without a message and lets the cursor go on to row 2. `refuse`,
    // below, keeps it in row 1, and a refusal by the system handler means that the user handler is
    // not asked.
    dw.user_answer = Verdict::discard;
    lines.type(1, "price", "5");
    EXPECT_EQ(dw.heard(), (QStringList{"system 1.10", "user 1.10"}));
    EXPECT_EQ(dw.current_row(), 2);

    dw.system_answer = Verdict::refuse;
    lines.type(1, "price", "6");
    EXPECT_EQ(dw.heard(), QStringList{"system 1.10"});
    EXPECT_EQ(dw.current_row(), 1);
    screen.press(Qt::Key_Escape);

    dw.system_answer = dw.user_answer = Verdict::accept;
    dw.on_itemchanged = [](const Edit&) { return Verdict::refuse; };
    for (const char* text : {"7", "abc"}) {
        lines.type(1, "price", text);
        // Moving to another row has to accept the waiting text first, so it fails and repeats the
        // message.
        EXPECT_FALSE(dw.set_row(2));
        EXPECT_EQ(lines.value(1, "price"), "1.10");
        screen.press(Qt::Key_Escape);
    }
    // Five messages: one for the 6 that the system handler refused, then two each for 7 and abc,
    // from the typing and from `set_row`. The discarded 5 adds none.
    EXPECT_EQ(said(),
              "金额：不能接受这个值 | 金额：不能接受这个值 | 金额：不能接受这个值 | "
              "金额：请输入正确的数字 | 金额：请输入正确的数字");
}

TEST_P(DatawinBase, LeavingTheControlAcceptsItsTextFirst) {
    Value seen;
    // Reads the value at the moment the focus goes. It would see the old one if the text were
    // accepted after the event.
    slip.dw_1.on_losefocus = [&] { seen = header.value(1, "cp"); };
    header.key_in(1, "cp", "浙A12345");
    lines.click(2, "price");
    EXPECT_EQ(seen, "浙A12345");
}

TEST_P(DatawinBase, EnterIsTabExceptInAFieldOfSeveralLines) {
    header.key_in(1, "cp", "浙A12345");
    screen.press(Qt::Key_Return);
    screen.keys("一");
    screen.press(Qt::Key_Return);
    screen.keys("二");
    screen.press(Qt::Key_Tab);
    EXPECT_EQ(header.value(1, "memo"), "一\n二");
    screen.press(Qt::Key_Enter);
    EXPECT_TRUE(dw.have_focus());

    // In a protected control Enter must still move the focus on, and must not count as a double
    // click on the row.
    dw.set_edit_protect(true);
    dw.on_doubleclicked = [](const Pointer&) { ADD_FAILURE() << "Enter chose the row."; };
    screen.press(Qt::Key_Return);
    EXPECT_FALSE(dw.have_focus());
}

TEST_P(DatawinBase, WhoeverFollowsTheCurrentRowHearsOfEachChangeOnce) {
    std::vector<int> heard;
    dw.on_rowfocuschanged = [&](int row) { heard.push_back(row); };
    dw.set_can_be_selected(true);
    EXPECT_EQ(dw.selected_row(), 1);
    // With three rows, 0 and 4 are out of range: the calls return false and add nothing to
    // `heard`.
    EXPECT_FALSE(dw.set_row(0) || dw.set_row(4) || dw.delete_row(4));
    dw.set_row(3);
    EXPECT_EQ(dw.selected_row(), 3);
    EXPECT_NE(painted(3, "price"), painted(1, "price"));
    dw.delete_row(3);
    dw.set_row(1);
    int warnings = 0;
    // Answering false does not stop a deletion: the handler is called once, and the row goes all
    // the same.
    dw.on_rowfocuschanging = [&] { return ++warnings, false; };
    dw.delete_row(1);
    EXPECT_EQ((std::pair(dw.selected_row(), warnings)), std::pair(1, 1));
    dw.delete_row(1);
    dw.retrieve();
    // In order: 3 is chosen; its deletion leaves 2 as the last row; 1 is chosen; its deletion
    // moves the next row up into 1; deleting that one leaves none, told as 0; reading again starts
    // at 1. The same number is told again when another row stands behind it.
    EXPECT_EQ(heard, (std::vector{3, 2, 1, 1, 0, 1}));
    dw.dwinit();
    EXPECT_EQ(dw.selected_row(), 0);
}

TEST_P(DatawinBase, ProtectionCoversAllRowsOrOnlyTheStoredOnes) {
    dw.insert_row();
    const auto editable = [&] {
        return std::pair(lines.can_edit(1, "price"), lines.can_edit(4, "gas_station"));
    };
    dw.set_edit_protect(true);
    EXPECT_EQ(editable(), std::pair(false, false));
    dw.set_edit_protect(false);
    EXPECT_EQ(editable(), std::pair(true, true));
    dw.set_row(3);
    dw.set_protect_old(true);
    // Unlike `set_edit_protect(false)`, this does not open the stored rows again; only the
    // inserted row 4 can be edited.
    dw.set_protect_old(false);
    EXPECT_EQ(editable(), std::pair(false, true));
    EXPECT_EQ(dw.current_row(), 1);
}

TEST_P(DatawinBase, AMissingRequiredValueIsNamedAndGetsTheCursor) {
    given("vx_car_gas_register", {{"price", 1}});
    dw.retrieve();
    EXPECT_TRUE(dw.wf_checkrequirefields()) << "An untouched row is not examined.";
    // Row 5, after the three stored rows, the one given above and no other. Setting a price makes
    // it a changed row, which the check examines.
    dw.insert_row().set("price", 2);
    EXPECT_FALSE(dw.wf_checkrequirefields());
    EXPECT_EQ(said(), "必须为'加油站' 输入有效的值.");
    // Typed without a click, so it lands in the station only if the failed check put the cursor
    // there. The next check also takes the text still being typed.
    screen.keys("西湖");
    EXPECT_TRUE(dw.wf_checkrequirefields());
    EXPECT_EQ(lines.value(5, "gas_station"), "西湖");
}

TEST_P(DatawinBase, RowsAreStripedAroundALightBlueCurrentRow) {
    for (int i = 0; i < 3; ++i) dw.insert_row();
    const auto stripes = [&] {
        const QHash<QRgb, char> letters{
            {qRgb(255, 255, 255), 'w'}, {qRgb(255, 243, 228), 'o'}, {qRgb(162, 169, 255), 'B'}};
        QString seen;
        for (int row = 1; row <= 6; ++row) {
            seen += letters.value(painted(row, "price").rgb(), '?');
            EXPECT_EQ(painted(row, "row_number"), painted(row, "price"));
        }
        return seen;
    };
    dw.set_white_yellow("RGB(255,255,255)", "RGB(255,243,228)");
    // Even rows take the first colour and odd rows the second, while the current row shows its own
    // colour in place of its stripe.
    EXPECT_EQ(stripes(), "Bwowow");
    dw.set_row(6);
    EXPECT_EQ(stripes(), "owowoB");
    dw.set_white_yellow1("RGB(255,255,255)", "RGB(255,243,228)");
    // Here the colours change in pairs: rows 2 and 3 take the second, 4 and 5 the first, and row 1
    // stands alone with the first.
    EXPECT_EQ(stripes(), "woowwB");
    dw.set_red_blue();
    EXPECT_EQ(stripes(), "wwwwwB");

    dw.set_red_blue(1);
    EXPECT_EQ(dw.describe("price.color compute_1.color compute_3.color"), "255\n255\n");
    dw.set_red_blue(2);
    EXPECT_EQ(look_of(dw, dw.object().index_of("price"), 1).color, QColor(Qt::black));
}

TEST_P(DatawinBase, SumsSkipNullsAndRowsOutsideTheCondition) {
    EXPECT_EQ(Value(dw.sum_col("price")), "3.35");
    // Only 2.25 passes the condition; the 1.10 of row 1 does not. A condition that cannot be
    // parsed gives 0, but an unknown column throws.
    EXPECT_EQ(Value(dw.sum_col("price", "price > 2")), "2.25");
    EXPECT_EQ(Value(dw.sum_col("price", "price >")), 0);
    EXPECT_THROW(dw.sum_col("nothing"), Error);
}

TEST_P(DatawinBase, AnotherTableIsReadAndWrittenAndTheRestOfTheSelectStays) {
    EXPECT_FALSE(dw.set_datasource("drop table tuser"));
    ASSERT_TRUE(dw.set_datasource("select 'abc', \"x\" from ab AB"));
    dw.change_datasource("x", "Ab");
    // The old name is replaced as plain text wherever it occurs, in any case and even inside the
    // literal: 'abc' becomes 'Xc'. The new name goes in as capitals, while the quoted "x" keeps
    // its case.
    EXPECT_EQ(dw.get_datasource(), "select 'Xc', \"x\" from X X");

    // The new name contains the old one.
    db.execute("create table old_vx_car_gas_register as select * from vx_car_gas_register where price > 2");
    dw.change_datasource("old_vx_car_gas_register", DataStore("dw_test_slip_lines"), "VX_car_gas_register");
    // Only one row has a price above 2, so the count shows which table was read. The save below
    // must then change that table and leave the sum in the first one at 3.35.
    EXPECT_EQ(dw.retrieve(), 1);
    lines.key_in(1, "price", "9");
    screen.click("保存");
    EXPECT_EQ(rows("select price from old_vx_car_gas_register"), Rows{{9}});
    EXPECT_EQ(rows("select sum(price) from vx_car_gas_register"), Rows{{"3.35"}});

    slip.dw_1.change_datasource("a", "b");
    EXPECT_EQ(slip.dw_1.get_datasource(), "");
}

TEST_P(DatawinBase, DropDownListsAreReadAgainOnRequest) {
    EXPECT_EQ(dw.child("oil_no").row_count(), 3);
    given("vx_car_gas_register", {{"oil_no", "0#"}});
    dw.retrieve_child();
    EXPECT_EQ(dw.child("oil_no").row_count(), 4);
}

TEST_P(DatawinBase, AClickOnAHeadingSortsOnceThatIsSwitchedOn) {
    Mouse mouse(dw);
    const auto heading = [&](const char* column) -> Mouse& {
        // Row 0 stands for the heading.
        return mouse.to(dw.rect_of(column, 0).center());
    };
    const auto order = [&] {
        QString initials;
        for (const Value& station : lines.column("gas_station")) initials += station.text().front();
        return initials;
    };
    heading("gas_station").click();
    EXPECT_EQ(order(), "BCA");

    dw.of_set_sortbycolumn(true);
    heading("price");
    EXPECT_EQ(dw.describe("price_t.border"), "6");
    // The sort happens on the press. The release that follows must not sort again, or the next
    // click would not give the descending order.
    heading("gas_station").press();
    EXPECT_EQ(dw.describe("gas_station_t.border p_gas_station.filename"), "5\nORDERUP.BMP");
    EXPECT_EQ(order(), "ABC");
    mouse.release().click();
    EXPECT_EQ(order(), "CBA");
    EXPECT_EQ(dw.describe("p_gas_station.filename"), "ORDERDW.BMP");

    heading("price").click();
    heading("row_number").click();
    // By price the order is the same again, C without a price, then B with 1.10 and A with 2.25,
    // so the arrow has to prove the sort. The click on the row number changes nothing.
    EXPECT_EQ(order(), "CBA");
    EXPECT_EQ(dw.describe("p_gas_station.name p_price.filename"), "!\nORDERUP.BMP");
    slip.resize(700, 500);
    settle();
    const QRect price = dw.rect_of("price", 0);
    // After the resize the arrow must still sit at the right end of its heading.
    EXPECT_EQ(placed_item_at(dw, {price.right() - 6, price.center().y()}), "p_price");
}

TEST_P(DatawinBase, TheHelpButtonReportsWhereItsCellLiesOnTheScreen) {
    for (int i = 0; i < 60; ++i) dw.insert_row();
    // Scrolls far down, so that the position reported for row 60 has to allow for the scrolling.
    dw.set_row(63);
    lines.click(60, "price");
    ASSERT_EQ(dw.modify("create text(name=help_button text=? border=6 x=60 y=4 width=18 height=18)"), "");
    Mouse mouse(dw);
    // The tag must read row*column*something and name the current cell. These lack the last part,
    // name another column, or have no parts at all; the button still sinks and rises, but no help
    // is asked for.
    for (const char* no_current_cell : {"60*price*", "60*oil_no*x", "price"}) {
        dw.set_property("help_button", "tag", no_current_cell);
        mouse.to({68, 12}).press();
        EXPECT_EQ(dw.describe("help_button.border"), "2");
        mouse.release();
        EXPECT_EQ(dw.describe("help_button.border"), "6");
        EXPECT_FALSE(dw.help) << no_current_cell;
    }

    // Outer blanks and the case of the column do not matter; the name is reported in lower case.
    dw.set_property("help_button", "tag", " 60*PRICE*x");
    mouse.click();
    ASSERT_TRUE(dw.help);
    const QRect cell = dw.rect_of("price", 60).translated(dw.mapToGlobal(QPoint()));
    EXPECT_EQ(dw.help->fie_name, "price");
    EXPECT_EQ(dw.help->posx, cell.left());
    EXPECT_EQ(dw.help->normal_width, cell.width());
    // The two heights leave a small gap above and below the cell, in screen coordinates, with one
    // pixel of tolerance.
    EXPECT_NEAR(dw.help->hight_posy, cell.top() - 2, 1);
    EXPECT_NEAR(dw.help->lower_posy, cell.bottom() + 4, 1);

    mouse.press().to({200, 100});
    EXPECT_EQ(dw.describe("help_button.border"), "6") << "Left while pressed, it springs back.";
    mouse.release();
}

}  // namespace
