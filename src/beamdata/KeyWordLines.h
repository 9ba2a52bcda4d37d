#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Keyword lines: every beam-data file, table file and patient file is held as a list of lines
// (line 0 first, without line breaks; a beam-data file's list leaves out its blank lines, which
// no look-up asks for) and queried by keyword. A line is split into fields at
// each TAB, numbered from 1; field 1 is the keyword. Keywords compare as whole texts without
// regard to letter case and nothing is trimmed. The first matching line wins.
//
// GetKeyWordValue searches only the read window gBufferOffset..gBufferNumLines (inclusive line
// indices, core/Globals.h), which each reader sets before its first look-up.
//
// A reader makes its look-ups linear in the size of its file by indexing the lines once, with a
// KeyWordIndexScope around the whole read: while the scope lives, every look-up below in that
// same list is answered from the index, with exactly the results of a scan of the lines.

// Field `fieldNumber` of the first line of the read window whose keyword is `keyWord`: the
// empty text when that line has fewer fields, the text "0" when no line of the window has the
// keyword. The window is clipped to the lines that exist, so a window reaching past the end of
// the list can never read outside it.
QString GetKeyWordValue(const QStringList &lines, const QString &keyWord, int32_t fieldNumber);

// Index of the first line of the read window (as GetKeyWordValue clips it) whose keyword is
// `keyWord`; -1 when there is none.
int32_t FindKeyWordLine(const QStringList &lines, const QString &keyWord);

// Index of the first line of the whole list (the read window is ignored) whose keyword is
// `keyWord`; -1 when there is none.
int32_t GetKeyWordLineIndex(const QStringList &lines, const QString &keyWord);

// Field `fieldNumber` (from 1) of line `lineIndex` of `lines`; the empty text when the line has
// fewer fields or does not exist.
QString GetKeyWordLineField(const QStringList &lines, int32_t lineIndex, int32_t fieldNumber);

// True when field 1 of `line` equals `keyWord` without regard to letter case.
bool KeyWordMatches(const QString &line, const QString &keyWord);

// Field `fieldNumber` (from 1) of `line`; the empty text when the line has fewer fields.
QString KeyWordLineField(const QString &line, int32_t fieldNumber);
QStringView KeyWordLineFieldView(QStringView line, int32_t fieldNumber);

// The number of fields of line `lineIndex` (its TABs plus one; 1 for an empty line); 0 for a
// line that does not exist.
int32_t GetKeyWordLineFieldCount(const QStringList &lines, int32_t lineIndex);

// Val(GetKeyWordValue(lines, keyWord, fieldNumber)), read straight from the line: a table cell
// costs no text of its own.
double GetKeyWordNumber(const QStringList &lines, const QString &keyWord, int32_t fieldNumber);

// Val(GetKeyWordLineField(lines, lineIndex, fieldNumber)): 0 for a line index of -1, which
// FindKeyWordLine gives for an absent keyword, as GetKeyWordNumber reads that keyword.
double GetKeyWordLineNumber(const QStringList &lines, int32_t lineIndex, int32_t fieldNumber);

// The keyword lines of one list, indexed once: the lines of each keyword in file order, and
// where each line's fields start. Holds a shared copy of the list, so the indexed text cannot
// change under it (a caller that edits its own list gets a new copy, which is not indexed).
class KeyWordIndex
{
public:
    // `lineNumbers`, when given, holds the number in its file (from 1) of each line of `lines`:
    // a list that leaves out some lines of its file still names each line as an editor shows
    // it. Without it line i is line i + 1 of its file.
    explicit KeyWordIndex(const QStringList &lines, std::vector<int32_t> lineNumbers = {});

    // True when `lines` is the very list this index was built on (the same shared text).
    bool Covers(const QStringList &lines) const;

    // First line in first..last (inclusive, already clipped by the caller) whose keyword is
    // `keyWord`; -1 when there is none.
    int32_t FindLine(const QString &keyWord, qsizetype first, qsizetype last) const;

    // Field `fieldNumber` (from 1) of line `lineIndex`, as KeyWordLineField gives it.
    QString Field(int32_t lineIndex, int32_t fieldNumber) const;
    // The same field as a view into the indexed line; empty when Field is empty.
    QStringView FieldView(int32_t lineIndex, int32_t fieldNumber) const;
    // The number of fields of line `lineIndex`, as GetKeyWordLineFieldCount gives it.
    int32_t FieldCount(int32_t lineIndex) const;
    // The number in its file (from 1) of line `lineIndex` of the list.
    int32_t LineNumber(int32_t lineIndex) const;

