/*
 * Drives the customer order form and its list through entering, changing, printing, deleting,
 * auditing and reversing, and compares messages and stored rows. An audit raises a freight bill in
 * vx_ysgl_receivable_main and its reversal removes it, while ue_update posts the order to
 * vx_lygl_receivable_main. Many of the tests change the stored order after a screen has read it,
 * since the checks must go by the tables and not by what is shown. Answers and dialog handlers are
 * set before the click that needs them.
 */
#include "runtime/value/clock.h"
#include "tests/plan/plan_office.h"

namespace {

constexpr auto orders = "vx_car_sendplan_main";

class Orders : public PlanOffice {
protected:
    Screen open_form(const char* mode, const QString& number = {}) {
        return open("w_car_plan_register", s_open{.s_event = mode, .ywcode = number});
    }

    // These two fields are enough for a save. Choosing the customer also fills in the contact, the
    // telephone and the boarding place, which a test can then clear or overwrite.
    static void fill_in_required(const Screen& form) {
        form.type("chartered_company", "东方旅行社");
        form.type("driver_line", "黄山");
    }
};
ON_BOTH_DATABASES(Orders);

TEST_P(Orders, AClerkEntersAnOrderAndFindsItInTheList) {
    pinned_random = [](int) { return 7; };
    auto list = open("w_car_plan_register_list");
    // The filter names another customer, yet the new order must appear in the list once its form
    // is closed.
    list.fill("包车单位", "别的客户");
    on_dialog("w_car_plan_register", [&](Screen form) {
        fill_in_required(form);
        // Only a time is typed; the day is put before it and the hour padded, which gives
        // 2024-03-05 08:30.
        form.type("startdate", "8:30");
        form.type("ycdatee", "2024-03-09");
        form.type("totalmoney", "2000");
        form.type("commission_rate", "0.05");
        form.cells().click(1, "fpprice");
        // The cell is still being edited when 保存 is clicked, so the save has to take in its text
        // first.
        form.cells().key_in(1, "memo", "还没离开这一格");
        form.click("保存");
        form.type("people", "40");
        // The second save must update the order just stored: the list and the table both hold a
        // single row, now with 40 people.
        form.click("保存");
    });
    list.click("新增");

    EXPECT_EQ(said(), "存盘成功! | 存盘成功!");
    EXPECT_EQ(list.cells().column("yw_code"), Values{"DD24030514070907"});
    // The commission is 2000 x 0.05 = 100.00. fpprice became Y by the click, while the untouched
    // lqprice stays null.
    EXPECT_EQ(rows("select chartered_contacts, jt_place, startdate, ycdates, ycdatee, commissionprice, "
                   "fpprice, lqprice, "
                   "memo, people, human, state, checkstates from vx_car_sendplan_main"),
              (Rows{{"王丽", "延安路", "2024-03-05 08:30", "2024-03-05", "2024-03-09", "100.00", "Y", null,
                     "还没离开这一格", 40, "clerk", "未分配", null}}));
}

// A total corrected after the rate would otherwise leave the salesman the commission on the old total.
TEST_P(Orders, TheCommissionFollowsItsRateAndTheTotalWhicheverIsTypedLast) {
    auto form = open_form("ADD");
    const std::tuple<const char*, const char*, Value> steps[] = {
        {"totalmoney", "2000", null},      // No rate yet: nothing to work out.
        {"commission_rate", "0.05", 100},  // The rate works it out from the total.
        {"totalmoney", "3000", 150},       // And so does a total typed after it.
        {"commissionprice", "120", 120},   // Typed by hand, it is the clerk's own...
        {"people", "40", 120},             // ...while nothing it follows changes.
        {"totalmoney", "2600", 130},       // The total moved: 0.05 of 2600.
    };
    // The steps run on one form, so each starts from the values the last one left and their order
    // matters.
    for (const auto& [column, text, commission] : steps) {
        form.type(column, text);
        EXPECT_EQ(form.value("commissionprice"), commission) << column << " " << text;
    }
}

TEST_P(Orders, TheFormRefusesWhatIsMissingOrMalformed) {
    auto form = open_form("ADD");
    form.click("保存");
    // A customer who is not in the list is refused on leaving the cell, and the text stays there
    // to be corrected until Escape gives it up.
    form.cells().key_in(1, "chartered_company", "无此客户");
    form.press(Qt::Key_Tab);
    EXPECT_EQ(said(), "包车单位'' 字段不能为空! | 包车单位：请从列表中选择");
    EXPECT_EQ(form.cells().control().edit_text(), "无此客户");
    form.press(Qt::Key_Escape);
    form.type("chartered_company", "东方旅行社");
    // The customer brought a telephone number along, so it has to be cleared to show that the
    // field is required.
    form.type("chartered_phone", "");
    form.click("保存");
    form.type("chartered_phone", "1");
    // Spaces alone count as empty.
    form.type("driver_line", "  ");
    form.click("保存");
    EXPECT_EQ(said(), "联系电话'' 字段不能为空! | 行车路线'' 字段不能为空!" + list_filled_in("运输路线"));

    form.cells().key_in(1, "days", "x");
    form.press(Qt::Key_Return);
    EXPECT_EQ(said(), "用车天数：请在数据窗口第13列输入正确的格式!");
    EXPECT_EQ(form.cells().control().edit_text(), "x");
    // None of the refused saves above may have left a row behind.
    EXPECT_EQ(rows("select * from vx_car_sendplan_main"), Rows{});
}

TEST_P(Orders, AnOrderThatCannotBeIsNeitherSavedNorAuditedNorPosted) {
    // Each case breaks one rule: an end one day before its start, a negative total, and a
    // prepayment just below zero beside a total that is in order.
    const struct {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* told;
    } cases[] = {
        {{{"ycdates", "2026-12-31"}, {"ycdatee", "2026-12-30"}},
         "用车日期止 2026-12-30 早于用车日期起 2026-12-31"},
        {{{"totalmoney", "-500"}}, "包车总金额 -500.00 不能是负数"},
        {{{"totalmoney", "1000"}, {"yfprice", "-0.01"}}, "预收金额 -0.01 不能是负数"},
    };
    for (const auto& [typed, told] : cases) {
        auto form = open_form("ADD");
        fill_in_required(form);
        for (const auto& [column, text] : typed) form.type(column, text);
        form.click("保存");
        EXPECT_EQ(said(), QString(told) + "，订单不能保存！");
        // Posting the receivable makes the same check by itself, so the order is refused here too,
        // with an ending of its own.
        form.trigger("ue_update");
        EXPECT_EQ(said(), QString(told) + "，不能记入包车应收款！");
        // The refused order is still unsaved, so closing asks; no drops it before the next case
        // opens a new form.
        will_answer(Answer::no);
        form.close();
        EXPECT_EQ(said(), "保存所做的改变吗?");
    }
    EXPECT_EQ(rows("select * from vx_car_sendplan_main"), Rows{});
    EXPECT_EQ(rows("select * from vx_lygl_receivable_main"), Rows{});

    // Stored before such orders were refused, they raise no bill.
    given_order("DD1", {{"ycdates", QDate(2026, 12, 31)}, {"ycdatee", QDate(2026, 12, 30)}});
    given_order("DD2", {{"totalmoney", -500}});
    auto list = open("w_car_plan_register_list");
    for (const char* number : {"DD1", "DD2"}) {
        // Looks the row up by its number, so the test does not depend on how the list is sorted.
        list.cells().click(list.cells().find("yw_code", number));
        list.click("审核");
    }
    EXPECT_EQ(said(),
              "用车日期止 2026-12-30 早于用车日期起 2026-12-31，不能审核！ | 包车总金额 -500.00 "
              "不能是负数，不能审核！");
    EXPECT_EQ(rows("select * from vx_ysgl_receivable_main"), Rows{});
}

TEST_P(Orders, ModifyingKeepsTheUseDatesAndYieldsToAnAudit) {
    // A date other than the clock's 2024-03-05, so it would show if opening or saving the form put
    // today's date in its place.
    given_order("DD1", {{"ycdates", QDate(2024, 5, 1)}});
    auto form = open_form("MOD", "DD1");
    form.type("ycdatee", "2024-5-3");
    form.click("保存");
    // Audited after the form was opened, so the save must read the stored stamp. The total stays
    // 5000, not 1.
    change(orders, "DD1", {{"checkstates", "Y"}});
    form.type("totalmoney", "1");
    form.click("保存");

    EXPECT_EQ(said(), "存盘成功! | 该订单已被审核，不允许修改！");
    EXPECT_EQ(rows("select ycdates, ycdatee, totalmoney from vx_car_sendplan_main"),
              (Rows{{"2024-05-01", "2024-05-03", "5000"}}));
}

// Each desk's dates are possible, but each writes only the one it changed.
TEST_P(Orders, DatesChangedAtTwoDesksDoNotMakeAnOrderEndBeforeItBegins) {
    given_order("DD1", {{"ycdates", QDate(2024, 5, 1)}, {"ycdatee", QDate(2024, 5, 3)}});
    auto form = open_form("MOD", "DD1");
    change(orders, "DD1", {{"ycdates", QDate(2024, 5, 3)}});
    // Beside the 1st that this form still shows, the 2nd is a possible end; beside the stored 3rd
    // it is not. The save has to check the order as it would stand after writing, not the form
    // alone.
    form.type("ycdatee", "2024-5-2");
    form.click("保存");
    EXPECT_EQ(said(),
              "用车日期止 2024-05-02 早于用车日期起 2024-05-03，这张订单刚在别处被修改过，订单不能保存！"
              "现已显示存盘的内容，请核对后再保存。");
    // The refused save wrote nothing, so the end is still the 3rd.
    EXPECT_EQ(rows("select ycdates, ycdatee from vx_car_sendplan_main"),
              (Rows{{"2024-05-03", "2024-05-03"}}));
    // The other desk's date as stored, beside the clerk's own as he typed it, where the cursor stands.
    EXPECT_EQ(form.value("ycdates"), Value(QDate(2024, 5, 3)));
    // The 2nd is kept in the form though it was not saved, and the cursor is on it, ready to be
    // corrected.
    EXPECT_EQ(form.value("ycdatee"), Value(QDate(2024, 5, 2)));
    const DataWindow& header = form.cells().control();
    EXPECT_EQ(header.item(header.current_item()).name, "ycdatee");
}

// Each desk writes only the date it changed; the form that saves last shows the other desk's date beside its
// own, as stored, and says so.
TEST_P(Orders, AfterASaveTheFormShowsTheOtherDesksDateBesideItsOwn) {
    given_order("DD1", {{"ycdates", QDate(2027, 1, 1)}, {"ycdatee", QDate(2027, 1, 12)}});
    // Both forms are opened before either saves, so each holds 2027-01-01 to 2027-01-12.
    const Screen mine = open_form("MOD", "DD1"), theirs = open_form("MOD", "DD1");
    theirs.type("ycdatee", "2027-1-10");
    theirs.click("保存");
    // Writes only the start. The end of the 12th that this form still shows must not go back over
    // the 10th stored by the other desk.
    mine.type("ycdates", "2027-1-5");
    mine.click("保存");
    // Only the second save tells of a change made elsewhere; the first found the order as it had
    // read it.
    EXPECT_EQ(
        said(),
        "存盘成功! | 存盘成功!\n其他窗口或其他用户同时修改过这张单据，现已显示存盘后的全部内容，请核对。");
    EXPECT_EQ(rows("select ycdates, ycdatee from vx_car_sendplan_main"),
              (Rows{{"2027-01-05", "2027-01-10"}}));
    EXPECT_EQ(mine.value("ycdatee"), Value(QDate(2027, 1, 10)));
    // Nothing is left to save, so closing asks nothing.
    mine.close();
    EXPECT_FALSE(mine.is_open());
}

// A new order saved and kept open is a stored one from then on: its dialog shows the use dates that another
// desk changes, and its date pickers no longer write their own over them.
TEST_P(Orders, ANewOrderKeptOpenShowsTheDatesStoredSinceItsSave) {
    const Screen mine = open_form("ADD");
    fill_in_required(mine);
    mine.click("保存");
    // The number is drawn by the form, so it has to be read from there to open the same order at
    // the other desk.
    const QString number = mine.value("yw_code").text();
    const Screen theirs = open_form("MOD", number);
    theirs.type("ycdatee", "2027-1-12");
    theirs.click("保存");
    mine.type("返佣", "30");
    // Stores the 30 without touching the end date set at the other desk, then shows that date and
    // says so.
    mine.click("保存");
    mine.type("memo", "早八点");
    // The other desk's change has been shown by now, so this save must not report it a second
    // time.
    mine.click("保存");
    EXPECT_EQ(said(),
              "存盘成功! | 存盘成功! | "
              "存盘成功!\n其他窗口或其他用户同时修改过这张单据，现已显示存盘后的全部内容，请核对。 | "
              "存盘成功!");
    EXPECT_EQ(rows("select ycdatee, 返佣, memo from vx_car_sendplan_main"),
              (Rows{{"2027-01-12", 30, "早八点"}}));
}

TEST_P(Orders, ANumberTakenMeanwhileIsDrawnAgain) {
    pinned_random = [](int) { return 123; };
    auto form = open_form("ADD");
    fill_in_required(form);
    // The form already shows a number when another order is stored under it.
    given_order(form.value("yw_code").text());
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    // The pinned draw would give 123 again and again; the number has to move on to 124 for the
    // save to succeed.
    EXPECT_EQ(db.texts("select yw_code from vx_car_sendplan_main order by xh"),
              (QStringList{"DD240305140709123", "DD240305140709124"}));
}

TEST_P(Orders, ClosingAsksAndAFailedSaveKeepsTheFormOpen) {
    auto form = open_form("ADD");
    fill_in_required(form);
    // Cancel keeps the form open and saves nothing, so the next close asks again.
    will_answer(Answer::cancel);
    form.click("关闭");
    // The failure comes at the commit, after the statements have run. The form must not take the
    // order for stored and close.
    fail_statement("commit");
    will_answer(Answer::yes);
    form.click("关闭");
    EXPECT_EQ(said(), "保存所做的改变吗? | 保存所做的改变吗? | 请检查输入是否正确!");
    ASSERT_TRUE(form.is_open());

    // The failure struck only once, so the same input can now be saved without being typed again.
    will_answer(Answer::yes);
    form.close();
    EXPECT_EQ(said(), "保存所做的改变吗? | 存盘成功!");
    // The close value carries the number of the stored order.
    EXPECT_EQ(rows("select yw_code from vx_car_sendplan_main"), Rows{{form.close_value<s_open>().ywcode}});
}

TEST_P(Orders, AShownOrderCanOnlyBePrinted) {
    given_order("DD1");
    auto form = open_form("SHOW", "DD1");
    EXPECT_FALSE(form.can_click("保存") || form.can_click("新增") || form.can_click("删除") ||
                 form.cells().can_edit(1, "memo"));
    EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(),
                testing::ContainsRegex("通达运输客户订单表.*DD1.*东方旅行社.*5,000.00"));

