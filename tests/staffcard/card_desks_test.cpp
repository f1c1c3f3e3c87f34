#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <iostream>

#include "app/start/start.h"

#include "staffcard/cards/card_service.h"
#include "staffcard/cards/card_status.h"
#include "staffcard/photos/photographs.h"
#include "tests/staffcard/staff_office.h"
#include "tests/staffcard/test_reader.h"
#include "tests/support/bad_network.h"
#include "tests/support/killed_copy.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr auto card_list = "d_list_ic_info_main_select";

// 张伟 has 30 on his card and 李娜 120; 王强's is stopped, and an older one of 张伟's is finished.
class CardDesks : public StaffOffice {
protected:
    CardDesks() {
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given_holder("000001", "张伟", "01", "1", 30);
        given_holder("000002", "李娜", null, "1", 120);
        given_holder("000003", "王强", "01", "2", null);
        given("IC_INFO_MAIN",
              {{"userid", "000001"}, {"cardno", "C000001"}, {"CardStatus", "0"}, {"amount", 7}});
        reader.put("000001", "C000001");
        standing_answer = Answer::yes;
    }

    void given_holder(const QString& userid, const QString& name, const Value& deptid, const QString& status,
                      const Value& amount) {
        Fields holder{{"userid", userid}, {"username", name}, {"deptid", deptid}, {"CardStatus", status}};
        given("BA_user", holder);
        holder.insert(holder.end(),
                      {{"cardno", "C" + userid}, {"amount", amount}, {"deposit", 20}, {"pay_user", "0.30"}});
        given("IC_INFO_MAIN", holder);
    }

    // 批量充值 of 1.00 on every card, at a window opened for it: what it told.
    QString top_up_every_card_by_one() {
        const Screen money = open("w_main_card_money");
        money.cells("d_free_money").type(1, "amount", "1");
        money.click("全选");
        money.click("批量充值");
        money.close();
        return said();
    }
    // As a till would, behind the window's back.
    void spend_down_to(int balance) {
        db.execute("update IC_INFO_MAIN set amount = ? where id = 1", {balance});
    }
    Rows ledger() { return rows("select UserID, Type, amount, amount_now from IC_INFO_DETAIL order by id"); }

    TestReader reader;
};
ON_BOTH_DATABASES(CardDesks);

// A press refused for want of an amount takes the cursor there from the list of cards, so that the keys typed
// after the box fill it.
TEST_P(CardDesks, APressRefusedForWantOfAnAmountTakesTheCursorThere) {
    struct Case {
        const char *desk, *panel, *button;
        QString refusal;
    };
    const Case cases[] = {
        {"w_main_card_money", "d_free_money", "充值", "请输入要充值的金额!"},
        {"w_main_card_money", "d_free_money", "取款", "请输入要取款的金额!"},
        {"w_main_card_addmoney", "d_free_addmoney", "批量充值", "请输入要充值的金额!"},
    };
    for (const Case& kind : cases) {
        SCOPED_TRACE(kind.button);
        const Screen desk = open(kind.desk);
        desk.cells(card_list).click(1, "username");
        desk.click(kind.button);
        EXPECT_EQ(said(), kind.refusal);
        const Cells panel = desk.cells(kind.panel);
        const DataWindow& entry = panel.control();
        EXPECT_TRUE(entry.hasFocus() || entry.isAncestorOf(QApplication::focusWidget()));
        ASSERT_EQ(entry.item(entry.current_item()).name, "amount");
        desk.keys("20");
        desk.press(Qt::Key_Tab);
        EXPECT_EQ(panel.value(1, "amount"), 20);
        desk.close();
        said();
    }
}

// At the reader, a click on the list of today's top-ups leaves the caret in the amount: a click back into it
// takes the amount typed in place of the one it holds, as the first click into any field does.
TEST_P(CardDesks, TheReadersAmountEnteredByAClickTakesTheAmountTyped) {
    const Screen reader_desk = open("w_response_money", QString("充值"));
    const Cells entry = reader_desk.cells("d_free_single_addmoney");
    reader_desk.click("读卡");
    entry.type(1, "amount", "10");
    standing_answer = Answer::yes;
    reader_desk.click("充值");
    said();
    reader_desk.click("读卡");
    reader_desk.click("充值");
    EXPECT_EQ(said(), "请输入要充值的金额!");
    reader_desk.keys("25");
    reader_desk.cells("d_list_ic_info_detail_today").click(1, "username");
    entry.click(1, "amount");
    reader_desk.keys("40");
    EXPECT_EQ(entry.control().edit_text(), "40");
    // A second click places the caret among the digits typed.
    entry.click(1, "amount");
    reader_desk.keys("1");
    EXPECT_EQ(entry.control().edit_text().size(), 3) << entry.control().edit_text();
}

TEST_P(CardDesks, ListLiveCardsByDepartmentAndMoveMoneyByTheStoredBalance) {
    const Screen desk = open("w_main_card_money");
    const Cells list = desk.cells(card_list), panel = desk.cells("d_free_money");
    EXPECT_EQ(list.column("amount"), (Values{30, 120, 0}));
    choose_branch(desk, "办公室(01)");
    EXPECT_EQ(list.column("username"), (Values{"张伟", "王强"}));

    panel.key_in(1, "amount", "-7");
    desk.click("取款");
    desk.keys("-5");
    desk.click("取款");
    desk.click("充值");
    EXPECT_EQ(said(), "请输入要取款的金额! | 请输入要取款的金额! | 请输入要充值的金额!");
    EXPECT_EQ(panel.value(1, "amount"), -5);

    panel.type(1, "type", "充到指定总额");
    panel.type(1, "amount", "25");
    spend_down_to(24);
    desk.click("取款");
    EXPECT_EQ(said(), "余额不足! 卡上余额: 24.00");
    EXPECT_EQ(list.value(1, "amount"), 24);
    desk.click("充值");
    EXPECT_EQ(panel.value(1, "amount_now"), 49);
    // The amount is gone, so that a second press does not repeat it unasked.
    EXPECT_EQ(panel.value(1, "amount"), null);
    panel.type(1, "amount", "25");
    desk.click("取款");
    EXPECT_EQ(
        said(),
        "用户:张伟(000001) 确定要充值 25.00 吗? | 用户:张伟(000001) 充值成功! 本次充值: 25.00\r\n"
        "个人应支付: 7.50 | 用户:张伟(000001) 确定要取款 25.00 吗? | 用户:张伟(000001) 取款成功! 本次取款: "
        "25.00\r\n个人应支付: 7.50");
    EXPECT_EQ(ledger(), (Rows{{"000001", "1", 25, 24}, {"000001", "-1", 25, 49}}));

    // The last of the money is spent while the question is on screen.
    panel.type(1, "amount", "24");
    // The first transaction asks whether the balance covers it.
    int begun = 0;
    db.before_statement = [&](const QString& sql) {
        if (sql == "begin" && ++begun == 2)
            Database(scratch.location()).execute("update IC_INFO_MAIN set amount = 1 where id = 1");
    };
    desk.click("取款");
    EXPECT_EQ(said(), "用户:张伟(000001) 确定要取款 24.00 吗? | 余额不足! 卡上余额: 1.00");
    EXPECT_EQ(list.value(1, "amount"), 1);
    db.before_statement = nullptr;
    EXPECT_THAT(printed_by([&] { desk.click("打印"); }).toStdString(), testing::HasSubstr("饭卡余额表"));
}

TEST_P(CardDesks, ABatchGoesOnAfterARefusalAndLeavesOutWhatASearchHides) {
    const Screen desk = open("w_main_card_money");
    const Cells list = desk.cells(card_list), panel = desk.cells("d_free_money");
    db.execute("update IC_INFO_MAIN set CardStatus = case id when 2 then '3' else '1' end where id < 4");
    spend_down_to(10);
    panel.type(1, "type", "充到指定总额");
    panel.type(1, "amount", "100");
    desk.click("批量充值");
    EXPECT_EQ(said(), "请先在列表里勾选要充值的卡!");
    desk.click("全选");
    // Asked by what the cards hold, not by the 30 shown.
    desk.click("批量充值");
    // What comes off a card is told apart from what goes on the others.
    EXPECT_EQ(
        said(),
        " 确定把 3 张卡批量充到 100.00，共充值 190.00；共取出 20.00 吗? | 成功: 2 人次! \r失败 :1 人次!\r\n"
        "这次共充值 190.00，个人应支付 57.00。");
    EXPECT_EQ(list.column("amount"), (Values{100, 120, 100}));
    EXPECT_EQ(list.column("select_row"), (Values{0, 1, 0}));
    EXPECT_EQ(list.column("showmsg"),
              (Values{"充值成功! 本次充值: 90.00，个人应支付: 27.00", "充值失败!不是在用卡,不能充值取款!",
                      "充值成功! 本次充值: 100.00，个人应支付: 30.00"}));

    on_dialog("w_response_userid", [](Screen search) {
        search.type("userid", "000003");
        search.click("确定");
    });
    desk.click("查询");
    list.click(1, "select_row");
    panel.type(1, "amount", "80");
    desk.click("批量充值");
    EXPECT_EQ(said(),
              " 确定把 1 张卡批量充到 80.00，共取出 20.00 吗? | 成功: 1 人次! \r失败 :0 人次!\r\n这次共取出 "
              "20.00，退还个人 6.00。");
    EXPECT_EQ(list.value(1, "showmsg"), "充值成功! 本次取出: 20.00，退还个人: 6.00");
    EXPECT_EQ(ledger(), (Rows{{"000001", "2", 90, 10}, {"000003", "2", 100, 0}, {"000003", "2", -20, 100}}));
}

// A batch that has ended, a card of it refused, is over: the same batch ticked again, as next month, books
// every card again, and is not taken for a batch cut short and pressed again.
TEST_P(CardDesks, ABatchThatEndedIsDoneAgainWhenTickedAgain) {
    const Screen desk = open("w_main_card_money");
    const Cells list = desk.cells(card_list);
    desk.cells("d_free_money").type(1, "amount", "1.25");
    desk.click("全选");
    desk.click("批量充值");
    EXPECT_THAT(said().toStdString(), HasSubstr("成功: 2 人次! \r失败 :1 人次!"));
    EXPECT_EQ(list.column("select_row"), (Values{0, 0, 1}));
    list.click(1, "select_row");
    list.click(2, "select_row");
    list.click(3, "select_row");
    desk.click("批量充值");
    EXPECT_EQ(said(),
              " 确定给 2 张卡批量充值，每张 1.25，共 2.50 吗? | 成功: 2 人次! \r失败 :0 人次!\r\n这次共充值 "
              "2.50，个人应支付 0.76。");
    EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by id"),
              (Rows{{"000001", "1.25"}, {"000002", "1.25"}, {"000001", "1.25"}, {"000002", "1.25"}}));
}

// The program ends in the middle of a batch, after its first card, on either database: the next start tells
// it card by card and names the cards left, and the batch pressed again whole tops up only those.
TEST_P(CardDesks, ABatchEndedAfterItsFirstCardIsToldCardByCardAtTheNextStart) {
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    const QTemporaryDir disk, left;
    db.keep_doubt_in(disk.path());
    bool committed = false;
    db.before_statement = [&](const QString& sql) {
        committed = committed || sql == "commit";
        if (sql != "begin" || !committed) return;
        // What the disk holds when the program is killed here, before the second card is begun.
        if (QDir(left.path()).isEmpty())
            for (const QString& name : QDir(disk.path()).entryList({"*.json"}, QDir::Files))
                QFile::copy(QDir(disk.path()).filePath(name), QDir(left.path()).filePath(name));
        throw Error("程序已经结束");
    };
    top_up_every_card_by_one();
    db.before_statement = nullptr;
    EXPECT_EQ(rows("select UserID from IC_INFO_DETAIL"), (Rows{{"000001"}}));

    const DeskBooks again = open_desk_books(scratch.location(), left.path());
    EXPECT_THAT(again.news.toStdString(),
                HasSubstr("在“饭卡充值取款管理”按“批量充值”，共 3 项，结果如下：\n"
                          "1. 用户:张伟(000001) 充值 1.00，个人应支付 0.30：已经保存\n"
                          "2. 用户:李娜(000002) 充值 1.00：没有办理\n"
                          "3. 用户:王强(000003) 充值 1.00：没有办理\n\n"
                          "还要办理的是：用户:李娜(000002) 充值 1.00；用户:王强(000003) 充值 1.00。"));
    again.db->kept_doubt_told();
    set_sqlca(again.db.get());
    const auto back = qScopeGuard([&] { set_sqlca(&db); });
    EXPECT_THAT(top_up_every_card_by_one().toStdString(), HasSubstr("成功: 2 人次!"));
    EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by UserID"),
              (Rows{{"000001", 1}, {"000002", 1}, {"000003", 1}}));
}

