/*
 * Presses a button again and again while the database fails its first statement, then its second,
 * and so on, until the commit gets through. After each failure the whole database must equal what
 * it was before, and the user must have been told the reason and no success. Each action pairs a
 * function that opens and fills a window with the button to press and the words expected at the
 * end. Two tests run tables of such actions, one over orders, trips, settlements, wages and cards,
 * the other over the stock. The tables' order matters, since an action that gets through leaves
 * its rows for those after it.
 */
#include <QScopedValueRollback>

#include "cost/settlement/settlement_rules.h"
#include "tests/accessory/stock_office.h"
#include "tests/books/books_office.h"
#include "tests/staffcard/test_reader.h"

namespace {

// An action of the user's that writes more than one row.
struct Action {
    const char* name;
    // Gets a window to the point where one button does it.
    std::function<Screen()> prepare;
    const char* button;  // Or an event, when it begins with "ue_".
    // What the messages end with after the commit. An empty text asks nothing of them, as any text
    // ends with it.
    const char* success;
    // Given to the questions that the action raises. A save that offers to audit at once is
    // answered no, which keeps it to the one commit.
    Answer answer = Answer::yes;
};

class FailingStatements : public WithStock<BooksOffice> {
protected:
    // Fails the action's first statement, then its second, and so on up to its commit; then lets it through.
    void expect_all_or_nothing(const Action& action) {
        SCOPED_TRACE(action.name);
        // Done once: the same window is pressed again after each failure, so it must keep what was
        // typed and stay usable.
        const Screen screen = action.prepare();
        // Taken after the window is prepared, because preparing may itself add or delete rows.
        const std::string before = everything_in(db);
        standing_answer = action.answer;
        // The box with the reason may be followed by one without.
        QString reasons;
        // The lambda takes its copy of the old handler before the new one is put in place, and
        // passes each message on to it. The old handler comes back when the function ends.
        const QScopedValueRollback listening(
            answer_message, decltype(answer_message)([&, answer = answer_message](const Message& message) {
                reasons += message.reason;
                return answer(message);
            }));
        // Ends with the commit or with the first failed check. A failure in an earlier action
        // counts too: later ones are then prepared but not pressed.
        for (int doomed = 1; !HasFailure(); ++doomed) {
            int count = 0;
            bool committed = false;
            db.before_statement = [&](const QString& sql) {
                // Only the statement whose turn it is fails; those after it pass, as the count has
                // gone beyond doomed. A commit that is made to fail throws before the next line,
                // so it does not count as committed. After a real commit nothing is counted, and
                // reads that refresh the window go through.
                if (!committed && ++count == doomed) throw Error("injected failure");
                committed |= sql == "commit";
            };
            QString(action.button).startsWith("ue_") ? screen.trigger(action.button)
                                                     : screen.click(action.button);
            // Must go before everything_in() reads the database, which would otherwise run into
            // the hook. The hook also refers to this pass's count and committed.
            db.before_statement = nullptr;

            const QString told = said();
            if (committed) {
                EXPECT_THAT(told.toStdString(), testing::EndsWith(action.success));
                EXPECT_NE(everything_in(db), before);
                // With begin, two writes and commit, passes 1 to 4 fail one statement each and
                // pass 5 gets through, so doomed is at least 5 here.
                EXPECT_GT(doomed, 4) << "begin, two writes and commit";
                break;
            }
            // The reason must have been shown exactly once: a swallowed failure leaves this empty,
            // a repeated one doubles it. The exchange empties it for the next pass.
            EXPECT_EQ(std::exchange(reasons, {}), "injected failure")
                << "statement " << doomed << ": " << told.toStdString();
            EXPECT_FALSE(told.contains("成功")) << "statement " << doomed;
            EXPECT_EQ(everything_in(db), before) << "statement " << doomed;
        }
        standing_answer.reset();
    }

    // Two vehicles give the save several rows to write, so a failure can fall between them.
    Screen dispatch_with_two_vehicles() {
        const Screen form = open_document("w_car_dispatch_register1", "ADD", "DD3");
        for (const int vehicle : {2, 3}) form.cells().click(vehicle, "xz");
        return form;
    }

    // Needs the dispatch of DD3 that dispatch_with_two_vehicles() has saved, and takes the first
    // of its two vehicles off.
    Screen dispatch_less_one_vehicle() {
        const Screen form = open_document("w_car_dispatch_register1", "MOD", "DD3");
        form.cells("dw_car_dispatch_detail1").right_click(1, "删除");
        return form;
    }

    // Hands the form back, so that it can wrap the call that opens one.
    Screen with_plate_and_driver(const Screen& form) {
        form.type("cp", "浙A2");
        form.type("driver", "李军");
        return form;
    }

