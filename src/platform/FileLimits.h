#pragma once

#include <QByteArray>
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
};

// Reads the whole file at `path` within `limits`. Its size is checked before a byte is read,
// and no more than one byte over the limit is ever read (a file that grows while it is read, or
// a device with no size, is refused all the same); a text file's lines are counted before
// anyone splits them. Otherwise `error` says why, without the file's name, which the caller's
// message gives: the system's reason, or "the file is larger than 1 MiB, far larger than a
// block file can be" / "the file has more than 64 lines, far more than a block file has".
FileReadResult ReadFileWithin(const QString &path, const FileLimits &limits, QByteArray &bytes,
                              QString &error);

// The lines SplitLines would give for `bytes` (a line ends at CR LF, LF or CR; a last line
// without an end counts, an empty last one does not), counting no further than `limit` + 1.
qint64 CountLines(const QByteArray &bytes, qint64 limit);
