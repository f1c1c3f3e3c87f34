#include <QAbstractItemView>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>

#include "runtime/database/migrations.h"
#include "runtime/desktop/files.h"
#include "runtime/desktop/messages.h"
#include "tests/support/office.h"

// SQLite's locks on the books hold against another program whatever else this one does with their files.
namespace {

const Migration ledger{1, "create table ledger (xh identity, name text)"};

// What another program's connection reads, opened and closed again: the sqlite3 shell, as a clerk backs up.
QString read_by_another_program(const QString& books, const QString& sql) {
    QProcess shell;
    shell.start("sqlite3", {books, sql});
    if (!shell.waitForFinished(20'000)) return "sqlite3 did not end";
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}

QString names_in(const QString& books) {
    return read_by_another_program(
        books, "select group_concat(name, ',') from (select name from ledger order by xh)");
}

void expect_log_on_the_disk(const QString& books) {
    EXPECT_TRUE(QFile::exists(books + "-wal"));
    EXPECT_TRUE(QFile::exists(books + "-shm"));
}

// Waits until the dialog has listed the folder and named each of its files by icon and type, as it shows
// them.
void wait_until_listed(QFileDialog& dialog, const QString& folder, int files) {
    auto* const model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex shown = model->index(folder);
    QDeadlineTimer patience(10'000);
    while (model->rowCount(shown) < files && !patience.hasExpired()) QTest::qWait(20);
    ASSERT_EQ(model->rowCount(shown), files);
    QTest::qWait(200);
    for (int row = 0; row < files; ++row)
        for (int column = 0; column < model->columnCount(shown); ++column) {
            const QModelIndex file = model->index(row, column, shown);
            model->data(file, Qt::DecorationRole);
            model->data(file, Qt::DisplayRole);
        }
    QTest::qWait(200);
}

TEST(BooksFiles, StayWholeWhileAFileDialogShowsTheirFolderAndAnotherProgramReadsThem) {
    const QTemporaryDir folder;
    const QString books = folder.filePath("office.sqlite");
    Database db(books);
    migrate(db, {ledger});
    db.insert("ledger", {{"name", "第一"}});
    QFile notes(folder.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("月底导出") > 0);
    notes.close();

    const QScopedValueRollback real_dialog(answer_file_dialog, {});
    QString read_meanwhile;
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto* const dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder.path());
        wait_until_listed(*dialog, folder.path(), 4);
        read_meanwhile = names_in(books);
        // The dialog offers the clerk no file of the books.
        for (auto* const view : dialog->findChildren<QAbstractItemView*>("listView"))
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
        dialog->reject();
    });
    EXPECT_EQ(choose_file_to_save("选择保存文件", "所有文件 (*)", "xls"), "");
    EXPECT_EQ(read_meanwhile, "第一");
    EXPECT_EQ(shown, QStringList{"notes.txt"});
    expect_log_on_the_disk(books);

    db.insert("ledger", {{"name", "第二"}});
    EXPECT_EQ(names_in(books), "第一,第二");
    const QString copy = folder.filePath("copy.sqlite");
    EXPECT_EQ(read_by_another_program(books, ".backup '" + copy + "'"), "");
    EXPECT_EQ(names_in(copy), "第一,第二");
    expect_log_on_the_disk(books);
}

TEST(BooksFiles, KeepTheirLocksWhateverElseClosesTheirFilesAndWhicheverConnectionEndsFirst) {
    const QTemporaryDir folder;
    const QString books = folder.filePath("office.sqlite");
    const QScopedValueRollback impatient(busy_timeout_ms, 50);
    auto first = std::make_unique<Database>(books);
    migrate(*first, {ledger});
    Database second(books);
    first->insert("ledger", {{"name", "第一"}});
    EXPECT_EQ(second.scalar("select count(*) from ledger"), 1);
    EXPECT_TRUE(first->transact([&] {
        first->insert("ledger", {{"name", "第二"}});
        EXPECT_EQ(second.transact(done).reason, "数据库正忙，请稍后再试");
        EXPECT_TRUE(read_by_another_program(books, "begin immediate").endsWith("database is locked (5)"));
        return done();
    }));
    EXPECT_EQ(second.scalar("select count(*) from ledger"), 2);

    // What a file dialog's look at each file does, and whatever else in the program may open them.
    for (const char* part : {"", "-wal", "-shm"}) {
        QFile file(books + part);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.read(100);
    }
    EXPECT_EQ(names_in(books), "第一,第二");
    expect_log_on_the_disk(books);
    // The connection whose files took the first locks ends; the other's must hold on.
    first.reset();
    EXPECT_EQ(names_in(books), "第一,第二");
    expect_log_on_the_disk(books);
    second.insert("ledger", {{"name", "第三"}});
    EXPECT_EQ(names_in(books), "第一,第二,第三");

    // Another program's transaction holds this one off as well.
    QProcess shell;
    shell.start("sqlite3", {books});
    shell.write("begin immediate;\nselect 'begun';\n");
    ASSERT_TRUE(shell.waitForReadyRead(20'000));
    EXPECT_EQ(second.transact(done).reason, "数据库正忙，请稍后再试");
    shell.write("insert into ledger (name) values ('第四'); commit;\n");
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(20'000));
    EXPECT_EQ(second.scalar("select group_concat(name, ',') from (select name from ledger order by xh)"),
              "第一,第二,第三,第四");
    expect_log_on_the_disk(books);
}

// SQLite keeps the log beside the file that a link to the books leads to, and makes a -journal where a
// dangling link to it leads: each is refused by whatever name the clerk reaches it, relative, through `..` or
// a linked folder. A file of the same name in another folder, or a copy of the books, is another file.
TEST(BooksFiles, AreRefusedThroughLinksWhereverSQLiteKeepsThem) {
    const QTemporaryDir folder, elsewhere;
    const QString real = folder.filePath("office.sqlite"), linked = folder.filePath("books.sqlite");
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, linked));
    Database db(linked);
    migrate(db, {ledger});
    ASSERT_TRUE(QFile::exists(real + "-wal") && QFile::exists(real + "-shm"));
    ASSERT_TRUE(QFile::link(real + "-journal", folder.filePath("看起来是表格.xls")));
    ASSERT_TRUE(QFile::link("看起来是表格.xls", folder.filePath("再链一次.xls")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("子目录"));
    ASSERT_TRUE(QFile::link(folder.path(), elsewhere.filePath("链到账套")));
    // A `..` after a linked folder leads out of the folder that the link leads to, as the system follows it.
    ASSERT_TRUE(QFile::link(folder.filePath("子目录"), elsewhere.filePath("链到子目录")));
    ASSERT_TRUE(QFile::link("链到子目录/../office.sqlite-journal", elsewhere.filePath("表.xls")));
    ASSERT_TRUE(QFile::copy(real, elsewhere.filePath("office.sqlite")));
    ASSERT_TRUE(QFile::copy(real + "-wal", elsewhere.filePath("office.sqlite-wal")));
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.filePath("子目录")));
    const auto back = qScopeGuard([&] { QDir::setCurrent(here); });
    const struct {
        QString named;
        bool refused;
    } names[] = {
        {real + "-wal", true},
        {real + "-shm", true},
        {real + "-journal", true},
        {linked, true},
        {folder.filePath("看起来是表格.xls"), true},
        {folder.filePath("再链一次.xls"), true},
        {"../office.sqlite-wal", true},
        {"../office.sqlite-journal", true},
        {folder.filePath("子目录/../office.sqlite"), true},
        {folder.filePath("子目录/../office.sqlite-journal"), true},
        {elsewhere.filePath("链到账套/office.sqlite-shm"), true},
        {elsewhere.filePath("链到账套/office.sqlite-journal"), true},
        {elsewhere.filePath("链到子目录/../office.sqlite"), true},
        {elsewhere.filePath("链到子目录/../office.sqlite-wal"), true},
        {elsewhere.filePath("链到子目录/../office.sqlite-journal"), true},
        {elsewhere.filePath("表.xls"), true},
        {folder.filePath("books.sqlite-wal"), false},
        {"office.sqlite-journal", false},
        {elsewhere.filePath("office.sqlite"), false},
        {elsewhere.filePath("office.sqlite-wal"), false},
        {elsewhere.filePath("office.sqlite-journal"), false},
        {folder.filePath("office.sqlite.xls"), false},
    };
    for (const auto& [named, refused] : names) {
        SCOPED_TRACE(named.toStdString());
        const Outcome usable = may_use_file(named, "不能把列表导出到这个文件");
        EXPECT_EQ(bool(usable), !refused) << usable.refusal.text.toStdString();
        // Named as the clerk named it.
        if (refused && named != real + "-wal" && named != real + "-shm" && named != real + "-journal") {
            EXPECT_TRUE(usable.refusal.text.startsWith(
                "文件 " + (QFileInfo(named).isAbsolute() ? named : QDir::currentPath() + '/' + named) +
                " 就是本程序正在使用的数据库文件 "))
                << usable.refusal.text.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(real + "-journal"));
}

// 打印为文件's field completes the names of each folder that the clerk types into it.
TEST(BooksFiles, AreNamedByTheirNameAloneWhereAFieldCompletesFileNames) {
    const QTemporaryDir folder;
    const QString books = folder.filePath("books");
    Database db(books);
    migrate(db, {ledger});
    QPrinter printer;
    printer.setOutputFileName(folder.filePath("print.pdf"));
    QPrintDialog dialog(&printer);
    dialog.show();
    int completing = 0;
    for (auto* const field : dialog.findChildren<QLineEdit*>()) {
        auto* const files =
            field->completer() ? qobject_cast<QFileSystemModel*>(field->completer()->model()) : nullptr;
        if (!files) continue;
        ++completing;
        files->setRootPath(folder.path());
        const QModelIndex file = files->index(books);
        QDeadlineTimer patience(10'000);
        while (files->type(file).isEmpty() && !patience.hasExpired()) QTest::qWait(20);
        EXPECT_EQ(files->type(file), "文件");
    }
    EXPECT_GT(completing, 0);
    dialog.reject();
    expect_log_on_the_disk(books);
}

}  // namespace
