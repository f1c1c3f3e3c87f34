#include <QLabel>

#include "tests/cost/finance_office.h"

namespace {

using testing::ContainsRegex;

// One kind of fee document, and the bill that a fee of 120.50 makes of it.
struct FeeCase {
    QString window, book, kind, prefix, bill_type;
    Value owed;

    bool is_customers() const { return book.startsWith("custom"); }
    bool is_advance() const { return !book.endsWith("fy"); }
    QString table() const { return "VX_qxqp_cw_" + book; }
    QString number_column() const { return is_advance() ? "po_no" : "yw_code"; }
    QString fee() const { return is_customers() ? "customerfree" : "suppyfree"; }
    Cells line(const Screen& form) const {
        return form.cells(is_customers() ? "dw_car_cw_custom_fy_detail2" : "dw_car_cw_business_fy_detail");
    }
};

const FeeCase customer_fee{"w_car_cw_cus_fy", "custom_fy", "应收款", "KHYSK", "客户应收款", "120.50"},
    customer_refund{"w_car_cw_cus_fy", "custom_fy", "应付款", "KHYFK", "客户应付款", "-120.50"},
    customer_advance{"w_car_cw_cus_ys", "custom_ys", "客户预收款", "CHYFK", "客户预收款", "-120.50"},
    fleet_fee{"w_car_cw_bus_fy", "business_fy", "应付款", "GHSYFK", "车队应付款", "120.50"},
    fleet_refund{"w_car_cw_bus_fy", "business_fy", "应收款", "GHSYSK", "车队应收款", "-120.50"},
    prepayment{"w_car_cw_bus_yf", "business_yf", "预付款", "GYF", "预付款", "-120.50"};

class Fees : public FinanceOffice {
protected:
    Fees() {
        given("ba_car_unit_info", {{"单位编号", "D1"}, {"车属单位", "东方"}, {"地址", "石桥路"}});
        given("ba_car_purchase_info", {{"purchase_No", "K2"}, {"purchase_company", "西湖"}});
    }

    static const NoteCase& notes_for(const FeeCase& kind) {
        return kind.is_customers() ? receivable_note : freight_note;
    }

    void pick_party(const FeeCase& kind, const Screen& form, int row = 1) {
        on_dialog(kind.is_customers() ? "w_company_data_query" : "w_company_chedui_data_query",
                  [&](Screen chooser) {
                      chooser.cells(kind.is_customers() ? "" : "ddw_car_unit_chedui_query").double_click(row);
                  });
        form.click("...");
    }

    void save_fee(const Screen& form) {
        will_answer(Answer::no);
        form.click("保存");
        EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
    }

    // Saved, not audited, and still on screen.
    Screen saved_fee(const FeeCase& kind, const QString& fee = "120.50") {
        const Screen form = open(kind.window);
        if (!kind.is_advance()) form.type("szfs", kind.kind);
        pick_party(kind, form);
        kind.line(form).key_in(1, kind.fee(), fee);
        save_fee(form);
        return form;
    }

    // In a window of its own, as at another desk.
    Screen newest(const FeeCase& kind) {
        const Screen form = open(kind.window);
        on_dialog("w_query_cw_" + kind.book + "_find", [](Screen finder) { finder.press(Qt::Key_Return); });
        form.click("打开");
        return form;
    }

    Rows bills(const FeeCase& kind) {
        const SideNames& side = notes_for(kind).side;
        return rows("select company, " + side.amount + ", 未付金额, billtype from " + side.bills +
                    " order by xh");
    }

