#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// What a file of one kind can hold at most. A file beyond it is no file of that kind but a
// damaged or foreign one, and reading it whole, or splitting it into one text per line, could
// take more memory than the machine has and end the program with the user's work unsaved.
struct FileLimits
{
    const char *kind; // what the file should be, as a refusal names it: "a block file"
    qint64 maxBytes;  // the file's size, bytes
    qint64 maxLines;  // lines of a text file (as SplitLines counts them); 0 for a binary file
};

enum class FileReadResult {
    kRead,
    kUnreadable, // the system could not open or read it
    kTooLarge,   // over one of the limits: refused, not read (or not split into lines)
    kNotAFile,   // a named pipe, a device, a folder ...: refused, never opened for reading
};

// Reads the whole file at `path` within `limits`. Only a regular file is read (its links
// followed): anything else is refused before it is opened for reading, since opening a named
// pipe waits for a writer, for ever, and a device such as /dev/zero never ends. Its size is
// checked before a byte is read, and no more than one byte over the limit is ever read (a file
// that grows while it is read is refused all the same); a text file's lines are counted before
// anyone splits them. Otherwise `error` says why, without the file's name, which the caller's
// message gives: the system's reason, "it is a named pipe, not an ordinary file", or "the file
// is larger than 1 MiB, far larger than a block file can be" / "the file has more than 64
// lines, far more than a block file has". A path into the program's resources (":/...") is
// read as it is.
FileReadResult ReadFileWithin(const QString &path, const FileLimits &limits, QByteArray &bytes,
                              QString &error);

// Opens the regular file at `path` into `file` for reading. The open never waits: a named pipe
// put in the file's place after it was looked at is opened without blocking, and what was
// opened is looked at again and refused (kNotAFile, `error` saying what it is) when it is no
// regular file. kUnreadable with the system's reason when it cannot be opened.
FileReadResult OpenRegularFile(const QString &path, QFile &file, QString &error);

// What the entry at `path` is, its links followed, when it is no regular file: "a named pipe",
// "a device", "a socket", "a folder"; empty for a regular file, and for a path with nothing
// there or that cannot be looked at (opening it then says why). Looked at without opening it.
QString NonRegularFileKind(const QString &path);

// What the entry at `path` itself is when it is no regular file, its links not followed: "a
// link", "a named pipe", "a device", "a socket", "a folder"; empty for a regular file and for a
// path with nothing there (then `missing`, when given, is set) or that cannot be looked at.
// Looked at without opening it.
QString NonRegularEntryKind(const QString &path, bool *missing = nullptr);

// How many names (hard links) the regular file at `path` itself has, its links not followed: 1
// for an ordinary file; 0 for a path with nothing there, a symbolic link or any entry that is no
// regular file. A file with a second name is another file as much as this one: what is written
// in place under one name is written under the other, wherever it lies.
qint64 NamesOfFile(const QString &path);

// The clause that names a file with `names` names (NamesOfFile > 1) for a message that names
// the file: "it is a hard link, one of 2 names of the same file".
QString SecondNameText(qint64 names);

// The refusal of a file that is `kind` (as NonRegularFileKind names it), for a message that
// names the file: "it is a named pipe, not an ordinary file".
QString NotAFileText(const QString &kind);

// The lines SplitLines would give for `bytes` (a line ends at CR LF, LF or CR; a last line
// without an end counts, an empty last one does not), counting no further than `limit` + 1.
qint64 CountLines(const QByteArray &bytes, qint64 limit);
