/*
 * Checks a planning-server address and builds an ftp URL from a host, a folder and a file name.
 * ParseFtpHost gives back the trimmed address or sets `error`; BuildFtpUrl takes the host as given
 * and appends each folder segment and the file name, each percent-encoded by EncodeFtpSegment.
 */
#include "planimport/FtpAddress.h"

#include "planimport/FtpListing.h"
#include "platform/QuotedInput.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kHighestPort = 65535;

// Control characters are the C0 range below 0x20, DEL and the C1 range up to 0x9F.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The RFC 3986 unreserved set; any other byte is sent percent-encoded.
bool IsUnreserved(uchar b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
           b == '.' || b == '_' || b == '~';
}

} // namespace

std::optional<QString> ParseFtpHost(const QString &address, QString &error)
{
    const QString text = address.trimmed();
    if (text.isEmpty()) {
        error = QStringLiteral("No planning-server address is set in the preferences.");
        return std::nullopt;
    }
    // A name or IPv4 address, or an IPv6 address in brackets, then an optional port.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9](?:[A-Za-z0-9.\-]*[A-Za-z0-9])?)(?::(\d{1,5}))?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) {
        error = QStringLiteral("The planning-server address \"%1\" is not a host name with an "
                               "optional port.")
                    .arg(QuoteInput(text));
        return std::nullopt;
    }
    // The form allows up to five digits, so "host:99999" and "host:0" match it but are refused
    // here.
    if (match.hasCaptured(2)) {
        const int port = match.captured(2).toInt();
        if (port < 1 || port > kHighestPort) {
            error = QStringLiteral("The port of the planning-server address \"%1\" is not "
                                   "between 1 and 65535.")
                        .arg(QuoteInput(text));
            return std::nullopt;
        }
    }
    return text;
}

std::optional<QByteArray> EncodeFtpSegment(const QString &segment)
{
    // A name is sent in the bytes the server listed it with.
    const bool utf8 = ListedInUtf8(segment);
    const QByteArray bytes = utf8 ? segment.toUtf8() : QByteArray();
    QByteArray out;
    // A name listed in UTF-8 is encoded byte by byte, so "é" becomes "%C3%A9", and control bytes
    // pass. Otherwise each UTF-16 unit must fit in one byte and not be a control character, or the
    // segment is refused.
    for (qsizetype i = 0; i < (utf8 ? bytes.size() : segment.size()); ++i) {
        const char16_t c = utf8 ? char16_t(uchar(bytes[i])) : segment[i].unicode();
        if ((!utf8 && IsControl(c)) || c > 0xFF)
            return std::nullopt;
        const uchar b = uchar(c);
        if (IsUnreserved(b)) {
            out.append(char(b));
        } else {
            static const char hex[] = "0123456789ABCDEF";
            // Space (0x20) becomes "%20".
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
    return out;
}

std::optional<QByteArray> BuildFtpUrl(const QString &host, const QString &folder,
                                      const QString &fileName, QString &error)
{
    QByteArray url = "ftp://" + host.toLatin1() + "/";
    // Under the ftp URL scheme a leading "%2F" segment makes the path start at the server's root
    // rather than the login folder.
    if (folder.startsWith(u'/'))
        url += "%2F";
    // Empty segments are dropped, so "a//b/" gives "a/b/".
    for (const QString &segment : folder.split(u'/', Qt::SkipEmptyParts)) {
        const auto encoded = EncodeFtpSegment(segment);
        if (!encoded) {
            error = QStringLiteral("The server folder \"%1\" holds a character that cannot be "
                                   "sent to the server.")
                        .arg(QuoteInput(folder));
            return std::nullopt;
        }
        url += *encoded + "/";
    }
    if (!fileName.isEmpty()) {
        const auto encoded = EncodeFtpSegment(fileName);
        // A slash in the file name is refused outright, so the name stays a single segment.
        if (!encoded || fileName.contains(u'/')) {
            error = QStringLiteral("The file name \"%1\" cannot be sent to the server.")
                        .arg(QuoteInput(fileName));
            return std::nullopt;
        }
        url += *encoded;
    }
    return url;
}
