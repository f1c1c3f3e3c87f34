#pragma once

#include <sys/types.h>

#include <QString>
#include <array>
#include <optional>

// SQLite finds the log (-wal) and the shared memory (-shm) of the books by the name that the books were
// opened by. While a copy of the program has them, they keep that name: a copy that opened them by another
// would keep a log of its own beside the same file, and each would lose the other's saves.

// Refuses, before anything is written beside them, SQLite books that another connection (another copy of the
// program, or another in this one) has open by another name: the file is locked, but nobody uses the -shm
// beside this name. The locks are on the file, not on its name, and a copy that opened them by the old name
// holds them still after a rename, or a hard link made and the old name removed. Refuses as well a name whose
// -shm another connection uses for another file, which had this name when it opened it (replaced by a backup,
// deleted or renamed since).
void refuse_books_open_by_another_name(const QString& path);

// The books' file, their -wal and their -shm as a connection has them open, by device and inode, so that it
// can tell, before each write, whether their names still lead to them: a stat of each name, which costs a few
// microseconds and reads nothing.
class BooksName {
public:
    // `books` as SQLite names the file, links followed.
    explicit BooksName(QString books);

    // Takes note of the files that the names lead to now, as SQLite has just opened them; a -wal or -shm not
    // there yet is noted once it is.
    void note_files();
    // Throws Error, telling the clerk what became of the file and what to do, where a name no longer leads to
    // the file that the connection has open: renamed, replaced, deleted or given a second name.
    void check();
    // Whether this name no longer leads to the books' file that the connection has open (renamed, replaced
    // or deleted): SQLite then no longer writes what the log holds into it as the last connection closes,
    // and leaves that in the log by this name, where a start by the new name would not find it and where
    // the file that has the name now (a backup restored) would take it for its own.
    bool has_lost_its_name() const;

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    QString books_;
    std::array<std::optional<Identity>, 3> noted_;  // The books, their -wal and their -shm.
};
