#include "runtime/desktop/files.h"

#include <QSaveFile>

Outcome write_whole_file(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // commit() alone does not notice when the last buffer meets a full disk.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    return written ? done() : failure(file.errorString());
}
