#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file safely: the bytes go to a temporary file in the same folder, every write
// is checked, and only a complete file is renamed over the old one. On any failure the old file
// is left as it was, false is returned and `error` (when given) says what went wrong.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Reads a whole file; false with `error` set when it cannot be opened or read.
bool ReadWholeFile(const QString &path, QByteArray &bytes, QString *error = nullptr);
