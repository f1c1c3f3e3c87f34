// What a clerk has typed is what is stored, and no stray key loses or changes it.

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "host/session/accounts.h"
#include "runtime/value/format.h"
#include "runtime/view/date_picker.h"
#include "tests/cost/finance_office.h"
#include "tests/plan/returns_office.h"

namespace {

constexpr auto no_date = "请输入正确的日期，如 2024-03-05";

// Enter on a value that its field refuses says so at once, and not before: a box that came while the clerk
// was typing would swallow the keys that follow, the Enter among them. The cursor stays in the cell with what
// was typed, and the keys typed next go there too.
template <class Desk>
class RefusingDesk : public Desk {
protected:
    void expect_refused_on_enter(const Screen& form, const Cells& cells, int row, const QString& column,
                                 const QString& text, const QString& refusal, bool pasted = false) {
        if (pasted) {
            QApplication::clipboard()->setText(text);
            cells.key_in(row, column, "");
            form.press(Qt::Key_V, Qt::ControlModifier);
        } else {
            cells.key_in(row, column, text);
        }
        EXPECT_EQ(this->said(), "") << "while typing";
        form.press(Qt::Key_Return);
        EXPECT_EQ(this->said(), refusal);
        EXPECT_EQ(cells.control().edit_text(), text);
        EXPECT_EQ(cells.control().item(cells.control().current_item()).name, column);
        form.press(Qt::Key_End);
        form.keys("9");
        EXPECT_EQ(cells.control().edit_text(), text + "9");
        form.press(Qt::Key_Tab);
        EXPECT_EQ(this->said(), refusal) << "after Tab";
        form.press(Qt::Key_Escape);
    }
};

class TypedInput : public RefusingDesk<ReturnsOffice> {
protected:
    Screen new_order() {
        const Screen form = open("w_car_plan_register", s_open{.s_event = "ADD"});
        form.type("chartered_company", "东方旅行社");
        form.type("driver_line", "黄山");
        return form;
    }

    Value newest_order(const QString& column) {
        return db.scalar("select " + column + " from vx_car_sendplan_main order by xh desc limit 1");
    }
};
ON_BOTH_DATABASES(TypedInput);

TEST_P(TypedInput, APickerTakesAWholeDateInEveryFormAndRefusesTheRest) {
    auto form = new_order();
    // So that no use below ends before it begins.
    form.type("ycdatee", "2027-12-31");
    const auto enter_picker_and_save = [&](const QString& keys) {
        form.cells().click(1, "startdate");
        form.press(Qt::Key_Return);
        form.keys(keys);
        form.click("保存");
    };
    const std::pair<const char*, const char*> dates[] = {{"20261228", "2026-12-28"},
                                                         {"2026-12-30", "2026-12-30"},
                                                         {"1986/7/3", "1986-07-03"},
                                                         {"２０２５年1月2日", "2025-01-02"}};
    for (const auto& [keys, day] : dates) {
        enter_picker_and_save(keys);
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(newest_order("ycdates"), day);
    }
    // A date pasted into a picker that the clerk has not touched replaces it, as a typed one does.
    QApplication::clipboard()->setText("2026-12-31");
    form.cells().click(1, "ycdates");
    form.press(Qt::Key_End);
    form.press(Qt::Key_V, Qt::ControlModifier);
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(newest_order("ycdates"), "2026-12-31");
    // A picker that stands in for a field says which.
    for (const char* keys : {"2026-2-30", "1228", " "}) {
        enter_picker_and_save(keys);
        EXPECT_EQ(said(), QString("用车日期起：") + no_date) << keys;
        form.press(Qt::Key_Escape);
    }
    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(newest_order("ycdates"), "2026-12-31");

    auto list = open("w_car_plan_register_list");
    list.fill("至", "2024-13-1");
    list.click("检索");
    EXPECT_EQ(said(), QString("日期至：") + no_date);
    // Where no field stands behind a picker, its label names it.
    const Screen range = open("w_wages_settlement_add");
    range.fill("结算范围", "2024-13-1");
    range.press(Qt::Key_Return);
    EXPECT_EQ(said(), QString("结算范围：") + no_date);
    range.close();
    list.fill("至", "20240304");
    list.click("检索");
    EXPECT_EQ(list.cells().row_count(), 0);
}

// F4 over part of a plate lists the vehicles whose plate holds it, and Enter takes the one under the cursor;
// a part that only one plate holds takes it at once, and one that none holds opens the whole list, in every
// form that looks up a vehicle.
// The last day that a date field offers, 9999-12-31, is a day like the others: a range up to it holds the
// whole of it, though the books keep no day after it to end the range before.
TEST_P(TypedInput, ARangeUpToTheLastDayOnOfferHoldsAllOfIt) {
    const QDate last = DateTime::last_day_entered();
    given_order("LAST", {{"yw_date", DateTime(last, QTime(18, 0))}});
    given("IC_INFO_DETAIL", {{"UserID", "1"},
                             {"UserName", "职工1"},
                             {"Type", "1"},
                             {"Note", "充值"},
                             {"amount", 10},
                             {"TradeDate", DateTime(last, QTime(23, 59, 59))}});
    const struct {
        const char* window;
        const char* from;  // The label of the range's first day, and of its last.
        const char* until;
        std::function<Values(const Screen&)> found;
    } ranges[] = {
        {"w_car_plan_register_list", "日期从", "至",
         [](const Screen& list) {
             list.click("检索");
             return list.cells().column("yw_code");
         }},
        {"w_rpt_ic_info_detail", "开始时间", "结束时间",
         [](const Screen& report) {
             report.click("检 索");
             for (QFrame* frame : report.window().findChildren<QFrame*>())
                 if (auto* control = dynamic_cast<DataWindow*>(frame);
                     control && control->object().style == Style::report)
                     return Cells(*control).column("amount");
             return Values{};
         }},
    };
    for (const auto& [window, from, until, found] : ranges) {
        SCOPED_TRACE(window);
        const Screen screen = open(window);
        screen.fill(from, "9999-12-01");
        screen.fill(until, "9999-12-31");
        const Values rows = found(screen);
        EXPECT_EQ(said(), "");
        EXPECT_EQ(rows.size(), 1u);
        screen.close();
    }
    // A wage settlement up to that day is refused in its own words, as any day to come.
    const Screen range = open("w_wages_settlement_add");
    range.fill("结算范围", "9999-12-01");
    range.fill("至", "9999-12-31");
    range.click("确定");
    EXPECT_EQ(said(), "结算区间的截至日期 9999-12-31 晚于今天 2024-03-05，还没到的日子不能结算工资！");
}

TEST_P(TypedInput, F4OverPartOfAPlateListsTheVehiclesThatHoldIt) {
    for (const char* plate : {"浙K1001", "浙K1002", "浙M2001"})
        given("table_车辆登记表", {{"车牌号码", plate}, {"车属单位", "一队"}, {"车辆状态", "可用"}});
    const struct {
        const char* window;
        std::any parameter;
        const char *header, *column, *chooser;
    } cases[] = {
        {"w_car_dispatch_register", s_open{.s_event = "ADD"}, "", "cp", "w_car_data_plan_query"},
        {"w_car_plan_register_tip", QString(), "", "cp", "w_car_data_plan_query"},
        {"w_other_income_main", s_open{.s_event = "ADD"}, "", "cp", "w_car_data_query"},
        {"w_driver_yuzhi_free_main", s_open{.s_event = "ADD"}, "", "车牌号", "w_car_data_query"},
        {"w_car_boutique_xs_storage", {}, "dw_car_boutique_xs_storage_main", "carno", "w_car_data_query"},
    };
    for (const auto& [window, parameter, header, column, chooser] : cases) {
        SCOPED_TRACE(window);
        const Screen form = open(window, parameter);
        const Cells fields = form.cells(header);
        on_dialog(chooser, [](Screen list) {
            EXPECT_EQ(list.cells().column("车牌号码"), (Values{"浙K1001", "浙K1002"}));
            list.press(Qt::Key_Down);
            list.press(Qt::Key_Return);
        });
        fields.key_in(1, column, "浙K");
        form.press(Qt::Key_F4);
        EXPECT_EQ(fields.value(1, column), "浙K1002");
        fields.key_in(1, column, "M2");
        form.press(Qt::Key_F4);
        EXPECT_EQ(fields.value(1, column), "浙M2001");
        on_dialog(chooser, [](Screen list) {
            EXPECT_GT(list.cells().row_count(), 3);
            list.press(Qt::Key_Escape);
        });
        fields.key_in(1, column, "浙Z");
        form.press(Qt::Key_F4);
        form.keys("9");
        EXPECT_EQ(fields.control().edit_text(), "9");
        EXPECT_EQ(said(), "");
        form.press(Qt::Key_Escape);
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

// A whole plate typed names its vehicle, though it is not free now and so not on the list of free ones: F4
// over it takes that plate, never unseen another whose plate holds it.
TEST_P(TypedInput, F4OverAWholePlateTakesThatVehicleThoughItIsNotFree) {
    given("table_车辆登记表", {{"车牌号码", "浙K1001"}, {"车属单位", "一队"}, {"车辆状态", "选中"}});
    given("table_车辆登记表", {{"车牌号码", "浙K10012"}, {"车属单位", "一队"}, {"车辆状态", "可用"}});
    for (const auto& [window, parameter] :
         {std::pair<const char*, std::any>{"w_car_dispatch_register", s_open{.s_event = "ADD"}},
          {"w_car_plan_register_tip", QString()}}) {
        SCOPED_TRACE(window);
        const Screen form = open(window, parameter);
        const Cells fields = form.cells();
        fields.key_in(1, "cp", "浙k1001");
        form.press(Qt::Key_F4);
        EXPECT_EQ(fields.value(1, "cp"), "浙K1001");
        EXPECT_EQ(said(), "");
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

TEST_P(TypedInput, EnterOnARefusedValueOfATripSaysSoAtOnce) {
    given_order("DD2", {{"checkstates", "Y"}});
    const Screen dispatch = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = "DD2"});
    dispatch.cells("dw_car_dispatch_main1")
        .click(dispatch.cells("dw_car_dispatch_main1").find("车牌号码", "浙A2"), "xz");
    expect_refused_on_enter(dispatch, dispatch.cells("dw_car_dispatch_detail1"), 1, "outsourceprice", "12a",
                            "外包运费：请输入正确的数字");
    standing_answer = Answer::no;
    dispatch.close();
    EXPECT_EQ(said(), "保存所做的改变吗?");

    const Screen report = open_report("w_car_return_account");
    const Cells fuel = report.cells(fuel_grid);
    fuel.right_click(1, "新增");
    expect_refused_on_enter(report, fuel, 1, "gas_volume", "100.005", "加油量：最多只能输入 2 位小数");
    report.close();
    standing_answer.reset();
}

// ↓ and Enter in a list take the pick and leave the cursor in its cell; the next Enter goes on from there.
TEST_P(TypedInput, AfterAPickTheNextKeysGoIntoTheFieldThatTheCursorShows) {
    const Screen report = open_report("w_car_return_account");
    const Cells fuel = report.cells(fuel_grid);
    fuel.right_click(1, "新增");
    fuel.type(1, "gas_station", "城北");
    fuel.click(1, "salesman");
    for (const Qt::Key key : {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}) report.press(key);
    EXPECT_EQ(fuel.value(1, "salesman"), "张三");
    EXPECT_EQ(fuel.control().item(fuel.control().current_item()).name, "salesman");
    report.press(Qt::Key_Return);
    report.keys("f1");
    report.press(Qt::Key_Return);
    EXPECT_EQ(fuel.value(1, "memo"), "f1");
    EXPECT_EQ(rows("select salesman from vx_car_gas_register"), Rows{});
    report.press(Qt::Key_Return);
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select salesman, memo from vx_car_gas_register"), (Rows{{"张三", "f1"}}));
}

TEST_P(TypedInput, AChangedPickerCountsForTheClosingQuestion) {
    auto order = new_order();
    order.click("保存");
    order.cells().key_in(1, "ycdatee", "2024-3-9");
    will_answer(Answer::yes);
    order.click("关闭");
    EXPECT_EQ(said(), "存盘成功! | 保存所做的改变吗? | 存盘成功!");
    EXPECT_EQ(newest_order("ycdatee"), "2024-03-09");

    given("ba_car_driver_info", {{"code", "000001"}, {"driver", "老张"}});
    auto driver = open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = "000001"});
    driver.cells().key_in(1, "birthday", "1986-7-3");
    will_answer(Answer::cancel);
    driver.click("关闭");
    EXPECT_EQ(said(), "数据未保存，是否保存?");
    EXPECT_TRUE(driver.is_open());
    EXPECT_EQ(driver.value("birthday"), "1986-07-03");
}

TEST_P(TypedInput, DismissingTheQuestionAboutUnsavedDataIsNoAnswer) {
    answer_message = nullptr;
    const std::function<void(QWidget*)> ways[] = {[](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); },
                                                  &QWidget::close};
    for (const auto& dismiss : ways) {
        QTimer::singleShot(0, [&] { dismiss(QApplication::activeModalWidget()); });
        EXPECT_EQ(ask_to_save("询问", "是否保存?"), Answer::cancel);
    }
}

