#include <QScopedValueRollback>

#include "staffcard/cards/card_money.h"
#include "staffcard/cards/card_words.h"
#include "tests/books/books_office.h"

namespace {

class BadInput : public BooksOffice {
protected:
    // A new 精品采购退货 to the supplier 万通 out of 一号库, with these parts in the catalogue at their
    // prices.
    Screen open_return(const std::vector<std::pair<const char*, int>>& catalogue = {{"P1", 1}, {"P2", 1}}) {
        given("BA_qxqp_repair_gonghuoshang_info", {{"gys_type", "G1"}, {"gys_name", "万通"}});
        given("ba_qxqp_cangku_info", {{"mc", "一号库"}});
        for (const auto& [code, price] : catalogue)
            given("ba_car_partinfo_list",
                  {{"配件编码", code}, {"配件名称", QString("滤芯") + code}, {"进价", price}});
        const Screen form = open("w_car_boutique_cg_return");
        form.type("supplier_name", "万通");
        form.type("stockcode", "一号库");
        return form;
    }

    // Its first line of P1 1,000,000,000 × 60.00, and a second of as many P2, whose price is still to come.
    Screen open_return_of_two_lines() {
        const Screen form = open_return();
        form.type("salesman", "张三");
        const Cells lines = form.cells("dw_car_boutique_cg_return_detail");
        lines.type(1, "pjbm", "P1");
        lines.type(1, "sl", "1000000000");
        lines.type(1, "dj", "60");
        form.click("新明细");
        lines.type(2, "pjbm", "P2");
        lines.type(2, "sl", "1000000000");
        return form;
    }
};
ON_BOTH_DATABASES(BadInput);

const QStringList hostile_texts{"'",       "\"",    "x' or '1'='1", "'; delete from tuser; --",
                                "[",       "[z-a]", "\\",           "?",
                                ":as_pur", "$1",    "~t",           "１２３"};

TEST_P(BadInput, InCriteriaFindsOnlyWhatContainsIt) {
    const Screen list = open("w_car_plan_register_list");
    for (const QString& text :
         hostile_texts + QStringList{QString("%_").repeated(100), QString("长").repeated(400)}) {
        list.fill("合同编号", text);
        list.click("检索");
        EXPECT_EQ(list.cells().row_count(), 0) << text.toStdString();
    }
    list.fill("合同编号", "%");
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 3);

    // Pasted, for it could not be typed in a lifetime.
    list.window().findChild<QComboBox*>()->setEditText(QString("%_[a-c]").repeated(5000));
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 0);
}

TEST_P(BadInput, InTextCellsIsStoredAsTypedOrRefusedWhenTooLongNeverCut) {
    const Screen form = open_document("w_car_plan_register", "MOD", "DD2");
    for (const QString& text : hostile_texts + QStringList{QString("长").repeated(50)}) {
        form.type("driver_line", text);
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(db.scalar("select driver_line from vx_car_sendplan_main where yw_code = 'DD2'").text(),
                  text);
    }
    // The order takes each keystroke as it comes, but the one too many is refused only at the Tab, and again
    // at the save.
    form.type("driver_line", QString("长").repeated(51));
    form.click("保存");
    EXPECT_EQ(said(), QStringList(2, "行车路线：最多只能输入 50 个字").join(" | "));
    EXPECT_EQ(db.scalar("select driver_line from vx_car_sendplan_main where yw_code = 'DD2'").text(),
              QString("长").repeated(50));
}