    // Uses DD3 again, whose first dispatch has been undone by the action before.
    Screen freight_document() {
        const Screen form = with_plate_and_driver(open_document("w_car_dispatch_register", "ADD"));
        form.type("unit", "一队");
        const Cells orders = form.cells("dw_car_plan_list");
        orders.click(orders.find("yw_code", "DD3"), "zt");
        return form;
    }

    Screen changed_report() {
        const Screen form = open_report("w_car_return_account");
        form.type("toll_price", "12.5");
        form.cells(fuel_grid).right_click(1, "新增");
        form.cells(fuel_grid).type(3, "gas_station", "城南");
        form.cells(road_card_grid).right_click(1, "删除");
        return form;
    }

    // The ledger's name picks the grid: "finance_payable" gives dw_finance_payable_detail. Every
    // bill listed is ticked, so the note takes up all that are still open.
    Screen note_paying_all(const QString& class_name, const QString& ledger) {
        const Screen note = open_document(class_name, "ADD");
        note.type("company", "一队");
        const Cells lines = note.cells("dw_" + ledger + "_detail");
        for (int line = 1; line <= lines.row_count(); ++line) lines.click(line, "sk");
        return note;
    }

    // Stores an unaudited note that pays 10 of each bill, 20 in all, and opens it. Each call needs
    // a number not yet used.
    Screen stored_note(const QString& number) {
        given_note(number, {"B1", "B2"}, 10);
        return open_document("w_finance_payable_main", "MOD", number);
    }

    Screen new_prepayment() {
        const Screen form = open("w_car_cw_bus_yf");
        // Set up before the click on "...", which opens the chooser; it is confirmed on the row it
        // opens with.
        on_dialog("w_company_chedui_data_query", [](Screen chooser) { chooser.click("选择返回"); });
        form.click("...");
        form.cells("dw_car_cw_business_fy_detail").type(1, "suppyfree", "50");
        return form;
    }

    // Needs a prepayment saved by the action before. The finder is confirmed as it opens, without
    // a search.
    Screen saved_prepayment() {
        const Screen form = open("w_car_cw_bus_yf");
        on_dialog("w_query_cw_business_yf_find", [](Screen finder) { finder.click("确 定"); });
        form.click("打开");
        return form;
    }

    // The stored note pays 5 of each bill, and the first is changed to 6 without saving. The audit
    // is thus pressed on a form with edits, in its header and in a line.
    Screen toolbar_note() {
        given_note("YF3", {"B1", "B2"}, 5);
        const Screen note = open_document("w_finance_payable_main2", "MOD", "YF3");
        note.type("settlekind", "现金");
        note.cells("dw_finance_payable_detail").type(1, "付款金额", "6");
        return note;
    }

    // A claim of 30 against an advance of 100 of which nothing is used yet.
    Screen list_with_a_claim() {
        given("Table_车主预支登记表", {{"预支单号", "ZC1"}, {"预支金额", 100}, {"当前余额", 100}});
        given("Table_车主报销记录表",
              {{"报销单号", "BX1"}, {"预支单号", "ZC1"}, {"报销时间", db.now()}, {"报销金额", 30}});
        return open("w_driver_free_baoxiao_list");
    }

    // Both rows wait for one save, which must store the two or neither.
    Screen two_new_vehicles() {
        const Screen window = open("w_basic_car_info_wh");
        for (const char* plate : {"浙B1", "浙B2"}) {
            window.click("新增");
            window.type("车牌号码", plate);
        }
        return window;
    }

    Screen new_driver() {
        const Screen form = open("w_main_ba_user_info", s_open{.s_event = "ADD", .deptid = "A1"});
        form.type("driver", "李四");
        form.type("department", "一队");
        return form;
    }

