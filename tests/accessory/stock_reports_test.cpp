/*
 * Puts stock movements and goods documents into the books, then checks what the stock inquiries,
 * the storage and return reports and the master data windows make of them. Movements come in two
 * ways: written straight into the movement table, where nulls and odd amounts are wanted, or by
 * auditing a document through its window. Expected figures are sums worked out by hand from the
 * amounts given at the top of each test, so changing one amount changes the totals below it.
 */
#include "tests/accessory/stock_office.h"

namespace {

class StockReports : public StockOffice {
protected:
    // Writes the row itself, with no document behind it, so that a warehouse, customer or goods
    // may be null and a quantity negative. `moment` must be a text that parses, as the result is
    // dereferenced unchecked.
    void given_movement(const Value& warehouse, const Value& customer, const Value& goods,
                        const Value& quantity, const char* moment = "2024-03-05 00:00") {
        given("vx_boutique_stock_info", {{"仓库", warehouse},
                                         {"客户名称", customer},
                                         {"货物名称", goods},
                                         {"数量", quantity},
                                         {"日期", *DateTime::parse(moment)}});
    }
};
ON_BOTH_DATABASES(StockReports);

TEST_P(StockReports, TheBalancesAreTheSumsOfTheMovements) {
    given_movement("A库", "恒丰", "水泥", "0.30");
    given_movement("B库", "运河", "矿粉", 7);
    given_movement("A库", "恒丰", "水泥", "-0.10");
    given_movement(null, "恒丰", null, 2);
    given_movement("B库", null, "矿粉", 4);
    given_movement("A库", "恒丰", "水泥", "-0.20", "2024-03-06 00:00");

    const Screen balances = open("w_car_boutique_kucun_case_search");
    // Null is a group of its own: the 4 without a customer stays apart from the 7 of 运河. A balance
    // of nothing is still listed, and must be exactly 0: 0.30 - 0.10 - 0.20 in binary floating
    // point would leave a tiny remainder.
    EXPECT_EQ(balances.cells().column("数量"), (Values{4, 7, 0, 2}));
    const Screen movements = open("w_car_boutique_kucun_mingxi_search");
    EXPECT_EQ(said_on(movements, "打印"), "无打印数据");
    movements.click("查询");
    EXPECT_EQ(movements.cells().column("数量"), (Values{"0.30", 7, "-0.10", 2, 4}));
    // Takes in the fifth movement, of the 6th, which the first query left out. Without it this
    // screen would total 13.20 and not the 13 of the balances.
    movements.fill("至", "2024-03-06");

    const struct {
        const char *criterion, *text;
        int total;
    } cases[] = {{"仓库", "全部", 13}, {"仓库", "B", 11}, {"货物名称", "矿", 11}, {"客户名称", " 运 ", 7}};
    // Criteria are not cleared between cases: 矿 is asked with B still filled in, and 运 with both.
    // The totals would be the same for each alone.
    for (const auto& [criterion, text, total] : cases) {
        for (const auto& [inquiry, button] : {std::pair(balances, "检索"), {movements, "查询"}}) {
            inquiry.fill(criterion, text);
            inquiry.click(button);
            EXPECT_EQ(inquiry.cells().control().total("compute_1"), total) << text << button;
        }
    }
}

TEST_P(StockReports, EachBalanceIsItsMovementsAndAnAuditWithItsReversalLeavesItAsItWas) {
    given_goods(goods_in, "JPC1", {{"水泥", 10, "1.25"}, {"矿粉", 5, 2}});
    given_goods(goods_out, "XSC1", {{"水泥", 4, "0.50"}, {"粉煤灰", 3, 1}});
    given_goods(goods_in, "JPC2", {{"矿粉", 7, 2}, {"粉煤灰", 1, "0.25"}});
    for (const auto& [kind, number] : {std::pair(goods_in, "JPC1"), {goods_out, "XSC1"}})
        EXPECT_EQ(said_on(open_found(kind.window, number), "审核"), "已审核成功!");
    const QStringList columns{"仓库", "客户名称", "货物名称", "数量", "重量"};
    const auto listed = [&](const Screen& inquiry) {
        Rows rows;
        for (int row = 1; row <= inquiry.cells().row_count(); ++row) {
            rows.emplace_back();
            for (const QString& column : columns) rows.back().push_back(inquiry.cells().value(row, column));
        }
        return rows;
    };
    const auto balances = [&] { return listed(open("w_car_boutique_kucun_case_search")); };
    const Rows before = balances();
    // Quantity is 10 - 4 = 6 and weight 1.25 - 0.50 = 0.75. 粉煤灰 went out without ever coming in,
    // so its balance is negative. JPC2 is not audited yet and counts for nothing.
    EXPECT_EQ(before, (Rows{{"一号库", "恒丰", "水泥", 6, "0.75"},
                            {"一号库", "恒丰", "矿粉", 5, 2},
                            {"一号库", "恒丰", "粉煤灰", -3, -1}}));

    const Screen other = open_found(goods_in.window, "JPC2");
    EXPECT_EQ(said_on(other, "审核"), "已审核成功!");
    EXPECT_NE(balances(), before);
    EXPECT_EQ(said_on(other, "反审核"), "已弃审！");
    EXPECT_EQ(balances(), before);

    const Screen movements = open("w_car_boutique_kucun_mingxi_search");
    movements.click("查询");
    Rows summed;
    for (const Values& movement : listed(movements)) {
        const auto same = std::ranges::find_if(summed, [&](const Values& balance) {
            // The first three columns, warehouse, customer and goods, make the key; 3 and 4 are
            // the amounts to add up. Reordering `columns` breaks both.
            return std::equal(balance.begin(), balance.begin() + 3, movement.begin());
        });
        if (same == summed.end())
            summed.push_back(movement);
        else
            for (const int amount : {3, 4}) (*same)[amount] = (*same)[amount] + movement[amount];
    }
    // Two lines each for JPC1, XSC1, the audit of JPC2 and its reversal: the reversal adds
    // opposite movements and does not delete the first ones.
    EXPECT_EQ(movements.cells().row_count(), 8);
    EXPECT_THAT(summed, testing::UnorderedElementsAreArray(before));
}

TEST_P(StockReports, AViewButtonIgnoresTheCriteriaAndTheQueryUsesThem) {
    given_goods(goods_in, "JPC1", {{"水泥", 1, 1}, {null, 2, 1}});
    given_goods(goods_out, "XSC1", {{"水泥", 3, 1}, {"矿粉", 4, 1}});
    given_return("TH1", {{"P1", 5}, {"P2", 6}});
    const struct {
        const char *window, *criterion, *text, *view, *title;
        int first, both;
    } cases[] = {
        {"w_car_boutique_cg_storage_report", "货物名称", "泥", "入库明细表", "采购入库明细表", 1, 3},
        {"w_car_boutique_xs_storage_report", "货物名称", "泥", "出库明细表", "销售出库明细表", 3, 7},
        {"w_car_boutique_cg_return_report", "配件编码", "1", "退货明细表", "精品采购退货明细表", 5, 11},
    };
    for (const auto& [window, criterion, text, view, title, first, both] : cases) {
        const Screen report = open(window);
        const auto quantity_after = [&](const char* button) {
            report.click(button);
            return report.cells().control().total("sl_total");
        };
        EXPECT_EQ(report.cells().row_count(), 0);
        report.fill(criterion, text);
        EXPECT_EQ(quantity_after("查询"), first);
        // The criterion is still filled in, yet the line it excludes counts too: 1 + 2 = 3 for the
        // purchases, even with the goods name null.
        EXPECT_EQ(quantity_after(view), both);
        EXPECT_EQ(report.window().windowTitle(), title);
        EXPECT_EQ(quantity_after("查询"), first);
    }
}

TEST_P(StockReports, TheCaptionTableSetsPlainTexts) {
    // Were the text spliced unescaped into a quoted property setting, its quotes would end the
    // string early and the rest would hide `sl`. The last name below tries the same from the
    // name's side.
    const QString tricky = "it's' sl.visible='0";
    for (const auto& [name, text] : Fields{{"vx_boutique_storage_detail_xs_pjmc_t", tricky},
                                           {"vx_boutique_storage_detail_gg_t", "入库批号"},
                                           {"t_2", "发货表"},
                                           {"sl.visible=0 t_1", "x"}})
        given("sys_column", {{"column_c", name}, {"newname", text}});
    const Screen report = open("w_car_boutique_xs_storage_report");
    const auto texts = [&] {
        return report.cells().control().describe("pjmc_t.text gg_t.text t_title.text sl.visible");
    };
    // The `gg_t` entry lacks the `xs` of the first name and changes nothing, so 规格 stays.
    EXPECT_EQ(texts(), tricky + "\n规格\n发货表\n1");
    report.click("出库明细表");
    EXPECT_EQ(texts(), "货物名称\n规格\n出库明细报表\n1");
}

TEST_P(StockReports, ANameUnderWhichStockLiesCannotBeChanged) {
    const auto rename = [&](const char* kind, const char* column, const QString& from, const char* to) {
        return rename_in_master_data(kind, column, from, to);
    };
    given_movement("二号库", "恒丰", "水泥", 5);
    EXPECT_EQ(rename("客户", "purchase_company", "恒丰", "新名"),
              "客户名称“恒丰”还有库存（水泥），不能修改或删除！");
    EXPECT_TRUE(rename("仓库", "mc", "二号库", "新库").contains("还有库存"));
    EXPECT_TRUE(rename("仓库", "mc", "一号库", "新库").contains("还有配件库存"));
    EXPECT_TRUE(rename("配件目录", "配件编码", "P1", "P9").contains("还有配件库存"));
    EXPECT_EQ(rename("配件目录", "配件编码", "P3", "P9"), "存盘成功!");

    // Brings the balance to 5 - 5 = 0, which frees the warehouse; the customer is now held by the
    // unaudited XSC1 instead.
    given_movement("二号库", "恒丰", "水泥", -5);
    given_goods(goods_out, "XSC1", {{"水泥", 1, 1}});
    EXPECT_TRUE(rename("客户", "purchase_company", "恒丰", "新名").contains("还有未审核的出库单（XSC1）"));
    EXPECT_EQ(rename("仓库", "mc", "二号库", "新库"), "存盘成功!");

    given("VX_qxqp_qipei_KC_kucun_main", {{"pjbm", "P4"}, {"ck", "新库"}});
    EXPECT_EQ(rename("配件库存", "pjbm", "P4", "P1"), "存盘成功!") << "the same part in another warehouse";
}

}  // namespace
