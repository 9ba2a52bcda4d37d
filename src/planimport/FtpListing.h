#pragma once

// The lines of a server's folder listing (the answer to LIST) as names of files and folders.

#include <QByteArray>
#include <QString>
#include <vector>

struct FtpListEntry
{
    QString name;        // the last component of the listed name; empty when none is usable
    bool isDir = false;  // a folder
    bool isFile = false; // a plain file (links, devices and unknown kinds are neither)
};

// One line of a Unix ("drwxr-xr-x 2 user group 4096 Dec 14 10:00 name") or DOS
// ("12-14-26  10:00AM  <DIR>  name") listing. The name keeps only its last component, so
// "../x" and "a/b" name "x" and "b"; a link "a -> b" names "a" and is neither file nor
// folder. "." and "..", a name with a control character and a line of another form give
// neither kind.
FtpListEntry ParseDirListLine(const QString &line);

// Every non-empty line of a listing, whatever its line ends (CR LF, LF or CR) and whether or
// not the last line has one; entries that are neither file nor folder are dropped. A line that
// is valid UTF-8 is decoded as UTF-8 (a server of today lists "Ä" as two bytes), any other as
// ISO Latin-1 (an older server's one byte).
std::vector<FtpListEntry> ParseDirList(const QByteArray &listing);

// True when the last listing that named `name` gave it in UTF-8 with a character beyond ASCII:
// such a name is asked for in UTF-8, the bytes the server listed, where every other name is
// sent in ISO Latin-1, as it was listed.
bool ListedInUtf8(const QString &name);
