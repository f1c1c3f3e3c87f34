#include "runtime/database/kept_doubt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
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

// Each keep() adds a line, whose keys take the place of the same keys before it, so that a program ended in
// the middle of writing one, or a disk that lost the end of the file, leaves what the lines before it said
// whole: the press in doubt, perhaps without the words added later, or a batch without its last mark.
QJsonObject whole_lines(const QByteArray& bytes) {
    QJsonObject kept;
    for (const QByteArray& line : bytes.split('\n')) {
        QJsonParseError error;
        const QJsonDocument read = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !read.isObject()) continue;
        const QJsonObject object = read.object();
        for (auto key = object.begin(); key != object.end(); ++key) kept[key.key()] = key.value();
    }
    return kept;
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
    take_left();
}

bool KeptDoubt::take_left() {
    if (left_ || (file_ >= 0 && !contents(file_).isEmpty())) return false;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files)) {
        const QString path = dir.filePath(name);
        if (path == path_) continue;
        const int file = locked(path, 0);
        if (file < 0) continue;  // Its program still runs.
        const QJsonObject doubt = whole_lines(contents(file));
        if (doubt.isEmpty()) {
            QFile::remove(path);
        } else if (doubt["books"].toString() == books_) {
            // This program's own file holds nothing, and goes.
            if (file_ >= 0) {
                QFile::remove(path_);
                close(file_);
            }
            left_ = doubt;
            path_ = path;
            file_ = file;
            return true;
        }
        close(file);
    }
    return false;
}

std::vector<QJsonObject> KeptDoubt::others() const {
    std::vector<QJsonObject> kept;
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files)) {
        const QString path = dir.filePath(name);
        if (path == path_) continue;
        const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        // One whose program has ended is for take_left().
        if (flock(file, LOCK_SH | LOCK_NB) != 0) {
            const QJsonObject doubt = whole_lines(contents(file));
            if (!doubt.isEmpty() && doubt["books"].toString() == books_) kept.push_back(doubt);
        } else {
            flock(file, LOCK_UN);
        }
        close(file);
    }
    return kept;
}

void KeptDoubt::note_done_elsewhere(const QString& token) const {
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files)) {
        const QString path = dir.filePath(name);
        if (path == path_) continue;
        const int file = open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CLOEXEC);
        if (file < 0) continue;
        const QJsonObject doubt = whole_lines(contents(file));
        QJsonObject note;
        if (doubt["books"].toString() == books_) {
            if (doubt["token"].toString() == token && !doubt["transaction"].toString().isEmpty())
                note["done_elsewhere"] = token;
            // A press of that copy's batch, which it would otherwise tell as still to do, marked as the
            // batch marks one stored.
            const QJsonArray batch = doubt["batch"].toArray();
            for (qsizetype item = 0; item < batch.size(); ++item)
                if (batch[item].toObject()["token"].toString() == token)
                    note["state." + QString::number(item)] = "stored";
        }
        if (!note.isEmpty()) {
            const QByteArray line = "\n" + QJsonDocument(note).toJson(QJsonDocument::Compact) + "\n";
            // Unwritten, the start that takes it up says only what became of that copy's own commit.
            if (write(file, line.constData(), size_t(line.size())) == line.size()) fdatasync(file);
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
        // Locked before it bears a name that another start looks at, which would otherwise take it, empty,
        // for one whose program has ended, and remove it.
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString begun = QDir(folder_).filePath("." + name);
        file_ = locked(begun, O_CREAT | O_EXCL);
        if (file_ < 0) throw Error("无法写入文件 " + begun);
        path_ = QDir(folder_).filePath(name + ".json");
        if (rename(QFile::encodeName(begun).constData(), QFile::encodeName(path_).constData()) != 0) {
            close(file_);
            file_ = -1;
            QFile::remove(begun);
            throw Error("无法写入文件 " + path_);
        }
        sync_folder(folder_);
    }
    // Begun on a line of its own, after whatever an ended program left half written.
    if (!append("\n" + QJsonDocument(kept).toJson(QJsonDocument::Compact) + "\n"))
        throw Error("无法写入文件 " + path_);
}

void KeptDoubt::clear() {
    left_.reset();
    // Left unemptied, it is asked about again at the next start, which is told of it once more.
    if (file_ >= 0 && ftruncate(file_, 0) == 0) fdatasync(file_);
}

bool KeptDoubt::append(const QByteArray& bytes) {
    struct stat status {};
    return fstat(file_, &status) == 0 &&
           pwrite(file_, bytes.constData(), size_t(bytes.size()), status.st_size) == bytes.size() &&
           fdatasync(file_) == 0;
}
