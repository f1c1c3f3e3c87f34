/*
 * Checks what auditing a trip's return report does to the books, and what reversing that audit
 * takes back. The ReportAudit constructor prepares trip DB1 with seven fuel lines and one road
 * card use; a test then audits or reverses it through the forms, or calls audit() and reverse()
 * directly where another desk is meant to act. The results are read back as card balances, payable
 * bills and the stored state of the trip and its vehicle. The messages of several clicks are
 * compared as one joined string, so the order of the clicks matters. The last suite repeats the
 * round trip on the sample data.
 */
#include "plan/returns/audit_rules.h"
#include "plan/returns/report_rules.h"
#include "runtime/value/clock.h"
#include "schema/schema.h"
#include "tests/plan/returns_office.h"

namespace {

constexpr auto audit_form = "w_car_return_account_check";
constexpr auto reversal_form = "w_car_return_account_uncheck";
// In the order of balances(): fuel cards YK1 and YK2, then road card LK1.
const Values full_cards{"1000.30", 50, 20};
// YK1 pays 200.10 + 100.20, so 1000.30 falls to 700.00. LK1 pays 30 out of 20 and ends at -10: a
// balance that is too small does not stop an audit.
const Values charged_cards{"700.00", 50, -10};

// DB1 has been reported, with every kind of payment.
class ReportAudit : public ReturnsOffice {
protected:
    ReportAudit() {
        // The fixed date and time go into the numbers of the station bills, which one test
        // compares in full.
        change(trips, "DB1",
               {{"payablewages", 800}, {"yw_date", DateTime(QDate(2024, 3, 1), QTime(8, 9, 10))}});
        // Tests address these lines by row, so their order must stay: row 6 is the 300 at 城南, row
        // 7 the station line without a price, and a line added later becomes row 8. YK1 and yk1
        // charge the same card. The null price, the unknown card 无此卡 and the cash line that names
        // YK2 change no balance.
        given_fuel("油卡加油", "YK1", to_decimal("200.10"));
        given_fuel("油卡加油", "yk1", to_decimal("100.20"));
        given_fuel("油卡加油", "YK2", null);
        given_fuel("油卡加油", "无此卡", 5);
        given_fuel("现金加油", "YK2", 40);
        given_fuel("定点加油", null, 300, "城南");
        given_fuel("定点加油", null, null);
        given_road_card_use("LK1", 30);
    }

    Outcome audit() { return plan::audit_report(db, current_user(), "DB1"); }
    Outcome reverse() { return plan::reverse_report_audit(db, "DB1"); }

