#include <QClipboard>
#include <QScopedValueRollback>

#include "tests/cost/finance_office.h"

namespace {

using testing::ContainsRegex;

class SettlementNotes : public FinanceOffice {};
ON_BOTH_DATABASES(SettlementNotes);

TEST_P(SettlementNotes, EveryNoteSettlesItsBillsToTheFen) {
    for (const NoteCase& kind :
         {receivable_note, freight_note, fuel_note, parts_note, repair_note, plain_receivable_note,
          plain_fuel_note, plain_parts_note, plain_repair_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        const bool discounts = kind.has_discounts();
        empty_the_books(kind);
        given_bill(kind, "B1", "1000.30",
                   {{kind.side.paid, "300.10"}, {"已优惠总金额", 50}, {"未付金额", "650.20"}});
        given_bill(kind, "B2", 500);
        given_bill(kind, "B3", -80);
        given_bill(kind, "B4", 70);
        given_bill(kind, "B5", 9, {{kind.side.paid, 9}, {"未付金额", 0}, {"settlementtype", "已付清"}});

        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        ASSERT_EQ(lines.column("po_no"), (Values{"B4", "B3", "B2", "B1"}));
        // A bill that was never discounted shows as nothing discounted yet, not as a blank.
        if (discounts) {
            EXPECT_EQ(lines.column(kind.ledger == "gas_payable" ? "已优惠金额总" : "已优惠总金额"),
                      (Values{0, 0, 0, 50}));
            lines.type(4, "本次优惠金额", "0.2");
        } else {
            // A note whose audit books no discount takes none: the keys go nowhere.
            EXPECT_FALSE(lines.can_edit(4, "本次优惠金额"));
            lines.click(4, "本次优惠金额");
            note.keys("0.2");
            note.press(Qt::Key_Tab);
        }
        for (const int row : {2, 3, 4}) lines.click(row, "sk");
        lines.type(3, kind.side.payment, "400.01");
        const QString number = save(kind, note);
        EXPECT_TRUE(number.startsWith(kind.prefix + (discounts ? "051407090000" : "240305")));
        EXPECT_EQ(rows("select " + kind.side.payment_total + ", company, human from " + kind.headers()),
                  (Rows{{discounts ? "970.01" : "970.21", "东方", "张三"}}));
        EXPECT_EQ(rows("select sum(本次优惠金额) from " + kind.lines()), (Rows{{discounts ? "0.20" : "0"}}));

        // Later, and with another note's payment on B2 in between.
        change(kind.side.bills, "B2", {{kind.side.paid, 60}, {"未付金额", 440}});
        const Screen again = open_note(kind, "MOD", number);
        again.click("审核");
        note.type("memo", "迟了");
        note.click("保存");
        EXPECT_EQ(said(), "单据审核成功 | 该单已经审核，不允许修改！");
        EXPECT_EQ(balances(kind),
                  (Rows{{discounts ? "950.10" : "950.30", discounts ? "50.20" : "50", 0, "已付清"},
                        {"460.01", 0, "39.99", "已付部分款"},
                        {-80, 0, 0, "已付清"},
                        {null, null, 70, "挂账"},
                        {9, null, 0, "已付清"}}));
        EXPECT_EQ(again.value("checkman"), "clerk");
        EXPECT_FALSE(again.can_click("保存") || again.can_click("审核") ||
                     again.cells().can_edit(1, "memo") || lines_of(kind, again).can_edit(1, "sk"));
        EXPECT_THAT(printed_by([&] { again.click("打印"); }).toStdString(),
                    ContainsRegex("结算单.*" + number.toStdString() + ".*东方.*B3.*B2.*400.01.*B1.*张三"));

        // What was typed after the audit elsewhere is not let go of without a word.
        will_answer(Answer::no);
        note.click("关闭");
        EXPECT_EQ(said(), "保存所做的改变吗?");
        EXPECT_EQ(note.close_value<s_open>().ywcode, number);
    }
}

TEST_P(SettlementNotes, AnAmountThatDoesNotFitItsBillBecomesZero) {
    const struct {
        int row;
        const char *column, *typed, *told;
    } entries[] = {
        {2, "付款金额", "-5", "这时输入金额应该为正数"},
        {2, "付款金额", "500.01", "实付金额大于未付金额"},
        {2, "本次优惠金额", "501", "^优惠金额大于未付金额"},
        {2, "付款金额", "300", nullptr},
        {2, "本次优惠金额", "200", nullptr},
        {2, "本次优惠金额", "200.01", "实付金额加优惠金额大于未付金额"},
        {1, "本次优惠金额", "1", "这时输入金额应该为负数"},
        {1, "本次优惠金额", "-201", "^优惠金额小于未付金额"},
        {1, "付款金额", "-201", "实付金额小于未付金额"},
        {1, "本次优惠金额", "-50", nullptr},
        {1, "付款金额", "-151", "实付金额加优惠金额小于未付金额"},
    };
    given_bill(repair_note, "B1", 500);
    given_bill(repair_note, "B2", -200);
    const Screen note = start_note(repair_note);
    const Cells lines = lines_of(repair_note, note);
    for (const auto& [row, column, typed, told] : entries) {
        lines.type(row, column, typed);
        EXPECT_THAT(said().toStdString(), ContainsRegex(told ? told : "^$")) << typed;
        EXPECT_EQ(lines.value(row, column), told ? "0" : typed);
    }
    lines.type(2, "付款金额", "abc");
    EXPECT_EQ(said(), "付款金额：请输入正确的数字");
    EXPECT_EQ(lines.control().edit_text(), "abc");
    note.press(Qt::Key_Escape);
    EXPECT_EQ(note.value("sfprice"), 300);
    EXPECT_EQ(note.value("yfprice"), 300);

    given_bill(receivable_note, "B1", 500);
    const Cells received = lines_of(receivable_note, start_note(receivable_note));
    received.type(1, "本次金额", "501");
    EXPECT_EQ(said(),
              "实付金额大于未收金额，请输入正确实付金额！\n单据编号：B1，未收金额 500.00，本次金额 501.00，"
              "本次优惠金额 0.00");
    EXPECT_FALSE(received.can_edit(1, "已优惠总金额"));
}

// A payment past the bill is taken back, the warning names the bill, what it leaves open and what was typed,
// and the cursor stays in the cell, so that the amount typed next is the payment meant and nothing else.
TEST_P(SettlementNotes, AfterAnOverpaymentTheCursorStaysForTheAmountMeant) {
    const std::pair<const NoteCase&, const char*> cases[] = {
        {fuel_note,
         "实付金额大于未付金额，请输入正确实付金额！\n单据编号：B1，未付金额 715.20，付款金额 800.00，"
         "本次优惠金额 0.00"},
        {plain_receivable_note,
         "实收金额大于未收金额，请输入正确实收金额！\n单据编号：B1，未收金额 715.20，本次金额 800.00"},
        {plain_fuel_note,
         "实付金额大于未付金额，请输入正确实付金额！\n单据编号：B1，未付金额 715.20，付款金额 800.00"},
    };
    for (const auto& [kind, told] : cases) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(kind);
        given_bill(kind, "B1", "715.20");
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        if (!lines.can_edit(1, kind.side.payment)) lines.click(1, "sk");
        lines.key_in(1, kind.side.payment, "800");
        note.press(Qt::Key_Return);
        EXPECT_EQ(said(), told);
        EXPECT_EQ(lines.value(1, kind.side.payment), 0);
        EXPECT_EQ(lines.control().item(lines.control().current_item()).name, kind.side.payment);
        note.keys("715.2");
        note.press(Qt::Key_Return);
        EXPECT_EQ(lines.value(1, kind.side.payment), "715.20");
        EXPECT_EQ(lines.value(1, "sk"),
                  lines.control().item(lines.control().object().index_of("sk")).choices[0].stored);
        save(kind, note);
        EXPECT_EQ(rows("select po_no, " + kind.side.payment + " from " + kind.lines()),
                  (Rows{{"B1", "715.20"}}));
        note.close();
    }
}

TEST_P(SettlementNotes, TwoNotesCannotPayOneBillTwice) {
    given_bill(fuel_note, "B1", 100);
    given_bill(fuel_note, "B2", 40);
    const Screen first = start_note(fuel_note), second = start_note(fuel_note);
    lines_of(fuel_note, first).click(2, "sk");
    for (const int row : {1, 2}) lines_of(fuel_note, second).click(row, "sk");
    const QString number = save(fuel_note, first);
    second.click("保存");
    first.click("审核");
    second.click("保存");
    EXPECT_EQ(said(), "单据 B1 已在结算单 " + number +
                          " 中，请先审核该结算单！ | 单据审核成功 | 单据 B1 "
                          "已被其他结算单结算过，未付金额现为 0.00，请修改金额或重新选择往来单位！");
    EXPECT_EQ(balances(fuel_note), (Rows{{100, 0, 0, "已付清"}, {null, null, 40, "挂账"}}));
    EXPECT_EQ(rows("select checkstates from vx_gas_payable_main order by xh"), (Rows{{"Y"}}));
}

// A note left open while another settles its bills would be refused by its audit for good.
TEST_P(SettlementNotes, ANoteLeftOpenWhileAnotherSettlesItsBillsIsNotSaved) {
    for (const NoteCase& kind : {receivable_note, plain_fuel_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        given_bill(kind, "B1", 100);
        const Screen stale = start_note(kind), other = start_note(kind);
        lines_of(kind, stale).click(1, "sk");
        lines_of(kind, other).click(1, "sk");
        save(kind, other);
        other.click("审核");
        stale.click("保存");
        EXPECT_EQ(said(), "单据审核成功 | 单据 B1 已被其他结算单结算过，" + kind.side.line_open +
                              "现为 0.00，请修改金额或重新选择往来单位！");
        EXPECT_EQ(rows("select count(*) from " + kind.headers()), Rows{{1}});

        // Nor is one whose bill has been raised again for less, as by a trip audited again: no note paid it.
        given_bill(kind, "B2", 100);
        const Screen late = start_note(kind);
        lines_of(kind, late).click(1, "sk");
        change(kind.side.bills, "B2", {{kind.side.amount, 80}, {"未付金额", 80}});
        late.click("保存");
        EXPECT_EQ(said(), "单据 B2 的" + kind.side.amount + "已改为 80.00，" + kind.side.line_open +
                              "现为 80.00，请修改金额或重新选择往来单位！");
        empty_the_books(kind);
    }
}

// Every bill that has moved is named at the first refused save and read again on its line, so that the clerk
// mends them all at once: the cursor stands in the first, and one more save goes through.
TEST_P(SettlementNotes, ASaveNamesEveryBillThatHasMovedAndReadsThemAllAgain) {
    for (const NoteCase& kind : {receivable_note, plain_fuel_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        given_bill(kind, "B1", 500);
        given_bill(kind, "B2", 700);
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        for (const int row : {1, 2}) lines.click(row, "sk");
        for (const auto& [bill, open] : {std::pair("B1", 400), {"B2", 600}})
            change(kind.side.bills, bill, {{kind.side.paid, 100}, {"未付金额", open}});
        note.click("保存");
        const auto moved = [&](const QString& bill, const QString& open) {
            return "单据 " + bill + " 已被其他结算单结算过，" + kind.side.line_open + "现为 " + open +
                   "，请修改金额或重新选择往来单位！";
        };
        EXPECT_EQ(said(), moved("B2", "600.00") + "\n" + moved("B1", "400.00"));
        EXPECT_EQ(lines.column(kind.side.line_open), (Values{600, 400}));
        EXPECT_EQ(lines.control().current_row(), 1);
        EXPECT_EQ(lines.control().item(lines.control().current_item()).name, kind.side.payment);
        note.keys("600");
        note.press(Qt::Key_Tab);
        lines.type(2, kind.side.payment, "400");
        save(kind, note);
        EXPECT_EQ(rows("select po_no, " + kind.side.payment + " from " + kind.lines() + " order by po_no"),
                  (Rows{{"B1", 400}, {"B2", 600}}));
        note.close();
        empty_the_books(kind);
    }
}

// A bill reversed at another desk since the note took it in is named at the save and taken off the note, with
// every other bill that has moved; what was typed on the other lines stays, and one more save stores it.
TEST_P(SettlementNotes, ABillReversedMeanwhileIsTakenOffTheNoteAndTheRestIsSaved) {
    for (const NoteCase& kind : {receivable_note, plain_fuel_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        for (const auto& [bill, amount] : {std::pair("B1", 500), {"B2", 700}, {"B3", 900}})
            given_bill(kind, bill, amount);
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        for (const int row : {1, 2, 3}) lines.click(row, "sk");
        const QString gone = lines.value(1, "po_no").text(), moved = lines.value(2, "po_no").text();
        db.execute("delete from " + kind.side.bills + " where yw_code = ?", {gone});
        change(kind.side.bills, moved,
               {{kind.side.paid, 100}, {"未付金额", lines.value(2, kind.side.payment).decimal() - 100}});
        note.click("保存");
        EXPECT_THAT(
            said().toStdString(),
            testing::StartsWith(("单据 " + gone +
                                 " 已被反审核或删除，这一行已从结算单上去掉，请核对后再保存！\n单据 " +
                                 moved + " 已被其他结算单结算过")
                                    .toStdString()));
        EXPECT_EQ(lines.row_count(), 2);
        EXPECT_EQ(lines.value(1, "po_no"), moved);
        EXPECT_EQ(lines.control().current_row(), 1);
        EXPECT_EQ(lines.control().item(lines.control().current_item()).name, kind.side.payment);
        note.keys("50");
        note.press(Qt::Key_Tab);
        save(kind, note);
        EXPECT_EQ(rows("select po_no, " + kind.side.payment + " from " + kind.lines() + " order by xh"),
                  (Rows{{moved, 50}, {lines.value(2, "po_no"), lines.value(2, kind.side.payment)}}));
        note.close();
        empty_the_books(kind);
    }
}

TEST_P(SettlementNotes, AnAuditIsAllOrNothingAndCanBeTriedAgain) {
    given_bill(freight_note, "B1", 100);
    given_bill(freight_note, "B2", 200);
    const Screen note = start_note(freight_note);
    const Cells lines = lines_of(freight_note, note);
    lines.type(1, "付款金额", "150");
    lines.type(2, "本次优惠金额", "100");
    EXPECT_FALSE(note.can_click("审核"));
    save(freight_note, note);
    const Rows untouched = balances(freight_note);

    // From "begin" to "commit": the note as shown and as stored, two bills read and written, and the stamp.
    for (int statement = 1; statement <= 12; ++statement) {
        fail_statement(statement);
        note.click("审核");
        ASSERT_EQ(said(), "单据审核失败") << statement;
        ASSERT_EQ(balances(freight_note), untouched);
        ASSERT_EQ(lines.column("未付金额"), (Values{200, 100}));
    }
    change(payable.bills, "B1", {{"yw_code", "GONE"}});
    note.click("审核");
    EXPECT_EQ(said(), "单据审核失败");
    change(payable.bills, "GONE", {{"yw_code", "B1"}});

    note.click("审核");
    EXPECT_EQ(said(), "单据审核成功");
    EXPECT_EQ(balances(freight_note), (Rows{{0, 100, 0, "已付清"}, {150, 0, 50, "已付部分款"}}));
    // The note shows what it found and took, as it is stored.
    EXPECT_EQ(lines.column("未付金额"), (Values{200, 100}));
    EXPECT_EQ(rows("select 未付金额 from vx_finance_payable_detail order by xh"), (Rows{{200}, {100}}));
}

TEST_P(SettlementNotes, SavingOffersTheAuditWhichTakesOnlyWhatIsSaved) {
    given_bill(receivable_note, "B1", 100);
    const Screen note = start_note(receivable_note);
    const Cells lines = lines_of(receivable_note, note);
    lines.type(1, "本次金额", "30");
    note.type("company", " ");
    note.click("保存");
    note.type("company", "东方");
    note.type("settlementdate", "");
    note.click("保存");
    note.type("settlementdate", "2024-03-04");
    fail_statement("insert into vx_finance_receivable_detail");
    note.click("保存");
    EXPECT_EQ(said(), "往来单位'' 字段不能为空! | 结算日期'' 字段不能为空! | 请检查输入是否正确!");
    EXPECT_EQ(rows("select * from vx_finance_receivable_main"), Rows{});

    save(receivable_note, note);
    note.click("保存");
    lines.key_in(1, "本次金额", "4S");
    note.click("审核");
    lines.key_in(1, "本次金额", "45");
    note.click("审核");
    EXPECT_EQ(said(), "数据没有修改，无法保存 | 本次收款金额：请输入正确的数字 | 请先保存数据再审核！");

    will_answer(Answer::yes);
    note.click("保存");
    EXPECT_THAT(said().toStdString(), ContainsRegex("^存盘成功!是否立即审核.*单据审核成功$"));
    EXPECT_EQ(balances(receivable_note), (Rows{{45, 0, 55, "已付部分款"}}));

    note.click("新增");
    EXPECT_TRUE(note.can_click("保存"));
    note.close();
    EXPECT_EQ(note.close_value<s_open>().ywcode, "%");
}

// After 否 to "是否立即审核?" the clerk goes on typing in the note at once: what he types reaches it, no box
// takes it, it goes on after what he had typed in the cell, and the next save stores it. A save that finds
// nothing changed never says "存盘成功!".
TEST_P(SettlementNotes, KeysTypedAtOnceAfterDecliningTheAuditGoOnInTheNote) {
    QApplication::clipboard()->setText("支票到账");
    const struct {
        const NoteCase& kind;
        Qt::Key save = Qt::Key_U;
        bool memo_follows = true;  // Tab from the payment leads to the line's 备注.
    } cases[] = {
        {receivable_note},  {freight_note, Qt::Key_U, false}, {fuel_note},       {parts_note},
        {repair_note},      {toolbar_note, Qt::Key_3, false}, {plain_fuel_note}, {plain_receivable_note},
        {plain_repair_note}};
    for (const auto& [kind, save_key, memo_follows] : cases) {
        SCOPED_TRACE(kind.window.toStdString());
        // Without the notes of the cases before, which would wait for their audits.
        for (const auto& other : cases) empty_the_books(other.kind);
        given_bill(kind, "B1", 2000);
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        if (!lines.can_edit(1, kind.side.payment)) lines.click(1, "sk");
        lines.key_in(1, kind.side.payment, "1600");
        const bool asks = kind.has_discounts() || kind.window == toolbar_note.window;
        const QString keys = QString(".75") + (memo_follows ? "\t\x16" : "");
        if (asks) will_answer_and_type(Answer::no, keys);
        note.press(save_key, Qt::AltModifier);
        EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
        if (!asks) {
            note.keys(".75");
            if (memo_follows) {
                note.press(Qt::Key_Tab);
                note.press(Qt::Key_V, Qt::ControlModifier);
            }
        }
        EXPECT_EQ(lines.control().edit_text(), memo_follows ? "支票到账" : "1600.75");

        if (asks) will_answer(Answer::no);
        note.press(save_key, Qt::AltModifier);
        EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
        EXPECT_EQ(rows("select " + kind.side.payment + ", memo from " + kind.lines()),
                  (Rows{{"1600.75", memo_follows ? Value("支票到账") : null}}));
        note.press(save_key, Qt::AltModifier);
        EXPECT_EQ(said(), "数据没有修改，无法保存");
        note.close();
    }
}

// A line's 单据类型 is its bill's kind, which no clerk types. A note without discounts pays, or collects, its
// ticked lines only: a line left unticked is never asked for an amount, and what was typed on it sends the
// clerk to its tick, in the words of what the note does.
TEST_P(SettlementNotes, ALinesBillTypeIsItsBillsAndAnUntickedLineIsNeverAskedToPay) {
    const NoteCase* const kinds[] = {&freight_note,     &fuel_note,         &parts_note,
                                     &repair_note,      &toolbar_note,      &plain_fuel_note,
                                     &plain_parts_note, &plain_repair_note, &plain_receivable_note};
    for (const NoteCase* kind : kinds) {
        SCOPED_TRACE(kind->window.toStdString());
        for (const NoteCase* other : kinds) empty_the_books(*other);
        given_bill(*kind, "B1", 500);
        given_bill(*kind, "B2", 300);
        const Screen note = start_note(*kind);
        const Cells lines = lines_of(*kind, note);
        const bool collects = kind->side.bills == receivable.bills;
        if (!collects) {
            EXPECT_EQ(lines.value(1, "单据类型"), kind->bill_type);
            EXPECT_FALSE(lines.can_edit(1, "单据类型"));
        }
        if (kind->has_discounts()) continue;

        lines.click(1, "sk");
        lines.key_in(2, "memo", "下月再付");
        note.press(Qt::Key_U, Qt::AltModifier);
        EXPECT_EQ(
            said(),
            QString("第2行没有勾选“收款”，不%1，在这一行输入的内容不会保存：要%1请勾选，不%1请清除输入的"
                    "内容！")
                .arg(collects ? "收款" : "付款"));
        EXPECT_EQ(lines.control().current_row(), 2);
        EXPECT_EQ(lines.control().item(lines.control().current_item()).name, "sk");
        EXPECT_EQ(lines.row_count(), 2);
        lines.type(2, "memo", "");
        save(*kind, note);
        EXPECT_EQ(rows("select po_no, " + kind->side.payment + " from " + kind->lines()),
                  (Rows{{lines.value(1, "po_no"), 300}}));
        note.close();
    }
}

TEST_P(SettlementNotes, ANoteChangedOrDeletedAtAnotherDeskIsNotOverwritten) {
    given_bill(parts_note, "B1", 100);
    given_bill(parts_note, "B2", 100);
    const Screen mine = start_note(parts_note);
    for (const int row : {1, 2}) lines_of(parts_note, mine).click(row, "sk");
    const QString number = save(parts_note, mine);
    const Screen theirs = open_note(parts_note, "MOD", number);
    lines_of(parts_note, theirs).type(1, "付款金额", "10");
    save(parts_note, theirs);

    // Another line: both are stored, and 实付金额 is their sum.
    lines_of(parts_note, mine).type(2, "付款金额", "20");
    will_answer(Answer::no);
    mine.click("保存");
    EXPECT_THAT(said().toStdString(), testing::StartsWith("存盘成功!\n其他窗口或其他用户同时修改过这张单据"));
    EXPECT_EQ(rows("select sfprice from vx_partssale_payable_main"), Rows{{30}});
    EXPECT_EQ(rows("select 付款金额 from vx_partssale_payable_detail order by xh"), (Rows{{10}, {20}}));
    EXPECT_EQ(mine.value("sfprice"), 30);
    empty_the_books(parts_note);
    theirs.click("审核");
    EXPECT_EQ(said(), "单据审核失败");
    EXPECT_THAT(last_message().reason.toStdString(), testing::HasSubstr("不存在，可能已在别处被删除"));
}

TEST_P(SettlementNotes, AnAuditorSignsOnlyWhatHeHasSeen) {
    for (const NoteCase& kind : {receivable_note, freight_note, plain_repair_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(kind);
        given_bill(kind, "B1", 100);
        given_note(kind, "N1");
        const Screen note = open_note(kind, "MOD", "N1"), late = open_note(kind, "MOD", "N1");
        change(kind.lines(), "N1", {{kind.side.payment, 90}});
        note.click("审核");
        EXPECT_THAT(said().toStdString(), ContainsRegex("已在别处被修改"));
        EXPECT_EQ(balances(kind), (Rows{{null, null, 100, "挂账"}}));
        EXPECT_EQ(lines_of(kind, note).value(1, kind.side.payment), 90);

        note.click("审核");
        late.click("审核");
        EXPECT_EQ(said(), "单据审核成功 | 该单据已经审核，无需再审核");
        EXPECT_EQ(balances(kind), (Rows{{90, 0, 10, "已付部分款"}}));
        EXPECT_FALSE(late.can_click("保存"));
        // The refused form shows the note as stored, its lines as the note found their bills.
        EXPECT_EQ(lines_of(kind, late).value(1, kind.side.payment), 90);
        EXPECT_EQ(lines_of(kind, late).value(1, kind.side.line_open), 100);
    }
}

// However a note came to hold what its audit would not book as it stands: more than its bill, as one stored
// before its amounts were checked, or a discount where none is booked, as one made in the note with
// discounts.
TEST_P(SettlementNotes, NoAuditPaysABillPastItsAmountOrDropsADiscount) {
    const struct {
        const NoteCase& kind;
        const char *amount, *payment, *discount, *told;
    } cases[] = {
        {plain_receivable_note, "1460", "2000", "0",
         "实付金额大于未收金额，请输入正确实付金额！\n单据编号：B1，未收金额 1460.00，本次金额 2000.00"},
        {plain_fuel_note, "-120.50", "-120.51", "0",
         "实付金额小于未付金额，请输入正确实付金额！\n单据编号：B1，未付金额 -120.50，付款金额 -120.51"},
        {repair_note, "100", "90", "10.01",
         "实付金额加优惠金额大于未付金额，请确认输入！\n单据编号：B1，未付金额 100.00，付款金额 90.00，"
         "本次优惠金额 10.01"},
        // A note without discounts would leave the bill open by a discount that its line holds.
        {plain_repair_note, "5600", "5500", "100",
         "单据 B1 的本次优惠金额 100.00 在这个窗口里不计入账款，请在 应付维修结算 的列表中打开这张结算单！"},
    };
    for (const auto& [kind, amount, payment, discount, told] : cases) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(kind);
        given_bill(kind, "B1", amount);
        given_note(kind, "N1");
        // Every note's line holds its bill's open amount as it stood.
        change(kind.lines(), "N1", {{kind.side.payment, payment}, {kind.side.line_open, amount}});
        change(kind.lines(), "N1", {{"本次优惠金额", discount}});
        open_note(kind, "MOD", "N1").click("审核");
        EXPECT_EQ(said(), told);
        EXPECT_EQ(balances(kind), (Rows{{null, null, amount, "挂账"}}));
    }
}

TEST_P(SettlementNotes, APlainNoteDoesNotPayWhatAnotherDeskHasSettledAndCanBeCorrected) {
    for (const auto& [plain, newer] :
         {std::pair(plain_receivable_note, receivable_note), {plain_fuel_note, fuel_note}}) {
        SCOPED_TRACE(plain.window.toStdString());
        given_bill(plain, "B1", 1030, {{"已优惠总金额", 30}, {"未付金额", 1000}});
        given_bill(plain, "B2", 1000);
        const Screen note = start_note(plain);
        for (const int row : {1, 2}) lines_of(plain, note).click(row, "sk");
        lines_of(plain, note).type(1, plain.side.payment, "300");
        const QString number = save(plain, note);
        change(plain.side.bills, "B1", {{plain.side.paid, 200}, {"未付金额", 800}});
        note.click("审核");
        EXPECT_THAT(said().toStdString(), ContainsRegex("^单据 B1 已被其他结算单结算过，未.金额现为 800.00"));

        const Screen again = open_note(newer, "MOD", number);
        lines_of(newer, again).type(2, plain.side.payment, "800");
        lines_of(newer, again).click(1, "sk");
        lines_of(newer, again).click(1, "sk");
        // The note stored B1 as it found it before the other payment: its line reads the bill again first.
        again.click("保存");
        EXPECT_THAT(said().toStdString(),
                    ContainsRegex("^单据 B1 已被其他结算单结算过.*请核对本行金额后再保存！$"));
        EXPECT_EQ(
            lines_of(newer, again).value(2, plain.side.bills == receivable.bills ? "已收金额" : "已结金额"),
            200);
        save(newer, again);
        again.click("审核");
        EXPECT_EQ(said(), "单据审核成功");
        EXPECT_EQ(balances(plain), (Rows{{1000, 30, 0, "已付清"}, {1000, 0, 0, "已付清"}}));
    }
}

TEST_P(SettlementNotes, AnEmptiedPaymentLeavesItsBillAlone) {
    for (const NoteCase& kind : {repair_note, plain_repair_note}) {
        empty_the_books(kind);
        for (const char* bill : {"B1", "B2"}) given_bill(kind, bill, 100);
        const Screen note = start_note(kind);
        for (const int row : {1, 2}) lines_of(kind, note).click(row, "sk");
        lines_of(kind, note).type(1, "付款金额", "");
        save(kind, note);
        EXPECT_EQ(rows("select po_no from " + kind.lines()), Rows{{"B1"}});
    }
}

TEST_P(SettlementNotes, AWaitingFreightNoteHoldsUpTheNextOne) {
    const QString held_up = "该客户还有没有审核的结算单，请审核后再做结算操作！";
    for (const NoteCase& kind : {receivable_note, fuel_note}) {
        given_bill(kind, "B1", 100);
        given_note(kind, "N1");
    }
    EXPECT_EQ(start_note(receivable_note).value("company"), null);
    EXPECT_EQ(said(), held_up);
    start_note(plain_receivable_note);
    EXPECT_EQ(said(), held_up);
    EXPECT_EQ(lines_of(fuel_note, start_note(fuel_note)).row_count(), 1);

    given_note(freight_note, "N2");
    for (const NoteCase& kind : {freight_note, fuel_note, parts_note, repair_note}) {
        EXPECT_EQ(lines_of(kind, start_note(kind)).row_count(), 0);
        EXPECT_EQ(said(), held_up);
    }
    EXPECT_EQ(lines_of(plain_fuel_note, start_note(plain_fuel_note)).row_count(), 1);
}

TEST_P(SettlementNotes, ChoosingAnotherCounterpartyReplacesTheStoredLines) {
    given_note(repair_note, "N1");
    given_bill(fuel_note, "B2", 70, {{"company", "宏达"}});
    for (const char* shop : {"永安", "无账", "宏达"}) given("ba_car_repair_info", {{"repair", shop}});
    const Screen note = open_note(repair_note, "MOD", "N1");
    fail_statement("from vx_ysgl_payable_main");
    // The stored line pays 10: it goes only once the clerk agrees.
    will_answer(Answer::yes);
    note.type("company", "永安");
    note.type("company", "无账");
    note.click("保存");
    note.click("审核");
    EXPECT_EQ(said(),
              "已录入的付款金额将被清除，是否更换修理厂? | 操作没有完成。 | "
              "您和此客户没有账款信息，或你们往来帐已平衡！ | 没有数据，不能保存 | "
              "没有明细数据，不能审核");

    note.type("company", "宏达");
    lines_of(repair_note, note).click(1, "sk");
    save(repair_note, note);
    EXPECT_EQ(rows("select yw_code, po_no, 单据类型, 付款金额 from vx_repair_payable_detail"),
              (Rows{{"N1", "B2", "应付加油", 70}}));
}

// The counterparty chosen again keeps the lines with what was typed on them; another one, where amounts are
// typed, asks first, and on 否 the note keeps its counterparty and lines.
TEST_P(SettlementNotes, ChoosingACounterpartyAgainKeepsWhatWasTypedAndAnotherAsksFirst) {
    given("ba_car_purchase_info", {{"purchase_No", "K2"}, {"purchase_company", "西湖"}});
    given("ba_car_unit_info", {{"单位编号", "D8"}, {"车属单位", "西湖"}});
    given("ba_car_gasstation_info", {{"gas_no", "G8"}, {"gas_station", "西湖"}});
    given("ba_car_repair_info", {{"repairid", "R8"}, {"repair", "西湖"}});
    given("ba_car_supplier_info", {{"id", "S8"}, {"supplier", "西湖"}});
    for (const NoteCase& kind :
         {receivable_note, plain_receivable_note, freight_note, fuel_note, parts_note, repair_note,
          plain_fuel_note, plain_parts_note, plain_repair_note, toolbar_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        const bool receives = kind.side.bills == receivable.bills;
        empty_the_books(kind);
        given_bill(kind, "B1", 100);
        given_bill(kind, "B2", 40, {{"company", "西湖"}});
        if (receives) change(kind.side.bills, "B2", {{"khcode", "K2"}});
        const Screen note = open_note(kind, "ADD");
        const Cells header = note.cells(), lines = lines_of(kind, note);
        // From the full list for a customer; a creditor is typed.
        const auto choose = [&](const char* code, const char* name) {
            if (!receives) return header.type(1, "company", name);
            on_dialog("w_company_data_query", [&](Screen list) {
                list.cells().click(list.cells().find("purchase_no", code));
                list.click("选择返回");
            });
            note.click("选择");
        };
        choose("K1", "东方");
        ASSERT_EQ(lines.column("po_no"), Values{"B1"});
        kind.has_discounts() ? lines.type(1, kind.side.payment, "40") : lines.click(1, "sk");
        const Value typed = lines.value(1, kind.side.payment);
        ASSERT_NE(typed.decimal(), 0);

        choose("K1", "东方");
        EXPECT_EQ(said(), "");
        EXPECT_EQ(lines.value(1, kind.side.payment), typed);

        const QString party = receives                             ? "往来单位"
                              : kind.ledger == "finance_payable"   ? "所属车队"
                              : kind.ledger == "gas_payable"       ? "加油站"
                              : kind.ledger == "partssale_payable" ? "供应商"
                                                                   : "修理厂";
        const QString question =
            QString("已录入的%1将被清除，是否更换%2?")
                .arg(lines.control().object().caption(lines.control().object().index_of(kind.side.payment)),
                     party);
        will_answer(Answer::no);
        choose("K2", "西湖");
        if (receives) {
            will_answer(Answer::no);
            header.key_in(1, "company", "西湖");
            note.press(Qt::Key_Return);
            EXPECT_EQ(said(), question + " | " + question);
            // Over the text typed, 选择 asks too; kept, the field shows the customer of the lines again.
            will_answer(Answer::no);
            header.key_in(1, "company", "西湖");
            note.click("选择");
            EXPECT_EQ(said(), question);
            EXPECT_FALSE(header.control().has_pending_text());
        } else {
            EXPECT_EQ(said(), question);
        }
        EXPECT_EQ(note.value("company"), "东方");
        EXPECT_EQ(lines.column("po_no"), Values{"B1"});
        EXPECT_EQ(lines.value(1, kind.side.payment), typed);

        will_answer(Answer::yes);
        choose("K2", "西湖");
        EXPECT_EQ(said(), question);
        EXPECT_EQ(note.value("company"), "西湖");
        EXPECT_EQ(lines.column("po_no"), Values{"B2"});
        // The header adds up the bills taken in before anything is typed on them.
        if (kind.ledger != "finance_payable") {
            EXPECT_EQ(note.value(receives ? "应收金额" : "yfprice"), 40);
        }
        standing_answer = Answer::no;
        note.close();
        standing_answer.reset();
        said();
    }
}

// A customer typed over the chosen one, by name or code, brings his own bills; one that names nobody is
// refused at once, and the note never goes out under one customer with another's bills.
TEST_P(SettlementNotes, ACustomerTypedByHandBringsHisBillsOrIsRefusedAtOnce) {
    given("ba_car_purchase_info", {{"purchase_No", "K2"}, {"purchase_company", "西湖"}});
    for (const NoteCase& kind : {receivable_note, plain_receivable_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(kind);
        given_bill(kind, "B1", 100);
        given_bill(kind, "B2", 40, {{"company", "西湖"}, {"khcode", "K2"}});
        const Screen note = start_note(kind);
        const Cells header = note.cells(), lines = lines_of(kind, note);
        ASSERT_EQ(lines.column("po_no"), Values{"B1"});

        header.key_in(1, "company", "K999");
        note.press(Qt::Key_Return);
        EXPECT_EQ(said(), "往来单位：没有名称或编号为 K999 的客户，请按 选择 从列表中选择");
        EXPECT_EQ(header.control().item(header.control().current_item()).name, "company");
        EXPECT_EQ(lines.column("po_no"), Values{"B1"});
        for (const char* typed : {"西湖", "K1", "K2"}) {
            header.key_in(1, "company", typed);
            note.press(Qt::Key_Return);
        }
        EXPECT_EQ(note.value("company"), "西湖");
        ASSERT_EQ(lines.column("po_no"), Values{"B2"});
        kind.has_discounts() ? lines.type(1, "本次金额", "40") : lines.click(1, "sk");
        header.key_in(1, "company", "K2");
        note.press(Qt::Key_Return);
        EXPECT_EQ(lines.value(1, "本次金额"), 40);
        save(kind, note);
        EXPECT_EQ(rows("select h.company, l.po_no from " + kind.headers() + " h join " + kind.lines() +
                       " l on l.yw_code = h.yw_code"),
                  (Rows{{"西湖", "B2"}}));
        note.close();
    }
}

// 选择, or F4, over a name or code being typed lists the customers that it matches, and Enter takes the one
// under the cursor; over what names nobody it says so, and what is typed next replaces the text.
TEST_P(SettlementNotes, F4OverTypedTextListsTheCustomersThatItMatches) {
    given("ba_car_purchase_info", {{"purchase_No", "K3"}, {"purchase_company", "东海"}});
    for (const NoteCase& kind : {receivable_note, plain_receivable_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(kind);
        given_bill(kind, "B1", 100);
        given_bill(kind, "B3", 30, {{"company", "东海"}, {"khcode", "K3"}});
        const Screen note = open_note(kind, "ADD");
        const Cells header = note.cells(), lines = lines_of(kind, note);
        on_dialog("w_company_data_query", [](Screen list) {
            EXPECT_EQ(list.cells().column("purchase_no"), (Values{"K1", "K3"}));
            list.press(Qt::Key_Down);
            list.press(Qt::Key_Return);
        });
        header.key_in(1, "company", "东");
        note.press(Qt::Key_F4);
        EXPECT_EQ(said(), "");
        EXPECT_EQ(note.value("company"), "东海");
        EXPECT_EQ(lines.column("po_no"), Values{"B3"});

        header.key_in(1, "company", "北京");
        will_dismiss_next_box();
        note.press(Qt::Key_F4);
        EXPECT_EQ(said(), "往来单位：没有名称或编号为 北京 的客户，请按 选择 从列表中选择");
        note.keys("K1");
        EXPECT_EQ(header.control().edit_text(), "K1");
        note.press(Qt::Key_F4);
        EXPECT_EQ(note.value("company"), "东方");
        EXPECT_EQ(lines.column("po_no"), Values{"B1"});
        standing_answer = Answer::no;
        note.close();
        standing_answer.reset();
        said();
    }
}

TEST_P(SettlementNotes, APlainNoteShowsWhatRemainsAndTakesBackWhatGoesPastItsBill) {
    const NoteCase& kind = plain_parts_note;
    given_bill(kind, "B1", 100, {{"已优惠总金额", 30}, {"未付金额", 70}});
    given_bill(fuel_note, "B2", 5);
    const Screen note = start_note(kind);
    const Cells lines = lines_of(kind, note);
    ASSERT_EQ(lines.column("po_no"), Values{"B1"});
    lines.click(1, "sk");
    lines.click(1, "sk");
    EXPECT_FALSE(lines.can_edit(1, "付款金额"));
    EXPECT_EQ(lines.value(1, "open_after"), 70);
    note.click("保存");
    note.click("审核");
    EXPECT_EQ(said(), "实付金额'' 字段不能为空! | 请先保存数据再审核！");

    lines.click(1, "sk");
    // What remains follows the amount once it is taken in: until then, the tick's payment of all 70.
    lines.key_in(1, "付款金额", "60");
    EXPECT_EQ(lines.value(1, "open_after"), 0);
    note.press(Qt::Key_Tab);
    EXPECT_EQ(lines.value(1, "open_after"), 10);
    note.type("settlementdate", "2024-02-28");
    const Screen again = open_note(kind, "MOD", save(kind, note));

    const Cells stored = lines_of(kind, again);
    stored.click(1, "sk");
    stored.click(1, "sk");
    stored.type(1, "付款金额", "75");
    EXPECT_EQ(said(),
              "实付金额大于未付金额，请输入正确实付金额！\n单据编号：B1，未付金额 70.00，付款金额 75.00");
    EXPECT_EQ(stored.value(1, "付款金额"), 0);
    EXPECT_EQ(stored.value(1, "open_after"), 70);
    stored.click(1, "sk");
    save(kind, again);
    again.click("审核");
    EXPECT_EQ(said(), "单据审核成功");
    EXPECT_EQ(balances(kind).front(), (Values{70, 30, 0, "已付清"}));
    EXPECT_EQ(rows("select settlementdate from vx_partssale_payable_main"), Rows{{"2024-02-28"}});
}

// A line keeps its bill's open amount as it stood before the note, whichever window saved it, so that its
// figures add up as the bill's did; the window without discounts shows beside it what will remain.
TEST_P(SettlementNotes, ALineKeepsItsBillsOpenAmountWhicheverWindowSavedIt) {
    for (const auto& [plain, newer] :
         {std::pair(plain_receivable_note, receivable_note), {plain_fuel_note, fuel_note}}) {
        SCOPED_TRACE(plain.window.toStdString());
        empty_the_books(plain);
        given_bill(plain, "B1", "15800");
        const Screen note = start_note(plain);
        const Cells lines = lines_of(plain, note);
        lines.click(1, "sk");
        lines.key_in(1, plain.side.payment, "5070");
        // Both figures show, each under its own caption: 未收金额 is the bill as it stood in every window.
        EXPECT_EQ(lines.value(1, plain.side.line_open), 15800);
        const DataWindow& grid = lines.control();
        EXPECT_EQ(grid.describe(plain.side.line_open + ".visible"), "1");
        EXPECT_EQ(grid.describe("open_after.visible"), "1");
        EXPECT_NE(grid.describe("open_after_t.text"), grid.describe(plain.side.line_open + "_t.text"));
        note.press(Qt::Key_Tab);
        EXPECT_EQ(lines.value(1, "open_after"), "10730");
        const QString number = save(plain, note);
        EXPECT_EQ(
            rows("select " + plain.side.line_open + ", " + plain.side.payment + " from " + plain.lines()),
            (Rows{{15800, 5070}}));
        EXPECT_THAT(printed_by([&] { note.click("打印"); }).toStdString(),
                    ContainsRegex("B1.*15,800.00.*15,800.00.*5,070.00"));

        const Screen listed = open_note(newer, "MOD", number);
        EXPECT_EQ(lines_of(newer, listed).value(1, plain.side.line_open), 15800);
        EXPECT_EQ(lines_of(plain, open_note(plain, "SHOW", number)).value(1, "open_after"), "10730");
        listed.click("审核");
        EXPECT_EQ(said(), "单据审核成功");
        EXPECT_EQ(balances(plain).front(), (Values{5070, 0, "10730", "已付部分款"}));
    }
}

TEST_P(SettlementNotes, ThePlainReceivableNoteKeepsOnlyTickedLines) {
    const NoteCase& kind = plain_receivable_note;
    given_bill(kind, "B1", 600);
    given_bill(kind, "B2", 100);
    const Screen note = start_note(kind);
    const Cells lines = lines_of(kind, note);
    lines.type(1, "本次金额", "-1");
    lines.type(1, "本次金额", "601");
    lines.type(1, "本次金额", "0");
    note.click("保存");
    EXPECT_EQ(said(),
              "本张单据总额应向客户收款，请输入正确金额！\n单据编号：B2，未收金额 100.00，本次金额 -1.00 | "
              "实收金额大于未收金额，请输入正确实收金额！\n单据编号：B2，未收金额 100.00，本次金额 601.00 | "
              "实收金额'' 字段不能为空!");
    EXPECT_EQ(lines.row_count(), 2);

    lines.click(2, "sk");
    lines.click(2, "sk");
    lines.click(2, "sk");
    save(kind, note);
    EXPECT_EQ(rows("select po_no, 本次金额, 未收金额 from vx_finance_receivable_detail"),
              (Rows{{"B1", 600, 600}}));

    const Screen without_parameter = open(kind.window);
    without_parameter.click("保存");
    without_parameter.click("审核");
    EXPECT_EQ(said(), "主单没有数据，不能审核");
}

// Looked at again, printed, or still on screen after its audit, a note shows what it found of its bill and
// what it took, as stored, though a later note has settled the rest of the bill since.
TEST_P(SettlementNotes, ANoteShowsWhatItFoundAndTookInEveryWindowAndOnItsPrint) {
    for (const NoteCase& kind :
         {receivable_note, freight_note, fuel_note, parts_note, repair_note, plain_receivable_note,
          plain_fuel_note, plain_parts_note, plain_repair_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        const QString paid = kind.side.bills == receivable.bills ? "已收金额" : "已结金额";
        empty_the_books(kind);
        given_bill(kind, "B1", 1000, {{kind.side.paid, 0}});
        const Screen first = start_note(kind);
        lines_of(kind, first).click(1, "sk");
        lines_of(kind, first).type(1, kind.side.payment, "400");
        const QString number = save(kind, first);
        first.click("审核");
        EXPECT_EQ(said(), "单据审核成功");
        const Screen later = start_note(kind);
        lines_of(kind, later).click(1, "sk");
        save(kind, later);
        later.click("审核");
        EXPECT_EQ(said(), "单据审核成功");
        ASSERT_EQ(balances(kind), (Rows{{1000, 0, 0, "已付清"}}));

        for (const Screen& note : {first, open_note(kind, "SHOW", number)}) {
            const Cells lines = lines_of(kind, note);
            EXPECT_EQ(lines.value(1, paid), 0);
            EXPECT_EQ(lines.value(1, kind.side.line_open), 1000);
            EXPECT_EQ(lines.value(1, kind.side.payment), 400);
            EXPECT_EQ(lines.value(1, "open_after"), 600);
        }
        // The header's total of the bills is theirs as found too, also on the freight note, which keeps none.
        EXPECT_THAT(printed_by([&] { first.click("打印"); }).toStdString(),
                    ContainsRegex("应.金额1,000.00实.金额400.00.*B1.*1,000.00.*0.00.*1,000.00.*400.00"));
    }
}

// A save refused because another desk has changed the bill meanwhile shows the bill as it stands now: the
// amount typed next, a tick, and what the note stores are measured against that.
TEST_P(SettlementNotes, ANoteRefusedBecauseItsBillMovedReadsTheBillAgain) {
    for (const NoteCase& kind : {receivable_note, plain_receivable_note, fuel_note, plain_fuel_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        const QString paid = kind.side.bills == receivable.bills ? "已收金额" : "已结金额";
        empty_the_books(kind);
        given_bill(kind, "B1", 300, {{kind.side.paid, 0}});
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        lines.click(1, "sk");
        change(kind.side.bills, "B1", {{kind.side.paid, 250}, {"未付金额", 50}});
        note.click("保存");
        EXPECT_EQ(said(), "单据 B1 已被其他结算单结算过，" + kind.side.line_open +
                              "现为 50.00，请修改金额或重新选择往来单位！");
        EXPECT_EQ(lines.value(1, paid), 250);
        EXPECT_EQ(lines.value(1, kind.side.line_open), 50);
        lines.click(1, "sk");
        lines.click(1, "sk");
        EXPECT_EQ(lines.value(1, kind.side.payment), 50);
        // Shown on the notes without discounts only.
        if (!kind.has_discounts()) {
            EXPECT_EQ(lines.value(1, "open_after"), 0);
        }
        save(kind, note);
        EXPECT_EQ(rows("select " + paid + ", " + kind.side.line_open + ", " + kind.side.payment + " from " +
                       kind.lines()),
                  (Rows{{250, 50, 50}}));
    }

    // A bill raised again for less: the line and the note's total take its new amount.
    empty_the_books(receivable_note);
    given_bill(receivable_note, "B1", 1000);
    given_bill(receivable_note, "B2", 500);
    const Screen note = start_note(receivable_note);
    const Cells lines = lines_of(receivable_note, note);
    ASSERT_EQ(lines.column("po_no"), (Values{"B2", "B1"}));
    lines.type(1, "本次金额", "500");
    lines.type(2, "本次金额", "100");
    change(receivable.bills, "B2", {{"应收金额", 200}, {"未付金额", 200}});
    note.click("保存");
    EXPECT_EQ(said(), "单据 B2 的应收金额已改为 200.00，未收金额现为 200.00，请修改金额或重新选择往来单位！");
    EXPECT_EQ(note.value("应收金额"), 1200);
    lines.type(1, "本次金额", "200");
    save(receivable_note, note);
    EXPECT_EQ(rows("select 应收金额, 实收金额 from vx_finance_receivable_main"), (Rows{{1200, 300}}));
    EXPECT_EQ(rows("select 应收金额, 未收金额, 本次金额 from vx_finance_receivable_detail order by po_no"),
              (Rows{{1000, 1000, 100}, {200, 200, 200}}));
}

// A bill that has moved since the note took it in is read again at the save, even where the amount typed
// still fits it: stored as the form found it minutes ago, the line, the note's total and its print would show
// figures that the books never held.
TEST_P(SettlementNotes, ABillThatMovedIsReadAgainThoughTheAmountStillFits) {
    const NoteCase kinds[] = {receivable_note, plain_receivable_note, freight_note, plain_fuel_note,
                              toolbar_note};
    for (const NoteCase& kind : kinds) {
        SCOPED_TRACE(kind.window.toStdString());
        const bool is_receivable = kind.side.bills == receivable.bills;
        const QString paid = is_receivable ? "已收金额" : "已结金额";
        for (const NoteCase& earlier : kinds) empty_the_books(earlier);
        given_bill(kind, "B1", 1000, {{kind.side.paid, 0}});
        given_bill(kind, "B2", 500, {{kind.side.paid, 0}});
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        ASSERT_EQ(lines.column("po_no"), (Values{"B2", "B1"}));
        for (const int row : {1, 2}) {
            if (!lines.can_edit(row, kind.side.payment)) lines.click(row, "sk");
            lines.type(row, kind.side.payment, "300");
        }
        // Meanwhile another note takes 400 of B1, and B2's fee document is raised to 800.
        change(kind.side.bills, "B1",
               {{kind.side.paid, 400}, {"未付金额", 600}, {"settlementtype", "已付部分款"}});
        change(kind.side.bills, "B2", {{kind.side.amount, 800}, {"未付金额", 800}});
        note.click("保存");
        // Both are named and read again at once.
        EXPECT_EQ(said(), "单据 B2 的" + kind.side.amount + "已改为 800.00，" + kind.side.line_open +
                              "现为 800.00，请核对本行金额后再保存！\n单据 B1 已被其他结算单结算过，" +
                              kind.side.line_open + "现为 600.00，请核对本行金额后再保存！");
        EXPECT_EQ(lines.value(2, paid), 400);
        // The keys typed next go into the amount of the first line that the refusal names.
        note.keys("350");
        note.press(Qt::Key_Tab);
        EXPECT_EQ(lines.value(1, kind.side.payment), 350);
        save(kind, note);
        EXPECT_EQ(rows("select " + kind.side.amount + ", " + paid + ", " + kind.side.line_open + ", " +
                       kind.side.payment + " from " + kind.lines() + " order by po_no"),
                  (Rows{{1000, 400, 600, 300}, {800, 0, 800, 350}}));
        if (kind.ledger != "finance_payable") {
            EXPECT_EQ(note.value(is_receivable ? "应收金额" : "yfprice"), 1800);
        }
    }
}

// The print tells all that the note found and took: a bill discounted before, and this note's own discount
// beside its payment, so that each printed line adds up as its bill did.
TEST_P(SettlementNotes, APrintedLineShowsTheDiscountsFoundAndTaken) {
    const NoteCase kinds[] = {receivable_note, freight_note, fuel_note, parts_note, repair_note};
    for (const NoteCase& kind : kinds) {
        SCOPED_TRACE(kind.window.toStdString());
        for (const NoteCase& earlier : kinds) empty_the_books(earlier);
        given_bill(kind, "B1", 1000, {{kind.side.paid, 300}, {"已优惠总金额", 50}, {"未付金额", 650}});
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        lines.type(1, "本次优惠金额", "30");
        lines.type(1, kind.side.payment, "600");
        save(kind, note);
        EXPECT_THAT(printed_by([&] { note.click("打印"); }).toStdString(),
                    ContainsRegex("B1.*1,000.00300.0050.00650.0030.00600.00"));
    }
}

// A counterparty who owes more in all than a note's total keeps has every bill listed, and the bills that
// keep within it can be settled: only the tick that would take what the note stores past it is refused, on
// its line, naming the total and the limit.
TEST_P(SettlementNotes, BillsPastWhatANoteKeepsInAllAreListedAndOnlyTheTickPastItIsRefused) {
    const NoteCase kinds[] = {receivable_note,   freight_note,          fuel_note,       parts_note,
                              repair_note,       plain_receivable_note, plain_fuel_note, plain_parts_note,
                              plain_repair_note, toolbar_note};
    for (const NoteCase& kind : kinds) {
        SCOPED_TRACE(kind.window.toStdString());
        // A note left unsaved by the one before holds up the next of its side.
        for (const NoteCase& each : kinds) empty_the_books(each);
        for (const char* number : {"B1", "B2"}) given_bill(kind, number, to_decimal("99999999999.99"));
        given_bill(kind, "B3", 5600);
        given_bill(kind, "B4", -5000);
        given_bill(kind, "B5", 360);

        const Screen note = start_note(kind);
        EXPECT_EQ(said(), "");
        const Cells lines = lines_of(kind, note);
        ASSERT_EQ(lines.row_count(), 5);
        // A tick pays the bill, but on the freight note in the shape of a fee document the amount is typed.
        const auto settle = [&](const char* bill) {
            const int line = lines.find("po_no", bill);
            if (kind.window != toolbar_note.window) return lines.click(line, "sk");
            lines.type(line, kind.side.payment, lines.value(line, kind.side.line_open).text());
        };
        for (const char* bill : {"B3", "B4", "B5"}) settle(bill);
        EXPECT_EQ(said(), "");
        const int big = lines.find("po_no", "B1");
        settle("B1");
        EXPECT_THAT(said().toStdString(),
                    testing::MatchesRegex(".*：由“[^”]+”算出 100,000,000,959.99，超过了最多能记的 "
                                          "99,999,999,999.99，请改正“[^”]+”"));
        EXPECT_EQ(lines.value(big, kind.side.payment).decimal(), 0);
        EXPECT_EQ(lines.control().current_row(), big);
        // A typed amount stays selected, to be typed over.
        if (kind.window == toolbar_note.window) {
            note.keys("0");
            note.press(Qt::Key_Tab);
        }
        save(kind, note);
        EXPECT_EQ(rows("select " + kind.side.payment_total + " from " + kind.headers()), (Rows{{960}}));
        EXPECT_EQ(rows("select po_no from " + kind.lines() + " order by po_no"),
                  (Rows{{"B3"}, {"B4"}, {"B5"}}));
        const QScopedValueRollback leaving(standing_answer, std::optional(Answer::no));
        note.close();
        said();
    }
}

}  // namespace
