/*
 * Checks how cards are issued, topped up, drawn on, locked, cancelled and returned, through
 * n_iccard and the functions beneath it, on both databases and with a simulated reader. Tests
 * plant a card row, run an operation, then compare the card, the holder, the ledger and the log,
 * which have to change together. Several fail the statements of an operation one after another to
 * prove that a failure leaves nothing behind. Card ids follow the order of planting, so the first
 * card of a test is 1. The database clock stands still, which lets stored times be compared
 * exactly.
 */
#include "staffcard/cards/card_money.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/cards/holders.h"
#include "tests/staffcard/staff_office.h"
#include "tests/staffcard/test_reader.h"
#include "tests/support/books.h"

namespace {

using namespace staffcard;

class Cards : public StaffOffice {
protected:
    Cards() {
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_user", {{"userid", "000001"}});
    }

    // The balance is 86.50 with a count of 3. Department 09 and category 09 have no rows of their
    // own in the fixture, so a change to real ones is visible. The status is the caller's: in
    // these tests 1 is in use, 2 stopped, 3 lost and 0 no longer valid.
    void given_card(const QString& userid, const QString& status, int uses = 7) {
        given("IC_INFO_MAIN", {{"cardno", "OLD"},
                               {"userid", userid},
                               {"CardStatus", status},
                               {"deptid", "09"},
                               {"userkindid", "09"},
                               {"amount", "86.50"},
                               {"acount", 3},
                               {"usetimes", uses}});
    }

    // Category 77 has no row unless a test plants one, so its name is passed along. The
    // department's name is not passed, and has to be found through its id.
    bool issue() {
        return service.of_makecard({.userid = "000001",
                                    .deptid = "01",
                                    .userkindid = "77",
                                    .userkindname = "访客",
                                    .cardkind = "补卡"});
    }

    Rows cards() {
        return rows("select CardStatus, amount, acount, usetimes, note from IC_INFO_MAIN order by id");
    }

    Rows ledger() {
        return rows(
            "select Type, Note, amount, acount, amount_now, acount_now from IC_INFO_DETAIL order by id");
    }

    // Fails each statement of `operation` in turn, then lets it through. Gives the texts of the failures.
    QStringList complaints_of(const std::function<bool()>& operation) {
        const std::string before = everything_in(db);
        QStringList complaints;
        // The comma arms the failure of the next statement before each attempt. Once the number is
        // past the last statement, the operation succeeds and the loop ends with its work done, so
        // callers go on to check the result. A statement whose failure was ignored would end the
        // loop early and its successors' texts would be missing. The limit of 40 stops an
        // operation that never succeeds.
        for (int statement = 1; fail_statement(statement), !operation() && statement < 40; ++statement) {
            complaints << said();
            // Compares the whole database, not just the tables the operation is known to write.
            EXPECT_EQ(everything_in(db), before);
        }
        // The hook outlives the loop and would otherwise still act on the statements of the test
        // that follow.
        db.before_statement = nullptr;
        // Several statements may fail with the same text, which is then kept once, in the order of
        // its first appearance.
        complaints.removeDuplicates();
        return complaints;
    }

