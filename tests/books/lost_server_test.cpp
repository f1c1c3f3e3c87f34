#include <QProcess>

#include "schema/schema.h"
#include "tests/staffcard/test_reader.h"
#include "tests/support/office.h"
#include "tests/support/places.h"

namespace {

// A server of the test's own, because restarting the common one would disturb the other tests.
class OwnServer {
public:
    OwnServer() : address(control("start")) {}
    ~OwnServer() { control("stop"); }

    QString control(const QString& verb) const {
        QProcess script;
        script.start(office_sources + "/scripts/postgres", {verb, folder_.path()});
        EXPECT_TRUE(script.waitForFinished(120'000) && script.exitCode() == 0)
            << script.readAllStandardError().toStdString();
        return script.readAllStandardOutput().trimmed();
    }

private:
    QTemporaryDir folder_{"/tmp/office-postgres.XXXXXX"};

public:
    const QString address;
};

using LostServer = Office;
INSTANTIATE_TEST_SUITE_P(, LostServer, testing::Values(Backend::postgres),
                         [](const auto&) { return "postgres"; });

TEST_P(LostServer, TheSaveReportsItAndTheInputIsSavedOnceTheServerIsBack) {
    const OwnServer server;
    Database books(server.address);
    bring_up_to_date(books);
    set_sqlca(&books);
    books.insert("ba_car_purchase_info", {{"purchase_company", "东方"}});
    const Screen form = open("w_car_plan_register", s_open{.s_event = "ADD"});
    for (const char* column : {"chartered_company", "chartered_phone", "driver_line"})
        form.type(column, "东方");

    server.control("restart");
    form.click("保存");
    // The line failed, not the input.
    EXPECT_EQ(last_message().notice.title, "存盘失败...");
    EXPECT_EQ(said(), "与数据库服务器的连接已中断，请再试一次");

    books.before_statement = [&](const QString& sql) {
        if (sql == "commit") server.control("restart");
    };
    form.click("保存");
    books.before_statement = nullptr;
    EXPECT_EQ(said(), "与数据库服务器的连接已中断，请再试一次");

    form.click("保存");
    EXPECT_EQ(said(), "存盘成功!");
    EXPECT_EQ(books.texts("select driver_line from vx_car_sendplan_main"), QStringList{"东方"});

    // A server that stays away is named, and the clerk is told what to do.
    server.control("stop");
    form.type("chartered_phone", "139");
    form.click("保存");
    form.click("保存");
    EXPECT_THAT(
        said().toStdString(),
        testing::ContainsRegex("^与数据库服务器的连接已中断，请再试一次 \\| 无法连接数据库服务器（套接字目录 "
                               ".*）：那里没有数据库服务器在接受连接.*\n请确认数据库服务器已经启动"));
    set_sqlca(&db);
}

// The server is lost while a card is made, which is then certainly not stored: the card on the reader is left
// as it was, and the next press, once the server is back, makes it, or says why not.
TEST_P(LostServer, ACardWhoseIssueFailedWithTheLineIsMadeByTheNextPress) {
    const OwnServer server;
    Database books(server.address);
    bring_up_to_date(books);
    set_sqlca(&books);
    books.insert("BA_depart", {{"deptid", "01"}, {"deptname", "办公室"}});
    books.insert("BA_user",
                 {{"userid", "000001"}, {"username", "张伟"}, {"deptid", "01"}, {"CardStatus", "0"}});
    TestReader reader;
    reader.put("", "C000001");
    const Screen form = open("w_main_ba_user_info_bak1016",
                             s_open{.s_event = open_mode::modify, .deptid = "01", .userid = "000001"});
    books.before_statement = [&](const QString& sql) {
        if (sql == "commit") server.control("restart");
    };
    form.click("制卡");
    books.before_statement = nullptr;
    // The reason is the last word that the clerk reads.
    EXPECT_EQ(said(), "更新用户信息表的发卡状态失败!");
    EXPECT_EQ(last_message().reason, "与数据库服务器的连接已中断，请再试一次");
    EXPECT_EQ(reader.userid(), "");
    form.click("制卡");
    EXPECT_EQ(said(), "制卡成功! 请收取押金 20.00、工本费 20.00，共 40.00。");
    EXPECT_EQ(books.texts("select userid from IC_INFO_MAIN"), QStringList{"000001"});
    EXPECT_EQ(reader.userid(), "000001");
    set_sqlca(&db);
}

}  // namespace
