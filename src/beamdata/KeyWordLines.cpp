#include "beamdata/KeyWordLines.h"

#include "core/TreatmentUnitsState.h"
#include "platform/NumberParse.h"

#include <QStringView>
#include <algorithm>

namespace {

// The innermost live index scope; the program reads one file at a time, on one thread.
thread_local const KeyWordIndexScope *gInnermostScope = nullptr;

// The read window gBufferOffset..gBufferNumLines clipped to the lines that exist.
std::pair<qsizetype, qsizetype> ClippedWindow(const QStringList &lines)
{
    return {std::max<qsizetype>(gBufferOffset, 0),
            std::min<qsizetype>(gBufferNumLines, lines.size() - 1)};
}

// The first line of first..last whose keyword is `keyWord`, scanning line by line: the answer
// the index must give.
int32_t ScanForKeyWord(const QStringList &lines, const QString &keyWord, qsizetype first,
                       qsizetype last)
{
    for (qsizetype i = first; i <= last; ++i) {
        if (KeyWordMatches(lines[i], keyWord))
            return int32_t(i);
    }
    return -1;
}

// Calls `sink` with each unit of KeyWordIndex::FoldedKey(keyWord), in order; true when the
// keyword is all ASCII.
template <typename Sink> bool FoldKey(QStringView keyWord, Sink &&sink)
{
    char16_t last = 0;
    char16_t all = 0;
    for (const QChar c : keyWord) {
        const char16_t unit = c.unicode();
        all |= unit;
        if (unit < 0x80) {
            // ASCII folds to lower case and nothing else.
            sink(unit >= u'A' && unit <= u'Z' ? char32_t(unit + (u'a' - u'A')) : char32_t(unit));
        } else {
            char32_t codePoint = unit;
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                codePoint = QChar::surrogateToUcs4(last, unit);
            sink(char32_t(QChar::toCaseFolded(codePoint)));
        }
        last = unit;
    }
    return all < 0x80;
}

// FNV-1a over the folded units: keywords the comparison makes equal have equal hashes.
// `ascii` tells whether every unit of the keyword is ASCII.
uint64_t FoldedKeyHash(QStringView keyWord, bool &ascii)
{
    uint64_t hash = 14695981039346656037ull;
    ascii = FoldKey(keyWord, [&](char32_t unit) {
        hash ^= uint64_t(unit);
        hash *= 1099511628211ull;
    });
    return hash;
}

// The comparison KeyWordMatches makes, for keywords both known to be all ASCII: Qt's
// case-blind comparison then folds A-Z to a-z and leaves every other character alone.
bool AsciiKeysEqual(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        x = x >= u'A' && x <= u'Z' ? char16_t(x + (u'a' - u'A')) : x;
        y = y >= u'A' && y <= u'Z' ? char16_t(y + (u'a' - u'A')) : y;
        if (x != y)
            return false;
    }
    return true;
}

// Exact equality of two keyword texts, first by identity: a reader passes the same literal
// or the same built key again and again.
bool SameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Start and end (exclusive) of field `fieldNumber` (from 1) of `line`, found by scanning for
// TABs; start > end when the line has fewer fields.
std::pair<qsizetype, qsizetype> LineFieldBounds(QStringView line, int32_t fieldNumber)
{
    if (fieldNumber < 1)
        return {1, 0};
    qsizetype start = 0;
    for (int32_t n = 1; n < fieldNumber; ++n) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return {1, 0};
        start = tab + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    return {start, end < 0 ? line.size() : end};
}

} // namespace

bool KeyWordMatches(const QString &line, const QString &keyWord)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QStringView first = tab < 0 ? QStringView(line) : QStringView(line).left(tab);
    return first.compare(keyWord, Qt::CaseInsensitive) == 0;
}

QString KeyWordLineField(const QString &line, int32_t fieldNumber)
{
    const auto [start, end] = LineFieldBounds(line, fieldNumber);
    if (start > end)
        return QString();
    // mid, not a copy of a view: a whole line shares the list's text.
    return line.mid(start, end - start);
}

