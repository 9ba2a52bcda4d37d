#include "beamdata/KeyWordLines.h"

#include "core/TreatmentUnitsState.h"
#include "platform/NumberParse.h"

#include <QStringView>
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Field 1 of a line: the text before its first TAB. A patient file's keywords run to tens of
// units: they are searched eight units at a time where the processor allows.
QStringView KeyOf(QStringView line)
{
    const char16_t *units = line.utf16();
    const qsizetype size = line.size();
    qsizetype tab = 0;
#if defined(__SSE2__)
    const __m128i tabs = _mm_set1_epi16(short(u'\t'));
    for (; tab + 8 <= size; tab += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + tab));
        // Two mask bits per unit.
        const uint32_t mask = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, tabs)));
        if (mask != 0)
            return line.first(tab + std::countr_zero(mask) / 2);
    }
#endif
    while (tab < size && units[tab] != u'\t')
        ++tab;
    return line.first(tab);
}

// One step of the keyword text's hash: a 64-bit word of four folded units mixed in.
uint64_t MixWord(uint64_t hash, uint64_t word)
{
    hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    return hash ^ (hash >> 29);
}

// The last step, which spreads every bit over the top bits that pick a bucket.
uint64_t FinishHash(uint64_t hash)
{
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 33);
}

// Four UTF-16 units of a word, each below 0x80, with A-Z made a-z: in each 16-bit lane, adding
// 0x3F sets bit 7 from 'A' up and adding 0x25 sets it from '[' up, so the lanes between get
// their bit 5 (the difference between the cases) set.
uint64_t LowerAsciiWord(uint64_t word)
{
    const uint64_t fromA = word + 0x003f003f003f003full;
    const uint64_t pastZ = word + 0x0025002500250025ull;
    const uint64_t upper = fromA & ~pastZ & 0x0080008000800080ull;
    return word | (upper >> 2);
}

// A hash of the keyword's folded units (FoldKey's, each cut to 16 bits), four units to a word:
// keywords the comparison makes equal have the same folded units, so the same hash. An
// all-ASCII keyword, the usual one, is folded a word at a time. `ascii` tells whether every
// unit of the keyword is ASCII.
uint64_t WordFoldedKeyHash(QStringView keyWord, bool &ascii)
{
    const qsizetype size = keyWord.size();
    const uint64_t seed = 0x243f6a8885a308d3ull ^ uint64_t(size);
    if constexpr (std::endian::native == std::endian::little) {
        const char16_t *units = keyWord.utf16();
        uint64_t hash = seed;
        uint64_t seen = 0;
        qsizetype at = 0;
        for (; at + 4 <= size; at += 4) {
            uint64_t word;
            std::memcpy(&word, units + at, sizeof word);
            seen |= word;
            hash = MixWord(hash, LowerAsciiWord(word));
        }
        if (at < size) {
            uint64_t word = 0;
            std::memcpy(&word, units + at, size_t(size - at) * sizeof(char16_t));
            seen |= word;
            hash = MixWord(hash, LowerAsciiWord(word));
        }
        if ((seen & 0xff80ff80ff80ff80ull) == 0) {
            ascii = true;
            return FinishHash(hash);
        }
    }
    // Unit by unit, packed in the order a little-endian word holds them.
    uint64_t hash = seed;
    uint64_t word = 0;
    int lanes = 0;
    ascii = FoldKey(keyWord, [&](char32_t unit) {
        word |= uint64_t(uint16_t(unit)) << (16 * lanes);
        if (++lanes == 4) {
            hash = MixWord(hash, word);
            word = 0;
            lanes = 0;
        }
    });
    if (lanes > 0)
        hash = MixWord(hash, word);
    return FinishHash(hash);
}

// Calls `lineBreak(position)` for every CR and LF of `text`, in order. The text of a patient
// file is megabytes long: it is searched sixteen units at a time where the processor allows.
template <typename Sink> void ForEachLineBreak(QStringView text, Sink &&lineBreak)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    for (; at + 16 <= size; at += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at + 8));
        const __m128i hitsA = _mm_or_si128(_mm_cmpeq_epi16(a, lf), _mm_cmpeq_epi16(a, cr));
        const __m128i hitsB = _mm_or_si128(_mm_cmpeq_epi16(b, lf), _mm_cmpeq_epi16(b, cr));
        // Two mask bits per unit.
        uint32_t mask =
            uint32_t(_mm_movemask_epi8(hitsA)) | (uint32_t(_mm_movemask_epi8(hitsB)) << 16);
        while (mask != 0) {
            const int bit = std::countr_zero(mask);
            lineBreak(at + bit / 2);
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; at < size; ++at) {
        if (units[at] == u'\n' || units[at] == u'\r')
            lineBreak(at);
    }
}