// The letters of a word not yet chosen ("ht" for 合同) are no text: a press, a key that the input method
// lets through or a click elsewhere acts on nothing while they stand, and says so; the word chosen, the same
// press stores it.
TEST_P(TypedInput, LettersStillInTheInputMethodAreNeverTakenAsText) {
    const std::pair<const char*, std::function<void(Screen&)>> presses[] = {
        {"保存", [](Screen& form) { form.click("保存"); }},
        {"Alt+S", [](Screen& form) { form.press(Qt::Key_S, Qt::AltModifier); }},
        {"Tab", [](Screen& form) { form.press(Qt::Key_Tab); }},
        {"F4", [](Screen& form) { form.press(Qt::Key_F4); }},
        // The input method would hand the letters over as text to the field that the click leaves.
        {"a click into another field", [](Screen& form) { form.cells().click(1, "driver_line"); }},
    };
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        auto form = new_order();
        form.cells().key_in(1, "contract_code", "HT-");
        QWidget* const field = form.window().focusWidget();
        QInputMethodEvent composing("he tong", {});
        QApplication::sendEvent(field, &composing);
        const Value orders = db.scalar("select count(*) from vx_car_sendplan_main");
        press(form);
        EXPECT_EQ(said(), "输入法里的“he tong”还没有选字：请先选好字词，或按 Esc 取消");
        EXPECT_EQ(db.scalar("select count(*) from vx_car_sendplan_main"), orders);
        EXPECT_EQ(form.window().focusWidget(), field);
        QInputMethodEvent chosen;
        chosen.setCommitString("合同");
        QApplication::sendEvent(field, &chosen);
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(newest_order("contract_code"), "HT-合同");
        form.close();
    }
}

TEST_P(TypedInput, TheInputMethodComposesOnlyWhereTextIsTyped) {
    auto form = new_order();
    const auto composes = [&] {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(form.window().focusWidget(), &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    form.cells().click(1, "contract_code");
    EXPECT_TRUE(composes());
    form.cells().click(1, "totalmoney");
    EXPECT_FALSE(composes());
    form.cells().click(1, "startdate");
    form.press(Qt::Key_Return);
    EXPECT_FALSE(composes()) << "in the date picker";
}

TEST_P(TypedInput, EscapePutsBackAllThatTheTypingHadChanged) {
    change(trips, "DB1",
           {{"qs_mileage", 52300}, {"singleincome", 5000}, {"maindriver", 300}, {"totalmoney", 300}});
    auto report = open_report("w_car_return_account");
    for (const char* column : {"maindriverate", "hc_mileage"}) {
        report.cells().key_in(1, column, "5");
        report.press(Qt::Key_Escape);
    }
    EXPECT_EQ(report.value("maindriver"), 300);
    EXPECT_EQ(report.value("totalmoney"), 300);
    EXPECT_EQ(report.value("bc_trip"), null);
    report.press(Qt::Key_Escape);
    EXPECT_FALSE(report.is_open());

    // Here each keystroke is accepted at once.
    auto order = new_order();
    order.type("totalmoney", "1000");
    order.type("commissionprice", "300");
    for (const char* column : {"commission_rate", "chartered_company"}) {
        order.cells().key_in(1, column, "0.1");
        order.press(Qt::Key_Escape);
    }
    EXPECT_EQ(order.value("commission_rate"), null);
    EXPECT_EQ(order.value("commissionprice"), 300);
    EXPECT_EQ(order.value("chartered_company"), "东方旅行社");
    EXPECT_EQ(order.value("chartered_contacts"), "王丽");
}

TEST_P(TypedInput, ANumberWithMorePlacesThanItsFieldKeepsIsRefusedNeverRounded) {
    auto report = open_report("w_car_return_account");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"maindriverate", "0.025", "主驾提成：最多只能输入 2 位小数"},
        {"toll_price", "1.005", "过路费：最多只能输入 2 位小数"},
        {"car_wash", "20.555", "洗车费：最多只能输入 2 位小数"},
        {"qs_mileage", "100.5", "去时里程：请输入整数"},
    };
    for (const auto& [column, text, refusal] : cases) {
        report.cells().key_in(1, column, text);
        report.click("保存");
        EXPECT_EQ(said(), refusal);
        report.press(Qt::Key_Escape);
    }
    report.type("maindriverate", "0.030");
    report.type("toll_price", "1.50");
    EXPECT_EQ(report.value("maindriverate"), "0.03");
    EXPECT_EQ(report.value("toll_price"), "1.50");

    given_order("DD2", {{"plan_tonnum", 30}, {"surplusnum", 30}});
    auto freight = open("w_car_dispatch_register", s_open{.s_event = "ADD"});
    freight.type("unit", "一队");
    freight.cells("dw_car_plan_list").click(1, "zt");
    freight.cells("dw_car_dispatch_detail").type(1, "dispatchnum", "29.996");
    EXPECT_EQ(said(), "调度量：最多只能输入 2 位小数");
}

// F6 from the header goes to the first cell that the clerk fills on the lines, past an order that is only
// looked at and past a tab bar; Tab then goes only to cells that take typing. A cell that the form
// fills itself cannot be typed into at all, where typing would be thrown away.
TEST_P(TypedInput, F6AndTabReachOnlyTheCellsThatTheClerkFills) {
    struct Case {
        std::function<Screen()> start;
        const char* grid;
        QStringList tabbed;  // From F6 on, by Tab.
        QStringList locked;
    };
    const Case cases[] = {
        {[&] { return open_report("w_car_return_account"); }, fuel_grid, {}, {}},
        {[&] { return open("w_car_cw_cus_fy"); },
         "dw_car_cw_custom_fy_detail2",
         {"customerfree", "memo"},
         {"yw_date", "by_1", "billtype"}},
        // The line comes with 入账类型 现金, which most fees keep: F6 goes to the amount, so that the amount
        // typed at once does not replace the kind.
        {[&] { return open("w_car_cw_bus_fy"); },
         "dw_car_cw_business_fy_detail",
         {"suppyfree", "settlementtype", "memo"},
         {}},
        {[&] { return open("w_car_cw_bus_yf"); },
         "dw_car_cw_business_fy_detail",
         {"suppyfree", "settlementtype", "memo"},
         {}},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.grid);
        const Screen form = kind.start();
        const DataWindow& lines = form.cells(kind.grid).control();
        const DataWindow& header = form.cells().control();
        form.cells().click(1, header.item(header.tab_stops().front()).name);
        form.press(Qt::Key_F6);
        ASSERT_TRUE(lines.is_active());
        EXPECT_TRUE(lines.isAncestorOf(QApplication::focusWidget()) || lines.hasFocus());
        for (const QString& column : kind.tabbed) {
            EXPECT_EQ(lines.item(lines.current_item()).name, column);
            form.press(Qt::Key_Tab);
        }
        for (const QString& column : kind.locked)
            EXPECT_FALSE(form.cells(kind.grid).can_edit(1, column)) << column;
        form.close();
    }
}

