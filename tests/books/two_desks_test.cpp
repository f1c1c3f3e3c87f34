#include <QListWidget>
#include <future>
#include <thread>

#include "cost/settlement/settlement_rules.h"
#include "host/session/accounts.h"
#include "plan/dispatch/dispatch_rules.h"
#include "plan/orders/order_rules.h"
#include "plan/returns/audit_rules.h"
#include "runtime/value/clock.h"
#include "tests/accessory/stock_office.h"
#include "tests/books/books_office.h"

namespace {

using Act = std::function<Outcome(Database&)>;

class TwoDesks : public WithStock<BooksOffice> {
protected:
    // The other desk does `winner` and stops just before its commit. Meanwhile this desk starts `latecomer`,
    // which must not get past it on what was true before.
    void race(const Act& winner, const std::function<void()>& latecomer) {
        std::promise<void> at_commit;
        other.before_statement = [&](const QString& sql) {
            if (sql != "commit") return;
            at_commit.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        };
        std::future<Outcome> won = std::async(std::launch::async, winner, std::ref(other));
        EXPECT_EQ(at_commit.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
        latecomer();
        EXPECT_TRUE(won.get());
        other.before_statement = nullptr;
    }

    // What the loser is told.
    QString refusal_in_race(const Act& winner, const Act& loser) {
        Outcome lost;
        race(winner, [&] { lost = loser(db); });
        EXPECT_FALSE(lost);
        return lost.refusal.text + lost.reason;
    }

    static Act audit_note(const QString& number) {
        return [=](Database& desk) {
            return cost::audit_note(desk, cost::freight_payable_ledger, cost::NoteStyle::with_discounts,
                                    current_user(), number);
        };
    }

    static Outcome audit_trip(Database& desk) { return plan::audit_report(desk, current_user(), "DB1"); }
    static Outcome reverse_trip(Database& desk) { return plan::reverse_report_audit(desk, "DB1"); }

    // An order typed into a new 客户订单 and saved there, the form still open on it.
    Screen saved_new_order() {
        const Screen form = open("w_car_plan_register", s_open{.s_event = "ADD"});
        form.type("chartered_company", "东方旅行社");
        form.type("driver_line", "黄山");
        form.type("totalmoney", "2100");
        form.click("保存");
        said();
        return form;
    }

    // The canteen's holder 李娜 (000007), of 办公室 (01) and 职员 (02).
    void given_holder() {
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_userkind",
              {{"userkindid", "02"}, {"userkindname", "职员"}, {"pay_user", 1}, {"pay_depart", 0}});
        given("BA_user",
              {{"userid", "000007"}, {"username", "李娜"}, {"deptid", "01"}, {"userkindid", "02"}});
    }

    // 基础资料维护 standing on one of its tables.
    Screen master_table(const QString& caption) {
        const Screen window = open("w_basic_car_info_wh");
        auto* kinds = window.window().findChild<QListWidget*>({}, Qt::FindDirectChildrenOnly);
        kinds->setCurrentItem(kinds->findItems(caption, Qt::MatchExactly).first());
        settle();
        return window;
    }

    // A fee document saved once by its window, of 120.50 on its first line, and how each desk finds it.
    std::function<Screen()> fee_document(const char* window, const char* book, const char* kind) {
        const bool of_customers = QString(book).startsWith("custom");
        const Screen form = open(window);
        if (*kind) form.type("szfs", kind);
        on_dialog(of_customers ? "w_company_data_query" : "w_company_chedui_data_query", [=](Screen chooser) {
            chooser.cells(of_customers ? "" : "ddw_car_unit_chedui_query").double_click(1);
        });
        form.click("...");
        form.cells(of_customers ? "dw_car_cw_custom_fy_detail2" : "dw_car_cw_business_fy_detail")
            .key_in(1, of_customers ? "customerfree" : "suppyfree", "120.50");
        form.click("保存");
        EXPECT_TRUE(said().startsWith("存盘成功!")) << window;
        form.close();
        return [=, this] {
            const Screen found = open(window);
            on_dialog(QString("w_query_cw_") + book + "_find",
                      [](Screen finder) { finder.press(Qt::Key_Return); });
            found.click("打开");
            return found;
        };
    }

    Rows paid_and_open(const QString& bill) {
        return rows("select 已付金额, 未付金额 from vx_ysgl_payable_main where yw_code = ?", {bill});
    }

    Database other{scratch.location()};
};
ON_BOTH_DATABASES(TwoDesks);

TEST_P(TwoDesks, AuditTheSameOrderTripOrNoteOnlyOnce) {
    const Act audit_order = [](Database& desk) { return plan::audit_order(desk, current_user(), "DD2"); };
    EXPECT_EQ(refusal_in_race(audit_order, audit_order), "该单据已经审核，无需再审核");
    EXPECT_EQ(rows("select yw_code from vx_ysgl_receivable_main"), Rows{{"DD2"}});

    EXPECT_EQ(refusal_in_race(audit_trip, audit_trip), "单据已审核不允许审核");
    EXPECT_EQ(balances(), (Values{"800.30", 50, 5}));
    EXPECT_EQ(paid_and_open("DB1"), (Rows{{0, 800}}));

    given_note("YF1", {"B1"}, 40);
    EXPECT_EQ(refusal_in_race(audit_note("YF1"), audit_note("YF1")), "该单据已经审核，无需再审核");
    EXPECT_EQ(paid_and_open("B1"), (Rows{{40, 60}}));
}

TEST_P(TwoDesks, DispatchTheSameOrderOnlyOnce) {
    DataStore theirs("dw_car_dispatch_detail1");
    theirs.set_database(other);
    theirs.insert_row().set(
        {{"yw_code", "DB9"}, {"plan_code", "DD3"}, {"cp", "浙A3"}, {"cc_state", "已出车"}});
    const Screen mine = open_document("w_car_dispatch_register1", "ADD", "DD3");
    mine.cells().click(2, "xz");

    race([&](Database& desk) { return plan::dispatch_order(desk, "DD3", theirs); },
         [&] { mine.click("保存"); });
    EXPECT_EQ(said(), "此单已进行过调度，不需要重复调度!");
    EXPECT_EQ(vehicle_states(), (QStringList{"出车", "可用", "出车"}));
}

// 撤销 pressed for one order at two desks takes its trips back once: the second desk is told that the order
// has no vehicles now, and its vehicle is not released twice.
TEST_P(TwoDesks, UndoTheSameDispatchOnlyOnce) {
    given_order("DD8", {{"checkstates", "Y"}, {"state", "已调度"}});
    given_trip("DB8", "DD8", "浙A3");
    const Screen list = open_list_at("w_car_dispatch_register_list", "DD8");
    standing_answer = Answer::yes;
    race([](Database& desk) { return plan::undo_dispatch(desk, "DD8"); }, [&] { list.click("撤销"); });
    EXPECT_EQ(said(), "该单据未分配，无法撤销！");
    EXPECT_EQ(rows("select count(*) from vx_car_Vehicle_management where plan_code = 'DD8'"), Rows{{0}});
    EXPECT_EQ(vehicle_states(), (QStringList{"出车", "可用", "可用"}));
}

// Ticked at two desks for two orders, one vehicle goes out on one trip: the second desk is told which.
TEST_P(TwoDesks, SendOneVehicleOutOnlyOnce) {
    given_order("DD4", {{"checkstates", "Y"}});
    const Screen mine = open_document("w_car_dispatch_register1", "ADD", "DD3");
    const Value plate = mine.cells().value(2, "车牌号码");
    mine.cells().click(2, "xz");
    DataStore theirs("dw_car_dispatch_detail1");
    theirs.set_database(other);
    theirs.insert_row().set(
        {{"yw_code", "DB9"}, {"plan_code", "DD4"}, {"cp", plate}, {"cc_state", "已出车"}});

    race([&](Database& desk) { return plan::dispatch_order(desk, "DD4", theirs); },
         [&] { mine.click("保存"); });
    EXPECT_EQ(said(), "车辆 " + plate.text() + " 已由派车单 DB9 出车，尚未回车，不能再调度！");
    EXPECT_EQ(rows("select yw_code, plan_code from vx_car_Vehicle_management where cp = ?", {plate}),
              (Rows{{"DB9", "DD4"}}));
    EXPECT_EQ(rows("select state from vx_car_sendplan_main where yw_code = 'DD3'"), Rows{{"未分配"}});
}

TEST_P(TwoDesks, PayOneBillFromTwoNotesOnlyAsFarAsItIsOpen) {
    for (const char* note : {"YF1", "YF2"}) given_note(note, {"B1"}, 45);
    race(audit_note("YF1"), [&] { EXPECT_TRUE(audit_note("YF2")(db)); });
    EXPECT_EQ(paid_and_open("B1"), (Rows{{90, 10}}));

    given_note("YF3", {"B1"}, 10);
    given_note("YF4", {"B2", "B1"}, 10);
    EXPECT_TRUE(
        refusal_in_race(audit_note("YF3"), audit_note("YF4")).contains("单据编号：B1，未付金额 0.00"));
    EXPECT_EQ(paid_and_open("B1"), (Rows{{100, 0}}));
    EXPECT_EQ(paid_and_open("B2"), (Rows{{null, 100}}));
}

// Another desk's note pays part of a bill while this desk saves a note over it for an amount that still fits:
// the line is not stored as it stood before, but reads the bill again, and is stored as the books then held
// it.
TEST_P(TwoDesks, ANoteSavedWhileAnotherSettlesItsBillStoresTheBillAsItFoundIt) {
    const Screen note = open_document("w_finance_payable_main2", "ADD");
    note.type("company", "一队");
    const Cells lines = note.cells("dw_finance_payable_detail");
    ASSERT_EQ(lines.value(2, "po_no"), "B1");
    lines.type(2, "付款金额", "50");
    given_note("YF1", {"B1"}, 40);
    race(audit_note("YF1"), [&] { note.click("保存"); });
    EXPECT_EQ(said(), "单据 B1 已被其他结算单结算过，未付金额现为 60.00，请核对本行金额后再保存！");
    EXPECT_EQ(lines.value(2, "已结金额"), 40);
    will_answer(Answer::no);
    note.click("保存");
    EXPECT_THAT(said().toStdString(), testing::EndsWith("存盘成功!"));
    EXPECT_EQ(
        rows("select 已结金额, 未付金额, 付款金额 from vx_finance_payable_detail where yw_code <> 'YF1'"),
        (Rows{{40, 60, 50}}));
}

TEST_P(TwoDesks, EitherReverseATripOrSettleItsBill) {
    ASSERT_TRUE(audit_trip(db));
    given_note("YF1", {"DB1"}, 500);
    EXPECT_EQ(reverse_trip(db).refusal.text, "结算单 YF1 还未审核，其中有本单的账款，不允许反审核！");

    // A bill of the same number that another fleet is owed is not this note's to pay.
    change("vx_ysgl_payable_main", "DB1", {{"company", "二队"}});
    EXPECT_FALSE(audit_note("YF1")(db));
    change("vx_ysgl_payable_main", "DB1", {{"company", "一队"}});

    EXPECT_EQ(refusal_in_race(audit_note("YF1"), reverse_trip), "已有付款金额，不允许反审核");
    EXPECT_EQ(paid_and_open("DB1"), (Rows{{500, 300}}));
}

TEST_P(TwoDesks, NeverShareADocumentNumber) {
    pinned_random = [](int) { return 77; };
    const Screen mine = open_document("w_car_dispatch_register", "ADD");
    for (const char* column : {"unit", "cp"}) mine.type(column, "一队");
    mine.type("driver", "李军");
    mine.cells("dw_car_plan_list").click(2, "zt");
    const Act take_the_same_number = [](Database& desk) {
        return desk.transact([&] {
            desk.insert("vx_car_dispatch_main", {{"yw_code", "DD2403050077"}});
            return done();
        });
    };
    race(take_the_same_number, [&] { mine.click("保存"); });
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select m.yw_code, d.yw_code from vx_car_dispatch_main m, vx_car_dispatch_detail d where "
                   "m.cp = '一队'"),
              (Rows{{"DD2403050078", "DD2403050078"}}));

    QString theirs, ours;
    race([&](Database& desk) { return theirs = f_getorder("财务管理", "CW", desk), done(); },
         [&] { ours = f_getorder("财务管理", "CW"); });
    EXPECT_EQ((QStringList{theirs, ours}), (QStringList{"CW2403050001", "CW2403050002"}));
}