TEST_P(BadInput, InAmountsAndDatesIsUnderstoodExactlyOrRefused) {
    const std::tuple<const char*, const char*, Value> cases[] = {
        {"toll_price", "１２３。４５", "123.45"},
        {"toll_price", "1,234.56", "1234.56"},
        {"toll_price", "1,234.565", null},
        // With the trip's other costs of 1,315.00, the most that its 费用合计 keeps.
        {"toll_price", "99999998684.99", "99999998684.99"},
        {"toll_price", "99999998685.00", null},
        {"toll_price", "100000000000", null},
        {"toll_price", "99999999999999999999999999", null},
        {"toll_price", "1,5", null},
        {"toll_price", "1e3", null},
        {"toll_price", "12元", null},
        {"toll_price", "1.2.3", null},
        {"toll_price", "--1", null},
        {"maindriverate", "5%", null},
        {"hc_date", "２０２４－３－９", "2024-03-09"},
        {"hc_date", "2024-2-30", null},
        {"hc_date", "99999-1-1", null},
        {"hc_date", "3/9", null},
        // The trip left on 2024-03-05.
        {"hc_date", "2024-03-04", null},
        {"hc_date", "2024-03-05", "2024-03-05"},
    };
    for (const auto& [column, text, meant] : cases) {
        SCOPED_TRACE(text);
        change(trips, "DB1", {{column, null}, {"totalmoney", null}});
        const Screen form = open_report("w_car_return_account");
        form.cells().key_in(1, column, text);
        form.click("保存");
        EXPECT_THAT(said().toStdString(),
                    testing::MatchesRegex(meant.is_null()
                                              ? "[^|]*(请输入正确的|最多只能输入|最多能记的|不能早于)[^|]*"
                                              : "存盘成功!"));
        EXPECT_EQ(stored(column), Values{meant});
    }
}