    static QString stamp(const Screen& form) {
        const auto* label = form.window().findChild<QLabel*>("st_sh");
        return label->isVisible() ? label->text().remove(' ') : "";
    }
};
ON_BOTH_DATABASES(Fees);

TEST_P(Fees, EachKindBecomesABillThatANoteSettles) {
    for (const FeeCase& kind :
         {customer_fee, customer_refund, customer_advance, fleet_fee, fleet_refund, prepayment}) {
        SCOPED_TRACE(kind.prefix.toStdString());
        const NoteCase& notes = notes_for(kind);
        empty_the_books(notes);
        db.execute("delete from " + kind.table());
        const Screen form = saved_fee(kind);
        const QString number = kind.prefix + "24030500070001";
        EXPECT_EQ(bills(kind), (Rows{{"东方", kind.owed, kind.owed, kind.bill_type}}));

        form.type("fk_date", "2024-03-08");
        form.click("审核");
        EXPECT_EQ(said(), "请先保存数据再审核！");
        will_answer(Answer::yes);
        form.click("保存");
        EXPECT_THAT(said().toStdString(), ContainsRegex("^存盘成功!是否立即审核.*审核成功！$"));
        EXPECT_EQ(
            rows("select " + kind.number_column() + ", szfs, bcje, fk_date, by_5, shr from " + kind.table()),
            (Rows{{number, kind.kind, "120.50", "2024-03-08", 1, "张三"}}));
        EXPECT_EQ(
            rows("select yw_code, settlementtype, zt from " + notes.side.bills),
            (Rows{kind.is_customers() ? Values{number, "挂账", null} : Values{number, "现金", "挂账"}}));
        for (const Screen& shown : {form, newest(kind)}) {
            EXPECT_EQ(stamp(shown), "已审核");
            EXPECT_FALSE(shown.can_click("保存") || shown.can_click("删单") || shown.can_click("审核") ||
                         shown.can_click("...") || kind.line(shown).can_edit(1, "memo"));
        }
        EXPECT_THAT(printed_by([&] { form.click("打印"); }).toStdString(),
                    ContainsRegex(number.toStdString() + ".*东方.*2024-03-08.*120.50.*合计：120.50"));
        form.click("新单");
        EXPECT_EQ(stamp(form), "");
        EXPECT_TRUE(form.value(kind.number_column()).text().endsWith("00070002"));

        const Screen note = start_note(notes);
        lines_of(notes, note).click(1, "sk");
        save(notes, note);
        note.click("审核");
        EXPECT_EQ(said(), "单据审核成功");
        EXPECT_EQ(balances(notes), (Rows{{kind.owed, 0, 0, "已付清"}}));
    }
}

// Its picker shows a payment date, but only a save takes it.
TEST_P(Fees, ANewDocumentIsSavedBeforeItsAuditAndEnterLeadsToTheSave) {
    for (const FeeCase& kind :
         {customer_fee, customer_refund, customer_advance, fleet_fee, fleet_refund, prepayment}) {
        SCOPED_TRACE(kind.prefix.toStdString());
        db.execute("delete from " + kind.table());
        const Screen form = open(kind.window);
        form.click("新单");
        if (!kind.is_advance()) form.type("szfs", kind.kind);
        pick_party(kind, form);
        kind.line(form).key_in(1, kind.fee(), "120.50");
        form.trigger("ue_sh");
        EXPECT_EQ(said(), "请先保存数据再审核！");
        EXPECT_EQ(rows("select count(*) from " + kind.table()), Rows{{0}});

        // Enter from the last field goes to the save.
        const DataWindow& line = kind.line(form).control();
        kind.line(form).key_in(1, line.item(line.tab_stops().back()).name, "末项");
        form.press(Qt::Key_Return);
        will_answer(Answer::no);
        form.press(Qt::Key_Return);
        EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
        EXPECT_EQ(rows("select count(*) from " + kind.table()), Rows{{1}});
    }
}

// An amount typed before what it depends on is refused as the clerk leaves it, by whatever key or click: the
// box sends him to the field that it names, where the kind is chosen or, for a prepayment, the party that
// brings it, and the amount waits in its cell until he comes back to it.
TEST_P(Fees, AnAmountTypedBeforeItsKindWaitsWhileTheClerkGoesToChooseIt) {
    const std::pair<const char*, std::function<void(const Screen&)>> ways[] = {
        {"Tab", [](const Screen& form) { form.press(Qt::Key_Tab); }},
        {"Shift+F6", [](const Screen& form) { form.press(Qt::Key_F6, Qt::ShiftModifier); }},
        {"a click", [](const Screen& form) { form.cells().click(1, "szfs"); }},
    };
    for (const FeeCase& kind : {customer_fee, fleet_fee, prepayment}) {
        for (const auto& [way, leave] : ways) {
            SCOPED_TRACE(kind.window.toStdString() + " by " + way);
            const Screen form = open(kind.window);
            const Cells line = kind.line(form);
            const DataWindow& header = form.cells().control();
            line.key_in(1, kind.fee(), "100");
            // Not at the first digit, where the box would take the rest.
            EXPECT_EQ(said(), "") << "while typing";
            leave(form);
            EXPECT_EQ(said(), kind.is_advance() ? "请先选择编号，收支方式随之带出！" : "请先选择收支方式！");
            EXPECT_THAT(last_message().reason.toStdString(), testing::HasSubstr("“100”还留在"));
            ASSERT_TRUE(header.is_active());
            EXPECT_EQ(header.item(header.current_item()).name, kind.is_advance() ? "gys_code" : "szfs");
            if (kind.is_advance()) {
                pick_party(kind, form);
            } else {
                form.keys(kind.kind);
                form.press(Qt::Key_Tab);
            }
            line.click(1, kind.fee());
            EXPECT_EQ(line.control().edit_text(), "100");
            form.press(Qt::Key_Tab);
            EXPECT_EQ(line.value(1, kind.fee()), 100);
            EXPECT_EQ(said(), "");
            standing_answer = Answer::no;
            form.close();
            standing_answer.reset();
            said();
        }
    }
}

// The amount that waits in its cell is shown there, and taken by whatever takes the typing. Its refusal is
// told once: every way of closing then asks the closing question over it, whether the kind is still missing
// or chosen, and only 否 drops it; 是 saves it, refused again while the kind is missing, and stored once it
// is chosen.
TEST_P(Fees, AWaitingAmountIsNeitherClosedAwayNorSavedAway) {
    const std::pair<const char*, std::function<void(const Screen&)>> closings[] = {
        {"关闭", [](const Screen& form) { form.click("关闭"); }},
        {"Alt+7", [](const Screen& form) { form.press(Qt::Key_7, Qt::AltModifier); }},
        {"the title bar", [](const Screen& form) { form.close(); }},
    };
    for (const FeeCase& kind : {customer_fee, fleet_fee, prepayment}) {
        SCOPED_TRACE(kind.window.toStdString());
        const QString first = kind.is_advance() ? "请先选择编号，收支方式随之带出！" : "请先选择收支方式！";
        const auto typed_ahead_of_the_kind = [&] {
            const Screen form = open(kind.window);
            kind.line(form).key_in(1, kind.fee(), "100");
            form.press(Qt::Key_Tab);
            EXPECT_EQ(said(), first);
            return form;
        };
        {
            const Screen dropped = typed_ahead_of_the_kind();
            will_answer(Answer::no);
            dropped.click("关闭");
            EXPECT_EQ(said(), "保存所做的改变吗?");
            EXPECT_FALSE(dropped.is_open());
        }
        const Screen form = typed_ahead_of_the_kind();
        const Cells line = kind.line(form);
        const auto waiting = [&] {
            return line.control().waiting_in(1, line.control().object().index_of(kind.fee()));
        };
        for (const auto& [way, closing] : closings) {
            SCOPED_TRACE(way);
            will_answer(Answer::cancel);
            closing(form);
            EXPECT_EQ(said(), "保存所做的改变吗?");
            EXPECT_TRUE(form.is_open());
            EXPECT_EQ(waiting(), "100");
        }
        will_answer(Answer::yes);
        form.click("关闭");
        EXPECT_EQ(said(), "保存所做的改变吗? | " + first);
        EXPECT_TRUE(form.is_open());
        if (kind.is_advance()) {
            pick_party(kind, form);
        } else {
            form.keys(kind.kind);
            form.press(Qt::Key_Tab);
        }
        EXPECT_EQ(waiting(), "100");
        for (const auto& [way, closing] : closings) {
            SCOPED_TRACE(way);
            will_answer(Answer::cancel);
            closing(form);
            EXPECT_EQ(said(), "保存所做的改变吗?");
            EXPECT_TRUE(form.is_open());
        }
        if (!kind.is_advance()) pick_party(kind, form);
        save_fee(form);
        // As read back from the books.
        EXPECT_EQ(line.value(1, kind.fee()), 100);
        form.close();
    }
}

TEST_P(Fees, TheBillFollowsFeeKindAndPartyInAnyOrderAndAStoredNumberStays) {
    const Screen form = open(customer_fee.window);
    // A line typed before the kind is refused only once the clerk leaves the cell, and Esc takes it back.
    customer_fee.line(form).key_in(1, "memo", "x");
    form.press(Qt::Key_Escape);
    EXPECT_EQ(said(), "");
    form.type("szfs", "应收款");
    customer_fee.line(form).type(1, "customerfree", "80");
    form.type("kh_code", "K1");
    save_fee(form);
    EXPECT_EQ(bills(customer_fee), (Rows{{"东方", 80, 80, "客户应收款"}}));

    form.type("fk_date", "2024-02-29");
    pick_party(customer_fee, form, 2);
    // The clerk goes on typing where the chosen party's address stands.
    form.keys("湖滨路 8 号");
    form.cells().key_in(1, "szfs", "应付款");
    save_fee(form);
    EXPECT_EQ(bills(customer_fee), (Rows{{"西湖", -80, -80, "客户应付款"}}));
    EXPECT_EQ(rows("select yw_code, khcode from vx_ysgl_receivable_main"),
              (Rows{{"KHYSK24030500070001", "K2"}}));
    EXPECT_EQ(rows("select kh_code, kh_dz from VX_qxqp_cw_custom_fy"), (Rows{{"K2", "湖滨路 8 号"}}));

    // Reopened, it keeps its payment date; a finder that is cancelled changes nothing.
    const Screen again = newest(customer_fee);
    EXPECT_EQ(stamp(again), "未审核");
    again.type("bz", "改");
    on_dialog("w_query_cw_custom_fy_find", [](Screen finder) { finder.click("取  消"); });
    will_answer(Answer::no);
    again.click("打开");
    EXPECT_EQ(said(), "保存所做的改变吗?");
    save_fee(again);
    EXPECT_EQ(rows("select yw_code, fk_date, bz from VX_qxqp_cw_custom_fy"),
              (Rows{{"KHYSK24030500070001", "2024-02-29", "改"}}));
}

// As the chooser would, or refused at once: a code that names nobody would leave the bill without a party.
TEST_P(Fees, ACodeTypedByHandNamesItsPartyOrIsRefusedAtOnce) {
    given("ba_car_repair_info", {{"repairid", "D1"}, {"repair", "永安"}});
    const struct {
        const FeeCase& kind;
        const char *code, *party;
    } cases[] = {
        {customer_fee, "k2", "西湖"},
        {customer_advance, "K1", "东方"},
        {fleet_fee, "D9", "东方"},
        {prepayment, "R9", "东方"},
    };
    for (const auto& [kind, code, party] : cases) {
        SCOPED_TRACE(kind.window.toStdString());
        const Screen form = open(kind.window);
        if (!kind.is_advance()) form.type("szfs", kind.kind);
        const QString party_code = kind.is_customers() ? "kh_code" : "gys_code";
        form.type(party_code, kind.is_customers() ? "K999" : "D1");
        EXPECT_EQ(said(), kind.is_customers()
                              ? "客户编号：没有编号为 K999 的客户，请按 … 从列表中选择"
                              : "编号：编号为 D1 的往来单位有 2 个：东方(D1)、永安(D1)，请按 … 从列表中选择");
        // The cursor stays in the code, and the keys after the message go into it.
        for (int i = 0; i < 4; ++i) form.press(Qt::Key_Backspace);
        form.keys(code);
        form.press(Qt::Key_Tab);
        EXPECT_EQ(form.value(party_code), code);
        EXPECT_EQ(form.value(kind.is_customers() ? "kh_name" : "gys_name"), party);
        kind.line(form).key_in(1, kind.fee(), "10");
        save_fee(form);
        EXPECT_EQ(rows("select company from " + notes_for(kind).side.bills + " where yw_code = ?",
                       {form.value(kind.number_column())}),
                  Rows{{party}});
    }
}

// F4 over what is being typed where the code goes looks for it as a name or code, so that a refused code is
// no dead end: the refusal's key then offers the whole register.
TEST_P(Fees, F4OverATypedTextLooksForTheCustomer) {
    given("ba_car_purchase_info", {{"purchase_No", "K3"}, {"purchase_company", "西湖宾馆"}});
    const Screen form = open(customer_fee.window);
    form.type("szfs", customer_fee.kind);
    form.cells().key_in(1, "kh_code", "宾馆");
    form.press(Qt::Key_F4);
    EXPECT_EQ(form.value("kh_code"), "K3");
    EXPECT_EQ(form.value("kh_name"), "西湖宾馆");

    form.type("kh_code", "K999");
    EXPECT_EQ(said(), "客户编号：没有编号为 K999 的客户，请按 … 从列表中选择");
    on_dialog("w_company_data_query", [](Screen chooser) {
        chooser.cells().double_click(chooser.cells().find("purchase_no", "K2"));
    });
    form.press(Qt::Key_F4);
    EXPECT_EQ(said(), "客户编号：没有名称或编号为 K999 的客户，请按 … 从列表中选择");
    EXPECT_EQ(form.value("kh_code"), "K2");
    EXPECT_EQ(form.value("kh_name"), "西湖");
}

TEST_P(Fees, DocumentsOfMixedKindsNeverShareANumber) {
    for (const FeeCase& kind : {fleet_refund, fleet_fee, fleet_fee, fleet_fee}) saved_fee(kind);
    const QStringList numbers = db.texts("select yw_code from vx_ysgl_payable_main order by xh");
    EXPECT_EQ(QSet(numbers.begin(), numbers.end()).size(), 4);
    EXPECT_EQ(db.texts("select yw_code from VX_qxqp_cw_business_fy order by xh"), numbers);

    // The payable note in the shape of a fee document shares the prepayments' prefix, not their numbers.
    saved_fee(prepayment);
    const Screen note = start_note(toolbar_note);
    lines_of(toolbar_note, note).type(1, "付款金额", "-20");
    EXPECT_EQ(save(toolbar_note, note), "GYF24030500070002");
    saved_fee(prepayment);
    EXPECT_EQ(db.texts("select po_no from VX_qxqp_cw_business_yf order by xh"),
              (QStringList{"GYF24030500070001", "GYF24030500070003"}));
}

TEST_P(Fees, ABillInSettlementKeepsItsMoney) {
    const Screen form = saved_fee(customer_fee);
    const Screen note = start_note(receivable_note);
    lines_of(receivable_note, note).type(1, "本次金额", "20");
    const QString number = save(receivable_note, note);
    standing_answer = Answer::yes;
    customer_fee.line(form).type(1, "customerfree", "10");
    form.click("保存");
    form.click("删单");
    // The refusal names the note that holds the bill, and what it takes.
    const QString held = "该单据的账款已有结算记录（结算单 " + number + "（未审核）收款 20.00），不允许";
    EXPECT_EQ(said(), held + "修改费用金额、收支方式或客户编号/客户名称！ | " + held + "删除！");

    const Screen again = newest(customer_fee);
    note.click("审核");
    EXPECT_EQ(said(), "单据审核成功");
    again.type("bz", "已收一部分");
    save_fee(again);
    // The save shows what the note has settled meanwhile. That changed the bill, not the document, which the
    // audit then signs.
    EXPECT_EQ(customer_fee.line(again).value(1, "已收金额"), 20);
    again.click("审核");
    EXPECT_EQ(said(), "审核成功！");
    EXPECT_EQ(balances(receivable_note), (Rows{{20, 0, "100.50", "已付部分款"}}));
}

// The notes read 入账类型 as how far the bill is settled: a settlement's state, or none at all, typed there
// would hide the bill from every note, open as it is.
TEST_P(Fees, AnEntryKindThatTheNotesReadAsSettledIsRefusedByName) {
    const QString state_refused =
        "入账类型不能是“%1”：这是结算单审核后账款的结算状态，记在这里结算单就再也找不到这笔账款。"
        "请填写其他入账类型，如“现金”！";
    for (const FeeCase& kind : {fleet_fee, prepayment}) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(freight_note);
        db.execute("delete from " + kind.table());
        const Screen form = open(kind.window);
        if (!kind.is_advance()) form.type("szfs", kind.kind);
        pick_party(kind, form);
        const Cells line = kind.line(form);
        line.key_in(1, kind.fee(), "400");
        for (const char* state : {"已付清", "已付部分款 "}) {
            line.type(1, "settlementtype", state);
            EXPECT_EQ(said(), state_refused.arg(QString(state).trimmed()));
            // The cursor stays in the refused field, and the next keys correct it.
            EXPECT_EQ(line.control().item(line.control().current_item()).name, "settlementtype");
        }
        line.type(1, "settlementtype", "");
        EXPECT_EQ(said(), "入账类型不能为空，请填写入账类型，如“现金”！");
        form.keys("挂账");
        form.press(Qt::Key_Tab);
        save_fee(form);

        // Nor does the save take one, whatever put it into the line.
        line.control().current().set("settlementtype", "已付清");
        form.click("保存");
        EXPECT_EQ(said(), state_refused.arg("已付清"));
        EXPECT_EQ(rows("select settlementtype from " + freight_note.side.bills), Rows{{"挂账"}});
        EXPECT_EQ(lines_of(freight_note, start_note(freight_note)).column("po_no"),
                  Values{form.value(kind.number_column())});
    }
}