// Each desk corrects its own fuel line of one report, minutes apart. Every save stamps the rows with its time
// and works out the trip's costs from the stored rows: neither is a correction of the other desk's, so the
// second save stands, with the costs of both, and the audit charges the card and raises the bills to the
// cent.
TEST_P(TwoDesks, TwoCorrectionsOfOneReportAddUpToTheCostsOfBoth) {
    standing_answer = Answer::no;
    const Screen first = open_report("w_car_return_account2"), second = open_report("w_car_return_account2");
    first.cells(fuel_grid).type(1, "beforeprice", "250");
    first.click("保存");
    pinned_clock = DateTime(QDate(2024, 3, 5), QTime(14, 30, 0));
    second.cells(fuel_grid).type(2, "beforeprice", "350.5");
    second.type("car_wash", "20");
    second.click("保存");
    EXPECT_EQ(
        said(),
        "存盘成功! | 存盘成功!\n其他窗口或其他用户同时修改过这张单据，现已显示存盘后的全部内容，请核对。");
    EXPECT_EQ(stored("car_wash, oil_price, totalmoney"), (Values{20, "600.50", "1,435.50"}));
    EXPECT_EQ(second.cells(fuel_grid).column("price"), (Values{250, "350.50"}));
    EXPECT_EQ(second.value("totalmoney"), "1,435.50");

    open_report("w_car_return_account_check").click("审核");
    EXPECT_EQ(said(), "审核成功！");
    EXPECT_EQ(balances(), (Values{"750.30", 50, 5}));
    EXPECT_EQ(rows("select company, 应付金额 from vx_ysgl_payable_main where yw_code = 'DB1' or by_1 = 'DB1' "
                   "order by 应付金额"),
              (Rows{{"城北", "350.50"}, {"一队", 800}}));
}

// The total of a goods document adds up its fees as stored: each desk's fee counts, and neither is refused
// for the total that the other's changed.
TEST_P(TwoDesks, TwoDesksFeesOfOneGoodsDocumentAddUpInItsTotal) {
    standing_answer = Answer::no;
    given_stock_master_data();
    given_goods(goods_in, "CG1", {{"滤芯P1", 2, 1}});
    const Screen first = open_found(goods_in.window, "CG1"), second = open_found(goods_in.window, "CG1");
    first.type("装卸费", "100");
    first.click("保存");
    second.type("仓储费", "50.5");
    second.click("保存");
    EXPECT_THAT(
        said().toStdString(),
        testing::ContainsRegex(
            "^存盘成功!是否立即审核采购入库.* \\| 存盘成功!\n其他窗口或其他用户同时修改过这张单据，现已"
            "显示存盘后的全部内容，请核对。\n是否立即审核采购入库"));
    EXPECT_EQ(rows("select 装卸费, 仓储费, totalmoney from vx_boutique_storage_main"),
              (Rows{{100, "50.50", "150.50"}}));
    EXPECT_EQ(second.value("totalmoney"), "150.50");
}

// A cell of a document as a form shows it: a field of the header, or a line's cell in that grid.
struct Cell {
    QString column;
    QString grid = {};
    int line = 1;

    void type(const Screen& form, const QString& text) const {
        if (grid.isEmpty())
            form.type(column, text);
        else
            form.cells(grid).type(line, column, text);
    }
    const DataWindow& shown(const Screen& form) const {
        return grid.isEmpty() ? form.cells().control() : form.cells(grid).control();
    }
};

