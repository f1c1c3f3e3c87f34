#include "runtime/database/books_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <functional>

#include "runtime/value/error.h"

namespace {

// Where SQLite's unix VFS takes its locks: every connection in WAL mode holds a shared lock on the books'
// file, and one on the -shm's dead man's switch for as long as it has that -shm open.
constexpr off_t shared_first = 0x40000000 + 2;
constexpr off_t shared_size = 510;
constexpr off_t dead_mans_switch = 120 + 8;

// Whether another open description of the file (another copy of the program, or another connection here)
// holds a lock that a write lock over those bytes would meet. OFD locks are ours, so this close drops none.
bool is_locked(const QString& path, off_t start, off_t length, bool only_in_wal_mode = false) {
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (file < 0) return false;
    bool locked = false;
    char header[20] = {};
    // Only books in WAL mode find a log by their name.
    if (!only_in_wal_mode ||
        (pread(file, header, sizeof header, 0) == sizeof header && header[18] == 2 && header[19] == 2)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        locked = fcntl(file, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }
    ::close(file);
    return locked;
}

bool open_by_another_name(const QString& books) {
    return is_locked(books, shared_first, shared_size, /*only_in_wal_mode=*/true) &&
           !is_locked(books + "-shm", dead_mans_switch, 1);
}

// The -shm beside this name is in use, but nobody has the file by this name open: the copy that uses that log
// has another file open, which had this name before it was replaced, deleted or renamed. Opened with that
// log, these books would take its pages for their own.
bool log_of_another_file(const QString& books) {
    return is_locked(books + "-shm", dead_mans_switch, 1) && !is_locked(books, shared_first, shared_size);
}

const char* const parts[] = {"", "-wal", "-shm"};

// How many names the file of that device and inode that this process has open has now, by the system's
// count, and one of them: its name now in the folder where it was, as a rename or a hard link leaves it.
// Asked only once a name is lost, by stat alone, which opens nothing.
struct Names {
    nlink_t count = 0;
    QString one;
};

Names names_of(dev_t device, ino_t inode, const QString& folder) {
    const auto is_it = [&](const QByteArray& path, struct stat& file) {
        return stat(path.constData(), &file) == 0 && file.st_dev == device && file.st_ino == inode;
    };
    Names names;
    struct stat file {};
    for (const QString& descriptor : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
        const QByteArray link = "/proc/self/fd/" + descriptor.toUtf8();
        if (!is_it(link, file)) continue;
        names.count = file.st_nlink;
        char name[4096];
        // The name that it was opened by, moved along with a rename, but not with a hard link.
        if (const ssize_t size = readlink(link.constData(), name, sizeof name - 1); size > 0) {
            const QByteArray named(name, size);
            if (is_it(named, file)) names.one = QFile::decodeName(named);
        }
        break;
    }
    if (names.count == 0 || !names.one.isEmpty()) return names;
    for (const QString& other : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (is_it(QFile::encodeName(folder + '/' + other), file)) return {names.count, folder + '/' + other};
    return names;
}

// What the program does once a name is lost: what it has open is no longer what a start by that name opens.
const QString ends_here = "为了不丢失存过的内容，本程序不再存盘，这次的操作没有保存；屏幕上的内容仍可查看。";

// Refuses while `found` holds for as long as another copy takes to open or close the books, with `refusal`
// for the books' name.
void refuse_while(const std::function<bool()>& found, const char* refusal, const QString& path) {
    for (int tried = 0; found(); ++tried) {
        if (tried == 25) throw Error(QString(refusal).arg(QDir::toNativeSeparators(path)));
        QThread::msleep(20);
    }
}

}  // namespace

void refuse_books_open_by_another_name(const QString& path) {
    // A name that leads to no file yet may still have a log beside it.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString books = canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
    refuse_while([&] { return log_of_another_file(books); },
                 "数据库文件 %1 旁边的日志文件（-wal、-shm）正由另一个程序窗口使用着，"
                 "而那边打开的是这个名字原来的文件（它在那边打开之后被替换、删除或改了名）。"
                 "用那个日志打开现在的文件，会把原来那份账混进来，所以没有打开它。\n"
                 "请先退出正在使用原来那份账套的程序，再启动。",
                 path);
    if (canonical.isEmpty()) return;
    // A copy that is opening the books this moment has locked the file a moment before it opens the -shm.
    refuse_while([&] { return open_by_another_name(books); },
                 "数据库文件 %1 正由另一个程序窗口打开着，而那边是用它原来的名字打开的"
                 "（文件在那边打开之后被改了名，或是另建了名字后删去了原来的名字）。"
                 "两边用不同的名字同时使用一份账套，各自记各自的账，会丢失存过的内容，"
                 "所以没有打开它。\n请先退出正在使用这份账套的程序，再用现在的名字启动。",
                 path);
}

BooksName::BooksName(QString books) : books_(std::move(books)) {}

void BooksName::note_files() {
    for (size_t part = 0; part < noted_.size(); ++part) {
        struct stat file {};
        if (!noted_[part] && stat(QFile::encodeName(books_ + parts[part]).constData(), &file) == 0)
            noted_[part] = Identity{file.st_dev, file.st_ino};
    }
}

void BooksName::check() {
    for (size_t part = 0; part < noted_.size(); ++part) {
        if (!noted_[part]) continue;
        const QString name = books_ + parts[part];
        const Identity& open = *noted_[part];
        struct stat file {};
        const bool found = stat(QFile::encodeName(name).constData(), &file) == 0;
        if (found && Identity{file.st_dev, file.st_ino} == open && file.st_nlink == 1) continue;

        const QString shown = QDir::toNativeSeparators(name);
        const char* const kinds[] = {"账套的数据库文件 ", "账套的日志文件 ", "账套的共享索引文件 "};
        const QString what = kinds[part] + shown + ' ';
        const Names names = names_of(open.device, open.inode, QFileInfo(name).absolutePath());
        const bool deleted = names.count == 0;
        const QString now = names.one.isEmpty() ? QString("另一个名字") : QDir::toNativeSeparators(names.one);
        QString happened, to_do;
        if (found && Identity{file.st_dev, file.st_ino} == open) {
            happened = QString("在本程序打开它之后又多了 %1 个名字（硬链接）").arg(file.st_nlink - 1);
            to_do = "请退出本程序，删去多余的名字（需要另一个名字时可以用符号链接），再用一个名字启动。";
        } else if (found) {
            happened =
                "在本程序打开它之后被另一个文件替换了（例如从备份恢复时把别的文件复制或移动到了这个名字上），"
                "本程序打开着的还是原来的文件";
            to_do = "如果替换是有意的，请退出本程序再启动，就会打开替换后的文件；否则请找管理员。";
        } else if (part > 0) {
            // SQLite writes what the log holds into the books' file, by the descriptors it has, when the last
            // connection closes.
            happened = deleted ? "在本程序打开它之后被删除了" : "在本程序打开它之后被改名为 " + now;
            to_do =
                "请退出本程序和其他使用这份账套的程序窗口，再重新启动："
                "退出时日志里存过的内容会写回数据库文件。";
        } else if (deleted) {
            happened = "在本程序打开它之后被删除了";
            to_do = "请退出本程序，从备份恢复这个文件后再启动。";
        } else {
            happened = "在本程序打开它之后被改名为 " + now;
            to_do = "请退出本程序，再用它现在的名字 " + now + " 启动。";
        }
        // Nothing typed caused it: the clerk is told it as what happened.
        throw Error(what + happened + "。\n" + ends_here + "\n" + to_do, Error::Source::line);
    }
    note_files();
}

bool BooksName::has_lost_its_name() const {
    if (!noted_[0]) return false;
    struct stat file {};
    return stat(QFile::encodeName(books_).constData(), &file) != 0 ||
           Identity{file.st_dev, file.st_ino} != *noted_[0];
}
