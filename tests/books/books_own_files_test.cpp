/*
 * Offers the paths of the SQLite database's own files to each of five features that read or write
 * a file the user names, and expects each to refuse with a message naming the file. One table
 * holds the paths with the words expected for each, another the features, and the test runs every
 * pair. A digest of the database files, taken before the first attempt and after the last, shows
 * that no attempt changed them.
 */
#include <QCompleter>
#include <QCryptographicHash>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "host/dialogs/dialogs.h"
#include "runtime/datawindow/data_store.h"
#include "runtime/desktop/profile.h"
#include "tests/staffcard/staff_office.h"

// Whatever file the program is told to read or write, it never takes the books' own for it.
namespace {

// 打印到文件's output file, in Qt's print dialog.
QLineEdit* file_field_of(QPrintDialog& dialog) {
    // The dialog has other line edits too. The one for the file is told by being enabled and by
    // completing from a file system model; null when there is none.
    for (auto* const field : dialog.findChildren<QLineEdit*>())
        if (field->isEnabled() && field->completer() &&
            qobject_cast<QFileSystemModel*>(field->completer()->model()))
            return field;
    return nullptr;
}

class BooksOwnFiles : public StaffOffice {
protected:
    // The 读卡 case writes card_file into this settings file, and the setting would otherwise
    // outlive the test.
    ~BooksOwnFiles() override { QFile::remove(profile_path(settings_file)); }

    // What the books' files hold, and which of them are there.
    QByteArray books_as_on_the_disk() const {
        QCryptographicHash digest(QCryptographicHash::Sha256);
        // The -shm file is left out, as SQLite may rewrite that index of the log even when a
        // connection just reads.
        for (const char* part : {"", "-wal", "-journal"}) {
            QFile file(scratch.location() + part);
            // A file that cannot be opened counts as "none", so one that appears or vanishes
            // changes the digest as an edit does.
            digest.addData(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none"));
        }
        return digest.result();
    }
};
INSTANTIATE_TEST_SUITE_P(, BooksOwnFiles, testing::Values(Backend::sqlite),
                         [](const auto&) { return "sqlite"; });

TEST_P(BooksOwnFiles, AreRefusedByNameForEveryFileThatTheProgramReadsOrWrites) {
    given_driver("000001", "张伟");
    const QString books = QDir::toNativeSeparators(scratch.location());
    const QString linked = folder.filePath("看起来是照片.jpg");
    // The link's own name gives nothing away, so comparing names is not enough to refuse it: the
    // link has to be followed to the log.
    ASSERT_TRUE(QFile::link(scratch.location() + "-wal", linked));
    const QString own = "文件 %1 是本程序正在使用的数据库文件";
    const struct {
        QString named, words;
    } names[] = {
        {books, own.arg(books)},
        {books + "-wal", own.arg(books + "-wal")},
        {books + "-shm", own.arg(books + "-shm")},
        // Not there while the books keep a log, and made by whatever writes it.
        {books + "-journal", own.arg(books + "-journal")},
        {linked,
         "文件 " + QDir::toNativeSeparators(linked) + " 就是本程序正在使用的数据库文件 " + books + "-wal"},
    };
    // The message joins a name's words and a use's refusal with "，". For 导出 onto the log it is "文件
    // …-wal 是本程序正在使用的数据库文件，不能把列表导出到这个文件，请另选一个文件。"
    const struct {
        const char* use;
        std::function<void(const QString& path)> named;
        QString refusal;
    } uses[] = {
        {"导出",
         [&](const QString& path) {
             will_choose_file(path);
             export_to_workbook(DataStore("dw_test_cards"));
         },
         "不能把列表导出到这个文件，请另选一个文件。"},
        {"存为 PDF",
         [&](const QString& path) {
             on_dialog("w_printview", [&](Screen preview) {
                 will_choose_file(path);
                 preview.click("存为 PDF");
             });
             preview_stored("dw_test_cards", {});
         },
         "不能存为 PDF，请另选一个文件。"},
        {"打印为文件",
         [&](const QString& path) {
             on_dialog("w_printview", [&](Screen preview) {
                 // The print dialog is modal and holds up the click on 打印 below, so the work on it
                 // is queued first and runs in the dialog's own event loop.
                 QTimer::singleShot(0, [&] {
                     auto* const dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                     ASSERT_TRUE(dialog);
                     QLineEdit* const field = file_field_of(*dialog);
                     ASSERT_TRUE(field);
                     field->setText(path);
                     // Qt's own question would come before the file is refused, with the file open.
                     QTimer::singleShot(300, [&] {
                         if (auto* const box =
                                 qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                             ADD_FAILURE() << "asked " << box->text().toStdString();
                             box->reject();
                         }
                     });
                     QTest::keyClick(field, Qt::Key_Return);
                     // Refused, the clerk stays in the field to name another file.
                     EXPECT_EQ(QApplication::activeModalWidget(), dialog);
                     EXPECT_EQ(dialog->focusWidget(), field);
                     // The whole path is selected, so the next name typed replaces it.
                     EXPECT_EQ(field->selectedText(), path);
                     // Closes the dialog, so that the click on 打印 can return.
                     dialog->reject();
                 });
                 preview.click("打印");
             });
             preview_stored("dw_test_cards", {});
         },
         "不能打印到这个文件，请另选一个文件。"},
        {"照片",
         [&](const QString& path) {
             const Screen form = open_driver("MOD", "000001");
             will_choose_file(path);
             form.click("本地上传");
             form.close();
         },
         "不能当作照片上传，请另选一个文件。"},
        {"读卡",
         [&](const QString& path) {
             ASSERT_TRUE(set_profile_string(settings_file, "desk", "card_file", path));
             const Screen reader = open("w_response_money", QString("充值"));
             reader.click("读卡");
             reader.close();
         },
         "不能当作卡来读写，请在本机的设置文件 " + profile_path(settings_file) +
             " 的 [desk] 一节改正 card_file。"},
    };
    // Taken after the driver and the link are made, so that the test's own preparations do not
    // count as a change.
    const QByteArray before = books_as_on_the_disk();
    for (const auto& use : uses)
        for (const auto& name : names) {
            SCOPED_TRACE(use.use + (" " + name.named).toStdString());
            use.named(name.named);
            // Reading a card is the one use that puts words of its own before the file's.
            const QString told = QString(use.use) == "读卡" ? "读卡失败! 代表读卡器上那张卡的" : "";
            EXPECT_EQ(said(), told + name.words + "，" + use.refusal);
        }
    EXPECT_EQ(books_as_on_the_disk(), before);
    // A refused photo must not reach the driver's record either.
    EXPECT_EQ(rows("select count(*) from ba_car_driver_info where Photo is not null"), Rows{{0}});
}

}  // namespace
