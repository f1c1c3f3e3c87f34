#include "tests/support/bad_network.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include "plan/orders/order_rules.h"
#include "tests/books/books_office.h"

namespace {

using Fault = BadNetwork::Fault;
using Then = BadNetwork::Then;
using testing::HasSubstr;

// The windows reach the books over the bad network; `db` looks at them directly.
class OverABadNetwork : public BooksOffice {
protected:
    OverABadNetwork() { set_sqlca(&desk); }
    ~OverABadNetwork() override { set_sqlca(&db); }

    void fail_commit(Fault fault, Then then = Then::back_at_once) {
        network.fail_at(QByteArray("commit", sizeof "commit"), fault, then);
    }

    Screen new_order(const QString& route) {
        const Screen form = open_document("w_car_plan_register", "ADD");
        form.type("chartered_company", "东方旅行社");
        form.type("driver_line", route);
        return form;
    }

    Value orders_to(const QString& route) {
        return db.scalar("select count(*) from vx_car_sendplan_main where driver_line = ?", {route});
    }

    std::string saving(const Screen& form) {
        form.click("保存");
        return said().toStdString();
    }

    void save_in_doubt(const Screen& form, Fault fault = Fault::answer_lost) {
        fail_commit(fault, Then::stays_down);
        EXPECT_THAT(saving(form), HasSubstr("暂时无法确定"));
        network.come_back();
    }

