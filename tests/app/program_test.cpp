/*
 * Starts the built program as a separate process and judges it from outside: by its exit code, by
 * what it prints, and by the files it leaves. Databases are prepared beforehand through the
 * project's own Database class, in temporary folders of each test's own. Tests that expect the
 * program to stop by itself wait for its end; those that expect it to go on running wait a short
 * while, look at what it made, and then kill it. In the refusals, code 2 stands for a wrong
 * command line and 1 for books that cannot be used.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

#include "schema/schema.h"
#include "tests/support/office.h"
#include "tests/support/places.h"

namespace {

using testing::HasSubstr;

struct Ending {
    int code;
    std::string output;
};

// Blocks until the program ends, so it suits only options that make it stop. One that stays open
// fails the expectation once Qt's default wait of 30 seconds is over. The merged channels put
// error messages into the output too.
Ending run(const QStringList& options) {
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(office_program, options);
    EXPECT_TRUE(program.waitForFinished());
    return {program.exitCode(), program.readAll().toStdString()};
}

// A path that cannot be opened gives an empty array, as a folder or a server address does. A
// comparison of before and after therefore says something only where the location is a readable
// file.
QByteArray contents_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Program, ExplainsItsOptionsAndRefusesWrongOnes) {
    EXPECT_EQ(run({"--help"}).code, 0);
    // Three different mistakes: a window that does not exist, two options that exclude each other,
    // and an unknown option. Each refusal must point to --help.
    for (const QStringList& options :
         {QStringList{"--demo", "--open", "w_nothing"}, {"--demo", "--database", "x"}, {"--what"}}) {
        const Ending ending = run(options);
        EXPECT_EQ(ending.code, 2);
        EXPECT_THAT(ending.output, HasSubstr("--help"));
    }
}

TEST(Program, LeavesADatabaseThatItCannotUseUntouched) {
    const QTemporaryDir folder;
    const QString newer = folder.filePath("newer"), damaged = folder.filePath("damaged");
    {
        // The block closes the database before its file is read as plain bytes below, so that no
        // change is still waiting in a log.
        Database db(newer);
        bring_up_to_date(db);
        // A migration number far past those applied makes the books look like the work of a later
        // program.
        db.insert("schema_migration", {{"number", 9999}});
    }
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes 20,000 to 28,191 are overwritten by as many others, so the length and the SQLite
    // header at the start stay right and only the inside is spoilt. The copy carries migration
    // 9999 as well, yet it must be reported as damaged, not as too new.
    file.write(contents_of(newer).replace(20'000, 8192, QByteArray(8192, 'x')));
    file.close();

    // The table schema_migration (version) bears the name of the program's own table but lacks its
    // column number, so the name alone must not pass for the program's books. The # in some file
    // names begins a fragment in an SQLite URI: a path put into one unescaped would lead to
    // another file.
    const auto of_another_program = [&](const QString& name, const QString& journal, const QString& table) {
        Database db(folder.filePath(name));
        db.execute("pragma journal_mode = " + journal);
        db.execute("create table " + table);
        return folder.filePath(name);
    };
    // As a program leaves its books when it stops short: all in the log, and no -shm file beside it.
    const QTemporaryDir elsewhere;
    const auto caught_in_its_log = [&](const QString& name, const QString& table) {
        Database db(elsewhere.filePath(name));
        db.execute("pragma journal_mode = wal");
        db.execute("create table " + table);
        // Copied while db is still open: closing the last connection would write the log back into
        // the main file and delete it. The original lies in a folder of its own, so its -shm file
        // does not turn up beside the copies.
        for (const char* part : {"", "-wal"})
            EXPECT_TRUE(QFile::copy(elsewhere.filePath(name) + part, folder.filePath(name) + part));
        return folder.filePath(name);
    };
    // No table is made here, so the application_id in the file's header is the only sign of the
    // other program.
    const auto marked_by_another_program = [&](const QString& name) {
        Database(folder.filePath(name)).execute("pragma application_id = 7");
        return folder.filePath(name);
    };

    // The files are made while this array is filled, so the listing below already holds them. Each
    // server address has the password in it, whole or as a part, at different places around @ and
    // /, so that a refusal quoting any piece of the address that holds it is caught.
    const std::pair<QString, QString> cases[] = {
        {of_another_program("plain", "delete", "notes (text)"), "其他程序"},
        {of_another_program("logged #1", "wal", "schema_migration (version)"), "其他程序"},
        {caught_in_its_log("logged #2", "notes (text)"), "其他程序"},
        {caught_in_its_log("logged #3", "schema_migration (version)"), "其他程序"},
        {marked_by_another_program("marked"), "其他程序"},
        {newer, "版本比本程序新"},
        {damaged, "已损坏"},
        {folder.filePath("no/folder"),
         "无法打开或建立数据库文件：文件夹 " + folder.filePath("no") + " 不存在"},
        {folder.path(), "无法打开或建立数据库文件：" + folder.path() + " 是一个文件夹"},
        {"postgresql://me:hunter2@/books?host=" + folder.path(),
         "transport-office: 无法连接数据库服务器（套接字目录"},
        {"postgresql://me:hunter2@[", "格式不正确"},
        {"postgresql://me:a@hunter2@localhost/books", "格式不正确"},
        {"postgresql://me:hunter2/a@localhost/books", "格式不正确"},
        {"postgresql://me:1/hunter2@localhost/books", "格式不正确"},
        {"postgresql:/me:hunter2@localhost/books", "格式不正确"},
        {"host=localhost password=hunter2", "格式不正确"},
    };
    // Compared again after the last case, this shows any journal, log or folder that a refused
    // start left behind.
    const QStringList files = QDir(folder.path()).entryList();
    for (const auto& [location, reason] : cases) {
        const QByteArray before = contents_of(location);
        const Ending ending = run({"--database", location});
        EXPECT_EQ(ending.code, 1);
        // Qt warns when the books' thread has taken the main thread's place. That thread seldom asks Qt
        // first, so this catches the fault only now and then.
        EXPECT_THAT(ending.output,
                    testing::AllOf(HasSubstr(reason.toStdString()), testing::Not(HasSubstr("hunter2")),
                                   testing::Not(HasSubstr("WARNING"))));
        EXPECT_TRUE(contents_of(location) == before);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(), files);
}

// SQLite finds the books' log by the name that they were opened by: books with two names would keep two logs.
TEST(Program, OpensBooksByOneNameAlone) {
    const QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("books") && QDir(folder.path()).mkpath("other"));
    const QString books = folder.filePath("books/office.sqlite"),
                  other = folder.filePath("other/office.sqlite");
    const QString linked = folder.filePath("other/linked.sqlite");
    {
        Database db(books);
        bring_up_to_date(db);
    }
    // A hard link, a second name for the same file, needs the system call: QFile::link makes a
    // symbolic link, as the next line does.
    ASSERT_EQ(::link(QFile::encodeName(books).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(QFile::link(books, linked));
    // The brackets around '/' + name matter: part + '/' would move the pointer by the character's
    // value instead of joining text.
    const auto files = [&] {
        QStringList found;
        for (const char* part : {"books", "other"})
            for (const QString& name : QDir(folder.filePath(part)).entryList(QDir::Files | QDir::System))
                found << part + ('/' + name);
        return found;
    };
    const QStringList there = files();
    const QByteArray before = contents_of(books);
    // Either name, and a link by name to either.
    for (const QString& named : {books, other, linked}) {
        SCOPED_TRACE(named.toStdString());
        const Ending ending = run({"--database", named});
        EXPECT_EQ(ending.code, 1);
        // The message repeats the name as given. The file has two hard links, so one other name is
        // counted; the symbolic link is not among them.
        EXPECT_THAT(ending.output,
                    HasSubstr(("数据库文件 " + named + " 还有另外 1 个名字（硬链接）").toStdString()));
        EXPECT_EQ(files(), there);
        EXPECT_TRUE(contents_of(books) == before);
    }
    // With one name left, a link by name leads to the one file, and the books open by it.
    ASSERT_TRUE(QFile::remove(other));
    QProcess program;
    program.start(office_program, {"--database", linked});
    // Still running after 1.5 seconds means that the books were accepted. The log must by then lie
    // beside the real file, not beside the link.
    EXPECT_FALSE(program.waitForFinished(1500)) << program.readAll().toStdString();
    EXPECT_TRUE(QFile::exists(books + "-wal"));
    EXPECT_FALSE(QFile::exists(linked + "-wal"));
    program.kill();
    program.waitForFinished();
}

// As on a full disk: the file is made, but its tables cannot be written.
TEST(Program, AStartThatCannotWriteItsNewBooksLeavesNoFileBehind) {
    const QTemporaryDir folder;
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the program is loaded; an ignored signal and a resource limit both
    // outlast that step. With SIGXFSZ ignored, a write past 8,192 bytes fails with an error that
    // the program can report, instead of the signal killing it.
    program.setChildProcessModifier([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &small);
    });
    program.start(office_program, {"--database", folder.filePath("books.sqlite")});
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_THAT(program.readAll().toStdString(), HasSubstr("transport-office: "));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST(Program, TheDemoSaysWhereItsDataIsAndKeepsRunning) {
    const QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The demo's data goes to this folder, so what the kill below leaves there is removed with it.
    environment.insert("TMPDIR", folder.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(office_program, {"--demo", "--open", "w_car_plan_register_list"});
    ASSERT_TRUE(program.waitForReadyRead());
    // The first line printed is the path of the demo's database, opened here a second time while
    // the program is using it. The channels are not merged, so warnings on the error channel
    // cannot come before it.
    EXPECT_TRUE(Database(program.readLine().trimmed()).exists("select 1 from vx_car_sendplan_main"));
    EXPECT_FALSE(program.waitForFinished(700));
    program.kill();
    program.waitForFinished();
}

// Qt ends a program on the spot that finds no display.
TEST(Program, WithoutADisplayLeavesNoDemoBehind) {
    const QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", folder.path());
    // Set outright, since the tests' own environment may name a platform that needs no display.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(office_program, {"--demo"});
    ASSERT_TRUE(program.waitForFinished());
    // Either a crash or a code other than 0 will do: after a crash the exit code means nothing, so
    // both are asked.
    EXPECT_FALSE(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

}  // namespace