// The program killed in the commit of a card of a batch, once the books have it and before the desk's disk
// knows, on either database: the next start tells each card as the books hold it, the one whose commit was
// cut as stored, and a stopped or lost card as one that the batch does not top up; it names as still to do
// only what the batch would top up, and done as told, the batch books each card once.
TEST_P(CardDesks, ABatchKilledInACommitIsToldAtTheNextStartAsTheBooksHoldIt) {
    const struct {
        int killed_in;  // The commit of which card.
        const char* wang_qiang;
        QString told;  // %1 for what became of the card whose commit the kill cut.
        Rows booked;   // Once done as told.
    } cases[] = {
        {1,
         card_status::stopped,
         "1. 用户:张伟(000001) 充值 1.00，个人应支付 0.30：%1\n"
         "2. 用户:李娜(000002) 充值 1.00：没有办理\n"
         "3. 用户:王强(000003) 充值 1.00：不办理（不是在用卡，不能充值取款）\n\n"
         "还要办理的是：用户:李娜(000002) 充值 1.00。\n",
         {{"000001", 1}, {"000002", 1}}},
        {2,
         card_status::lost,
         "1. 用户:张伟(000001) 充值 1.00，个人应支付 0.30：已经保存\n"
         "2. 用户:李娜(000002) 充值 1.00，个人应支付 0.30：%1\n"
         "3. 用户:王强(000003) 充值 1.00：不办理（不是在用卡，不能充值取款）\n\n"
         "都已经记账，不必再按。",
         {}},
    };
    for (const auto& [killed_in, wang_qiang, told, booked] : cases) {
        SCOPED_TRACE(killed_in);
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
        db.execute("update IC_INFO_MAIN set amount = 120 where id = 2");
        db.execute("update IC_INFO_MAIN set CardStatus = ? where id = 3", {wang_qiang});
        const QTemporaryDir disk, left;
        db.keep_doubt_in(disk.path());
        int commits = 0;
        bool killed = false;
        db.before_statement = [&](const QString& sql) {
            if (killed && sql == "begin") throw Error("程序已经结束");
            if (sql != "commit" || ++commits != killed_in) return;
            // What the disk holds when the program is killed in this commit, which the books get.
            for (const QString& name : QDir(disk.path()).entryList({"*.json"}, QDir::Files))
                QFile::copy(QDir(disk.path()).filePath(name), QDir(left.path()).filePath(name));
            killed = true;
        };
        top_up_every_card_by_one();
        db.before_statement = nullptr;
        ASSERT_EQ(rows("select count(*) from IC_INFO_DETAIL"), (Rows{{killed_in}}));

        const DeskBooks again = open_desk_books(scratch.location(), left.path());
        EXPECT_THAT(again.news.toStdString(),
                    HasSubstr(("在“饭卡充值取款管理”按“批量充值”，共 3 项，结果如下：\n" +
                               // The server, asked of the commit that the kill cut, tells how it was learnt.
                               QString(told).replace(
                                   "%1", GetParam() == Backend::postgres ? "查明已经保存" : "已经保存"))
                                  .toStdString()));
        again.db->kept_doubt_told();
        // All booked, the same cards ticked again are another batch.
        if (!told.contains("还要办理的是")) continue;
        set_sqlca(again.db.get());
        const auto back = qScopeGuard([&] { set_sqlca(&db); });
        top_up_every_card_by_one();
        EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by UserID"), booked);
    }
}

// Each card's result and the summary name what was booked, to the cent: a till takes 11.00 from 张伟 between
// the question and 是, and a top-up to a total takes money off one card and puts it on another. A row that a
// batch leaves out keeps its result.
TEST_P(CardDesks, ABatchTellsEachCardAndTheSummaryWhatItBooked) {
    const Screen desk = open("w_main_card_money");
    const Cells list = desk.cells(card_list), panel = desk.cells("d_free_money");
    spend_down_to(101);
    panel.type(1, "type", "充到指定总额");
    panel.type(1, "amount", "150");
    list.click(1, "select_row");
    db.before_statement = [&](const QString& sql) {
        if (sql == "begin")
            Database(scratch.location()).execute("update IC_INFO_MAIN set amount = 90 where id = 1");
    };
    desk.press(Qt::Key_B, Qt::AltModifier);
    db.before_statement = nullptr;
    EXPECT_EQ(
        said(),
        " 确定把 1 张卡批量充到 150.00，共充值 49.00 吗? | 成功: 1 人次! \r失败 :0 人次!\r\n这次共充值 "
        "60.00，个人应支付 "
        "18.00。\r\n提问之后卡上的余额有变动，实际充值的金额和问题里的不同，以上面和各张卡的结果为准。");
    EXPECT_EQ(list.value(1, "showmsg"), "充值成功! 本次充值: 60.00，个人应支付: 18.00");

    db.execute("update IC_INFO_MAIN set amount = 0 where id = 2");
    panel.type(1, "amount", "100");
    list.click(1, "select_row");
    list.click(2, "select_row");
    desk.press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(
        said(),
        " 确定把 2 张卡批量充到 100.00，共充值 100.00；共取出 50.00 吗? | 成功: 2 人次! \r失败 :0 人次!\r\n"
        "这次共充值 100.00，个人应支付 30.00；共取出 50.00，退还个人 15.00。");
    EXPECT_EQ(list.column("showmsg"), (Values{"充值成功! 本次取出: 50.00，退还个人: 15.00",
                                              "充值成功! 本次充值: 100.00，个人应支付: 30.00", ""}));

    panel.type(1, "type", "按金额充值");
    panel.type(1, "amount", "0.01");
    list.click(2, "select_row");
    desk.press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(said(),
              " 确定给 1 张卡批量充值，每张 0.01，共 0.01 吗? | 成功: 1 人次! \r失败 :0 人次!\r\n这次共充值 "
              "0.01，个人应支付 0.00。");
    EXPECT_EQ(list.column("showmsg"), (Values{"充值成功! 本次取出: 50.00，退还个人: 15.00",
                                              "充值成功! 本次充值: 0.01，个人应支付: 0.00", ""}));
    EXPECT_EQ(rows("select UserID, Type, amount, personal_amount from IC_INFO_DETAIL order by id"),
              (Rows{{"000001", "2", 60, 18},
                    {"000001", "2", -50, -15},
                    {"000002", "2", 100, 30},
                    {"000002", "1", "0.01", 0}}));

    // So does a single card's at the reader.
    const Screen reader_desk = open("w_response_money", QString("充值"));
    const Cells entry = reader_desk.cells("d_free_single_addmoney");
    reader_desk.click("读卡");
    entry.type(1, "type", "充到指定总额");
    entry.type(1, "amount", "140");
    db.before_statement = [&](const QString& sql) {
        if (sql == "begin")
            Database(scratch.location()).execute("update IC_INFO_MAIN set amount = 80 where id = 1");
    };
    reader_desk.click("充值");
    db.before_statement = nullptr;
    EXPECT_EQ(
        said(),
        "用户:张伟(000001) 确定要把余额充到 140.00 吗? 现有 100.00，本次充值 40.00 | 充值成功! 本次充值: "
        "60.00\r\n个人应支付: 18.00\r\n提问之后卡上的余额有变动：问题里是充值 40.00，实际充值 60.00。");
}