    Screen renamed_driver() {
        // new_driver() types no code, so the code is looked up by the name.
        const QString code = db.scalar("select code from ba_car_driver_info where driver = '李四'").text();
        const Screen form = open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = code});
        form.type("driver", "李四海");
        return form;
    }

    // What his settlements paid him follows him to his new code.
    Screen renumbered_driver() {
        // Looks for the name that renamed_driver() has saved, so it has to come after it. The
        // wages are settled in between, which gives the new code something to carry along.
        const QString code = db.scalar("select code from ba_car_driver_info where driver = '李四海'").text();
        const Screen form = open("w_main_ba_user_info", s_open{.s_event = "MOD", .userid = code});
        form.type("code", "000099");
        return form;
    }

    Screen two_new_departments() {
        const Screen window = open("w_main_ba_depart");
        // The first element is spelled out as a pair because the braced second has no type of its
        // own to deduce from.
        for (const auto& [id, name] : {std::pair("01", "办公室"), {"02", "财务部"}}) {
            window.click("新增");
            window.type("deptid", id);
            window.type("deptname", name);
        }
        return window;
    }

    Screen new_payroll() {
        // One reading of the clock serves as both ends of the period, so they agree even around
        // midnight.
        const QDate day = db.now().date();
        return open("w_wages_settlement_register", s_open{.s_event = "ADD", .dates = day, .datee = day});
    }

    Screen two_raises() {
        // Adds a row for 王五, so that rows 1 and 2 can both be changed and one save has two raises
        // to write.
        given("table_工资项目设置表", {{"code", "W2"}, {"driver", "王五"}});
        const Screen list = open("w_driver_wages_list");
        for (const int row : {1, 2}) list.cells().type(row, "基本工资", "5000");
        return list;
    }

    // Has to come before the other card actions, which work with the card issued here. Of the
    // 40.00 charged, 20.00 is 工本费, and 退卡 later pays back 20.00 as 退押金.
    Screen elderly_holder() {
        given("BA_user", {{"userid", "000009"}, {"username", "赵六"}, {"birthday", QDate(1950, 1, 1)}});
        reader.put("");
        return open("w_main_ba_user_info_bak1016", s_open{.s_event = "MOD", .userid = "000009"});
    }

    // Serves both 充值 and 取款 with the same 50, so the top-up must come first to cover the payout.
    Screen money_desk() {
        const Screen desk = open("w_main_card_money");
        desk.cells("d_free_money").type(1, "amount", "50");
        return desk;
    }

    Screen card_read_in(const QString& class_name, const QString& mode = {}) {
        const Screen dialog = open(class_name, mode);
        dialog.click("读卡");
        // The amount is typed after the card is read. Without a mode, as for 退卡, there is no
        // amount to type.
        if (!mode.isEmpty()) dialog.keys("10");
        return dialog;
    }

    Screen new_account() {
        const Screen form = open("w_user_account");
        // The same text goes into every line, so 密码 and 确认密码 agree.
        for (const char* line : {"登录名", "姓名", "工号", "密码", "确认密码"}) form.fill(line, "w5");
        return form;
    }

    // Takes the second row, so it has to follow the action that adds a user.
    Screen user_list_at_newcomer() {
        const Screen list = open("w_user_list");
        list.cells().click(2);
        return list;
    }

    // Kept for the whole test and loaded once, in elderly_holder(); the later card actions find it
    // as the issue left it.
    TestReader reader;
};
ON_BOTH_DATABASES(FailingStatements);