    // Opened without an s_open, the form must still get through a save and a close, and it closes
    // with %.
    auto without_parameter = open("w_car_plan_register");
    without_parameter.click("保存");
    without_parameter.close();
    EXPECT_EQ(without_parameter.close_value<s_open>().ywcode, "%");
}

TEST_P(Orders, TheFormDeletesOnlyAnUntouchedOrder) {
    auto form = open_form("ADD");
    fill_in_required(form);
    form.click("保存");
    const QString number = form.value("yw_code").text();
    // The changes add up: at the last one the order is both dispatched and audited, and the
    // message shows that the audit is reported first.
    for (const Fields& meanwhile :
         {Fields{{"state", "部分未分配"}}, Fields{{"state", "已调度"}}, Fields{{"checkstates", "Y"}}}) {
        change(orders, number, meanwhile);
        form.click("删除");
    }
    EXPECT_EQ(said(),
              "存盘成功! | 单号分配不能删除 | 该订单已被调度，不允许删除！ | 该订单已被审核，不允许删除！");

    // Taken back meanwhile, it is deleted once the form shows it so.
    change(orders, number, {{"state", "未分配"}, {"checkstates", "N"}});
    // The stored order may be deleted again, but the form was showing another state, so the first
    // click only shows the new one and asks the clerk to check it.
    form.click("删除");
    EXPECT_THAT(said().toStdString(), testing::EndsWith("已在别处被改为 未分配，请核对后再删除"));
    will_answer(Answer::yes);
    form.click("删除");
    EXPECT_EQ(said(), "真的要删除这条 '" + number + " '吗? | 数据删除成功");
    EXPECT_EQ(rows("select * from vx_car_sendplan_main"), Rows{});
    // After the deletion the form is emptied, so the deleted order cannot be saved again from it.
    EXPECT_EQ(form.value("chartered_company"), null);
}