// Reading a card at 饭卡充值管理 and closing the reader brings the balances up to date, and leaves every tick
// and every result of the batch as it was.
TEST_P(CardDesks, ReadingACardKeepsTheTicksAndResultsOfTheBatch) {
    const Screen desk = open("w_main_card_addmoney");
    const Cells list = desk.cells(card_list);
    desk.cells("d_free_addmoney").type(1, "amount", "10");
    list.click(1, "select_row");
    list.click(3, "select_row");
    desk.press(Qt::Key_B, Qt::AltModifier);
    said();
    list.click(1, "select_row");
    list.click(2, "select_row");
    const Values ticks = list.column("select_row"), results = list.column("showmsg");
    EXPECT_EQ(ticks, (Values{1, 1, 1}));
    for (const bool used : {false, true}) {
        on_dialog("w_response_money", [&](Screen dialog) {
            if (!used) return dialog.click("关闭");
            dialog.click("读卡");
            dialog.cells("d_free_single_addmoney").type(1, "amount", "5");
            dialog.click("充值");
            said();
            dialog.click("关闭");
        });
        desk.press(Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(list.column("select_row"), ticks) << used;
        EXPECT_EQ(list.column("showmsg"), results) << used;
    }
    EXPECT_EQ(list.column("amount"), (Values{45, 120, 0}));
    EXPECT_EQ(results[0], "充值成功! 本次充值: 10.00，个人应支付: 3.00");
}

// The desk reaches the books over a network that breaks at a commit; `db` looks at them directly.
class CardDesksOnAServer : public CardDesks {
protected:
    CardDesksOnAServer() { set_sqlca(&desk); }
    ~CardDesksOnAServer() override { set_sqlca(&db); }

    // The line breaks while `act` commits, and comes back. The same keys again learn that it was stored, and
    // the clerk is told what was booked, and not to press again what this press has found booked.
    std::string stored_in_doubt(const std::function<void()>& act) {
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down);
        act();
        const std::string doubted = said().toStdString();
        EXPECT_THAT(doubted, HasSubstr("暂时无法确定"));
        network.come_back();
        act();
        const std::string told = said().toStdString();
        EXPECT_THAT(told, HasSubstr("已经保存成功"));
        EXPECT_THAT(told, HasSubstr("\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。"));
        EXPECT_THAT(told, Not(HasSubstr("请再按")));
        // Nobody knew, and then it was stored: it never failed.
        EXPECT_THAT(doubted + told, Not(HasSubstr("失败")));
        return told;
    }

    // The card windows where 张伟's money moves, for tables of each against each.
    enum class Where { reader, desk, batch, top_up_batch };
    struct CardWindow {
        const char* label;
        Where where;
        const char* act;  // 充值 or 取款.
    };
    const std::vector<CardWindow> top_ups{{"the reader", Where::reader, "充值"},
                                          {"the desk", Where::desk, "充值"},
                                          {"the desk's batch", Where::batch, "充值"},
                                          {"the top-up desk's batch", Where::top_up_batch, "充值"}},
        withdrawals{{"the reader", Where::reader, "取款"}, {"the desk", Where::desk, "取款"}};

    Screen open_at(const CardWindow& window) {
        if (window.where == Where::reader) return open("w_response_money", QString(window.act));
        return open(window.where == Where::top_up_batch ? "w_main_card_addmoney" : "w_main_card_money");
    }
    static Cells entry_of(const CardWindow& window, const Screen& screen) {
        switch (window.where) {
            case Where::reader:
                return screen.cells(QString(window.act) == "充值" ? "d_free_single_addmoney"
                                                                  : "d_free_single_decmoney");
            case Where::top_up_batch: return screen.cells("d_free_addmoney");
            default: return screen.cells("d_free_money");
        }
    }
    // The card to the window (张伟's, or at a desk the one on `row`), and the amount typed.
    static void ready(const CardWindow& window, const Screen& screen, const QString& amount, int row = 1) {
        const Cells entry = entry_of(window, screen);
        if (window.where == Where::reader) {
            screen.click("读卡");
            return entry.type(1, "amount", amount);
        }
        const Cells list = screen.cells(card_list);
        if (window.where == Where::desk) list.click(row, "username");
        entry.type(1, "amount", amount);
        if (window.where != Where::desk && list.value(row, "select_row") != 1) list.click(row, "select_row");
    }
    static void press(const CardWindow& window, const Screen& screen) {
        const bool batch = window.where == Where::batch || window.where == Where::top_up_batch;
        screen.click(batch ? "批量充值" : window.act);
    }
    static void press(const CardWindow& window, const Screen& screen, const QString& amount, int row = 1) {
        ready(window, screen, amount, row);
        press(window, screen);
    }
    // The press is told that 张伟's 10.00 was stored, and not to press again.
    void is_told_stored(const char* act, const QString& label) {
        const QString told = said();
        EXPECT_TRUE(told.contains(QString("用户:张伟(000001) %1 10.00，个人应支付 3.00").arg(act)))
            << label << told;
        // A batch says so of its card.
        EXPECT_TRUE((told.contains("已经保存成功") && told.contains("不必再按")) ||
                    told.contains("在连接中断时已经保存，这次没有重复充值"))
            << label << told;
        EXPECT_FALSE(told.contains("请再按")) << label << told;
    }
    // The window told that 张伟's 10.00 (or what `booked` says) is stored holds nothing that would book it
    // again, and shows his stored balance.
    void lets_go_of_zhang_wei(const CardWindow& window, const Screen& screen, const QString& label,
                              const QString& booked = "10.00，个人应支付: 3.00") {
        const Value stored = db.scalar("select amount from IC_INFO_MAIN where id = 1");
        const Cells entry = entry_of(window, screen);
        if (window.where == Where::reader) {
            EXPECT_EQ(entry.value(1, "amount_now"), null) << label;
            screen.click(window.act);
            EXPECT_EQ(said(), "请先读卡!") << label;
            return;
        }
        const Cells list = screen.cells(card_list);
        EXPECT_EQ(list.value(1, "amount"), stored) << label;
        if (window.where == Where::desk) {
            EXPECT_EQ(entry.value(1, "amount"), null) << label;
            EXPECT_EQ(entry.value(1, "amount_now"), stored) << label;
        } else {
            EXPECT_EQ(list.value(1, "select_row"), 0) << label;
            EXPECT_EQ(list.value(1, "showmsg"), "在连接中断时已经充值: " + booked) << label;
        }
    }

    // Another copy of the program on the same books, as a child process of this test, which opens its books
    // as the program does in `disk`, and does `action` (what is_a_copy() does with it). `how` it ends:
    // killed, or, if its line is cut at once, with its box closed, or held open until it is killed.
    std::unique_ptr<QProcess> start_copy(const QString& disk, const QString& how, const QString& action) {
        return start_copy_of_this_test("OFFICE_FIRST_START", {network.location(), disk, how, action});
    }
    // A copy started to do `action` and hold it open once its press is in doubt; the line is back then, and
    // the server has given up the line that the copy lost, as it does in time. If it `settles`, a later press
    // in that copy has learnt what became of the press in doubt.
    std::unique_ptr<QProcess> start_held_copy(const QString& disk, const QString& action,
                                              bool settles = false) {
        auto copy = start_copy(disk, settles ? "settles" : "held", action);
        QByteArray heard;
        while (!heard.contains("\nthe press is in doubt\n") && copy->waitForReadyRead(60'000))
            heard += copy->readAllStandardOutput();
        network.come_back();
        db.execute(
            "select pg_terminate_backend(pid, 5000) from pg_stat_activity where datname = "
            "current_database() and state like 'idle in transaction%' and pid <> pg_backend_pid()");
        if (settles) {
            copy->write("\n");
            while (!heard.contains("\nthe doubt is settled\n") && copy->waitForReadyRead(60'000))
                heard += copy->readAllStandardOutput();
        }
        return copy;
    }
    // With SIGKILL, once the commit is on its way, and the server, if it hears it (`stored`), has stored it.
    void kill_at_commit(QProcess& copy, bool stored) { ::kill_at_commit(copy, network, db, stored); }
    // 批量充值 of `amount` on every card at `money`, cut at its second card's commit, which the server
    // stores; the line is back once it is told.
    void cut_a_batch_at_its_second_card(const Screen& money, const QString& amount) {
        money.cells("d_free_money").type(1, "amount", amount);
        money.click("全选");
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down, 2);
        money.click("批量充值");
        said();
        network.come_back();
    }
    // In the copy that start_copy() started: does what it was asked. 读卡 充值 and 读卡 取款 are at the
    // reader, 充值, 取款 and 批量充值 (of every card) at 饭卡充值取款管理, 退卡 at the reader, 制卡 at the
    // holder's form, and 注销 and 挂失 by the card service; each of 张伟's, by 1.00 where it moves money.
    bool is_a_copy() {
        const QStringList asked = qEnvironmentVariable("OFFICE_FIRST_START").split('\n');
        if (asked.size() < 4) return false;
        const DeskBooks first = open_desk_books(asked[0], asked[1]);
        EXPECT_EQ(first.news, "");
        set_sqlca(first.db.get());
        const auto back = qScopeGuard([&] { set_sqlca(&desk); });
        const QString action = asked[3];
        std::optional<Screen> screen;
        if (action.startsWith("读卡")) {
            const QString act = action.section(' ', 1);
            screen = open("w_response_money", act);
            screen->click("读卡");
            screen->cells(act == "充值" ? "d_free_single_addmoney" : "d_free_single_decmoney")
                .type(1, "amount", "1");
            screen->click(act);
        } else if (action == "充值" || action == "取款" || action == "批量充值") {
            screen = open("w_main_card_money");
            screen->cells(card_list).click(1, "username");
            screen->cells("d_free_money").type(1, "amount", "1");
            if (action == "批量充值") screen->click("全选");
            screen->click(action);
        } else if (action == "退卡") {
            screen = open("w_response_cardinfo");
            screen->click("读卡");
            screen->click("退卡");
        } else if (action == "制卡") {
            reader.put("", "C000001");
            screen = open("w_main_ba_user_info_bak1016",
                          s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
            screen->click("制卡");
        } else if (action == "注销") {
            staffcard::n_iccard().of_clearcard("000001", staffcard::Cancelling::with_card);
        } else if (action == "挂失") {
            staffcard::n_iccard().of_hangupcard(1, "000001", "管理员", staffcard::Locking::lock);
        }
        // A batch tells its card in doubt as one of its results.
        EXPECT_THAT(said().toStdString(), testing::AnyOf(HasSubstr("暂时无法确定"), HasSubstr("结果未知")));
        std::cout << "\nthe press is in doubt\n" << std::flush;
        if (asked[2] == "settles") {
            std::string line_is_back;
            std::getline(std::cin, line_is_back);
            (void)sqlca().transact([] { return done(); });
            std::cout << "\nthe doubt is settled\n" << std::flush;
        }
        if (asked[2] == "held" || asked[2] == "settles") QThread::sleep(600);
        if (screen) screen->close();
        return true;
    }

    BadNetwork network{scratch.location()};
    Database desk{network.location()};
};
INSTANTIATE_TEST_SUITE_P(, CardDesksOnAServer, testing::Values(Backend::postgres),
                         [](const auto&) { return "postgres"; });

// 张伟's top-up is stored while the line breaks; the batch's other cards wait. Once the line is back, the
// first card of the next press learns it: 张伟 is told topped up and loses his tick, and a card that that
// press did not top up keeps its tick and says so, whether or not the clerk ticked 张伟 again.
TEST_P(CardDesksOnAServer, ABatchRetriedAfterALostCommitTopsEachCardUpOnce) {
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    for (const bool ticked_again : {true, false}) {
        const Screen desk = open("w_main_card_money");
        const Cells list = desk.cells(card_list);
        desk.cells("d_free_money").type(1, "amount", "1.50");
        desk.click("全选");
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down);
        desk.click("批量充值");
        // Two cards were never tried: neither failed, and both are named.
        EXPECT_THAT(
            said().toStdString(),
            HasSubstr("成功: 0 人次! \r失败 :0 人次!\r\n没有充值: 2 人次!\r\n结果未知: 1 人次! 连接恢复后"
                      "可勾选再充，不会重复充值。\r\n这次没有充值的卡仍然勾选着：用户:李娜(000002)、用户:"
                      "王强(000003)，"));
        EXPECT_EQ(list.column("select_row"), (Values{0, 1, 1}));
        network.come_back();

        if (ticked_again) list.click(1, "select_row");
        desk.click("批量充值");
        const QString told = said();
        EXPECT_EQ(list.column("select_row"), (Values{0, ticked_again ? 0 : 1, 0})) << ticked_again;
        // This press booked nothing on it.
        EXPECT_EQ(list.value(1, "showmsg"), "在连接中断时已经充值: 1.50，个人应支付: 0.45");
        if (ticked_again) {
            EXPECT_TRUE(
                told.endsWith("成功: 2 人次! \r失败 :0 人次!\r\n连接中断时已经充值: 1 人次!\r\n这次共充值 "
                              "3.00，个人应支付 0.90。\r\n用户:张伟(000001) 充值 1.50，个人应支付 "
                              "0.45：在连接中断时已经保存，这次没有重复充值。"))
                << told;
        } else {
            EXPECT_TRUE(
                told.contains("成功: 1 人次! \r失败 :0 人次!\r\n没有充值: 1 人次!\r\n这次共充值 1.50，个人应"
                              "支付 0.45。\r\n这次没有充值的卡仍然勾选着：用户:李娜(000002)，请再按批量充值。"
                              "\r\n\r\n连接中断时的那次操作已经保存成功：用户:张伟(000001) 充值 1.50，个人应"
                              "支付 0.45"))
                << told;
            EXPECT_EQ(list.value(2, "showmsg"), "这次没有充值，请再按批量充值!");
            desk.click("批量充值");
            said();
        }
        desk.click("批量充值");
        EXPECT_EQ(said(), "请先在列表里勾选要充值的卡!");
        EXPECT_EQ(list.column("amount"), (Values{"31.50", "121.50", "1.50"})) << ticked_again;
        EXPECT_EQ(rows("select UserID, amount, amount_now from IC_INFO_DETAIL order by UserID"),
                  (Rows{{"000001", "1.50", 30}, {"000002", "1.50", 120}, {"000003", "1.50", 0}}));
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = case id when 1 then 30 when 2 then 120 else 0 end");
    }
}

// The line breaks at the second card's commit and stays down: the summary says what the first card booked
// and that the third is still to be topped up, not that nothing was done. Once it is back, the clerk ticks
// the card in doubt again, as its row tells him, and presses as the summary tells him; the first card keeps
// its result.
TEST_P(CardDesksOnAServer, ABatchCutMidwayTellsWhatItBookedAndWhatIsLeft) {
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    const Screen money = open("w_main_card_money");
    const Cells list = money.cells(card_list);
    money.cells("d_free_money").type(1, "amount", "1.50");
    money.click("全选");
    int commits = 0;
    desk.before_statement = [&](const QString& sql) {
        if (sql == "commit" && ++commits == 2)
            network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                            BadNetwork::Then::stays_down);
    };
    money.press(Qt::Key_B, Qt::AltModifier);
    desk.before_statement = nullptr;
    const QString told = said();
    EXPECT_TRUE(told.contains(
        "成功: 1 人次! \r失败 :0 人次!\r\n没有充值: 1 人次!\r\n结果未知: 1 人次! 连接恢复后可勾选再充，"
        "不会重复充值。\r\n这次共充值 1.50，个人应支付 "
        "0.45。\r\n这次没有充值的卡仍然勾选着：用户:王强(000003)，"
        "请等连接恢复后再按批量充值。\r\n\r\n仍然无法确定连接中断时的那次操作是否已经保存。"))
        << told;
    EXPECT_FALSE(told.contains("没有执行")) << told;
    EXPECT_EQ(list.column("select_row"), (Values{0, 0, 1}));
    EXPECT_THAT(list.value(2, "showmsg").text().toStdString(), HasSubstr("连接恢复后可勾选再充"));
    network.come_back();

    list.click(2, "select_row");
    money.press(Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(said().endsWith(
        "成功: 1 人次! \r失败 :0 人次!\r\n连接中断时已经充值: 1 人次!\r\n这次共充值 1.50，个人应支付 "
        "0.45。\r\n用户:李娜(000002) 充值 1.50，个人应支付 0.45：在连接中断时已经保存，这次没有重复充值。"));
    EXPECT_EQ(list.column("showmsg"), (Values{"充值成功! 本次充值: 1.50，个人应支付: 0.45",
                                              "在连接中断时已经充值: 1.50，个人应支付: 0.45",
                                              "充值成功! 本次充值: 1.50，个人应支付: 0.45"}));
    EXPECT_EQ(list.column("select_row"), (Values{0, 0, 0}));
    EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by UserID"),
              (Rows{{"000001", "1.50"}, {"000002", "1.50"}, {"000003", "1.50"}}));
}

// A batch cut at its second card is finished as its summary says: by the batch for the cards left, or card by
// card at 充值. Then it is over: the same batch next month books every card again.
TEST_P(CardDesksOnAServer, ABatchCutAndFinishedIsOverForTheNextBatch) {
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    for (const bool by_batch : {true, false}) {
        const Screen money = open("w_main_card_money");
        const Cells list = money.cells(card_list);
        cut_a_batch_at_its_second_card(money, "1.50");
        if (by_batch) {
            list.click(2, "select_row");
            money.click("批量充值");
        } else {
            list.click(3, "username");
            money.click("充值");
            money.click("充值");
        }
        said();
        EXPECT_EQ(rows("select count(*) from IC_INFO_DETAIL"), (Rows{{3}})) << by_batch;
        money.cells("d_free_money").type(1, "amount", "1.50");
        for (int row = 1; row <= 3; ++row)
            if (list.value(row, "select_row") == 0) list.click(row, "select_row");
        money.click("批量充值");
        EXPECT_THAT(said().toStdString(), HasSubstr("成功: 3 人次! \r失败 :0 人次!")) << by_batch;
        EXPECT_EQ(rows("select UserID, count(*) from IC_INFO_DETAIL where amount = 1.5 group by UserID "
                       "order by UserID"),
                  (Rows{{"000001", 2}, {"000002", 2}, {"000003", 2}}))
            << by_batch;
        money.close();
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = case id when 1 then 30 when 2 then 120 else 0 end");
    }
}

// 张伟's 10.00 is stored while the line breaks. Once it is back, the cashier presses as he would: the same
// action for the same card, after pressing once more while the line was still down, at the other window, or
// after a batch; or another amount, at the desk, the reader or in a batch. Only the press that repeats the
// stored one is told not to press again; one told to press again keeps what was typed for it (and a batch's
// card its tick), and books it once pressed as told.
TEST_P(CardDesksOnAServer, OnlyThePressThatRepeatsTheStoredOneIsToldNotToPressAgain) {
    struct Case {
        const char *label, *act;
        bool first_at_reader, in_batch, pressed_while_down, then_at_reader, then_in_batch;
        int amount;
        bool repeats;
    };
    for (const auto& [label, act, first_at_reader, in_batch, pressed_while_down, then_at_reader,
                      then_in_batch, amount, repeats] : {
             Case{"pressed again while down", "充值", false, false, true, false, false, 10, true},
             Case{"at the reader", "充值", false, false, false, true, false, 10, true},
             Case{"withdrawn at the reader", "取款", false, false, false, true, false, 10, true},
             Case{"after the batch", "充值", false, true, false, false, false, 10, true},
             Case{"another amount", "充值", false, false, false, false, false, 20, false},
             Case{"another amount at the reader", "充值", false, false, false, true, false, 20, false},
             Case{"another amount, both at the reader", "充值", true, false, false, true, false, 20, false},
             Case{"another withdrawal, both at the reader", "取款", true, false, false, true, false, 20,
                  false},
             Case{"another withdrawal at the desk", "取款", true, false, false, false, false, 20, false},
             Case{"a batch of another amount", "充值", false, false, false, false, true, 20, false},
             Case{"a batch of another amount after a batch", "充值", false, true, false, false, true, 20,
                  false},
         }) {
        const Screen money = open("w_main_card_money");
        const Cells list = money.cells(card_list), panel = money.cells("d_free_money");
        std::optional<Screen> reader_desk;
        // The entry at the window pressed, with `typed` in it.
        const auto entry_at = [&](bool at_reader, int typed) {
            if (at_reader && !reader_desk) {
                reader_desk.emplace(open("w_response_money", QString(act)));
                reader_desk->click("读卡");
            }
            const Cells entry = !at_reader               ? panel
                                : QString(act) == "充值" ? reader_desk->cells("d_free_single_addmoney")
                                                         : reader_desk->cells("d_free_single_decmoney");
            if (!at_reader) list.click(1, "username");
            entry.type(1, "amount", QString::number(typed));
            return entry;
        };
        const auto press_at = [&](bool at_reader) { (at_reader ? *reader_desk : money).click(act); };
        const auto press_then = [&] {
            if (then_in_batch) return money.click("批量充值");
            press_at(then_at_reader);
        };
        entry_at(first_at_reader, 10);
        if (in_batch) list.click(1, "select_row");
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down);
        if (in_batch)
            money.click("批量充值");
        else
            press_at(first_at_reader);
        if (pressed_while_down) press_at(first_at_reader);
        said();
        network.come_back();

        const Cells entry = entry_at(then_at_reader, amount);
        if (then_in_batch) list.click(1, "select_row");
        press_then();
        const QString told = said();
        EXPECT_TRUE(
            told.contains(QString("已经保存成功：用户:张伟(000001) %1 10.00，个人应支付 3.00").arg(act)))
            << label << told;
        EXPECT_EQ(told.contains("不必再按"), repeats) << label << told;
        EXPECT_EQ(told.contains("请再按"), !repeats) << label << told;
        if (!repeats) {
            EXPECT_EQ(entry.value(1, "amount"), amount) << label;
            // It shows the balance as the news left it.
            const Value stored = QString(act) == "充值" ? 40 : 20;
            if (then_at_reader)
                EXPECT_EQ(entry.value(1, "amount_now"), stored) << label;
            else
                EXPECT_EQ(list.value(1, "amount"), stored) << label;
            if (then_in_batch) {
                EXPECT_EQ(list.value(1, "select_row"), 1) << label;
            }
            press_then();
            said();
        }
        EXPECT_EQ(rows("select amount from IC_INFO_DETAIL order by id"),
                  repeats ? Rows{{10}} : (Rows{{10}, {amount}}))
            << label;
        const int moved = 10 + (repeats ? 0 : amount);
        EXPECT_EQ(rows("select amount from IC_INFO_MAIN where id = 1"),
                  (Rows{{QString(act) == "充值" ? 30 + moved : 30 - moved}}))
            << label;
        if (reader_desk) reader_desk->close();
        money.close();
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
    }
}

// 张伟's 10.00 is stored while the line breaks at one card window, which is closed; once the line is back,
// the cashier presses the same at another, or at the same one again. That press is told that it was stored,
// for 张伟 and 10.00, and not to press again, and its window lets go of the card and the amount, and shows
// the stored balance. Another amount pressed next there books once.
TEST_P(CardDesksOnAServer, APressCutAtOneCardWindowIsKnownAtEveryOther) {
    for (const auto& windows : {top_ups, withdrawals})
        for (const CardWindow& cut : windows)
            for (const CardWindow& again : windows) {
                const QString label = QString(cut.label) + " against " + again.label + " " + cut.act;
                const bool tops_up = QString(cut.act) == "充值";
                std::optional<Screen> at_cut(open_at(cut));
                network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                                BadNetwork::Then::stays_down);
                press(cut, *at_cut, "10");
                EXPECT_THAT(said().toStdString(), testing::ContainsRegex("暂时无法确定|结果未知")) << label;
                network.come_back();
                const bool same = cut.label == again.label;
                if (!same) at_cut->close();
                const Screen screen = same ? *at_cut : open_at(again);

                press(again, screen, "10");
                is_told_stored(cut.act, label);
                EXPECT_EQ(db.scalar("select amount from IC_INFO_MAIN where id = 1"), tops_up ? 40 : 20)
                    << label;
                lets_go_of_zhang_wei(again, screen, label);

                press(again, screen, "20");
                EXPECT_THAT(said().toStdString(), HasSubstr("20.00")) << label;
                EXPECT_EQ(ledger(), (Rows{{"000001", tops_up ? "1" : "-1", 10, 30},
                                          {"000001", tops_up ? "1" : "-1", 20, tops_up ? 40 : 20}}))
                    << label;
                screen.close();
                db.execute("delete from IC_INFO_DETAIL");
                db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
            }
}

