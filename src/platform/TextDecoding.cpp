#include "platform/TextDecoding.h"

#include <QStringList>
#include <cerrno>
#include <iconv.h>

QString DecodeMacRoman(const QByteArray &bytes)
{
    // Plain ASCII reads the same in every encoding; skip the converter for it.
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);

    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    out.resize(bytes.size() * 4 + 4);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        if (rc == size_t(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // Every byte is defined in Mac Roman; this only guards a damaged converter.
                ++in;
                --inLeft;
                if (outLeft >= 3) {
                    *outPtr++ = char(0xEF);
                    *outPtr++ = char(0xBF);
                    *outPtr++ = char(0xBD);
                    outLeft -= 3;
                }
            } else {
                break;
            }
        }
    }
    iconv_close(cd);
    out.resize(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString DecodeLatin1(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

QString DecodeUtf8(const QByteArray &bytes)
{
    // A view, not a copy: a patient file may be a hundred megabytes.
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    return QString::fromUtf8(body);
}

QStringList SplitLines(const QString &text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList lines = normalised.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
