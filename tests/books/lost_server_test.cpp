#include <QProcess>

#include "schema/schema.h"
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

}  // namespace
