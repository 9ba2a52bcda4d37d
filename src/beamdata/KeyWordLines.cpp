#include "beamdata/KeyWordLines.h"

#include "core/Globals.h"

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

// KeyWordIndex::FoldedKey written into `folded`, reusing its storage; true when the keyword is
// all ASCII.
bool FoldKeyInto(QStringView keyWord, std::u32string &folded)
{
    folded.resize(size_t(keyWord.size()));
    char16_t last = 0;
    size_t at = 0;
    bool ascii = true;
    for (const QChar c : keyWord) {
        const char16_t unit = c.unicode();
        ascii = ascii && unit < 0x80;
        if (unit < 0x80) {
            // ASCII folds to lower case and nothing else.
            folded[at++] =
                unit >= u'A' && unit <= u'Z' ? char32_t(unit + (u'a' - u'A')) : char32_t(unit);
        } else {
            char32_t codePoint = unit;
            if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                codePoint = QChar::surrogateToUcs4(last, unit);
            folded[at++] = QChar::toCaseFolded(codePoint);
        }
        last = unit;
    }
    return ascii;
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
    if (fieldNumber < 1)
        return QString();
    qsizetype start = 0;
    for (int32_t n = 1; n < fieldNumber; ++n) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0)
            return QString();
        start = tab + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char('\t'), start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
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
    FoldKeyInto(keyWord, folded);
    return folded;
}

KeyWordIndex::KeyWordIndex(const QStringList &indexedLines) : lines(indexedLines)
{
    tabStart.reserve(size_t(lines.size()) + 1);
    asciiKey.reserve(size_t(lines.size()));
    // A saved patient holds millions of TABs: room for all of them at once.
    qsizetype tabCount = 0;
    for (const QString &line : lines)
        tabCount += line.count(QLatin1Char('\t'));
    tabs.reserve(size_t(tabCount));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        tabStart.push_back(qsizetype(tabs.size()));
        for (qsizetype at = line.indexOf(QLatin1Char('\t')); at >= 0;
             at = line.indexOf(QLatin1Char('\t'), at + 1))
            tabs.push_back(at);
        const qsizetype keyEnd =
            tabs.size() > size_t(tabStart.back()) ? tabs[size_t(tabStart.back())] : line.size();
        std::u32string folded;
        asciiKey.push_back(FoldKeyInto(QStringView(line).left(keyEnd), folded) ? 1 : 0);
        linesByKey[std::move(folded)].push_back(i);
    }
    tabStart.push_back(qsizetype(tabs.size()));
}

bool KeyWordIndex::Covers(const QStringList &other) const
{
    return other.constData() == lines.constData() && other.size() == lines.size();
}

int32_t KeyWordIndex::FindLine(const QString &keyWord, qsizetype first, qsizetype last) const
{
    // The same text (compared exactly) in the same window has the same answer.
    if (first == lastFirst && last == lastLast && keyWord == lastKey)
        return lastLine;
    lastLine = FindLineAfresh(keyWord, first, last);
    lastKey = keyWord;
    lastFirst = first;
    lastLast = last;
    return lastLine;
}

int32_t KeyWordIndex::FindLineAfresh(const QString &keyWord, qsizetype first, qsizetype last) const
{
    // Folded into one buffer kept from look-up to look-up: a look-up allocates nothing.
    thread_local std::u32string folded;
    const bool ascii = FoldKeyInto(keyWord, folded);
    const auto found = linesByKey.find(folded);
    if (found == linesByKey.end())
        return -1;
    const std::vector<qsizetype> &candidates = found->second;
    // The candidates are in file order; the first inside the window is the first match. Each
    // is confirmed with the comparison the scan makes, unless both keywords are ASCII: equal
    // ASCII foldings are then that comparison's answer already (it folds A-Z to a-z and leaves
    // every other ASCII character alone).
    for (auto it = std::lower_bound(candidates.begin(), candidates.end(), first);
         it != candidates.end() && *it <= last; ++it) {
        if ((ascii && asciiKey[size_t(*it)]) || KeyWordMatches(lines[*it], keyWord))
            return int32_t(*it);
    }
    return -1;
}

QString KeyWordIndex::Field(int32_t lineIndex, int32_t fieldNumber) const
{
    if (fieldNumber < 1 || lineIndex < 0 || lineIndex >= lines.size())
        return QString();
    const QString &line = lines[lineIndex];
    const size_t begin = size_t(tabStart[size_t(lineIndex)]);
    const size_t tabCount = size_t(tabStart[size_t(lineIndex) + 1]) - begin;
    const size_t before = size_t(fieldNumber) - 1; // TABs before the field
    if (before > tabCount)
        return QString();
    const qsizetype start = before == 0 ? 0 : tabs[begin + before - 1] + 1;
    if (before == tabCount)
        return line.mid(start);
    return line.mid(start, tabs[begin + before] - start);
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