// An amount that the save works out from both desks' cells, each within its field, may pass what its own
// field keeps: it is refused by its line and field, naming what it comes from and the limit, nothing is
// stored, and the cursor goes to the cell of those that this desk changed. Neither left to the server's
// "金额超出范围", nor stored past what any field can show.
TEST_P(TwoDesks, AnAmountWorkedOutFromBothDesksPastItsFieldIsRefusedByName) {
    standing_answer = Answer::no;
    given_stock_master_data();
    given_return("TH1", {{"P1", 2}});
    given_goods(goods_in, "CG1", {{"滤芯P1", 2, 1}});
    const struct {
        const char *window, *number, *grid;
        const char *theirs, *their_value, *mine, *my_value;
        QString refusal;
        const char* mended_in;
        QString stored;
    } cases[] = {
        {return_window, "TH1", return_grid, "sl", "1000000000", "dj", "1000000",
         "第1行，金额：由“数量”和“单价”算出 1,000,000,000,000,000.00，超过了最多能记的 99,999,999,999.99，"
         "请改正后再保存",
         "dj", "select sl, dj, je from vx_boutique_return_detail"},
        {goods_in.window, "CG1", "", "装卸费", "99999999999", "仓储费", "50.5",
         "合计金额：由“装卸费”、“仓储费”、“运输费”和“其他费用”算出 100,000,000,049.50，超过了最多能记的 "
         "99,999,999,999.99，请改正后再保存",
         "仓储费", "select 装卸费, 仓储费, totalmoney from vx_boutique_storage_main"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const Screen first = open_found(c.window, c.number), second = open_found(c.window, c.number);
        const Cell theirs{c.theirs, c.grid}, mine{c.mine, c.grid};
        theirs.type(first, c.their_value);
        first.click("保存");
        said();
        const Rows stored = rows(c.stored);
        mine.type(second, c.my_value);
        second.click("保存");
        said();
        EXPECT_EQ(last_message().reason, c.refusal);
        EXPECT_EQ(rows(c.stored), stored);
        const DataWindow& refused = mine.shown(second);
        EXPECT_EQ(refused.item(refused.current_item()).name, c.mended_in);
        first.close();
        second.close();
        said();
    }
}

// Two desks that correct one document: what the first desk corrects, what the second corrects in another
// cell, and then the cell that both correct.
struct TwoCorrections {
    const char* family;
    std::function<Screen()> open;  // The same stored document, at a desk of its own.
    Cell theirs;
    QString their_value;
    Cell mine;
    QString my_value;
    QString stored;  // Those two cells, as the books keep them.
    Rows both;       // With both desks' corrections.
    Cell same;
    QString first_value, second_value;
    QString refusal;  // What the second desk is told of the first desk's value in that cell.
    QString save = "保存";
};

// A save that another desk's change to another cell of the document stands in the way of would lose the
// clerk's correction, or bring him back to type it again: each desk's own cells are stored, and the form
// that saves second shows both and says so. The same cell is refused by its name, its line, and what the
// other desk put there, and the cursor goes to it.
TEST_P(TwoDesks, EveryFamilyStoresBothDesksCellsAndRefusesTheSameCellByName) {
    standing_answer = Answer::no;
    given_stock_master_data();
    given_goods(goods_in, "CG1", {{"滤芯P1", 2, 1}});
    given_goods(goods_out, "XS1", {{"滤芯P1", 2, 1}});
    given_return("TH1", {{"P1", 2}});
    given("vx_wages_settlement_main", {{"yw_code", "GZ1"}, {"yw_date", db.now()}, {"totalmoney", 3000}});
    given("vx_wages_settlement_detail",
          {{"yw_code", "GZ1"}, {"code", "000001"}, {"driver", "王建华"}, {"奖励", 60}, {"实发工资", 3000}});
    given("vx_ysgl_driver_leave", {{"yw_code", "000041"}, {"yw_date", db.now()}, {"driver", "王五"}});
    given("vx_ysgl_driver_overtime", {{"yw_code", "000042"}, {"yw_date", db.now()}, {"driver", "王五"}});
    for (const char* advance : {"ZC1", "ZC2"})
        given("Table_车主预支登记表", {{"预支单号", advance},
                                       {"预支时间", db.now()},
                                       {"车牌号", "浙A1"},
                                       {"驾驶员", "李军"},
                                       {"预支金额", 1000},
                                       {"当前余额", 1000}});
    given("Table_车主报销记录表", {{"报销单号", "BX1"},
                                   {"预支单号", "ZC1"},
                                   {"报销时间", db.now()},
                                   {"车牌号", "浙A1"},
                                   {"当前余额", 1000},
                                   {"报销金额", 100},
                                   {"预支结余", 900}});
    for (const QString word : {"income", "expenditure"}) {
        given("vx_other_" + word + "_info", {{word, "年检"}});
        given("vx_other_" + word + "_main", {{"yw_code", "QT1"},
                                             {"yw_date", db.now()},
                                             {"costitem", "年检"},
                                             {"cp", "浙A1"},
                                             {"price", 100}});
    }
    given_note("YF1", {"B1"}, 40);
    given_repair_bill("B3");
    given_note("YF4", {"B2", "B3"}, 10);
    db.execute("update vx_finance_payable_detail set 未付金额 = 100 where yw_code in ('YF1', 'YF4')");
    given_holder();
    given("table_工资项目设置表", {{"code", "000001"}, {"driver", "李军"}, {"基本工资", 3000}});
    given("ba_car_driver_info",
          {{"code", "000009"}, {"driver", "赵六"}, {"department", "一队"}, {"driver_car", "A1"}});
    given("BA_eaterys", {{"eatery_id", "01"}, {"eatery_name", "一食堂"}});
    given("BA_machine", {{"machine_id", "01"}, {"machine_name", "一号机"}, {"eatery_id", "01"}});
    given("BA_repasts", {{"repastid", "01"}, {"repastname", "早餐"}});

    const auto opened = [this](const char* window, const char* number) {
        return
            [=, this] { return open(window, s_open{.s_event = "MOD", .ywcode = number, .ddcode = "DD1"}); };
    };
    const auto master_table = [this](const char* caption) {
        return [=, this] { return this->master_table(caption); };
    };
    const Cell customer_fee{"customerfree", "dw_car_cw_custom_fy_detail2"},
        creditor_fee{"suppyfree", "dw_car_cw_business_fy_detail"};
    const auto fee_row = [&](const char* family, const char* window, const char* book, const char* kind,
                             const Cell& amount, const QString& caption, const QString& line) {
        return TwoCorrections{family,
                              fee_document(window, book, kind),
                              {"bz"},
                              "改了备注",
                              amount,
                              "175",
                              QString("select bz, bcje from VX_qxqp_cw_") + book,
                              Rows{{"改了备注", 175}},
                              amount,
                              "180",
                              "190",
                              "第1行（" + line + "）的“" + caption + "”已在别处被改为 180.00"};
    };
    // One desk changes a line's quantity, the other the header's note; then both the same quantity.
    const auto goods_row = [&](const char* family, const GoodsKind& kind, const char* number) {
        return TwoCorrections{family,
                              [=, this] { return open_found(kind.window, number); },
                              {"sl", kind.grid},
                              "250",
                              {"memo"},
                              "改了备注",
                              QString("select sl, memo from %1 d, %2 m").arg(kind.lines, kind.header),
                              Rows{{250, "改了备注"}},
                              {"sl", kind.grid},
                              "300",
                              "350",
                              "第1行（滤芯P1）的“数量”已在别处被改为 300"};
    };
    const TwoCorrections families[] = {
        fee_row("客户费用登记", "w_car_cw_cus_fy", "custom_fy", "应收款", customer_fee, "费用金额",
                "KHYSK24030500070001"),
        fee_row("客户预收款", "w_car_cw_cus_ys", "custom_ys", "", customer_fee, "费用金额",
                "CHYFK24030500070001"),
        fee_row("应付费用", "w_car_cw_bus_fy", "business_fy", "应付款", creditor_fee, "金额",
                "GHSYFK24030500070001"),
        fee_row("预付款登记", "w_car_cw_bus_yf", "business_yf", "", creditor_fee, "金额",
                "GYF24030500070001"),
        goods_row("采购入库", goods_in, "CG1"),
        {"采购入库的费用",
         [this] { return open_found(goods_in.window, "CG1"); },
         {"sl", goods_in.grid},
         "20",
         {"仓储费"},
         "50",
         "select sl, 仓储费 from vx_boutique_storage_detail d, vx_boutique_storage_main m",
         Rows{{20, 50}},
         {"仓储费"},
         "60",
         "70",
         "“仓储费”已在别处被改为 60.00"},
        goods_row("销售出库", goods_out, "XS1"),
        {"精品采购退货",
         [this] { return open_found(return_window, "TH1"); },
         {"sl", return_grid},
         "3",
         {"memo"},
         "改了备注",
         "select sl, memo from vx_boutique_return_detail d, vx_boutique_return_main m",
         Rows{{3, "改了备注"}},
         {"sl", return_grid},
         "1",
         "4",
         "第1行（P1）的“数量”已在别处被改为 1"},
        // The same line after the row above: 1 at 10.00. Its 金额 is the stored 数量 times the stored 单价.
        {"精品采购退货的同一行",
         [this] { return open_found(return_window, "TH1"); },
         {"sl", return_grid},
         "3",
         {"dj", return_grid},
         "12",
         "select sl, dj, je, totalmoney from vx_boutique_return_detail d, vx_boutique_return_main m",
         Rows{{3, 12, 36, 36}},
         {"dj", return_grid},
         "13",
         "14",
         "第1行（P1）的“单价”已在别处被改为 13.00"},
        {"工资结算",
         opened("w_wages_settlement_register", "GZ1"),
         {"memo"},
         "改了备注",
         {"奖励", "dw_wages_settlement_detail"},
         "70",
         "select m.memo, 奖励 from vx_wages_settlement_main m, vx_wages_settlement_detail d",
         Rows{{"改了备注", 70}},
         {"奖励", "dw_wages_settlement_detail"},
         "90",
         "80",
         "第1行（王建华）的“奖励”已在别处被改为 90.00"},
        // The same line after the row above: 奖励 90 and 实发工资 3030. Each desk's part moves the net pay
        // that the other stored; a net pay that both type is the clerk's own.
        {"工资结算的同一行",
         opened("w_wages_settlement_register", "GZ1"),
         {"奖励", "dw_wages_settlement_detail"},
         "70",
         {"借支欠款", "dw_wages_settlement_detail"},
         "50",
         "select 奖励, 借支欠款, 实发工资 from vx_wages_settlement_detail",
         Rows{{70, 50, 2960}},
         {"实发工资", "dw_wages_settlement_detail"},
         "3100",
         "3200",
         "第1行（王建华）的“实发工资”已在别处被改为 3100.00"},
        {"客户订单",
         opened("w_car_plan_register", "DD2"),
         {"memo"},
         "早八点",
         {"totalmoney"},
         "6000",
         "select memo, totalmoney from vx_car_sendplan_main where yw_code = 'DD2'",
         Rows{{"早八点", 6000}},
         {"memo"},
         "晚八点",
         "午后",
         "“备注”已在别处被改为 晚八点"},
        {"回车报账",
         opened("w_car_return_account2", "DB1"),
         {"car_wash"},
         "20",
         {"beforeprice", fuel_grid},
         "250",
         "select v.car_wash, g.price from vx_car_Vehicle_management v, vx_car_gas_register g where v.yw_code "
         "= "
         "'DB1' and g.xh = (select min(xh) from vx_car_gas_register)",
         Rows{{20, 250}},
         {"beforeprice", fuel_grid},
         "260",
         "270",
         "第1行（城北）的“单价”已在别处被改为 260.00"},
        {"请假管理",
         opened("w_car_leave_register_add", "000041"),
         {"memo"},
         "改了备注",
         {"debitprice"},
         "50",
         "select memo, debitprice from vx_ysgl_driver_leave",
         Rows{{"改了备注", 50}},
         {"debitprice"},
         "60",
         "70",
         "“扣款金额”已在别处被改为 60.00"},
        {"加班管理",
         opened("w_car_overtime_register_add", "000042"),
         {"memo"},
         "改了备注",
         {"overtimeprice"},
         "50",
         "select memo, overtimeprice from vx_ysgl_driver_overtime",
         Rows{{"改了备注", 50}},
         {"overtimeprice"},
         "60",
         "70",
         "“加班金额”已在别处被改为 60.00"},
        {"预支管理",
         opened("w_driver_yuzhi_free_main", "ZC2"),
         {"备注"},
         "改了备注",
         {"支款人"},
         "李军",
         "select 备注, 支款人 from Table_车主预支登记表 where 预支单号 = 'ZC2'",
         Rows{{"改了备注", "李军"}},
         {"预支金额"},
         "1200",
         "1300",
         "“预支金额”已在别处被改为 1200.00"},
        {"报销管理",
         opened("w_driver_free_baoxiao_main", "BX1"),
         {"备注"},
         "改了备注",
         {"报销金额"},
         "200",
         "select 备注, 报销金额 from Table_车主报销记录表",
         Rows{{"改了备注", 200}},
         {"报销金额"},
         "300",
         "400",
         "“报销金额”已在别处被改为 300.00"},
        {"其他收入",
         opened("w_other_income_main", "QT1"),
         {"memo"},
         "改了备注",
         {"price"},
         "200",
         "select memo, price from vx_other_income_main",
         Rows{{"改了备注", 200}},
         {"price"},
         "300",
         "400",
         "“金额”已在别处被改为 300.00"},
        {"其他支出",
         opened("w_other_expenditure_main", "QT1"),
         {"memo"},
         "改了备注",
         {"price"},
         "200",
         "select memo, price from vx_other_expenditure_main",
         Rows{{"改了备注", 200}},
         {"price"},
         "300",
         "400",
         "“金额”已在别处被改为 300.00"},
        {"结算单",
         opened("w_finance_payable_main", "YF1"),
         {"memo", "dw_finance_payable_main"},
         "改了备注",
         {"本次优惠金额", "dw_finance_payable_detail"},
         "5",
         "select m.memo, d.本次优惠金额 from vx_finance_payable_main m, vx_finance_payable_detail d where "
         "m.yw_code "
         "= 'YF1' and d.yw_code = 'YF1'",
         Rows{{"改了备注", 5}},
         {"memo", "dw_finance_payable_main"},
         "先",
         "后",
         "“备注”已在别处被改为 先"},
        // The note's 实付金额 is the sum of its lines as stored.
        {"结算单的两行",
         opened("w_finance_payable_main", "YF4"),
         {"付款金额", "dw_finance_payable_detail", 1},
         "5",
         {"付款金额", "dw_finance_payable_detail", 2},
         "6",
         "select sum(d.付款金额), max(m.sfprice) from vx_finance_payable_detail d join "
         "vx_finance_payable_main m "
         "on m.yw_code = d.yw_code where m.yw_code = 'YF4'",
         Rows{{11, 11}},
         {"付款金额", "dw_finance_payable_detail", 1},
         "7",
         "8",
         "第1行（B2）的“付款金额”已在别处被改为 7.00"},
        {"基础资料",
         master_table("路卡"),
         {"memo", "dw_master_road_cards"},
         "改了备注",
         {"dq_price", "dw_master_road_cards"},
         "500",
         "select memo, dq_price from vx_car_roadcard",
         Rows{{"改了备注", 500}},
         {"dq_price", "dw_master_road_cards"},
         "600",
         "700",
         "第1行（LK1）的“余额”已在别处被改为 600.00"},
        {"人员资料",
         [this] {
             return open("w_main_ba_user_info_bak1016",
                         s_open{.s_event = "MOD", .deptid = "01", .userid = "000007"});
         },
         {"birthday"},
         "1990-01-02",
         {"joindate"},
         "2020-03-04",
         "select birthday, joindate from BA_user",
         Rows{{"1990-01-02", "2020-03-04"}},
         {"joindate"},
         "2021-01-01",
         "2022-01-01",
         "“入职日期”已在别处被改为 2021-01-01"},
        {"工资项目",
         [this] { return open("w_driver_wages_list"); },
         {"基本工资", "dw_driver_wages_list"},
         "3100",
         {"缺勤工资", "dw_driver_wages_list"},
         "90",
         "select 基本工资, 缺勤工资 from table_工资项目设置表",
         Rows{{3100, 90}},
         {"基本工资", "dw_driver_wages_list"},
         "3200",
         "3300",
         "第1行（李军）的“基本工资”已在别处被改为 3,200.00"},
        {"部门信息设置",
         [this] { return open("w_main_ba_depart"); },
         {"memo", "dw_car_department"},
         "改了备注",
         {"deptname", "dw_car_department"},
         "行政部",
         "select deptname, memo from BA_depart",
         Rows{{"行政部", "改了备注"}},
         {"memo", "dw_car_department"},
         "先",
         "后",
         "第1行（行政部）的“备注”已在别处被改为 先"},
        {"用户类别设置",
         [this] { return open("w_main_ba_userkind"); },
         {"memo", "d_info_ba_userkind"},
         "改了备注",
         {"userkindname", "d_info_ba_userkind"},
         "员工",
         "select userkindname, memo from BA_userkind",
         Rows{{"员工", "改了备注"}},
         {"memo", "d_info_ba_userkind"},
         "先",
         "后",
         "第1行（员工）的“备注”已在别处被改为 先"},
        {"驾驶员信息管理",
         [this] { return open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = "000009"}); },
         {"memo"},
         "改了备注",
         {"telephone"},
         "13800000000",
         "select memo, telephone from ba_car_driver_info where code = '000009'",
         Rows{{"改了备注", "13800000000"}},
         {"place"},
         "先",
         "后",
         "“地址”已在别处被改为 先"},
        {"单位信息设置",
         [this] { return open("w_s_bt_company"); },
         {"contact"},
         "张三",
         {"telephone"},
         "0571-88888888",
         "select contact, telephone from BA_Corp",
         Rows{{"张三", "0571-88888888"}},
         {"address"},
         "先",
         "后",
         "“地址”已在别处被改为 先"},
        {"场地信息设置",
         [this] { return open("w_main_ba_eaterys"); },
         {"memo", "d_info_ba_eaterys"},
         "改了备注",
         {"eatery_name", "d_info_ba_eaterys"},
         "二食堂",
         "select eatery_name, memo from BA_eaterys",
         Rows{{"二食堂", "改了备注"}},
         {"memo", "d_info_ba_eaterys"},
         "先",
         "后",
         "第1行（二食堂）的“备注”已在别处被改为 先"},
        {"终端信息设置",
         [this] { return open("w_main_ba_machine"); },
         {"memo", "d_info_ba_machine"},
         "改了备注",
         {"machine_name", "d_info_ba_machine"},
         "二号机",
         "select machine_name, memo from BA_machine",
         Rows{{"二号机", "改了备注"}},
         {"memo", "d_info_ba_machine"},
         "先",
         "后",
         "第1行（二号机）的“备注”已在别处被改为 先"},
        {"餐次信息设置",
         [this] { return open("w_main_ba_repasts"); },
         {"memo", "d_info_ba_repasts"},
         "改了备注",
         {"repastname", "d_info_ba_repasts"},
         "午餐",
         "select repastname, memo from BA_repasts",
         Rows{{"午餐", "改了备注"}},
         {"memo", "d_info_ba_repasts"},
         "先",
         "后",
         "第1行（午餐）的“备注”已在别处被改为 先"},
        // The same company as a list, after the row above.
        {"单位记录",
         [this] {
             db.execute("update BA_Corp set rid = '01' where rid is null");
             const Screen list = open("w_ba_company");
             list.click("编辑(&E)");
             return list;
         },
         {"contact", "d_info_ba_corp"},
         "李四",
         {"telephone", "d_info_ba_corp"},
         "0571-1",
         "select contact, telephone from BA_Corp",
         Rows{{"李四", "0571-1"}},
         {"address", "d_info_ba_corp"},
         "甲",
         "乙",
         "第1行（通达运输）的“地址”已在别处被改为 甲",
         "确定(&O)"},
    };
    for (const TwoCorrections& family : families) {
        SCOPED_TRACE(family.family);
        const Screen first = family.open(), second = family.open();
        family.theirs.type(first, family.their_value);
        first.click(family.save);
        // 单位信息设置 closes once saved, unless it has taken in another desk's change.
        const QString saved = said();
        EXPECT_TRUE(QRegularExpression("^(存盘|保存)成功!").match(saved).hasMatch() ||
                    (saved.isEmpty() && !first.is_open()))
            << saved.toStdString();
        family.mine.type(second, family.my_value);
        second.click(family.save);
        EXPECT_THAT(said().toStdString(), testing::HasSubstr("其他用户同时修改过")) << last_message().reason;
        EXPECT_EQ(rows(family.stored), family.both);
        for (const Screen& form : {first, second})
            if (form.is_open()) form.close();
        said();

        const Screen one = family.open(), other = family.open();
        family.same.type(one, family.first_value);
        one.click(family.save);
        said();
        const Rows stored = rows(family.stored);
        family.same.type(other, family.second_value);
        other.click(family.save);
        said();
        EXPECT_EQ(rows(family.stored), stored);
        const DataWindow& refused = family.same.shown(other);
        // A window that saves its rows together shows the cell as stored, and its words say so; a document
        // is read again by hand.
        const bool shows_stored =
            refused.field(refused.object().index_of(family.same.column), family.same.line)
                .text()
                .startsWith(family.first_value);
        EXPECT_EQ(last_message().reason,
                  family.refusal + (shows_stored ? "，现已照账里显示，其他改动都还在，请核对后再保存"
                                                 : "，请重新读取后再试"));
        EXPECT_EQ(refused.current_row(), family.same.line);
        EXPECT_EQ(refused.item(refused.current_item()).name, family.same.column);
        standing_answer = Answer::no;
        for (const Screen& form : {one, other})
            if (form.is_open()) form.close();
        said();

        // A cell typed over and set back to what was read is no change of this desk's: the other desk's
        // value in it stands, and nothing is refused over it.
        const Screen setting_back = family.open(), changing = family.open();
        family.same.type(changing, family.second_value);
        changing.click(family.save);
        said();
        const Rows changed = rows(family.stored);
        family.same.type(setting_back, family.second_value + "9");
        family.same.type(setting_back, family.first_value);
        setting_back.click(family.save);
        const QString told = said();
        EXPECT_FALSE(told.contains("已在别处被改为")) << told.toStdString() << last_message().reason;
        EXPECT_EQ(rows(family.stored), changed);
        for (const Screen& form : {setting_back, changing})
            if (form.is_open()) form.close();
        said();
    }
}

