/*
 * Works the list windows for settlement notes and bills as a clerk would, with clicks and typed
 * filters, and checks the messages, rows and totals that come back. The tests write their notes
 * and bills straight into the tables through FinanceOffice, which has already entered the
 * counterparty 东方, and then open a window on them. Rows altered with change() while a list is open
 * leave it showing old data, which is how work at another desk is played. Several messages come
 * out of said() joined by " | ".
 */
#include "schema/schema.h"
#include "tests/cost/finance_office.h"

namespace {

class FinanceLists : public FinanceOffice {};
ON_BOTH_DATABASES(FinanceLists);

TEST_P(FinanceLists, EachListLeadsToItsNotesAndKeepsTheAuditedOnes) {
    const QString question = "是否确定删除指定记录?", kept = "单据已审核不允许删除！",
                  locked = "该单已经审核，不允许修改！";
    // An empty on_delete means that 删除 cannot be clicked once the note is audited. A text that
    // begins with the question means that the list asks first and refuses only after the yes.
    const struct {
        NoteCase kind;
        QString on_modify, on_delete;
    } lists[] = {
        {receivable_note, locked, kept},
        {freight_note, "单据已审核不允许修改", kept},
        {fuel_note, locked, {}},
        {parts_note, locked, question + " | " + kept},
        {repair_note, locked, question + " | " + kept},
    };
    for (const auto& [note_kind, on_modify, on_delete] : lists) {
        // The lambdas below capture this reference; a structured binding itself cannot be captured
        // before C++20.
        const NoteCase& kind = note_kind;
        SCOPED_TRACE(kind.ledger.toStdString());
        const Screen list = open("w_" + kind.ledger + "_list");
        list.click("修改");
        list.click("查看");
        EXPECT_EQ(said(), "没有单据！");

        // N1 does not match this filter, yet 修改 must open it after 新增: a note just made has to be
        // reachable whatever the filter says.
        list.fill("结算单号", "别的");
        on_dialog(kind.window, [&](Screen) { given_note(kind, "N1"); });
        list.click("新增");
        on_dialog(kind.window,
                  [](Screen note) { EXPECT_TRUE(note.can_click("保存") && note.value("yw_code") == "N1"); });
        list.click("修改");
        on_dialog(kind.window, [&](Screen note) {
            EXPECT_FALSE(note.can_click("保存") || note.can_click("审核") ||
                         lines_of(kind, note).can_edit(1, "sk"));
        });
        list.click("查看");

        // Only the table changes here, so the refusal of 修改 shows that the list does not rely on
        // the state it read earlier.
        change(kind.headers(), "N1", {{"checkstates", "Y"}});
        list.click("修改");
        EXPECT_EQ(said(), on_modify);
        ASSERT_EQ(list.can_click("删除"), !on_delete.isEmpty());
        if (on_delete.isEmpty()) continue;
        if (on_delete.startsWith(question)) will_answer(Answer::yes);
        list.click("删除");
        EXPECT_EQ(said(), on_delete);

        // Taken back meanwhile: the list showed it audited, and reads it again. A change made elsewhere is
        // refused before the question, also where an audited note is refused only after it.
        change(kind.headers(), "N1", {{"checkstates", "N"}});
        list.click("删除");
        EXPECT_EQ(said(), "要删除的结算单号为 N1 的记录中“审核”已在别处被改为 未审核，请核对后再删除");
        // The failure hits the first pass only. Header and line must then both still be there
        // (left = 1), so a delete that fails halfway takes nothing; the second pass removes both
        // (left = 0).
        fail_statement("delete from " + kind.lines());
        for (const auto& [left, told] : {std::pair(1, "数据删除失败"), std::pair(0, "数据删除成功")}) {
            will_answer(Answer::yes);
            list.click("删除");
            EXPECT_EQ(said(), question + " | " + told);
            for (const QString& table : {kind.headers(), kind.lines()})
                EXPECT_EQ(db.scalar("select count(*) from " + table), left);
            EXPECT_EQ(list.cells().row_count(), left);
        }
    }
}

TEST_P(FinanceLists, NotesAreFoundBySettlementDayNumberAndCounterparty) {
    given_note(receivable_note, "YS1", {{"company", null}, {"settlementdate", QDate(2024, 3, 5)}});
    given_note(receivable_note, "YS2");
    given_note(receivable_note, "YS3", {{"settlementdate", QDate(2024, 3, 6)}});
    const Screen list = open("w_finance_receivable_list");
    list.fill("往来单位", "全部");
    list.click("检索");
    // 全部 also covers YS1, which has no company. YS3 is dated a day past the range the list opens
    // with, so the total is 10 + 10 = 20.
    EXPECT_EQ(list.cells().column("yw_code"), (Values{"YS1", "YS2"}));
    EXPECT_EQ(list.value("实收金额_total"), 20);

    list.fill("至", "2024-03-06");
    list.fill("往来单位", "东");
    // Blanks around the number and its case do not matter, and a part is enough: " s3 " finds YS3.
    list.fill("结算单号", " s3 ");
    list.click("检索");
    EXPECT_EQ(list.cells().column("yw_code"), Values{"YS3"});
}

TEST_P(FinanceLists, TheBillListsAndTheReportAddUpTheChosenDays) {
    given_bill(receivable_note, "R1", "1000.10",
               {{"已收金额", 400}, {"已优惠总金额", "0.1"}, {"未付金额", 600}});
    given_bill(receivable_note, "R2", "0.20", {{"company", null}});
    given_bill(receivable_note, "R3", 7, {{"yw_date", QDate(2024, 3, 6)}});
    given_bill(fuel_note, "P1", "300.05", {{"已付金额", 100}, {"未付金额", "200.05"}});
    given_bill(repair_note, "P2", 9, {{"yw_date", QDate(2024, 3, 4)}});

    // 600 left on R1 plus 0.20 on R2, which counts though it has no company; R3 is dated the 6th
    // and stays out.
    EXPECT_EQ(open("w_car_cw_ys_yunfei_detail_list").value("未付金额_total"), "600.20");
    const Screen owed = open("w_car_cw_yf_yunfei_detail_list");
    EXPECT_EQ(owed.cells().column("yw_code"), Values{"P1"});
    owed.fill("日期从", "2024-03-01");
    owed.fill("所属车队", "东");
    owed.click("检索");
    // The earlier start brings in P2 of the 4th: 300.05 + 9. Fuel and repair bills share this
    // list.
    EXPECT_EQ(owed.value("应付金额_total"), "309.05");

    const Screen report = open("w_car_cw_mouth_yunfei_total_list");
    const auto figures = [&] {
        report.click("检索");
        Values shown;
        // Follows the order of the shown columns, so the expected values below depend on that
        // order.
        for (const int item : report.cells().control().object().shown)
            shown.push_back(report.cells().control().field(item, 1));
        return shown;
    };
    EXPECT_EQ(report.cells().row_count(), 0);
    // The third figure is receivable less payable, 1000.30 - 300.05 = 700.25.
    EXPECT_EQ(figures(), (Values{"1000.30", "300.05", "700.25", 400, "600.20", 100, "200.05"}));
    report.fill("日期从", "2024-03-06");
    report.fill("至", "2024-03-06");
    // Only R3 falls on this day; the sums without any bill must come out as 0, not as blanks.
    EXPECT_EQ(figures(), (Values{7, 0, 7, 0, 7, 0, 0}));
}

TEST_P(FinanceLists, TheCustomerChooserGivesACodeAndGuardsTheMasterData) {
    given("ba_car_purchase_info",
          {{"purchase_No", "K2"}, {"purchase_company", "西湖"}, {"purchase_contacts", "赵强"}});
    const Screen chooser = open("w_company_data_query");
    EXPECT_EQ(chooser.cells().column("purchase_no"), (Values{"K1", "K2"}));
    chooser.click("资料");
    opened("w_basic_car_info_wh").close();
    // The chooser stays open while the rights go, so the second click has to notice the loss by
    // itself.
    db.execute("delete from sys_right");
    chooser.click("资料");
    EXPECT_EQ(said(), "你没有修改基础资料的权限");

    chooser.fill("联系人", "强");
    chooser.click("检索");
    // Row 1 is K2 only because the contact filter has dropped K1.
    chooser.cells().double_click(1);
    EXPECT_EQ(chooser.close_value<QString>(), "K2");
}

TEST_P(FinanceLists, TheSampleBillsBalance) {
    add_sample_data(db);
    // A bill without a discount may hold null there, which counts as 0 in amount = paid + discount
    // + open.
    for (const SideNames& side : {receivable, payable})
        for (const Record& bill : db.query("select * from " + side.bills))
            EXPECT_EQ(bill[side.amount], bill[side.paid] + bill["已优惠总金额"].or_else(0) + bill["未付金额"])
                << bill["yw_code"];
}

}  // namespace