// A change that the settlements refuse can be typed back: what is stored decides, and the document then saves
// and audits as it stands, with the bill still owing what the notes left of it. Where the form was already
// open while another desk's note paid part, it shows after the save what was paid, and the audit that
// follows the save signs: the note has changed the bill, not the document.
TEST_P(Fees, ARefusedChangeToASettledFeeCanBeTypedBack) {
    // The refusal names only what the window lets the clerk change, by the window's own words.
    const std::pair<const FeeCase&, const char*> cases[] = {
        {fleet_fee, "金额、收支方式、编号/名称或入账类型"},
        {customer_fee, "费用金额、收支方式或客户编号/客户名称"},
    };
    for (const bool open_meanwhile : {false, true}) {
        for (const auto& [kind, fields] : cases) {
            SCOPED_TRACE(kind.window.toStdString() + (open_meanwhile ? " open meanwhile" : ""));
            const NoteCase& notes = notes_for(kind);
            empty_the_books(notes);
            db.execute("delete from " + kind.table());
            saved_fee(kind, "300");
            std::optional<Screen> early;
            if (open_meanwhile) early = newest(kind);
            const Screen note = start_note(notes);
            lines_of(notes, note).type(1, notes.side.payment, "100.01");
            const QString number = save(notes, note);
            note.click("审核");
            EXPECT_EQ(said(), "单据审核成功");

            const Screen form = early ? *early : newest(kind);
            const Cells line = kind.line(form);
            line.type(1, kind.fee(), "250");
            form.click("保存");
            EXPECT_EQ(said(), "该单据的账款已有结算记录（结算单 " + number + " " +
                                  (kind.is_customers() ? "收款" : "付款") + " 100.01），不允许修改" + fields +
                                  "！");
            line.type(1, kind.fee(), "300");
            form.type("bz", "金额改回");
            will_answer(Answer::yes);
            form.click("保存");
            EXPECT_EQ(line.value(1, notes.side.paid), "100.01");
            EXPECT_EQ(line.value(1, "未付金额"), "199.99");
            EXPECT_THAT(said().toStdString(), ContainsRegex("^存盘成功!是否立即审核.* \\| 已?审核成功！$"));
            EXPECT_EQ(balances(notes), (Rows{{"100.01", 0, "199.99", "已付部分款"}}));
            EXPECT_EQ(rows("select bcje, bz, by_5 from " + kind.table()), (Rows{{300, "金额改回", 1}}));
        }
    }
}