// A record that one desk deletes while the other corrects it: the save is refused by what the clerk knows the
// record by, its number or code, or its line's number and what names it, and the cursor goes to what he
// typed.
TEST_P(TwoDesks, ARecordDeletedAtOneDeskIsRefusedAtTheOtherByWhatNamesIt) {
    standing_answer = Answer::no;
    given("vx_ysgl_driver_leave", {{"yw_code", "000041"}, {"yw_date", db.now()}, {"driver", "王五"}});
    given("vx_ysgl_driver_overtime", {{"yw_code", "000042"}, {"yw_date", db.now()}, {"driver", "王五"}});
    given("vx_other_expenditure_info", {{"expenditure", "年检"}});
    given("vx_other_expenditure_main",
          {{"yw_code", "QT1"}, {"yw_date", db.now()}, {"costitem", "年检"}, {"cp", "浙A1"}, {"price", 100}});
    given("ba_car_purchase_info", {{"purchase_no", "K9"}, {"purchase_company", "南方旅行社"}});
    given_holder();
    given("table_工资项目设置表", {{"code", "000001"}, {"driver", "李军"}, {"基本工资", 3000}});
    given("ba_car_driver_info",
          {{"code", "000009"}, {"driver", "赵六"}, {"department", "一队"}, {"driver_car", "A1"}});
    const auto opened = [this](const char* window, const char* number) {
        return
            [=, this] { return open(window, s_open{.s_event = "MOD", .ywcode = number, .ddcode = "DD1"}); };
    };
    struct Deleted {
        const char* family;
        std::function<Screen()> open;
        QString deletion;  // What the other desk deletes.
        Cell typed;        // What this desk types and saves, and where the cursor then goes.
        QString value;
        QString refusal;
        std::function<void(const Screen&)> press = {};  // Or what it presses instead, of the record shown.
    };
    const auto quits = [this](const Screen& form) {
        will_answer(Answer::yes);
        form.click("离职(&O)");
    };
    const QString gone = "已在别处被删除，请重新读取后再试";
    // A grid that saves its rows together drops the line, and saves the rest at the next 保存.
    const QString gone_from_grid = "已在别处被删除，现已照账里显示，其他改动都还在，请核对后再保存";
    const Deleted deletions[] = {
        {"客户",
         [this] { return master_table("客户"); },
         "delete from ba_car_purchase_info where purchase_company = '南方旅行社'",
         {"purchase_phone", "dw_master_customers", 2},
         "123",
         "第2行（南方旅行社）" + gone_from_grid},
        {"车辆",
         [this] { return master_table("车辆"); },
         "delete from table_车辆登记表 where 车牌号码 = '浙A1'",
         {"联系电话", "dw_master_vehicles", 1},
         "123",
         "第1行（浙A1）" + gone_from_grid},
        {"客户订单",
         opened("w_car_plan_register", "DD2"),
         "delete from vx_car_sendplan_main where yw_code = 'DD2'",
         {"memo"},
         "早八点",
         "订单 DD2 不存在，可能已在别处被删除"},
        {"工资项目",
         [this] { return open("w_driver_wages_list"); },
         "delete from table_工资项目设置表",
         {"基本工资", "dw_driver_wages_list"},
         "3100",
         "第1行（李军）" + gone_from_grid},
        {"请假管理",
         opened("w_car_leave_register_add", "000041"),
         "delete from vx_ysgl_driver_leave",
         {"memo"},
         "改了备注",
         "单据编号为 000041 的记录" + gone},
        {"加班管理",
         opened("w_car_overtime_register_add", "000042"),
         "delete from vx_ysgl_driver_overtime",
         {"memo"},
         "改了备注",
         "单据编号为 000042 的记录" + gone},
        {"其他支出",
         opened("w_other_expenditure_main", "QT1"),
         "delete from vx_other_expenditure_main",
         {"memo"},
         "改了备注",
         "单据 QT1 不存在，可能已在别处被删除"},
        {"部门信息设置",
         [this] { return open("w_main_ba_depart"); },
         "delete from BA_depart",
         {"memo", "dw_car_department"},
         "改了备注",
         "第1行（办公室）" + gone_from_grid},
        {"用户类别设置",
         [this] { return open("w_main_ba_userkind"); },
         "delete from BA_userkind",
         {"memo", "d_info_ba_userkind"},
         "改了备注",
         "第1行（职员）" + gone_from_grid},
        {"人员资料",
         [this] {
             return open("w_main_ba_user_info_bak1016",
                         s_open{.s_event = "MOD", .deptid = "01", .userid = "000007"});
         },
         "delete from BA_user",
         {"username"},
         "李丽",
         "用户姓名为 李娜 的记录" + gone},
        {"驾驶员信息管理",
         [this] { return open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = "000009"}); },
         "delete from ba_car_driver_info where code = '000009'",
         {"memo"},
         "改了备注",
         "姓名为 赵六 的记录" + gone},
        {"单位信息设置",
         [this] { return open("w_s_bt_company"); },
         "delete from BA_Corp",
         {"contact"},
         "张三",
         "公司名称为 通达运输 的记录" + gone},
        // Given again after the rows above.
        {"人员资料的制卡",
         [this] {
             given("BA_user",
                   {{"userid", "000007"}, {"username", "李娜"}, {"deptid", "01"}, {"userkindid", "02"}});
             return open("w_main_ba_user_info_bak1016",
                         s_open{.s_event = "MOD", .deptid = "01", .userid = "000007"});
         },
         "delete from BA_user",
         {},
         {},
         "用户 李娜（000007）" + gone,
         [](const Screen& form) { form.click("制卡"); }},
        {"驾驶员的离职",
         [this] {
             given("ba_car_driver_info",
                   {{"code", "000009"}, {"driver", "赵六"}, {"department", "一队"}, {"driver_car", "A1"}});
             return open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = "000009"});
         },
         "delete from ba_car_driver_info where code = '000009'",
         {},
         {},
         "驾驶员 赵六（000009）已在别处被删除",
         quits},
    };
    for (const Deleted& deleted : deletions) {
        SCOPED_TRACE(deleted.family);
        const Screen form = deleted.open();
        other.execute(deleted.deletion);
        if (deleted.press) {
            deleted.press(form);
            said();
            EXPECT_EQ(last_message().reason, deleted.refusal);
            form.close();
            continue;
        }
        deleted.typed.type(form, deleted.value);
        form.click("保存");
        said();
        EXPECT_EQ(last_message().reason, deleted.refusal);
        const DataWindow& refused = deleted.typed.shown(form);
        if (deleted.refusal.endsWith(gone_from_grid)) {
            DataWindow& lines = form.cells(deleted.typed.grid).control();
            EXPECT_TRUE(std::ranges::none_of(lines.rows(), [&](const Row& line) {
                return line[deleted.typed.column].text().startsWith(deleted.value);
            }));
            form.click("保存");
            EXPECT_THAT(said().toStdString(), testing::AnyOf("存盘成功!", "保存成功!"));
        } else {
            EXPECT_EQ(refused.current_row(), deleted.typed.line);
            EXPECT_EQ(refused.item(refused.current_item()).name, deleted.typed.column);
        }
        form.close();
        said();
    }
}