    // Everything that an audit touches.
    Rows books() {
        // One snapshot to compare before and after an action: the bills in the order they were
        // added, then the balances, the trip's audit fields and the state of 浙A1, the first plate
        // in order.
        Rows all = rows("select * from vx_ysgl_payable_main order by xh");
        all.insert(all.end(),
                   {balances(), stored("cc_state, checkstates, checkdate"), {vehicle_states()[0]}});
        return all;
    }
};
ON_BOTH_DATABASES(ReportAudit);

TEST_P(ReportAudit, AnAuditClosesTheTripChargesTheCardsAndRaisesTheBills) {
    // Both station bills draw the same 7, so the second must move on to 08 instead of repeating
    // the number of the first.
    pinned_random = [](int) { return 7; };
    // A trip without any state must end as 已回车 too.
    change(trips, "DB1", {{"cc_state", null}});
    auto list = open("w_car_account_audit_list");
    list.click("反审核");
    // Registered before the click on 审核 that opens the form. The 反审核 above is refused by the list,
    // and so is the second 审核 below.
    on_dialog(audit_form, [&](Screen form) {
        EXPECT_FALSE(form.can_click("保存"));
        form.click("审核");
        EXPECT_FALSE(form.can_click("审核"));
    });
    list.click("审核");
    list.click("审核");

    EXPECT_EQ(said(), "该单据未审核,不能反审核 | 审核成功！ | 单据已审核不允许重复操作！");
    EXPECT_EQ(list.value("checkstates"), "Y");
    EXPECT_EQ(stored("cc_state, checkman, checkdate"), (Values{"已回车", "张三", db.now()}));
    EXPECT_EQ(vehicle_states()[0], "可用");
    EXPECT_EQ(balances(), charged_cards);
    // A station bill has a number of its own and names its trip in by_1, while the freight bill
    // carries the trip's number and leaves by_1 empty. The station line without a price still
    // raises a bill, of 0.
    EXPECT_EQ(rows("select yw_code, billtype, company, 应付金额, 未付金额, by_1, memo "
                   "from vx_ysgl_payable_main order by xh"),
              (Rows{{"JY24030108091007", "应付加油", "城南", 300, 300, "DB1", "原回车报账单号为DB1"},
                    {"JY24030108091008", "应付加油", "城北", 0, 0, "DB1", "原回车报账单号为DB1"},
                    {"DB1", "应付运费", "一队", 800, 800, null, null}}));
    // A single distinct row shows that the three bills agree in all these columns.
    EXPECT_EQ(
        rows("select distinct yw_date, cp, driver1, 已付金额, 本次金额, settlementtype, salesman, human "
             "from vx_ysgl_payable_main"),
        (Rows{{"2024-03-01 08:09:10", "浙A1", "李军", 0, 0, "挂账", "clerk", "clerk"}}));
}

// Audited straight after dispatch, a trip owes its fleet nothing rather than an amount that nobody could
// settle.
TEST_P(ReportAudit, ATripAuditedBeforeItWasReportedOwesNothing) {
    given_trip("DB2", "DD1", "浙A2");
    auto list = open("w_car_account_audit_list");
    // DB1 is in the list as well, so the row of DB2 has to be chosen first.
    list.cells().click(list.cells().find("yw_code", "DB2"));
    on_dialog(audit_form, [](Screen form) { form.click("审核"); });
    list.click("审核");
    EXPECT_EQ(said(), "审核成功！");
    EXPECT_EQ(rows("select billtype, 应付金额, 已付金额, 未付金额 from vx_ysgl_payable_main"),
              (Rows{{"应付运费", 0, 0, 0}}));
}

TEST_P(ReportAudit, AVehicleOutOnTwoTripsIsBackOnlyWithTheLast) {
    given_trip("DB2", "DD1", "浙A1");
    given_trip("DB3", "DD1", "浙A1");
    // Three trips hold 浙A1. Auditing DB1 and deleting DB2 leave DB3 out, so the vehicle stays 出车
    // until DB3 is audited.
    ASSERT_TRUE(audit());
    ASSERT_TRUE(plan::delete_trip(db, "DB2"));
    EXPECT_EQ(vehicle_states()[0], "出车");
    ASSERT_TRUE(plan::audit_report(db, current_user(), "DB3"));
    EXPECT_EQ(vehicle_states()[0], "可用");
}

TEST_P(ReportAudit, AMissingCardNumberIsReportedAndTheCorrectionSavedFirst) {
    given_fuel("油卡加油", " ", 10);
    // Both forms open before the audit, so the second still takes the trip for unaudited when its
    // button is pressed.
    auto form = open_report(audit_form), other_desk = open_report(audit_form);
    const Rows before = books();
    form.click("审核");
    EXPECT_EQ(said(), "单据审核失败");
    EXPECT_TRUE(last_message().reason.contains("加油卡号"));
    EXPECT_EQ(books(), before);

    // The line of 10 now goes to YK2, which falls from 50 to 40.
    form.cells(fuel_grid).key_in(8, "gas_code", "YK2");
    form.click("审核");
    other_desk.click("审核");
    EXPECT_EQ(said(), "审核成功！ | 存盘成功! | 单据已审核不允许审核");
    EXPECT_EQ(balances(), (Values{700, 40, -10}));
}

// A correction is saved and audited inside the save, whose own success is told last: 关闭 by Alt+C then
// closes the form at once, saving nothing more.
TEST_P(ReportAudit, AfterTheAuditAltCClosesTheFormAndSavesNothing) {
    const struct {
        const char* form;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QString told;
    } cases[] = {
        {audit_form, {{Qt::Key_A, Qt::AltModifier}}, "审核成功！ | 存盘成功!"},
        {reversal_form,
         {{Qt::Key_N, Qt::AltModifier}, {Qt::Key_U, Qt::AltModifier}},
         "反审核成功！ | 审核成功！ | 存盘成功!"},
    };
    // The cases build on each other: the reversal form needs the audit that the first case leaves
    // behind.
    for (const auto& [kind, keys, told] : cases) {
        SCOPED_TRACE(kind);
        const Screen form = open_report(kind);
        // The price is still being edited after key_in; Tab leaves the cell and so enters it.
        form.cells(fuel_grid).key_in(6, "beforeprice", "350");
        form.press(Qt::Key_Tab);
        for (const auto& [key, modifiers] : keys) form.press(key, modifiers);
        EXPECT_EQ(said(), told);
        const Rows audited = books();
        form.press(Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(said(), "");
        EXPECT_FALSE(form.is_open());
        EXPECT_EQ(books(), audited);
    }
}

TEST_P(ReportAudit, AReversalTakesBackWhatWasChargedWhateverIsOnScreen) {
    // The bill of another trip, which the reversal of DB1 must leave in place.
    given("vx_ysgl_payable_main", {{"yw_code", "JY9"}, {"by_1", "DB9"}});
    ASSERT_TRUE(audit());
    auto list = open("w_car_account_audit_list");
    on_dialog(reversal_form, [&](Screen form) {
        // Neither the deleted lines nor the 999 is saved. The refund must still be 300.30 and 30,
        // which restores the full balances.
        for (int i = 0; i < 7; ++i) form.cells(fuel_grid).right_click(1, "删除");
        form.cells(road_card_grid).type(1, "price", "999");
        form.click("反审核");
        form.click("反审核");
        will_answer(Answer::no);
    });
    list.click("反审核");

    EXPECT_EQ(said(), "反审核成功！ | 已结算，不允许反审核 | 保存所做的改变吗?");
    EXPECT_EQ(balances(), full_cards);
    EXPECT_EQ(rows("select yw_code from vx_ysgl_payable_main"), Rows{{"JY9"}});
    EXPECT_EQ(stored("cc_state, checkstates, checkman, checkdate"), (Values{"已出车", "N", "", null}));
    EXPECT_EQ(vehicle_states()[0], "出车");
}

// Card charges and bills stand as the audit booked them: a change to any of them waits for a reversal.
TEST_P(ReportAudit, WhatAnAuditBookedChangesOnlyAfterAReversalAndIsThenAuditedAgain) {
    ASSERT_TRUE(audit());
    auto form = open_report(reversal_form);
    const Cells fuel = form.cells(fuel_grid), road = form.cells(road_card_grid);
    // The two lines share one card, and 300.30 + 0 equals the 200.10 + 100.20 already charged, so
    // this save is allowed.
    fuel.type(1, "beforeprice", "300.30");
    fuel.type(2, "beforeprice", "0");
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");

    form.type("payablewages", "900");
    form.click("保存");
    // Each refused change is put back before the next one is typed, so that every refusal has one
    // cause: the freight, the station bill, the card number, the road card price.
    form.type("payablewages", "800");
    fuel.type(6, "beforeprice", "400");
    form.click("保存");
    fuel.type(6, "beforeprice", "300");
    fuel.type(1, "gas_code", "YK2");
    form.click("保存");
    fuel.type(1, "gas_code", "YK1");
    road.type(1, "price", "15");
    form.click("保存");
    EXPECT_EQ(said(),
              "单据已审核不允许修改 | 单据已审核不允许修改 | 单据已审核不允许修改 | 单据已审核不允许修改");
    EXPECT_EQ(balances(), charged_cards);
    const auto bills = [&] { return rows("select 应付金额 from vx_ysgl_payable_main order by xh"); };
    EXPECT_EQ(bills(), (Rows{{300}, {0}, {800}}));

    // The road card price of 15 is still on the form from the last refusal. After the reversal the
    // save audits all three changes together: LK1 ends at 20 - 15 = 5, and the bills at 400 and
    // 900.
    form.type("payablewages", "900");
    fuel.type(6, "beforeprice", "400");
    form.click("反审核");
    form.click("保存");
    EXPECT_EQ(said(), "反审核成功！ | 审核成功！ | 存盘成功!");
    EXPECT_EQ(balances(), (Values{700, 50, 5}));
    EXPECT_EQ(bills(), (Rows{{400}, {0}, {900}}));
}

TEST_P(ReportAudit, AReversalRefundsOnlyTheCardsThatWereChargedUnderWhateverNumber) {
    // This card has no balance, so the audit takes nothing from it and the 7 must not come back
    // later.
    given("vx_car_roadcard", {{"code", "没有余额"}});
    given_road_card_use("没有余额", 7);
    ASSERT_TRUE(audit());
    // From here the cards change after the audit: 无此卡 comes into being, YK1 gets another number,
    // and the empty balance becomes 100. Only what was really charged may return, so YK0 gets
    // 300.30 while 2000 and 100 stand.
    given("ba_car_fuel_card_info", {{"fuel_card", "无此卡"}, {"price", 2000}});
    db.execute("update ba_car_fuel_card_info set fuel_card = 'YK0' where fuel_card = 'YK1'");
    db.execute("update vx_car_roadcard set dq_price = 100 where dq_price is null");
    // A line without a card number stops an audit, but it must not stop a reversal.
    given_fuel("油卡加油", null, null);
    ASSERT_TRUE(reverse());
    EXPECT_EQ(rows("select price from ba_car_fuel_card_info order by xh"), (Rows{{"1000.30"}, {50}, {2000}}));
    EXPECT_EQ(rows("select dq_price from vx_car_roadcard order by xh"), (Rows{{20}, {100}}));
}

TEST_P(ReportAudit, ATripAuditedBeforeChargesWereRecordedIsRefundedByCardNumber) {
    ASSERT_TRUE(audit());
    // Without the recorded charges, the reversal has to work out the refund from the card numbers
    // and prices of the trip's own lines.
    db.execute("delete from vx_car_card_charge");
    given_fuel("油卡加油", null, 0);
    ASSERT_TRUE(reverse());
    EXPECT_EQ(balances(), full_cards);
}

TEST_P(ReportAudit, ATripWithoutAUnitWaitsForOne) {
    change(trips, "DB1", {{"unit", null}});
    auto form = open_report(audit_form);
    form.click("审核");
    form.type("unit", "一队");
    form.click("审核");
    EXPECT_EQ(said(), "运输公司'' 字段不能为空! | 审核成功！ | 存盘成功!");
    // Once audited, the form is locked, its fuel lines included.
    EXPECT_FALSE(form.cells().can_edit(1, "unit") || form.cells(fuel_grid).can_edit(1, "memo"));
}

TEST_P(ReportAudit, AnAuditSignsOnlyWhatItsFormShowedWithOrWithoutASave) {
    const struct {
        const char *form, *button;
        bool is_corrected;
    } cases[] = {{audit_form, "审核", false}, {audit_form, "审核", true}, {reversal_form, "保存", true}};
    int freight = 800;
    for (const auto& [class_name, button, is_corrected] : cases) {
        auto form = open_report(class_name);
        if (is_corrected) form.type("toll_price", QString::number(freight));
        // Another desk changes the freight and the road card price after the form was opened, so
        // the form shows figures that are no longer stored.
        change(trips, "DB1", {{"payablewages", ++freight}});
        db.execute("update vx_car_roadcard_use set price = ?", {freight});
        form.click(button);
        EXPECT_TRUE(said().contains("该单据已在别处被修改")) << freight;
        EXPECT_EQ(balances(), full_cards);
        EXPECT_EQ((Values{form.value("payablewages"), form.cells(road_card_grid).value(1, "price")}),
                  Values(2, freight));
        // The typed toll survives the refusal while the other desk's values appear beside it: in
        // the second case 801 stays typed and the freight shows 802.
        if (is_corrected) {
            EXPECT_EQ(form.value("toll_price"), freight - 1);
        }

        form.click(button);
        EXPECT_EQ(said(), QString(button) == "保存" ? "审核成功！ | 存盘成功!" : "审核成功！") << freight;
        // Leaves the trip open and the cards full for the next case.
        ASSERT_TRUE(reverse());
    }
}

// The audit that a save goes on to is an action of its own: should its commit be cut, the start names it as
// the audit, with the save before it stored, and has it done again where there is a 审核 to press.
TEST_P(ReportAudit, TheAuditThatASaveGoesOnToIsToldAsTheAuditAndDoneAgainWhereThereIsAnAuditToPress) {
    // Collects one entry per commit: the action under way without its first word, then the advice
    // on doing it again. A corrected audit commits twice, once for the save and once for the
    // audit.
    QStringList at_commit;
    db.before_statement = [&](const QString& sql) {
        if (sql == "commit") at_commit << sqlca().doing.words().section(' ', 1) + " / " + sqlca().doing.again;
    };
    // Expected for both forms: even a save in 回车报账反审核 sends the clerk to 回车报账审核. The entry of the
    // save itself has no such advice.
    const QString again = "请审核 DB1：在“回车报账审核”打开这张单据后按“审核”；它已经保存，不要再保存";
    for (const auto& [class_name, title, button] :
         {std::tuple{audit_form, "回车报账审核", "审核"}, {reversal_form, "回车报账反审核", "保存"}}) {
        // Audited by the form before.
        if (QString(class_name) == reversal_form) {
            ASSERT_TRUE(reverse());
        }
        auto form = open_report(class_name);
        form.type("toll_price", "12");
        at_commit.clear();
        form.click(button);
        EXPECT_EQ(said(), "审核成功！ | 存盘成功!");
        EXPECT_EQ(
            at_commit,
            (QStringList{
                QString("在“%1”按“%2”，单据编号 DB1 / ").arg(title, button),
                QString("在“%1”按“审核”，单据编号 DB1；在这之前的“保存”已经记账 / ").arg(title) + again}))
            << title;
    }
    // The hook refers to the local at_commit and must not outlive it.
    db.before_statement = nullptr;
}

TEST_P(ReportAudit, AFormThatExpectsAnOpenTripStoresNothingOverAnotherDesksAudit) {
    auto registering = open_report("w_car_return_account", "ADD"), auditing = open_report(audit_form);
    ASSERT_TRUE(audit());
    // Opened on an audited trip, this form reverses it and then expects it open, until the next
    // audit makes that wrong.
    auto reversing = open_report(reversal_form);
    reversing.click("反审核");
    ASSERT_TRUE(audit());
    registering.click("保存");
    for (const auto& [form, button] : {std::pair(auditing, "审核"), std::pair(reversing, "保存")}) {
        form.type("payablewages", "1");
        form.click(button);
    }
    EXPECT_EQ(
        said(),
        "反审核成功！ | 此派车单已经回车报账过！ | 单据已审核不允许重复操作！ | 单据已审核不允许重复操作！");
    EXPECT_EQ(stored("payablewages"), Values{800});
}

// A note could never be audited once a bill that it pays was gone.
TEST_P(ReportAudit, AStationsNoteAndTheReversalOfItsTripDoNotMeet) {
    const auto start_note = [&] {
        // A new settlement note for 城南 with its first open bill ticked, not yet saved.
        const Screen note = open("w_gas_payable_main_new", s_open{.s_event = "ADD"});
        note.type("company", "城南");
        note.cells("dw_gas_payable_detail").click(1, "sk");
        return note;
    };
    const auto bill = [&] {
        return db.scalar("select yw_code from vx_ysgl_payable_main where company = '城南'");
    };
    ASSERT_TRUE(audit());
    // The note lists the bill before the reversal deletes it, so its save finds the bill gone and
    // drops the line.
    const Screen late = start_note();
    const QString gone = bill().text();
    ASSERT_TRUE(reverse());
    late.click("保存");
    EXPECT_EQ(said(), "单据 " + gone + " 已被反审核或删除，这一行已从结算单上去掉，请核对后再保存！");
    EXPECT_EQ(late.cells("dw_gas_payable_detail").row_count(), 0);

    ASSERT_TRUE(audit());
    const Screen note = start_note();
    will_answer(Answer::no);
    note.click("保存");
    EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
    const auto form = open_report(reversal_form);
    // Refused twice for different reasons: first an unaudited note holds the bill, then the
    // audited note has paid its 300.
    form.click("反审核");
    note.click("审核");
    form.click("反审核");
    EXPECT_EQ(said(),
              "结算单 " + note.value("yw_code").text() +
                  " 还未审核，其中有本单的账款，不允许反审核！ | 单据审核成功 | 已有付款金额，不允许反审核");
    EXPECT_EQ(rows("select 已付金额, 未付金额 from vx_ysgl_payable_main where company = '城南'"),
              (Rows{{300, 0}}));
}

TEST_P(ReportAudit, MoneyThatHasMovedStopsAReversal) {
    ASSERT_TRUE(audit());
    // Money received under the order's number DD1 does not stand in the way; below, the same under
    // the trip's number DB1 does.
    given("vx_ysgl_receivable_main", {{"yw_code", "DD1"}, {"已收金额", 100}});
    auto form = open_report(reversal_form);
    for (const char* bill : {"一队", "城南"}) {
        // Sets payment and state apart, as either alone must stop the reversal. The last call,
        // with a null payment, clears the bill again.
        const auto set = [&](const Value& paid, const char* state) {
            db.update("vx_ysgl_payable_main", {{"已付金额", paid}, {"settlementtype", state}}, "company = ?",
                      {bill});
        };
        set(to_decimal("0.01"), "挂账");
        form.click("反审核");
        set(0, "已付清");
        form.click("反审核");
        set(null, "挂账");
        EXPECT_EQ(said(), "已有付款金额，不允许反审核 | 已结算，不允许反审核") << bill;
    }

    given("vx_ysgl_receivable_main", {{"yw_code", "DB1"}, {"已收金额", 1}});
    form.click("反审核");
    change("vx_ysgl_receivable_main", "DB1", {{"已收金额", 0}});
    // Only the next commit fails, so the second press succeeds.
    fail_statement("commit");
    form.click("反审核");
    form.click("反审核");
    EXPECT_EQ(said(), "已有收款金额，不允许反审核 | 反审核失败！ | 反审核成功！");
}

TEST_P(ReportAudit, WhicheverStatementFailsTheBooksStayAsTheyWere) {
    for (const bool reversing : {false, true}) {
        const Rows before = books();
        // Fails the first statement, then the second and so on, until n is past the last one and
        // the action goes through. The limit of 50 ends a loop that never succeeds.
        for (int n = 1; fail_statement(n), !(reversing ? reverse() : audit()); ++n) {
            ASSERT_EQ(books(), before) << "statement " << n;
            ASSERT_LT(n, 50);
        }
        // The last failure may still be pending and would hit the statements that books() runs.
        db.before_statement = nullptr;
        EXPECT_NE(books(), before);
    }
}

class SampleReports : public Office {};
ON_BOTH_DATABASES(SampleReports);

TEST_P(SampleReports, TheAuditedTripHasTheBillsThatAnAuditRaises) {
    add_sample_data(db);
    const QString trip = "DB24030504101206";
    // Leaves out the bill numbers, because a station bill gets a new one with each audit.
    const auto bills = [&] {
        return rows(
            "select billtype, company, yw_date, 应付金额, 未付金额, memo from vx_ysgl_payable_main "
            "where yw_code = ? or by_1 = ? order by xh",
            {trip, trip});
    };
    const Rows sample = bills();
    ASSERT_TRUE(plan::reverse_report_audit(db, trip));
    EXPECT_EQ(db.scalar("select price from ba_car_fuel_card_info where fuel_card = 'YK8801'"), 8000);
    ASSERT_TRUE(plan::audit_report(db, current_user(), trip));
    EXPECT_EQ(bills(), sample);
}

}  // namespace