// Money paid in advance has no 收支方式 to change, and a note that waits for its audit is named as waiting.
TEST_P(Fees, AnAdvanceInSettlementNamesTheNoteAndTheFieldsOfItsWindow) {
    const std::pair<const FeeCase&, const char*> cases[] = {
        {prepayment, "（未审核）付款 -100.00），不允许修改金额、编号/名称或入账类型！"},
        {customer_advance, "（未审核）收款 -100.00），不允许修改费用金额或客户编号/客户名称！"},
    };
    for (const auto& [kind, told] : cases) {
        SCOPED_TRACE(kind.window.toStdString());
        const NoteCase& notes = notes_for(kind);
        empty_the_books(notes);
        saved_fee(kind, "300");
        const Screen note = start_note(notes);
        lines_of(notes, note).type(1, notes.side.payment, "-100");
        const QString number = save(notes, note);
        const Screen form = newest(kind);
        kind.line(form).type(1, kind.fee(), "250");
        form.click("保存");
        EXPECT_EQ(said(), "该单据的账款已有结算记录（结算单 " + number + told);
    }
}

// Each desk writes only what it changed; the form that saves last then shows what the other desk stored
// beside it, and its audit tells of that before it signs.
TEST_P(Fees, AfterASaveTheFormShowsWhatAnotherDeskStoredBesideIt) {
    const Screen mine = saved_fee(fleet_fee), theirs = newest(fleet_fee);
    fleet_fee.line(theirs).type(1, "memo", "另一台");
    save_fee(theirs);
    mine.type("bz", "这一台");
    will_answer(Answer::no);
    mine.click("保存");
    // The save says so, and the clerk who has been told may audit.
    EXPECT_THAT(said().toStdString(),
                ContainsRegex(
                    "^存盘成功!"
                    "\n其他窗口或其他用户同时修改过这张单据，现已显示存盘后的全部内容，请核对。\n是否立即审核"
                    ".* \\| 存盘成功!\n其他窗口或其他用户同时修改过这张单据"));
    EXPECT_EQ(fleet_fee.line(mine).value(1, "memo"), "另一台");
    mine.click("审核");
    EXPECT_EQ(said(), "已审核成功！");
    EXPECT_EQ(rows("select bz, by_5 from " + fleet_fee.table()), (Rows{{"这一台", 1}}));
}

