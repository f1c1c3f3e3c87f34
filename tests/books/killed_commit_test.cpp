#include <QProcess>
#include <QRegularExpression>
#include <iostream>

#include "app/start/start.h"
#include "plan/orders/order_rules.h"
#include "tests/accessory/stock_office.h"
#include "tests/cost/finance_office.h"
#include "tests/support/killed_copy.h"

namespace {

const QString before = "本程序上次退出之前，没有得到数据库服务器回答的那次操作";

// The program killed while the commit of a document's save or audit is on its way, in a copy of the program
// that is a child process of the test. The books hold the bill B1 of 100 that 东方 owes and the unaudited
// order DD2.
class KilledCommits : public WithStock<FinanceOffice> {
protected:
    KilledCommits() {
        given_stock_master_data();
        given_order(db, "DD2", "东方");
        given_bill(receivable_note, "B1", 100);
        set_sqlca(&desk);
    }
    ~KilledCommits() override { set_sqlca(&db); }

    static void given_order(Database& books, const QString& number, const QString& customer) {
        books.insert("vx_car_sendplan_main", {{"yw_code", number},
                                              {"yw_date", books.now()},
                                              {"chartered_company", customer},
                                              {"chartered_phone", "138"},
                                              {"driver_line", "黄山"},
                                              {"totalmoney", 5000},
                                              {"state", "未分配"}});
    }
    Screen typed_order() {
        const Screen form = open("w_car_plan_register", s_open{.s_event = open_mode::add});
        for (const char* column : {"chartered_company", "chartered_phone", "driver_line"})
            form.type(column, "东方");
        return form;
    }
    Screen order_list_on_dd2() {
        const Screen list = open("w_car_plan_register_list");
        list.cells().click(list.cells().find("yw_code", "DD2"));
        return list;
    }

    // What each action does, pressed in the copy, or again after the start: `number` is the document's.
    void press(const QString& action, const QString& number = {}) {
        if (action == "客户订单 保存") {
            typed_order().click("保存");
        } else if (action == "客户订单 保存 编号已被占用") {
            // Another desk stores an order under the number that the form shows, which the save draws anew.
            const Screen form = typed_order();
            (void)sqlca().transact([&] {
                given_order(sqlca(), form.value("yw_code").text(), "西湖");
                return done();
            });
            form.click("保存");
        } else if (action == "客户订单 关闭 是") {
            const Screen form = typed_order();
            will_answer(Answer::yes);
            form.close();
        } else if (action == "订单管理 审核" || action == "订单管理 反审核") {
            order_list_on_dd2().click(action.section(' ', 1));
        } else if (action == "订单管理 删除") {
            const Screen list = order_list_on_dd2();
            will_answer(Answer::yes);
            list.click("删除");
        } else if (action == "采购入库 保存 是") {
            const Screen form = typed_goods(goods_in);
            will_answer(Answer::yes);
            form.click("保存");
        } else if (action == "采购入库 审核") {
            open_found(goods_in.window, number).click("审核");
        } else if (action == "应收运费结算 保存 是") {
            const Screen note = start_note(receivable_note);
            lines_of(receivable_note, note).type(1, "本次金额", "30");
            will_answer(Answer::yes);
            note.click("保存");
        } else if (action == "应收运费结算 审核") {
            // In the copy, the note that the books were given.
            open_note(receivable_note, open_mode::modify, number.isEmpty() ? "YS1" : number).click("审核");
        }
    }

