#include "planimport/FtpListing.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>
#include <algorithm>

namespace {

// A listing line holds a name (at most 255 bytes on the servers' file systems) or a link and
// its target (a path of at most 4,096), after some sixty characters of columns: a longer line
// is no entry, and the bound keeps a hostile server's line from costing more than a glance.
constexpr qsizetype kMaxListLineLength = 8192;

// The names beyond ASCII that the latest listing naming them gave in UTF-8. The program runs
// on one thread.
QSet<QString> &Utf8Names()
{
    static QSet<QString> names;
    return names;
}

bool HasControl(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return true;
    }
    return false;
}

// The blanks that separate the columns: ASCII white space, as servers write it.
bool IsBlank(QChar ch)
{
    const char16_t c = ch.unicode();
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(QChar ch)
{
    return ch.unicode() >= u'0' && ch.unicode() <= u'9';
}

bool AllOf(QStringView text, bool (*test)(QChar))
{
    for (const QChar c : text)
        if (!test(c))
            return false;
    return !text.isEmpty();
}

bool IsTimeChar(QChar ch)
{
    return IsDigit(ch) || ch == u':';
}

// The name runs to the end of the line: a line feed inside it (a final one aside) makes the
// line no entry.
bool NameEndsTheLine(QStringView rest)
{
    const qsizetype feed = rest.indexOf(u'\n');
    return feed < 0 || feed == rest.size() - 1;
}

// The columns of a line: each a run of non-blanks, with where it ends.
struct Column
{
    QStringView text;
    qsizetype end = 0; // index just after the column in the line
};

// Up to `most` columns from `from` on, each read once: linear in the line.
std::vector<Column> Columns(const QString &line, qsizetype from, int most)
{
    std::vector<Column> columns;
    qsizetype i = from;
    while (int(columns.size()) < most) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        columns.push_back({QStringView(line).mid(start, i - start), i});
    }
    return columns;
}

// Unix: the mode column (its kind, then at least nine permission characters, then anything),
// links, owner, group (some servers leave it out), size, month, day, time or year, one blank,
// then the name, which may hold blanks.
bool ReadUnixLine(const QString &line, QChar &kind, QString &name)
{
    static const QString kinds = QStringLiteral("-dlbcps");
    static const QString permissions = QStringLiteral("-rwxsStTl@+.");
    if (line.isEmpty() || !kinds.contains(line[0]))
        return false;
    qsizetype i = 1;
    while (i < line.size() && permissions.contains(line[i]))
        ++i;
    if (i - 1 < 9)
        return false;
    while (i < line.size() && !IsBlank(line[i]))
        ++i;
    if (i == line.size())
        return false;
    const std::vector<Column> c = Columns(line, i, 7);
    // With the group the columns are links, owner, group, size, month, day, time; without it
    // the same less the group. The longer form is tried first.
    for (const int group : {1, 0}) {
        const size_t count = size_t(6 + group);
        if (c.size() < count)
            continue;
        const Column &time = c[count - 1];
        if (AllOf(c[0].text, IsDigit) && AllOf(c[2 + group].text, IsDigit) &&
            AllOf(c[4 + group].text, IsDigit) && AllOf(time.text, IsTimeChar) &&
            time.end < line.size()) {
            if (!NameEndsTheLine(QStringView(line).mid(time.end + 1)))
                return false;
            kind = line[0];
            name = line.mid(time.end + 1);
            return true;
        }
    }
    return false;
}

// DOS: date ("12-14-26" or "12-14-2026"), time ("10:00" with AM or PM or without), "<DIR>" or
// the size, then the name.
bool ReadDosLine(const QString &line, QChar &kind, QString &name)
{
    const qsizetype n = line.size();
    auto digitsAt = [&](qsizetype at, qsizetype count) {
        for (qsizetype k = at; k < at + count; ++k)
            if (k >= n || !IsDigit(line[k]))
                return false;
        return true;
    };
    auto skipBlanks = [&](qsizetype &at) {
        const qsizetype from = at;
        while (at < n && IsBlank(line[at]))
            ++at;
        return at > from;
    };
    if (!digitsAt(0, 2) || n < 8 || line[2] != u'-' || !digitsAt(3, 2) || line[5] != u'-' ||
        !digitsAt(6, 2))
        return false;
    qsizetype i = 8;
    if (digitsAt(i, 2))
        i += 2;
    if (!skipBlanks(i) || !digitsAt(i, 2) || i + 2 >= n || line[i + 2] != u':' ||
        !digitsAt(i + 3, 2))
        return false;
    i += 5;
    if (i + 1 < n && QStringLiteral("AaPp").contains(line[i]) &&
        (line[i + 1] == u'M' || line[i + 1] == u'm'))
        i += 2;
    if (!skipBlanks(i))
        return false;
    if (QStringView(line).mid(i).startsWith(u"<DIR>")) {
        kind = u'd';
        i += 5;
    } else {
        const qsizetype from = i;
        while (i < n && IsDigit(line[i]))
            ++i;
        if (i == from)
            return false;
        kind = u'-';
    }
    if (!skipBlanks(i) || !NameEndsTheLine(QStringView(line).mid(i)))
        return false;
    name = line.mid(i);
    return true;
}

} // namespace

FtpListEntry ParseDirListLine(const QString &line)
{
    FtpListEntry entry;
    if (line.size() > kMaxListLineLength)
        return entry;
    QString name;
    QChar kind;
    if (ReadUnixLine(line, kind, name)) {
        if (kind == u'l')
            name = name.section(QStringLiteral(" -> "), 0, 0);
    } else if (!ReadDosLine(line, kind, name)) {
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
    // Line by line in place: a listing of millions of short lines is never held as millions of
    // texts. CR, LF and CR LF all end a line; the empty line between CR and LF is passed over.
    const qsizetype n = listing.size();
    for (qsizetype start = 0, end = 0; start < n; start = end + 1) {
        end = start;
        while (end < n && listing[end] != '\r' && listing[end] != '\n')
            ++end;
        const QByteArrayView bytes(listing.constData() + start, end - start);
        if (bytes.isEmpty())
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QString line = utf8.decode(bytes);
        const bool isUtf8 = !utf8.hasError();
        if (!isUtf8)
            line = QString::fromLatin1(bytes);
        FtpListEntry entry = ParseDirListLine(line);
        if (!entry.isDir && !entry.isFile)
            continue;
        const bool ascii = std::all_of(entry.name.cbegin(), entry.name.cend(),
                                       [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            if (isUtf8)
                Utf8Names().insert(entry.name);
            else
                Utf8Names().remove(entry.name);
        }
        entries.push_back(entry);
    }
    return entries;
}

bool ListedInUtf8(const QString &name)
{
    return Utf8Names().contains(name);
}