// The first CR or LF of `text` at or after `from`; the text's size when there is none. A line
// of a crossing table runs to thousands of units: it is searched many units at a time where
// the processor allows.
qsizetype FirstLineBreak(QStringView text, qsizetype from)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    auto breaks = [&](qsizetype from) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + from));
        return _mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, cr));
    };
    // Thirty-two units a step while none is a line break, then eight at a time to find it.
    for (; at + 32 <= size; at += 32) {
        const __m128i any = _mm_or_si128(_mm_or_si128(breaks(at), breaks(at + 8)),
                                         _mm_or_si128(breaks(at + 16), breaks(at + 24)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; at + 8 <= size; at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(chunk, lf), _mm_cmpeq_epi16(chunk, cr));
        // Two mask bits per unit.
        const uint32_t mask = uint32_t(_mm_movemask_epi8(hits));
        if (mask != 0)
            return at + std::countr_zero(mask) / 2;
    }
#endif
    for (; at < size; ++at) {
        if (units[at] == u'\n' || units[at] == u'\r')
            return at;
    }
    return size;
}

} // namespace

double KeyWordFieldNumber(QStringView field)
{
    // At most 15 digits: the integer is exact in a double, as the parser's correctly rounded
    // reading of the same digits is.
    const qsizetype size = field.size();
    if (size == 0 || size > 15)
        return Val(field);
    uint64_t value = 0;
    for (const QChar c : field) {
        const char16_t unit = c.unicode();
        if (unit < u'0' || unit > u'9')
            return Val(field);
        value = value * 10 + uint64_t(unit - u'0');
    }
    return double(value);
}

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

