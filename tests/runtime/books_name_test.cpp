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

// Books at `path` whose ledger holds one line, `name`.
std::unique_ptr<Database> books_holding(const QString& path, const QString& name) {
    auto db = std::make_unique<Database>(path);
    migrate(*db, {ledger});
    db->insert("ledger", {{"name", name}});
    return db;
}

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
// once the other copy has ended, with all that it stored. Started by the old name, which another file has now
// (a backup restored) or nothing yet, a copy refuses to take the other copy's log for its own.
TEST(BooksName, IsTheOneThatTheCopyThatHasThemOpenedThemBy) {
    const QString by_the_new_name = "正由另一个程序窗口打开着，而那边是用它原来的名字打开的",
                  by_the_old_name =
                      "旁边的日志文件（-wal、-shm）正由另一个程序窗口使用着，"
                      "而那边打开的是这个名字原来的文件";
    const struct {
        const char* done;
        const char* started;  // The name that the copy is started by.
        const QString& told;
        const char* holds;  // What the file by that name holds once the other copy has ended.
    } cases[] = {
        {"mv office.sqlite renamed.sqlite", "renamed.sqlite", by_the_new_name, "第一"},
        {"ln office.sqlite renamed.sqlite && rm office.sqlite", "renamed.sqlite", by_the_new_name, "第一"},
        {"mv office.sqlite renamed.sqlite", "office.sqlite", by_the_old_name, nullptr},
        {"cp restored.sqlite new.sqlite && mv new.sqlite office.sqlite", "office.sqlite", by_the_old_name,
         "备份"},
    };
    for (const auto& [done, started, told, holds] : cases)
        for (const bool elsewhere : {false, true}) {
            SCOPED_TRACE(std::string(done) + ", started by " + started +
                         (elsewhere ? ", another program" : ", here"));
            const QTemporaryDir folder;
            const QString books = folder.filePath("office.sqlite"), start = folder.filePath(started);
            books_holding(folder.filePath("restored.sqlite"), "备份");
            auto first = books_holding(books, "第一");
            std::unique_ptr<AnotherProgram> other;
            if (elsewhere) {
                other = std::make_unique<AnotherProgram>(books);
                first.reset();
            }
            const bool was_there = QFile::exists(start);
            shell(folder.path(), done);
            try {
                Database second(start);
                ADD_FAILURE() << "opened";
            } catch (const Error& error) {
                EXPECT_THAT(error.reason().toStdString(),
                            HasSubstr(("数据库文件 " + start + " " + told).toStdString()));
                EXPECT_THAT(
                    error.reason().toStdString(),
                    HasSubstr(told == by_the_new_name ? "请先退出正在使用这份账套的程序，再用现在的名字启动。"
                                                      : "请先退出正在使用原来那份账套的程序，再启动。"));
            }
            if (!was_there) {
                EXPECT_FALSE(QFile::exists(start + "-wal"));
                EXPECT_FALSE(QFile::exists(start + "-shm"));
            }
            EXPECT_EQ(QFile::exists(start), told == by_the_new_name || holds);
            first.reset();
            other.reset();
            // Another program leaves what its log holds in the log by the old name.
            if (!holds || elsewhere) continue;
            Database second(start);
            EXPECT_EQ(names_in(second), holds);
        }
}