    // In the copy that start_copy() started: presses what it was asked, and is killed at its commit.
    bool is_a_copy() {
        const QStringList asked = qEnvironmentVariable("OFFICE_KILLED_COPY").split('\n');
        if (asked.size() < 3) return false;
        const DeskBooks books = open_desk_books(asked[0], asked[1]);
        set_sqlca(books.db.get());
        std::cout << "\nthe copy is up\n" << std::flush;
        press(asked[2]);
        // Not killed: the test fails on what the books hold.
        return true;
    }
    std::unique_ptr<QProcess> start_copy(const QString& disk, const QString& action) {
        return start_copy_of_this_test("OFFICE_KILLED_COPY", {network.location(), disk, action},
                                       QProcess::MergedChannels);
    }
    BadNetwork network{scratch.location()};
    Database desk{network.location()};
};
INSTANTIATE_TEST_SUITE_P(, KilledCommits, testing::Values(Backend::postgres),
                         [](const auto&) { return "postgres"; });

// A save, an audit in a list or a form, and a save answered 是 at its question whose audit is killed, each
// stored and not: the start names the action by its window, button and number, and the audit as the audit,
// with the save before it stored; done as told, each books once.
TEST_P(KilledCommits, TheStartNamesTheActionThatTheKillCutAndDoingAsToldBooksOnce) {
    if (is_a_copy()) return;
    struct Case {
        const char* action;
        int commit;          // Which of the press's commits is killed.
        QString told;        // What the start names, as a pattern.
        QString again;       // What it says to do again where it was not stored, as a pattern.
        const char* redo;    // And what doing so presses.
        QString booked;      // What the books hold once, stored or done again.
        QString saved = {};  // The documents that a save answered 是 stored once, before its audit was cut.
    };
    const QString orders =
        "select count(*) from vx_car_sendplan_main where chartered_company = '东方' and "
        "yw_code <> 'DD2'";
    const QString at = R"(\d\d:\d\d 在)";
    const Case cases[] = {
        {"客户订单 保存", 1, at + "“客户订单”按“保存”，单据编号 (DD\\d+)",
         "请再做一次：" + at + "“客户订单”按“保存”，单据编号 DD\\d+。", "客户订单 保存", orders},
        {"客户订单 保存 编号已被占用", 2, at + "“客户订单”按“保存”，单据编号 (DD\\d+)",
         "请再做一次：" + at + "“客户订单”按“保存”，单据编号 DD\\d+。", "客户订单 保存", orders},
        // Closed by Ctrl+W, the tab or the program's 退出, and answered 是 at its question.
        {"客户订单 关闭 是", 1, at + "“客户订单”，单据编号 (DD\\d+)",
         "请再做一次：" + at + "“客户订单”，单据编号 DD\\d+。", "客户订单 保存", orders},
        {"订单管理 审核", 1, at + "“订单管理”按“审核”，单据编号 (DD2)",
         "请再做一次：" + at + "“订单管理”按“审核”，单据编号 DD2。", "订单管理 审核",
         "select count(*) from vx_ysgl_receivable_main where yw_code <> 'B1'"},
        {"订单管理 反审核", 1, at + "“订单管理”按“反审核”，单据编号 (DD2)",
         "请再做一次：" + at + "“订单管理”按“反审核”，单据编号 DD2。", "订单管理 反审核",
         "select count(*) from vx_car_sendplan_main where yw_code = 'DD2' and checkstates = 'N'"},
        {"订单管理 删除", 1, at + "“订单管理”按“删除”，单据编号 (DD2)",
         "请再做一次：" + at + "“订单管理”按“删除”，单据编号 DD2。", "订单管理 删除",
         "select 1 - count(*) from vx_car_sendplan_main where yw_code = 'DD2'"},
        {"采购入库 保存 是", 2, at + "“采购入库”按“审核”，单据编号 (JPC\\d+)；在这之前的“保存”已经记账",
         "请审核 JPC\\d+：在“采购入库”打开这张单据后按“审核”；它已经保存，不要再保存。", "采购入库 审核",
         "select count(*) from vx_boutique_storage_main where checkstates = 'Y'",
         "select count(*) from vx_boutique_storage_main"},
        {"应收运费结算 保存 是", 2,
         at + "“应收运费结算”按“审核”，单据编号 (YS\\d+)；在这之前的“保存”已经记账",
         "请审核 YS\\d+：在“应收运费结算”打开这张单据后按“审核”；它已经保存，不要再保存。",
         "应收运费结算 审核", "select count(*) from vx_finance_receivable_main where checkstates = 'Y'",
         "select count(*) from vx_finance_receivable_main"},
        {"应收运费结算 审核", 1, at + "“应收运费结算”按“审核”，单据编号 (YS1)",
         "请再做一次：" + at + "“应收运费结算”按“审核”，单据编号 YS1。", "应收运费结算 审核",
         "select count(*) from vx_finance_receivable_main where checkstates = 'Y'"},
    };
    for (const auto& [action, commit, told, again, redo, booked, saved] : cases)
        for (const bool stored : {true, false}) {
            const QString label = QString(action) + (stored ? " stored" : " not stored");
            const QTemporaryDir disk;
            if (QString(action) == "应收运费结算 审核") given_note(receivable_note, "YS1");
            if (QString(action) == "订单管理 反审核") {
                ASSERT_TRUE(plan::audit_order(db, current_user(), "DD2"));
            }
            const Rows before_the_kill = rows(booked);
            network.fail_at(QByteArray("commit", sizeof "commit"),
                            stored ? BadNetwork::Fault::answer_withheld : BadNetwork::Fault::request_withheld,
                            BadNetwork::Then::stays_down, commit);
            const auto copy = start_copy(disk.path(), action);
            kill_at_commit(*copy, network, db, stored);
            network.come_back();

            const DeskBooks started = open_desk_books(network.location(), disk.path());
            const QString news = started.news;
            const QRegularExpressionMatch named =
                QRegularExpression("^" + before + (stored ? "已经保存成功：" : "没有保存：") + told)
                    .match(news);
            EXPECT_TRUE(named.hasMatch()) << label << " " << news;
            // The order that the start names is the one that the save stored, or that it did not: never
            // another desk's.
            if (QString(action).startsWith("客户订单")) {
                EXPECT_EQ(db.scalar("select count(*) from vx_car_sendplan_main where yw_code = ? and "
                                    "chartered_company = '东方'",
                                    {named.captured(1)}),
                          stored ? 1 : 0)
                    << label << " " << news;
            }
            if (stored) {
                EXPECT_TRUE(news.endsWith("\n\n它已经记账，不必再按。")) << label << " " << news;
            } else {
                EXPECT_TRUE(QRegularExpression("\n\n如果还要办理，" + again + "$").match(news).hasMatch())
                    << label << " " << news;
                started.db->kept_doubt_told();
                set_sqlca(started.db.get());
                press(redo, named.captured(1));
                set_sqlca(&desk);
                EXPECT_FALSE(said().contains("失败")) << label;
            }
            const Rows once{{before_the_kill.front().front().integer() + 1}};
            EXPECT_EQ(rows(booked), once) << label;
            // A save answered 是 stored its document before its audit was cut: never a second one.
            if (!saved.isEmpty()) {
                EXPECT_EQ(rows(saved), Rows{{1}}) << label;
            }
            EXPECT_EQ(open_desk_books(network.location(), disk.path()).news, "") << label;

            db.execute("delete from vx_car_sendplan_main where yw_code <> 'DD2'");
            if (!db.exists("select 1 from vx_car_sendplan_main where yw_code = 'DD2'"))
                given_order(db, "DD2", "东方");
            db.execute("update vx_car_sendplan_main set checkstates = 'N' where yw_code = 'DD2'");
            db.execute("delete from vx_ysgl_receivable_main where yw_code <> 'B1'");
            for (const char* table : {"vx_boutique_storage_main", "vx_boutique_storage_detail"})
                db.execute(QString("delete from ") + table);
            for (const char* table : {"vx_finance_receivable_detail", "vx_finance_receivable_main"})
                db.execute(QString("delete from ") + table);
            db.execute(
                "update vx_ysgl_receivable_main set 已收金额 = 0, 未付金额 = 100, settlementtype = '挂账' "
                "where yw_code = 'B1'");
        }
}

}  // namespace
