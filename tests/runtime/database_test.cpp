/*
 * Checks that the two database back ends give the same answers, follow the same transaction rules
 * and report failures in the same way. Most tests get a fresh scratch database, brought to the
 * first schema step before the body runs, so identity numbers start at 1 and expected values can
 * name rows by them. Values go in through `insert` or bound arguments and are read back through
 * SQL, which tests the conversion both ways. The last two tests open their own connections, one to
 * the server named in the environment and one to new files.
 */
#include <QScopedValueRollback>
#include <future>

#include "runtime/database/migrations.h"
#include "runtime/value/clock.h"
#include "runtime/value/text.h"
#include "tests/support/office.h"

namespace {

// The script itself is a test: a semicolon inside the quoted default and a comment after the last
// statement must not upset how it is run.
const Migration first_step{1, R"(
    create table Mixed_账 (xh identity, 名称 text default 'a;b', 金额 decimal(2), Day datetime, photo blob); -- The only table.
)"};

class Databases : public testing::TestWithParam<Backend> {
protected:
    Databases() { migrate(db, {first_step}); }

    // Declared before `db`, which opens its location, and so destroyed after `db` has closed.
    ScratchDatabase scratch{GetParam(), ScratchDatabase::nothing};
    Database db{scratch.location()};
};
ON_BOTH_DATABASES(Databases);

TEST_P(Databases, AnswerAlike) {
    const QDate day(2024, 3, 5);
    // The length is given because the first byte is zero, where a plain C string would end.
    const QByteArray photo("\0\xff'\\", 4);
    db.insert("mixed_账", {{"名称", "Abc  "}, {"金额", to_decimal("0.1")}, {"day", day}, {"photo", photo}});
    db.insert("MIXED_账", {{"名称", "x'); drop table 1; --?"},
                           {"金额", to_decimal("0.2")},
                           {"DAY", DateTime(day, QTime(23, 59, 59, 999))}});
    // Leaving out 名称 brings in its default, and -0.295 is rounded away from zero to -0.30 at two
    // decimals.
    db.insert("Mixed_账", {{"金额", to_decimal("-0.295")}});

    // Sums are exact: 0.1 + 0.2 - 0.30 is 0, which binary fractions would miss, and 0.1 * 10.05 =
    // 1.005 rounds to 1.01. Text compares without regard to case or trailing spaces, so 'aBC '
    // finds 'Abc  ', and `not like 'A%'` leaves only row 2, since "a;b" matches too.
    const std::tuple<const char*, Values, Value> cases[] = {
        {"select 名称 from Mixed_账 where xh = ?", {2}, "x'); drop table 1; --?"},
        {"select 名称 from Mixed_账 where xh = 3", {}, "a;b"},
        {"select 金额 from Mixed_账 where xh = 3", {}, "-0.30"},
        {"select photo from Mixed_账 where xh = 1", {}, photo},
        {"select count(*) from (select sum(金额) as total from Mixed_账) t where total = 0", {}, 1},
        {"select sum(金额) from Mixed_账 where xh > 3", {}, null},
        {"select count(*) from Mixed_账 where round(? - 金额, 2) = 0.2", {to_decimal("0.3")}, 1},
        {"select round(金额 * 10.05, 2) from Mixed_账 where xh = 1", {}, "1.01"},
        {"select xh from Mixed_账 where day = ?", {day}, 1},
        {"select count(*) from Mixed_账 where day >= ? and day < ?", {day, day.addDays(1)}, 2},
        {"select max(day) from Mixed_账", {}, DateTime(day, QTime(23, 59, 59, 999))},
        {"select xh from Mixed_账 where 名称 = ?", {"aBC "}, 1},
        {"select xh from Mixed_账 where coalesce(名称, '') = 'ABC'", {}, 1},
        {"select count(*) from Mixed_账 where 名称 not like ?", {"A%"}, 1},
        {"select count(*) from Mixed_账 where 名称 = ?", {null}, 0},
    };
    for (const auto& [sql, arguments, expected] : cases)
        EXPECT_EQ(db.scalar(sql, arguments), expected) << sql;

    // One of many values, bound as one: each finds what = finds, a null nothing, an integer column integers.
    const auto [named, names] = db.one_of("名称", Type::text, {"aBC  ", "x'); drop table 1; --?", null});
    // Rows 1 and 2 add up to 3; the null adds no row, not even one whose name is null.
    EXPECT_EQ(db.scalar("select sum(xh) from Mixed_账 where " + named, {names}), 3);
    const auto [numbered, numbers] = db.one_of("xh", Type::integer, {1, 3, 3, 7});
    // The repeated 3 counts its row once and 7 finds nothing, so the sum is 1 + 3.
    EXPECT_EQ(db.scalar("select sum(xh) from Mixed_账 where " + numbered, {numbers}), 4);
}

TEST_P(Databases, LikeAnswersAsTheExpressionsDo) {
    // \x1f separates alternative patterns, one of which is enough. A bracket that is never closed,
    // or closes with nothing inside, stands for itself, a reversed range such as [z-a] matches
    // nothing, and a backslash is an ordinary character.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"东方旅行社", "%旅_社", true},
        {"abc", "A_C", true},
        {"abc", "a_", false},
        {"", "%", true},
        {"b1", "[A-C]%", true},
        {"d1", "[a-c]%", false},
        {"d", "[^a-c]", true},
        {"50%", "%[%]", true},
        {"a[b", "%[%", true},
        {"a.c", "a.c", true},
        {"abc", "a.c", false},
        {"a\\b", "a\\b", true},
        {"m", "[z-a]", false},
        {"-", "[a-]", true},
        {"^", "[^]", true},
        {"[]", "[]", true},
        {"a\nb", "a%b", true},
        {"(", "%(%", true},
        // Several patterns as one, which a criterion gives for each spelling of a name that the books hold.
        {"东方旅行社", "%西%\x1f%旅行%", true},
        {"东方旅行社", "%旅行%\x1f%西%", true},
        {"东方旅行社", "%西%\x1f%南%", false},
        {"东方旅行社", "东\x1f%社", true},
        {"[a", "[\x1f%a", true},
        {"", "\x1f", true},
        {"a", "\x1f", false},
    };
    for (const auto& [text, pattern, matches] : cases) {
        EXPECT_EQ(is_like(QString(text), QString(pattern)), matches) << text << " like " << pattern;
        // Asked of the database as well, because a filter worked out in memory and one in SQL must
        // pick the same rows.
        EXPECT_EQ(db.exists("select 1 where ? like ?", {text, pattern}), matches)
            << text << " like " << pattern;
    }
}