TEST_P(Orders, PostingACharterReceivableTwiceLeavesOneRow) {
    given_order("DD1", {{"yfprice", 500}});
    auto form = open_form("MOD", "DD1");
    form.trigger("ue_update");
    // The second posting must not add a row; the one left shows 5000 - 500 = 4500 unpaid.
    form.trigger("ue_update");
    EXPECT_EQ(rows("select 应收金额, 已收金额, 未付金额, settlementtype from vx_lygl_receivable_main"),
              (Rows{{5000, 500, 4500, "挂账"}}));
}

TEST_P(Orders, TheListEndsBeforeMidnightAndEmptyCriteriaMatchNull) {
    given_order("EARLY", {{"yw_date", QDate(2024, 3, 5)}, {"chartered_company", null}});
    // The last millisecond of the day still belongs to the list of that day, while midnight of the
    // 6th does not.
    given_order("LATE", {{"yw_date", DateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999))},
                         {"contract_code", "HT-9"}});
    given_order("NEXT", {{"yw_date", QDate(2024, 3, 6)}});
    auto list = open("w_car_plan_register_list");
    list.fill("业务员", "全部");
    list.click("检索");
    // An order without a customer is listed as long as no customer is asked for. A comparison with
    // an empty pattern alone would drop it, since null matches nothing.
    EXPECT_EQ(list.cells().column("yw_code"), (Values{"LATE", "EARLY"}));
    // Two orders of 5000 each; the one of the next day is not counted.
    EXPECT_EQ(list.value("totalmoney_total"), "10000.00");

    // Spaces around the text are dropped and a part of the name is enough; the contract code below
    // is found whatever the case of its letters.
    list.fill("包车单位", " 旅行 ");
    list.fill("合同编号", "ht-");
    // Brings NEXT into the range, so it is the contract code that keeps it out.
    list.fill("至", "2024-03-06");
    list.press(Qt::Key_Return);
    EXPECT_EQ(list.cells().column("yw_code"), Values{"LATE"});
}