// A delete, from a list, a document or a grid, compares what this desk read with what is stored. Over what
// the other desk changed meanwhile it is refused by the record's number or the line, the field and the value
// stored now, and nothing is deleted; read again, the same delete goes through. Over a record that the other
// desk deleted meanwhile it says that it is gone.
TEST_P(TwoDesks, ADeleteOverAnotherDesksChangeIsRefusedByNameAndOverItsDeletionSaysItIsGone) {
    standing_answer = Answer::no;
    given_stock_master_data();
    given_holder();
    for (const QString word : {"income", "expenditure"})
        given("vx_other_" + word + "_info", {{word, "年检"}});
    const DateTime now = db.now();
    struct Deletion {
        const char* family;
        std::function<void()> given;   // The record, afresh for each try.
        std::function<Screen()> open;  // Standing on it.
        QString change, deletion;      // What the other desk does.
        QString refusal;  // Told over the change; over the deletion, the same record "已在别处被删除".
        // Empty where the save of a grid or a form takes the other desk's delete for its own, and saves
        // the rest.
        QString gone;
        QString stored;  // Counts what the delete deletes.
        std::function<void(const Screen&)> press = [](const Screen& window) { window.click("删除"); };
        // A list, a document and a grid show what is stored once they have refused; a form is opened again.
        bool reads_again_itself = true;
        // A holder is deleted only from the form that has just added him, which offers 删除 no more once read
        // again.
        bool deletes_once_read_again = true;
        // A settings grid asks as it takes the row away, and compares at its save.
        bool asks_before_it_compares = false;
        // What the other desk's save changes beside, as the total worked out from the line it typed.
        QString also = {};
    };
    const auto listed_at = [this](const char* window, const char* column, const char* value) {
        return [=, this] {
            const Screen list = open(window);
            list.cells().click(list.cells().find(column, value));
            return list;
        };
    };
    const auto order = [this] { given_order("DD7", {{"totalmoney", 2100}}); };
    const QString new_one = "yw_code not in ('DD1', 'DD2', 'DD3')";
    const auto new_order = [this] { return saved_new_order(); };
    const auto dispatched_order = [this] {
        db.execute("delete from vx_car_sendplan_main where yw_code = 'DD8'");
        db.execute("delete from vx_car_Vehicle_management where plan_code = 'DD8'");
        db.execute("delete from vx_car_gas_register where yw_code in ('DB8', 'DB9')");
        given_order("DD8", {{"checkstates", "Y"}, {"state", "已调度"}, {"days", 2}});
        given_trip("DB8", "DD8", "浙A3");
    };
    const auto freight_document = [this] {
        for (const char* table : {"vx_car_sendplan_main", "vx_car_dispatch_main", "vx_car_dispatch_detail"})
            db.execute(QString("delete from %1 where yw_code = 'DD9'").arg(table));
        given_order("DD9", {{"checkstates", "Y"}});
        given("vx_car_dispatch_main", {{"yw_code", "DD9"}, {"memo", "旧"}});
        given("vx_car_dispatch_detail", {{"yw_code", "DD9"}, {"goodsname", "水泥"}, {"memo", "旧"}});
    };
    const auto trip = [this] { given_trip("DB7", "DD2", "浙A2"); };
    const auto overtime = [=, this] {
        given("vx_ysgl_driver_overtime", {{"yw_code", "000003"},
                                          {"yw_date", now},
                                          {"driver", "王五"},
                                          {"overtimeprice", to_decimal("206.90")}});
    };
    const auto leave = [=, this] {
        given("vx_ysgl_driver_leave",
              {{"yw_code", "000051"}, {"yw_date", now}, {"driver", "王五"}, {"debitprice", 50}});
    };
    const auto advance = [=, this] {
        given("Table_车主预支登记表", {{"预支单号", "ZC7"},
                                       {"预支时间", now},
                                       {"车牌号", "浙A1"},
                                       {"驾驶员", "李军"},
                                       {"预支金额", 1000},
                                       {"当前余额", 1000}});
    };
    const auto claim = [=, this] {
        given("Table_车主报销记录表", {{"报销单号", "BX7"},
                                       {"报销时间", now},
                                       {"车牌号", "浙A1"},
                                       {"驾驶员", "李军"},
                                       {"当前余额", 0},
                                       {"报销金额", 100},
                                       {"预支结余", 0}});
    };
    const auto sundry = [=, this](const QString& word) {
        return [=, this] {
            given(
                "vx_other_" + word + "_main",
                {{"yw_code", "QT7"}, {"yw_date", now}, {"costitem", "年检"}, {"cp", "浙A1"}, {"price", 100}});
        };
    };
    const auto note = [this] { given_note("YF7", {"B1"}, 40); };
    const auto settlement = [=, this] {
        given("vx_wages_settlement_main", {{"yw_code", "GZ7"}, {"yw_date", now}, {"totalmoney", 3000}});
    };
    const auto wage_items = [this] {
        given("table_工资项目设置表", {{"code", "000001"}, {"driver", "李军"}, {"基本工资", 3000}});
    };
    const auto driver = [this] {
        given("ba_car_driver_info",
              {{"code", "000009"}, {"driver", "赵六"}, {"department", "一队"}, {"driver_car", "A1"}});
    };
    const auto goods = [this] { given_goods(goods_in, "CG7", {{"滤芯P1", 2, 1}}); };
    const auto customer = [this] {
        given("ba_car_purchase_info", {{"purchase_no", "K7"}, {"purchase_company", "南方旅行社"}});
    };
    const auto department = [this] { given("BA_depart", {{"deptid", "07"}, {"deptname", "第七车队"}}); };
    const auto new_holder = [this] {
        const Screen form = open("w_main_ba_user_info_bak1016", s_open{.s_event = "ADD", .deptid = "01"});
        form.type("username", "张伟");
        form.type("userkindid", "职员");
        form.click("保存");
        said();
        return form;
    };
    const auto in_grid = [](const char* grid, const char* column, const char* value) {
        return [=](const Screen& window) {
            const Cells rows = window.cells(grid);
            rows.click(rows.find(column, value));
            window.click("删除");
            window.click("保存");
        };
    };
    const auto customers = [this] { return master_table("客户"); };
    const auto add_zhao = [this] {
        db.execute("delete from sys_right where userid = 'zhao'");
        db.execute("delete from tuser where userid = 'zhao'");
        ASSERT_TRUE(add_account(db, current_user(), {{"zhao", "赵三", "7", true}, false, "old"}));
    };
    const auto audited_order = [this] { given_order("DD6", {{"checkstates", "Y"}}); };
    for (const auto& [id, name] : {std::pair("01", "总部食堂"), {"02", "场站食堂"}})
        given("BA_eaterys", {{"eatery_id", id}, {"eatery_name", name}});
    const auto terminal = [this] {
        given("BA_machine",
              {{"machine_id", "002"}, {"machine_name", "二号窗口"}, {"eatery_id", "01"}, {"in_use", "Y"}});
    };
    const auto terminals = [this] { return open("w_main_ba_machine"); };
    // Saved afresh by its window for each try.
    const auto fee = [this] { return fee_document("w_car_cw_cus_fy", "custom_fy", "应收款")(); };
    // A record of `table` found by `where`, on which the other desk sets `set`: the delete is refused as
    // `named` (as the window names the record), whose “`field`” is now `told`, and over its deletion says
    // that `named` is gone.
    const auto changed = [](const char* family, std::function<void()> given, std::function<Screen()> open,
                            const QString& table, const QString& where, const QString& set,
                            const QString& named, const QString& field, const QString& told) {
        return Deletion{family,
                        std::move(given),
                        std::move(open),
                        "update " + table + " set " + set + " where " + where,
                        "delete from " + table + " where " + where,
                        named + "中“" + field + "”已在别处被改为 " + told + "，请核对后再删除",
                        named,
                        "select count(*) from " + table + " where " + where};
    };
    // The same for a line that the document keeps, told after what names it in its document and the act,
    // as "要撤销的单据编号为 DD8 的记录中派车单第1行（DB8）"; `stored` counts what the act takes away.
    const auto line_changed = [](const char* family, std::function<void()> given,
                                 std::function<Screen()> open, const QString& table, const QString& where,
                                 const QString& set, const QString& line, const QString& field,
                                 const QString& told, const QString& stored, const QString& act = "删除") {
        return Deletion{family,
                        std::move(given),
                        std::move(open),
                        "update " + table + " set " + set + " where " + where,
                        "delete from " + table + " where " + where,
                        line + "的“" + field + "”已在别处被改为 " + told + "，请核对后再" + act,
                        line,
                        stored};
    };
    // A listed document whose lines another desk changes, adds to or takes from: three rows. `record` names
    // the document as its list does, `page` its lines, `line` the first of them, which `set` changes so that
    // its “`field`” is `told`, and `added` the line that `insert` adds.
    struct ListedLines {
        const char* family;
        std::function<void()> given;
        std::function<Screen()> open;
        QString table, number, lines, record, page, set, line, field, told, insert, added;
    };
    const auto with_lines = [&](const ListedLines& listed) {
        const QString of = "yw_code = '" + listed.number + "'";
        const QString stored = "select count(*) from " + listed.table + " where " + of;
        const QString gone = "delete from " + listed.table + " where " + of;
        const QString lead = listed.record + "中" + listed.page;
        const QString then = "，请核对后再删除";
        return std::vector<Deletion>{
            line_changed(listed.family, listed.given, listed.open, listed.lines, of, listed.set,
                         lead + listed.line, listed.field, listed.told, stored),
            {listed.family, listed.given, listed.open, listed.insert, gone,
             lead + listed.added + "已在别处被添加" + then, listed.record, stored},
            {listed.family, listed.given, listed.open, "delete from " + listed.lines + " where " + of, gone,
             lead + listed.line + "已在别处被删除" + then, listed.record, stored},
        };
    };
    // Pressed otherwise than by 删除, and counted as the press takes away.
    const auto pressed = [](Deletion deletion, std::function<void(const Screen&)> press,
                            const QString& counted = {}) {
        deletion.press = std::move(press);
        if (!counted.isEmpty()) deletion.stored = counted;
        return deletion;
    };
    const auto undo = [](const Screen& list) { list.click("撤销"); };
    // Pressed from outside the window: it has no button of its own.
    const auto delete_event = [](const Screen& list) { list.trigger("ue_del"); };
    // A grid saves the rest and shows the refused line as stored; the other desk's delete is its own.
    const auto in_a_grid = [](Deletion deletion, std::function<void(const Screen&)> press) {
        deletion.refusal.replace("，请核对后再删除", "，现已照账里显示，其他改动都还在，请核对后再保存");
        deletion.gone = {};
        deletion.press = std::move(press);
        deletion.asks_before_it_compares = true;
        return deletion;
    };
    // A settlement note whose header keeps its bills' total, which another desk's change of its lines moves.
    const auto owed_total = [=, this](const char* family, const QString& ledger) {
        const QString main = "vx_" + ledger + "_main";
        return changed(
            family,
            [=, this] {
                given(main, {{"yw_code", "WX7"},
                             {"settlementdate", now},
                             {"company", "东风修理厂"},
                             {"yfprice", 100},
                             {"sfprice", 40}});
                given("vx_" + ledger + "_detail",
                      {{"yw_code", "WX7"}, {"po_no", "B1"}, {"应付金额", 100}, {"付款金额", 40}});
            },
            [=, this] { return open_list_at("w_" + ledger + "_list", "WX7"); }, main, "yw_code = 'WX7'",
            "yfprice = 150", "要删除的结算单号为 WX7 的记录", "应付金额", "150.00");
    };
    const QString the = "要删除的单据编号为 ";
    const QString undoing = "要撤销的单据编号为 DD8 的记录中";
    const QString undone = "select count(*) from vx_car_Vehicle_management where plan_code = 'DD8'";
    const auto at = [this](const char* window, const char* number) {
        return [=, this] { return open_list_at(window, number); };
    };
    const QString trips = "vx_car_Vehicle_management";
    // Each given afresh with its lines, whatever the try before left.
    const auto afresh = [this](const QString& table, const QString& lines, const QString& number) {
        for (const QString& from : {table, lines})
            db.execute("delete from " + from + " where yw_code = ?", {number});
    };
    const auto fuelled_trip = [=, this] {
        afresh(trips, "vx_car_gas_register", "DB7");
        given_trip("DB7", "DD2", "浙A2");
        given("vx_car_gas_register",
              {{"yw_code", "DB7"}, {"cp", "浙A2"}, {"gas_station", "中石化"}, {"price", 100}});
    };
    const auto note_with_lines = [=, this] {
        afresh("vx_finance_payable_main", "vx_finance_payable_detail", "YF7");
        given_note("YF7", {"B1"}, 40);
    };
    const auto settlement_with_lines = [=, this] {
        afresh("vx_wages_settlement_main", "vx_wages_settlement_detail", "GZ7");
        settlement();
        given("vx_wages_settlement_detail", {{"yw_code", "GZ7"},
                                             {"code", "000001"},
                                             {"driver", "李军"},
                                             {"基本工资", 3000},
                                             {"实发工资", 3000}});
    };
    std::vector<Deletion> deletions = {
        changed("订单管理", order, at("w_car_plan_register_list", "DD7"), "vx_car_sendplan_main",
                "yw_code = 'DD7'", "totalmoney = 2200", the + "DD7 的记录", "包车总金额", "2,200.00"),
        changed("订单管理的详细行程", order, at("w_car_plan_register_list", "DD7"), "vx_car_sendplan_main",
                "yw_code = 'DD7'", "detailedtrip = '改了行程'", the + "DD7 的记录", "详细行程", "改了行程"),
        // A box is told by what its tick means there.
        changed("订单管理的审核", audited_order, at("w_car_plan_register_list", "DD6"),
                "vx_car_sendplan_main", "yw_code = 'DD6'", "checkstates = 'N'", the + "DD6 的记录", "审核",
                "未审核"),
        // The form deletes the order that it has just saved.
        changed(
            "客户订单", [] {}, new_order, "vx_car_sendplan_main", new_one, "totalmoney = 2200", "的记录",
            "包车总金额", "2,200.00"),
        // 撤销 deletes the order's trips ...
        pressed(
            changed("调度配送", dispatched_order, at("w_car_dispatch_register_list", "DD8"),
                    "vx_car_sendplan_main", "yw_code = 'DD8'", "days = 3", the + "DD8 的记录", "天数", "3"),
            undo, "select count(*) from " + trips + " where plan_code = 'DD8'"),
        // ... and what the return reports store on them, which the list reads with the orders.
        pressed(line_changed("调度配送的派车单", dispatched_order, at("w_car_dispatch_register_list", "DD8"),
                             trips, "yw_code = 'DB8'", "hc_memo = '改了备注'", undoing + "派车单第1行（DB8）",
                             "备注", "改了备注", undone, "撤销"),
                undo),
        pressed(line_changed(
                    "调度配送的加油登记",
                    [=, this] {
                        dispatched_order();
                        given(
                            "vx_car_gas_register",
                            {{"yw_code", "DB8"}, {"cp", "浙A3"}, {"gas_station", "中石化"}, {"price", 100}});
                    },
                    at("w_car_dispatch_register_list", "DD8"), "vx_car_gas_register", "yw_code = 'DB8'",
                    "price = 150", undoing + "派车单 DB8 的加油登记第1行（中石化）", "金额", "150.00", undone,
                    "撤销"),
                undo),
        // A trip or a line that another desk has added since is refused too, and once read, taken away.
        {"调度配送新添的派车单", dispatched_order, at("w_car_dispatch_register_list", "DD8"),
         "insert into " + trips + " (yw_code, plan_code, cp) values ('DB9', 'DD8', '浙A1')",
         "delete from " + trips + " where yw_code = 'DB8'",
         undoing + "派车单第2行（DB9）已在别处被添加，请核对后再撤销", undoing + "派车单第1行（DB8）",
         "select count(*) from " + trips + " where yw_code = 'DB8'", undo},
        {"调度配送新添的加油登记", dispatched_order, at("w_car_dispatch_register_list", "DD8"),
         "insert into vx_car_gas_register (yw_code, cp, gas_station, price) values ('DB8', '浙A3', '中石化', "
         "100)",
         "delete from " + trips + " where yw_code = 'DB8'",
         undoing + "派车单 DB8 的加油登记第1行（中石化）已在别处被添加，请核对后再撤销",
         undoing + "派车单第1行（DB8）", "select count(*) from " + trips + " where yw_code = 'DB8'", undo},
        // 删除 takes away the freight document that bears the order's number, with its lines.
        pressed(changed("调度配送的调度单", freight_document, at("w_car_dispatch_register_list", "DD9"),
                        "vx_car_dispatch_main", "yw_code = 'DD9'", "memo = '改了备注'",
                        "要删除的调度单号为 DD9 的记录", "备注", "改了备注"),
                delete_event),
        pressed(
            line_changed("调度配送的调度单货物", freight_document, at("w_car_dispatch_register_list", "DD9"),
                         "vx_car_dispatch_detail", "yw_code = 'DD9'", "memo = '改了'",
                         "要删除的调度单号为 DD9 的记录中货物明细第1行（水泥）", "明细备注", "改了",
                         "select count(*) from vx_car_dispatch_main where yw_code = 'DD9'"),
            delete_event),
        changed("回车报账", trip, at("w_car_return_account_list", "DB7"), trips, "yw_code = 'DB7'",
                "hc_memo = '改了备注'", the + "DB7 的记录", "备注", "改了备注"),
        // A field that only the report's own window shows is compared as well as those that the list shows.
        changed("回车报账的罚款", trip, at("w_car_return_account_list", "DB7"), trips, "yw_code = 'DB7'",
                "fine_price = 250.5", the + "DB7 的记录", "罚款", "250.50"),
        changed("加班管理", overtime, at("w_car_overtime_list", "000003"), "vx_ysgl_driver_overtime",
                "yw_code = '000003'", "overtimeprice = 250", the + "000003 的记录", "加班金额", "250.00"),
        changed("请假管理", leave, at("w_car_leave_list", "000051"), "vx_ysgl_driver_leave",
                "yw_code = '000051'", "days = 2", the + "000051 的记录", "天数", "2"),
        changed("预支管理", advance, listed_at("w_driver_yuzhi_free_list", "预支单号", "ZC7"),
                "Table_车主预支登记表", "预支单号 = 'ZC7'", "预支金额 = 1200",
                "要删除的预支单号为 ZC7 的记录", "预支金额", "1200.00"),
        changed("费用报销", claim, listed_at("w_driver_free_baoxiao_list", "报销单号", "BX7"),
                "Table_车主报销记录表", "报销单号 = 'BX7'", "报销金额 = 150", "要删除的报销单号为 BX7 的记录",
                "报销金额", "150.00"),
        changed("其他收入", sundry("income"), at("w_other_income_list", "QT7"), "vx_other_income_main",
                "yw_code = 'QT7'", "price = 150", "要删除的收入单号为 QT7 的记录", "金额", "150.00"),
        changed("其他支出", sundry("expenditure"), at("w_other_expenditure_list", "QT7"),
                "vx_other_expenditure_main", "yw_code = 'QT7'", "price = 150",
                "要删除的支出单号为 QT7 的记录", "费用", "150.00"),
        changed("应付运费结算", note, at("w_finance_payable_list", "YF7"), "vx_finance_payable_main",
                "yw_code = 'YF7'", "memo = '改了备注'", "要删除的结算单号为 YF7 的记录", "备注", "改了备注"),
        // The bills' total that only the note's own header shows.
        owed_total("应付维修结算的应付金额", "repair_payable"),
        owed_total("应付配件采购结算的应付金额", "partssale_payable"),
        {"客户费用登记", [] {}, fee, "update vx_qxqp_cw_custom_fy set bcje = 175.5",
         "delete from vx_qxqp_cw_custom_fy", "的记录中“金额”已在别处被改为 175.50，请核对后再删除", "的记录",
         "select count(*) from vx_qxqp_cw_custom_fy", [](const Screen& form) { form.click("删单"); }},
        changed("工资结算", settlement, at("w_wages_settlement_list", "GZ7"), "vx_wages_settlement_main",
                "yw_code = 'GZ7'", "totalmoney = 3100", the + "GZ7 的记录", "结算金额", "3,100.00"),
        changed("工资项目", wage_items, listed_at("w_driver_wages_list", "driver", "李军"),
                "table_工资项目设置表", "driver = '李军'", "基本工资 = 3100", "要删除的第1行（李军）",
                "基本工资", "3,100.00"),
        // A share is told as the percentage that the list shows.
        changed("工资项目的提成", wage_items, listed_at("w_driver_wages_list", "driver", "李军"),
                "table_工资项目设置表", "driver = '李军'", "提成 = 0.06", "要删除的第1行（李军）", "提成",
                "6.00%"),
        changed("驾驶员", driver, listed_at("w_main_ba_user_bak", "driver", "赵六"), "ba_car_driver_info",
                "code = '000009'", "department = '二队'", "要删除的姓名为 赵六 的记录", "部门", "二队"),
        pressed(changed(
                    "采购入库", goods, [this] { return open_found(goods_in.window, "CG7"); },
                    "vx_boutique_storage_main", "yw_code = 'CG7'", "memo = '改了备注'", the + "CG7 的记录",
                    "备注", "改了备注"),
                [](const Screen& form) { form.click("删除单"); }),
        // A fee that the other desk typed is told rather than the total worked out from it.
        pressed(changed(
                    "销售出库的装卸费",
                    [this] {
                        given_goods(goods_out, "XS7", {{"滤芯P1", 2, 1}});
                    },
                    [this] { return open_found(goods_out.window, "XS7"); }, "vx_boutique_storage_main_xs",
                    "yw_code = 'XS7'", "装卸费 = 1150.5, totalmoney = 1150.5", the + "XS7 的记录", "装卸费",
                    "1,150.50"),
                [](const Screen& form) { form.click("删除单"); }),
        // 基础资料维护 looks before its question, as a list does, and shows the line as stored; a change made
        // while the question is open its save refuses in a grid's words. A line deleted elsewhere is deleted.
        pressed({"基础资料维护的客户",
                 customer,
                 customers,
                 "update ba_car_purchase_info set purchase_phone = '8' where purchase_no = 'K7'",
                 "delete from ba_car_purchase_info where purchase_no = 'K7'",
                 "（南方旅行社）中“联系电话”已在别处被改为 8，",
                 {},
                 "select count(*) from ba_car_purchase_info where purchase_no = 'K7'"},
                [](const Screen& window) {
                    const Cells rows = window.cells("dw_master_customers");
                    rows.click(rows.find("purchase_company", "南方旅行社"));
                    window.click("删除");
                    if (rows.control().deleted_count() > 0) window.click("保存");
                }),
        line_changed("用户与权限", add_zhao, listed_at("w_user_list", "userid", "zhao"), "tuser",
                     "userid = 'zhao'", "username = '赵四'", "要删除的用户 赵三（zhao）", "姓名", "赵四",
                     "select count(*) from tuser where userid = 'zhao'"),
        in_a_grid(changed(
                      "部门信息设置", department, [this] { return open("w_main_ba_depart"); }, "BA_depart",
                      "deptid = '07'", "memo = '改了备注'", "要删除的一行（第七车队）", "备注", "改了备注"),
                  in_grid("dw_car_department", "deptname", "第七车队")),
        // A code is told by the name that its cell shows, a box by its tick.
        in_a_grid(changed("终端信息设置的场地", terminal, terminals, "BA_machine", "machine_id = '002'",
                          "eatery_id = '02'", "要删除的一行（二号窗口）", "所在场地", "场站食堂"),
                  in_grid("d_info_ba_machine", "machine_name", "二号窗口")),
        in_a_grid(changed("终端信息设置的启用", terminal, terminals, "BA_machine", "machine_id = '002'",
                          "in_use = 'N'", "要删除的一行（二号窗口）", "启用", "不勾选"),
                  in_grid("d_info_ba_machine", "machine_name", "二号窗口")),
        // The form deletes the holder that it has just saved.
        {"人员资料",
         [] {},
         new_holder,
         "update BA_user set birthday = '1990-01-02' where username = '张伟'",
         "delete from BA_user where username = '张伟'",
         "要删除的用户姓名为 张伟 的记录中“出生日期”已在别处被改为 "
         "1990-01-02，现已照账里显示，其他改动都还在，请核对后再保存",
         {},
         "select count(*) from BA_user where username = '张伟'",
         [](const Screen& form) {
             form.click("删除");
             form.click("保存");
         },
         true,
         false},
    };
    // The lists that delete a document with its lines compare those too, and so does a document deleted from
    // its own window, naming it and its line as a list does.
    for (const GoodsKind* kind : {&goods_in, &goods_out}) {
        const QString number = kind == &goods_in ? "CG7" : "XS7";
        const ListedLines lines{kind == &goods_in ? "采购入库的明细" : "销售出库的明细",
                                [=, this] {
                                    afresh(kind->header, kind->lines, number);
                                    given_goods(*kind, number, {{"滤芯P1", 2, 1}});
                                },
                                [=, this] { return open_found(kind->window, number); },
                                kind->header,
                                number,
                                kind->lines,
                                the + number + " 的记录",
                                "",
                                "sl = 3",
                                "第1行（滤芯P1）",
                                "数量",
                                "3",
                                QString("insert into ") + kind->lines +
                                    " (yw_code, pjmc, sl, stock) values ('" + number +
                                    "', '矿粉', 1, '一号库')",
                                "第2行（矿粉）"};
        for (Deletion& deletion : with_lines(lines))
            deletions.push_back(
                pressed(std::move(deletion), [](const Screen& form) { form.click("删除单"); }));
    }
    const ListedLines listed_lines[] = {
        {"回车报账的加油登记", fuelled_trip, at("w_car_return_account_list", "DB7"), trips, "DB7",
         "vx_car_gas_register", the + "DB7 的记录", "加油登记", "price = 150", "第1行（中石化）", "金额",
         "150.00",
         "insert into vx_car_gas_register (yw_code, cp, gas_station, price) values ('DB7', '浙A2', '中海油', "
         "80)",
         "第2行（中海油）"},
        {"应付运费结算的明细", note_with_lines, at("w_finance_payable_list", "YF7"),
         "vx_finance_payable_main", "YF7", "vx_finance_payable_detail", "要删除的结算单号为 YF7 的记录", "",
         "付款金额 = 50", "第1行（B1）", "付款金额", "50.00",
         "insert into vx_finance_payable_detail (yw_code, po_no, company, 付款金额) values ('YF7', 'B2', "
         "'一队', "
         "10)",
         "第2行（B2）"},
        {"工资结算的明细", settlement_with_lines, at("w_wages_settlement_list", "GZ7"),
         "vx_wages_settlement_main", "GZ7", "vx_wages_settlement_detail", the + "GZ7 的记录", "", "奖励 = 90",
         "第1行（李军）", "奖励", "90.00",
         "insert into vx_wages_settlement_detail (yw_code, code, driver, 实发工资) values ('GZ7', '000002', "
         "'王五', 2000)",
         "第2行（王五）"},
    };
    for (const ListedLines& listed : listed_lines)
        std::ranges::move(with_lines(listed), std::back_inserter(deletions));
    // The other desk typed a line's 奖励, and its save worked out the settlement's total from it: the refusal
    // names what it typed, not the total.
    Deletion typed_and_worked_out = line_changed(
        "工资结算, a line and its total", settlement_with_lines, at("w_wages_settlement_list", "GZ7"),
        "vx_wages_settlement_detail", "yw_code = 'GZ7'", "奖励 = 90", the + "GZ7 的记录中第1行（李军）",
        "奖励", "90.00", "select count(*) from vx_wages_settlement_main where yw_code = 'GZ7'");
    typed_and_worked_out.deletion = "delete from vx_wages_settlement_main where yw_code = 'GZ7'";
    typed_and_worked_out.gone = the + "GZ7 的记录";
    typed_and_worked_out.also = "update vx_wages_settlement_main set totalmoney = 3090 where yw_code = 'GZ7'";
    deletions.push_back(std::move(typed_and_worked_out));
    std::set<QString> asked;  // The families whose delete asks before it deletes.
    // Those that delete at once, yet ask over a change made before the press, which they are to refuse
    // first: a grid asks as it takes the row away, and compares at its save.
    std::set<QString> asked_over_change;
    for (const Deletion& deletion : deletions) {
        SCOPED_TRACE(deletion.family);
        QString heard;  // All that the press said.
        const auto press = [&](const Screen& window) {
            said();
            standing_answer = Answer::yes;
            deletion.press(window);
            standing_answer = Answer::no;
            heard = said();
            return last_message().notice.text + last_message().reason;
        };
        deletion.given();
        Screen window = deletion.open();
        other.execute(deletion.change);
        if (!deletion.also.isEmpty()) other.execute(deletion.also);
        EXPECT_THAT(press(window).toStdString(), testing::HasSubstr(deletion.refusal.toStdString()));
        if (!deletion.asks_before_it_compares && heard.contains("是否确定删除"))
            asked_over_change.insert(deletion.family);
        EXPECT_EQ(rows(deletion.stored), Rows{{1}});
        if (!deletion.reads_again_itself) {
            window.close();
            window = deletion.open();
        }
        if (deletion.deletes_once_read_again) {
            press(window);
            EXPECT_EQ(rows(deletion.stored), Rows{{0}});
        } else {
            other.execute(deletion.deletion);
        }
        window.close();
        said();

        deletion.given();
        window = deletion.open();
        other.execute(deletion.deletion);
        if (deletion.gone.isEmpty()) {
            EXPECT_THAT(press(window).toStdString(), testing::AnyOf("存盘成功!", "保存成功!"));
            EXPECT_EQ(rows(deletion.stored), Rows{{0}});
        } else {
            EXPECT_THAT(press(window).toStdString(),
                        testing::HasSubstr((deletion.gone + "已在别处被删除").toStdString()));
        }
        window.close();
        said();

        // A change made while the delete's question is open is refused as well: the delete compares
        // again once it is agreed to.
        deletion.given();
        window = deletion.open();
        bool changed_while_asked = false;
        while_asked([&] {
            other.execute(deletion.change);
            if (!deletion.also.isEmpty()) other.execute(deletion.also);
            changed_while_asked = true;
        });
        const QString told = press(window);
        while_asked({});
        if (changed_while_asked) {
            asked.insert(deletion.family);
            EXPECT_THAT(told.toStdString(), testing::HasSubstr(deletion.refusal.toStdString()));
            EXPECT_EQ(rows(deletion.stored), Rows{{1}});
        }
        window.close();
        said();
        other.execute(deletion.deletion);
    }
    // Every list that asks before it deletes, those that compare before the question among them.
    for (const char* list :
         {"加班管理", "请假管理", "工资结算", "工资项目", "其他收入", "其他支出", "订单管理"})
        EXPECT_TRUE(asked.contains(list)) << list;
    for (const QString& family : asked_over_change) ADD_FAILURE() << "asks first: " << family.toStdString();
}