TEST_P(Fees, AWindowLeftOpenCannotHarmWhatAnotherDeskHasDone) {
    standing_answer = Answer::yes;
    const Screen unsaved = open(prepayment.window);
    const Screen first = saved_fee(prepayment), second = newest(prepayment), third = newest(prepayment);
    ASSERT_EQ(unsaved.value("po_no"), first.value("po_no"));
    unsaved.click("删单");
    EXPECT_EQ(said(), "真的要删除这条 '预付款登记 '吗? | 数据删除成功");
    EXPECT_EQ(bills(prepayment).size(), 1u);

    // Deleted, and its number given to the next document.
    first.click("删单");
    said();
    saved_fee(prepayment, "7");
    second.click("保存");
    second.click("删单");
    EXPECT_THAT(said().toStdString(), ContainsRegex("^数据没有修改，无法保存.*已在别处被"));
    EXPECT_EQ(second.value("bcje"), 7);

    newest(prepayment).click("审核");
    prepayment.line(third).type(1, "suppyfree", "9");
    third.click("保存");
    second.click("删单");
    EXPECT_THAT(said().toStdString(),
                ContainsRegex("^已审核成功！ . 该单已经审核，不允许修改！.*单据已审核不允许删除！$"));
    EXPECT_EQ(bills(prepayment), (Rows{{"东方", -7, -7, "预付款"}}));

    pick_party(prepayment, unsaved);
    db.execute("update ba_car_unit_info set 车属单位 = '南方'");
    unsaved.click("保存");
    EXPECT_EQ(said(), "编号 D9（东方）的基础资料已被修改或删除，请重新选择！");
    const DataWindow& header = unsaved.cells().control();
    EXPECT_EQ(header.item(header.current_item()).name, "gys_code") << "where it is chosen again";
}