// A save refused over a field takes the cursor there, wherever it was: in another field, in the middle of
// typing, or on another line, and whether the field is empty or holds what cannot be. What the clerk types
// next after the box replaces what the field holds. An amount refused as the save takes it stops the save.
TEST_P(TypedInput, ARefusedSavePutsTheCursorInTheFieldThatItNames) {
    struct Case {
        std::function<Screen()> start;
        const char* left_in;  // The field where the cursor is, with what is typed there.
        QString typed = "abc";
        QString refusal;
        QString grid = {};  // Of the field that it names.
        int row = 1;
        const char* named;
        QString mended = "城北";   // Typed next, after the box.
        Qt::Key save = Qt::Key_U;  // With Alt.
        QString left_grid = {};    // Of the field where the cursor is.
        // Where the keys typed land, when the field named fills another, as a tick the line's payment.
        const char* lands = nullptr;
        int left_row = 1;
        // What the next save stores, with what was typed before the refusal.
        QString stored = {};
        Rows expected = {};
    };
    const auto order = [&] {
        const Screen form = open("w_car_plan_register", s_open{.s_event = "ADD"});
        form.type("chartered_company", "东方旅行社");
        form.type("chartered_phone", "1");
        return form;
    };
    const auto report = [&] {
        const Screen form = open_report("w_car_return_account");
        const Cells fuel = form.cells(fuel_grid);
        fuel.right_click(1, "新增");
        fuel.type(1, "beforeprice", "7.50");
        return form;
    };
    given("ba_car_purchase_info", {{"purchase_No", "K9"}, {"purchase_company", "恒丰"}});
    given("BA_qxqp_repair_gonghuoshang_info", {{"gys_type", "G1"}, {"gys_name", "万通"}});
    given("ba_qxqp_cangku_info", {{"mc", "一号库"}});
    const auto goods = [&] {
        const Screen form = open("w_car_boutique_cg_storage");
        form.cells("dw_car_boutique_cg_storage_detail").type(1, "pjmc", "滤芯");
        return form;
    };
    // A line whose goods and amount are typed, in the middle of typing its amount.
    const auto goods_line = [&](const QString& window) {
        return [&, window] {
            const Screen form = open(window);
            form.type("supplier_name", "恒丰");
            form.cells("dw" + window.mid(1) + "_detail").type(1, "pjmc", "滤芯");
            return form;
        };
    };
    const auto goods_return = [&] {
        const Screen form = open("w_car_boutique_cg_return");
        form.type("supplier_name", "万通");
        form.type("stockcode", "一号库");
        return form;
    };
    // Its use ending before it begins, or a negative amount.
    const auto impossible_order = [&](const Fields& typed) {
        return [&, typed] {
            const Screen form = order();
            for (const auto& [column, text] : typed) {
                form.cells().click(1, column);
                form.keys(text.text());
                form.press(Qt::Key_Tab);
            }
            return form;
        };
    };
    const auto order_dates = impossible_order(
        {{"driver_line", "杭州—黄山"}, {"ycdates", "2027-01-10"}, {"ycdatee", "2027-01-08"}});
    const QString dates_refused = "用车日期止 2027-01-08 早于用车日期起 2027-01-10，订单不能保存！";
    given("ba_car_unit_info", {{"单位编号", "D9"}, {"车属单位", "东方旅行社"}});
    given("ba_car_gasstation_info", {{"gas_no", "G9"}, {"gas_station", "东方旅行社"}});
    const auto bill = [&](const QString& table, const QString& type) {
        db.execute("delete from " + table);
        const bool receivable = table.contains("receivable");
        // Nor a note that an earlier case stored, which would wait for its audit.
        if (receivable)
            for (const char* part : {"_main", "_detail"})
                db.execute("delete from vx_finance_receivable" + QString(part));
        Fields open{{"yw_code", "B1"},          {"yw_date", db.now()},
                    {"company", "东方旅行社"},  {receivable ? "应收金额" : "应付金额", 400},
                    {"未付金额", 400},          {"本次金额", 0},
                    {"settlementtype", "挂账"}, {"billtype", type}};
        if (receivable) open.push_back({"khcode", "K1"});
        given(table, open);
    };
    // A note on a bill of 400; where only a tick opens the amount, its line is ticked.
    const auto note = [&](const QString& window, const QString& table, const QString& type,
                          const QString& ticked = {}) {
        return [&, window, table, type, ticked] {
            bill(table, type);
            const Screen form = open(window, s_open{.s_event = "ADD"});
            form.type("company", "东方旅行社");
            if (!ticked.isEmpty()) form.cells(ticked).click(1, "sk");
            return form;
        };
    };
    const auto receivable_note = note("w_finance_receivable_main2", "vx_ysgl_receivable_main", "应收运费");
    // The same, once another note has paid 50 of the bill and a save has read the line again.
    const auto moved_note = [&] {
        const Screen form = receivable_note();
        form.cells("dw_finance_receivable_detail").type(1, "本次金额", "400");
        db.execute("update vx_ysgl_receivable_main set 已收金额 = 50, 未付金额 = 350");
        form.press(Qt::Key_U, Qt::AltModifier);
        EXPECT_EQ(said(),
                  "单据 B1 已被其他结算单结算过，未收金额现为 350.00，请修改金额或重新选择往来单位！");
        return form;
    };
    const QString above_open = "实付金额大于未收金额，请输入正确实付金额！";
    const QString above_payable = "实付金额大于未付金额，请输入正确实付金额！";
    const auto receivable_lines = "dw_finance_receivable_detail";
    for (const char* part : {"P1", "P2"})
        given("ba_car_partinfo_list", {{"配件编码", part}, {"配件名称", "滤芯"}, {"进价", "3.50"}});
    const auto goods_return_line = [&] {
        const Screen form = goods_return();
        form.type("salesman", "张三");
        return form;
    };
    given("ba_car_supplier_info", {{"supplier", "万通汽配"}});
    const auto prepayment = [&] {
        const Screen form = open("w_ysgl_finance_pepaid_main", s_open{.s_event = "ADD2"});
        form.type("company", "万通汽配");
        return form;
    };
    // What was chosen, once another desk has deleted it: a warehouse, or a part typed on a line.
    const auto chosen_then_deleted = [&](std::function<Screen()> start, const QString& grid,
                                         const Fields& typed, const QString& table, const QString& deleted) {
        return [&, start, grid, typed, table, deleted] {
            const Screen form = start();
            for (const auto& [column, text] : typed) form.cells(grid).type(1, column, text.text());
            db.execute("delete from " + table + " where " + deleted);
            return form;
        };
    };
    for (const char* warehouse : {"三号库", "四号库"}) given("ba_qxqp_cangku_info", {{"mc", warehouse}});
    const auto goods_return_lines = "dw_car_boutique_cg_return_detail";
    const auto creditor_fee = [&] {
        const Screen form = open("w_car_cw_bus_fy");
        form.type("szfs", "应付款");
        return form;
    };
    const auto company = [&] {
        const Screen form = open("w_s_bt_company");
        form.type("corpname", "");
        return form;
    };
    // A field worked out or looked up from another sends the cursor to that other, and a value that the save
    // looks up sends it to the field that holds it.
    given("ba_car_repair_info", {{"repairid", "R9"}, {"repair", "东方旅行社"}});
    given("ba_car_supplier_info", {{"supplier", "东方旅行社"}});
    const QStringList plain_ledgers{"gas_payable", "repair_payable", "partssale_payable"};
    // Without the notes of earlier cases, which would hold the bill.
    const auto without_notes = [&](std::function<Screen()> start) {
        return [&, start] {
            for (const QString& other : plain_ledgers)
                for (const char* part : {"_main", "_detail"}) db.execute("delete from vx_" + other + part);
            return start();
        };
    };
    const auto plain_note = [&](const QString& ledger, const QString& type) {
        return without_notes(note("w_" + ledger + "_main", "vx_ysgl_payable_main", type));
    };
    const auto note_paid = [](const QString& ledger) {
        return "select d.付款金额, m.memo from vx_" + ledger + "_detail d join vx_" + ledger +
               "_main m on m.yw_code = d.yw_code";
    };
    // Without a tick nothing is paid: the amount typed goes on the first line, which it ticks.
    const auto unpaid_note = [&](const QString& ledger, const QString& type) {
        return Case{.start = plain_note(ledger, type),
                    .left_in = "memo",
                    .refusal = "实付金额'' 字段不能为空!",
                    .grid = "dw_" + ledger + "_detail",
                    .named = "sk",
                    .mended = "350",
                    .lands = "付款金额",
                    .stored = note_paid(ledger),
                    .expected = {{"350.00", "abc"}}};
    };
    // Two bills, the older held by another note that waits for its audit, both ticked: the line of the
    // older one, the second, is refused.
    const auto held_line = without_notes([&] {
        bill("vx_ysgl_payable_main", "应付加油");
        db.execute("update vx_ysgl_payable_main set yw_date = '2024-03-04 09:00:00'");
        given("vx_ysgl_payable_main", {{"yw_code", "B2"},
                                       {"yw_date", db.now()},
                                       {"company", "东方旅行社"},
                                       {"应付金额", 300},
                                       {"未付金额", 300},
                                       {"本次金额", 0},
                                       {"settlementtype", "挂账"},
                                       {"billtype", "应付加油"}});
        given("vx_repair_payable_main",
              {{"yw_code", "WX9"}, {"settlementdate", db.now()}, {"company", "东方旅行社"}});
        given("vx_repair_payable_detail", {{"yw_code", "WX9"}, {"po_no", "B1"}, {"付款金额", 10}});
        const Screen form = open("w_gas_payable_main", s_open{.s_event = "ADD"});
        form.type("company", "东方旅行社");
        for (int line : {1, 2}) form.cells("dw_gas_payable_detail").click(line, "sk");
        return form;
    });
    given("Table_车主预支登记表", {{"预支单号", "ZC1"},
                                   {"预支时间", db.now()},
                                   {"车牌号", "浙A2"},
                                   {"驾驶员", "李军"},
                                   {"预支金额", 100},
                                   {"当前余额", 100}});
    const auto claim = [&] {
        const Screen form = open("w_driver_free_baoxiao_main", s_open{.s_event = "ADD"});
        form.type("报销金额", "30");
        return form;
    };
    given("vx_other_income_info", {{"income", "年检"}});
    given("vx_other_expenditure_info", {{"expenditure", "年检"}});
    // The plate typed is no vehicle: the one typed next is stored, with the 备注 typed before.
    const auto sundry = [&](const QString& word) {
        return Case{.start =
                        [&, word] {
                            const Screen form = open("w_other_" + word + "_main", s_open{.s_event = "ADD"});
                            form.type("costitem", "年检");
                            form.type("cp", "浙Z00000");
                            return form;
                        },
                    .left_in = "memo",
                    .typed = "12",
                    .refusal = "车牌“浙Z00000”不在车辆档案中，请从列表中选择！",
                    .named = "cp",
                    .mended = "浙A1",
                    .stored = "select cp, memo from vx_other_" + word + "_main",
                    .expected = {{"浙A1", "12"}}};
    };
    const auto sent_by_hand = [&] {
        const Screen form = open("w_car_plan_register_tip", QString("DD1"));
        form.type("cp", "浙Z99999");
        form.type("driver", "王五");
        return form;
    };
    // Two vehicles sent out on one order, the second with a driver whom another desk then deletes.
    given_order("DD3", {{"checkstates", "Y"}});
    given("ba_car_driver_info", {{"code", "000003"}, {"driver", "赵六"}, {"department", "一队"}});
    const auto dispatched = [&] {
        const Screen form = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = "DD3"});
        const Cells vehicles = form.cells("dw_car_dispatch_main1");
        for (const char* plate : {"浙A2", "浙A3"}) vehicles.click(vehicles.find("车牌号码", plate), "xz");
        const Cells trips = form.cells("dw_car_dispatch_detail1");
        trips.type(2, "driver", "赵六");
        db.execute("delete from ba_car_driver_info where driver = '赵六'");
        return form;
    };
    const Case cases[] = {
        unpaid_note("gas_payable", "应付加油"),
        unpaid_note("repair_payable", "应付维修"),
        unpaid_note("partssale_payable", "应付配件采购"),
        // A 0 typed on the tick unticks the held line, which goes, and the other is stored.
        {.start = held_line,
         .left_in = "memo",
         .refusal = "单据 B1 已在结算单 WX9 中，请先审核该结算单！",
         .grid = "dw_gas_payable_detail",
         .row = 2,
         .named = "sk",
         .mended = "0",
         .lands = "付款金额",
         .stored =
             "select d.po_no, d.付款金额, m.memo from vx_gas_payable_detail d join vx_gas_payable_main m "
             "on m.yw_code = d.yw_code",
         .expected = {{"B2", "300.00", "abc"}}},
        {.start = claim,
         .left_in = "备注",
         .refusal = "车牌号'' 字段不能为空!",
         .named = "预支单号",
         .mended = "ZC1",
         .stored = "select 预支单号, 车牌号, 备注 from Table_车主报销记录表",
         .expected = {{"ZC1", "浙A2", "abc"}}},
        sundry("expenditure"),
        sundry("income"),
        {.start = sent_by_hand,
         .left_in = "cc_memo",
         .refusal = "车牌“浙Z99999”不在车辆档案中，请从列表中选择！",
         .named = "cp",
         .mended = "浙A2",
         .stored =
             "select cp, cc_memo from vx_car_Vehicle_management where plan_code = 'DD1' and yw_code <> 'DB1'",
         .expected = {{"浙A2", "abc"}}},
        {.start = dispatched,
         .left_in = "cc_memo",
         .refusal = "驾驶员“赵六”不在驾驶员档案中，请从列表中选择！",
         .grid = "dw_car_dispatch_detail1",
         .row = 2,
         .named = "driver",
         .mended = "李军",
         .left_grid = "dw_car_dispatch_detail1",
         .left_row = 2,
         .stored =
             "select cp, driver, cc_memo from vx_car_Vehicle_management where plan_code = 'DD3' order by cp",
         .expected = {{"浙A2", "李军", null}, {"浙A3", "李军", "abc"}}},
        {.start = order,
         .left_in = "memo",
         .refusal = "行车路线'' 字段不能为空!",
         .named = "driver_line",
         .stored = "select driver_line, memo from vx_car_sendplan_main order by xh desc limit 1",
         .expected = {{"城北", "abc"}}},
        {company, "address", "杭州", "公司名称不能为空!", "", 1, "corpname", "通达运输"},
        {.start = prepayment,
         .left_in = "memo",
         .refusal = "金额'' 字段不能为空!",
         .named = "yfprice",
         .mended = "20",
         .stored = "select yfprice, memo from vx_ysgl_finance_pepaid",
         .expected = {{"20.00", "abc"}}},
        // A fee names its party by the form's own field.
        {.start = creditor_fee,
         .left_in = "bz",
         .refusal = "'编号' 字段不能为空!",
         .named = "gys_code",
         .mended = "D9",
         .save = Qt::Key_3,
         .stored = "select gys_code, bz from VX_qxqp_cw_business_fy",
         .expected = {{"D9", "abc"}}},
        // A note's total is its lines' sum: the amount goes on the first line.
        {.start = note("w_finance_receivable_main", "vx_ysgl_receivable_main", "应收运费"),
         .left_in = "memo",
         .refusal = "实收金额'' 字段不能为空!",
         .grid = receivable_lines,
         .named = "本次金额",
         .mended = "350",
         .stored = "select d.本次金额, m.memo from vx_finance_receivable_detail d join "
                   "vx_finance_receivable_main m "
                   "on m.yw_code = d.yw_code",
         .expected = {{"350.00", "abc"}}},
        {order_dates, "driver_line", "杭州—黄山", dates_refused, "", 1, "ycdatee", "2027-01-12"},
        {order_dates, "memo", "note", dates_refused, "", 1, "ycdatee", "2027-01-25"},
        {impossible_order({{"driver_line", "杭州—黄山"}, {"yfprice", "-3"}}), "driver_line", "杭州—黄山",
         "预收金额 -3.00 不能是负数，订单不能保存！", "", 1, "yfprice", "5"},
        {impossible_order({{"driver_line", "杭州—黄山"}, {"totalmoney", "-5"}}), "salesman", "张三",
         "包车总金额 -5.00 不能是负数，订单不能保存！", "", 1, "totalmoney", "8000"},
        {moved_note, "memo", "abc", above_open, receivable_lines, 1, "本次金额", "350"},
        // A note that settles nothing is not stored without lines.
        {receivable_note, "memo", "abc", "本次收款金额'' 字段不能为空!", receivable_lines, 1, "本次金额",
         "350"},
        // Refused as the save takes it, the amount stops the save.
        {receivable_note, "本次金额", "99999", above_open, receivable_lines, 1, "本次金额", "350", Qt::Key_U,
         receivable_lines},
        {note("w_finance_receivable_main", "vx_ysgl_receivable_main", "应收运费"), "本次金额", "99999",
         "实收金额大于未收金额，请输入正确实收金额！", receivable_lines, 1, "本次金额", "350", Qt::Key_U,
         receivable_lines},
        {note("w_finance_payable_main", "vx_ysgl_payable_main", "应付运费", "dw_finance_payable_detail"),
         "付款金额", "99999", above_payable, "dw_finance_payable_detail", 1, "付款金额", "350", Qt::Key_U,
         "dw_finance_payable_detail"},
        {note("w_gas_payable_main", "vx_ysgl_payable_main", "应付加油", "dw_gas_payable_detail"), "付款金额",
         "99999", above_payable, "dw_gas_payable_detail", 1, "付款金额", "350", Qt::Key_U,
         "dw_gas_payable_detail"},
        {goods_return_line, "sl", "3", "第1行,'配件编码' 字段不能为空!", "dw_car_boutique_cg_return_detail",
         1, "pjbm", "P1", Qt::Key_5, "dw_car_boutique_cg_return_detail"},
        // Chosen before another desk deleted it, the name is chosen again where it was typed.
        {chosen_then_deleted(goods_return_line, goods_return_lines, {{"pjbm", "P1"}, {"sl", "2"}},
                             "ba_car_partinfo_list", "配件编码 = 'P1'"),
         "memo", "abc", "第1行,配件“P1”已被修改或删除，请重新选择！", goods_return_lines, 1, "pjbm", "P2",
         Qt::Key_5},
        {chosen_then_deleted(goods_return, "", {{"salesman", "张三"}, {"stockcode", "三号库"}},
                             "ba_qxqp_cangku_info", "mc = '三号库'"),
         "memo", "abc", "仓库“三号库”已被修改或删除，请重新选择！", "", 1, "stockcode", "一号库", Qt::Key_5},
        {chosen_then_deleted(goods_line("w_car_boutique_cg_storage"), "dw_car_boutique_cg_storage_detail",
                             {{"sl", "3"}, {"stock", "四号库"}}, "ba_qxqp_cangku_info", "mc = '四号库'"),
         "memo", "abc", "第1行,仓库“四号库”已被修改或删除，请重新选择！", "dw_car_boutique_cg_storage_detail",
         1, "stock", "一号库", Qt::Key_5},
        // The total of a note with discounts goes to the first line's payment, in the grid below.
        {.start = without_notes(note("w_finance_payable_main2", "vx_ysgl_payable_main", "应付运费")),
         .left_in = "memo",
         .refusal = "实付金额'' 字段不能为空!",
         .grid = "dw_finance_payable_detail",
         .named = "付款金额",
         .mended = "350",
         .save = Qt::Key_3,
         .stored =
             "select d.付款金额, m.memo from vx_finance_payable_detail d join vx_finance_payable_main m "
             "on m.yw_code = d.yw_code",
         .expected = {{"350.00", "abc"}}},
        // A fee's code comes with its kind.
        {.start =
             [&] {
                 const Screen form = open("w_car_cw_bus_fy");
                 form.type("gys_code", "D9");
                 return form;
             },
         .left_in = "bz",
         .refusal = "第1行,'代码' 字段不能为空!",
         .named = "szfs",
         .mended = "应付款",
         .save = Qt::Key_3},
        // At the audit of a note that has not been saved.
        {[&] { return open("w_finance_payable_main2", s_open{.s_event = "ADD"}); }, "memo", "abc",
         "请先选择所属车队！", "", 1, "company", "东方旅行社", Qt::Key_6},
        {order, "chartered_company", "东方旅行社", "行车路线'' 字段不能为空!", "", 1, "driver_line"},
        {.start = report,
         .left_in = "selfno",
         .typed = "7",
         .refusal = "第1行,'加油站' 字段不能为空!",
         .grid = fuel_grid,
         .named = "gas_station",
         .stored = "select g.gas_station, g.beforeprice, t.selfno from vx_car_gas_register g join "
                   "vx_car_Vehicle_management t on t.yw_code = g.yw_code",
         .expected = {{"城北", "7.50", "7"}}},
        // The party of a stock document is typed by its name.
        {goods, "memo", "abc", "'客户名称' 字段不能为空!", "", 1, "supplier_name", "恒丰", Qt::Key_5},
        {goods_return, "memo", "abc", "'业务员' 字段不能为空!", "", 1, "salesman", "张三", Qt::Key_5},
        {goods_line("w_car_boutique_cg_storage"), "sl", "3", "第1行,'入库仓库' 字段不能为空!",
         "dw_car_boutique_cg_storage_detail", 1, "stock", "一号库", Qt::Key_5,
         "dw_car_boutique_cg_storage_detail"},
        {goods_line("w_car_boutique_xs_storage"), "sl", "3", "第1行,'入库仓库' 字段不能为空!",
         "dw_car_boutique_xs_storage_detail", 1, "stock", "一号库", Qt::Key_5,
         "dw_car_boutique_xs_storage_detail"},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.refusal.toStdString() + " / " + kind.left_in);
        const Screen form = kind.start();
        form.cells(kind.left_grid).key_in(kind.left_row, kind.left_in, kind.typed);
        form.press(kind.save, Qt::AltModifier);
        EXPECT_TRUE(said().startsWith(kind.refusal)) << last_message().notice.text;
        const Cells named = form.cells(kind.grid);
        EXPECT_EQ(named.control().item(named.control().current_item()).name, kind.named);
        EXPECT_EQ(named.control().current_row(), kind.row);
        form.keys(kind.mended);
        form.press(Qt::Key_Tab);
        const QString lands = kind.lands ? kind.lands : kind.named;
        EXPECT_EQ(named.value(kind.row, lands), Value(kind.mended));
        if (kind.left_in != lands) {
            EXPECT_EQ(form.cells(kind.left_grid).value(kind.left_row, kind.left_in), Value(kind.typed))
                << "what was typed before";
        }
        if (!kind.stored.isEmpty()) {
            standing_answer = Answer::no;
            form.press(kind.save, Qt::AltModifier);
            EXPECT_THAT(said().toStdString(), testing::HasSubstr("存盘成功")) << "the next save";
            EXPECT_EQ(rows(kind.stored), kind.expected);
        }
        standing_answer = Answer::no;
        if (form.is_open()) form.close();
        standing_answer.reset();
        said();
    }
}