// A save writes no field that the clerk did not change: a moment stored with its time of day, which a
// date-only picker shows, stays as stored when he changes only a 备注, and so does every other field; the
// other desk that read the document before is then refused its delete over that 备注 alone.
TEST_P(TwoDesks, ASaveWritesNoFieldThatTheClerkDidNotChange) {
    struct Family {
        const char* family;
        std::function<Screen()> open;  // The stored document, found again.
        QString table;                 // Its header, every column of which must stay as stored.
        QString moments;               // What SQL sets to a time of day before it is opened.
        QString grid;                  // Whose first line's 备注 the clerk types, or the header's.
        QString refusal;               // Told to the delete of a window that read it before the save.
    };
    standing_answer = Answer::no;
    const auto fee = [&](const char* family, const char* window, const char* book, const char* kind) {
        const bool of_customers = QString(book).startsWith("custom");
        return Family{family,
                      fee_document(window, book, kind),
                      QString("VX_qxqp_cw_") + book,
                      "fk_date = '2026-03-05 08:20:00'",
                      of_customers ? "dw_car_cw_custom_fy_detail2" : "dw_car_cw_business_fy_detail",
                      "的“备注”已在别处被改为 改了"};
    };
    given_order("DD7", {{"totalmoney", 2100}, {"commission_rate", to_decimal("0.05")}});
    const Family families[] = {
        fee("客户费用登记", "w_car_cw_cus_fy", "custom_fy", "应收款"),
        fee("客户预收款", "w_car_cw_cus_ys", "custom_ys", ""),
        fee("应付费用", "w_car_cw_bus_fy", "business_fy", "应付款"),
        fee("预付款登记", "w_car_cw_bus_yf", "business_yf", ""),
        {"客户订单",
         [this] { return open("w_car_plan_register", s_open{.s_event = "MOD", .ywcode = "DD7"}); },
         "vx_car_sendplan_main",
         "ycdates = '2026-03-05 08:20:00', ycdatee = '2026-03-06 17:45:00'",
         {},
         {}},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.family);
        if (!family.moments.isEmpty()) db.execute("update " + family.table + " set " + family.moments);
        const QString stored = "select * from " + family.table;
        const Rows before = rows(stored);
        const Screen form = family.open();
        const std::optional<Screen> read_before =
            family.refusal.isEmpty() ? std::nullopt : std::optional(family.open());
        if (family.grid.isEmpty())
            form.type("memo", "改了");
        else
            form.cells(family.grid).type(1, "memo", "改了");
        form.click("保存");
        EXPECT_THAT(said().toStdString(), testing::StartsWith("存盘成功!"));
        if (family.grid.isEmpty()) {
            Rows after = rows(stored);
            ASSERT_EQ(after.size(), before.size());
            EXPECT_EQ(rows("select count(*) from " + family.table + " where memo = '改了'"), Rows{{1}});
            db.execute("update " + family.table + " set memo = null");
            EXPECT_EQ(rows(stored), before);
        } else {
            EXPECT_EQ(rows(stored), before);
        }
        form.close();
        if (read_before) {
            standing_answer = Answer::yes;
            read_before->click("删单");
            standing_answer = Answer::no;
            EXPECT_THAT(said().toStdString(), testing::HasSubstr(family.refusal.toStdString()));
            read_before->close();
        }
        said();
        // Another desk moves the payment to another time of that day, or to another day, while the form is
        // open: a save of a line's 备注 keeps it, and so does the next save, from the picker that shows it.
        if (family.grid.isEmpty()) continue;
        const QString payment = "select fk_date from " + family.table;
        for (const QString moment : {"2026-03-05 09:10:00", "2026-03-06 07:00:00"}) {
            SCOPED_TRACE(moment.toStdString());
            const Screen open_form = family.open();
            db.execute("update " + family.table + " set fk_date = '" + moment + "'");
            const Rows moved = rows(payment);
            open_form.cells(family.grid).type(1, "memo", moment);
            open_form.click("保存");
            EXPECT_THAT(said().toStdString(), testing::StartsWith("存盘成功!"));
            EXPECT_EQ(rows(payment), moved);
            open_form.cells(family.grid).type(1, "memo", "再改");
            open_form.click("保存");
            said();
            EXPECT_EQ(rows(payment), moved);
            open_form.close();
            said();
        }
    }
}

