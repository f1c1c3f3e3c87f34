#include "runtime/database/sqlite_file.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>

#include "runtime/database/books_name.h"
#include "runtime/database/connection.h"
#include "runtime/database/sqlite_locks.h"
#include "runtime/value/error.h"

namespace {

enum class Owner { nobody, we, another_program, unreadable };

// Our books have had this table from their first transaction on. Other programs have tables of that name.
constexpr auto whose = R"sql(
    select case
        when (select group_concat(name) from pragma_table_info('schema_migration')) = 'number' then 1
        when exists (select 1 from sqlite_schema) or application_id <> 0 or user_version <> 0 then 2
        else 0 end
    from pragma_application_id, pragma_user_version
)sql";

Owner owner_of(const QString& path, const char* how) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    const auto close = qScopeGuard([&] {
        sqlite3_finalize(statement);
        sqlite3_close(db);
    });
    const QByteArray uri = "file:" + path.toUtf8().toPercentEncoding("/") + '?' + how;
    sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_busy_timeout(db, busy_timeout_ms);
    sqlite3_prepare_v2(db, whose, -1, &statement, nullptr);
    return sqlite3_step(statement) == SQLITE_ROW ? Owner(sqlite3_column_int(statement, 0))
                                                 : Owner::unreadable;
}

// Reading a log makes SQLite create a -shm file beside it, unless a program that has it open keeps one. A
// program that stopped short leaves none, and its folder should get none from us: so a copy is read.
// Without room for a copy, knowing whose the file is matters more.
Owner owner_by_its_log(const QString& path) {
    const QTemporaryDir folder;
    const QString copy = folder.filePath("books");
    if (QFile::exists(path + "-shm") || !folder.isValid() || !QFile::copy(path, copy) ||
        !QFile::copy(path + "-wal", copy + "-wal"))
        return owner_of(path, "mode=ro");
    return owner_of(copy, "mode=ro");
}

// Reads the header alone: reading the schema of books with a hundred tables costs a start dearly.
bool marked_as_ours(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(100);
    return header.size() == 100 && header.startsWith(QByteArray("SQLite format 3", 16)) &&
           qFromBigEndian<qint32>(header.constData() + 68) == books_application_id;
}

struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity_of(const QString& path) {
    struct stat file {};
    if (stat(QFile::encodeName(path).constData(), &file) != 0) return {};
    return Identity{file.st_dev, file.st_ino};
}

// Two names of one file: the same file where either is there, else the same name in the same folder.
bool is_same_file(const QString& one, const QString& other) {
    const auto first = identity_of(one), second = identity_of(other);
    if (first || second) return first == second;
    const QFileInfo a(one), b(other);
    if (a.fileName() != b.fileName()) return false;
    const auto folder = identity_of(a.absolutePath());
    return folder && folder == identity_of(b.absolutePath());
}

QMutex books_guard;
QStringList books_open_here;

// The folder of a name as the system follows it: a `..` after a linked folder leads out of the folder that
// the link leads to, where Qt's own absolute paths would drop the link and the `..` together, and name
// another file than the one that a save writes.
QString folder_of(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QString(".") : slash == 0 ? QString("/") : path.left(slash);
}

QString followed(const QString& path) {
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    const bool is_folder = name.isEmpty() || name == "." || name == "..";
    char real[PATH_MAX];
    if (!realpath(QFile::encodeName(is_folder ? path : folder_of(path)).constData(), real))
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString folder = QFile::decodeName(real);
    return is_folder ? folder : (folder == "/" ? folder : folder + '/') + name;
}

// Where a file written under that name ends up: a link is followed even where it leads to no file yet, as a
// save through it makes the file it names.
QString written_to(const QString& path) {
    QString named = path;
    for (int depth = 0; depth < 40; ++depth) {
        char target[PATH_MAX];
        const ssize_t size = readlink(QFile::encodeName(named).constData(), target, sizeof target - 1);
        if (size <= 0) break;
        const QString to = QFile::decodeName(QByteArray(target, size));
        named = to.startsWith('/') ? to : folder_of(named) + '/' + to;
    }
    return followed(named);
}

}  // namespace

void books_opened(const QString& path) {
    const QMutexLocker lock(&books_guard);
    books_open_here << QFileInfo(path).absoluteFilePath();
}

void books_closed(const QString& path) {
    const QMutexLocker lock(&books_guard);
    books_open_here.removeOne(QFileInfo(path).absoluteFilePath());
}

QString open_books_file(const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    const QString named = written_to(path);
    const QMutexLocker lock(&books_guard);
    for (const QString& books : books_open_here)
        for (const char* part : {"", "-wal", "-shm", "-journal"})
            if (is_same_file(named, books + part)) return QDir::toNativeSeparators(books + part);
    return {};
}

void claim_sqlite_file(const QString& path) {
    keep_sqlite_locks_apart();
    // SQLite finds the log and the shared memory of the books by the name that they were opened by: a file
    // with two names (a hard link) would keep two logs, and each copy of the program would see only its own
    // saves, until one of them is lost. A link by name leads SQLite to the one file, and is no second name.
    struct stat file_status {};
    if (stat(QFile::encodeName(path).constData(), &file_status) == 0 && S_ISREG(file_status.st_mode) &&
        file_status.st_nlink > 1)
        throw Error(QString("数据库文件 %1 还有另外 %2 个名字（硬链接）。用不同的名字打开，各自记各自的账，"
                            "会丢失存过的内容，所以没有打开它。请删去多余的名字，只用一个名字打开账套"
                            "（需要另一个名字时可以用符号链接）。")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(file_status.st_nlink - 1));
    // Another connection here counts as another copy would: its locks are as much on the file it has open.
    refuse_books_open_by_another_name(path);
    // Books that another connection here has open were claimed by it, and are SQLite's alone now.
    if (!open_books_file(path).isEmpty()) return;
    // SQLite gives its -wal and -shm files the permissions of the database.
    constexpr auto private_to_owner = QFile::ReadOwner | QFile::WriteOwner;
    if (QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly, private_to_owner)) return;
    const QFileInfo file(path);
    if (!file.isFile()) return;
    if (file.size() == 0 && file.isWritable()) QFile::setPermissions(path, private_to_owner);

    // Even a reader leaves -wal and -shm files behind, unless it looks at the main file alone.
    // But a young database may have all its tables in its log.
    const QString real_path = file.canonicalFilePath();
    if (marked_as_ours(real_path)) return;
    Owner owner = owner_of(real_path, "immutable=1");
    if ((owner == Owner::nobody || owner == Owner::unreadable) && QFile::exists(real_path + "-wal"))
        owner = owner_by_its_log(real_path);
    // Opening an unreadable file goes on to say what is wrong with it.
    if (owner == Owner::another_program) throw Error("这是其他程序的数据库文件，本程序不能使用：" + path);
}