// A copy whose books' name no longer leads to the file it has open stores nothing more, by a transaction or a
// statement of its own, whether the name went before the transaction or between its begin and its commit,
// says what became of the file and what to do, and goes on reading what it has. The books' file, as their
// name leads to it once the copy has ended, holds nothing stored after the change, and a file that took the
// name (a backup restored) holds what it held: the log that the copy leaves by the name is empty.
TEST(BooksName, LostWhileACopyHasThemStopsItsWrites) {
    const struct {
        const char* done;
        QString told, to_do;
        const char* afterwards;  // The file that the books' saves are in once the copy has ended.
        const char* holds;       // What it holds then.
    } cases[] = {
        {"mv office.sqlite renamed.sqlite", "被改名为 %1/renamed.sqlite",
         "请退出本程序，再用它现在的名字 %1/renamed.sqlite 启动。", "renamed.sqlite", "之前"},
        {"ln office.sqlite renamed.sqlite && rm office.sqlite", "被改名为 %1/renamed.sqlite",
         "请退出本程序，再用它现在的名字 %1/renamed.sqlite 启动。", "renamed.sqlite", "之前"},
        {"cp other.sqlite new.sqlite && mv new.sqlite office.sqlite", "被另一个文件替换了",
         "如果替换是有意的，请退出本程序再启动，就会打开替换后的文件", "office.sqlite", "备份"},
        // Restored from a backup after the copy ended, as it is told.
        {"rm office.sqlite", "被删除了", "请退出本程序，从备份恢复这个文件后再启动。", "other.sqlite",
         "备份"},
        {"ln office.sqlite second.sqlite", "又多了 1 个名字（硬链接）", "删去多余的名字", "office.sqlite",
         "之前"},
        {"mv office.sqlite-wal log", "日志文件 %1/office.sqlite-wal 在本程序打开它之后被改名为 %1/log",
         "请退出本程序和其他使用这份账套的程序窗口，再重新启动", "office.sqlite", "之前"},
        {"rm office.sqlite-wal", "日志文件 %1/office.sqlite-wal 在本程序打开它之后被删除了",
         "请退出本程序和其他使用这份账套的程序窗口，再重新启动", "office.sqlite", "之前"},
        {"rm office.sqlite-shm", "共享索引文件 %1/office.sqlite-shm 在本程序打开它之后被删除了",
         "请退出本程序和其他使用这份账套的程序窗口，再重新启动", "office.sqlite", "之前"},
    };
    for (const auto& [changed, told, to_do, afterwards, holds] : cases)
        for (const bool inside_transaction : {false, true}) {
            SCOPED_TRACE(std::string(changed) + (inside_transaction ? ", between begin and commit" : ""));
            const QTemporaryDir folder;
            const QString books = folder.filePath("office.sqlite");
            books_holding(folder.filePath("other.sqlite"), "备份");
            auto db = books_holding(books, "之前");
            if (!inside_transaction) shell(folder.path(), changed);

            const Outcome saved = db->transact([&] {
                db->insert("ledger", {{"name", "之后"}});
                if (inside_transaction) shell(folder.path(), changed);
                return done();
            });
            EXPECT_FALSE(saved);
            EXPECT_THAT(saved.reason.toStdString(),
                        HasSubstr(QString(told).replace("%1", folder.path()).toStdString()));
            EXPECT_THAT(saved.reason.toStdString(),
                        HasSubstr("本程序不再存盘，这次的操作没有保存；屏幕上的内容仍可查看。"));
            EXPECT_THAT(saved.reason.toStdString(),
                        HasSubstr(QString(to_do).replace("%1", folder.path()).toStdString()));
            // The file holds every save at once, as the copy would leave it if it were killed now.
            if (QString(afterwards) != "other.sqlite") {
                QProcess sqlite;
                sqlite.start("sqlite3", {"file:" + folder.filePath(afterwards) + "?immutable=1",
                                         "select group_concat(name, ',') from ledger"});
                sqlite.waitForFinished(20'000);
                EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), holds);
            }
            EXPECT_THROW(db->execute("insert into ledger (name) values ('不经事务')"), Error);
            EXPECT_EQ(names_in(*db), "之前");
            db.reset();
            QFile::remove(folder.filePath("second.sqlite"));
            if (QString(afterwards) == "other.sqlite") shell(folder.path(), "cp other.sqlite office.sqlite");
            Database again(QString(afterwards) == "other.sqlite" ? books : folder.filePath(afterwards));
            EXPECT_EQ(names_in(again), holds);
            EXPECT_EQ(again.scalar("pragma integrity_check").text(), "ok");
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
    {
        const QString damaged = folder.filePath("damaged.sqlite");
        {
            Database db(damaged);
            migrate(db, {ledger});
            for (int row = 0; row < 200; ++row) db.insert("ledger", {{"name", QString(100, QChar(0x8d26))}});
        }
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() - 4096);
        file.write(QByteArray(64, '\xff'));
        file.close();
        try {
            Database db(damaged);
            ADD_FAILURE() << "opened";
        } catch (const Error& error) {
            EXPECT_THAT(
                error.reason().toStdString(),
                HasSubstr("数据库文件已损坏，没有打开它。\n请从备份恢复账套文件后再启动。\nSQLite 的原话："));
        }
    }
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