    // The bytes the list and its index hold: each line's text and its place in the list, and
    // every structure of the index.
    qsizetype HeldBytes() const;

    // The keyword in the form under which KeyWordMatches' comparison makes two keywords equal:
    // each UTF-16 unit case-folded, a low surrogate after a high one folded as the pair's code
    // point (the comparison Qt makes for Qt::CaseInsensitive).
    static std::u32string FoldedKey(QStringView keyWord);

private:
    int32_t FindLineAfresh(const QString &keyWord, qsizetype first, qsizetype last) const;
    // Start and end (exclusive) of a field within its line; start > end when there is none.
    std::pair<qsizetype, qsizetype> FieldBounds(int32_t lineIndex, int32_t fieldNumber) const;

    // Const, so no access can detach it from the caller's list.
    const QStringList lines;
    // Each line under the hash of its folded keyword, ordered by hash and then by line: the
    // lines that may carry a keyword lie together in file order. Equal hashes are confirmed
    // with the scan's own comparison, so a collision never joins two keywords.
    struct KeyedLine
    {
        uint64_t hash;
        int32_t line;
        bool ascii; // the line's keyword is all ASCII
        friend bool operator<(const KeyedLine &a, const KeyedLine &b)
        {
            return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
        }
    };
    std::vector<KeyedLine> keyedLines;
    // TAB positions of every line, line after line; line i's are tabs[tabStart[i]] up to
    // tabs[tabStart[i + 1]] (exclusive).
    std::vector<qsizetype> tabs;
    std::vector<qsizetype> tabStart;
    // Empty when line i is line i + 1 of its file.
    std::vector<int32_t> lineNumbers;
    // The last few look-ups and their answers: a table's cells are read one after another,
    // a row at a time, each by the keyword of its row, or a column at a time across a few
    // rows. An answer depends on nothing else (the list is fixed).
    struct Remembered
    {
        QString key;
        qsizetype first = -1, last = -2;
        int32_t line = -1;
    };
    static constexpr size_t kRemembered = 4;
    mutable Remembered remembered[kRemembered];
    mutable size_t nextRemembered = 0;
};

// Installs an index of `lines` for the look-ups of one read and removes it when it ends; scopes
// nest (the inner one answers for its own list, the outer one for its list again afterwards).
class KeyWordIndexScope
{
public:
    // `lineNumbers` as KeyWordIndex takes them.
    explicit KeyWordIndexScope(const QStringList &lines, std::vector<int32_t> lineNumbers = {});
    ~KeyWordIndexScope();
    KeyWordIndexScope(const KeyWordIndexScope &) = delete;
    KeyWordIndexScope &operator=(const KeyWordIndexScope &) = delete;

    // The index of the innermost live scope built on `lines`; null when there is none.
    static const KeyWordIndex *Find(const QStringList &lines);

private:
    KeyWordIndex index;
    const KeyWordIndexScope *outer;
};

// The lines of one keyword file held as one text, each line a view into it: splitting the
// text copies nothing, each line's keyword is hashed as the text is split, and the keyword
// index is ordered once, on the first look-up, from the keywords alone (a line's other fields
// are found only when a reader asks for them). Answers
// every look-up exactly as the functions above answer it on the same lines in a QStringList.
class KeyWordText
{
public:
    KeyWordText() = default;
    // `text` split into lines as SplitLines splits it: a line ends at CR LF, CR or LF, and the
    // empty line after a last line break is not a line.
    explicit KeyWordText(QString text);
    // The lines as given, each kept whole (a line break inside one stays inside it).
    explicit KeyWordText(const QStringList &lines);
    KeyWordText(const KeyWordText &) = delete;
    KeyWordText &operator=(const KeyWordText &) = delete;

    qsizetype size() const { return lineCount; }
    bool isEmpty() const { return lineCount == 0; }
    // Line `lineIndex` (0 first); a null view for a line that does not exist.
    QStringView Line(qsizetype lineIndex) const;
    // Drops every line from `count` on, as if the text ended there; an index made before
    // keeps only the lines kept.
    void KeepFirstLines(qsizetype count);

    // First line in first..last (inclusive; clipped to the lines that exist) whose keyword is
    // `keyWord` as KeyWordMatches compares it; -1 when there is none.
    int32_t FindLine(QStringView keyWord, qsizetype first, qsizetype last) const;
    // Field `fieldNumber` (from 1) of line `lineIndex`, as KeyWordLineFieldView gives it; a
    // null view when the line has fewer fields or does not exist.
    QStringView FieldView(int32_t lineIndex, int32_t fieldNumber) const;

