#include "runtime/desktop/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

Outcome write_whole_file(const QString& path, const QByteArray& bytes) {
    // Qt's own words would say only that the file could not be opened.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!QFileInfo(folder).isDir()) return failure("文件夹 " + folder + " 不存在");
    QSaveFile file(path);
    // commit() alone does not notice when the last buffer meets a full disk.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    return written ? done() : failure(file.errorString());
}