// A vehicle that another desk has put in repair since it was ticked is refused by its plate, and the cursor
// goes to its tick in the list of vehicles, where a space takes it off the order: the next save sends the
// other.
TEST_P(TypedInput, AVehicleRefusedAtTheDispatchPutsTheCursorOnItsTick) {
    given_order("DD3", {{"checkstates", "Y"}});
    const Screen form = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = "DD3"});
    const Cells vehicles = form.cells("dw_car_dispatch_main1"), trips = form.cells("dw_car_dispatch_detail1");
    for (const char* plate : {"浙A2", "浙A3"}) vehicles.click(vehicles.find("车牌号码", plate), "xz");
    trips.key_in(1, "cc_memo", "abc");
    db.execute("update table_车辆登记表 set 车辆状态 = '维修' where 车牌号码 = '浙A3'");
    form.press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(said(), "浙A3 现在的状态是“维修”，不能调度");
    EXPECT_TRUE(vehicles.control().is_active());
    EXPECT_EQ(vehicles.control().item(vehicles.control().current_item()).name, "xz");
    EXPECT_EQ(vehicles.value(vehicles.control().current_row(), "车牌号码"), "浙A3");
    standing_answer = Answer::yes;
    form.keys(" ");
    EXPECT_EQ(said(), "是否要从选择车辆列表中删除此车辆？");
    standing_answer = Answer::no;
    form.press(Qt::Key_U, Qt::AltModifier);
    EXPECT_THAT(said().toStdString(), testing::HasSubstr("存盘成功"));
    EXPECT_EQ(rows("select cp, cc_memo from vx_car_Vehicle_management where plan_code = 'DD3'"),
              (Rows{{"浙A2", "abc"}}));
    standing_answer.reset();

    // A vehicle that the list no longer shows leaves the cursor where it was, never on another's tick.
    given_order("DD4", {{"checkstates", "Y"}});
    const Screen next = open("w_car_dispatch_register1", s_open{.s_event = "ADD", .ywcode = "DD4"});
    const Cells listed = next.cells("dw_car_dispatch_main1");
    listed.click(listed.find("车牌号码", "浙A1"), "xz");
    next.fill("车牌", "浙A2");
    next.click("检索");
    db.execute("update table_车辆登记表 set 车辆状态 = '维修' where 车牌号码 = '浙A1'");
    next.cells("dw_car_dispatch_detail1").key_in(1, "cc_memo", "abc");
    next.press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(said(), "浙A1 现在的状态是“维修”，不能调度");
    EXPECT_FALSE(listed.control().is_active());
    EXPECT_EQ(listed.column("xz"), Values{"N"});
}