    // The bytes the text holds: its characters and every structure kept beside them, the index
    // included once a look-up has made it. Blank lines add nothing but their characters, and
    // a line of a few characters adds less than its characters do.
    qsizetype HeldBytes() const;

private:
    struct LineSpan
    {
        qsizetype start;
        qsizetype length;
    };
    // A line with a keyword, under the top half of its keyword's hash.
    struct KeyedLine
    {
        uint32_t hash;
        int32_t line;
    };
    // Every kStride-th line's start is kept; the lines between are found from there by their
    // line breaks, so the text costs a fraction of a byte per line beyond its characters.
    static constexpr qsizetype kStride = 16;
    void MakeIndex() const;
    int32_t FindLineByHash(QStringView keyWord, qsizetype first, qsizetype last) const;
    // Keywords shorter than this are left out of the index: the entry of a line of a few
    // characters would cost more than its characters do. Readers ask for longer keywords; a
    // short one (the empty keyword among them) is found by a scan of the window.
    static constexpr qsizetype kMinIndexedKey = 4;
    // True when the keyword of `line` is kMinIndexedKey units or longer.
    static bool HasIndexedKey(QStringView line);
    // Adds the entry of line `lineIndex`, `line`, to keyedLines when it HasIndexedKey.
    void AddKeyedLine(QStringView line, qsizetype lineIndex);
    // The first line of first..last whose keyword is `keyWord`, which is shorter than
    // kMinIndexedKey, line by line.
    int32_t FindShortKeyWord(QStringView keyWord, qsizetype first, qsizetype last) const;
    // The end of the line that starts at `start`, and the start of the line after the line
    // that ends at `end`.
    qsizetype LineEnd(qsizetype start) const;
    qsizetype AfterLineBreak(qsizetype end) const;

    QString text;
    qsizetype lineCount = 0;
    std::vector<qsizetype> strideStarts;
    // Lines given one by one may hold a line break of their own: their spans are kept whole.
    bool givenLines = false;
    std::vector<LineSpan> givenSpans;
    // The last line found, so lines read in order are each walked once.
    mutable qsizetype cursorLine = -1;
    mutable LineSpan cursorSpan{0, 0};
    // Each line that has a keyword, in line order as the text is split, and once indexed
    // ordered by hash and then by line; `buckets[b]` is the
    // first entry whose hash's top bits are b or more, so a look-up reads only the few entries
    // of its own bucket. A line whose keyword is shorter than kMinIndexedKey (a blank line among
    // them) has no entry.
    mutable std::vector<KeyedLine> keyedLines;
    mutable std::vector<uint32_t> buckets;
    mutable int bucketShift = 32;
    // Per line: no line before it has a keyword of the same hash.
    mutable std::vector<bool> firstOfHash;
    mutable bool indexed = false;
    // The line of the last look-up that found one; -1 before the first.
    mutable qsizetype lastFound = -1;
};

// The look-ups above on a KeyWordText, in the read window gBufferOffset..gBufferNumLines:
// FindKeyWordLine, GetKeyWordValue (as a view: the text "0" for an absent keyword),
// GetKeyWordNumber and GetKeyWordLineIndex (the whole text).
int32_t FindKeyWordLine(const KeyWordText &lines, QStringView keyWord);
// Field `fieldNumber` of the keyword's line in the read window, as GetKeyWordValueView gives it;
// false, with `value` null, when no line of the window has the keyword: a reader that must tell
// an absent line from one holding the text "0" asks this.
bool FindKeyWordValue(const KeyWordText &lines, QStringView keyWord, int32_t fieldNumber,
                      QStringView &value);
QStringView GetKeyWordValueView(const KeyWordText &lines, QStringView keyWord, int32_t fieldNumber);
double GetKeyWordNumber(const KeyWordText &lines, QStringView keyWord, int32_t fieldNumber);
int32_t GetKeyWordLineIndex(const KeyWordText &lines, QStringView keyWord);

// Val(field), with a field of nothing but digits (a count, an index, a pixel: most numbers of
// a patient file) read without the general parser, to exactly the same value.
double KeyWordFieldNumber(QStringView field);

// The fields of one line, one after another from field 1, each found from the end of the one
// before: a line of many values is read in one pass.
class KeyWordFieldWalk
{
public:
    explicit KeyWordFieldWalk(QStringView line) : rest(line) {}
    // The next field; false, with `field` null, once the line has no more fields.
    bool Next(QStringView &field);
    // Skips `count` fields; false when the line ran out of fields first.
    bool Skip(int32_t count);

private:
    QStringView rest;
    bool done = false;
};
