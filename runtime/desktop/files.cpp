#include "runtime/desktop/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "runtime/database/sqlite_file.h"

QString as_books_file(const QString& path) {
    const QString books = open_books_file(path);
    if (books.isEmpty()) return {};
    // As the clerk named it: Qt's absolute path would drop a `..` with the linked folder before it, and name
    // another file than the books.
    const QString named =
        QDir::toNativeSeparators(QFileInfo(path).isAbsolute() ? path : QDir::currentPath() + '/' + path);
    return named == books ? "文件 " + books + " 是本程序正在使用的数据库文件"
                          : "文件 " + named + " 就是本程序正在使用的数据库文件 " + books;
}

Outcome may_use_file(const QString& path, const QString& use) {
    const QString books = as_books_file(path);
    if (books.isEmpty()) return done();
    return refusal("提示", books + "，" + use + "，请另选一个文件。", Icon::exclamation);
}

Outcome write_whole_file(const QString& path, const QByteArray& bytes, const QString& use) {
    if (Outcome usable = may_use_file(path, use); !usable) return usable;
    // Qt's own words would say only that the file could not be opened.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!QFileInfo(folder).isDir()) return failure("文件夹 " + folder + " 不存在");
    QSaveFile file(path);
    // commit() alone does not notice when the last buffer meets a full disk.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    return written ? done() : failure(file.errorString());
}