// 删除行 in a stored stock document does not take away unseen a line that another desk has changed: the
// refusal names the line, its field and what it holds now, the form shows that line as stored, and the same
// 删除行 then takes it away. A line deleted elsewhere is as gone as the clerk wants it.
TEST_P(TwoDesks, ALineRemovedOverAnotherDesksChangeIsShownAsStoredAndThenRemoved) {
    given_stock_master_data();
    for (const GoodsKind* kind : {&goods_in, &goods_out}) {
        SCOPED_TRACE(kind->window);
        const QString number = kind == &goods_in ? "CG7" : "XS7";
        const QString lines =
            QString("select pjmc from ") + kind->lines + " where yw_code = '" + number + "'";
        given_goods(*kind, number, {{"滤芯P1", 2, 1}, {"矿粉", 1, 1}});
        const Screen form = open_found(kind->window, number);
        const Cells grid = form.cells(kind->grid);
        other.execute(QString("update ") + kind->lines + " set sl = 3 where pjmc = '滤芯P1'");
        grid.click(grid.find("pjmc", "滤芯P1"));
        form.click("删除行");
        EXPECT_EQ(said(), "要删除的第1行（滤芯P1）中“数量”已在别处被改为 3，请核对后再删除");
        EXPECT_EQ(grid.value(grid.find("pjmc", "滤芯P1"), "sl"), 3);
        form.click("删除行");
        EXPECT_EQ(said(), "");
        EXPECT_EQ(rows(lines), Rows{{"矿粉"}});
        other.execute(QString("delete from ") + kind->lines + " where yw_code = '" + number + "'");
        grid.click(grid.find("pjmc", "矿粉"));
        form.click("删除行");
        EXPECT_EQ(rows(lines), Rows{});
        form.close();
        said();
    }
}

// What the clerk has typed into a document and not saved is not put aside before he has agreed to delete
// it: 删除 asks first, and 否 keeps his typing. Agreed to, the delete over another desk's change is refused
// and the form shows what is stored; pressed again, it deletes.
TEST_P(TwoDesks, ADeletePressedOverUnsavedTypingAsksBeforeItShowsWhatIsStored) {
    given_stock_master_data();
    struct Typed {
        const char* family;
        std::function<Screen()> open;  // A stored document.
        QString button, change, refusal, stored;
    };
    const Typed documents[] = {
        {"客户订单", [this] { return saved_new_order(); }, "删除",
         "update vx_car_sendplan_main set totalmoney = 2200.5 where yw_code not in ('DD1', 'DD2', 'DD3')",
         "“包车总金额”已在别处被改为 2,200.50，请核对后再删除",
         "select count(*) from vx_car_sendplan_main where yw_code not in ('DD1', 'DD2', 'DD3')"},
        {"采购入库",
         [this] {
             given_goods(goods_in, "CG7", {{"滤芯P1", 2, 1}});
             return open_found(goods_in.window, "CG7");
         },
         "删除单", "update vx_boutique_storage_detail set sl = 3 where yw_code = 'CG7'",
         "“数量”已在别处被改为 3，请核对后再删除",
         "select count(*) from vx_boutique_storage_main where yw_code = 'CG7'"},
    };
    for (const Typed& document : documents) {
        SCOPED_TRACE(document.family);
        const Screen form = document.open();
        form.type("memo", "还没存");
        other.execute(document.change);
        will_answer(Answer::no);
        form.click(document.button);
        EXPECT_THAT(said().toStdString(), testing::StartsWith("真的要删除这条"));
        EXPECT_EQ(form.value("memo"), "还没存");
        will_answer(Answer::yes);
        form.click(document.button);
        EXPECT_THAT(said().toStdString(), testing::HasSubstr(document.refusal.toStdString()));
        EXPECT_EQ(rows(document.stored), Rows{{1}});
        EXPECT_EQ(form.value("memo"), null);
        will_answer(Answer::yes);
        form.click(document.button);
        EXPECT_THAT(said().toStdString(), testing::EndsWith("数据删除成功"));
        EXPECT_EQ(rows(document.stored), Rows{{0}});
        form.close();
        said();
    }
}

// The line of a dialog labelled so.
QWidget* labelled(const Screen& form, const QString& label) {
    for (const QLabel* line : form.window().findChildren<QLabel*>())
        if (line->text() == label && line->buddy()) return line->buddy();
    return nullptr;
}

// An account that two administrators change at once, or whose user changes his own password meanwhile: each
// desk writes only what it changed, a field that both changed is refused by its name with the cursor in it,
// and a user removed meanwhile is refused by name.
TEST_P(TwoDesks, AnAccountChangedAtTwoDesksKeepsBothAndRefusesTheSameFieldByName) {
    const User admin = current_user();
    const auto add_zhao = [&] {
        db.execute("delete from sys_right where userid = 'zhao'");
        db.execute("delete from tuser where userid = 'zhao'");
        ASSERT_TRUE(add_account(db, admin, {{"zhao", "赵三", "7", true}, false, "old"}));
    };
    const auto account_window = [this] { return open("w_user_account", Account{{"zhao", "赵三", "7"}}); };
    const auto new_password = [](const QString& password) {
        return [=](const Screen& form) {
            form.fill("密码", password);
            form.fill("确认密码", password);
        };
    };
    const auto named = [](const QString& name) {
        return [=](const Screen& form) { form.fill("姓名", name); };
    };
    const auto tick = [](const QString& box) { return [=](const Screen& form) { form.click(box); }; };
    const auto stored = [this] {
        return Rows{{db.scalar("select username from tuser where userid = 'zhao'"),
                     db.scalar("select is_admin from tuser where userid = 'zhao'"),
                     Value(may_keep_master_data(db, "zhao") ? "可改" : "不可改"),
                     Value(authenticate(db, "zhao", "new") ? "新密码" : "旧密码")}};
    };
    using Typing = std::function<void(const Screen&)>;
    struct Both {
        const char* family;
        Typing theirs, mine;
        Rows both;
    };
    const Both changes[] = {
        {"一台勾上修改基础资料，另一台改密码", tick("修改基础资料"), new_password("new"),
         Rows{{"赵三", "Y", "可改", "新密码"}}},
        {"一台去掉管理员，另一台改姓名", tick("管理员"), named("赵四"),
         Rows{{"赵四", "N", "不可改", "旧密码"}}},
        {"一台改密码，另一台去掉管理员", new_password("new"), tick("管理员"),
         Rows{{"赵三", "N", "不可改", "新密码"}}},
    };
    for (const Both& change : changes) {
        SCOPED_TRACE(change.family);
        add_zhao();
        const Screen first = account_window(), second = account_window();
        change.theirs(first);
        first.click("确定");
        EXPECT_EQ(said(), "");
        change.mine(second);
        second.click("确定");
        EXPECT_EQ(
            said(),
            "保存成功!\n其他窗口或其他用户同时修改过这个用户的资料，现已显示存盘后的全部内容，请核对。");
        EXPECT_FALSE(second.is_open());
        EXPECT_EQ(stored(), change.both);
    }

    struct Same {
        const char* family;
        Typing first, second;
        QString refusal;
        QString line;  // Where the cursor goes.
    };
    const Same same[] = {
        {"姓名", named("赵四"), named("赵五"), "“姓名”已在别处被改为 赵四，请重新打开本窗口后再试", "姓名"},
        {"工号", [](const Screen& form) { form.fill("工号", "8"); },
         [](const Screen& form) { form.fill("工号", "9"); }, "“工号”已在别处被改为 8，请重新打开本窗口后再试",
         "工号"},
        {"密码", new_password("new"), new_password("newer"), "“密码”已在别处被修改，请重新打开本窗口后再试",
         "密码"},
    };
    for (const Same& both : same) {
        SCOPED_TRACE(both.family);
        add_zhao();
        const Screen first = account_window(), second = account_window();
        both.first(first);
        first.click("确定");
        const Rows before = stored();
        both.second(second);
        second.click("确定");
        EXPECT_EQ(said(), both.refusal);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(QApplication::focusWidget(), labelled(second, both.line));
        second.click("取消");
    }

    // Removed at one desk while the other changes him, or his own password.
    add_zhao();
    const Screen late = account_window();
    ASSERT_TRUE(remove_account(other, admin, read_account(other, "zhao").value()));
    named("赵四")(late);
    late.click("确定");
    EXPECT_EQ(said(), "用户 赵三（zhao）已在别处被删除，不能保存");
    late.click("取消");
    EXPECT_EQ(rows("select userid from tuser where userid = 'zhao'"), Rows{});

    // Removed from the list after another desk changed him: refused by what changed, and the list shows him
    // as stored. A 工号 that this desk never touched is not checked again for what others did with it.
    struct Changed {
        const char* family;
        std::function<void(Account&)> change;
        QString refusal;
    };
    const Changed changed[] = {
        {"姓名", [](Account& zhao) { zhao.user.name = "赵四"; }, "的“姓名”已在别处被改为 赵四"},
        {"管理员", [](Account& zhao) { zhao.user.is_admin = false; }, "的“管理员”已在别处被改为 不勾选"},
        {"修改基础资料", [](Account& zhao) { zhao.keeps_master_data = true; },
         "的“修改基础资料”已在别处被改为 勾选"},
    };
    for (const Changed& change : changed) {
        SCOPED_TRACE(change.family);
        add_zhao();
        const Screen list = open("w_user_list");
        Account zhao = read_account(other, "zhao").value(), typed = zhao;
        change.change(typed);
        bool took_in = false;
        ASSERT_TRUE(change_account(other, admin, zhao, typed, took_in));
        const Cells users = list.cells();
        users.click(users.find("userid", "zhao"));
        list.click("删除");
        EXPECT_EQ(said(), "要删除的用户 赵三（zhao）" + change.refusal + "，请核对后再删除");
        EXPECT_EQ(rows("select count(*) from tuser where userid = 'zhao'"), Rows{{1}});
        EXPECT_EQ(list.value("username"), typed.user.name);
        list.close();
    }
    // And one that another desk has deleted meanwhile is said to be gone.
    add_zhao();
    const Screen users = open("w_user_list");
    other.execute("delete from tuser where userid = 'zhao'");
    users.cells().click(users.cells().find("userid", "zhao"));
    users.click("删除");
    EXPECT_EQ(said(), "要删除的用户 赵三（zhao）已在别处被删除");
    EXPECT_THAT(users.cells().column("userid"), testing::Not(testing::Contains(Value("zhao"))));
    users.close();
    add_zhao();
    const Screen renaming = account_window();
    Account moved = read_account(other, "zhao").value(), to_eight = moved;
    to_eight.user.operid = "8";
    bool took_in = false;
    ASSERT_TRUE(change_account(other, admin, moved, to_eight, took_in));
    ASSERT_TRUE(add_account(other, admin, {{"qian", "钱七", "7"}, false, "pw"}));
    named("赵四")(renaming);
    renaming.click("确定");
    EXPECT_EQ(said(),
              "保存成功!\n其他窗口或其他用户同时修改过这个用户的资料，现已显示存盘后的全部内容，请核对。");
    EXPECT_EQ(rows("select username, operid from tuser where userid = 'zhao'"), (Rows{{"赵四", "8"}}));
    db.execute("delete from tuser where userid = 'qian'");

    // His own password: what the administrator changed beside it stays, and a new password that the
    // administrator set meanwhile is told of, with the cursor in 原密码.
    for (const bool password_too : {false, true}) {
        SCOPED_TRACE(password_too ? "密码" : "姓名");
        add_zhao();
        start_session(authenticate(db, "zhao", "old").value());
        const Screen own = open("w_modify_password", QString("zhao"));
        Account renamed = read_account(other, "zhao").value();
        Account typed = renamed;
        typed.user.name = "赵四";
        if (password_too) typed.password = "newer";
        bool took_in = false;
        ASSERT_TRUE(change_account(other, admin, renamed, typed, took_in));
        for (const char* label : {"原密码", "新密码", "确认新密码"})
            own.fill(label, label == QString("原密码") ? "old" : "new");
        own.click("确定");
        start_session(admin);
        if (password_too) {
            EXPECT_EQ(said(), "“密码”已在别处被修改，请重新打开本窗口后再试");
            EXPECT_EQ(QApplication::focusWidget(), labelled(own, "原密码"));
            EXPECT_TRUE(authenticate(db, "zhao", "newer"));
            own.click("取消");
        } else {
            EXPECT_EQ(said(), "密码修改成功!");
            EXPECT_EQ(stored(), (Rows{{"赵四", "Y", "不可改", "新密码"}}));
        }
    }
}