TEST_P(Fees, TheFinderNarrowsByStateOrByNumberAndDays) {
    const auto given_fee = [&](const char* number, const char* date, const Value& audited) {
        given(fleet_fee.table(),
              {{"yw_code", number}, {"yw_date", *Value(date).datetime()}, {"by_5", audited}});
    };
    given_fee("A'1", "2023-01-01", 1);
    given_fee("A2", "2024-03-05 23:59", null);
    given_fee("A3", "2024-03-06", 0);
    on_dialog("w_query_cw_business_fy_find", [](Screen finder) {
        const auto listed = [&] { return finder.cells().column("yw_code"); };
        finder.fill("单据状况：", "未审核");
        EXPECT_EQ(listed(), (Values{"A3", "A2"}));
        finder.click("检索");
        EXPECT_EQ(listed(), Values{"A2"});
        finder.fill("单据状况：", "未审核");
        EXPECT_EQ(listed(), (Values{"A3", "A2"}));
        finder.fill("单据状况：", "所有状态");
        EXPECT_EQ(listed().size(), 3u);
        finder.fill("单据日期从:", "2023-01-01");
        finder.fill("单号：", "'");
        finder.click("检索");
        finder.click("确 定");
    });
    const Screen form = open(fleet_fee.window);
    form.click("打开");
    EXPECT_EQ(form.value("yw_code"), "A'1");
}

