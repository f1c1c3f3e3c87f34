#pragma once

// SQLite keeps the books whole against other programs by locks on the database file and on its -shm. A
// classic POSIX lock belongs to the process and goes the moment the process closes any descriptor of that
// file, one that a file dialog opened to sniff its type as much as SQLite's own; another program then takes
// the books for unused, checkpoints the log and deletes the -wal and -shm that this program goes on writing
// into.
//
// Once this has run, SQLite's locks are open-file-description locks on a description of each file that
// nothing but these locks uses, so no close elsewhere in the process can drop them, while another program's
// POSIX locks still meet them. It must run before SQLite opens any file; it may run again.
void keep_sqlite_locks_apart();