// A holder whom one desk records as having left, while the other renames him: both are stored, and the
// second save says that the form now shows what the other desk stored.
TEST_P(TwoDesks, AHolderWhoLeftAtOneDeskAndWasRenamedAtTheOtherKeepsBothAndIsSaidSo) {
    given_holder();
    const auto holder = [this] {
        return open("w_main_ba_user_info_bak1016",
                    s_open{.s_event = "MOD", .deptid = "01", .userid = "000007"});
    };
    const Screen first = holder(), second = holder();
    will_answer(Answer::yes);
    first.click("离职(&O)");
    EXPECT_EQ(said(), "用户[李娜]确认要离职吗? | 离职成功!");
    second.type("username", "李丽");
    second.click("保存");
    EXPECT_EQ(said(), "保存成功!\n其他窗口或其他用户同时修改过这些资料，现已显示存盘后的全部内容，请核对。");
    EXPECT_EQ(rows("select username, status from BA_user"), (Rows{{"李丽", "2"}}));
    EXPECT_EQ(second.value("status"), "2");
}

// A document that two desks have opened, and what each types into it before saving.
struct Correction {
    const char* family;
    std::function<Screen()> open;
    std::function<void(const Screen&, const QString& typed)> type;
    QString first, second;  // What the first desk and the second type.
    QString refusal;        // What the second desk's save is told; its own reason, when it names a cell.
    QString stored;         // What the books keep of it, afterwards.
    // Where the second desk, refused, is shown the stored lines instead of its own.
    QString shown_lines = {};
};

// Lines that two desks add to one document, or that one corrects and the other deletes.
TEST_P(TwoDesks, NeitherDeskLosesItsCorrectionUnsaid) {
    standing_answer = Answer::no;
    given_stock_master_data();
    given_goods(goods_in, "CG1", {{"滤芯P1", 2, 1}});
    const auto opened = [this](const char* window, const char* number) {
        return
            [=, this] { return open(window, s_open{.s_event = "MOD", .ywcode = number, .ddcode = "DD1"}); };
    };
    const auto fuel_line = [](const Screen& form, const QString& amount) {
        const Cells fuel = form.cells(fuel_grid);
        fuel.right_click(1, "新增");
        const int line = fuel.row_count();
        fuel.type(line, "gas_station", "城南");
        fuel.type(line, "settlekind", "现金加油");
        fuel.type(line, "gas_volume", "1");
        fuel.type(line, "beforeprice", amount);
    };
    const auto goods_line = [](const Screen& form, const QString& goods) {
        form.click("新明细");
        form.keys(goods);
        const Cells lines = form.cells(goods_in.grid);
        lines.type(lines.row_count(), "stock", "一号库");
        lines.type(lines.row_count(), "sl", "1");
    };
    // A line that one desk corrects and the other deletes.
    const auto fuel_price_or_deletion = [](const Screen& form, const QString& price) {
        if (price.isEmpty())
            form.cells(fuel_grid).right_click(1, "删除");
        else
            form.cells(fuel_grid).type(1, "beforeprice", price);
    };
    const QString saved_elsewhere =
        "该单据已在别处存盘，这次的改动没有保存。现已显示存盘的内容，请核对后再修改！";
    const Correction corrections[] = {
        {"回车报账", opened("w_car_return_account2", "DB1"), fuel_line, "80", "40", saved_elsewhere,
         "select price from vx_car_gas_register order by xh", fuel_grid},
        {"采购入库", [this] { return open_found(goods_in.window, "CG1"); }, goods_line, "滤芯P2", "滤芯P3",
         saved_elsewhere, "select pjmc from vx_boutique_storage_detail order by xh", goods_in.grid},
        {"回车报账：删去另一台改过的一行", opened("w_car_return_account2", "DB1"), fuel_price_or_deletion,
         "250", "", "请检查输入是否正确!要删除的一行（城北）中“单价”已在别处被改为 250.00，请重新读取后再试",
         "select price from vx_car_gas_register order by xh"},
    };
    for (const Correction& correction : corrections) {
        SCOPED_TRACE(correction.family);
        const Screen first = correction.open(), second = correction.open();
        const Rows before = rows(correction.stored);
        correction.type(first, correction.first);
        first.click("保存");
        EXPECT_TRUE(said().startsWith("存盘成功!"));
        const Rows stored = rows(correction.stored);
        EXPECT_NE(stored, before);
        correction.type(second, correction.second);
        second.click("保存");
        said();
        EXPECT_EQ(last_message().notice.text + last_message().reason, correction.refusal);
        EXPECT_EQ(rows(correction.stored), stored);
        if (!correction.shown_lines.isEmpty()) {
            EXPECT_EQ(second.cells(correction.shown_lines).row_count(), std::ssize(stored));
        }
    }
}

}  // namespace

// A line whose name the clerk has just typed over is named as he sees it, whatever the other desk did to it.
TEST_P(TwoDesks, ALineThatTheClerkRenamedIsRefusedByTheNameThatHeSees) {
    standing_answer = Answer::no;
    const std::pair<const char*, QString> others[] = {
        {"update ba_car_purchase_info set purchase_phone = '8' where purchase_no = 'K9'",
         "第%1行（东方旅行社）的“联系电话”已在别处被改为 8，现已照账里显示，其他改动都还在，请核对后再保存"},
        {"delete from ba_car_purchase_info where purchase_no = 'K9'",
         "第%1行（东方旅行社）已在别处被删除，现已照账里显示，其他改动都还在，请核对后再保存"},
    };
    for (const auto& [change, refusal] : others) {
        SCOPED_TRACE(change);
        db.execute("delete from ba_car_purchase_info where purchase_no = 'K9'");
        given("ba_car_purchase_info", {{"purchase_no", "K9"}, {"purchase_company", "南方旅行社"}});
        const Screen grid = master_table("客户");
        const Cells customers = grid.cells("dw_master_customers");
        const int line = customers.find("purchase_company", "南方旅行社");
        other.execute(change);
        customers.type(line, "purchase_company", "东方旅行社");
        customers.type(line, "purchase_phone", "124");
        grid.click("保存");
        said();
        EXPECT_EQ(last_message().reason, refusal.arg(line));
        grid.close();
        said();
    }
}

// A grid of settings or master data saves all its rows together and has no way to read one line again. A save
// refused over a line that another desk changed shows that line as stored, the other desk's cells beside the
// refused one included, a line deleted here back, and keeps the clerk's other changes, which the next 保存
// stores beside the other desk's change.
TEST_P(TwoDesks, AGridRefusedOverOneLineShowsItAsStoredAndSavesTheRestNextTime) {
    struct Family {
        const char* family;
        std::function<Screen()> open;
        QString grid, table, key, name, first, second;  // The second line is the one that the other changes.
        QString beside;                                 // Changed there too, but not here.
    };
    const Family families[] = {
        {"餐次信息设置", [this] { return open("w_main_ba_repasts"); }, "d_info_ba_repasts", "BA_repasts",
         "repastid", "repastname", "早餐", "午餐", "memo"},
        {"基础资料维护", [this] { return master_table("客户"); }, "dw_master_customers",
         "ba_car_purchase_info", "purchase_no", "purchase_company", "湖畔书店", "山前茶社", "purchase_phone"},
    };
    for (const Family& family : families) {
        for (const bool deletes : {true, false}) {
            SCOPED_TRACE(QString(family.family) + (deletes ? "：删去一行" : "：改同一格"));
            db.execute("delete from " + family.table);
            for (const auto& [key, name] : {std::pair("01", family.first), {"02", family.second}})
                given(family.table, {{family.key, key}, {family.name, name}});
            const Screen window = family.open();
            const Cells lines = window.cells(family.grid);
            lines.type(lines.find(family.name, family.first), family.name, family.first + "甲");
            const int theirs = lines.find(family.name, family.second);
            if (deletes) {
                lines.click(theirs);
                standing_answer = Answer::yes;
                window.click("删除");
            } else {
                lines.type(theirs, family.name, "我改的");
            }
            other.execute("update " + family.table + " set " + family.name + " = '" + family.second +
                          "乙', " + family.beside + " = '88' where " + family.key + " = '02'");
            standing_answer = Answer::no;
            window.click("保存");
            said();
            EXPECT_THAT(last_message().reason.toStdString(),
                        testing::EndsWith("已在别处被改为 " + (family.second + "乙，").toStdString() +
                                          "现已照账里显示，其他改动都还在，请核对后再保存"));
            EXPECT_EQ(lines.column(family.name), (Values{family.first + "甲", family.second + "乙"}));
            EXPECT_EQ(lines.value(lines.find(family.name, family.second + "乙"), family.beside), "88");
            window.click("保存");
            EXPECT_THAT(said().toStdString(), testing::AnyOf("保存成功!", "存盘成功!"));
            EXPECT_EQ(rows("select " + family.name + " from " + family.table + " order by " + family.key),
                      (Rows{{family.first + "甲"}, {family.second + "乙"}}));
            window.close();
            said();
        }
    }
}