KeyWordIndex::KeyWordIndex(const QStringList &indexedLines, std::vector<int32_t> numbers)
    : lines(indexedLines), lineNumbers(std::move(numbers))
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
        keyedLines.push_back({hash, int32_t(i), ascii});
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
    for (auto it = std::lower_bound(keyedLines.begin(), keyedLines.end(),
                                    KeyedLine{hash, int32_t(first), false});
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

int32_t KeyWordIndex::LineNumber(int32_t lineIndex) const
{
    if (lineIndex >= 0 && size_t(lineIndex) < lineNumbers.size())
        return lineNumbers[size_t(lineIndex)];
    return lineIndex + 1;
}

qsizetype KeyWordIndex::HeldBytes() const
{
    // A line's text is one block of the heap: Qt's header, the characters and their
    // terminator, rounded as the allocator rounds it (in steps of 16 bytes with 8 of its own,
    // never less than 32). An empty line shares Qt's one empty text.
    auto block = [](qsizetype requested) {
        return std::max<qsizetype>(32, (requested + 8 + 15) / 16 * 16);
    };
    qsizetype bytes = qsizetype(sizeof(QString)) * lines.capacity();
    for (const QString &line : lines) {
        if (line.capacity() > 0)
            bytes += block(qsizetype(sizeof(QArrayData)) +
                           qsizetype(sizeof(QChar)) * (line.capacity() + 1));
    }
    return bytes + qsizetype(sizeof(KeyedLine) * keyedLines.capacity() +
                             sizeof(qsizetype) * (tabs.capacity() + tabStart.capacity()) +
                             sizeof(int32_t) * lineNumbers.capacity());
}

KeyWordIndexScope::KeyWordIndexScope(const QStringList &lines, std::vector<int32_t> lineNumbers)
    : index(lines, std::move(lineNumbers)), outer(gInnermostScope)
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

KeyWordText::KeyWordText(QString wholeText) : text(std::move(wholeText))
{
    const QStringView all(text);
    const qsizetype size = all.size();
    qsizetype start = 0;
    // The LF of a CR LF ends nothing: its line ended at the CR.
    qsizetype lfOfCrLf = -1;
    // An indexed line needs a keyword of kMinIndexedKey units and a line break: room for
    // every entry the text can have, given back once the lines are counted.
    keyedLines.reserve(size_t(size / (kMinIndexedKey + 1) + 1));
    auto addLine = [&](qsizetype end) {
        if (lineCount % kStride == 0)
            strideStarts.push_back(start);
        AddKeyedLine(all.sliced(start, end - start), lineCount);
        ++lineCount;
    };
    ForEachLineBreak(all, [&](qsizetype at) {
        if (at == lfOfCrLf) {
            start = at + 1;
            return;
        }
        addLine(at);
        start = at + 1;
        if (all[at] == u'\r' && at + 1 < size && all[at + 1] == u'\n')
            lfOfCrLf = at + 1;
    });
    // The text after the last line break is a line unless it is empty.
    if (start < size)
        addLine(size);
    strideStarts.shrink_to_fit();
    keyedLines.shrink_to_fit();
}

KeyWordText::KeyWordText(const QStringList &lines) : givenLines(true)
{
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 1;
    text.reserve(total);
    givenSpans.reserve(size_t(lines.size()));
    keyedLines.reserve(size_t(std::count_if(
        lines.begin(), lines.end(), [](const QString &line) { return HasIndexedKey(line); })));
    for (const QString &line : lines) {
        givenSpans.push_back({text.size(), line.size()});
        text += line;
        text += u'\n';
        AddKeyedLine(line, lineCount);
        ++lineCount;
    }
}

bool KeyWordText::HasIndexedKey(QStringView line)
{
    if (line.size() < kMinIndexedKey)
        return false;
    for (qsizetype at = 0; at < kMinIndexedKey; ++at) {
        if (line[at] == u'\t')
            return false;
    }
    return true;
}

void KeyWordText::AddKeyedLine(QStringView line, qsizetype lineIndex)
{
    // A keyword of kMinIndexedKey units or more is what HasIndexedKey asks for.
    const QStringView key = KeyOf(line);
    if (key.size() < kMinIndexedKey)
        return;
    bool ascii = false;
    const uint64_t hash = WordFoldedKeyHash(key, ascii);
    keyedLines.push_back({uint32_t(hash >> 32), int32_t(lineIndex)});
}

qsizetype KeyWordText::LineEnd(qsizetype start) const
{
    return FirstLineBreak(text, start);
}

qsizetype KeyWordText::AfterLineBreak(qsizetype end) const
{
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
        return end + 2;
    return end + 1;
}

QStringView KeyWordText::Line(qsizetype lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= size())
        return QStringView();
    if (givenLines) {
        const LineSpan span = givenSpans[size_t(lineIndex)];
        return QStringView(text.constData() + span.start, span.length);
    }
    if (lineIndex != cursorLine) {
        qsizetype line = lineIndex / kStride * kStride;
        qsizetype start = strideStarts[size_t(lineIndex / kStride)];
        if (cursorLine >= line && cursorLine < lineIndex) {
            // The cursor's line is known to its end: the walk starts after it.
            line = cursorLine + 1;
            start = AfterLineBreak(cursorSpan.start + cursorSpan.length);
        }
        for (; line < lineIndex; ++line)
            start = AfterLineBreak(LineEnd(start));
        cursorLine = lineIndex;
        cursorSpan = {start, LineEnd(start) - start};
    }
    return QStringView(text.constData() + cursorSpan.start, cursorSpan.length);
}

void KeyWordText::KeepFirstLines(qsizetype count)
{
    if (count >= 0 && count < size()) {
        lineCount = count;
        if (givenLines)
            givenSpans.resize(size_t(count));
        else
            strideStarts.resize(size_t((count + kStride - 1) / kStride));
        if (cursorLine >= count)
            cursorLine = -1;
        // The entries of the lines kept keep their order; an index made before stays true for
        // them, as no line kept has a line dropped before it.
        std::erase_if(keyedLines, [count](const KeyedLine &entry) { return entry.line >= count; });
        keyedLines.shrink_to_fit();
        if (indexed) {
            std::fill(buckets.begin(), buckets.end(), 0);
            for (const KeyedLine &entry : keyedLines)
                ++buckets[size_t(entry.hash >> bucketShift) + 1];
            for (size_t b = 0; b + 1 < buckets.size(); ++b)
                buckets[b + 1] += buckets[b];
            firstOfHash.resize(size_t(count));
            firstOfHash.shrink_to_fit();
        }
    }
    lastFound = -1;
}

qsizetype KeyWordText::HeldBytes() const
{
    return qsizetype(sizeof(QChar)) * text.capacity() +
           qsizetype(sizeof(qsizetype) * strideStarts.capacity() +
                     sizeof(LineSpan) * givenSpans.capacity() +
                     sizeof(KeyedLine) * keyedLines.capacity() +
                     sizeof(uint32_t) * buckets.capacity() + firstOfHash.capacity() / 8);
}

