#include "runtime/desktop/profile.h"
#include "staffcard/cards/card_service.h"
#include "staffcard/cards/holders.h"
#include "tests/staffcard/staff_office.h"

namespace {

using namespace staffcard;

class Cards : public StaffOffice {
protected:
    Cards() {
        given("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
        given("BA_user", {{"userid", "000001"}});
    }
    ~Cards() override { QFile::remove(profile_path(settings_file)); }

    void put_on_reader(const QString& userid) {
        const QString file = folder.filePath("card.ini");
        ASSERT_TRUE(set_profile_string(settings_file, "desk", "card_file", file) &&
                    set_profile_string(file, "card", "cardno", "NEW") &&
                    set_profile_string(file, "card", "userid", userid));
    }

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

    n_iccard service;
};
ON_BOTH_DATABASES(Cards);

TEST_P(Cards, ANewCardTakesOverALostOnesMoneyOrNothingChangesAtAll) {
    given_card("000001", "3");
    put_on_reader("0000000000");
    const Rows before = cards();
    QStringList complaints;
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
    EXPECT_EQ(refused(), "讯息/检查卡上原有信息出错!");
    given("BA_user", {{"userid", "000002"}, {"CardStatus", "2"}});
    put_on_reader("000002");
    EXPECT_EQ(refused(), "讯息1/卡上已经有信息,不能发卡!请先注销! 卡上用户编号: 000002");
    given_card("000003", "3");
    put_on_reader("000003");
    EXPECT_EQ(refused(), "讯息2/卡上已经有信息,不能发卡!请先注销! 卡上用户编号: 000003");

    db.execute("update IC_INFO_MAIN set CardStatus = '0'");
    given_card("000001", "0", 12);
    EXPECT_TRUE(issue());
    EXPECT_EQ(cards().back(), (Values{"1", 0, 0, 12, ""}));
    put_on_reader("");
    EXPECT_EQ(refused(), "讯息: 000001/该用户已经发过卡,且卡【在用】! ");
}

TEST_P(Cards, TheDriverFormIssuesACardOnlyToASavedDriver) {
    put_on_reader("");
    auto form = open_driver("ADD");
    EXPECT_FALSE(form.can_click("制卡"));
    const auto buttons = form.window().findChildren<QPushButton*>();
    QPushButton* hidden = *std::ranges::find(buttons, "制卡", &QPushButton::text);
    hidden->click();
    form.type("driver", "张伟");
    form.type("department", "一队");
    form.click("保存");
    hidden->click();
    EXPECT_EQ(said(), "请先保存资料! | 保存成功! | 制卡成功!");
    EXPECT_EQ(rows("select userid, username, cost, deposit, limitedtimes from IC_INFO_MAIN"),
              (Rows{{"000001", "张伟", 20, 20, 1}}));
}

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
    EXPECT_TRUE(wf_update_deptid(db, "000001", "01", null, changes));
    EXPECT_EQ(changes, "");
}

TEST_P(Cards, HolderIdsAreComparedAsSixDigits) {
    for (const char* userid : {"99", "000123"}) given("BA_user", {{"userid", userid}});
    EXPECT_EQ(wf_get_maxuserid(db, HolderId::highest), "000123");
    EXPECT_EQ(wf_get_maxuserid(db, HolderId::next), "000124");
}

}  // namespace
