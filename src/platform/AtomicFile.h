#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file safely: the bytes go to a temporary file in the same folder, every write
// is checked, and only a complete file is renamed over the old one. On any failure the old file
// is left as it was, false is returned and `error` (when given) says what went wrong. A path
// that holds what no save may write through or rename over (PlaceNotWritable) is refused before
// anything is written.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Why the entry at `path` is no place for a save, as a clause for a message: a named pipe, a
// device, a socket or a folder there ("it is a named pipe"), or a link that leads to one ("it
// is a link to /dev/zero, a device") or to nothing ("it is a link to /home/a/x, which leads
// nowhere"). A save would replace the pipe or the device by a file, or create a file wherever
// the link points. Empty when `path` holds nothing, a regular file or a link to one.
QString PlaceNotWritable(const QString &path);

// Tarsel's own files (its settings files, the files of its data folder) behind a link. The
// link's target is the user's file as much as Tarsel's: it is written through only when this run
// read it through the link and accepted it as the file it should be. A target that was refused
// (a text of the user's, a file of another kind) stays as it is, byte for byte.

// Records that the file at `path` was read and accepted as Tarsel's own: a link there may be
// written through for as long as it leads to the same file.
void AcceptAsOwnFile(const QString &path);

// Why Tarsel's own file at `path` may not be written, as a clause for a message: what
// PlaceNotWritable says, or, for a link to a regular file that was not accepted in this run, "it
// is a link to /home/a/notes.txt, which Tarsel did not read as its own file". Empty when it may.
QString NotOwnFile(const QString &path);

// WriteFileAtomically for Tarsel's own file at `path`: refused, with `error` set to what
// NotOwnFile says, unless that is empty.
bool WriteOwnFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads a whole file; false with `error` set when it cannot be opened or read.
bool ReadWholeFile(const QString &path, QByteArray &bytes, QString *error = nullptr);