TEST_P(Orders, AuditRaisesTheFreightBillOnceFromTheStoredOrder) {
    given_order("DD1", {{"yfprice", 1000}});
    auto list = open("w_car_plan_register_list");
    // The list still shows 5000 when the audit runs; the bill must be for the stored 5000.10.
    change(orders, "DD1", {{"totalmoney", to_decimal("5000.10")}});
    list.click("审核");
    // Refused as already audited, so there is no second bill.
    list.click("审核");
    list.click("修改");
    list.click("删除");

    EXPECT_EQ(said(),
              "单据审核成功! | 该单据已经审核，无需再审核 | 该订单已被审核，不允许修改！ | "
              "该订单已被审核，不允许删除！");
    EXPECT_EQ(list.value("checkman"), "clerk");
    // The prepayment of 1000 is not taken off: the bill starts with 0 received and the full
    // 5000.10 unpaid.
    EXPECT_EQ(rows("select yw_code, company, khcode, 应收金额, 已收金额, 未付金额, billtype, settlementtype, "
                   "human from vx_ysgl_receivable_main"),
              (Rows{{"DD1", "东方旅行社", "K1", "5000.10", 0, "5000.10", "应收运费", "挂账", "张三"}}));
}

// After an act from the list, also one refused because another desk acted first, the order shows its stamp as
// the books hold it.
TEST_P(Orders, TheListShowsTheStampThatTheBooksHoldAfterAnAuditOrItsReversal) {
    given_order("DD1");
    auto list = open("w_car_plan_register_list");
    const struct {
        const char* button;
        Fields elsewhere;
        const char* said;
        const char* shown;
    } cases[] = {
        {"审核", {}, "单据审核成功!", "Y"},
        {"反审核", {{"checkstates", "N"}}, "该单据未审核，无需反审核", "N"},
        {"审核", {{"checkstates", "Y"}, {"checkman", "other"}}, "该单据已经审核，无需再审核", "Y"},
        {"反审核", {}, "单据反审核成功!", "N"},
    };
    // The acts share one order and one list, so their order matters. Before the second, the stamp
    // is set to N elsewhere while the list still shows Y; before the third it is the other way
    // round. Both are refused, and the list must then show the stored stamp.
    for (const auto& act : cases) {
        if (!act.elsewhere.empty()) change(orders, "DD1", act.elsewhere);
        list.click(act.button);
        EXPECT_EQ(said(), act.said);
        EXPECT_EQ(list.value("checkstates"), act.shown) << act.button << " " << act.said;
    }
}