// A refusal over a line of a register that stands on another tab page than the one shown brings its page to
// the front and the cursor into the field named: the keys typed next land there, not in the page shown.
TEST_P(TypedInput, ARefusalOverALineOnAHiddenPageBringsThatPageForward) {
    const Screen report = open_report("w_car_return_account");
    const Cells fuel = report.cells(fuel_grid), road = report.cells(road_card_grid);
    fuel.right_click(1, "新增");
    fuel.type(1, "beforeprice", "7.50");
    road.right_click(1, "新增");
    road.type(1, "roadcode", "LK1");
    road.key_in(1, "price", "30");
    report.press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(said(), "第1行,'加油站' 字段不能为空!");
    EXPECT_TRUE(fuel.control().isVisible());
    EXPECT_TRUE(fuel.control().is_active());
    EXPECT_EQ(fuel.control().item(fuel.control().current_item()).name, "gas_station");
    report.keys("城北");
    report.press(Qt::Key_Tab);
    EXPECT_EQ(fuel.value(1, "gas_station"), "城北");
    EXPECT_EQ(road.value(1, "price"), 30);
}

// A refusal over a plain control of a dialog, such as a day of a range or a line of an account, puts the
// cursor there with its text selected, wherever it was: what the clerk types next replaces it.
TEST_P(TypedInput, ARefusalOverAPlainControlPutsTheCursorThere) {
    struct Case {
        QString window;
        std::any parameter;
        Fields filled;  // By the labels of the controls.
        QString refusal;
        QString named;  // The label of the control.
        QString mended;
    };
    const QDate today = db.now().date();
    const auto day = [](QDate date) { return date.toString(Qt::ISODate); };
    const Case cases[] = {
        {"w_wages_settlement_add",
         {},
         {{"结算范围", day(today)}, {"至", day(today.addDays(-1))}},
         "结算区间的起始日期不能晚于截至日期！",
         "结算范围",
         day(today.addDays(-2))},
        {"w_wages_settlement_add",
         {},
         {{"结算范围", day(today.addDays(-1))}, {"至", day(today.addDays(1))}},
         "结算区间的截至日期 " + day(today.addDays(1)) + " 晚于今天",
         "至",
         day(today)},
        {"w_user_account",
         Account{},
         {{"登录名", "lisi"}, {"姓名", "李四"}, {"工号", "8-8"}, {"密码", "pw"}, {"确认密码", "pw"}},
         "工号应为 1 至 4 位字母或数字!",
         "工号",
         "0008"},
        {"w_user_account",
         Account{},
         {{"登录名", "clerk"}, {"姓名", "李四"}, {"工号", "0008"}, {"密码", "pw"}, {"确认密码", "pw"}},
         "登录名已经存在!",
         "登录名",
         "lisi"},
        {"w_modify_password",
         QString("clerk"),
         {{"原密码", "wrong"}, {"新密码", "new"}, {"确认新密码", "new"}},
         "原密码不正确!",
         "原密码",
         "old"},
        {"w_modify_password",
         QString("clerk"),
         {{"新密码", "new"}, {"确认新密码", "now"}, {"原密码", "old"}},
         "两次输入的密码不一致!",
         "确认新密码",
         "new"},
        {"w_user_account",
         Account{},
         {{"登录名", "lisi"}, {"姓名", QString("欧阳").repeated(11)}, {"工号", "0008"}},
         "姓名：最多只能输入 20 个字",
         "姓名",
         "欧阳峰"},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.refusal.toStdString());
        const Screen dialog = open(kind.window, kind.parameter);
        for (const auto& [label, text] : kind.filled) dialog.fill(label, text.text());
        dialog.click("确定");
        EXPECT_TRUE(said().startsWith(kind.refusal)) << last_message().notice.text;
        dialog.keys(kind.mended);
        auto* typed_into = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(typed_into);
        EXPECT_EQ(typed_into->text(), kind.mended);
        const QList<QLabel*> labels = dialog.window().findChildren<QLabel*>();
        EXPECT_TRUE(std::ranges::any_of(labels, [&](const QLabel* label) {
            return label->buddy() == typed_into && label->text() == kind.named;
        })) << "the control named";
        dialog.click("取消");
    }
}

// Each register of a return report: what a clerk types on a line without its key, and the key.
TEST_P(TypedInput, AReportLineThatHoldsATypedAmountIsRefusedUntilItHasItsKeyNeverDropped) {
    struct Case {
        const char* grid;
        Fields typed;
        const char* refusal;
        Field key;
        QString stored;
        Rows expected;
    };
    const Case cases[] = {
        {fuel_grid,
         {{"settlekind", "现金加油"}, {"beforeprice", "7.50"}, {"gas_volume", "100"}},
         "第1行,'加油站' 字段不能为空!",
         {"gas_station", "城北"},
         "select gas_station, price from vx_car_gas_register",
         {{"城北", 750}}},
        {"dw_car_return_illegal_list",
         {{"fine_price", "200"}},
         "第1行,'违章项目' 字段不能为空!\n列表是空的：请先在 基础资料 → 基础资料维护 → 违章项目 里登记。",
         {"illegalproject", "超速"},
         "select illegalproject, fine_price from vx_car_Illegal_register",
         {{"超速", 200}}},
        {"dw_car_return_accident_list",
         {{"bear_price", "300"}},
         "第1行,'事故地点' 字段不能为空!",
         {"accident_place", "嘉兴"},
         "select accident_place, bear_price from vx_car_accident_register",
         {{"嘉兴", 300}}},
        {road_card_grid,
         {{"price", "30"}},
         "第1行,'路卡卡号' 字段不能为空!",
         {"roadcode", "LK1"},
         "select roadcode, price from vx_car_roadcard_use",
         {{"LK1", 30}}},
    };
    for (const Case& line : cases) {
        auto report = open_report("w_car_return_account");
        const Cells grid = report.cells(line.grid);
        // The second line is left untouched, and goes.
        for (int i = 0; i < 2; ++i) grid.right_click(1, "新增");
        for (const auto& [column, text] : line.typed) grid.type(1, column, text.text());
        report.click("保存");
        EXPECT_EQ(said(), line.refusal);
        EXPECT_EQ(grid.row_count(), 2) << line.grid;
        EXPECT_EQ(rows(line.stored), Rows{}) << line.grid;

        grid.type(1, line.key.column, line.key.value.text());
        report.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(rows(line.stored), line.expected) << line.grid;
        EXPECT_EQ(grid.row_count(), 1) << line.grid;
        report.close();
    }
}

using TypedNotes = FinanceOffice;
ON_BOTH_DATABASES(TypedNotes);

TEST_P(TypedNotes, EscapeClosesANoteOnlyWhenNothingWouldBeLost) {
    given_bill(fuel_note, "B1", 100);
    auto untouched = open_note(fuel_note, "ADD");
    untouched.press(Qt::Key_Escape);
    EXPECT_FALSE(untouched.is_open());

    auto note = start_note(fuel_note);
    const Cells lines = lines_of(fuel_note, note);
    lines.click(1, "sk");
    lines.key_in(1, "付款金额", "7");
    for (int i = 0; i < 3; ++i) note.press(Qt::Key_Escape);
    ASSERT_TRUE(note.is_open());
    EXPECT_EQ(note.value("sfprice"), 100);
    save(fuel_note, note);
    note.press(Qt::Key_Escape);
    EXPECT_FALSE(note.is_open());
}