void KeyWordText::MakeIndex() const
{
    indexed = true;
    const size_t count = size_t(size());
    firstOfHash.assign(count, false);
    // Each keyed line's hash was taken as the text was split, in line order: no walk over
    // the lines again.
    // Buckets by the hash's top bits, about eight lines a bucket.
    const size_t keyed = keyedLines.size();
    int bits = 1;
    while (bits < 28 && (size_t(8) << bits) < keyed)
        ++bits;
    bucketShift = 32 - bits;
    const size_t bucketCount = size_t(1) << bits;
    buckets.assign(bucketCount + 1, 0);
    for (const KeyedLine &entry : keyedLines)
        ++buckets[size_t(entry.hash >> bucketShift) + 1];
    for (size_t b = 0; b < bucketCount; ++b)
        buckets[b + 1] += buckets[b];
    // Each entry moved into its bucket in place (a sort of the whole index would cost more
    // than the rest of the read), then each bucket ordered by hash and the lines of one hash
    // in file order.
    std::vector<uint32_t> next(buckets.begin(), buckets.end() - 1);
    for (size_t b = 0; b < bucketCount; ++b) {
        while (next[b] < buckets[b + 1]) {
            KeyedLine entry = keyedLines[next[b]];
            size_t home = size_t(entry.hash >> bucketShift);
            while (home != b) {
                std::swap(entry, keyedLines[next[home]++]);
                home = size_t(entry.hash >> bucketShift);
            }
            keyedLines[next[b]++] = entry;
        }
    }
    next = {};
    for (size_t b = 0; b < bucketCount; ++b) {
        std::sort(keyedLines.begin() + buckets[b], keyedLines.begin() + buckets[b + 1],
                  [](const KeyedLine &a, const KeyedLine &z) {
                      return a.hash != z.hash ? a.hash < z.hash : a.line < z.line;
                  });
    }
    for (size_t k = 0; k < keyed; ++k) {
        if (k == 0 || keyedLines[k].hash != keyedLines[k - 1].hash)
            firstOfHash[size_t(keyedLines[k].line)] = true;
    }
}

int32_t KeyWordText::FindLine(QStringView keyWord, qsizetype first, qsizetype last) const
{
    first = std::max<qsizetype>(first, 0);
    last = std::min<qsizetype>(last, size() - 1);
    if (first > last)
        return -1;
    // Only lines whose keyword is long enough are indexed.
    if (keyWord.size() < kMinIndexedKey)
        return FindShortKeyWord(keyWord, first, last);
    if (!indexed)
        MakeIndex();
    // A reader asks for a section's keys in the order they were written: the line after the
    // last one found is tried first. It is the answer when its keyword is `keyWord` exactly and
    // no line before it has a keyword of the same hash, so none has the same keyword.
    // Its keyword is `keyWord` when the line's first TAB (or its end) comes right after the
    // units of `keyWord`, unit for unit the same.
    const qsizetype next = lastFound + 1;
    if (next >= first && next <= last && firstOfHash[size_t(next)]) {
        const QStringView key = KeyOf(Line(next));
        const qsizetype length = keyWord.size();
        if (key.size() == length &&
            std::memcmp(key.data(), keyWord.data(), size_t(length) * sizeof(QChar)) == 0) {
            lastFound = next;
            return int32_t(next);
        }
    }
    const int32_t found = FindLineByHash(keyWord, first, last);
    if (found >= 0)
        lastFound = found;
    return found;
}

int32_t KeyWordText::FindShortKeyWord(QStringView keyWord, qsizetype first, qsizetype last) const
{
    for (qsizetype i = first; i <= last; ++i) {
        // Texts of different lengths are never equal without regard to case.
        const QStringView key = KeyOf(Line(i));
        if (key.size() == keyWord.size() && key.compare(keyWord, Qt::CaseInsensitive) == 0) {
            lastFound = i;
            return int32_t(i);
        }
    }
    return -1;
}