QStringView KeyWordLineFieldView(QStringView line, int32_t fieldNumber)
{
    const auto [start, end] = LineFieldBounds(line, fieldNumber);
    if (start > end)
        return QStringView();
    return line.mid(start, end - start);
}

int32_t FindKeyWordLine(const QStringList &lines, const QString &keyWord)
{
    const auto [first, last] = ClippedWindow(lines);
    if (first > last)
        return -1;
    if (const KeyWordIndex *index = KeyWordIndexScope::Find(lines))
        return index->FindLine(keyWord, first, last);
    return ScanForKeyWord(lines, keyWord, first, last);
}

QString GetKeyWordValue(const QStringList &lines, const QString &keyWord, int32_t fieldNumber)
{
    const int32_t line = FindKeyWordLine(lines, keyWord);
    if (line < 0)
        return QStringLiteral("0");
    return GetKeyWordLineField(lines, line, fieldNumber);
}

double GetKeyWordNumber(const QStringList &lines, const QString &keyWord, int32_t fieldNumber)
{
    // 0 is the value of the text "0" an absent keyword reads as.
    const auto [first, last] = ClippedWindow(lines);
    if (first > last)
        return 0.0;
    if (const KeyWordIndex *index = KeyWordIndexScope::Find(lines)) {
        const int32_t line = index->FindLine(keyWord, first, last);
        return line < 0 ? 0.0 : Val(index->FieldView(line, fieldNumber));
    }
    const int32_t line = ScanForKeyWord(lines, keyWord, first, last);
    return line < 0 ? 0.0 : Val(KeyWordLineFieldView(lines[line], fieldNumber));
}

double GetKeyWordLineNumber(const QStringList &lines, int32_t lineIndex, int32_t fieldNumber)
{
    if (lineIndex < 0 || lineIndex >= lines.size())
        return 0.0;
    if (const KeyWordIndex *index = KeyWordIndexScope::Find(lines))
        return Val(index->FieldView(lineIndex, fieldNumber));
    return Val(KeyWordLineFieldView(lines[lineIndex], fieldNumber));
}

int32_t GetKeyWordLineFieldCount(const QStringList &lines, int32_t lineIndex)
{
    if (lineIndex < 0 || lineIndex >= lines.size())
        return 0;
    if (const KeyWordIndex *index = KeyWordIndexScope::Find(lines))
        return index->FieldCount(lineIndex);
    return int32_t(std::min<qsizetype>(lines[lineIndex].count(QLatin1Char('\t')) + 1, INT32_MAX));
}

int32_t GetKeyWordLineIndex(const QStringList &lines, const QString &keyWord)
{
    if (const KeyWordIndex *index = KeyWordIndexScope::Find(lines))
        return index->FindLine(keyWord, 0, lines.size() - 1);
    return ScanForKeyWord(lines, keyWord, 0, lines.size() - 1);
}

QString GetKeyWordLineField(const QStringList &lines, int32_t lineIndex, int32_t fieldNumber)
{
    if (lineIndex < 0 || lineIndex >= lines.size())
        return QString();
    if (const KeyWordIndex *index = KeyWordIndexScope::Find(lines))
        return index->Field(lineIndex, fieldNumber);
    return KeyWordLineField(lines[lineIndex], fieldNumber);
}

std::u32string KeyWordIndex::FoldedKey(QStringView keyWord)
{
    std::u32string folded;
    FoldKey(keyWord, [&](char32_t unit) { folded.push_back(unit); });
    return folded;
}

KeyWordIndex::KeyWordIndex(const QStringList &indexedLines) : lines(indexedLines)
{
    const qsizetype count = lines.size();
    tabStart.reserve(size_t(count) + 1);
    keyedLines.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = lines[i];
        const size_t lineTabs = tabs.size();
        tabStart.push_back(qsizetype(lineTabs));
        const QChar *text = line.constData();
        const qsizetype size = line.size();
        for (qsizetype at = 0; at < size; ++at) {
            if (text[at] == u'\t')
                tabs.push_back(at);
        }
        const qsizetype keyEnd = tabs.size() > lineTabs ? tabs[lineTabs] : size;
        bool ascii = false;
        const uint64_t hash = FoldedKeyHash(QStringView(line).left(keyEnd), ascii);
        keyedLines.push_back({hash, i, ascii});
    }
    tabStart.push_back(qsizetype(tabs.size()));
    std::sort(keyedLines.begin(), keyedLines.end());
}