// Each action starts from the books as the one before has left them.
TEST_P(FailingStatements, LeaveTheBooksUnchangedAndTheActionReadyToBeTriedAgain) {
    given("ba_car_unit_info", {{"单位编号", "D9"}, {"车属单位", "九队"}});
    const auto orders_at = [&](const char* number) {
        // The number is copied into the function returned, which runs long after this call has
        // ended.
        return [=, this] { return open_list_at("w_car_plan_register_list", number); };
    };
    // Many entries need the one above them: DD2 can be reversed once it is audited, and DD3 is
    // dispatched, changed and undone in turn. Moving or removing one can break those that follow.
    const Action actions[] = {
        {"audit an order", orders_at("DD2"), "审核", "单据审核成功!"},
        {"reverse it", orders_at("DD2"), "反审核", "单据反审核成功!"},
        {"post a charter receivable", [&] { return open_document("w_car_plan_register", "MOD", "DD2"); },
         "ue_update", ""},
        {"dispatch", [&] { return dispatch_with_two_vehicles(); }, "保存", "存盘成功!"},
        {"take a vehicle off it", [&] { return dispatch_less_one_vehicle(); }, "保存", "存盘成功!"},
        {"undo it", [&] { return open_list_at("w_car_dispatch_register_list", "DD3"); }, "撤销", "撤销成功"},
        {"dispatch freight", [&] { return freight_document(); }, "保存", "存盘成功!"},
        {"save a dispatch note", [&] { return with_plate_and_driver(open("w_car_plan_register_tip")); },
         "保存", "存盘成功!"},
        {"send a vehicle to repair", [&] { return open("w_car_repair_register_add", QString("浙A3")); },
         "保存", "存盘成功!"},
        {"save a return report", [&] { return changed_report(); }, "保存", "存盘成功!"},
        {"audit it", [&] { return open_report("w_car_return_account_check"); }, "审核", "审核成功！"},
        {"reverse it", [&] { return open_report("w_car_return_account_uncheck"); }, "反审核", "反审核成功！"},
        {"delete its trip", [&] { return open_list_at("w_car_return_account_list", "DB1"); }, "删除",
         "删除成功！"},
        {"audit a note", [&] { return stored_note("YF1"); }, "审核", "单据审核成功"},
        {"audit an edited toolbar note", [&] { return toolbar_note(); }, "审核", "已审核成功！"},
        {"save a prepayment", [&] { return new_prepayment(); }, "保存", "存盘成功!", Answer::no},
        {"delete it", [&] { return saved_prepayment(); }, "删单", "数据删除成功"},
        {"save another", [&] { return new_prepayment(); }, "保存", "存盘成功!", Answer::no},
        {"audit it", [&] { return saved_prepayment(); }, "审核", "已审核成功！"},
        {"save a note", [&] { return note_paying_all("w_finance_payable_main", "finance_payable"); }, "保存",
         "存盘成功!", Answer::no},
        {"save a plain note",
         [&] {
             // The bills are free again once the note saved above is deleted.
             const Value waiting = db.scalar(
                 "select yw_code from vx_finance_payable_main where coalesce(checkstates, '') <> 'Y'");
             // The save drew the number itself, so the note is found as the one not audited; YF1
             // and YF3 have been audited by now. The coalesce is needed because a null state
             // compared with 'Y' would drop the row.
             EXPECT_TRUE(cost::delete_note(db, cost::freight_payable_ledger, waiting.text()));
             return note_paying_all("w_repair_payable_main", "repair_payable");
         },
         "保存", "存盘成功!"},
        {"delete a note", [&] { return stored_note("YF2"), open_list_at("w_finance_payable_list", "YF2"); },
         "删除", "数据删除成功"},
        {"audit a claim", [&] { return list_with_a_claim(); }, "审核", "该单审核成功！"},
        {"save master data", [&] { return two_new_vehicles(); }, "保存", "存盘成功!"},
        {"register a driver", [&] { return new_driver(); }, "保存", "保存成功!"},
        {"rename him", [&] { return renamed_driver(); }, "保存", "保存成功!"},
        {"settle wages", [&] { return new_payroll(); }, "保存", "存盘成功!"},
        {"renumber him", [&] { return renumbered_driver(); }, "保存", "保存成功!"},
        {"delete them", [&] { return open("w_wages_settlement_list"); }, "删除", ""},
        {"save wage items", [&] { return two_raises(); }, "保存", ""},
        {"save departments", [&] { return two_new_departments(); }, "保存", "保存成功!"},
        {"issue a card", [&] { return elderly_holder(); }, "制卡", "工本费 20.00，共 40.00。"},
        {"top it up at the desk", [&] { return money_desk(); }, "充值", "支付: 0.00"},
        {"pay out at the desk", [&] { return money_desk(); }, "取款", "支付: 0.00"},
        {"top it up at the reader", [&] { return card_read_in("w_response_money", "充值"); }, "充值",
         "支付: 0.00"},
        {"pay out at the reader", [&] { return card_read_in("w_response_money", "取款"); }, "取款",
         "支付: 0.00"},
        {"stop it", [&] { return open("w_popup_remind"); }, "停用卡", "停用卡成功!"},
        {"return it", [&] { return card_read_in("w_response_cardinfo"); }, "退卡", "退押金 : 20.00"},
        {"add a user", [&] { return new_account(); }, "确定", ""},
        {"remove a user", [&] { return user_list_at_newcomer(); }, "删除", "是否确定删除指定记录?"},
    };
    for (const Action& action : actions) expect_all_or_nothing(action);
}

TEST_P(FailingStatements, LeaveTheStockUnchanged) {
    given_stock_master_data();
    // Three lines, so that after 删除行 there are still some to audit, reverse and delete.
    given_goods(goods_in, "JPC1", {{"水泥", 10, "1.25"}, {"矿粉", 5, null}, {"白灰粉", 1, null}});
    // P2 stands on two lines, 1 on each, so the return covers a part that is booked twice in one
    // document.
    given_return("TH1", {{"P1", 2}, {"P2", 1}, {"P2", 1}});
    // Opens JPC1 afresh for each action, in the state that the one before has left it: a line
    // less, then audited, then reversed, then deleted. TH1 goes the same way below.
    const auto goods = [&] { return open_found(goods_in.window, "JPC1"); };
    const auto parts = [&] { return open_found(return_window, "TH1"); };
    const Action actions[] = {
        {"save goods-in", [&] { return typed_goods(goods_in); }, "保存", "您可以进行审核！", Answer::no},
        {"remove a line", goods, "删除行", ""},
        {"audit it", goods, "审核", "已审核成功!"},
        {"reverse it", goods, "反审核", "已弃审！"},
        {"delete it", goods, "删除单", "数据删除成功"},
        {"save a return", [&] { return typed_return(); }, "保存", "您可以进行审核！", Answer::no},
        {"remove a line", parts, "删除行", "这一行吗?"},
        {"audit it", parts, "审核", "应收窗口入账！"},
        {"reverse it", parts, "反审核", "已弃审！"},
        {"delete it", parts, "删除单", "数据删除成功"},
    };
    for (const Action& action : actions) expect_all_or_nothing(action);
}

}  // namespace