TEST_P(Databases, ReportIdentitiesCountsAndHowManyRowsWereFound) {
    EXPECT_EQ(db.insert("Mixed_账", {}, "xh"), 1);
    EXPECT_EQ(db.insert("Mixed_账", {{"金额", to_decimal("9999999999999.99")}}, "xh"), 2);
    // Two rows are counted although the null amount in row 1 stays null: the count is of rows
    // found, not of values altered.
    EXPECT_EQ(db.execute("update Mixed_账 set 金额 = 金额 - ?", {to_decimal("0.01")}), 2);
    EXPECT_EQ(db.scalar("select 金额 from Mixed_账 where xh = 2").text(), "9999999999999.98");
    // Row 2 would become 10000000000000.98, one digit too many, which must be an error on both
    // databases.
    EXPECT_THROW(db.execute("update Mixed_账 set 金额 = 金额 + 1"), Error);

    EXPECT_TRUE(db.one_row("select * from Mixed_账").many);
    EXPECT_TRUE(db.one_row("select * from Mixed_账 where xh = 1").record);
    const OneRow none = db.one_row("select * from Mixed_账 where xh = 9");
    EXPECT_FALSE(none.record || none.many);
}

TEST_P(Databases, TellTheTimeInTheDesksZone) {
    // An odd session zone shows that `now` follows the desk's clock and not the server session's
    // setting.
    if (GetParam() == Backend::postgres) db.execute("set time zone -11.25");
    EXPECT_NEAR(db.now().milliseconds(), workstation_now().milliseconds(), 60'000);
}

TEST_P(Databases, KeepOnlyWhatReachesTheEnd) {
    const auto after_inserting = [&](const std::function<Outcome()>& end) {
        return db.transact([&] {
            db.insert("Mixed_账", {});
            return end();
        });
    };
    EXPECT_EQ(after_inserting([] { return refusal("提示", "不行"); }).kind, Outcome::Kind::refused);
    // The missing table raises an error inside the work, which `transact` turns into a failed
    // outcome instead of letting it escape.
    EXPECT_EQ(
        after_inserting([&] { return db.exists("select 1 from nowhere") ? silent_refusal() : done(); }).kind,
        Outcome::Kind::failed);
    EXPECT_TRUE(after_inserting(done));
    // Three inserts were tried; the refused and the failed one were rolled back.
    EXPECT_EQ(db.scalar("select count(*) from Mixed_账"), 1);
}

TEST_P(Databases, MakeASecondDeskWaitItsTurnButLetItRead) {
    // Shortens the wait for the lock so that the refusal below comes quickly; the old value
    // returns at the end of the scope.
    const QScopedValueRollback impatient(busy_timeout_ms, 50);
    Database other(scratch.location());
    EXPECT_TRUE(db.transact([&] {
        db.insert("Mixed_账", {});
        EXPECT_EQ(other.scalar("select count(*) from Mixed_账"), 0);
        // Even empty work is refused, so a transaction needs its turn whether or not it writes.
        EXPECT_EQ(other.transact(done).reason, "数据库正忙，请稍后再试");
        return done();
    }));
    EXPECT_TRUE(other.transact(done));
}

TEST_P(Databases, MigrateAllOrNothingAndRefuseANewerSchema) {
    const Migration second_step{2, "alter table Mixed_账 add column rate decimal(4)"};
    EXPECT_THROW(migrate(db, {first_step, second_step, {3, "nonsense"}}), Error);
    // Succeeds only if the failed run above also undid step 2; otherwise the column would already
    // exist.
    migrate(db, {first_step, second_step});
    db.insert("Mixed_账", {{"rate", to_decimal("0.12345")}});
    EXPECT_TRUE(db.exists("select 1 from Mixed_账 where rate = 0.1235"));
    // The database now stands at step 2, which a program knowing only step 1 must not touch.
    EXPECT_THROW(migrate(db, {first_step}), Error);
}

// Said in Chinese, with what to do; the server's words follow for whoever keeps the server.
TEST(PostgresServer, SaysWhyItCannotBeReachedAndWhatToDo) {
    const QTemporaryDir empty;
    const QString server = qEnvironmentVariable("OFFICE_TEST_POSTGRES");
    const std::pair<QString, QString> cases[] = {
        {"postgresql://office@/books?host=" + empty.path(),
         "无法连接数据库服务器（套接字目录 " + empty.path() +
             "）：那里没有数据库服务器在接受连接：服务器可能没有启动，或者地址、端口不对。\n"
             "请确认数据库服务器已经启动、地址和端口无误，然后再试。\n服务器的原话：connection to server on "
             "socket"},
        {"postgresql://office@127.0.0.1:9/books",
         "无法连接数据库服务器（127.0.0.1:9）：那里没有数据库服务器"},
        {QString(server).replace("/postgres?", "/no_such_books?"),
         "：服务器上没有这个数据库。\n请检查地址中的数据库名"},
        {QString(server).replace("user=office", "user=nobody"),
         "：服务器上没有这个用户。\n请检查地址中的用户名"},
    };
    for (const auto& [address, told] : cases) {
        try {
            Database db(address);
            ADD_FAILURE() << address.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.is_the_lines());
            EXPECT_THAT(error.reason().toStdString(), testing::HasSubstr(told.toStdString()));
        }
    }

    // In the middle of the work: a line that the server cuts, and an action that it cancels.
    Database db(server), other(server);
    // `db` supplies its own process number, and `other` then ends that session.
    other.query("select pg_terminate_backend(cast(? as integer))", {db.scalar("select pg_backend_pid()")});
    const Outcome cut = db.transact(done);
    EXPECT_TRUE(cut.line_failed);
    EXPECT_EQ(cut.reason, "与数据库服务器的连接已中断，请再试一次");
    // Works on the same object, so the connection has been made anew after the cut; the limit of 1
    // ms applies to this new session.
    db.execute("set statement_timeout = 1");
    const Outcome canceled = db.transact([&] { return db.execute("select pg_sleep(1)"), done(); });
    EXPECT_TRUE(canceled.line_failed);
    EXPECT_EQ(canceled.reason,
              "数据库服务器取消了这次操作（等得太久，或是管理员取消的），操作没有完成。请再试一次。\n"
              "服务器的原话：canceling statement due to statement timeout");
}

TEST(SqliteFile, IsMadeOnceAndPrivateWhenSeveralProgramsStartAtOnce) {
    const QTemporaryDir folder;
    for (int round = 0; round < 30; ++round) {
        // A space, # and ? could be misread in an address, so the path must be taken as a plain
        // file name.
        const QString path = folder.filePath(QString("账 #%1?").arg(round));
        const auto start = [&] {
            Database db(path);
            migrate(db, {first_step});
        };
        // `std::launch::async` forces two threads; a deferred start would run them one after the
        // other.
        std::future<void> starts[] = {std::async(std::launch::async, start),
                                      std::async(std::launch::async, start)};
        // `get` rethrows what a thread threw, so an error in either start fails the test.
        for (auto& started : starts) started.get();
        EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
    }
}

}  // namespace