// F6 lands on the first line's tick; digits typed there are the amount that the line pays, never its
// discount, also where only the tick opens that amount: the line is ticked and takes them all.
TEST_P(TypedNotes, DigitsTypedOnATickAreTheLinesPayment) {
    for (const NoteCase& kind : {receivable_note, parts_note, plain_fuel_note, plain_parts_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        given_bill(kind, "B2", 6000);
        auto note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        note.cells().click(1, "memo");
        note.press(Qt::Key_F6);
        ASSERT_EQ(lines.control().item(lines.control().current_item()).name, "sk");
        note.keys("5000");
        note.press(Qt::Key_Tab);
        EXPECT_EQ(lines.value(1, kind.side.payment), 5000);
        EXPECT_EQ(lines.value(1, "本次优惠金额"), 0);
        const auto& tick = lines.control().item(lines.control().object().index_of("sk"));
        EXPECT_EQ(lines.value(1, "sk"), tick.choices.front().stored);
        EXPECT_EQ(said(), "");
        save(kind, note);
        EXPECT_EQ(rows("select " + kind.side.payment + " from " + kind.lines()), Rows{{5000}});
        note.close();
        empty_the_books(kind);
    }
}

TEST_P(TypedNotes, AfterAClickOnALockedCellTypingGoesNowhere) {
    given_bill(plain_fuel_note, "B1", 100);
    auto note = start_note(plain_fuel_note);
    const Cells lines = lines_of(plain_fuel_note, note);
    lines.click(1, "sk");
    lines.key_in(1, "付款金额", "60");
    lines.click(1, "po_no");
    EXPECT_EQ(lines.value(1, "付款金额"), 60);
    note.keys("5");
    save(plain_fuel_note, note);
    EXPECT_EQ(rows("select 付款金额 from vx_gas_payable_detail"), Rows{{60}});
}

// Every settlement note: a payment typed on a line that is not ticked ticks it, and is stored.
TEST_P(TypedNotes, APaymentTypedOnALineTicksItAndIsStored) {
    const NoteCase kinds[] = {receivable_note, freight_note,     fuel_note,
                              parts_note,      repair_note,      plain_receivable_note,
                              plain_fuel_note, plain_parts_note, plain_repair_note};
    for (const NoteCase& kind : kinds) {
        // A waiting note of one ledger would hold up the next.
        for (const NoteCase& books : kinds) empty_the_books(books);
        given_bill(kind, "B1", 100);
        given_bill(kind, "B2", 50);
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        ASSERT_EQ(lines.column("po_no"), (Values{"B2", "B1"})) << kind.window;
        lines.click(1, "sk");
        lines.type(2, kind.side.payment, "30");
        EXPECT_EQ(lines.value(2, "sk"), lines.value(1, "sk")) << kind.window;
        save(kind, note);
        EXPECT_EQ(rows("select po_no, " + kind.side.payment + " from " + kind.lines() + " order by po_no"),
                  (Rows{{"B1", 30}, {"B2", 50}}))
            << kind.window;
        note.close();
    }
}

// The earlier receivable note, where a payment can be typed before anything is ticked.
TEST_P(TypedNotes, APaymentTypedOnTheOnlyLineIsStoredAndARefusedSaveKeepsTheLines) {
    const NoteCase& kind = plain_receivable_note;
    given_bill(kind, "B1", 2000);
    given_bill(kind, "B2", 50);
    const Screen note = start_note(kind);
    const Cells lines = lines_of(kind, note);
    note.click("保存");
    EXPECT_EQ(said(), "实收金额'' 字段不能为空!");
    EXPECT_EQ(lines.column("po_no"), (Values{"B2", "B1"}));
    EXPECT_EQ(note.value("实收金额"), 0);
    lines.type(2, "本次金额", "1000");
    EXPECT_EQ(lines.value(2, "open_after"), 1000);
    save(kind, note);
    EXPECT_EQ(rows("select po_no, 本次金额, 未收金额 from vx_finance_receivable_detail"),
              (Rows{{"B1", 1000, 2000}}));
    EXPECT_EQ(rows("select 实收金额 from vx_finance_receivable_main"), Rows{{1000}});
}

// A save that another desk's waiting note refuses, inside its transaction, leaves every line on screen, also
// those that it would have dropped; once that note is gone the same save goes through. A refused save, there
// or before its transaction, stores nothing, and the note shows the number that it showed before: one drawn
// for that save is no note's, and the next save draws again.
TEST_P(TypedNotes, ASaveRefusedForWhatAnotherDeskHoldsKeepsEveryLine) {
    for (const NoteCase& kind :
         {plain_receivable_note, receivable_note, plain_fuel_note, fuel_note, freight_note, parts_note,
          repair_note, plain_parts_note, plain_repair_note}) {
        SCOPED_TRACE(kind.window.toStdString());
        empty_the_books(kind);
        given_bill(kind, "B1", 100);
        given_bill(kind, "B2", 50);
        const Screen note = start_note(kind);
        const Cells lines = lines_of(kind, note);
        const Value shown = note.value("yw_code");
        // Nothing paid yet.
        note.click("保存");
        EXPECT_NE(said(), "");
        EXPECT_EQ(note.value("yw_code"), shown);
        lines.click(2, "sk");
        given_note(kind, "CW9");
        note.click("保存");
        EXPECT_EQ(said(), "单据 B1 已在结算单 CW9 中，请先审核该结算单！");
        EXPECT_EQ(lines.column("po_no"), (Values{"B2", "B1"}));
        EXPECT_EQ(lines.value(2, kind.side.payment), 100);
        EXPECT_EQ(note.value("yw_code"), shown);
        EXPECT_EQ(rows("select yw_code from " + kind.headers()), Rows{{"CW9"}});

        db.execute("delete from " + kind.lines());
        db.execute("delete from " + kind.headers());
        const QString number = save(kind, note);
        EXPECT_FALSE(number.trimmed().isEmpty());
        EXPECT_EQ(rows("select yw_code, po_no, " + kind.side.payment + " from " + kind.lines()),
                  (Rows{{number, "B1", 100}}));
        note.close();
        // An unaudited note would hold up the next kind's.
        db.execute("delete from " + kind.lines());
        db.execute("delete from " + kind.headers());
    }
}

// What a form family is started with, the button that starts it anew, a field to type into, and the button
// and finder that bring a stored document in its place.
struct FormCase {
    QString window;
    std::any parameter;
    QString new_button = "新增";
    QString field = "memo";
    QString finder = {};
    QString find_button = "打开";
    QString close_button = "关闭";
};

const FormCase form_cases[] = {
    {"w_ysgl_finance_pepaid_main", s_open{.s_event = "ADD2"}},
    {"w_driver_yuzhi_free_main", s_open{.s_event = "ADD"}, "新增", "备注"},
    {"w_driver_free_baoxiao_main", s_open{.s_event = "ADD"}, "新增", "备注"},
    {"w_car_leave_register_add", s_open{.s_event = "ADD"}},
    {"w_car_overtime_register_add", s_open{.s_event = "ADD"}},
    {"w_other_income_main", s_open{.s_event = "ADD"}},
    {"w_other_expenditure_main", s_open{.s_event = "ADD"}},
    {"w_wages_settlement_register",
     s_open{.s_event = "ADD", .dates = QDate(2024, 3, 1), .datee = QDate(2024, 3, 4)}},
    {"w_finance_receivable_main2", s_open{.s_event = "ADD"}},
    {"w_gas_payable_main", s_open{.s_event = "ADD"}},
    {"w_finance_payable_main2", {}, "新单", "memo", "w_query_cw_business_yf_find"},
    {"w_car_cw_cus_fy", {}, "新单", "bz", "w_query_cw_custom_fy_find"},
    {"w_car_cw_cus_ys", {}, "新单", "bz", "w_query_cw_custom_ys_find"},
    {"w_car_cw_bus_fy", {}, "新单", "bz", "w_query_cw_business_fy_find"},
    {"w_car_cw_bus_yf", {}, "新单", "bz", "w_query_cw_business_yf_find"},
    {"w_car_boutique_cg_storage", {}, "新单", "memo", "w_car_boutique_cg_storage_query", "查询单据", "退出"},
    {"w_car_boutique_xs_storage", {}, "新单", "memo", "w_car_boutique_xs_storage_query", "查询单据", "退出"},
    {"w_car_boutique_cg_return", {}, "新单", "memo", "w_car_boutique_cg_return_query", "查询单据", "退出"},
};

class TypedForms : public RefusingDesk<FinanceOffice> {};
ON_BOTH_DATABASES(TypedForms);

TEST_P(TypedForms, NoFormLetsGoOfWhatWasTypedWithoutAsking) {
    for (const FormCase& kind : form_cases) {
        SCOPED_TRACE(kind.window.toStdString());
        const Screen form = open(kind.window, kind.parameter);
        // What the form put there itself is nothing to ask about.
        form.click(kind.new_button);
        EXPECT_EQ(said(), "");

        form.type(kind.field, "手写的");
        will_answer(Answer::cancel);
        form.click(kind.new_button);
        will_answer(Answer::cancel);
        form.click(kind.close_button);
        EXPECT_EQ(said(), "保存所做的改变吗? | 保存所做的改变吗?");
        EXPECT_EQ(last_message().buttons, (std::vector{Answer::yes, Answer::no, Answer::cancel}));
        ASSERT_TRUE(form.is_open());
        EXPECT_EQ(form.value(kind.field), "手写的");

        // Looking for a stored document asks too, and a finder that is cancelled leaves the typed one.
        if (!kind.finder.isEmpty()) {
            will_answer(Answer::cancel);
            form.click(kind.find_button);
            will_answer(Answer::no);
            on_dialog(kind.finder, [](Screen) {});
            form.click(kind.find_button);
            EXPECT_EQ(said(), "保存所做的改变吗? | 保存所做的改变吗?");
            EXPECT_EQ(form.value(kind.field), "手写的");
        }

        will_answer(Answer::no);
        form.click(kind.new_button);
        EXPECT_EQ(said(), "保存所做的改变吗?");
        EXPECT_EQ(form.value(kind.field), null);

        form.type(kind.field, "又写的");
        will_answer(Answer::no);
        form.close();
        EXPECT_EQ(said(), "保存所做的改变吗?");
        EXPECT_FALSE(form.is_open());
    }
}

// The forms of the table, and the order form, which a list opens.
std::vector<FormCase> form_cases_and_the_order() {
    std::vector<FormCase> cases(std::begin(form_cases), std::end(form_cases));
    cases.push_back({"w_car_plan_register", s_open{.s_event = "ADD"}});
    return cases;
}

// Esc closes a form that holds nothing typed, also one that has just been started anew, and only such a form.
TEST_P(TypedForms, EscapeKeepsAFormOpenOnlyOverInputThatWouldBeLost) {
    for (const FormCase& kind : form_cases_and_the_order()) {
        SCOPED_TRACE(kind.window.toStdString());
        const Screen form = open(kind.window, kind.parameter);
        // A tab of the main frame stays open whatever Esc finds.
        if (form.window().kind() == Window::Kind::sheet) continue;
        form.type(kind.field, "手写的");
        form.press(Qt::Key_Escape);
        ASSERT_TRUE(form.is_open());
        will_answer(Answer::no);
        form.click(kind.new_button);
        EXPECT_EQ(said(), "保存所做的改变吗?");
        form.press(Qt::Key_Escape);
        EXPECT_FALSE(form.is_open());
    }
}

// A form started anew is typed from its first field, wherever the last one ended.
TEST_P(TypedForms, ANewDocumentStartsAtItsFirstField) {
    for (const FormCase& kind : form_cases_and_the_order()) {
        SCOPED_TRACE(kind.window.toStdString());
        // A new payroll opens on its lines, which are worked out for the clerk to correct.
        if (kind.window == "w_wages_settlement_register") continue;
        const Screen form = open(kind.window, kind.parameter);
        const DataWindow& fields = form.cells().control();
        form.cells().key_in(1, kind.field, "手写的");
        will_answer(Answer::no);
        form.click(kind.new_button);
        EXPECT_EQ(said(), "保存所做的改变吗?");
        EXPECT_EQ(fields.current_item(), fields.tab_stops().front());
        EXPECT_TRUE(fields.isAncestorOf(QApplication::focusWidget()));
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
    }
}

TEST_P(TypedForms, EnterFromTheLastFieldGoesToTheSave) {
    const Screen form = open("w_ysgl_finance_pepaid_main", s_open{.s_event = "ADD2"});
    const DataWindow& fields = form.cells().control();
    const QString last = fields.item(fields.tab_stops().back()).name;
    form.type("yfprice", "20");
    form.cells().key_in(1, last, "末项");
    form.press(Qt::Key_Return);
    form.press(Qt::Key_Return);
    EXPECT_EQ(said(), "单位'' 字段不能为空!");
    EXPECT_EQ(form.value(last), "末项");
    EXPECT_EQ(form.value("yfprice"), 20);

    // Yes saves first, and only a save that is through lets the form start anew.
    will_answer(Answer::yes);
    form.click("新增");
    EXPECT_EQ(said(), "保存所做的改变吗? | 单位'' 字段不能为空!");
    EXPECT_EQ(form.value("yfprice"), 20);
    given("ba_car_supplier_info", {{"supplier", "万通汽配"}});
    form.type("company", "万通汽配");
    form.cells().key_in(1, last, "末项");
    form.press(Qt::Key_Return);
    form.press(Qt::Key_Return);
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(rows("select company, yfprice from vx_ysgl_finance_pepaid"), (Rows{{"万通汽配", 20}}));
}

QString focused_caption() {
    const auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button ? button->text().section('(', 0, 0).trimmed() : QString("(no button)");
}

// In every kind of window, Enter from the last cell of the last line goes to the save, and no further.
TEST_P(TypedForms, EnterFromTheLastCellOfEveryKindOfWindowGoesToItsSave) {
    struct Case {
        const char* window;
        std::any parameter;
        const char* start = nullptr;  // The button that gives the grid its line.
        const char* save = "保存";
        QString grid = {};
    };
    const Case cases[] = {
        {"w_main_ba_depart", {}, "新增"},      // a code table
        {"w_basic_car_info_wh", {}, "新增"},   // a grid kept by typing, beside a list
        {"w_ba_company", {}, "新增", "确定"},  // a grid whose 保存 sets a password
        {"w_main_ba_user_info", s_open{.s_event = "ADD", .deptid = "A1"}},  // a person
        {"w_car_boutique_cg_storage", {}, nullptr, "保存", "dw_car_boutique_cg_storage_detail"},
    };
    for (const auto& [window, parameter, start, save, lines] : cases) {
        SCOPED_TRACE(window);
        const Screen form = open(window, parameter);
        if (start) form.click(start);
        const Cells cells = form.cells(lines);
        const DataWindow& grid = cells.control();
        cells.click(grid.row_count(), grid.item(grid.tab_stops().back()).name);
        form.press(Qt::Key_Return);
        EXPECT_EQ(focused_caption(), save);
        form.close();
    }
}

// A name taken from a register's list that another desk renames or deletes before the save is refused at the
// save, naming the field, so that no document names a party that is nobody's; chosen again, it is stored.
TEST_P(TypedForms, ANameThatAnotherDeskTakesAwayBeforeTheSaveIsRefusedThere) {
    struct Case {
        const char* window;
        std::any parameter;
        Fields typed;
        const char* column;
        QString register_update;
        const char* field;
        const char* stored;
    };
    const Case cases[] = {
        {"w_ysgl_finance_pepaid_main",
         s_open{.s_event = "ADD2"},
         {{"yfprice", "20"}},
         "company",
         "update ba_car_supplier_info set supplier = '东方汽配' where supplier = '东方'",
         "往来单位",
         "select company from vx_ysgl_finance_pepaid"},
        {"w_car_plan_register",
         s_open{.s_event = "ADD"},
         {{"driver_line", "黄山"}, {"chartered_phone", "1"}},
         "chartered_company",
         "delete from ba_car_purchase_info where purchase_company = '东方'",
         "包车单位",
         "select chartered_company from vx_car_sendplan_main"},
    };
    given("ba_car_purchase_info", {{"purchase_No", "K2"}, {"purchase_company", "东方汽配"}});
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.window);
        const Screen form = open(kind.window, kind.parameter);
        form.type(kind.column, "东方");
        for (const auto& [column, text] : kind.typed) form.type(column, text.text());
        db.execute(kind.register_update);
        form.click("保存");
        EXPECT_EQ(said(), "请检查输入是否正确!");
        EXPECT_EQ(
            last_message().reason,
            QString("%1“东方”已不在列表中，可能已在别处被修改或删除，请从列表中重新选择").arg(kind.field));
        EXPECT_EQ(rows(kind.stored), Rows{});
        EXPECT_EQ(form.value(kind.column), "东方");

        form.type(kind.column, "东方汽配");
        for (const auto& [column, text] : kind.typed) form.type(column, text.text());
        form.click("保存");
        EXPECT_EQ(said(), "存盘成功!");
        EXPECT_EQ(rows(kind.stored), Rows{{"东方汽配"}});
        form.close();
    }
}