int32_t KeyWordText::FindLineByHash(QStringView keyWord, qsizetype first, qsizetype last) const
{
    bool ascii = false;
    const uint32_t hash = uint32_t(WordFoldedKeyHash(keyWord, ascii) >> 32);
    const size_t bucket = size_t(hash >> bucketShift);
    const auto begin = keyedLines.begin() + buckets[bucket];
    const auto end = keyedLines.begin() + buckets[bucket + 1];
    // The bucket's lines of this hash lie together in file order; the first inside the window
    // whose keyword the scan's comparison accepts is the first match.
    auto it = std::lower_bound(
        begin, end, std::pair<uint32_t, qsizetype>(hash, first),
        [](const KeyedLine &entry, const std::pair<uint32_t, qsizetype> &at) {
            return entry.hash != at.first ? entry.hash < at.first : entry.line < at.second;
        });
    for (; it != end && it->hash == hash && it->line <= last; ++it) {
        // Texts of different lengths are never equal without regard to case; a key written
        // in the very case asked for (the usual file) needs no folding.
        const QStringView key = KeyOf(Line(it->line));
        if (key.size() != keyWord.size())
            continue;
        if (std::memcmp(key.data(), keyWord.data(), size_t(key.size()) * sizeof(QChar)) == 0)
            return it->line;
        const bool keyAscii =
            std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii && keyAscii ? AsciiKeysEqual(key, keyWord)
                              : key.compare(keyWord, Qt::CaseInsensitive) == 0)
            return it->line;
    }
    return -1;
}

QStringView KeyWordText::FieldView(int32_t lineIndex, int32_t fieldNumber) const
{
    if (lineIndex < 0 || lineIndex >= size() || fieldNumber < 1)
        return QStringView();
    KeyWordFieldWalk walk(Line(lineIndex));
    QStringView field;
    if (!walk.Skip(fieldNumber - 1) || !walk.Next(field))
        return QStringView();
    return field;
}

int32_t FindKeyWordLine(const KeyWordText &lines, QStringView keyWord)
{
    return lines.FindLine(keyWord, gBufferOffset, gBufferNumLines);
}

namespace {

// Field `fieldNumber` of a line a look-up found for a keyword of `keyLength` units: the line's
// keyword has that same length (texts of different lengths never compare equal), so the fields
// after it are found without scanning it again. The same view as KeyWordText::FieldView.
QStringView FieldAfterKey(QStringView line, qsizetype keyLength, int32_t fieldNumber)
{
    if (fieldNumber < 1)
        return QStringView();
    if (fieldNumber == 1)
        return line.first(keyLength);
    if (line.size() == keyLength) // no TAB: the keyword is the line's only field
        return QStringView();
    KeyWordFieldWalk walk(line.sliced(keyLength + 1));
    QStringView field;
    if (!walk.Skip(fieldNumber - 2) || !walk.Next(field))
        return QStringView();
    return field;
}

} // namespace

bool FindKeyWordValue(const KeyWordText &lines, QStringView keyWord, int32_t fieldNumber,
                      QStringView &value)
{
    const int32_t line = FindKeyWordLine(lines, keyWord);
    if (line < 0) {
        value = QStringView();
        return false;
    }
    value = FieldAfterKey(lines.Line(line), keyWord.size(), fieldNumber);
    return true;
}

QStringView GetKeyWordValueView(const KeyWordText &lines, QStringView keyWord, int32_t fieldNumber)
{
    QStringView value;
    return FindKeyWordValue(lines, keyWord, fieldNumber, value) ? value : QStringView(u"0");
}

double GetKeyWordNumber(const KeyWordText &lines, QStringView keyWord, int32_t fieldNumber)
{
    // 0 is the value of the text "0" an absent keyword reads as.
    const int32_t line = FindKeyWordLine(lines, keyWord);
    return line < 0
               ? 0.0
               : KeyWordFieldNumber(FieldAfterKey(lines.Line(line), keyWord.size(), fieldNumber));
}

int32_t GetKeyWordLineIndex(const KeyWordText &lines, QStringView keyWord)
{
    return lines.FindLine(keyWord, 0, lines.size() - 1);
}

bool KeyWordFieldWalk::Next(QStringView &field)
{
    if (done) {
        field = QStringView();
        return false;
    }
    // Fields are short: a plain loop finds the TAB sooner than a vectorised search starts.
    const QChar *chars = rest.data();
    const qsizetype size = rest.size();
    qsizetype tab = 0;
    while (tab < size && chars[tab] != u'\t')
        ++tab;
    if (tab == size) {
        field = rest;
        done = true;
    } else {
        field = QStringView(chars, tab);
        rest = QStringView(chars + tab + 1, size - tab - 1);
    }
    return true;
}

bool KeyWordFieldWalk::Skip(int32_t count)
{
    QStringView field;
    for (int32_t n = 0; n < count; ++n) {
        if (!Next(field))
            return false;
    }
    return true;
}
