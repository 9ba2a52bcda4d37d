#include "planimport/FtpListing.h"

#include <QRegularExpression>

namespace {

bool HasControl(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return true;
    }
    return false;
}

} // namespace

FtpListEntry ParseDirListLine(const QString &line)
{
    // Unix: mode, links, owner, group, size, month, day, time or year, then the name (which may
    // hold blanks). Some servers leave out the group; both forms are read.
    static const QRegularExpression unixForm(QStringLiteral(
        R"(^([\-dlbcps])[\-rwxsStTl@+.]{9,}\S*\s+\d+\s+\S+\s+(?:\S+\s+)?\d+\s+\S+\s+\d+\s+[\d:]+\s(.*)$)"));
    static const QRegularExpression dosForm(QStringLiteral(
        R"(^\d\d-\d\d-\d\d(?:\d\d)?\s+\d\d:\d\d(?:[AaPp][Mm])?\s+(<DIR>|\d+)\s+(.*)$)"));
    FtpListEntry entry;
    QString name;
    QChar kind;
    if (const auto m = unixForm.match(line); m.hasMatch()) {
        kind = m.captured(1).at(0);
        name = m.captured(2);
        if (kind == u'l')
            name = name.section(QStringLiteral(" -> "), 0, 0);
    } else if (const auto d = dosForm.match(line); d.hasMatch()) {
        kind = d.captured(1) == QStringLiteral("<DIR>") ? u'd' : u'-';
        name = d.captured(2);
    } else {
        return entry;
    }
    name = name.trimmed();
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (name.isEmpty() || name == u"." || name == u".." || HasControl(name))
        return entry;
    entry.name = name;
    entry.isDir = kind == u'd';
    entry.isFile = kind == u'-';
    return entry;
}

std::vector<FtpListEntry> ParseDirList(const QByteArray &listing)
{
    std::vector<FtpListEntry> entries;
    QString text = QString::fromLatin1(listing);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        FtpListEntry entry = ParseDirListLine(line);
        if (entry.isDir || entry.isFile)
            entries.push_back(entry);
    }
    return entries;
}