    n_iccard service;
    TestReader reader;
};
ON_BOTH_DATABASES(Cards);

TEST_P(Cards, ANewCardTakesOverALostOnesMoneyOrNothingChangesAtAll) {
    given_card("000001", "3");
    reader.put("0000000000");
    const Rows before = cards();
    QStringList complaints;
    // Same scheme as complaints_of, with the card on the reader watched too: after each failure it
    // must carry the user number it had before, or the card and the database would disagree.
    for (int statement = 1; fail_statement(statement), !issue(); ++statement) {
        ASSERT_LT(statement, 30);
        complaints << said();
        EXPECT_EQ(cards(), before);
        EXPECT_EQ(service.of_readcard()->userid, "0000000000");
    }
    db.before_statement = nullptr;
    complaints.removeDuplicates();
    EXPECT_EQ(complaints, (QStringList{"查询发卡信息失败!", "写发卡资料到数据库失败!", "记录日志失败!",
                                       "查询原来的余额失败!", "转原来的余额到新卡失败!",
                                       "将原来的 挂失卡/停用卡 注销失败!", "更新用户信息表的发卡状态失败!"}));

    // The lost card ends with status 0 and nothing on it, and the new one has its 86.50 and count
    // of 3. The use count of 7 is copied to the new card and stays on the old.
    EXPECT_EQ(cards(), (Rows{{"0", 0, 0, 7, "新卡代替"}, {"1", "86.50", 3, 7, ""}}));
    EXPECT_EQ(rows("select deptname, Userkindname from IC_INFO_MAIN where cardno = 'NEW'"),
              (Rows{{"办公室", "访客"}}));
    EXPECT_EQ(rows("select CardNo, DeptName, OperStatus, OperName, OperDate from IC_OperLog"),
              (Rows{{"NEW", "办公室", "补卡", "张三", "2024-03-05 14:07:09"}}));
    EXPECT_EQ(rows("select CardStatus from BA_user"), Rows{{"1"}});
    EXPECT_EQ(service.of_readcard()->userid, "000001");
}

TEST_P(Cards, ACardIsRefusedWhileItOrItsHolderIsInUse) {
    const auto refused = [&] {
        EXPECT_FALSE(issue());
        return last_message().notice.title + '/' + said();
    };
    // No card has been put on the reader yet in this test, so the first refusal is that the desk
    // has no reader at all.
    EXPECT_THAT(refused().toStdString(), testing::HasSubstr("本机还没有设置读卡器，不能读卡或制卡。"));
    reader.take_card_away();
    EXPECT_EQ(refused(), "讯息/检查卡上原有信息出错! " + staffcard::why_no_card());
    // Holder 000002 is marked in BA_user but has no card row, while 000003 below has a card row
    // and no user row. Either table alone is enough to refuse, and the titles 讯息1 and 讯息2 tell
    // which it was.
    given("BA_user", {{"userid", "000002"}, {"CardStatus", "2"}});
    reader.put("000002");
    EXPECT_EQ(refused(), "讯息1/卡上已经有信息,不能发卡!请先注销! 卡上用户编号: 000002");
    given_card("000003", "3");
    reader.put("000003");
    EXPECT_EQ(refused(), "讯息2/卡上已经有信息,不能发卡!请先注销! 卡上用户编号: 000003");

    // With all cards invalid, the one still on the reader, written for 000003, no longer stands in
    // the way of a new issue.
    db.execute("update IC_INFO_MAIN set CardStatus = '0'");
    given_card("000001", "0", 12);
    EXPECT_TRUE(issue());
    // The former card had status 0, so its 86.50 is not carried over, unlike that of a lost card;
    // the use count of 12 is.
    EXPECT_EQ(cards().back(), (Values{"1", 0, 0, 12, ""}));
    reader.put("");
    EXPECT_EQ(refused(), "讯息: 000001/该用户已经发过卡,且卡【在用】! 在用卡号: NEW");
    // Not a card to cancel first, for it is his own.
    reader.put("000001");
    EXPECT_EQ(refused(),
              "讯息: 000001/该用户已经发过卡,且卡【在用】! 读卡器上的卡 NEW 就是他在用的卡,不用再制卡。");
}

// The new card starts with a prepaid 20 and count 1, to which the stopped card's 86.50 and 3 are
// added, giving 106.50 and 4. In the ledger the last two columns are the state before each
// movement: 0 and 0 for the first, 20 and 1 for the second.
TEST_P(Cards, APreChargeAndTheOldBalanceBothEnterTheLedger) {
    given("BA_userkind", {{"userkindid", "02"}, {"pay_user", "0.30"}});
    given_card("000001", "2");
    const CardIssue issue{.userid = "000001", .userkindid = "02", .cardkind = "补卡"};
    EXPECT_FALSE(service.of_makecard_money(issue, {.acount = -1}));
    EXPECT_EQ(said(), "预充值不能小于0!");

    reader.put("");
    EXPECT_THAT(complaints_of([&] {
                    // Runs before every attempt, so a failed one that left the user number on the
                    // card would show here.
                    EXPECT_EQ(reader.userid(), "");
                    // The other failures are those of a plain issue and are listed in full in the
                    // test above; here the two texts that the money adds are required.
                    return service.of_makecard_money(issue, {.acount = 1, .amount = 20});
                }),
                testing::IsSupersetOf({"写卡预充值资料到数据库失败!", "写原来的余额到新卡明细资料失败!"}));
    EXPECT_EQ(cards(), (Rows{{"0", 0, 0, 7, "新卡代替"}, {"1", "106.50", 4, 7, ""}}));
    EXPECT_EQ(ledger(), (Rows{{"1", "预充值", 20, 1, 0, 0}, {"3", "老卡转入值", "86.50", 3, 20, 1}}));
    // The holder's share comes from category 02, whose row has no department share, so that is
    // stored as 0.
    EXPECT_EQ(rows("select distinct price, pay_user, pay_depart from IC_INFO_DETAIL"),
              (Rows{{0, "0.30", 0}}));
}

TEST_P(Cards, MoneyMovesUncheckedButOnlyOnACardInUse) {
    given_card("000001", "1");
    given_card("000002", "3");
    QString why = "stale";
    // Starting from 86.50, two additions of 10 give 106.50 and two deductions of 60 leave -13.50:
    // no balance is checked here. Type 2 adds its amount in this method, and type 0 deducts like
    // -1 but is booked with a blank note. A success also clears the stale text in why.
    for (const int type : {1, 2, -1, 0})
        EXPECT_TRUE(service.of_moneycard(1, 2, type > 0 ? 10 : 60, type, why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(ledger(), (Rows{{"1", "充值", 10, 2, "86.50", 3},
                              {"2", "总额充值", 10, 2, "96.50", 5},
                              {"-1", "取款", 60, 2, "106.50", 7},
                              {"0", " ", 60, 2, "46.50", 5}}));
    // Card 2 is lost and card 99 does not exist; both get the same refusal.
    for (const int card : {2, 99}) {
        EXPECT_FALSE(service.of_moneycard(card, 0, 5, 1, why));
        EXPECT_EQ(why, "不是在用卡,不能充值取款!");
    }
    // The movement's insert fails, and the card must still hold -13.50 and 3 at the end, so the
    // change of balance is undone with it.
    fail_statement("IC_INFO_DETAIL");
    EXPECT_FALSE(service.of_moneycard(1, 0, 5, 1, why));
    EXPECT_EQ(why, "写卡明细资料到数据库失败!injected failure");
    EXPECT_EQ(rows("select amount, acount from IC_INFO_MAIN order by id"),
              (Rows{{"-13.50", 3}, {"86.50", 3}}));
}

// A desk that does not know whether a press was stored presses again under its name: the card is booked once,
// and the desk is given what was booked.
TEST_P(Cards, OnePressBooksACardOnce) {
    given_card("000001", "1");
    given_card("000002", "1");
    // Each card gets its own number, since both were planted as OLD, and a share of 0.30, so that
    // 10 put on costs the holder 3.
    db.execute("update IC_INFO_MAIN set cardno = 'C' || userid, pay_user = 0.30");
    const QString press = new_press();
    // The second round repeats the press on card 1 and must be refused with the receipt of the
    // first. Card 2 under the same press is booked, so a press counts for one card. The rows at
    // the end confirm a single movement for card 1.
    for (const int card : {1, 1, 2}) {
        Receipt receipt;
        const Outcome outcome = top_up(db, current_user(), card, movement::top_up.type, 10, receipt, press);
        EXPECT_EQ(std::tuple(bool(outcome), receipt.already_booked, Value(receipt.moved),
                             Value(receipt.personal), Value(receipt.balance)),
                  std::tuple(card == 2 || outcome, !outcome, Value(10), Value(3), Value("96.50")));
    }
    Receipt receipt;
    // A press already used on this card blocks a withdrawal too, not just another top-up. A new
    // press lets it through.
    EXPECT_FALSE(withdraw(db, current_user(), 2, 5, receipt, press));
    EXPECT_TRUE(receipt.already_booked);
    EXPECT_TRUE(withdraw(db, current_user(), 2, 5, receipt, new_press()));
    EXPECT_EQ(rows("select UserID, Type, amount, personal_amount from IC_INFO_DETAIL order by id"),
              (Rows{{"000001", "1", 10, 3}, {"000002", "1", 10, 3}, {"000002", "-1", 5, "1.50"}}));
}

// The holder paid 30 % of each top-up, and was paid back 30 % of a withdrawal, each to the cent: a return
// pays back just that. Money that no movement told of, from before the shares were kept with the movements
// or taken by the tills, and what is left on the card unrefunded, goes by the card's share.
TEST_P(Cards, AReturnPaysBackThePersonalSharesThatTheMovementsTold) {
    // The shares of 100.01, 20 and 10 are 30.00, 6.00 and 3.00, and the withdrawal of 15.25 gives
    // back 4.58, which leaves 34.42. Taking 30 % of the balance of 114.76 would give 34.43, a cent
    // too much. An untold 10 adds 3.00, 5 spent at the tills takes off 1.50, and 14.76 left
    // unrefunded takes off 4.43.
    for (const auto& [untold, spent, refunded, personal] : {std::tuple(0, 0, "114.76", "34.42"),
                                                            {10, 0, "124.76", "37.42"},
                                                            {0, 5, "109.76", "32.92"},
                                                            {0, 0, "100.00", "29.99"}}) {
        db.execute("delete from IC_INFO_MAIN");
        db.execute("delete from IC_INFO_DETAIL");
        given_card("000001", "1");
        db.execute("update IC_INFO_MAIN set pay_user = 0.30, amount = ?", {untold});
        const Value card = db.scalar("select id from IC_INFO_MAIN");
        // This movement has no personal_amount, which makes it one whose share was not kept.
        if (untold)
            given("IC_INFO_DETAIL",
                  {{"CardNo", "OLD"}, {"UserID", "000001"}, {"Type", "1"}, {"amount", untold}});
        Receipt receipt;
        for (const char* amount : {"100.01", "20", "10"})
            ASSERT_TRUE(top_up(db, current_user(), card, movement::top_up.type, to_decimal(amount), receipt));
        ASSERT_TRUE(withdraw(db, current_user(), card, to_decimal("15.25"), receipt));
        EXPECT_EQ(Value(receipt.personal), Value("4.58"));
        db.execute("update IC_INFO_MAIN set amount = amount - ?", {spent});

        reader.put("000001", "OLD");
        const Refund refund{0, to_decimal(refunded)};
        Decimal asked, paid;
        // Asks first what the return would pay and then performs it; the two figures must agree,
        // as must the amount stored with the movement.
        EXPECT_TRUE(may_return(db, card, refund, {}, asked));
        EXPECT_TRUE(service.of_backcard(card, {"OLD", "000001"}, refund, &paid));
        EXPECT_EQ(std::pair(Value(asked), Value(paid)), std::pair(Value(personal), Value(personal)))
            << refunded;
        EXPECT_EQ(rows("select personal_amount from IC_INFO_DETAIL where Type = '-3'"), Rows{{personal}});
        EXPECT_EQ(paid_back(db, card)->balance, to_decimal(refunded));
    }
}

// The same holder's money after his card was lost and replaced, or after his share changed and the tills
// took from the card: a return pays back what he paid of what is left, never more than it refunds nor less
// than nothing.
TEST_P(Cards, AReturnPaysBackWhatTheHolderPaidAfterALossOrAShareChange) {
    struct Case {
        bool lost;
        const char* share;  // The holder's after the movements.
        const char* spent;  // By the tills, after them.
        const char* refunded;
        const char* personal;
    };
    // Of 114.76 on the card, 34.42 is the holder's. With 100.00 left his part is 29.99, and with
    // 10.00 left it is 3.00, whatever his share has become. The last case has nothing left, so he
    // gets 0.00 and not a negative amount.
    for (const Case& c : {Case{true, "0.30", "0", "114.76", "34.42"},
                          {true, "0.50", "0", "114.76", "34.42"},
                          {true, "0.50", "14.76", "100.00", "29.99"},
                          {false, "0.10", "104.76", "10.00", "3.00"},
                          {false, "0.50", "114.76", "0", "0.00"}}) {
        for (const char* table :
             {"IC_INFO_MAIN", "IC_INFO_DETAIL", "IC_OperLog", "BA_userkind", "POS_SALE_DETAIL"})
            db.execute(QString("delete from ") + table);
        // The former round's return has altered the holder's status, so it is set back along with
        // the emptied tables.
        db.execute("update BA_user set CardStatus = '1'");
        // The replacement card is issued under category 77, so this row gives it the new share,
        // while the old card was topped up at 0.30.
        given("BA_userkind",
              {{"userkindid", "77"}, {"pay_user", c.share}, {"pay_depart", 1 - to_decimal(c.share)}});
        given_card("000001", "1");
        db.execute("update IC_INFO_MAIN set pay_user = 0.30, amount = 0, cardno = 'C1'");
        Value card = db.scalar("select id from IC_INFO_MAIN");
        Receipt receipt;
        for (const char* amount : {"100.01", "20", "10"})
            ASSERT_TRUE(top_up(db, current_user(), card, movement::top_up.type, to_decimal(amount), receipt));
        ASSERT_TRUE(withdraw(db, current_user(), card, to_decimal("15.25"), receipt));
        db.execute("update IC_INFO_MAIN set pay_user = ?", {c.share});
        // The lost card's balance moves to its replacement, and the rest of the round must go on
        // with the id of that new card.
        if (c.lost) {
            ASSERT_TRUE(service.of_hangupcard(card, "000001", "李四", Locking::lock));
            reader.put("");
            ASSERT_TRUE(issue());
            card = db.scalar("select id from IC_INFO_MAIN where CardStatus = '1'");
        }
        const QString cardno = db.scalar("select cardno from IC_INFO_MAIN where id = ?", {card}).text();
        // The sale and the lower balance go together, so the statements about the books checked at
        // the end of the round can hold.
        given("POS_SALE_DETAIL", {{"CardNo", cardno}, {"UserID", "000001"}, {"amount", c.spent}});
        db.execute("update IC_INFO_MAIN set amount = amount - ? where id = ?", {to_decimal(c.spent), card});
        reader.put("000001", cardno);
        const Refund refund{0, to_decimal(c.refunded)};
        Decimal asked, paid;
        EXPECT_TRUE(may_return(db, card, refund, {}, asked));
        EXPECT_TRUE(service.of_backcard(card, {cardno, "000001"}, refund, &paid));
        EXPECT_EQ(std::pair(Value(asked), Value(paid)), std::pair(Value(c.personal), Value(c.personal)))
            << c.lost << ' ' << c.share << ' ' << c.refunded;
        // Beyond the figures of this case, the tables as a whole must still satisfy the general
        // statements about the books.
        EXPECT_EQ(broken_statements(db), QStringList{});
    }
}

// He paid 30.00 of a top-up of 100.00; then his share changed. A withdrawal, or a top-up to a total below the
// balance, pays him back his own money, but never the department's, and leaves on the card no more of his
// than is left.
TEST_P(Cards, AWithdrawalAfterAShareChangedPaysBackWhatTheHolderPaid) {
    struct Case {
        bool to_total;
        const char* share;
        const char* withdrawn;
        const char* personal;  // Paid back by the withdrawal.
        const char* returned;  // By the return of the rest.
    };
    // At share 1, a withdrawal of 50 would give him 50, but he paid 30.00 and gets no more. At
    // share 0, taking all 100 still gives him 30.00, since nothing is left for it to stay in,
    // while taking 50 gives nothing back and leaves his 30.00 within the other 50. In each case
    // the two payments make up 30.00.
    for (const Case& c : {Case{false, "0.30", "40", "12.00", "18.00"},
                          {false, "1", "100", "30.00", "0.00"},
                          {false, "1", "50", "30.00", "0.00"},
                          {false, "0", "100", "30.00", "0.00"},
                          {false, "0", "50", "0.00", "30.00"},
                          {true, "1", "100", "30.00", "0.00"},
                          {true, "0.30", "40", "12.00", "18.00"}}) {
        for (const char* table : {"IC_INFO_MAIN", "IC_INFO_DETAIL", "IC_OperLog"})
            db.execute(QString("delete from ") + table);
        given_card("000001", "1");
        db.execute("update IC_INFO_MAIN set pay_user = 0.30, amount = 0, CardMakeDate = ?", {db.now()});
        const Value card = db.scalar("select id from IC_INFO_MAIN");
        Receipt receipt;
        ASSERT_TRUE(top_up(db, current_user(), card, movement::top_up.type, 100, receipt));
        db.execute("update IC_INFO_MAIN set pay_user = ?", {c.share});
        const Decimal withdrawn = to_decimal(c.withdrawn);
        // A top-up to a total names the balance to reach: withdrawing 40 from 100 is written as a
        // top-up to 60.
        ASSERT_TRUE(c.to_total ? top_up(db, current_user(), card, movement::top_up_to_total.type,
                                        100 - withdrawn, receipt)
                               : withdraw(db, current_user(), card, withdrawn, receipt));
        reader.put("000001", "OLD");
        Decimal paid;
        ASSERT_TRUE(service.of_backcard(card, {"OLD", "000001"}, {0, 100 - withdrawn}, &paid));
        // The personal amount of a top-up is what the holder pays in, so money handed back through
        // a lower total is negative.
        const Value personal = c.to_total ? -to_decimal(c.personal) : to_decimal(c.personal);
        EXPECT_EQ(std::pair(Value(receipt.personal), Value(paid)), std::pair(personal, Value(c.returned)))
            << c.to_total << ' ' << c.share << ' ' << c.withdrawn;
        EXPECT_EQ(rows("select personal_amount from IC_INFO_DETAIL where Type in ('-1', '2')"),
                  Rows{{personal}});
        EXPECT_EQ(broken_statements(db), QStringList{});
    }
}

TEST_P(Cards, ALossOrStopIsLiftedOnlyByItsOwnKindAndWhileNoOtherCardIsInUse) {
    given_card("000001", "1");
    const auto loss = [&](Locking what) { return service.of_hangupcard(1, "000001", "李四", what); };
    const auto stop = [&](Locking what) { return service.of_stopcard(1, "000001", "王五", what); };
    // A blank user number and a Locking value outside the known ones are reported as success, yet
    // do nothing: the log checked below begins with the loss.
    EXPECT_TRUE(service.of_stopcard(1, " ", "王五", Locking::lock) && stop(Locking(3)));

    // The last attempt inside complaints_of goes through, so from here on the card is lost.
    EXPECT_EQ(complaints_of([&] { return loss(Locking::lock); }),
              (QStringList{"挂失卡失败!", "更新用户信息表的发卡状态失败!", "记录日志失败!"}));
    // A lost card can neither be stopped nor be released by the unlocking meant for a stop. Both
    // calls return false, so the second is run as well and both texts are collected.
    EXPECT_FALSE(stop(Locking::lock) || stop(Locking::unlock));
    EXPECT_EQ(said(), "资料可能已经改变，请重新读取!  | 该用户可能已经被解锁了,不能解锁! ");
    EXPECT_EQ(rows("select CardStatus from BA_user"), Rows{{"3"}});
    EXPECT_TRUE(loss(Locking::unlock) && stop(Locking::lock) && stop(Locking::unlock) && stop(Locking::lock));

    // A second card in use for the same holder. Lifting the stop on the first would leave him with
    // two valid cards.
    given_card("000001", "1");
    EXPECT_FALSE(stop(Locking::unlock));
    EXPECT_EQ(said(), "该用户可能已经重新发卡了,不能解锁! ");
    EXPECT_EQ(rows("select OperStatus, OperName from IC_OperLog order by id"), (Rows{{"挂失", "李四"},
                                                                                     {"解锁挂失", "李四"},
                                                                                     {"停用", "王五"},
                                                                                     {"解锁停用", "王五"},
                                                                                     {"停用", "王五"}}));
    const Value now = db.now();
    // Unlocking writes its own date and keeps the date of the lock, so all four are filled after
    // this sequence.
    EXPECT_EQ(
        rows("select CardStatus, lockdate, unlockdate, stopdate, unstopdate from IC_INFO_MAIN where id = 1"),
        (Rows{{"2", now, now, now, now}}));
}

TEST_P(Cards, ACancellationWritesTheBalancesOff) {
    given_card("000001", "3");
    db.execute("update IC_INFO_MAIN set pay_user = 0.5");
    reader.take_card_away();
    // The value 0 is refused without a text, so the one message heard comes from the cancelling
    // that needs the card, with none on the reader.
    EXPECT_FALSE(service.of_clearcard("000001", Cancelling(0)) ||
                 service.of_clearcard("000001", Cancelling::with_card));
    EXPECT_EQ(said(), "检查卡上原有信息出错! " + staffcard::why_no_card());

    const auto cancel = [&] { return service.of_clearcard("000001", Cancelling::without_card); };
    EXPECT_EQ(complaints_of(cancel),
              (QStringList{"取主表ID失败!", "更新卡主资料到数据库失败!", "写卡明细资料到数据库失败!",
                           "记录日志失败!", "更新用户信息表的发卡状态失败!"}));
    // The card is already cancelled by the final round of complaints_of, so a repeat finds no
    // valid card for this holder and adds no second movement.
    EXPECT_FALSE(cancel());
    EXPECT_EQ(said(), "取主表ID失败!");
    // The movement is booked as -86.50 and -3 against a state of 86.50 and 3, which is why
    // withdrawal reports have to look at the note.
    EXPECT_EQ(ledger(), (Rows{{"-1", "无卡注销", "-86.50", -3, "86.50", 3}}));
    // The tables are joined without a condition, so a single row in the result also proves that
    // each of them holds exactly one. The share stays empty in the movement although the card has
    // 0.5.
    EXPECT_EQ(rows("select c.CardStatus, c.amount, cardkind, u.CardStatus, OperStatus, l.note, d.pay_user "
                   "from IC_INFO_MAIN c, BA_user u, IC_OperLog l, IC_INFO_DETAIL d"),
              (Rows{{"0", 0, "无卡注销", "0", "注销卡", "无卡注销", null}}));
}

TEST_P(Cards, AReturnNeedsTheSameCardAndRefundsNoMoreThanItHolds) {
    given_card("000001", "0");
    db.execute("update IC_INFO_MAIN set deposit = 20");
    // The card is invalid but the holder is marked as having one in use, as he would be after a
    // new issue; the end of the test shows that the return leaves this mark alone.
    db.execute("update BA_user set CardStatus = '1'");
    const auto refused = [&](const QString& userid, const Refund& refund) {
        EXPECT_FALSE(service.of_backcard(1, {"OLD", userid}, refund));
        return said();
    };
    EXPECT_EQ(refused(" ", {}), "空卡,无需退卡!");
    reader.take_card_away();
    EXPECT_EQ(refused("000001", {}), "检查卡上原有信息出错! " + staffcard::why_no_card());
    // The user number matches and the card number does not, which is enough to refuse.
    reader.put("000001", "OTHER");
    EXPECT_EQ(refused("000001", {}), "你现在要退的卡不是刚才读卡用的卡!");
    reader.put("000001", "OLD");
    // A refund names the deposit first and the balance second. The limits are the 20 and 86.50 on
    // the card, and neither part may be negative.
    for (const auto& [refund, told] :
         {std::pair(Refund{21, 0},
                    "输入的实退押金或者实退余额超过可退额!\n输入的实退押金 21.00 超过可退押金 20.00"),
          {{0, 87}, "输入的实退押金或者实退余额超过可退额!\n输入的实退余额 87.00 超过可退余额 86.50"},
          {{-1, 0}, "输入的实退押金不能小于 0!"},
          {{0, -1}, "输入的实退余额不能小于 0!"}})
        EXPECT_EQ(refused("000001", refund), told);

    // The card is taken off the reader too early. The holder's status is that of a newer card.
    db.before_statement = [&](const QString&) { reader.take_card_away(); };
    // The hook takes the card away at the first statement, after the reader was checked. The
    // return still counts as done, with a message that the card was not cleared.
    EXPECT_TRUE(service.of_backcard(1, {"OLD", "000001"}, {0, 80}));
    EXPECT_EQ(said(), "【卡上信息未清除】!");
    EXPECT_EQ(ledger(), (Rows{{"-3", "退余额", 80, 3, "86.50", 3}}));
    // Refunding 80 of 86.50 leaves 6.50, and the deposit stays at 20 because none was given back.
    EXPECT_EQ(rows("select amount, deposit, backstatus, u.CardStatus from IC_INFO_MAIN, BA_user u"),
              (Rows{{"6.50", 20, "退卡", "1"}}));
}

TEST_P(Cards, TheDriverFormIssuesACardOnlyToASavedDriver) {
    reader.put("");
    auto form = open_driver("ADD");
    EXPECT_FALSE(form.can_click("制卡"));
    const auto buttons = form.window().findChildren<QPushButton*>();
    QPushButton* hidden = *std::ranges::find(buttons, "制卡", &QPushButton::text);
    // The button is clicked through Qt, past the form's own check, so the handler has to refuse an
    // unsaved driver by itself. After saving, the same click issues the card.
    hidden->click();
    form.type("driver", "张伟");
    form.type("department", "一队");
    form.click("保存");
    hidden->click();
    EXPECT_EQ(said(), "请先保存资料! | 保存成功! | 制卡成功! 请收取押金 20.00、工本费 20.00，共 40.00。");
    EXPECT_EQ(rows("select userid, username, cost, deposit, limitedtimes from IC_INFO_MAIN"),
              (Rows{{"000001", "张伟", 20, 20, 1}}));
}

// One card is invalid and one is stopped. The stopped card can come back into use, so it follows
// the holder, while the invalid one keeps its empty names.
TEST_P(Cards, LiveCardsFollowTheirHoldersDepartmentAndCategory) {
    given("BA_userkind", {{"userkindid", "02"}, {"userkindname", "驾驶员"}, {"pay_user", 4}});
    given_card("000001", "0");
    given_card("000001", "2");
    QString changes;
    EXPECT_TRUE(wf_update_deptid(db, "000001", "01", "02", changes));
    EXPECT_EQ(changes,
              "此用户: 000001 变更了部门! 卡信息自动变更!此用户: 000001 变更了用户类型! 卡信息自动变更!");
    EXPECT_EQ(rows("select deptname, userkindname, pay_user, pay_depart from IC_INFO_MAIN order by id"),
              (Rows{{null, null, null, null}, {"办公室", "驾驶员", 4, 0}}));
    // The department is the same as before and no category is given, so nothing changes and the
    // text of the former call is cleared.
    EXPECT_TRUE(wf_update_deptid(db, "000001", "01", null, changes));
    EXPECT_EQ(changes, "");
}

// Compared as text, 99 would come after 000123 and be taken for the highest. Padded to six digits
// it is 000099, so the highest is 000123 and the next 000124.
TEST_P(Cards, HolderIdsAreComparedAsSixDigits) {
    for (const char* userid : {"99", "000123"}) given("BA_user", {{"userid", userid}});
    EXPECT_EQ(wf_get_maxuserid(db, HolderId::highest), "000123");
    EXPECT_EQ(wf_get_maxuserid(db, HolderId::next), "000124");
}

}  // namespace