// 张伟's 10.00 is in doubt after a broken line, and the cashier goes on as he would:
// - The line was cut before the commit reached the server, he pressed 李娜's card at the desk while it was
//   down, and then the same 10.00 again at the reader, where the line broke once more, after the commit.
//   Once it is back, the 10.00 pressed at any window is told stored, and that window lets go of it.
// - He pressed the same 10.00 at another window while the line was still down, and was told to wait, or, in a
//   batch, that its balances could not be read. Then 李娜's card, pressed at a third window, learns that the
//   10.00 was stored: the window that pressed it again lets go of it too, so that its keys book nothing
//   twice, though a batch never reached the transaction.
TEST_P(CardDesksOnAServer, APressCutTwiceOrPressedAgainWhileDownIsKnownAtEveryWindow) {
    const auto lina_at_desk = [&](const char* act) {
        const Screen money = open("w_main_card_money");
        press({"the desk", Where::desk, act}, money, "5", money.cells(card_list).find("userid", "000002"));
        return money;
    };
    const auto in_doubt = [&](const std::function<void()>& act, BadNetwork::Fault fault) {
        network.fail_at(QByteArray("commit", sizeof "commit"), fault, BadNetwork::Then::stays_down);
        act();
        EXPECT_THAT(said().toStdString(), HasSubstr("暂时无法确定"));
    };
    for (const bool cut_twice : {true, false})
        for (const auto& windows : {top_ups, withdrawals})
            for (const CardWindow& again : windows) {
                const bool tops_up = QString(again.act) == "充值";
                const QString label = QString(cut_twice ? "cut twice, then at " : "pressed while down at ") +
                                      again.label + " " + again.act;
                // A batch reads the balances before its question, which it cannot while the line is down: it
                // never reaches the transaction, and holds the same press all the same.
                const bool batch = again.where == Where::batch || again.where == Where::top_up_batch;
                const CardWindow reader_desk{"the reader", Where::reader, again.act};
                std::optional<Screen> cut(open_at(reader_desk));
                if (cut_twice) {
                    const Screen money = open("w_main_card_money");
                    in_doubt([&] { press(reader_desk, *cut, "10"); }, BadNetwork::Fault::request_lost);
                    press({"the desk", Where::desk, again.act}, money, "5",
                          money.cells(card_list).find("userid", "000002"));
                    EXPECT_THAT(said().toStdString(), HasSubstr("仍然无法确定")) << label;
                    money.close();
                    network.come_back();
                    in_doubt([&] { press(reader_desk, *cut, "10"); }, BadNetwork::Fault::answer_lost);
                    network.come_back();
                    cut->close();
                    const Screen screen = open_at(again);
                    press(again, screen, "10");
                    is_told_stored(again.act, label);
                    lets_go_of_zhang_wei(again, screen, label);
                    screen.close();
                } else {
                    const Screen screen = open_at(again);
                    ready(again, screen, "10");
                    in_doubt([&] { press(reader_desk, *cut, "10"); }, BadNetwork::Fault::answer_lost);
                    cut->close();
                    press(again, screen);
                    EXPECT_THAT(said().toStdString(), HasSubstr(batch ? "操作没有完成" : "仍然无法确定"))
                        << label;
                    network.come_back();
                    lina_at_desk(again.act).close();
                    EXPECT_THAT(said().toStdString(),
                                HasSubstr(QString("已经保存成功：用户:张伟(000001) %1 10.00，个人应支付 "
                                                  "3.00\n\n刚才按的这次操作没有执行，请再按一次。")
                                              .arg(again.act)
                                              .toStdString()))
                        << label;
                    lets_go_of_zhang_wei(again, screen, label);
                    if (again.where == Where::desk) {
                        screen.click(again.act);
                        EXPECT_THAT(said().toStdString(), HasSubstr("请输入要")) << label;
                    }
                    screen.close();
                }
                EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by id"),
                          (Rows{{"000001", 10}}))
                    << label;
                EXPECT_EQ(db.scalar("select amount from IC_INFO_MAIN where id = 1"), tops_up ? 40 : 20)
                    << label;
                db.execute("delete from IC_INFO_DETAIL");
                db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
            }
}

// 张伟's card is topped up to 100.00 at the reader, which puts 70.00 on it, while the line breaks. Once it is
// back the cashier presses at another window: whatever he pressed is told that what was stored was the top-up
// to 100.00, which put 70.00 on, and only the top-up to 100.00 is told not to press again, even where
// another desk has taken 20.00 off meanwhile. The window shows the stored balance.
TEST_P(CardDesksOnAServer, ATopUpToATotalCutIsToldAsSuchAtEveryWindow) {
    struct Case {
        CardWindow again;
        const char *type, *amount;
        bool taken_meanwhile, repeats;
    };
    for (const auto& [again, type, amount, taken_meanwhile, repeats] :
         {Case{{"the desk", Where::desk, "充值"}, nullptr, "70", false, false},
          Case{{"the reader", Where::reader, "充值"}, "按金额充值", "70", false, false},
          Case{{"the top-up desk's batch", Where::top_up_batch, "充值"}, "充到指定总额", "100", false, true},
          Case{{"the reader", Where::reader, "充值"}, "充到指定总额", "100", true, true}}) {
        const QString label = QString(again.label) + " " + amount;
        const CardWindow reader_desk{"the reader", Where::reader, "充值"};
        // Open all the while, showing the balance from before.
        const Screen screen = open_at(again);
        {
            const Screen cut = open_at(reader_desk);
            cut.click("读卡");
            entry_of(reader_desk, cut).type(1, "type", "充到指定总额");
            network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                            BadNetwork::Then::stays_down);
            press(reader_desk, cut, "100");
            EXPECT_THAT(said().toStdString(), HasSubstr("暂时无法确定")) << label;
            network.come_back();
            cut.close();
        }
        if (taken_meanwhile) db.execute("update IC_INFO_MAIN set amount = amount - 20 where id = 1");
        if (type) entry_of(again, screen).type(1, "type", type);
        press(again, screen, amount);
        const QString told = said();
        EXPECT_TRUE(told.contains("用户:张伟(000001) 充到指定总额 100.00，充值 70.00，个人应支付 21.00"))
            << label << told;
        EXPECT_EQ(told.contains("不必再按") || told.contains("这次没有重复充值"), repeats) << label << told;
        EXPECT_EQ(told.contains("请再按一次"), !repeats) << label << told;
        const Value stored = taken_meanwhile ? 80 : 100;
        EXPECT_EQ(db.scalar("select amount from IC_INFO_MAIN where id = 1"), stored) << label;
        if (repeats) {
            lets_go_of_zhang_wei(again, screen, label, "70.00，个人应支付: 21.00");
        } else if (again.where == Where::reader) {
            EXPECT_EQ(entry_of(again, screen).value(1, "amount_now"), stored) << label;
        } else {
            EXPECT_EQ(screen.cells(card_list).value(1, "amount"), stored) << label;
        }
        EXPECT_EQ(rows("select Type, amount from IC_INFO_DETAIL"), (Rows{{"2", 70}})) << label;
        screen.close();
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
    }
}

// 张伟's card is returned with 20.00 of its 30.00, and then made again, while the line breaks at the commit.
// The window that was cut is closed; once the line is back, the cashier does the same at a new one, the
// return with 25.00 typed instead. He is told what was stored, the balance refunded with it, and not to press
// again; the new window lets go of the card, or shows it made. Another card is then returned once.
TEST_P(CardDesksOnAServer, AReturnOrAnIssueCutAtOneWindowIsKnownAtTheNext) {
    // Read again once the return is stored, the card is the one returned, not an older one of his.
    db.execute("delete from IC_INFO_MAIN where id = 4");
    const auto cut = [&](const std::function<Screen()>& open_window, const char* button) {
        const Screen window = open_window();
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down);
        window.click(button);
        EXPECT_THAT(said().toStdString(), HasSubstr("暂时无法确定"));
        network.come_back();
        window.close();
    };
    const auto returning = [&](const char* balance) {
        const Screen dialog = open("w_response_cardinfo");
        dialog.click("读卡");
        dialog.cells("d_card_amount").key_in(1, "amount_sj", balance);
        return dialog;
    };
    cut([&] { return returning("20"); }, "退卡");
    const Screen dialog = returning("25");
    dialog.click("退卡");
    EXPECT_EQ(said(),
              "连接中断时的那次操作已经保存成功：用户:张伟(000001) 退卡，退余额 20.00，其中应退个人支付 "
              "6.00，退押金 20.00\n\n"
              "刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    dialog.click("退卡");
    EXPECT_EQ(said(), "请先读卡!");
    reader.put("000002", "C000002");
    dialog.click("读卡");
    dialog.click("退卡");
    EXPECT_THAT(said().toStdString(), HasSubstr("退卡成功!\r\n 其中应退个人支付: 36.00\r\n 退押金 : 20.00"));

    reader.put("", "C000001");
    const auto holder = [&] {
        return open("w_main_ba_user_info_bak1016",
                    s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
    };
    cut(holder, "制卡");
    const Screen form = holder();
    form.click("制卡");
    EXPECT_EQ(said(),
              "连接中断时的那次操作已经保存成功：用户:张伟(000001) 制卡，应收押金 20.00、工本费 20.00，共 "
              "40.00，卡号 "
              "C000001\n\n"
              "刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。");
    EXPECT_EQ(form.cells("d_info_ba_user").value(1, "cardstatus"), "1");
    EXPECT_EQ(ledger(), (Rows{{"000001", "-2", 20, 30},
                              {"000001", "-3", 20, 30},
                              {"000002", "-2", 20, 120},
                              {"000002", "-3", 120, 120}}));
    EXPECT_EQ(db.texts("select OperStatus from IC_OperLog order by id"),
              (QStringList{"退卡", "退卡", "发卡"}));
}

// 张伟's card is returned while the line breaks at the commit. The cashier presses 退卡 for it at another
// window while the line is still down, and is told to wait. Once it is back, 李娜's top-up at the desk learns
// that the return was stored: the other window lets go of the card, so that it is not pressed a third time.
TEST_P(CardDesksOnAServer, AReturnPressedAgainWhileDownLetsGoWhenItProvesStored) {
    const auto returning = [&] {
        const Screen dialog = open("w_response_cardinfo");
        dialog.click("读卡");
        return dialog;
    };
    const Screen cut = returning(), again = returning();
    network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                    BadNetwork::Then::stays_down);
    cut.click("退卡");
    EXPECT_THAT(said().toStdString(), HasSubstr("暂时无法确定"));
    cut.close();
    again.click("退卡");
    EXPECT_THAT(said().toStdString(), HasSubstr("仍然无法确定"));
    network.come_back();
    const Screen money = open("w_main_card_money");
    press({"the desk", Where::desk, "充值"}, money, "5", money.cells(card_list).find("userid", "000002"));
    EXPECT_THAT(
        said().toStdString(),
        HasSubstr("已经保存成功：用户:张伟(000001) 退卡，退余额 30.00，其中应退个人支付 9.00，退押金 20.00"));
    again.click("退卡");
    EXPECT_EQ(said(), "请先读卡!");
    EXPECT_EQ(db.texts("select OperStatus from IC_OperLog order by id"), QStringList{"退卡"});
}