// In a dialog Enter goes on to the next field; only from the last does it press the dialog's button.
TEST_P(TypedForms, EnterInADialogGoesOnAndOnlyTheLastFieldAccepts) {
    on_dialog("w_wages_settlement_register", [](Screen form) { form.close(); });
    const Screen dialog = open("w_wages_settlement_add");
    dialog.fill("结算范围", "2024-03-01");
    dialog.press(Qt::Key_Return);
    ASSERT_TRUE(dialog.is_open());
    dialog.keys("2024-03-04");
    dialog.press(Qt::Key_Return);
    EXPECT_FALSE(dialog.is_open());
}

// Alt and a button's letter press it from a cell that is being typed into, which is taken in first.
TEST_P(TypedForms, AltAndALetterPressTheButtonFromACell) {
    const Screen venues = open("w_main_ba_eaterys");
    venues.click("新增");
    venues.keys("07");
    venues.press(Qt::Key_Return);
    venues.keys("名称");
    venues.press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(said(), "保存成功!");
    EXPECT_EQ(rows("select eatery_id, eatery_name from BA_eaterys"), (Rows{{"07", "名称"}}));
    venues.press(Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(venues.is_open());
}

// Alt and the number of a disabled tool bar button, 审核 of a new document, types nothing into the field that
// has the cursor, in the header or on a line.
TEST_P(TypedForms, AnAltKeyOfADisabledButtonTypesNothing) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"w_car_cw_bus_fy", "", "szfs"}, {"w_car_cw_bus_yf", "dw_car_cw_business_fy_detail", "memo"}};
    for (const auto& [window, grid, column] : cases) {
        SCOPED_TRACE(window);
        const Screen form = open(window);
        ASSERT_FALSE(form.can_click("审核"));
        const Cells cells = form.cells(grid);
        cells.key_in(1, column, "");
        form.press(Qt::Key_6, Qt::AltModifier);
        EXPECT_EQ(cells.control().edit_text(), "");
        form.close();
    }
}

// A value that a field cannot keep as typed is refused by name, never rounded, cut or taken from outside its
// list, and stays where it was typed, with the cursor, to be put right: what is typed next goes there too.
struct Refusal {
    const char* window;
    std::any parameter;
    const char* grid;  // Empty for the form's first data window.
    const char* column;
    QString text;
    QString refusal;
    bool pasted = false;
};

const Refusal refusals[] = {
    {"w_car_cw_cus_fy", {}, "", "szfs", "停车费", "收支方式：请从列表中选择"},
    {"w_car_boutique_cg_return",
     {},
     "dw_car_boutique_cg_return_detail",
     "pjbm",
     "PJ9",
     "配件编码：没有这个编码的配件，请按 F4 从列表中选择"},
    {"w_car_boutique_cg_storage", {}, "", "仓储费", "x5", "仓储费：请输入正确的数字"},
    {"w_car_boutique_cg_storage", {}, "", "运输费", "12.345", "运输费：最多只能输入 2 位小数"},
    {"w_car_boutique_cg_storage",
     {},
     "",
     "运输费",
     "100000000000",
     "运输费：数字太大，最多只能输入 99,999,999,999.99"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "days", "100000000000",
     "用车天数：数字太大，最多只能输入 99,999,999,999"},
    {"w_car_leave_register_add", s_open{.s_event = "ADD"}, "", "days", "3000000000",
     "天数：数字太大，最多只能输入 2,147,483,647"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "-100000000000",
     "预收金额：数字太小，最小只能输入 -99,999,999,999.99"},
    // More digits than any number holds, as from a key held down.
    {"w_car_boutique_cg_storage",
     {},
     "",
     "运输费",
     QString(30, '9'),
     "运输费：数字太大，最多只能输入 99,999,999,999.99"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "-1" + QString(29, '0'),
     "预收金额：数字太小，最小只能输入 -99,999,999,999.99", true},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "0." + QString(18, '0') + "1",
     "预收金额：最多只能输入 2 位小数"},
    {"w_car_leave_register_add", s_open{.s_event = "ADD"}, "", "days", "1." + QString(19, '0') + "1",
     "天数：请输入整数"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "days", "1.5", "用车天数：请输入整数"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "days", "2x",
     "用车天数：请在数据窗口第13列输入正确的格式!"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "people", "abc",
     "人数：请在数据窗口第14列输入正确的格式!"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "3500.005",
     "预收金额：最多只能输入 2 位小数"},
    {"w_finance_receivable_main", s_open{.s_event = "ADD"}, "", "settlekind", "F123",
     "付款方式：请从列表中选择"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "1234.567",
     "预收金额：最多只能输入 2 位小数"},
    {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "-１,２３４.５６７",
     "预收金额：最多只能输入 2 位小数"},
    {"w_car_leave_register_add", s_open{.s_event = "ADD"}, "", "days", "1.5", "天数：请输入整数"},
    {"w_other_expenditure_main", s_open{.s_event = "ADD"}, "", "cp", "𠮷" + QString("浙").repeated(20),
     "车牌：最多只能输入 20 个字"},
    {"w_other_income_main", s_open{.s_event = "ADD"}, "", "costitem", "0.004", "费用项目：请从列表中选择"},
    {"w_other_income_main", s_open{.s_event = "ADD"}, "", "jsfs", "乱项目", "结算方式：请从列表中选择"},
    {"w_other_expenditure_main", s_open{.s_event = "ADD"}, "", "cp", QString("浙").repeated(21),
     "车牌：最多只能输入 20 个字", true},
    {"w_car_cw_bus_fy", {}, "", "bz", QString("长").repeated(201), "备注：最多只能输入 200 个字", true},
    {"w_car_cw_bus_fy", {}, "", "bz", QString("长").repeated(230), "备注：最多只能输入 200 个字"},
    {"w_car_boutique_cg_storage",
     {},
     "dw_car_boutique_cg_storage_detail",
     "pjmc",
     QString("货").repeated(72),
     "货物名称：最多只能输入 60 个字",
     true},
};

// What a clerk means by a number or a text is kept, however it was typed: full-width digits, a thousands
// separator, a space after it; and a text as long as its field, counted in characters as he counts them.
// A field entered by a click, left of the digits, takes the amount typed in place of the one it holds, as by
// Tab; a second click places the caret. After a refusal the refused text is selected, so that the correction
// replaces it.
TEST_P(TypedForms, TypingAfterAClickOrARefusalReplacesTheValue) {
    const Screen form = open("w_car_plan_register", s_open{.s_event = "ADD"});
    form.type("yfprice", "500");
    const Cells fields = form.cells();
    fields.click(1, "yfprice");
    form.keys("200");
    form.press(Qt::Key_Tab);
    EXPECT_EQ(form.value("yfprice"), 200);
    form.press(Qt::Key_Escape);
    fields.click(1, "people");
    form.keys("12a");
    form.press(Qt::Key_Return);
    EXPECT_EQ(said(), "人数：请在数据窗口第14列输入正确的格式!");
    form.keys("9");
    EXPECT_EQ(fields.control().edit_text(), "9");
    form.press(Qt::Key_Tab);
    EXPECT_EQ(form.value("people"), 9);
    standing_answer = Answer::no;
    form.close();
    said();
}

