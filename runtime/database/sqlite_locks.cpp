#include "runtime/database/sqlite_locks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <map>
#include <mutex>
#include <string>

#include "runtime/value/error.h"

// SQLite's unix VFS counts the locks of all its connections on one file in the process (its inode info), and
// takes or drops the process's lock through the descriptor of whichever connection the count changes at: one
// connection may lock a byte and another unlock it. That was sound for POSIX locks, which are the process's.
// An open-file-description lock is the description's, so every lock on one file goes through one description
// here: opened for that alone, kept while SQLite has a descriptor of the file that has locked, and closed
// with the last of them, when SQLite has let go of its locks (it keeps a descriptor open while another
// connection of the process still holds a lock on the file, for the close of a POSIX lock's file would drop
// it).
namespace {

using Fcntl = int (*)(int, int, ...);
using Close = int (*)(int);

Fcntl sqlite_fcntl = nullptr;
Close sqlite_close = nullptr;

struct Identity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const Identity&) const = default;
};

struct Description {
    int descriptor;
    int users;  // SQLite's descriptors of the file that have locked
};

std::mutex guard;
std::map<int, Identity> locking;  // SQLite's descriptors that have locked, by the file they are of
std::map<Identity, Description> descriptions;

void stop_using(std::map<int, Identity>::iterator user) {
    const auto description = descriptions.find(user->second);
    if (description != descriptions.end() && --description->second.users == 0) {
        sqlite_close(description->second.descriptor);
        descriptions.erase(description);
    }
    locking.erase(user);
}

// A description of its own of the file that `descriptor` is of, for both kinds of lock wherever the file lets
// us write: a connection that only reads may be the first to lock a file that another one writes.
int open_apart(int descriptor) {
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    for (const int access : {O_RDWR, O_RDONLY}) {
        const int apart = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY);
        if (apart >= 0) return apart;
    }
    // Without /proc a duplicate shares SQLite's description, which stays open for as long as the duplicate.
    return sqlite_fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

// The description that the locks of `descriptor`'s file go through, or -1 with errno set.
int lock_description(int descriptor) {
    struct stat file {};
    if (fstat(descriptor, &file) != 0) return -1;
    const Identity identity{file.st_dev, file.st_ino};
    const std::lock_guard lock(guard);
    auto user = locking.find(descriptor);
    // A number that SQLite closed without our knowing and then got again for another file.
    if (user != locking.end() && user->second != identity) {
        stop_using(user);
        user = locking.end();
    }
    auto description = descriptions.find(identity);
    if (description == descriptions.end()) {
        const int apart = open_apart(descriptor);
        if (apart < 0) return -1;
        description = descriptions.emplace(identity, Description{apart, 0}).first;
    }
    if (user == locking.end()) {
        locking.emplace(descriptor, identity);
        ++description->second.users;
    }
    return description->second.descriptor;
}

int description_command(int command) {
    switch (command) {
        case F_GETLK: return F_OFD_GETLK;
        case F_SETLK: return F_OFD_SETLK;
        case F_SETLKW: return F_OFD_SETLKW;
        default: return 0;
    }
}

int locking_fcntl(int descriptor, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    // What glibc's own fcntl does with any command: its argument, if any, is a word of a register's size.
    void* const argument = va_arg(arguments, void*);
    va_end(arguments);
    const int instead = description_command(command);
    if (instead == 0) return sqlite_fcntl(descriptor, command, argument);

    auto* const asked = static_cast<struct flock*>(argument);
    const int description = lock_description(descriptor);
    if (description < 0) return -1;
    struct flock lock = *asked;
    lock.l_pid = 0;  // as a description's lock must be asked
    const int result = sqlite_fcntl(description, instead, &lock);
    if (result == 0 && command == F_GETLK) *asked = lock;
    return result;
}

int locking_close(int descriptor) {
    {
        const std::lock_guard lock(guard);
        if (const auto user = locking.find(descriptor); user != locking.end()) stop_using(user);
    }
    return sqlite_close(descriptor);
}

void replace(sqlite3_vfs* vfs, const char* call, sqlite3_syscall_ptr with) {
    if (vfs->iVersion < 3 || vfs->xSetSystemCall(vfs, call, with) != SQLITE_OK)
        throw Error(QString("SQLite 不允许替换系统调用 ") + call);
}

}  // namespace

void keep_sqlite_locks_apart() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3) throw Error("SQLite 没有可以替换系统调用的文件层");
        sqlite_fcntl = reinterpret_cast<Fcntl>(vfs->xGetSystemCall(vfs, "fcntl"));
        sqlite_close = reinterpret_cast<Close>(vfs->xGetSystemCall(vfs, "close"));
        if (!sqlite_fcntl || !sqlite_close) throw Error("SQLite 的文件层没有 fcntl 或 close");
        replace(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(locking_fcntl));
        replace(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(locking_close));
    });
}