bool KeyWordIndex::Covers(const QStringList &other) const
{
    return other.constData() == lines.constData() && other.size() == lines.size();
}

int32_t KeyWordIndex::FindLine(const QString &keyWord, qsizetype first, qsizetype last) const
{
    // The same text (compared exactly) in the same window has the same answer.
    for (const Remembered &r : remembered) {
        if (r.first == first && r.last == last && SameText(r.key, keyWord))
            return r.line;
    }
    const int32_t line = FindLineAfresh(keyWord, first, last);
    remembered[nextRemembered] = Remembered{keyWord, first, last, line};
    nextRemembered = (nextRemembered + 1) % kRemembered;
    return line;
}

int32_t KeyWordIndex::FindLineAfresh(const QString &keyWord, qsizetype first, qsizetype last) const
{
    bool ascii = false;
    const uint64_t hash = FoldedKeyHash(keyWord, ascii);
    // The lines under this hash are in file order; the first inside the window whose keyword
    // the scan's comparison accepts is the first match.
    for (auto it =
             std::lower_bound(keyedLines.begin(), keyedLines.end(), KeyedLine{hash, first, false});
         it != keyedLines.end() && it->hash == hash && it->line <= last; ++it) {
        const auto [keyStart, keyEnd] = FieldBounds(int32_t(it->line), 1);
        const QStringView key = QStringView(lines[it->line]).mid(keyStart, keyEnd - keyStart);
        if (ascii && it->ascii ? AsciiKeysEqual(key, keyWord)
                               : key.compare(keyWord, Qt::CaseInsensitive) == 0)
            return int32_t(it->line);
    }
    return -1;
}

std::pair<qsizetype, qsizetype> KeyWordIndex::FieldBounds(int32_t lineIndex,
                                                          int32_t fieldNumber) const
{
    if (fieldNumber < 1 || lineIndex < 0 || lineIndex >= lines.size())
        return {1, 0};
    const size_t begin = size_t(tabStart[size_t(lineIndex)]);
    const size_t tabCount = size_t(tabStart[size_t(lineIndex) + 1]) - begin;
    const size_t before = size_t(fieldNumber) - 1; // TABs before the field
    if (before > tabCount)
        return {1, 0};
    const qsizetype start = before == 0 ? 0 : tabs[begin + before - 1] + 1;
    const qsizetype end = before == tabCount ? lines[lineIndex].size() : tabs[begin + before];
    return {start, end};
}

QString KeyWordIndex::Field(int32_t lineIndex, int32_t fieldNumber) const
{
    const auto [start, end] = FieldBounds(lineIndex, fieldNumber);
    if (start > end)
        return QString();
    // mid, not a copy of the view: a whole line shares the list's text, as the scan gives it.
    return lines[lineIndex].mid(start, end - start);
}

QStringView KeyWordIndex::FieldView(int32_t lineIndex, int32_t fieldNumber) const
{
    const auto [start, end] = FieldBounds(lineIndex, fieldNumber);
    if (start > end)
        return QStringView();
    return QStringView(lines[lineIndex]).mid(start, end - start);
}

int32_t KeyWordIndex::FieldCount(int32_t lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= lines.size())
        return 0;
    const qsizetype tabCount = tabStart[size_t(lineIndex) + 1] - tabStart[size_t(lineIndex)];
    return int32_t(std::min<qsizetype>(tabCount + 1, INT32_MAX));
}

KeyWordIndexScope::KeyWordIndexScope(const QStringList &lines)
    : index(lines), outer(gInnermostScope)
{
    gInnermostScope = this;
}

KeyWordIndexScope::~KeyWordIndexScope()
{
    gInnermostScope = outer;
}

const KeyWordIndex *KeyWordIndexScope::Find(const QStringList &lines)
{
    for (const KeyWordIndexScope *scope = gInnermostScope; scope; scope = scope->outer) {
        if (scope->index.Covers(lines))
            return &scope->index;
    }
    return nullptr;
}