// In a header field as in a table's cell, one click selects the value, so that what is typed replaces it, and
// a second click, after a pause, places the caret in it. A field of several lines does the same.
TEST_P(TypedForms, OneClickSelectsAValueAndASecondPlacesTheCaret) {
    const struct {
        const char* window;
        std::any parameter;
        const char *grid, *column, *value;
    } cases[] = {
        {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "yfprice", "1200.00"},
        {"w_car_plan_register", s_open{.s_event = "ADD"}, "", "memo", "商务酒店"},
        {"w_car_boutique_cg_storage", {}, "dw_car_boutique_cg_storage_detail", "sl", "5"},
        {"w_car_boutique_cg_storage", {}, "dw_car_boutique_cg_storage_detail", "pjmc", "G3"},
    };
    for (const auto& [window, parameter, grid, column, value] : cases) {
        SCOPED_TRACE(std::string(window) + " " + column);
        const Screen form = open(window, parameter);
        const Cells cells = form.cells(grid);
        cells.type(1, column, value);
        EXPECT_EQ(cells.value(1, column), value);
        cells.click(1, column);
        form.keys("3");
        EXPECT_EQ(cells.control().edit_text(), "3");
        form.press(Qt::Key_Escape);
        cells.click(1, column);
        cells.click(1, column);
        form.keys("3");
        EXPECT_EQ(cells.control().edit_text().size(), QString(value).size() + 1);
        EXPECT_TRUE(cells.control().edit_text().contains(QString(value).right(1)));
        form.press(Qt::Key_Escape);
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

TEST_P(TypedForms, WhatFitsItsFieldIsKeptAsMeant) {
    const std::tuple<const char*, const char*, QString, Value> cases[] = {
        {"w_car_plan_register", "yfprice", "１２３.４５", "123.45"},
        {"w_car_plan_register", "yfprice", "1,234.50 ", "1234.50"},
        {"w_car_plan_register", "yfprice", "-0.5", "-0.50"},
        {"w_other_expenditure_main", "cp", "𠮷" + QString("浙").repeated(19),
         "𠮷" + QString("浙").repeated(19)},
        {"w_other_expenditure_main", "cp", QString("浙").repeated(20), QString("浙").repeated(20)},
    };
    for (const auto& [window, column, text, kept] : cases) {
        SCOPED_TRACE(text.toStdString());
        const Screen form = open(window, s_open{.s_event = "ADD"});
        form.cells().key_in(1, column, text);
        form.press(Qt::Key_Tab);
        EXPECT_EQ(said(), "");
        EXPECT_EQ(form.value(column), kept);
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

TEST_P(TypedForms, ARefusedValueSaysWhichFieldAndStaysToBeCorrected) {
    for (const Refusal& kind : refusals) {
        SCOPED_TRACE(kind.refusal.toStdString());
        const Screen form = open(kind.window, kind.parameter);
        const Cells cells = form.cells(kind.grid);
        expect_refused_on_enter(form, cells, 1, kind.column, kind.text, kind.refusal, kind.pasted);
        standing_answer = Answer::no;
        form.close();
        standing_answer.reset();
        said();
    }
}

// A refused value stops every way of closing, as it stops a save: it is told, nothing is asked, the form
// stays as it was, and the keys typed next go into the refused field. Esc takes the typing back, and then the
// form closes.
TEST_P(TypedForms, ClosingStopsAtARefusedValue) {
    struct Case {
        const char* window;
        std::any parameter;
        const char* grid;
        const char* column;
        QString text;
        QString refusal;  // Its first words.
        std::function<void(const Screen&)> close;
    };
    const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [=](const Screen& form) { form.press(key, modifiers); };
    };
    const auto title_bar = [](const Screen& form) { form.close(); };
    const s_open added{.s_event = "ADD"};
    const Case cases[] = {
        {"w_car_cw_bus_fy",
         {},
         "",
         "gys_code",
         "ZZZ",
         "编号：没有编号为 ZZZ",
         keys(Qt::Key_7, Qt::AltModifier)},
        {"w_car_cw_bus_fy", {}, "", "gys_code", "ZZZ", "编号：没有编号为 ZZZ", title_bar},
        {"w_car_plan_register", added, "", "yfprice", "3500.005", "预收金额：最多只能输入 2 位小数",
         keys(Qt::Key_C, Qt::AltModifier)},
        {"w_car_plan_register", added, "", "yfprice", "3500.005", "预收金额：最多只能输入 2 位小数",
         title_bar},
        {"w_car_leave_register_add", added, "", "days", "1.5", "天数：请输入整数",
         keys(Qt::Key_C, Qt::AltModifier)},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.refusal.toStdString());
        const Screen form = open(kind.window, kind.parameter);
        const Cells cells = form.cells(kind.grid);
        cells.key_in(1, kind.column, kind.text);
        kind.close(form);
        EXPECT_TRUE(said().startsWith(kind.refusal)) << last_message().notice.text;
        ASSERT_TRUE(form.is_open());
        EXPECT_EQ(cells.control().item(cells.control().current_item()).name, kind.column);
        form.press(Qt::Key_End);
        form.keys("1");
        EXPECT_EQ(cells.control().edit_text(), kind.text + "1");
        // Once Esc has taken the typing back, nothing is typed, and nothing is asked.
        form.press(Qt::Key_Escape);
        kind.close(form);
        EXPECT_EQ(said(), "");
        EXPECT_FALSE(form.is_open());
    }
}

// A refusal is told once. Closing again, with nothing typed since, lets the clerk go: the refused text is
// taken back, as by Esc, with what the form made of its keystrokes on the way ("3500.00" of "3500.005"), and
// only what else is unsaved is asked about, and kept; the close cancelled or answered by saving, the refused
// text is still there. A
// text typed again is told of again, in a cell as in a date picker.
TEST_P(TypedForms, ClosingAgainAfterARefusalGoes) {
    given_bill(receivable_note, "B1", 100);
    given_note(receivable_note, "N1");
    const struct {
        const char* window;
        const char *typed_before, *column;
        std::vector<const char*> texts;  // Each after the refusal of the one before.
        const char* refusal;
        Qt::Key told_at;
        const char* asked;  // At the last close, about what else is unsaved.
    } cases[] = {
        {"w_finance_receivable_main2",
         "",
         "company",
         {"东方"},
         "该客户还有没有审核的结算单，请审核后再做结算操作！",
         Qt::Key_Return,
         ""},
        {"w_car_plan_register",
         "",
         "yfprice",
         {"3500.005", "3500.006"},
         "预收金额：最多只能输入 2 位小数",
         Qt::Key_unknown,
         ""},
        {"w_car_plan_register",
         "people",
         "yfprice",
         {"3500.005"},
         "预收金额：最多只能输入 2 位小数",
         Qt::Key_unknown,
         "保存所做的改变吗?"},
        {"w_car_plan_register",
         "",
         "ycdates",
         {"2027-02-30", "2027-02-31"},
         "用车日期起：请输入正确的日期，如 2024-03-05",
         Qt::Key_unknown,
         ""},
    };
    for (const auto& [window, typed_before, column, texts, refusal, told_at, asked] : cases) {
        SCOPED_TRACE(std::string(window) + " " + column + " " + typed_before);
        const Screen form = open(window, s_open{.s_event = "ADD"});
        if (*typed_before) form.type(typed_before, "8");
        form.cells().click(1, column);
        form.keys(texts.front());
        if (told_at != Qt::Key_unknown) form.press(told_at);
        if (told_at == Qt::Key_unknown) form.press(Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(said(), refusal);
        for (size_t again = 1; again < texts.size(); ++again) {
            form.keys(texts[again]);
            form.press(Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(said(), refusal) << texts[again];
        }
        if (*asked) will_answer(Answer::cancel);
        form.press(Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(said(), asked);
        if (*asked) {
            // Cancelled, the close leaves the refused text where it was, to be mended; answered by saving,
            // the save refuses it again, and stores nothing without it.
            ASSERT_TRUE(form.is_open());
            EXPECT_EQ(form.cells().control().edit_text(), texts.back());
            EXPECT_EQ(form.value(typed_before), 8);
            will_answer(Answer::yes);
            form.press(Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(said(), QString(asked) + " | " + refusal);
            ASSERT_TRUE(form.is_open());
            EXPECT_EQ(form.cells().control().edit_text(), texts.back());
            EXPECT_EQ(rows("select count(*) from vx_car_sendplan_main where people = 8"), Rows{{0}});
            will_answer(Answer::no);
            form.press(Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(said(), asked);
        }
        EXPECT_FALSE(form.is_open());
    }
}

// A date field holds only a day that could be typed, however it is entered: the keys that a clerk types into
// its calendar, which would make "08:30" the year 830, or an arrow past the first or the last day. So the
// list that a note closes over reads its notes again by days that the books keep, on either database, whether
// the note closes by 关闭 or by 否 at its question.
TEST_P(TypedForms, NoDateFieldHoldsADayThatCouldNotBeTyped) {
    given_bill(receivable_note, "B1", 100);
    const struct Entering {
        const char* name;
        const char* typed;  // Into the field before the keys.
        QString calendar_keys;
        Qt::Key key;  // In the field, after the calendar.
        const char*
            shown;  // Where the calendar makes a day of the keys as it will, any day that could be typed.
    } ways[] = {
        {"calendar 08:30", "2024-03-05", "08:30", Qt::Key_unknown, ""},
        {"calendar -1", "2024-03-05", "-1", Qt::Key_unknown, ""},
        {"calendar 0001", "2024-03-05", "0001", Qt::Key_unknown, ""},
        {"before the first day", "1753-01-01", "", Qt::Key_Down, "1753-01-01"},
        {"after the last day", "9999-12-31", "", Qt::Key_Up, "9999-12-31"},
    };
    // The criteria's date pickers, and the note's date cell.
    const auto enter = [&](const Screen& screen, const QString& field, const Entering& way) {
        const bool in_cell = field == "settlementdate";
        DatePicker* picker = nullptr;
        for (QLineEdit* each : screen.window().findChildren<QLineEdit*>())
            if (auto* date = dynamic_cast<DatePicker*>(each); date && date->field_name == field)
                picker = date;
        if (in_cell) {
            screen.cells().click(1, field);
        } else {
            ASSERT_TRUE(picker);
            activate(screen.window());
            picker->setFocus();
        }
        screen.press(Qt::Key_A, Qt::ControlModifier);
        screen.keys(way.typed);
        if (!way.calendar_keys.isEmpty()) {
            screen.press(Qt::Key_F4);
            ASSERT_TRUE(QApplication::activePopupWidget());
            QTest::keyClicks(QApplication::activePopupWidget()->focusWidget(), way.calendar_keys);
            // The first Return ends the typing into the calendar, the second picks its day.
            for (int enters = 0; enters < 2; ++enters)
                if (QWidget* calendar = QApplication::activePopupWidget())
                    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar,
                                    Qt::Key_Return);
            settle();
        }
        if (way.key != Qt::Key_unknown && !in_cell) screen.press(way.key);
        if (in_cell) screen.press(Qt::Key_Tab);
        const QString shown = in_cell ? format(screen.value(field), "yyyy-mm-dd") : picker->text();
        if (*way.shown) {
            EXPECT_EQ(shown, way.shown);
        }
        EXPECT_TRUE(DateTime::parse(shown)) << shown;
    };
    for (const char* field : {"日期从", "日期至", "settlementdate"})
        for (const Entering& way : ways)
            for (const bool asked : {false, true}) {
                SCOPED_TRACE(std::string(field) + " " + way.name + (asked ? " 否" : " 关闭"));
                const Screen list = open("w_finance_receivable_list");
                if (QString(field) != "settlementdate") enter(list, field, way);
                on_dialog("w_finance_receivable_main2", [&](Screen note) {
                    if (asked) note.type("company", "东方");
                    if (QString(field) == "settlementdate") enter(note, field, way);
                    said();
                    // A day entered into the note is a change to ask about.
                    const bool changed = asked || QString(field) == "settlementdate";
                    if (changed) will_answer(Answer::no);
                    note.click("关闭");
                    EXPECT_EQ(said(), changed ? "保存所做的改变吗?" : "");
                    EXPECT_FALSE(note.is_open());
                });
                list.click("新增");
                EXPECT_EQ(said(), "");
                forget_closed_windows();
                list.close();
            }
    EXPECT_EQ(rows("select count(*) from vx_finance_receivable_main"), Rows{{0}});
}

}  // namespace