TEST_P(Orders, AuditNeedsExactlyOneCustomerWithACodeOfItsOwn) {
    // The customer is not in the register, and no match at all is refused with the same message as
    // several.
    given_order("DD1", {{"chartered_company", "新客户"}});
    auto list = open("w_car_plan_register_list");
    list.click("审核");
    EXPECT_TRUE(said().startsWith("该托运单位名称不唯一"));
    // Now the name is found once, but it has no code.
    given("ba_car_purchase_info", {{"purchase_company", "新客户"}});
    list.click("审核");
    EXPECT_TRUE(said().startsWith("该托运单位编码为空"));
    // Without a where clause, this gives every customer in the register the same code, so the new
    // one's is no longer its own.
    db.execute("update ba_car_purchase_info set purchase_No = 'k1'");
    list.click("审核");
    EXPECT_TRUE(said().startsWith("该托运单位编码不唯一"));
    EXPECT_EQ(rows("select * from vx_ysgl_receivable_main"), Rows{});
}

TEST_P(Orders, ReversalRemovesTheBillUnlessDispatchedOrSettled) {
    given_order("DD1");
    auto list = open("w_car_plan_register_list");
    list.click("反审核");
    list.click("审核");
    change(orders, "DD1", {{"state", "已调度"}});
    list.click("反审核");
    // Puts the state back, so that the refusal that follows comes from the bill alone.
    change(orders, "DD1", {{"state", "未分配"}});
    change("vx_ysgl_receivable_main", "DD1", {{"settlementtype", "已付部分款"}});
    list.click("反审核");
    EXPECT_EQ(said(),
              "该单据未审核，无需反审核 | 单据审核成功! | 该单据已调拨，不允许反审核 | "
              "已结账不允许修改,如须修改，请先更改账务信息！");

    change("vx_ysgl_receivable_main", "DD1", {{"settlementtype", "挂账"}});
    // The bill itself is open again, but the unaudited settlement YS1 has a line for DD1. Removing
    // the bill would leave that line without one.
    given("vx_finance_receivable_main", {{"yw_code", "YS1"}, {"company", "东方旅行社"}});
    given("vx_finance_receivable_detail", {{"yw_code", "YS1"}, {"po_no", "DD1"}, {"本次金额", 100}});
    list.click("反审核");
    EXPECT_EQ(said(), "结算单 YS1 还未审核，其中有本单的账款，不允许反审核！");

    // Once audited, YS1 no longer holds the order back, since the bill's own settlementtype is 挂账.
    db.execute("update vx_finance_receivable_main set checkstates = 'Y'");
    list.click("反审核");
    EXPECT_EQ(said(), "单据反审核成功!");
    // The reversal clears the stamp: N, an empty name and no date.
    EXPECT_EQ(rows("select checkstates, checkman, checkdate from vx_car_sendplan_main"),
              (Rows{{"N", "", null}}));
    EXPECT_EQ(rows("select * from vx_ysgl_receivable_main"), Rows{});
}

