#pragma once

class QFileDialog;

// A file dialog names the files of the folder it shows by their icon and type, which Qt finds by reading each
// file's first bytes: the books' too, and their -wal and -shm, whatever folder the clerk browses to or the
// dialog remembers from an earlier session. Ours name a file by its name alone, read no file, and do not list
// the books' own files.
void keep_off_the_books(QFileDialog& dialog);

// The same for the dialogs that Qt opens by itself, as 打印 → 打印为文件's: each before it is first shown.
// So is a field that completes file names (打印为文件's output file), and a print dialog refuses to print to
// the books' own files by name before it opens the file or asks to overwrite it.
// Called once the application is made.
void keep_every_file_dialog_off_the_books();
