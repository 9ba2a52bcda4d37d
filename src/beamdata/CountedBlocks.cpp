/*
 * Reads the counted blocks of a beam file's keyword lines and gathers a readable problem text for
 * each place a block is short or a value unreadable. Line and OptionalLine find a keyword's line
 * and check it holds enough fields; Number parses one field. Note keeps at most one problem per
 * line. When KeyWordIndexScope::Find gives an index, fields and file line numbers come from it;
 * otherwise fields are split from the line text.
 */
#include "beamdata/CountedBlocks.h"

#include "beamdata/KeyWordLines.h"
#include "platform/NumberParse.h"
#include "platform/QuotedInput.h"

#include <algorithm>

CountedBlockReader::CountedBlockReader(const QStringList &fileLines)
    : lines(fileLines), index(KeyWordIndexScope::Find(fileLines))
{
}

int32_t CountedBlockReader::Line(const QString &key, int32_t firstField, int32_t lastField,
                                 const QString &countKey, int32_t count)
{
    const int32_t line = FindKeyWordLine(lines, key);
    // With no fields asked for, a missing key is not reported.
    if (lastField < firstField)
        return line;
    if (line < 0) {
        problems << QStringLiteral("%1 is missing (%2 is %3)").arg(key, countKey).arg(count);
        return line;
    }
    OptionalLine(key, firstField, lastField);
    return line;
}

int32_t CountedBlockReader::OptionalLine(const QString &key, int32_t firstField, int32_t lastField)
{
    const int32_t line = FindKeyWordLine(lines, key);
    if (line < 0 || lastField < firstField)
        return line;
    const int32_t fields = FieldCount(line);
    // Example: fields 4 to 8 (5 values) on a line of 6 fields gives "holds 3 of its 5 values".
    if (fields < lastField) {
        // Clamped so a line ending before firstField reports 0 held rather than a negative count.
        const int32_t held = std::max(fields - firstField + 1, 0);
        Note(line, QStringLiteral("%1 holds %2 of its %3 values")
                       .arg(Where(line))
                       .arg(held)
                       .arg(lastField - firstField + 1));
    }
    return line;
}

double CountedBlockReader::Number(int32_t line, int32_t field)
{
    if (line < 0)
        return 0.0;
    const QStringView text = FieldView(line, field);
    double value = 0.0;
    // The value starts at 0 before parsing; it is returned whether or not the field parsed, with
    // the fault noted.
    if (!ReadNumber(text, value)) {
        if (text.isEmpty())
            Note(line, QStringLiteral("%1, field %2 is empty").arg(Where(line)).arg(field));
        else
            Note(line, QStringLiteral("%1, field %2: \"%3\" is not a number")
                           .arg(Where(line))
                           .arg(field)
                           .arg(QuoteInput(text)));
    }
    return value;
}

double CountedBlockReader::OptionalNumber(int32_t line, int32_t field)
{
    // An empty or missing field gives 0 with no problem noted.
    if (line < 0 || FieldView(line, field).isEmpty())
        return 0.0;
    return Number(line, field);
}

QString CountedBlockReader::Text(int32_t line, int32_t field) const
{
    // A missing line yields "0", not an empty string.
    if (line < 0)
        return QStringLiteral("0");
    return GetKeyWordLineField(lines, line, field);
}

QStringView CountedBlockReader::FieldView(int32_t line, int32_t field) const
{
    if (line < 0 || line >= lines.size())
        return QStringView();
    if (index)
        return index->FieldView(line, field);
    return KeyWordLineFieldView(lines[line], field);
}

int32_t CountedBlockReader::FieldCount(int32_t line) const
{
    if (index)
        return index->FieldCount(line);
    return GetKeyWordLineFieldCount(lines, line);
}

void CountedBlockReader::Note(int32_t line, const QString &problem)
{
    // Only the first fault on a line is kept: a short line that also has an unreadable field
    // reports just the shortness.
    if (std::find(notedLines.begin(), notedLines.end(), line) != notedLines.end())
        return;
    notedLines.push_back(line);
    problems << problem;
}

QString CountedBlockReader::Where(int32_t line) const
{
    // The number in the file: the list may leave out its blank lines.
    return QStringLiteral("%1 (line %2)")
        .arg(FieldView(line, 1))
        .arg(index ? index->LineNumber(line) : line + 1);
}
