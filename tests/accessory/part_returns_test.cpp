/*
 * Drives the parts return window as a user would, on both databases, and checks what it says,
 * shows, prints and stores. A test opens a return laid into the tables or types a fresh one,
 * clicks buttons and reads the tables back. Answers and dialog handlers must be queued before the
 * click that needs them. The steps of a test share one set of balances, so later expectations
 * build on what earlier steps left.
 */
#include "runtime/value/clock.h"
#include "tests/accessory/stock_office.h"

namespace {

class PartReturns : public StockOffice {
protected:
    Rows balances() { return rows("select kcl from VX_qxqp_qipei_KC_kucun_main order by xh"); }
    Rows total() { return rows("select totalmoney from vx_boutique_return_main"); }
    Rows postings() {
        return rows("select yw_code, gys_name, zje, bcje, rzfs, zt, by_1 from VX_qxqp_repair_ruzhang_main");
    }

    // The number of boxes that the audit opened.
    qsizetype audit_answering(const Screen& form, std::initializer_list<Answer> answers) {
        // The last question of an audit that goes through decides the posting: after no, a row
        // stands in VX_qxqp_repair_ruzhang_main; after yes, none does. Two shortage questions and
        // that one make 3.
        for (const Answer answer : answers) will_answer(answer);
        return said_on(form, "审核").split(" | ").size();
    }
};
ON_BOTH_DATABASES(PartReturns);

// Goods-in is numbered under JPC as well: neither takes a number that the other holds.
TEST_P(PartReturns, AReturnAndGoodsInNeverShareANumber) {
    // The return draws 1, which goods-in holds, and is stored as 0002. Goods-in later draws 3,
    // which a return holds, and is stored as 0004.
    pinned_random = [](int) { return 1; };
    given_goods(goods_in, "JPC24030500070001", {{"水泥", 1, null}});
    save(typed_return());
    given_return("JPC24030500070003", {{"P1", 1}});
    pinned_random = [](int) { return 3; };
    save(typed_goods(goods_in));
    EXPECT_EQ(
        rows("select yw_code from vx_boutique_return_main union all select yw_code from "
             "vx_boutique_storage_main order by 1"),
        (Rows{{"JPC24030500070001"}, {"JPC24030500070002"}, {"JPC24030500070003"}, {"JPC24030500070004"}}));
}

TEST_P(PartReturns, ChosenPartsReplaceTheLineAndAreSavedWithTheirTotal) {
    const Screen form = open(return_window);
    const Cells lines = form.cells(return_grid);
    // Without a warehouse the double click brings a message instead of the chooser, and the focus
    // goes to the field to fill in.
    lines.double_click(1, "pjbm");
    EXPECT_EQ(said(), "请先选择订货仓库");
    const DataWindow& header = form.cells().control();
    EXPECT_TRUE(header.hasFocus() || header.isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(header.item(header.current_item()).name, "stockcode");
    will_pick("w_parts_supplier_chooser", "gys_type", "G1");
    choose_party(form);
    EXPECT_EQ(said_on(form, "保存"), "'仓库' 字段不能为空!");
    form.type("stockcode", "一号库");
    EXPECT_EQ(said_on(form, "保存"), "'业务员' 字段不能为空!");
    form.type("salesman", "张三");

    on_dialog("w_parts_chooser", [&](Screen parts) {
        // P3 is ticked before P2. Once P2 is gone, the new search lists P1 and P3 with P3 still
        // ticked, so ticks follow the part, not the row.
        for (const int row : {3, 2}) parts.cells().click(row, "xz");
        db.execute("delete from ba_car_partinfo_list where 配件编码 = 'P2'");
        parts.click("检索");
        EXPECT_EQ(parts.cells().column("xz"), (Values{"N", "Y"}));
        parts.cells().click(1, "xz");
        parts.click("确定");
    });
    lines.double_click(1, "pjbm");
    // Lines come in the order of ticking. P3 has no price, hence the 0.
    EXPECT_EQ(lines.column("pjbm"), (Values{"P3", "P1"}));
    EXPECT_EQ(lines.column("je"), (Values{0, "3.50"}));
    form.keys("2");
    EXPECT_EQ(said_on(form, "保存"), "第2行,'数量'不能为0!");

    lines.type(1, "dj", "0.35");
    lines.key_in(2, "sl", "12");
    EXPECT_EQ(lines.column("je"), (Values{"0.70", 42}));
    on_dialog("w_parts_chooser", [](Screen) {});
    form.press(Qt::Key_F4);
    save(form);
    EXPECT_EQ(rows("select pjbm, cx, stock, je from vx_boutique_return_detail order by xh"),
              (Rows{{"P3", "大客", "一号库", "0.70"}, {"P1", "大客", "一号库", 42}}));
    EXPECT_EQ(total(), Rows{{"42.70"}});

    const std::string page = printed_by([&] { form.click("打印"); }).toStdString();
    for (const char* text : {"采购退货单", "万通", "滤芯P1", "大客", "42.70", "(大写)肆拾贰元柒角"})
        EXPECT_THAT(page, testing::HasSubstr(text));
}

// The quantity typed on a line stays when its part is chosen again, by F4 or by typing the code; a part that
// comes on a line of its own starts at 0.
TEST_P(PartReturns, APartChosenForALineKeepsTheQuantityTypedThere) {
    const Screen form = typed_return();
    const Cells lines = form.cells(return_grid);
    on_dialog("w_parts_chooser", [](Screen parts) {
        for (const int row : {2, 3}) parts.cells().click(row, "xz");
        parts.click("确定");
    });
    // F4 works on the current line. P2 takes over its quantity, 12 x 100 = 1200, while P3 gets a
    // new line.
    lines.click(1, "pjbm");
    form.press(Qt::Key_F4);
    EXPECT_EQ(lines.column("pjbm"), (Values{"P2", "P3"}));
    EXPECT_EQ(lines.column("sl"), (Values{12, 0}));
    EXPECT_EQ(lines.column("je"), (Values{1200, 0}));
    lines.type(1, "pjbm", "P1");
    EXPECT_EQ(lines.value(1, "sl"), 12);
    EXPECT_EQ(lines.value(1, "je"), 42);
}

TEST_P(PartReturns, RemovingALineStoresTheNewTotalButNoOtherChangeOfTheHeader) {
    given_return("TH1", {{"P1", 2}, {"P2", 1}});
    const Screen form = open_found(return_window, "TH1");
    form.type("memo", "未定");
    // The removal is stored at once, 30 - 20 = 10, while the typed memo waits for the next save.
    will_answer(Answer::yes);
    EXPECT_EQ(said_on(form, "删除行"), "真的要删除，配件编码为P1这一行吗?");
    EXPECT_EQ(rows("select totalmoney, memo from vx_boutique_return_main"), (Rows{{10, null}}));
    save(form);
    EXPECT_EQ(rows("select totalmoney, memo from vx_boutique_return_main"), (Rows{{10, "未定"}}));
    EXPECT_EQ(audit_answering(form, {Answer::yes}), 1);
    form.cells(return_grid).double_click(1, "pjbm");
    EXPECT_FALSE(form.can_click("...") || form.can_click("删除行"));
}

TEST_P(PartReturns, APrintStoresNoHeaderThatASaveWouldRefuse) {
    given_return("TH1", {{"P1", 2}});
    given("tuser", {{"userid", "li"}, {"username", "李四"}, {"operid", "0008"}});
    const Screen form = open_found(return_window, "TH1");
    form.type("salesman", "");
    EXPECT_EQ(said_on(form, "打印"), "'业务员' 字段不能为空!");
    EXPECT_EQ(rows("select salesman, isprint from vx_boutique_return_main"), (Rows{{"张三", null}}));
    // A print that goes through also stores the header, so the new salesman reaches the table
    // without a separate save.
    form.type("salesman", "李四");
    EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(), testing::HasSubstr("李四"));
    EXPECT_EQ(rows("select salesman, isprint from vx_boutique_return_main"), (Rows{{"李四", "Y"}}));
}

TEST_P(PartReturns, EveryShortLineIsAskedAboutBeforeAnythingIsWritten) {
    // The second P1 finds only 1 left, and P3 has no balance.
    given_return("TH1", {{"P1", 4}, {"P2", 3}, {"P1", 4}, {"P1", null}, {"P3", 1}});
    const Screen form = open_found(return_window, "TH1");
    // P1 has 5, so the first line leaves 1 and the second, wanting 4, is short. P2 needs exactly
    // its 3 and is not asked about, nor is the line without a quantity. The no to the second
    // question, on P3, stops the audit.
    EXPECT_EQ(audit_answering(form, {Answer::yes, Answer::no}), 2);
    EXPECT_TRUE(last_message().notice.text.startsWith("配件编码为P3的物料库存为0"));
    EXPECT_EQ(balances(), (Rows{{5}, {3}}));
    EXPECT_EQ(rows("select checkstates from vx_boutique_return_main"), Rows{{null}});

    // The third yes answers the posting question. P1 goes to 5 - 8 = -3; P3 has no row to take
    // from.
    EXPECT_EQ(audit_answering(form, {Answer::yes, Answer::yes, Answer::yes}), 3);
    EXPECT_EQ(balances(), (Rows{{-3}, {0}}));
    EXPECT_EQ(postings(), Rows{});

    // The audit took nothing from P3, so a balance that appears later stays at 7, while P1 gets 8
    // back and P2 gets 3.
    given("VX_qxqp_qipei_KC_kucun_main", {{"pjbm", "P3"}, {"ck", "一号库"}, {"kcl", 7}});
    EXPECT_EQ(said_on(form, "反审核"), "已弃审！");
    EXPECT_EQ(balances(), (Rows{{5}, {3}, {7}}));
    EXPECT_EQ(rows("select 1 from vx_boutique_stock_info"), Rows{});
}

TEST_P(PartReturns, AReversalGivesThePartsBackToTheirOwnBalanceOnly) {
    given_return("TH1", {{"P1", 2}});
    const Screen form = open_found(return_window, "TH1");
    EXPECT_EQ(audit_answering(form, {Answer::yes}), 1);
    EXPECT_EQ(balances(), (Rows{{3}, {3}}));

    // The warehouse that they were taken from has lost its name; what the lines say counts for nothing.
    db.execute("update ba_qxqp_cangku_info set mc = mc || '旧'");
    EXPECT_EQ(said_on(form, "反审核"), "仓库“一号库”已被修改或删除，请先在基础资料中补上，再反审核！");
    // Only 一号库 gets its name back. 二号库, which the lines name, stays renamed and the reversal does
    // not miss it.
    db.execute("update ba_qxqp_cangku_info set mc = '一号库' where mc = '一号库旧'");

    // The master data gives the row that the audit took from to another part.
    db.execute("update VX_qxqp_qipei_KC_kucun_main set pjbm = 'P9' where pjbm = 'P1'");
    EXPECT_EQ(said_on(form, "反审核"),
              "配件编码为P1的物料在一号库已没有库存记录，请先在基础资料中补上，再反审核！");
    EXPECT_EQ(rows("select checkstates from vx_boutique_return_main"), Rows{{"Y"}});
    EXPECT_EQ(balances(), (Rows{{3}, {3}}));

    // The new P1 row gets the parts, 4 + 2 = 6; the row that is now P9's stays at 3.
    given("VX_qxqp_qipei_KC_kucun_main", {{"pjbm", "P1"}, {"ck", "一号库"}, {"kcl", 4}});
    EXPECT_EQ(said_on(form, "反审核"), "已弃审！");
    EXPECT_EQ(balances(), (Rows{{3}, {3}, {6}}));
}

TEST_P(PartReturns, StockThatAnotherDeskTakesMeanwhileIsNotOverdrawnUnasked) {
    given_return("TH1", {{"P1", 4}});
    const Screen form = open_found(return_window, "TH1");
    Database other_desk(scratch.location());
    // With 5 on hand, 4 can be taken unasked. As the transaction begins, the second connection
    // lowers the balance to 2, so the audit has to notice the change inside the transaction and
    // write nothing.
    db.before_statement = [&](const QString& sql) {
        if (sql == "begin") other_desk.execute("update VX_qxqp_qipei_KC_kucun_main set kcl = 2");
    };
    EXPECT_TRUE(said_on(form, "审核").endsWith("请重新审核！"));
    // The hook refers to other_desk, which is destroyed before form, so it is taken off here.
    db.before_statement = nullptr;
    EXPECT_EQ(balances(), (Rows{{2}, {2}}));
}

TEST_P(PartReturns, ASecondAuditReplacesTheOpenPosting) {
    given_return("TH1", {{"P1", 2}});
    const Screen form = open_found(return_window, "TH1");
    audit_answering(form, {Answer::no});
    // The reversal leaves the posting in place; the next audit must replace it, not add a second.
    said_on(form, "反审核");
    EXPECT_EQ(postings(), (Rows{{"TH1", "万通", 20, 20, "现金", "挂账", "收车单"}}));

    form.cells(return_grid).type(1, "sl", "3");
    save(form);
    // The first try fails at the posting and the question comes again. The balance 5 - 3 = 2 shows
    // that the parts were taken once.
    fail_statement("insert into VX_qxqp_repair_ruzhang_main");
    EXPECT_EQ(audit_answering(form, {Answer::no, Answer::no}), 3)
        << "the question, the failure, the question";
    EXPECT_EQ(postings(), (Rows{{"TH1", "万通", 30, 30, "现金", "挂账", "收车单"}}));
    EXPECT_EQ(balances(), (Rows{{2}, {3}}));
}

}  // namespace

TEST_P(PartReturns, ThePostingButtonSaysWherePostingIsDoneAndWritesNothing) {
    given_return("TH1", {{"P1", 2}});
    const Screen form = open_found(return_window, "TH1");
    audit_answering(form, {Answer::yes});
    EXPECT_EQ(said_on(form, "入账"), "在需要入账的时候，请到应收应付——应收窗口入账！");
    EXPECT_EQ(postings(), Rows{});
    EXPECT_EQ(balances(), (Rows{{3}, {3}}));
}