// 王强's top-up to 200.00 is stored while the line breaks, and the desk learns it at the reader, where 张伟
// is being topped up: the cashier hears of 王强 and the 200.00, and that 张伟's top-up is still to be done.
// The batch's row of 王强 shows it topped up.
TEST_P(CardDesksOnAServer, WhatProvesStoredIsToldForItsOwnCardWhereverItIsLearnt) {
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    const Screen desk = open("w_main_card_money");
    const Cells list = desk.cells(card_list), panel = desk.cells("d_free_money");
    panel.type(1, "type", "充到指定总额");
    panel.type(1, "amount", "200");
    list.click(3, "select_row");
    network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                    BadNetwork::Then::stays_down);
    desk.click("批量充值");
    said();
    network.come_back();

    const Screen reader_desk = open("w_response_money", QString("充值"));
    reader_desk.click("读卡");
    reader_desk.cells("d_free_single_addmoney").type(1, "amount", "1");
    reader_desk.click("充值");
    EXPECT_EQ(said(),
              "用户:张伟(000001) 确定要充值 1.00 吗? | 连接中断时的那次操作已经保存成功：用户:王强(000003) "
              "充到指定总额 200.00，充值 200.00，个人应支付 60.00\n\n刚才按的这次操作没有执行，请再按一次。");
    reader_desk.click("充值");
    EXPECT_THAT(said().toStdString(), HasSubstr("充值成功! 本次充值: 1.00\r\n个人应支付: 0.30"));
    EXPECT_EQ(list.value(3, "amount"), 200);
    EXPECT_EQ(list.value(3, "showmsg"), "在连接中断时已经充值: 200.00，个人应支付: 60.00");
    EXPECT_EQ(list.value(3, "select_row"), 0);
    EXPECT_EQ(ledger(), (Rows{{"000003", "2", 200, 0}, {"000001", "1", 1, 30}}));
}

// The desk learns that 张伟's money was stored only when the clerk moves 李娜's, or moves 张伟's the other
// way: he hears whose it was and how much, and to press again, and what he typed for this press stays, to be
// booked by the same keys.
TEST_P(CardDesksOnAServer, AnActionThatProvesStoredLaterNamesItsCardAndKeepsWhatWasTypedSince) {
    const Screen money = open("w_main_card_money");
    const Cells list = money.cells(card_list), panel = money.cells("d_free_money");
    struct Case {
        const char *act, *then;
        int row;
    };
    for (const auto& [act, then, row] :
         {Case{"充值", "充值", 2}, Case{"取款", "取款", 2}, Case{"充值", "取款", 1}}) {
        panel.type(1, "amount", "10");
        list.click(1, "username");
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down);
        money.click(act);
        said();
        network.come_back();
        list.click(row, "username");
        panel.type(1, "amount", "20");
        money.click(then);
        const QString told = said();
        EXPECT_TRUE(told.endsWith(QString("已经保存成功：用户:张伟(000001) %1 10.00，个人应支付 3.00\n\n"
                                          "刚才按的这次操作没有执行，请再按一次。")
                                      .arg(act)))
            << told;
        EXPECT_EQ(panel.value(1, "amount"), 20) << act << then;
        money.click(then);
        said();
    }
    EXPECT_EQ(ledger(), (Rows{{"000001", "1", 10, 30},
                              {"000002", "1", 20, 120},
                              {"000001", "-1", 10, 40},
                              {"000002", "-1", 20, 140},
                              {"000001", "1", 10, 30},
                              {"000001", "-1", 20, 40}}));
    EXPECT_EQ(list.column("amount"), (Values{20, 120, 0}));

    const Screen returning = open("w_response_cardinfo");
    returning.click("读卡");
    network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                    BadNetwork::Then::stays_down);
    returning.click("退卡");
    said();
    network.come_back();
    reader.put("000002", "C000002");
    returning.click("读卡");
    returning.click("退卡");
    EXPECT_THAT(said().toStdString(),
                HasSubstr("已经保存成功：用户:张伟(000001) 退卡，退余额 20.00，其中应退个人支付 6.00，"
                          "退押金 20.00\n\n刚才按的这次操作没有执行，请再按一次。"));
    returning.click("退卡");
    EXPECT_THAT(said().toStdString(), HasSubstr("退卡成功!\r\n 其中应退个人支付: 36.00\r\n 退押金 : 20.00"));
}

