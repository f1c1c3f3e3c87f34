#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/database/migrations.h"
#include "tests/support/office.h"

// While a copy of the program has SQLite books, they keep the name that it opened them by.
namespace {

using testing::HasSubstr;

const Migration ledger{1, "create table ledger (xh identity, name text)"};

QString names_in(Database& db) {
    return db.scalar("select group_concat(name, ',') from (select name from ledger order by xh)").text();
}

// What the clerk's shell does to the books' files while a copy has them.
void shell(const QString& folder, const QString& command) {
    ASSERT_EQ(QProcess::execute("sh", {"-c", "cd '" + folder + "' && " + command}), 0)
        << command.toStdString();
}

// Another program that keeps the books open, as the sqlite3 shell does until its input ends.
struct AnotherProgram {
    explicit AnotherProgram(const QString& books) {
        sqlite.start("sqlite3", {books});
        sqlite.write("select count(*) from ledger;\n");
        sqlite.waitForReadyRead(20'000);
    }
    ~AnotherProgram() {
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(20'000);
    }
    QProcess sqlite;
};

}  // namespace

// Renamed, or given a second name whose first is then removed, while a copy (here, or another program) has
// them: started by the new name, a copy refuses them before it writes anything beside them, and opens them
// once the other copy has ended, with all that it stored.
TEST(BooksName, IsTheOneThatTheCopyThatHasThemOpenedThemBy) {
    const struct {
        const char* done;
        bool elsewhere;
    } cases[] = {
        {"mv office.sqlite renamed.sqlite", false},
        {"mv office.sqlite renamed.sqlite", true},
        {"ln office.sqlite renamed.sqlite && rm office.sqlite", false},
        {"ln office.sqlite renamed.sqlite && rm office.sqlite", true},
    };
    for (const auto& [done, elsewhere] : cases) {
        SCOPED_TRACE(std::string(done) + (elsewhere ? ", another program" : ", here"));
        const QTemporaryDir folder;
        const QString books = folder.filePath("office.sqlite"), renamed = folder.filePath("renamed.sqlite");
        auto first = std::make_unique<Database>(books);
        migrate(*first, {ledger});
        first->insert("ledger", {{"name", "第一"}});
        std::unique_ptr<AnotherProgram> other;
        if (elsewhere) {
            other = std::make_unique<AnotherProgram>(books);
            first.reset();
        }
        shell(folder.path(), done);
        try {
            Database second(renamed);
            ADD_FAILURE() << "opened";
        } catch (const Error& error) {
            EXPECT_THAT(error.reason().toStdString(),
                        HasSubstr(("数据库文件 " + renamed +
                                   " 正由另一个程序窗口打开着，而那边是用它原来的名字打开的")
                                      .toStdString()));
            EXPECT_THAT(error.reason().toStdString(),
                        HasSubstr("请先退出正在使用这份账套的程序，再用现在的名字启动。"));
        }
        EXPECT_FALSE(QFile::exists(renamed + "-wal"));
        EXPECT_FALSE(QFile::exists(renamed + "-shm"));
        first.reset();
        other.reset();
        Database second(renamed);
        // Another program leaves what its log holds in the log by the old name.
        if (!elsewhere) {
            EXPECT_EQ(names_in(second), "第一");
        }
    }
}

// A copy whose books' name no longer leads to the file it has open stores nothing more, by a transaction or a
// statement of its own, says what became of the file and what to do, and goes on reading what it has. The
// books' file, as their name leads to it once the copy has ended, holds nothing stored after the change.
TEST(BooksName, LostWhileACopyHasThemStopsItsWrites) {
    const struct {
        const char* done;
        QString told, to_do;
        const char* afterwards;  // The file that the books' saves are in once the copy has ended.
    } cases[] = {
        {"mv office.sqlite renamed.sqlite", "被改名为 %1/renamed.sqlite",
         "请退出本程序，再用它现在的名字 %1/renamed.sqlite 启动。", "renamed.sqlite"},
        {"ln office.sqlite renamed.sqlite && rm office.sqlite", "被改名为 %1/renamed.sqlite",
         "请退出本程序，再用它现在的名字 %1/renamed.sqlite 启动。", "renamed.sqlite"},
        {"cp other.sqlite new.sqlite && mv new.sqlite office.sqlite", "被另一个文件替换了",
         "如果替换是有意的，请退出本程序再启动，就会打开替换后的文件", nullptr},
        {"rm office.sqlite", "被删除了", "请退出本程序，从备份恢复这个文件后再启动。", nullptr},
        {"ln office.sqlite second.sqlite", "又多了 1 个名字（硬链接）", "删去多余的名字", "office.sqlite"},
        {"mv office.sqlite-wal log", "日志文件 %1/office.sqlite-wal 在本程序打开它之后被改名为 %1/log",
         "请退出本程序和其他使用这份账套的程序窗口，再重新启动", "office.sqlite"},
        {"rm office.sqlite-wal", "日志文件 %1/office.sqlite-wal 在本程序打开它之后被删除了",
         "请退出本程序和其他使用这份账套的程序窗口，再重新启动", "office.sqlite"},
        {"rm office.sqlite-shm", "共享索引文件 %1/office.sqlite-shm 在本程序打开它之后被删除了",
         "请退出本程序和其他使用这份账套的程序窗口，再重新启动", "office.sqlite"},
    };
    for (const auto& [changed, told, to_do, afterwards] : cases) {
        SCOPED_TRACE(changed);
        const QTemporaryDir folder;
        const QString books = folder.filePath("office.sqlite");
        {
            Database other(folder.filePath("other.sqlite"));
            migrate(other, {ledger});
        }
        auto db = std::make_unique<Database>(books);
        migrate(*db, {ledger});
        db->insert("ledger", {{"name", "之前"}});
        shell(folder.path(), changed);

        const Outcome saved = db->transact([&] { return db->insert("ledger", {{"name", "之后"}}), done(); });
        EXPECT_FALSE(saved);
        EXPECT_THAT(saved.reason.toStdString(),
                    HasSubstr(QString(told).replace("%1", folder.path()).toStdString()));
        EXPECT_THAT(saved.reason.toStdString(),
                    HasSubstr("本程序不再存盘，这次的操作没有保存；屏幕上的内容仍可查看。"));
        EXPECT_THAT(saved.reason.toStdString(),
                    HasSubstr(QString(to_do).replace("%1", folder.path()).toStdString()));
        EXPECT_THROW(db->execute("insert into ledger (name) values ('不经事务')"), Error);
        EXPECT_EQ(names_in(*db), "之前");
        // Renamed, the file holds every save at once, as the copy would leave it if it were killed now.
        if (afterwards && QString(afterwards) != "office.sqlite") {
            QProcess sqlite;
            sqlite.start("sqlite3", {"file:" + folder.filePath(afterwards) + "?immutable=1",
                                     "select group_concat(name, ',') from ledger"});
            sqlite.waitForFinished(20'000);
            EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), "之前");
        }
        db.reset();
        if (!afterwards) continue;
        QFile::remove(folder.filePath("second.sqlite"));
        Database again(folder.filePath(afterwards));
        EXPECT_EQ(names_in(again), "之前");
    }
}

// A -wal or -shm that this user may not write is refused at the start, as a read-only file or folder is,
// before the books open; and whatever SQLite refuses later is told in Chinese with what to do, its own words
// after them.
TEST(BooksName, TellsInChineseWhatSQLiteRefusesAndWhatToDo) {
    // As a clerk's account, which the system holds to the permissions, as it does not hold root.
    for (const char* part : {"-wal", "-shm"}) {
        SCOPED_TRACE(part);
        const QTemporaryDir folder;
        const QString books = folder.filePath("office.sqlite");
        Database first(books);
        migrate(first, {ledger});
        constexpr uid_t clerk = 65534;
        for (const QString& file : {folder.path(), books, books + "-wal", books + "-shm"})
            ASSERT_EQ(chown(QFile::encodeName(file).constData(), clerk, clerk), 0);
        ASSERT_TRUE(QFile::setPermissions(books + part, QFile::ReadOwner));
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        const pid_t started = fork();
        if (started == 0) {
            QByteArray refused = "opened";
            if (setgid(clerk) != 0 || setuid(clerk) != 0) _exit(1);
            try {
                Database second(books);
            } catch (const Error& error) {
                refused = error.reason().toUtf8();
            }
            (void)!write(told[1], refused.constData(), refused.size());
            _exit(0);
        }
        ::close(told[1]);
        QByteArray heard;
        char buffer[4096];
        for (ssize_t size; (size = read(told[0], buffer, sizeof buffer)) > 0;) heard.append(buffer, size);
        ::close(told[0]);
        waitpid(started, nullptr, 0);
        EXPECT_EQ(QString::fromUtf8(heard),
                  "无法打开或写入数据库文件：它的日志文件 " + books + part +
                      " 是只读的，存盘会失败。\n请让这个文件可以读写（或找管理员）后再启动。");
    }

    const QTemporaryDir folder;
    Database db(folder.filePath("office.sqlite"));
    migrate(db, {ledger});
    db.insert("ledger", {{"name", "第一"}});
    const std::pair<QString, QString> statements[] = {
        {"insert into ledger (xh, name) values (1, '重复')",
         "这次要存的内容和账里已有的数据冲突，没有保存。\n请检查录入的内容，重新读取后再试。\n"
         "SQLite 的原话：UNIQUE constraint failed: ledger.xh"},
        {"select missing from ledger",
         "程序读写数据库时出错，这次操作没有完成。\n请再试一次；如果一直这样，请把下面的原话告诉管理员。\n"
         "SQLite 的原话：no such column: missing"},
    };
    for (const auto& [sql, told] : statements) {
        const Outcome outcome = db.transact([&] { return db.execute(sql), done(); });
        EXPECT_EQ(outcome.reason, told);
    }
}
