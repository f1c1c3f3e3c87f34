#include "runtime/database/kept_doubt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QJsonDocument>
#include <QUuid>

#include "runtime/value/error.h"

namespace {

// The lock lasts as long as the program that holds the file open, however it ends.
int locked(const QString& path, int flags) {
    const int file = open(QFile::encodeName(path).constData(), flags | O_RDWR | O_CLOEXEC, 0600);
    if (file < 0) return -1;
    if (flock(file, LOCK_EX | LOCK_NB) == 0) return file;
    close(file);
    return -1;
}

QByteArray contents(int file) {
    QByteArray bytes;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t count = pread(file, buffer, sizeof buffer, at);
        if (count <= 0) return bytes;
        bytes.append(buffer, count);
        at += count;
    }
}

// A new file's name is on the disk only once its folder is.
void sync_folder(const QString& folder) {
    const int handle = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

}  // namespace

KeptDoubt::KeptDoubt(const QString& folder, const QString& books) : folder_(folder), books_(books) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files)) {
        const QString path = dir.filePath(name);
        const int file = locked(path, 0);
        if (file < 0) continue;  // Its program still runs.
        const QJsonObject doubt = QJsonDocument::fromJson(contents(file)).object();
        if (doubt.isEmpty()) {
            QFile::remove(path);
        } else if (doubt["books"].toString() == books && !left_) {
            left_ = doubt;
            path_ = path;
            file_ = file;
            continue;
        }
        close(file);
    }
}

KeptDoubt::~KeptDoubt() {
    if (file_ < 0) return;
    if (contents(file_).isEmpty()) QFile::remove(path_);
    close(file_);
}

void KeptDoubt::keep(const QJsonObject& doubt) {
    QJsonObject kept = doubt;
    kept["books"] = books_;
    if (file_ < 0) {
        if (!QDir().mkpath(folder_)) throw Error("无法建立文件夹 " + folder_);
        path_ = QDir(folder_).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".json");
        file_ = locked(path_, O_CREAT | O_EXCL);
        if (file_ < 0) throw Error("无法写入文件 " + path_);
        sync_folder(folder_);
    }
    if (!write(QJsonDocument(kept).toJson(QJsonDocument::Compact))) throw Error("无法写入文件 " + path_);
}

void KeptDoubt::clear() {
    left_.reset();
    // Left unemptied, it is asked about again at the next start, which is told of it once more.
    if (file_ >= 0) write({});
}

bool KeptDoubt::write(const QByteArray& bytes) {
    return ftruncate(file_, 0) == 0 &&
           pwrite(file_, bytes.constData(), size_t(bytes.size()), 0) == bytes.size() && fdatasync(file_) == 0;
}