// An amount worked out from what the clerk types, past what its own field takes, is refused where he typed
// the part that makes it pass, naming the fields that it comes from and the limit: the cursor stays there,
// the amount is not taken, and what he types next mends it. A card is not topped up past what one withdrawal
// can take off again.
TEST_P(BadInput, AnAmountWorkedOutPastItsFieldIsRefusedWhereItsPartIsTyped) {
    struct Case {
        std::function<Screen()> start;
        const char* grid;  // Where the part is typed.
        const char* part;
        QString typed, refusal, mended;
        const char* worked_out;  // In the same row; none for a card's balance, which the top-up works out.
        Value after_mending;
        const char* button = nullptr;  // What works it out, if not leaving the field.
    };
    const auto limit = [](const QString& field, const QString& from, const QString& amount,
                          const QString& part) {
        return field + "：由“" + from + "”算出 " + amount + "，超过了最多能记的 99,999,999,999.99，请改正“" +
               part + "”";
    };
    const auto goods_return = [&] {
        const Screen form = open_return({});
        form.cells("dw_car_boutique_cg_return_detail").type(1, "sl", "1000000000");
        return form;
    };
    const auto report = [&] {
        const Screen form = open_report("w_car_return_account");
        form.cells(fuel_grid).type(1, "beforeprice", "99999999");
        return form;
    };
    const auto report_header = [&](const char* income) {
        return [=, this] {
            const Screen form = open_report("w_car_return_account");
            if (*income) form.type("singleincome", income);
            return form;
        };
    };
    const auto order = [&] {
        const Screen form = open_document("w_car_plan_register", "MOD", "DD2");
        form.type("totalmoney", "99999999999");
        return form;
    };
    given("ba_car_driver_info", {{"code", "09"}, {"driver", "王五"}});
    given("table_工资项目设置表",
          {{"code", "09"}, {"driver", "王五"}, {"基本工资", 3000}, {"缺勤工资", to_decimal("99999999.99")}});
    const auto leave = [&] {
        const Screen form = open("w_car_leave_register_add", s_open{.s_event = "ADD"});
        form.type("driver", "王五");
        return form;
    };
    const auto wages = [&] {
        const Screen form =
            open("w_wages_settlement_register",
                 s_open{.s_event = "ADD", .dates = QDate(2024, 2, 1), .datee = QDate(2024, 2, 29)});
        // Within what the settlement's 结算金额 keeps with the others' pay.
        form.cells("dw_wages_settlement_detail").type(1, "奖励", "99999990000");
        return form;
    };
    given("BA_user", {{"userid", "000001"}, {"username", "张伟"}, {"CardStatus", "1"}});
    given("IC_INFO_MAIN", {{"userid", "000001"},
                           {"username", "张伟"},
                           {"CardStatus", "1"},
                           {"cardno", "C000001"},
                           {"amount", to_decimal("99999999990.00")},
                           {"deposit", 20},
                           {"pay_user", "0.30"}});
    const auto card_desk = [&] {
        const Screen desk = open("w_main_card_money");
        desk.cells("d_list_ic_info_main_select").click(1, "username");
        return desk;
    };
    const Case cases[] = {
        {goods_return, "dw_car_boutique_cg_return_detail", "dj", "1000000",
         limit("金额", "数量”和“单价", "1,000,000,000,000,000.00", "单价"), "5", "je",
         to_decimal("5000000000")},
        {report, fuel_grid, "gas_volume", "9999999",
         limit("金额", "单价”和“加油量", "999,999,890,000,001.00", "加油量"), "2", "price",
         to_decimal("199999998")},
        {report_header(""), "", "singleincome", "-99999999999",
         limit("单车利润", "单车收入”和“费用合计", "-100,000,000,799.00", "单车收入"), "2000", "singleprofit",
         to_decimal("1200")},
        {report_header("5000"), "", "fine_price", "-99999999999",
         limit("单车利润", "单车收入”和“费用合计", "100,000,004,199.00", "罚款"), "5", "singleprofit",
         to_decimal("4195")},
        {order, "", "commission_rate", "2",
         limit("业务员提成", "业务员提成比率”和“包车总金额", "199,999,999,998.00", "业务员提成比率"), "0.1",
         "commissionprice", to_decimal("9999999999.90")},
        {leave, "", "days", "10000", limit("扣款金额", "驾驶员”和“天数", "999,999,999,900.00", "天数"), "3",
         "debitprice", to_decimal("299999999.97")},
        {wages, "dw_wages_settlement_detail", "加班补贴", "10000.99",
         limit("实发工资",
               "提成工资”、“基本工资”、“房租补贴”、“伙食补贴”、“话费补贴”、“其他补贴”、“加班补贴”、“奖励”、“"
               "借支欠款”、“缺勤工资”、“公积金”和“其他",
               "100,000,000,000.99", "加班补贴"),
         "0", "实发工资", to_decimal("99999990000")},
        {card_desk, "d_free_money", "amount", "20",
         "充值金额：卡上余额 99,999,999,990.00 加充值金额 20.00 是 100,000,000,010.00，超过了最多能记的 "
         "99,999,999,999.99，以后一次取款取不完，不能充值!",
         "9.99", nullptr, null, "充值"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const Screen form = c.start();
        said();
        const Cells cells = form.cells(c.grid);
        const Value before = c.worked_out ? cells.value(1, c.worked_out) : null;
        cells.key_in(1, c.part, c.typed);
        EXPECT_EQ(said(), "") << "while typing";
        c.button ? form.click(c.button) : form.press(Qt::Key_Tab);
        EXPECT_EQ(said(), c.refusal);
        const DataWindow& typed_in = cells.control();
        EXPECT_EQ(typed_in.item(typed_in.current_item()).name, c.part);
        if (c.worked_out) {
            const Value shown = cells.value(1, c.worked_out);
            EXPECT_TRUE(shown.is_null() || shown == before) << shown.text().toStdString();
        }
        form.keys(c.mended);
        if (c.button) will_answer(Answer::yes);
        c.button ? form.click(c.button) : form.press(Qt::Key_Tab);
        EXPECT_THAT(said().toStdString(), testing::Not(testing::HasSubstr("超过了最多能记的")));
        if (c.worked_out) {
            EXPECT_EQ(cells.value(1, c.worked_out), c.after_mending);
        }
        const QScopedValueRollback leaving(standing_answer, std::optional(Answer::no));
        form.close();
        said();
    }
    // Neither desk can be got round: the rule itself refuses the balance that the top-up would make.
    staffcard::Receipt receipt;
    const Outcome refused = staffcard::top_up(db, current_user(), 1, movement::top_up.type, 10, receipt);
    EXPECT_TRUE(refused.refusal.text.contains("超过了最多能记的 99,999,999,999.99"));
    EXPECT_EQ(db.scalar("select amount from IC_INFO_MAIN where id = 1"), to_decimal("99999999999.99"));
}

// Worked out where nothing is typed, as a payroll's lines are from the drivers' wage items when it starts, an
// amount past what its field keeps is refused at the save by its line and field, naming what it comes from,
// and nothing is stored: the books would otherwise keep a net pay that no field can show. The cursor is in
// the item that holds the most, where typing brings the net pay down, not in the first item, at 0.00.
TEST_P(BadInput, AnAmountWorkedOutUntypedPastItsFieldIsRefusedAtTheSaveByName) {
    given("ba_car_driver_info", {{"code", "09"}, {"driver", "赵七"}});
    given("table_工资项目设置表",
          {{"code", "09"}, {"driver", "赵七"}, {"基本工资", to_decimal("99999999999.99")}, {"房租补贴", 5}});
    const Screen form =
        open("w_wages_settlement_register",
             s_open{.s_event = "ADD", .dates = QDate(2024, 2, 1), .datee = QDate(2024, 2, 29)});
    const Cells lines = form.cells("dw_wages_settlement_detail");
    const int line = lines.find("driver", "赵七");
    form.click("保存");
    EXPECT_EQ(
        last_message().reason,
        QString("第%1行，实发工资：由“提成工资”、“基本工资”、“房租补贴”、“伙食补贴”、“话费补贴”、“其他补贴”、"
                "“加班补贴”、“奖励”、“借支欠款”、“缺勤工资”、“公积金”和“其他”算出 100,000,000,004.99，"
                "超过了最多能记的 99,999,999,999.99，请改正后再保存")
            .arg(line));
    EXPECT_EQ(db.scalar("select count(*) from vx_wages_settlement_detail"), 0);
    EXPECT_EQ(lines.control().current_row(), line);
    EXPECT_EQ(lines.control().item(lines.control().current_item()).name, "基本工资");
    standing_answer = Answer::no;
    form.close();
    said();
}

// A return's 合计金额 adds up its lines: a line that takes it past what it keeps is refused where it is
// typed, and the save, pressed over that refusal, refuses it again and stores nothing, where the total was
// stored at 105,000,000,000.00 without a word and its audit carried it into the supplier's bill.
TEST_P(BadInput, AReturnWhoseLinesAddUpPastItsTotalIsNotStored) {
    const Screen form = open_return_of_two_lines();
    const Cells lines = form.cells("dw_car_boutique_cg_return_detail");
    lines.type(2, "dj", "45");
    const QString refused =
        "合计金额：由“单价”算出 105,000,000,000.00，超过了最多能记的 99,999,999,999.99，请改正“单价”";
    EXPECT_EQ(said(), refused);
    form.click("保存");
    EXPECT_EQ(said(), refused);
    EXPECT_EQ(db.scalar("select count(*) from vx_boutique_return_main"), 0);
    EXPECT_EQ(lines.control().current_row(), 2);
    EXPECT_EQ(lines.control().item(lines.control().current_item()).name, "dj");
    standing_answer = Answer::no;
    form.close();
    said();
}

// A total of a header that its lines or the drivers' standing items add up to, past what it keeps, is refused
// on the line and in the field that takes it there, where it is typed or picked: the cursor stays there,
// nothing that the clerk typed before is lost, and what he types next mends it; nothing waits to be refused
// by the save, or, for wage items, by every settlement of the month.
TEST_P(BadInput, ATotalPastItsFieldIsRefusedAtTheLineThatTakesItThere) {
    struct Case {
        std::function<Screen()> start;
        const char* grid;
        const char* named_by;  // The line is the one whose first column this names.
        Value line;
        const char* part;
        QString typed, refusal, mended;
    };
    const auto past = [](const QString& field, const QString& from, const QString& amount,
                         const QString& part, const QString& keeps = {}) {
        return field + "：由“" + from + "”算出 " + amount + "，超过了" + keeps +
               "最多能记的 99,999,999,999.99，请改正“" + part + "”";
    };
    const auto report = [&] {
        const Screen form = open_report("w_car_return_account");
        const Cells fuel = form.cells(fuel_grid);
        fuel.type(1, "beforeprice", "7.85");
        fuel.type(1, "gas_volume", "8000000000");
        fuel.type(2, "beforeprice", "7.85");
        return form;
    };
    const auto goods_return = [&] { return open_return_of_two_lines(); };
    for (const auto& [code, name] : {std::pair("09", "王五"), {"10", "赵六"}}) {
        given("ba_car_driver_info", {{"code", code}, {"driver", name}});
        given("table_工资项目设置表", {{"code", code}, {"driver", name}});
    }
    const auto wage_items = [&](const char* driver) {
        return [=, this] {
            const Screen list = open("w_driver_wages_list");
            const Cells items = list.cells();
            items.type(items.find("driver", "王五"), "基本工资", "60000000000");
            if (QString(driver) != "王五") items.type(items.find("driver", driver), "房租补贴", "1");
            return list;
        };
    };
    // One who has left is paid his items by a settlement whose days hold a trip, leave or overtime of his.
    const auto items_of_a_leaver = [&] {
        db.execute("update ba_car_driver_info set quit = 'Y' where code = '10'");
        return wage_items("赵六")();
    };
    // A new settlement of March so far, whose first line pays 60,000,000,000.00 and the others nothing.
    const auto settlement = [&] {
        const Screen form =
            open("w_wages_settlement_register",
                 s_open{.s_event = "ADD", .dates = QDate(2024, 3, 1), .datee = QDate(2024, 3, 5)});
        const Cells lines = form.cells("dw_wages_settlement_detail");
        for (int line = 1; line <= lines.row_count(); ++line)
            lines.type(line, "实发工资", line == 1 ? "60000000000" : "0");
        return form;
    };
    const Case cases[] = {
        {report, fuel_grid, "xh", 2, "gas_volume", "8000000000",
         past("加油费", "加油量", "125,600,000,000.00", "加油量"), "2"},
        {goods_return, "dw_car_boutique_cg_return_detail", "pjbm", "P2", "dj", "45",
         past("合计金额", "单价", "105,000,000,000.00", "单价"), "39.99"},
        {wage_items("王五"), "dw_driver_wages_list", "driver", "王五", "房租补贴", "60000000000",
         past("实发工资", "基本工资”和“房租补贴", "120,000,000,000.00", "房租补贴", "工资结算"),
         "39999999999.99"},
        {wage_items("赵六"), "dw_driver_wages_list", "driver", "赵六", "基本工资", "60000000000",
         past("结算金额", "各驾驶员的工资项目", "120,000,000,001.00", "基本工资", "工资结算"),
         "39999999998.99"},
        {settlement, "dw_wages_settlement_detail", "driver", "赵六", "实发工资", "60000000000",
         past("结算金额", "实发工资", "120,000,000,000.00", "实发工资"), "39999999999.99"},
        {items_of_a_leaver, "dw_driver_wages_list", "driver", "赵六", "基本工资", "60000000000",
         past("结算金额", "各驾驶员的工资项目", "120,000,000,001.00", "基本工资", "工资结算"),
         "39999999998.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const Screen form = c.start();
        EXPECT_EQ(said(), "");
        const Cells cells = form.cells(c.grid);
        const int line = cells.find(c.named_by, c.line);
        cells.key_in(line, c.part, c.typed);
        EXPECT_EQ(said(), "") << "while typing";
        form.press(Qt::Key_Tab);
        EXPECT_EQ(said(), c.refusal);
        const DataWindow& typed_in = cells.control();
        EXPECT_EQ(typed_in.current_row(), line);
        EXPECT_EQ(typed_in.item(typed_in.current_item()).name, c.part);
        form.keys(c.mended);
        form.press(Qt::Key_Tab);
        EXPECT_EQ(said(), "");
        EXPECT_EQ(cells.value(line, c.part), to_decimal(c.mended));
        const QScopedValueRollback leaving(standing_answer, std::optional(Answer::no));
        form.close();
        said();
    }
    // The lines so typed are stored, and the report's 加油费 adds them up.
    const Screen form = report();
    form.cells(fuel_grid).type(2, "gas_volume", "4000000000");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(stored("oil_price"), Values{to_decimal("94200000000.00")});
}

// An amount worked out to more places than its field keeps is weighed as the field keeps it, to the cent: a
// fuel line of 1.01 × 99,009,900,990.09 is 99,999,999,999.99 in the books and is taken, where it was refused
// as "金额：由“单价”和“加油量”算出 99,999,999,999.99，超过了最多能记的 99,999,999,999.99".
TEST_P(BadInput, AnAmountWorkedOutWithinItsFieldToTheCentIsTaken) {
    const Screen form = open_report("w_car_return_account");
    form.type("payablewages", "0");
    form.cells(road_card_grid).type(1, "price", "0");
    const Cells fuel = form.cells(fuel_grid);
    fuel.type(2, "gas_volume", "0");
    fuel.type(1, "beforeprice", "1.01");
    fuel.type(1, "gas_volume", "99009900990.09");
    EXPECT_EQ(said(), "");
    EXPECT_EQ(fuel.value(1, "price"), to_decimal("99999999999.99"));
    EXPECT_EQ(form.value("oil_price"), to_decimal("99999999999.99"));
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(stored("oil_price"), Values{to_decimal("99999999999.99")});
}

// A part picked from the list whose catalogue price works out an amount past what its line keeps is refused
// where it is picked, as that price typed would be, and the line keeps what it had.
TEST_P(BadInput, APartPickedAtAPricePastWhatItsLineKeepsIsRefusedAtThePick) {
    const Screen form = open_return({{"P1", 60}, {"P9", 126}});
    const Cells lines = form.cells("dw_car_boutique_cg_return_detail");
    lines.type(1, "pjbm", "P1");
    lines.type(1, "sl", "1000000000");
    lines.click(1, "sl");
    const auto pick = [&](const char* code) {
        on_dialog("w_parts_chooser", [=](Screen chooser) {
            const Cells parts = chooser.cells();
            parts.click(parts.find("配件编码", code), "xz");
            chooser.click("确定");
        });
        form.press(Qt::Key_F4);
    };
    pick("P9");
    EXPECT_EQ(
        said(),
        "金额：由“数量”和“单价”算出 126,000,000,000.00，超过了最多能记的 99,999,999,999.99，请改正“数量”");
    EXPECT_EQ(lines.row_count(), 1);
    EXPECT_EQ(lines.value(1, "pjbm"), "P1");
    EXPECT_EQ(lines.value(1, "je"), to_decimal("60000000000"));
    EXPECT_EQ(lines.control().item(lines.control().current_item()).name, "sl");
    form.keys("500000000");
    form.press(Qt::Key_Tab);
    lines.click(1, "sl");
    pick("P9");
    EXPECT_EQ(said(), "");
    EXPECT_EQ(lines.value(1, "je"), to_decimal("63000000000"));
    standing_answer = Answer::no;
    form.close();
    said();
}

}  // namespace