TEST_P(Fees, TheCreditorChooserOffersEachKindOfParty) {
    for (const char* name : {"宏达", "永安"})
        given("ba_car_repair_info", {{"repairID", name}, {"repair", name}});
    on_dialog("w_company_chedui_data_query", [](Screen chooser) {
        chooser.click("汽车修理厂");
        chooser.cells("dw_condone").key_in(1, "onecond", "安");
        chooser.click("选择返回");
    });
    const Screen form = open(prepayment.window);
    form.click("...");
    EXPECT_EQ(prepayment.line(form).value(1, "company"), "永安");
}

// F4 over part of a creditor's name or code opens the chooser on those whose name or code holds it.
TEST_P(Fees, F4OverTypedTextOpensOnTheCreditorsThatHoldIt) {
    given("ba_car_unit_info", {{"单位编号", "D2"}, {"车属单位", "西溪"}});
    for (const FeeCase& kind : {fleet_fee, prepayment}) {
        SCOPED_TRACE(kind.window.toStdString());
        const Screen form = open(kind.window);
        if (!kind.is_advance()) form.type("szfs", kind.kind);
        for (const auto& [typed, code] : {std::pair("西", "D2"), {"d9", "D9"}}) {
            on_dialog("w_company_chedui_data_query", [code](Screen chooser) {
                EXPECT_EQ(chooser.cells("ddw_car_unit_chedui_query").column("单位编号"), Values{code});
                chooser.click("选择返回");
            });
            form.cells().key_in(1, "gys_code", typed);
            form.press(Qt::Key_F4);
            EXPECT_EQ(form.value("gys_code"), code);
        }
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

TEST_P(Fees, TheReportsAgreeWithTheBillsAndAdvancesAreNoProfit) {
    given_bill(receivable_note, "B1", 5000);
    given_bill(freight_note, "B1", 3000);
    for (const auto& [kind, fee] :
         {std::pair(customer_advance, "1250"), {prepayment, "500"}, {fleet_fee, "0.05"}})
        saved_fee(kind, fee).click("审核");
    given_note(receivable_note, "N1", {{"yw_date", db.now()}});
    said();

    const struct {
        const char *window, *view, *total, *expected;
    } views[] = {
        {"w_car_cw_bus_yf_report", "预付款明细", "suppyfree_total", "500"},
        {"w_car_cw_bus_yf_report", "应付账款总账明细", "未付金额_total", "2500.05"},
        {"w_car_cw_bus_yf_report", "应付费用录入明细", "suppyfree_total", "500.05"},
        {"w_car_cw_bus_ys_report", "预收款明细", "customerfree_total", "1250"},
        {"w_car_cw_bus_ys_report", "应收账款明细", "未付金额_total", "3750"},
        {"w_car_cw_bus_ys_report", "实收账款明细", "本次金额_total", "10"},
    };
    for (const auto& [window, view, total, expected] : views) {
        const Screen report = open(window);
        report.window().findChild<QComboBox*>()->setCurrentText(view);
        report.click("检索");
        EXPECT_EQ(report.cells().control().total(total), expected) << view;
        report.fill("至", "2024-03-04");
        report.fill("日期从", "2024-03-01");
        report.click("检索");
        EXPECT_EQ(report.cells().row_count(), 0) << view;
    }
    const Screen totals = open("w_car_cw_mouth_yunfei_total_list");
    totals.click("检索");
    EXPECT_EQ(totals.value("compute_1"), "1999.95");
}

TEST_P(Fees, TheToolbarNoteSettlesOnceWhatItShows) {
    const NoteCase& kind = toolbar_note;
    for (const char* bill : {"B1", "B2"}) given_bill(kind, bill, 100);
    const Screen note = start_note(kind);
    const Cells lines = lines_of(kind, note);
    lines.type(1, "付款金额", "101");
    lines.type(1, "本次优惠金额", "5");
    note.click("保存");
    EXPECT_EQ(said(),
              "实付金额大于未付金额，请输入正确实付金额！\n单据编号：B2，未付金额 100.00，付款金额 "
              "101.00，本次优惠金额 "
              "0.00 | 实付金额'' 字段不能为空!");
    lines.type(1, "付款金额", "40");
    EXPECT_EQ(save(kind, note), "GYF24030500070001");
    const Screen late = open_note(kind, "MOD", "GYF24030500070001");
    EXPECT_FALSE(open_note(kind, "SHOW", "GYF24030500070001").can_click("审核"));

    // Another note pays meanwhile, and the amount is changed without saving.
    change(payable.bills, "B2", {{"已付金额", 30}, {"未付金额", 70}});
    note.click("审核");
    note.type("settlekind", "现金");
    lines.type(1, "付款金额", "66");
    note.click("审核");
    EXPECT_THAT(said().toStdString(),
                ContainsRegex("^请先选择收支方式！ . 单据 B2 已被其他结算单结算过，未付金额现为 70.00"));
    EXPECT_EQ(stamp(note), "");
    lines.key_in(1, "付款金额", "65");
    note.click("审核");
    late.type("settlekind", "现金");
    late.click("审核");
    EXPECT_EQ(said(), "已审核成功！ | 该单据已经审核，无需再审核");
    EXPECT_EQ(balances(kind), (Rows{{null, null, 100, "挂账"}, {95, 5, 0, "已付清"}}));
    // The line keeps what the note found of B2, as the refusal showed it, and what it took.
    EXPECT_EQ(rows("select sfprice, checkman, 已结金额, 未付金额, 付款金额 from vx_finance_payable_main, "
                   "vx_finance_payable_detail"),
              (Rows{{65, "clerk", 30, 70, 65}}));

    const Screen again = open(kind.window);
    on_dialog("w_query_cw_business_yf_find", [](Screen finder) { finder.click("确 定"); });
    again.click("打开");
    EXPECT_EQ(stamp(again), "已审核");
    EXPECT_FALSE(again.can_click("保存") || again.can_click("删单"));
}

TEST_P(Fees, TheToolbarNoteShowsItselfAsStoredWhenItsAuditIsRefused) {
    given_bill(toolbar_note, "B1", "650.75");
    const Screen note = start_note(toolbar_note);
    const Cells lines = lines_of(toolbar_note, note);
    note.type("settlekind", "现金");
    lines.type(1, "付款金额", "650.75");
    const QString number = save(toolbar_note, note);
    open_note(freight_note, "MOD", number).click("审核");
    note.click("审核");
    EXPECT_EQ(said(), "单据审核成功 | 该单据已经审核，无需再审核");
    EXPECT_EQ(stamp(note), "已审核");
    EXPECT_EQ(lines.value(1, "未付金额"), "650.75");
    EXPECT_EQ(lines.value(1, "付款金额"), "650.75");
}

TEST_P(Fees, TheToolbarNoteIsNotAuditedOverAnAmountThatItHasJustRefused) {
    const NoteCase& kind = toolbar_note;
    for (const char* bill : {"B1", "B2"}) given_bill(kind, bill, 100);
    const Screen note = start_note(kind);
    const Cells lines = lines_of(kind, note);
    note.type("settlekind", "现金");
    for (const int row : {1, 2}) lines.type(row, "付款金额", "40");
    save(kind, note);
    for (const char* mistyped : {"6O", "600"}) {
        lines.key_in(1, "付款金额", mistyped);
        note.click("审核");
        EXPECT_EQ(stamp(note), "") << mistyped;
    }
    lines.key_in(1, "付款金额", "60");
    note.click("审核");
    EXPECT_EQ(said(),
              "付款金额：请输入正确的数字 | "
              "实付金额大于未付金额，请输入正确实付金额！\n单据编号：B2，未付金额 100.00，"
              "付款金额 600.00，本次优惠金额 0.00 | 已审核成功！");
    EXPECT_EQ(balances(kind), (Rows{{40, 0, 60, "已付部分款"}, {60, 0, 40, "已付部分款"}}));
}

}  // namespace