    BadNetwork network{scratch.location()};
    Database desk{network.location()};
};
INSTANTIATE_TEST_SUITE_P(, OverABadNetwork, testing::Values(Backend::postgres),
                         [](const auto&) { return "postgres"; });

TEST_P(OverABadNetwork, ASaveIsReportedAsWhatBecameOfIt) {
    const QScopedValueRollback impatient(answer_timeout_ms, 2000);
    for (const auto& [route, fault] :
         {std::pair("苏州", Fault::answer_lost), {"无锡", Fault::answer_withheld}}) {
        const Screen form = new_order(route);
        fail_commit(fault);
        EXPECT_EQ(saving(form), "存盘成功!");
        EXPECT_EQ(saving(form), "存盘成功!");
        EXPECT_EQ(orders_to(route), 1);
    }

    // Both times the server is left with a transaction that holds every desk's turn.
    const Screen form = new_order("南京");
    fail_commit(Fault::request_lost);
    // Neither failure is the input's.
    EXPECT_EQ(saving(form), "与数据库服务器的连接已中断，请再试一次");
    network.fail_at("insert into", Fault::answer_withheld);
    EXPECT_EQ(saving(form), "与数据库服务器的连接已中断，请再试一次");
    EXPECT_EQ(orders_to("南京"), 0);
    EXPECT_EQ(saving(form), "存盘成功!");
    EXPECT_EQ(orders_to("南京"), 1);
}

TEST_P(OverABadNetwork, ASaveInDoubtThatWasNotStoredIsStoredByTheNext) {
    const Screen form = new_order("苏州");
    save_in_doubt(form, Fault::request_lost);
    EXPECT_EQ(saving(form), "存盘成功!");
    EXPECT_EQ(orders_to("苏州"), 1);
}

TEST_P(OverABadNetwork, ASaveInDoubtThatWasStoredIsNeverStoredAgain) {
    const Screen form = new_order("苏州");
    // The save draws another number, and the form must come to know it.
    const QString taken = form.value("yw_code").text();
    given_order(taken);
    save_in_doubt(form);
    form.type("chartered_phone", "139");

    EXPECT_THAT(saving(form), HasSubstr("已经保存成功"));
    EXPECT_EQ(saving(form), "存盘成功!");
    EXPECT_EQ(saving(form), "存盘成功!");
    EXPECT_EQ(rows("select yw_code, chartered_phone from vx_car_sendplan_main where driver_line = '苏州'"),
              (Rows{{form.value("yw_code"), "139"}}));
    EXPECT_EQ(db.scalar("select chartered_phone from vx_car_sendplan_main where yw_code = ?", {taken}),
              "138");
}

TEST_P(OverABadNetwork, LinesAddedChangedAndDeletedDuringTheDoubtAreKept) {
    for (const char* station : {"不变", "改过", "删掉", "后加"})
        given("ba_car_gasstation_info", {{"gas_station", station}});
    const Screen form = open_report("w_car_return_account");
    const Cells fuel = form.cells(fuel_grid);
    const auto add_line = [&](const char* station, const char* amount) {
        fuel.right_click(1, "新增");
        fuel.type(fuel.row_count(), "gas_station", station);
        fuel.type(fuel.row_count(), "gas_volume", "1");
        fuel.type(fuel.row_count(), "beforeprice", amount);
    };
    fuel.right_click(1, "删除");
    add_line("不变", "700");
    add_line("改过", "10");
    add_line("删掉", "20");
    save_in_doubt(form);
    fuel.type(fuel.find("gas_station", "改过"), "beforeprice", "11");
    const int doomed = fuel.find("gas_station", "删掉");
    fuel.click(doomed);
    fuel.right_click(doomed, "删除");
    add_line("后加", "30");

    EXPECT_THAT(saving(form), HasSubstr("已经保存成功"));
    EXPECT_EQ(saving(form), "存盘成功!");
    EXPECT_EQ(rows("select gas_station, price from vx_car_gas_register order by price"),
              (Rows{{"改过", 11}, {"后加", 30}, {"城北", 300}, {"不变", 700}}));
    EXPECT_EQ(stored("oil_price"), Values{1041});
}

TEST_P(OverABadNetwork, RowsCatchUpWhateverTheTransactionDidToThem) {
    DataStore cards("dw_test_cards");
    const auto write = [&](const std::function<void()>& before, const std::function<void()>& after) {
        return desk.transact([&] {
            before();
            cards.write_changes();
            after();
            return done();
        });
    };
    cards.insert_row().set("fuel_card", "typed");
    const Row empty = cards.insert_row();
    fail_commit(Fault::answer_lost, Then::stays_down);
    EXPECT_FALSE(write(
        [&] {
            cards.delete_row(empty.number());
            cards.insert_row().set("fuel_card", "made");
        },
        [&] { cards.retrieve(); }));
    empty.set("fuel_card", "filled");
    cards.insert_row().set("fuel_card", "added");
    cards.row(1).set("fuel_card", "TYPED");
    network.come_back();

    EXPECT_FALSE(write([] {}, [] {}));
    EXPECT_TRUE(write([] {}, [] {}));
    EXPECT_EQ(db.texts("select fuel_card from ba_car_fuel_card_info order by xh"),
              (QStringList{"YK1", "YK2", "TYPED", "made", "filled", "added"}));
    EXPECT_EQ(cards.row_count(), 4);
}

TEST_P(OverABadNetwork, AnotherActionWaitsForTheDoubtAndIsNotTakenForDone) {
    const Screen form = new_order("苏州");
    const auto audit = [&] { return plan::audit_order(desk, current_user(), "DD2").reason.toStdString(); };
    fail_commit(Fault::answer_lost, Then::stays_down);
    saving(form);
    EXPECT_THAT(audit(), HasSubstr("仍然无法确定"));
    network.come_back();

    // The next order in the same form has nothing to do with the one in doubt.
    standing_answer = Answer::no;
    form.click("新增");
    said();
    form.type("chartered_company", "东方旅行社");
    form.type("driver_line", "无锡");

    EXPECT_THAT(audit(), HasSubstr("这次操作没有执行"));
    EXPECT_FALSE(db.exists("select 1 from vx_ysgl_receivable_main"));
    EXPECT_EQ(audit(), "");
    EXPECT_TRUE(db.exists("select 1 from vx_ysgl_receivable_main"));
    EXPECT_EQ(saving(form), "存盘成功!");
    EXPECT_EQ((Values{orders_to("苏州"), orders_to("无锡")}), (Values{1, 1}));
}

// A window learns from the outcome alone that its action is in doubt; it hears again only if that one action
// proves stored, never for one that was refused while the doubt lasted.
TEST_P(OverABadNetwork, OnlyTheActionInDoubtHearsThatItWasStoredAfterAll) {
    for (const auto& [fault, stored] : {std::pair(Fault::answer_lost, 1), {Fault::request_lost, 0}}) {
        int heard = 0, misheard = 0;
        const auto add_department = [&] {
            return desk.transact([&] {
                desk.execute("insert into BA_depart (deptid) values (?)",
                             {QString::number(heard + misheard)});
                return done();
            });
        };
        fail_commit(fault, Then::stays_down);
        EXPECT_FALSE(add_department());
        desk.if_stored_after_all([&] { ++heard; });
        EXPECT_FALSE(add_department());
        desk.if_stored_after_all([&] { ++misheard; });
        network.come_back();
        EXPECT_EQ(bool(add_department()), !stored);
        desk.if_stored_after_all([&] { ++misheard; });
        EXPECT_TRUE(add_department());
        EXPECT_EQ((std::pair(heard, misheard)), std::pair(stored, 0));
        db.execute("delete from BA_depart");
    }
}

// The press of the action in doubt keeps its token for the same action pressed again, at whichever window,
// until the work in which the desk learnt that it was stored is over; another action, or a later one, draws
// its own. Only the press of the same name is told that it repeats the stored one.
TEST_P(OverABadNetwork, ThePressInDoubtIsKeptForTheSameActionAlone) {
    QString token;
    const auto add_department = [&](const QString& name) {
        token = desk.press_for(name);
        return desk.transact(
            [&] {
                desk.execute("insert into BA_depart (deptid) values (?)", {token});
                return done();
            },
            name);
    };
    fail_commit(Fault::answer_lost, Then::stays_down);
    EXPECT_FALSE(add_department("a"));
    const QString in_doubt = token;
    EXPECT_EQ(desk.press_for("a"), in_doubt);
    EXPECT_NE(desk.press_for("b"), in_doubt);
    network.come_back();

    EXPECT_TRUE(add_department("a").repeats_stored);
    EXPECT_EQ(token, in_doubt);
    EXPECT_EQ(desk.press_for("a"), in_doubt);
    EXPECT_NE(desk.press_for("b"), in_doubt);
    desk.forget_proved_press();
    EXPECT_NE(desk.press_for("a"), in_doubt);
    EXPECT_EQ(db.scalar("select count(*) from BA_depart where deptid = ?", {in_doubt}), 1);
}

// A desk closed while an action is in doubt leaves it on its disk. A program still running keeps its own, and
// one on other books leaves it alone; the next start on the same books takes it up, finds out that it was
// stored, and keeps its press for the same action, which then finds what it stored.
TEST_P(OverABadNetwork, AnActionInDoubtIsTakenUpByTheNextStartOnTheSameBooks) {
    const QTemporaryDir disk;
    const auto started = [&](const QString& location) {
        auto started = std::make_unique<Database>(location);
        started->keep_doubt_in(disk.path());
        return started;
    };
    auto first = started(network.location());
    const QString token = first->press_for("a");
    fail_commit(Fault::answer_lost, Then::stays_down);
    EXPECT_FALSE(first->transact(
        [&] {
            first->execute("insert into BA_depart (deptid) values (?)", {token});
            return done();
        },
        "a"));
    first->if_stored_after_all([] {}, "部门 a");
    network.come_back();
    EXPECT_EQ(started(network.location())->kept_doubt_news(), "");
    first.reset();
    EXPECT_EQ(started(scratch.location())->kept_doubt_news(), "");

    const auto again = started(network.location());
    EXPECT_EQ(again->kept_doubt_news(),
              "本程序上次退出之前，没有得到数据库服务器回答的那次操作已经保存成功：部门 "
              "a\n\n它已经记账，不必再按。");
    EXPECT_NE(again->press_for("b"), token);
    EXPECT_EQ(again->press_for("a"), token);
    EXPECT_EQ(started(network.location())->kept_doubt_news(), "");
    EXPECT_EQ(db.scalar("select count(*) from BA_depart where deptid = ?", {token}), 1);
}

// Two copies of the program run on one desk, on the same books. The clerk closes the one whose press is in
// doubt, and presses the same in the other, which has been running all the while: it takes the press up,
// tells that it was stored, and books nothing twice. While the first still ran, the second went its own way
// with another press, and was told of the same press that the first had stored it.
TEST_P(OverABadNetwork, ACopyOfTheProgramStillRunningTakesUpThePressThatAnotherLeftInDoubt) {
    const QTemporaryDir disk;
    const auto started = [&] {
        auto started = std::make_unique<Database>(network.location());
        started->keep_doubt_in(disk.path());
        return started;
    };
    const auto add_department = [&](Database& at, const QString& name) {
        const QString token = at.press_for(name);
        return at.transact(
            [&] {
                at.execute("insert into BA_depart (deptid, deptname) values (?, ?)", {token, name});
                return done();
            },
            name);
    };
    auto first = started();
    const auto second = started();
    fail_commit(Fault::answer_lost, Then::stays_down);
    EXPECT_FALSE(add_department(*first, "a"));
    first->if_stored_after_all([] {}, "部门 a");
    network.come_back();
    EXPECT_TRUE(add_department(*second, "b"));
    // The same press, while the first still runs, is held there as the first holds it.
    const Outcome meanwhile = add_department(*second, "a");
    EXPECT_TRUE(meanwhile.repeats_stored);
    EXPECT_EQ(meanwhile.reason,
              "另一个正在运行的程序窗口里，没有得到数据库服务器回答的那次操作已经保存成功：部门 a\n\n"
              "刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    second->forget_proved_press();
    first.reset();

    const Outcome again = add_department(*second, "a");
    EXPECT_TRUE(again.repeats_stored);
    EXPECT_EQ(again.reason,
              "另一个已经结束的程序窗口里，没有得到数据库服务器回答的那次操作已经保存成功：部门 a\n\n"
              "刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    second->forget_proved_press();
    EXPECT_TRUE(add_department(*second, "a"));
    EXPECT_EQ(db.texts("select deptname from BA_depart order by deptname"), (QStringList{"a", "a", "b"}));
    EXPECT_EQ(started()->kept_doubt_news(), "");
}

// The program ends while a save is in doubt: the next start tells which press it was by where and when it was
// pressed, as the clerk knows it, or by what the window said it stores. Ended in the middle of writing that,
// or with the end of the file lost on the disk, it still knows the press; a press whose first words never
// reached the disk had not been sent.
TEST_P(OverABadNetwork, WhatTheProgramLeftInDoubtIsToldAtTheNextStartThoughHalfWritten) {
    const QTemporaryDir disk;
    QString pressed;
    {
        Database first(network.location());
        first.keep_doubt_in(disk.path());
        set_sqlca(&first);
        const auto back = qScopeGuard([&] { set_sqlca(&desk); });
        const Screen form = new_order("苏州");
        pressed = form.window().windowTitle() + "”按“保存”，单据编号 " + form.value("yw_code").text();
        save_in_doubt(form);
        first.if_stored_after_all([] {}, "订单 苏州");
        standing_answer = Answer::no;
        form.close();
        said();
    }
    const QStringList left = QDir(disk.path()).entryList({"*.json"});
    ASSERT_EQ(left.size(), 1);
    QFile file(QDir(disk.path()).filePath(left.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    const QList<QByteArray> lines = kept.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);  // And the empty line before the second.

    const QString before = "本程序上次退出之前，没有得到数据库服务器回答的那次操作已经保存成功：",
                  after = "\n\n它已经记账，不必再按。";
    struct Case {
        QByteArray on_disk;
        QString news;  // A pattern.
    };
    for (const auto& [on_disk, news] : {Case{kept, QRegularExpression::escape(before + "订单 苏州" + after)},
                                        Case{kept.left(kept.size() - lines.back().size() / 2),
                                             QRegularExpression::escape(before) + "\\d\\d:\\d\\d " +
                                                 QRegularExpression::escape("在“" + pressed + after)},
                                        Case{kept.left(lines.front().size() / 2 + 1), ""}}) {
        const QTemporaryDir copy;
        QFile written(QDir(copy.path()).filePath("left.json"));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(on_disk);
        written.close();
        Database again(network.location());
        again.keep_doubt_in(copy.path());
        const QString told = again.kept_doubt_news();
        EXPECT_TRUE(QRegularExpression("^" + news + "$").match(told).hasMatch())
            << on_disk.toStdString() << told.toStdString();
        EXPECT_EQ(QFile::exists(written.fileName()), !news.isEmpty()) << on_disk.toStdString();
    }
    EXPECT_EQ(orders_to("苏州"), 1);
}

}  // namespace