TEST_P(Orders, AnOrderStaysWhileATripNamesItWhateverItsState) {
    given_order("DD1", {{"checkstates", "Y"}});
    // Only the trip is written; the order's state is not set to 已调度, so the refusals have to come
    // from finding the trip.
    given_trip("DB1", "DD1", "浙A1");
    auto list = open("w_car_plan_register_list");
    list.click("反审核");
    // Takes the audit away, which would otherwise be the reason for refusing the deletion.
    change(orders, "DD1", {{"checkstates", "N"}});
    list.click("删除");
    EXPECT_EQ(said(), "该单据已调拨，不允许反审核 | 该订单已被调度，不允许删除！");

    // A freight dispatch holds it too, after a trip's deletion has made it 未分配 again.
    db.execute("delete from vx_car_Vehicle_management");
    // No trip is left, so only this line with the order's number can stop the deletion.
    given("vx_car_dispatch_detail", {{"yw_code", "DH1"}, {"ordercode", "DD1"}, {"dispatchnum", 5}});
    list.click("删除");
    EXPECT_EQ(said(), "单号分配不能删除");
    EXPECT_EQ(rows("select count(*) from vx_car_sendplan_main"), Rows{{1}});
}

TEST_P(Orders, TheListDeletesAfterAsking) {
    given_order("DD1");
    auto list = open("w_car_plan_register_list");
    will_answer(Answer::no);
    list.click("删除");
    EXPECT_EQ(list.cells().row_count(), 1);
    will_answer(Answer::yes);
    list.click("删除");
    // The list is empty now, so the third click neither asks nor deletes: said() holds just two
    // questions.
    list.click("删除");
    EXPECT_EQ(said(), "是否确定删除指定记录? | 是否确定删除指定记录?");
    EXPECT_EQ(rows("select * from vx_car_sendplan_main"), Rows{});
}

}  // namespace