// Told only that nobody knew, the clerk would press the same keys again: what was stored is shown, and
// nothing stands ready to be booked twice.
TEST_P(CardDesksOnAServer, AnActionThatProvesStoredAfterABrokenLineIsNotBookedAgain) {
    const Screen money = open("w_main_card_money");
    const Cells panel = money.cells("d_free_money");
    for (const char* act : {"充值", "取款"}) {
        panel.type(1, "amount", "10");
        EXPECT_THAT(stored_in_doubt([&] { money.click(act); }),
                    HasSubstr(QString("用户:张伟(000001) %1 10.00，个人应支付 3.00").arg(act).toStdString()));
        EXPECT_EQ(panel.value(1, "amount"), null) << act;
        money.click(act);
        EXPECT_EQ(said(), QString("请输入要") + act + "的金额!");
    }
    EXPECT_EQ(money.cells(card_list).value(1, "amount"), 30);
    EXPECT_EQ(panel.value(1, "amount_now"), 30);

    for (const char* act : {"充值", "取款"}) {
        const Screen reader_desk = open("w_response_money", QString(act));
        const Cells entry =
            reader_desk.cells(QString(act) == "充值" ? "d_free_single_addmoney" : "d_free_single_decmoney");
        reader_desk.click("读卡");
        entry.type(1, "amount", "10");
        EXPECT_THAT(stored_in_doubt([&] { reader_desk.click(act); }), HasSubstr("10.00，个人应支付 3.00"));
        EXPECT_EQ(entry.value(1, "amount_now"), null) << act;
        EXPECT_EQ(reader_desk.cells("d_list_ic_info_detail_today").column("amount"), (Values{10, 10})) << act;
        reader_desk.click(act);
        EXPECT_EQ(said(), "请先读卡!") << act;
    }

    const Screen returning = open("w_response_cardinfo");
    returning.click("读卡");
    EXPECT_THAT(stored_in_doubt([&] { returning.click("退卡"); }),
                HasSubstr("用户:张伟(000001) 退卡，退余额 30.00，其中应退个人支付 9.00，退押金 20.00"));
    returning.click("退卡");
    EXPECT_EQ(said(), "请先读卡!");
    EXPECT_EQ(returning.cells("d_card_amount").value(1, "amount_sj"), null);

    const Screen holder = open("w_main_ba_user_info_bak1016",
                               s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
    EXPECT_THAT(stored_in_doubt([&] { holder.click("制卡"); }),
                HasSubstr("用户:张伟(000001) 制卡，应收押金 20.00、工本费 20.00，共 40.00"));
    EXPECT_EQ(holder.cells("d_info_ba_user").value(1, "cardstatus"), "1");

    EXPECT_EQ(ledger(), (Rows{{"000001", "1", 10, 30},
                              {"000001", "-1", 10, 40},
                              {"000001", "1", 10, 30},
                              {"000001", "-1", 10, 40},
                              {"000001", "-2", 20, 30},
                              {"000001", "-3", 30, 30}}));
    EXPECT_EQ(db.texts("select OperStatus from IC_OperLog order by id"), (QStringList{"退卡", "发卡"}));
}

// 张伟's 1.00 at the reader is cut at the commit, and the program ends: closed while the box stands, or
// killed while the commit is on its way, before the window has heard anything; either is another process,
// which opens its books as the program does. Started again on the same books, it finds out at once, and tells
// whose card and how much, and whether it was stored, though nothing can be seen of the press any more; a
// start that ends before the clerk is told tells it again at the next. Stored, the same keys at the reader
// are told only that, and book nothing twice, and only the next press books; not stored, the press books
// once.
TEST_P(CardDesksOnAServer, APressInDoubtOutlivesTheProgramClosedOrKilled) {
    if (is_a_copy()) return;
    const QString before = "本程序上次退出之前，没有得到数据库服务器回答的那次操作",
                  pressed = "：用户:张伟(000001) 充值 1.00，个人应支付 0.30",
                  stored = before + "已经保存成功" + pressed + "\n\n它已经记账，不必再按。";
    struct Case {
        bool killed;
        BadNetwork::Fault fault;
        QString news, told_at_the_press;
    };
    for (const auto& [killed, fault, news, told_at_the_press] :
         {Case{false, BadNetwork::Fault::answer_lost, stored,
               before + "已经保存成功" + pressed +
                   "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。"},
          Case{true, BadNetwork::Fault::answer_withheld, stored,
               before + "已经保存成功" + pressed +
                   "\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。"},
          Case{true, BadNetwork::Fault::request_withheld,
               before + "没有保存" + pressed + "\n\n如果还要办理，请再做一次" + pressed + "。",
               "充值成功! 本次充值: 1.00\r\n个人应支付: 0.30"}}) {
        const QTemporaryDir disk;
        network.fail_at(QByteArray("commit", sizeof "commit"), fault, BadNetwork::Then::stays_down);
        const auto first = start_copy(disk.path(), killed ? "killed" : "closed", "读卡 充值");
        if (killed) kill_at_commit(*first, fault == BadNetwork::Fault::answer_withheld);
        first->waitForFinished(60'000);
        EXPECT_EQ(first->exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit) << killed;
        network.come_back();

        // Ended before the clerk was told, as when he closes the sign-in.
        EXPECT_EQ(open_desk_books(network.location(), disk.path()).news, news) << killed;
        {
            const DeskBooks again = open_desk_books(network.location(), disk.path());
            EXPECT_EQ(again.news, news) << killed;
            again.db->kept_doubt_told();
            set_sqlca(again.db.get());
            const auto back = qScopeGuard([&] { set_sqlca(&desk); });
            const Screen reader_desk = open("w_response_money", QString("充值"));
            for (int press = 0; press < 2; ++press) {
                reader_desk.click("读卡");
                reader_desk.cells("d_free_single_addmoney").type(1, "amount", "1");
                reader_desk.click("充值");
            }
            EXPECT_EQ(said().section(" | ", 1, 1), told_at_the_press) << killed;
            reader_desk.close();
        }
        EXPECT_EQ(open_desk_books(network.location(), disk.path()).news, "") << killed;
        EXPECT_EQ(ledger(), (Rows{{"000001", "1", 1, 30}, {"000001", "1", 1, 31}})) << killed;
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
    }
}

// Every card action that commits, killed while its commit is on its way: the next start tells it by its card
// and what it moves, as a close would, whether it proves stored or not, and then says what to do again.
TEST_P(CardDesksOnAServer, ACardActionKilledAtItsCommitIsToldByItsCardAndAmount) {
    if (is_a_copy()) return;
    struct Case {
        const char* action;
        QString stores;
    };
    const Case cases[] = {
        {"读卡 充值", "用户:张伟(000001) 充值 1.00，个人应支付 0.30"},
        {"读卡 取款", "用户:张伟(000001) 取款 1.00，个人应支付 0.30"},
        {"充值", "用户:张伟(000001) 充值 1.00，个人应支付 0.30"},
        {"取款", "用户:张伟(000001) 取款 1.00，个人应支付 0.30"},
        {"退卡", "用户:张伟(000001) 退卡，退余额 30.00，其中应退个人支付 9.00，退押金 20.00"},
        {"制卡", "用户:张伟(000001) 制卡，应收押金 20.00、工本费 20.00，共 40.00，卡号 C000001"},
        {"注销", "用户:张伟(000001) 注销卡，卡号 C000001，注销余额 30.00"},
        {"挂失", "用户:张伟(000001) 挂失，卡号 C000001"},
    };
    const QString before = "本程序上次退出之前，没有得到数据库服务器回答的那次操作";
    for (const auto& [action, stores] : cases)
        for (const bool stored : {true, false}) {
            const QString label = QString(action) + (stored ? " stored" : " not stored");
            if (QString(action) == "制卡")
                db.execute("update IC_INFO_MAIN set CardStatus = '0' where id = 1");
            const QTemporaryDir disk;
            network.fail_at(QByteArray("commit", sizeof "commit"),
                            stored ? BadNetwork::Fault::answer_withheld : BadNetwork::Fault::request_withheld,
                            BadNetwork::Then::stays_down);
            const auto copy = start_copy(disk.path(), "killed", action);
            kill_at_commit(*copy, stored);
            network.come_back();
            const int rows_written = db.scalar("select count(*) from IC_OperLog").integer() +
                                     db.scalar("select count(*) from IC_INFO_DETAIL").integer();
            EXPECT_EQ(rows_written > 0, stored) << label;
            EXPECT_EQ(open_desk_books(network.location(), disk.path()).news,
                      stored
                          ? before + "已经保存成功：" + stores + "\n\n它已经记账，不必再按。"
                          : before + "没有保存：" + stores + "\n\n如果还要办理，请再做一次：" + stores + "。")
                << label;
            db.execute("delete from IC_INFO_DETAIL");
            db.execute("delete from IC_OperLog");
            db.execute("delete from IC_INFO_MAIN where id > 4");
            db.execute(
                "update IC_INFO_MAIN set amount = 30, deposit = 20, CardStatus = '1', backstatus = null "
                "where id = 1");
            db.execute("update BA_user set CardStatus = '1' where userid = '000001'");
        }
}

// A batch of three is killed while the second card's commit is on its way. The next start tells it card by
// card, and names the card still to do; the batch pressed again for all three books only that card.
TEST_P(CardDesksOnAServer, ABatchKilledAtItsSecondCardIsToldCardByCardAndDoneAgainOnlyForTheRest) {
    if (is_a_copy()) return;
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    struct Case {
        BadNetwork::Fault fault;
        QString second;  // What became of the second card.
        QString to_do;
    };
    for (const auto& [fault, second, to_do] :
         {Case{BadNetwork::Fault::answer_withheld, "查明已经保存", "用户:王强(000003) 充值 1.00"},
          Case{BadNetwork::Fault::request_withheld, "查明没有保存",
               "用户:李娜(000002) 充值 1.00，个人应支付 0.30；用户:王强(000003) 充值 1.00"},
          // Cut by the line instead, and closed once its summary is told.
          Case{BadNetwork::Fault::answer_lost, "查明已经保存", "用户:王强(000003) 充值 1.00"}}) {
        const QTemporaryDir disk;
        network.fail_at(QByteArray("commit", sizeof "commit"), fault, BadNetwork::Then::stays_down, 2);
        const bool closed = fault == BadNetwork::Fault::answer_lost;
        const auto copy = start_copy(disk.path(), closed ? "closed" : "killed", "批量充值");
        if (closed)
            copy->waitForFinished(60'000);
        else
            kill_at_commit(*copy, fault == BadNetwork::Fault::answer_withheld);
        network.come_back();

        const DeskBooks again = open_desk_books(network.location(), disk.path());
        EXPECT_THAT(
            again.news.toStdString(),
            testing::MatchesRegex(
                "本程序上次退出之前，[0-9][0-9]:[0-9][0-9] 在“饭卡充值取款管理”按“批量充值”，共 3 项，"
                "结果如下：\n"
                "1\\. 用户:张伟\\(000001\\) 充值 1\\.00，个人应支付 0\\.30：已经保存\n"
                "2\\. 用户:李娜\\(000002\\) 充值 1\\.00，个人应支付 0\\.30：" +
                second.toStdString() +
                "\n"
                "3\\. 用户:王强\\(000003\\) 充值 1\\.00：没有办理\n\n"
                "还要办理的是：" +
                QRegularExpression::escape(to_do).toStdString() +
                "。\n请在“饭卡充值取款管理”里只勾选这些卡，再按一次批量充值；已经充值的卡不会重复充值。"));
        again.db->kept_doubt_told();
        set_sqlca(again.db.get());
        const auto back = qScopeGuard([&] { set_sqlca(&desk); });
        EXPECT_THAT(top_up_every_card_by_one().toStdString(),
                    HasSubstr("用户:张伟(000001) 充值 1.00，个人应支付 0.30：在连接中断时已经保存"));
        EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by UserID"),
                  (Rows{{"000001", 1}, {"000002", 1}, {"000003", 1}}))
            << second;
        EXPECT_EQ(open_desk_books(network.location(), disk.path()).news, "");
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = case id when 1 then 30 when 2 then 120 else 0 end");
    }
}

// Two copies of the program run on one desk, on the same books. The first copy's top-up of 张伟's card is in
// doubt, and its box still stands; the clerk does the same top-up in the second copy. It is held there as in
// a second window of the first: told that it was stored; or, not stored, done with the first copy's press.
// The first copy is then killed, and the next start's news of its press is followed: the same top-up again
// books nothing, for the card has it once. Stored by the second copy with the first one's press, it is told
// as stored, at the next start and at the second copy that takes up what the first left.
TEST_P(CardDesksOnAServer, ASecondCopyOfTheProgramHoldsThePressThatTheFirstHasInDoubt) {
    if (is_a_copy()) return;
    struct Case {
        BadNetwork::Fault fault;
        QString told;
        bool ends_first = false;  // The first copy ends while the second still runs.
    };
    for (const auto& [fault, told, ends_first] :
         {Case{BadNetwork::Fault::answer_lost,
               "另一个正在运行的程序窗口里，没有得到数据库服务器回答的那次操作已经保存成功：用户:张伟("
               "000001) 充值 "
               "1.00，个人应支付 0.30\n\n刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。"},
          Case{BadNetwork::Fault::request_lost, "充值成功! 本次充值: 1.00\r\n个人应支付: 0.30"},
          Case{BadNetwork::Fault::request_lost, "充值成功! 本次充值: 1.00\r\n个人应支付: 0.30", true}}) {
        const QTemporaryDir disk;
        network.fail_at(QByteArray("commit", sizeof "commit"), fault, BadNetwork::Then::stays_down);
        const auto first = start_held_copy(disk.path(), "读卡 充值");
        const auto at_the_reader = [&] {
            const Screen reader_desk = open("w_response_money", QString("充值"));
            reader_desk.click("读卡");
            reader_desk.cells("d_free_single_addmoney").type(1, "amount", "1");
            reader_desk.click("充值");
            reader_desk.close();
            return said().section(" | ", -1);
        };
        {
            const DeskBooks second = open_desk_books(network.location(), disk.path());
            EXPECT_EQ(second.news, "");
            set_sqlca(second.db.get());
            const auto back = qScopeGuard([&] { set_sqlca(&desk); });
            EXPECT_EQ(at_the_reader(), told);
            if (ends_first) {
                // The first copy ends while the second runs on, which takes up what it left.
                first->kill();
                first->waitForFinished(60'000);
                EXPECT_EQ(at_the_reader(),
                          "另一个已经结束的程序窗口里，没有得到数据库服务器回答的那次操作已经保存成功：用户:"
                          "张伟(000001) 充值 1.00，个人应支付 0.30\n\n刚才按的正是这一次操作，它已经记账，"
                          "这次没有再记，不必再按。");
            }
        }
        first->kill();
        first->waitForFinished(60'000);
        if (!ends_first) {
            const DeskBooks again = open_desk_books(network.location(), disk.path());
            // Stored by the second copy with the first one's press, it is told as stored, whichever commit
            // did it.
            EXPECT_EQ(again.news,
                      "本程序上次退出之前，没有得到数据库服务器回答的那次操作已经保存成功：用户:张伟(000001) "
                      "充值 1.00，个人应支付 0.30\n\n它已经记账，不必再按。");
            again.db->kept_doubt_told();
            set_sqlca(again.db.get());
            const auto back = qScopeGuard([&] { set_sqlca(&desk); });
            EXPECT_THAT(at_the_reader().toStdString(), HasSubstr("不必"));
        }
        EXPECT_EQ(ledger(), (Rows{{"000001", "1", 1, 30}}));
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
    }
}

// The first copy's batch of three is cut at its second card's commit, the first card stored, and its summary
// still stands; the first copy may since have learnt, by a later press of its own, what became of the second
// card. Unsure, the clerk presses the same batch in a second copy: it books only what the first did not
// store, and tells each card as the first copy pressing it again would. The first copy is then killed: the
// next start tells each card as stored, whichever copy stored it, and the batch again books nothing.
TEST_P(CardDesksOnAServer, ASecondCopyPressingTheBatchThatTheFirstCutBooksOnlyWhatItDidNotStore) {
    if (is_a_copy()) return;
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    const QString zhang_wei =
        "用户:张伟(000001) 充值 1.00，个人应支付 0.30：在连接中断时已经保存，这次没有重复充值。";
    const QString li_na_stored =
        "\r\n用户:李娜(000002) 充值 1.00，个人应支付 0.30：在连接中断时已经保存，这次没有重复充值。";
    const QString one_stored_there =
        "成功: 1 人次! \r失败 :0 人次!\r\n连接中断时已经充值: 2 人次!\r\n这次共充值 "
        "1.00，个人应支付 0.30。\r\n" +
        zhang_wei + li_na_stored;
    const QString two_left =
        "成功: 2 人次! \r失败 :0 人次!\r\n连接中断时已经充值: 1 人次!\r\n这次共充值 2.00，"
        "个人应支付 0.60。\r\n" +
        zhang_wei;
    struct Case {
        BadNetwork::Fault fault;
        bool settles;  // The first copy learnt what became of its second card before the second copy pressed.
        QString told;  // By the second copy's batch.
        QString li_na;  // The next start's line for her card, after the first copy is killed.
    };
    for (const auto& [fault, settles, told, li_na] :
         {Case{BadNetwork::Fault::answer_lost, false, one_stored_there, "，个人应支付 0\\.30：查明已经保存"},
          Case{BadNetwork::Fault::request_lost, false, two_left, "，个人应支付 0\\.30：查明已经保存"},
          Case{BadNetwork::Fault::answer_lost, true, one_stored_there, "，个人应支付 0\\.30：已经保存"},
          Case{BadNetwork::Fault::request_lost, true, two_left, "：已经保存"}}) {
        const QString label = QString("%1 %2").arg(int(fault)).arg(settles);
        const QTemporaryDir disk;
        network.fail_at(QByteArray("commit", sizeof "commit"), fault, BadNetwork::Then::stays_down, 2);
        const auto first = start_held_copy(disk.path(), "批量充值", settles);
        {
            const DeskBooks copy = open_desk_books(network.location(), disk.path());
            EXPECT_EQ(copy.news, "");
            set_sqlca(copy.db.get());
            const auto back = qScopeGuard([&] { set_sqlca(&desk); });
            EXPECT_EQ(top_up_every_card_by_one().section(" | ", -1), told) << label;
            EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by UserID"),
                      (Rows{{"000001", 1}, {"000002", 1}, {"000003", 1}}))
                << label;
            // That batch is over: the same batch again, as next month, tops its cards up anew. (李娜's is
            // held while the first copy still has its own press of it in doubt, as a single press is.)
            top_up_every_card_by_one();
            EXPECT_EQ(rows("select UserID, count(*) from IC_INFO_DETAIL where UserID <> '000002' group by "
                           "UserID order by UserID"),
                      (Rows{{"000001", 2}, {"000003", 2}}))
                << label;
        }
        first->kill();
        first->waitForFinished(60'000);
        EXPECT_THAT(
            open_desk_books(network.location(), disk.path()).news.toStdString(),
            testing::MatchesRegex(
                ("本程序上次退出之前，[0-9][0-9]:[0-9][0-9] 在“饭卡充值取款管理”按“批量充值”，共 3 项，"
                 "结果如下：\n"
                 "1\\. 用户:张伟\\(000001\\) 充值 1\\.00，个人应支付 0\\.30：已经保存\n"
                 "2\\. 用户:李娜\\(000002\\) 充值 1\\.00" +
                 li_na +
                 "\n"
                 "3\\. 用户:王强\\(000003\\) 充值 1\\.00：已经保存\n\n"
                 "都已经记账，不必再按。")
                    .toStdString()))
            << label;
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = case id when 1 then 30 when 2 then 120 else 0 end");
    }
}

// A batch is cut at its second card, and the clerk's next press learns that it was stored; his top-up of the
// third card is then cut at its commit, and the program killed. The next start tells that top-up by its card
// and amount, not the batch told before it, and the batch is over: every card of it is booked once.
TEST_P(CardDesksOnAServer, ATopUpKilledAfterABatchWasCutIsToldByItsOwnCard) {
    db.execute("update IC_INFO_MAIN set CardStatus = '1' where id = 3");
    const QTemporaryDir disk, left;
    desk.keep_doubt_in(disk.path());
    {
        const Screen money = open("w_main_card_money");
        cut_a_batch_at_its_second_card(money, "1");
        money.cells(card_list).click(3, "username");
        money.click("充值");
        said();
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                        BadNetwork::Then::stays_down);
        money.click("充值");
        said();
        // What the disk holds when the program is killed here.
        for (const QString& name : QDir(disk.path()).entryList({"*.json"}, QDir::Files))
            QFile::copy(QDir(disk.path()).filePath(name), QDir(left.path()).filePath(name));
        network.come_back();
        money.close();
    }
    const DeskBooks again = open_desk_books(network.location(), left.path());
    EXPECT_EQ(again.news,
              "本程序上次退出之前，没有得到数据库服务器回答的那次操作已经保存成功：用户:王强(000003) 充值 "
              "1.00，个人应支付 0.30\n\n它已经记账，不必再按。");
    EXPECT_EQ(rows("select UserID, amount from IC_INFO_DETAIL order by UserID"),
              (Rows{{"000001", 1}, {"000002", 1}, {"000003", 1}}));
    // The batch is over: the same batch again, as next month, tops its cards up anew, but for 王强's top-up,
    // which repeats the one just told as stored.
    again.db->kept_doubt_told();
    set_sqlca(again.db.get());
    const auto back = qScopeGuard([&] { set_sqlca(&desk); });
    EXPECT_THAT(top_up_every_card_by_one().toStdString(),
                HasSubstr("成功: 2 人次! \r失败 :0 人次!\r\n连接中断时已经充值: 1 人次!"));
}

// The program is closed while a press is in doubt, and the next start tells that it was stored. The cashier
// then does the same again at any card window: he is told only that it was stored before, and not to press
// again, never that it succeeded with an amount moved now, which he would take or pay out a second time; the
// window lets go of the card, and nothing is booked twice.
TEST_P(CardDesksOnAServer, APressProvedStoredAtTheStartIsToldOnlyThatAtEveryCardWindow) {
    const QTemporaryDir disk;
    const auto at_a_start = [&](const std::function<void()>& work) {
        const DeskBooks books = open_desk_books(network.location(), disk.path());
        books.db->kept_doubt_told();
        set_sqlca(books.db.get());
        const auto back = qScopeGuard([&] { set_sqlca(&desk); });
        work();
        return books.news;
    };
    const auto cut_and_started_again = [&](const std::function<void()>& cut, const QString& label) {
        EXPECT_EQ(at_a_start([&] {
                      network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_lost,
                                      BadNetwork::Then::stays_down);
                      cut();
                      EXPECT_THAT(said().toStdString(), HasSubstr("暂时无法确定")) << label;
                      network.come_back();
                  }),
                  "")
            << label;
    };
    // What a question asked before the press learns it said is left out.
    const auto told_only_stored = [](const QString& said, const QString& what, const QString& label) {
        const QString told = said.section(" | ", -1);
        EXPECT_TRUE(told.contains(what)) << label << told;
        EXPECT_TRUE((told.contains("已经保存成功") && told.contains("不必再按")) ||
                    told.contains("在连接中断时已经保存，这次没有重复充值"))
            << label << told;
        EXPECT_FALSE(told.contains(QRegularExpression("(充值|取款|退卡|制卡)成功|本次|请再按")))
            << label << told;
    };

    struct Case {
        CardWindow cut, again;
        const char* type = nullptr;  // Else by the amount.
        const char* amount = "10";
    };
    std::vector<Case> cases;
    for (const auto& windows : {top_ups, withdrawals})
        for (const CardWindow& again : windows) cases.push_back({windows.front(), again});
    for (const CardWindow& again : {top_ups.front(), top_ups.back()})
        cases.push_back({top_ups.front(), again, "充到指定总额", "100"});
    for (const auto& [cut, again, type, amount] : cases) {
        const QString label = QString(again.label) + " " + again.act + " " + amount;
        const auto ready_and_press = [&](const CardWindow& window, const Screen& screen) {
            if (type) {
                if (window.where == Where::reader) screen.click("读卡");
                entry_of(window, screen).type(1, "type", type);
            }
            press(window, screen, amount);
        };
        cut_and_started_again(
            [&] {
                const Screen screen = open_at(cut);
                ready_and_press(cut, screen);
                screen.close();
            },
            label);
        const QString what = type ? "用户:张伟(000001) 充到指定总额 100.00，充值 70.00，个人应支付 21.00"
                                  : QString("用户:张伟(000001) %1 10.00，个人应支付 3.00").arg(cut.act);
        EXPECT_THAT(at_a_start([&] {
                        const Screen screen = open_at(again);
                        ready_and_press(again, screen);
                        told_only_stored(said(), what, label);
                        lets_go_of_zhang_wei(again, screen, label,
                                             type ? "70.00，个人应支付: 21.00" : "10.00，个人应支付: 3.00");
                        screen.close();
                    }).toStdString(),
                    HasSubstr(("已经保存成功：" + what).toStdString()))
            << label;
        EXPECT_EQ(ledger().size(), 1u) << label;
        db.execute("delete from IC_INFO_DETAIL");
        db.execute("update IC_INFO_MAIN set amount = 30 where id = 1");
    }

    db.execute("delete from IC_INFO_MAIN where id = 4");
    // The card returned, then made again: each cut at its press, and pressed again after a start.
    const struct {
        const char* act;
        std::function<Screen()> opened;
        QString stored;
        std::function<void(const Screen&)> let_go;  // What shows that the window holds the press no more.
    } presses[] = {
        {"退卡",
         [&] {
             const Screen dialog = open("w_response_cardinfo");
             dialog.click("读卡");
             return dialog;
         },
         "用户:张伟(000001) 退卡，退余额 30.00，其中应退个人支付 9.00，退押金 20.00",
         [&](const Screen& dialog) {
             dialog.click("退卡");
             EXPECT_EQ(said(), "请先读卡!");
         }},
        {"制卡",
         [&] {
             reader.put("", "C000001");
             return open("w_main_ba_user_info_bak1016",
                         s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
         },
         "用户:张伟(000001) 制卡，应收押金 20.00、工本费 20.00，共 40.00",
         [&](const Screen& form) { EXPECT_EQ(form.cells("d_info_ba_user").value(1, "cardstatus"), "1"); }},
    };
    for (const auto& [act, opened, stored, let_go] : presses) {
        cut_and_started_again(
            [&] {
                const Screen screen = opened();
                screen.click(act);
                screen.close();
            },
            act);
        at_a_start([&] {
            const Screen screen = opened();
            screen.click(act);
            told_only_stored(said(), stored, act);
            let_go(screen);
            screen.close();
        });
    }
    EXPECT_EQ(db.texts("select OperStatus from IC_OperLog order by id"), (QStringList{"退卡", "发卡"}));
}

TEST_P(CardDesks, TheSavedDefaultReachesTheReaderWhereEnterLeadsFromCardToCard) {
    const Screen desk = open("w_main_card_addmoney");
    desk.cells("d_free_addmoney").key_in(1, "default", "150");
    desk.click("设为默认");
    on_dialog("w_response_money", [&](Screen dialog) {
        const Cells entry = dialog.cells("d_free_single_addmoney");
        dialog.click("充值");
        dialog.press(Qt::Key_Return);
        EXPECT_EQ(entry.value(1, "amount_now"), 30);
        entry.type(1, "type", "充到指定总额");
        spend_down_to(40);
        dialog.press(Qt::Key_Return);
        EXPECT_EQ(said(),
                  "请先读卡! | 用户:张伟(000001) 确定要把余额充到 150.00 吗? 现有 40.00，本次充值 110.00 | "
                  "充值成功! 本次充值: 110.00\r\n"
                  "个人应支付: 33.00");
        EXPECT_EQ(dialog.cells("d_list_ic_info_detail_today").column("amount"), Values{110});
        dialog.click("充值");

        reader.put("000003", "C000003");
        dialog.press(Qt::Key_Return);
        EXPECT_EQ(entry.value(1, "amount"), 150);
        dialog.press(Qt::Key_Return);
        EXPECT_EQ(said(),
                  "请先读卡! | 用户:王强(000003) 确定要把余额充到 150.00 吗? 现有 0.00，本次充值 150.00 | "
                  "充值失败!不是在用卡,不能充值取款!");

        // Below the balance, the total takes money off and pays the holder back his share.
        reader.put("000001", "C000001");
        spend_down_to(180);
        dialog.click("读卡");
        dialog.press(Qt::Key_Return);
        EXPECT_EQ(said(),
                  "用户:张伟(000001) 确定要把余额充到 150.00 吗? 现有 180.00，本次取出 30.00 | 充值成功! "
                  "本次取出: 30.00\r\n退还个人: 9.00");
    });
    desk.click("充值");
    EXPECT_EQ(desk.cells(card_list).column("amount"), (Values{150, 120, 0}));

    gs_currentpath = folder.filePath("hosts.ini/no folder");
    desk.click("设为默认");
    EXPECT_EQ(said(), "设置默认值失败!");
}

// Enter goes from field to field and row to row, but never onto the button that ticks every card, nor
// presses the one that stops a card.
TEST_P(CardDesks, EnterNeverTicksEveryCardNorStopsOne) {
    for (const char* name : {"w_main_card_money", "w_main_card_addmoney"}) {
        const Screen desk = open(name);
        const Cells list = desk.cells(card_list);
        list.click(1, "select_row");
        desk.cells(QString(name) == "w_main_card_money" ? "d_free_money" : "d_free_addmoney")
            .type(1, "amount", "10");
        desk.click("批量充值");
        said();
        for (int enter = 0; enter < 12; ++enter) {
            desk.press(Qt::Key_Return);
            EXPECT_EQ(list.column("select_row"), (Values{0, 0, 0})) << name << enter;
        }
        EXPECT_EQ(said(), "") << name;
    }
    db.execute("update BA_user set birthday = ?", {Value("1950-01-01").date()});
    const Screen reminder = open("w_popup_remind");
    for (int enter = 0; enter < 4; ++enter) reminder.press(Qt::Key_Return);
    EXPECT_EQ(said(), "");
}

TEST_P(CardDesks, TheTopUpDeskSortsByAHeading) {
    const Cells list = open("w_main_card_addmoney").cells(card_list);
    const auto sort_by = [&](const QString& column) {
        list.control().handle_mouse(QEvent::MouseButtonDblClick, {.name = column + "_t"});
        return list.column("userid");
    };
    EXPECT_EQ(sort_by("amount"), (Values{"000003", "000001", "000002"}));
    EXPECT_EQ(sort_by("row_number"), (Values{"000003", "000001", "000002"}));
    EXPECT_EQ(sort_by("userid"), (Values{"000003", "000002", "000001"}));
    EXPECT_EQ(list.control().describe("amount_t.text userid_t.text"), "余额\n用户编号▼");
}

TEST_P(CardDesks, AWithdrawalAtTheReaderIsCheckedBeforeItsQuestion) {
    given("IC_INFO_DETAIL", {{"Type", "-1"}, {"Note", "无卡注销"}, {"TradeDate", db.now()}, {"amount", -9}});
    const Screen desk = open("w_main_card_decmoney");
    on_dialog("w_response_money", [&](Screen dialog) {
        dialog.click("读卡");
        for (const char* amount : {"-1", "30.01", "30"}) {
            dialog.cells("d_free_single_decmoney").key_in(1, "amount", amount);
            dialog.click("取款");
        }
        EXPECT_EQ(
            said(),
            "请输入要取款的金额! | 余额不足! 卡上余额: 30.00 | 用户:张伟(000001) 确定要取款 30.00 吗? | "
            "取款成功! 本次取款: 30.00\r\n个人应支付: 9.00");
        EXPECT_EQ(dialog.cells("d_list_ic_info_detail_today").column("amount"), Values{30});
        reader.take_card_away();
        dialog.click("读卡");
        EXPECT_THAT(said().toStdString(),
                    testing::MatchesRegex("读卡失败! 代表读卡器上那张卡的文件 .*card.ini "
                                          "里没有卡号：.*"));
    });
    desk.click("取款");
    EXPECT_EQ(desk.cells("d_list_ic_info_main_select_2").value(1, "amount"), 0);

    reader.put("000002", "C000002");
    const Screen inert = open("w_response_money");
    inert.click("读卡");
    inert.keys("5");
    inert.click("充值");
    EXPECT_EQ(ledger().size(), 2);
}

TEST_P(CardDesks, AReturnRefundsWhatTheClerkLeavesInTheFormAndClearsTheCard) {
    const Screen inquiry = open("w_response_cardinfo", QString("SHOWCARD"));
    inquiry.click("读卡");
    EXPECT_EQ(inquiry.cells("d_card_amount").value(1, "amount_sj"), 30);
    EXPECT_FALSE(inquiry.can_click("退卡") || inquiry.cells("d_card_amount").can_edit(1, "amount_sj"));

    const Screen dialog = open("w_response_cardinfo");
    dialog.click("读卡");
    spend_down_to(25);
    dialog.cells("d_card_amount").key_in(1, "deposit_sj", "20");
    dialog.click("退卡");
    EXPECT_EQ(said(), "输入的实退押金或者实退余额超过可退额!\n输入的实退余额 30.00 超过可退余额 25.00");
    // The cursor goes from the deposit to the refund refused, its text selected.
    dialog.keys("20");
    dialog.press(Qt::Key_Return);
    EXPECT_EQ(said(),
              "用户:张伟(000001) 确定要退卡吗? 退余额 20.00，其中个人支付 6.00；退押金 20.00 | 退卡成功!\r\n "
              "其中应退个人支付: 6.00\r\n 退押金 : 20.00");
    EXPECT_EQ(dialog.cells("d_info_ba_user2").value(1, "status"), null);
    EXPECT_EQ(ledger(), (Rows{{"000001", "-2", 20, 25}, {"000001", "-3", 20, 25}}));
    EXPECT_EQ(rows("select c.CardStatus, amount, deposit, backdate, u.CardStatus, OperStatus "
                   "from IC_INFO_MAIN c, BA_user u, IC_OperLog where c.id = 1 and u.xh = 1"),
              (Rows{{"0", 5, 0, db.now(), "0", "退卡"}}));
    EXPECT_EQ(reader.userid(), "");

    // Handed in again with his id still on it, the card shows what was paid back.
    db.execute("delete from IC_INFO_MAIN where id = 4");
    reader.put("000001", "C000001");
    inquiry.click("读卡");
    const Cells shown = inquiry.cells("d_card_amount");
    EXPECT_EQ((Values{shown.value(1, "deposit"), shown.value(1, "deposit_sj"), shown.value(1, "amount"),
                      shown.value(1, "amount_sj")}),
              (Values{0, 20, 5, 20}));
}

// 张伟 of a category whose holders pay all themselves returns his card, has it made again in his record, and
// tops it up. The cashier pays back to the cent what he paid, as he is told for a withdrawal at 30 %.
TEST_P(CardDesks, ACardMadeAgainCarriesItsHoldersSharesAndCashiersAreToldToTheCent) {
    given("BA_userkind",
          {{"userkindid", "01"}, {"userkindname", "自费"}, {"pay_user", 1}, {"pay_depart", 0}});
    db.execute("update BA_user set userkindid = '01', opename = '林晓梅' where userid = '000001'");
    const Screen returning = open("w_response_cardinfo");
    returning.click("读卡");
    returning.click("退卡");
    said();
    const Screen holder = open("w_main_ba_user_info_bak1016",
                               s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
    holder.click("制卡");
    EXPECT_EQ(said(), "制卡成功! 请收取押金 20.00、工本费 20.00，共 40.00。");
    EXPECT_EQ(
        rows("select pay_user, pay_depart, cardkind from IC_INFO_MAIN where CardStatus = '1' and userid = "
             "'000001'"),
        (Rows{{"1.00", "0.00", "林晓梅"}}));
    EXPECT_EQ(db.texts("select OperStatus from IC_OperLog order by id"), (QStringList{"退卡", "发卡"}));
    DataStore issued("d_rpt_ic_info_main_make"), reissued("d_rpt_ic_info_main_change");
    const Values today{db.now().date(), db.now().date().addDays(1), "%", "发卡", "%"};
    EXPECT_EQ((std::pair(issued.retrieve(today), reissued.retrieve(today))), std::pair(1, 0));

    const Screen money = open("w_main_card_money");
    money.cells("d_free_money").type(1, "amount", "180.50");
    money.click("充值");
    returning.click("读卡");
    returning.click("退卡");
    EXPECT_THAT(said().toStdString(), HasSubstr("退卡成功!\r\n 其中应退个人支付: 180.50\r\n 退押金 : 20.00"));

    reader.put("000002", "C000002");
    on_dialog("w_response_money", [&](Screen dialog) {
        dialog.click("读卡");
        dialog.cells("d_free_single_decmoney").key_in(1, "amount", "15.25");
        dialog.click("取款");
    });
    open_window("w_response_money", QString("取款"));
    EXPECT_THAT(said().toStdString(), HasSubstr("取款成功! 本次取款: 15.25\r\n个人应支付: 4.58"));
}

// Topped up at another desk while the return dialog shows 30, the card would be returned with 100 on it that
// the clerk never saw, and its holder would go without it.
TEST_P(CardDesks, AReturnRefusesMoneyThatCameOnTheCardAfterItWasRead) {
    const Screen dialog = open("w_response_cardinfo");
    dialog.click("读卡");
    const Screen desk = open("w_main_card_money");
    desk.cells("d_free_money").key_in(1, "amount", "100");
    desk.click("充值");
    dialog.click("退卡");
    EXPECT_EQ(said(),
              "用户:张伟(000001) 确定要充值 100.00 吗? | 用户:张伟(000001) 充值成功! 本次充值: "
              "100.00\r\n个人应支付: "
              "30.00 | 用户:张伟(000001) 确定要退卡吗? 退余额 30.00，其中个人支付 9.00；退押金 20.00 | "
              "卡上余额已变为130.00,请重新读卡! | 退卡失败!");
    EXPECT_EQ(rows("select CardStatus, amount, backstatus from IC_INFO_MAIN where id = 1"),
              (Rows{{"1", 130, null}}));
    // The cursor is on 读卡, where Enter reads the card again rather than pressing 退卡 once more.
    const auto* cursor = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->text().startsWith("读卡")) << cursor->text().toStdString();
    dialog.click("读卡");
    dialog.click("退卡");
    EXPECT_TRUE(said().contains("退卡成功!"));
    EXPECT_EQ(rows("select CardStatus, amount from IC_INFO_MAIN where id = 1"), (Rows{{"0", 0}}));
}

// Another desk changes 张伟's category, and with it his card's shares, while his card lies read: the cashier
// takes or pays back his share as the books hold it.
TEST_P(CardDesks, TheCashierIsToldTheShareThatIsBooked) {
    const auto shares_become = [&](const QString& personal) {
        db.execute("update IC_INFO_MAIN set pay_user = ?, pay_depart = ? where id = 1",
                   {Value(personal), Value(1 - to_decimal(personal))});
    };
    for (const auto& [desk, act, entry] :
         {std::tuple("w_main_card_addmoney", "充值", "d_free_single_addmoney"),
          {"w_main_card_decmoney", "取款", "d_free_single_decmoney"}}) {
        on_dialog("w_response_money", [&](Screen dialog) {
            dialog.click("读卡");
            shares_become("1");
            dialog.cells(entry).key_in(1, "amount", "10.25");
            dialog.click(act);
            EXPECT_THAT(said().toStdString(), HasSubstr("10.25\r\n个人应支付: 10.25")) << act;
            shares_become("0.30");
        });
        open(desk).click(act);
    }
    EXPECT_EQ(rows("select Type, amount, pay_user from IC_INFO_DETAIL order by id"),
              (Rows{{"1", "10.25", "1.00"}, {"-1", "10.25", "1.00"}}));

    const Screen dialog = open("w_response_cardinfo");
    dialog.click("读卡");
    shares_become("0.50");
    dialog.click("退卡");
    EXPECT_EQ(said(),
              "用户:张伟(000001) 确定要退卡吗? 退余额 30.00，其中个人支付 15.00；退押金 20.00 | "
              "卡上个人负担已变为50%,请重新读卡! | 退卡失败!");
    const auto* cursor = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    EXPECT_TRUE(cursor && cursor->text().startsWith("读卡")) << "the cursor is on 读卡";
    dialog.click("读卡");
    dialog.click("退卡");
    EXPECT_THAT(said().toStdString(), HasSubstr("其中应退个人支付: 15.00"));
}

// Two dialogs read 张伟's card. The first returns it, and the card is given to him again; the one left open,
// with nothing to pay back, must neither return his card twice nor clear it, for a blank card whose number is
// his would be given to somebody else. An older row of a card that is his again is returned, and the card
// left as it is.
TEST_P(CardDesks, ADialogLeftOpenReturnsNoCardTwiceAndClearsNoCardInUse) {
    const auto card_for = [&](const QString& userid) {
        const Screen holder = open("w_main_ba_user_info_bak1016",
                                   s_open{.s_event = open_mode::modify, .deptid = "01", .userid = userid});
        holder.click("制卡");
        holder.close();
        return said();
    };
    const Screen first = open("w_response_cardinfo"), second = open("w_response_cardinfo");
    first.click("读卡");
    second.click("读卡");
    for (const char* refund : {"deposit_sj", "amount_sj"})
        second.cells("d_card_amount").key_in(1, refund, "0");
    first.click("退卡");
    EXPECT_TRUE(said().contains("退卡成功!"));
    EXPECT_EQ(card_for("000001"), "制卡成功! 请收取押金 20.00、工本费 20.00，共 40.00。");
    second.click("退卡");
    EXPECT_EQ(said(), "该卡已经退卡,无需再退!");
    EXPECT_EQ(reader.userid(), "000001");
    EXPECT_EQ(rows("select count(*) from IC_OperLog where OperStatus = '退卡'"), Rows{{1}});

    reader.put("", "C000001");
    EXPECT_EQ(card_for("000003"), "卡号 C000001 是 张伟(000001) 在用的卡,不能发给其他人! | 制卡失败!");

    reader.put("000003", "C000003");
    const Screen stopped = open("w_response_cardinfo");
    stopped.click("读卡");
    reader.put("", "C000003");
    EXPECT_EQ(card_for("000003"), "制卡成功! 请收取押金 20.00、工本费 20.00，共 40.00。");
    stopped.click("退卡");
    EXPECT_TRUE(said().contains("退卡成功!"));
    EXPECT_EQ(reader.userid(), "000003");
    EXPECT_EQ(rows("select cardno, userid from IC_INFO_MAIN where CardStatus in ('1', '2', '3') order by id"),
              (Rows{{"C000002", "000002"}, {"C000001", "000001"}, {"C000003", "000003"}}));
}

// A card is shown with its holder only where the books pair its number with him: another's card, or one that
// the books do not know, is told, and shows nobody; so is a card file that is missing or unreadable.
TEST_P(CardDesks, TheReaderShowsNobodyElsesPhotographNorCard) {
    QBuffer image;
    QImage(4, 4, QImage::Format_Mono).save(&image, "PNG");
    given_driver("000001", "张伟");
    given_driver("000002", "另一人");
    db.update("ba_car_driver_info", {{"Photo", image.data()}}, "1 = 1", {});
    const Screen dialog = open("w_response_money", QString("充值"));
    const Cells holder = dialog.cells("d_info_ba_user");
    const QString card_file = profile_string(settings_file, "desk", "card_file");
    struct Case {
        const char *userid, *cardno, *told;
    };
    for (const auto& [userid, cardno, told] :
         {Case{"000001", "C000001", ""}, Case{"000002", "C000002", ""},
          Case{"000002", "C000001",
               "卡号 C000001 在发卡资料里是 张伟(000001) 的卡，卡上的用户编号是 "
               "000002，两者不符，不能使用这张卡!"},
          Case{"000077", "C000077",
               "发卡资料里没有卡号 C000077 的卡（卡上的用户编号是 000077），不能使用这张卡!"},
          Case{"000001", "C000001", ""}}) {
        reader.put(userid, cardno);
        dialog.click("读卡");
        const bool paired = QString(told).isEmpty();
        // Like a missing or empty file, a card that cannot be used names the file that stands for it.
        EXPECT_EQ(said(), paired ? "" : "代表读卡器上那张卡的文件 " + card_file + " 里，" + told)
            << userid << cardno;
        EXPECT_EQ(control_of<Photograph>(dialog).shows_placeholder(), QString(userid) != "000001" || !paired)
            << userid << cardno;
        EXPECT_EQ(holder.value(1, "userid").is_blank(), !paired) << userid << cardno;
        dialog.cells("d_free_single_addmoney").type(1, "amount", "1");
        dialog.click("充值");
        EXPECT_EQ(said().startsWith("请先读卡!"), !paired) << userid << cardno;
    }
    const QString& file = card_file;
    QFile::remove(file);
    dialog.click("读卡");
    EXPECT_EQ(said(),
              "读卡失败! 代表读卡器上那张卡的文件 " + file + " 不存在，请把卡放上读卡器（写好该文件）。");
    QDir().mkdir(file);
    dialog.click("读卡");
    EXPECT_EQ(said(), "读卡失败! 代表读卡器上那张卡的文件 " + file + " 无法读取，请检查它是否是可读的文件。");
    QDir().rmdir(file);
}

TEST_P(CardDesks, TheReminderListsWhoIsOverAgeAndStopsTheirCards) {
    for (const auto& [xh, born] : {std::pair(1, "1964-03-04"), {2, "1964-03-05"}, {3, "1960-01-01"}})
        db.update("BA_user", {{"birthday", Value(born).date()}}, "xh = ?", {xh});
    fail_statement("birthday");
    EXPECT_THROW(open("w_popup_remind"), Error);

    const Screen reminder = open("w_popup_remind");
    const Cells holders = reminder.cells("d_popup_remind");
    EXPECT_EQ(holders.column("username"), (Values{"王强", "张伟"}));
    reminder.click("停用卡");
    holders.click(2);
    EXPECT_EQ(reminder.cells("d_list_ic_info_main").column("cardstatus"), (Values{"1", "0"}));
    reminder.click("停用卡");
    EXPECT_EQ(said(), "该卡不是在用卡,不能停用! | 用户:张伟(000001) 确定要停用吗? | 停用卡成功!");
    EXPECT_EQ(holders.column("cardstatus"), (Values{"2", "2"}));
}

TEST_P(CardDesks, TheStatusPickerGivesAFilter) {
    for (const auto& [choice, filter] :
         {std::pair("", "(1 = 1)"),
          {"挂失", "(1 = 1) and (cardstatus like '3%')"},
          {"未发卡", "(1 = 1) and (isnull(cardstatus)  or trim(cardstatus) = '')"}}) {
        const Screen picker = open("w_response_cardstatus");
        picker.type("cardstatus", choice);
        picker.click("确定");
        EXPECT_EQ(picker.close_value<QString>(), filter);
    }
}

// A return or an issue killed at its commit and stored: at the next start the card is read again at the same
// window and pressed again; it is told stored and books nothing more.
TEST_P(CardDesksOnAServer, AReturnOrAnIssueKilledAndStoredIsNotDoneAgainAtTheNextStart) {
    if (is_a_copy()) return;
    // Read again once the return is stored, the card is the one returned, not an older one of his.
    db.execute("delete from IC_INFO_MAIN where id = 4");
    for (const QString action : {"退卡", "制卡"}) {
        if (action == "制卡") db.execute("update IC_INFO_MAIN set CardStatus = '0' where id = 1");
        const QTemporaryDir disk;
        network.fail_at(QByteArray("commit", sizeof "commit"), BadNetwork::Fault::answer_withheld,
                        BadNetwork::Then::stays_down);
        const auto copy = start_copy(disk.path(), "killed", action);
        kill_at_commit(*copy, true);
        network.come_back();
        const int before = db.scalar("select count(*) from IC_OperLog").integer();
        const DeskBooks again = open_desk_books(network.location(), disk.path());
        again.db->kept_doubt_told();
        set_sqlca(again.db.get());
        const auto back = qScopeGuard([&] { set_sqlca(&desk); });
        if (action == "退卡") {
            const Screen screen = open("w_response_cardinfo");
            screen.click("读卡");
            screen.click("退卡");
        } else {
            reader.put("", "C000001");
            const Screen screen =
                open("w_main_ba_user_info_bak1016",
                     s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
            screen.click("制卡");
        }
        const QString told = said();
        EXPECT_TRUE(told.contains("已经保存成功：用户:张伟(000001) " + action) &&
                    told.endsWith("刚才按的正是这一次操作，它已经记账，这次没有再记，不必再按。"))
            << told;
        EXPECT_EQ(db.scalar("select count(*) from IC_OperLog").integer(), before) << action.toStdString();
    }
}

}  // namespace
