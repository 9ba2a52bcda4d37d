#pragma once

#include <QByteArray>
#include <QString>

// Text files come in three encodings: the beam data in Mac Roman, the planning server's
// files in ISO Latin-1, everything else in UTF-8. None depends on the machine's locale.
QString DecodeMacRoman(const QByteArray &bytes);
QString DecodeLatin1(QByteArrayView bytes);
QString DecodeUtf8(const QByteArray &bytes);

// Splits decoded text into lines at CR LF, CR or LF, the way files from either platform end
// their lines. A final line ending does not add an empty last line.
QStringList SplitLines(const QString &text);
