/*
 * Writes a block polygon as the three-line block file and reads one back. BlockFileText wraps
 * BlockPointLine, which normalizes the polygon on the jaws. Reading goes through four steps in
 * order: ReadBlockFileLines applies the size limits and shows a message on failure, SplitFileLines
 * splits the bytes, ParseBlockFile checks the header and the point line, and BlockFileShapeFits
 * checks where the vertices would land on the jaws the file is opened on. The readers and the
 * parser leave their output argument untouched when they return false, so a caller keeps what it
 * had.
 */
#include "blocks/BlockFile.h"

#include "document/BlockClass.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/QuotedInput.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Prefix of every refusal text; its trailing blank separates it from the quoted input that
// follows.
const QString kNotRecognized = QStringLiteral("File not recognized ");

// A whole field of the point line as a finite number; blanks around it are allowed.
bool FiniteNumber(const QString &text, double &value)
{
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the user's locale, so a file reads the
    // same everywhere. A text that is not a number sets ok to false, and infinity or NaN texts are
    // refused by the isfinite test.
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value);
}

} // namespace

QString BlockPointLine(const BlockClass &block, const JawFrame &jaws)
{
    const NormalizedShape shape = NormalizeBlock(block, jaws);
    // The count is written as a whole number with no decimals, e.g. 4, followed by one TAB-led
    // field per coordinate.
    QString line = QString::number(qlonglong(shape[0]));
    for (size_t i = 1; i < shape.size(); ++i) {
        line += QLatin1Char('\t');
        line += FormatNumber(shape[i], QStringLiteral("-#.000"));
    }
    // The CR closes the point line and BlockFileText then adds an LF, so the second line ends in
    // CR LF, which SplitFileLines reads as a single line end.
    line += QLatin1Char('\r');
    return line;
}

QByteArray BlockFileText(const BlockClass &block, const JawFrame &jaws)
{
    QByteArray text("VekBlock\n");
    text += BlockPointLine(block, jaws).toLatin1();
    text += "\nVekBlockEOF\n";
    return text;
}

QStringList SplitFileLines(const QByteArray &bytes)
{
    // Each line is decoded on its own, so the file is never held a second time as one text.
    QStringList lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    // Example: the bytes "a\r\nb\n" give "a" and "b", while "a\n\n" gives "a" and an empty line.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << QString::fromLatin1(bytes.constData() + start, i - start);
        // A CR followed by an LF is one line end, not two; a lone CR or a lone LF each ends a
        // line.
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a terminator is kept. A file ending in a terminator adds no empty last
    // line, but an empty file still gives one empty line, so lines[0] exists.
    if (start < n || lines.isEmpty())
        lines << QString::fromLatin1(bytes.constData() + start, n - start);
    return lines;
}

bool ReadFileLinesWithin(const QString &path, const FileLimits &limits, const QString &kindName,
                         QStringList &lines)
{
    QByteArray bytes;
    QString error;
    // Any result other than kRead, a file too large included, is refused here with the message,
    // and lines is left as the caller passed it.
    if (ReadFileWithin(path, limits, bytes, error) != FileReadResult::kRead) {
        ShowMessage(QStringLiteral("The %1 \"%2\" could not be read.").arg(kindName, path), error,
                    MessageIcon::Stop);
        return false;
    }
    lines = SplitFileLines(bytes);
    return true;
}

bool ReadBlockFileLines(const QString &path, QStringList &lines)
{
    return ReadFileLinesWithin(path, kBlockFileLimits, QStringLiteral("block file"), lines);
}

bool ParseBlockFile(const QStringList &lines, NormalizedShape &shape, QString &error)
{
    // A missing first line compares as empty text and is refused like a wrong header.
    const QString first = lines.isEmpty() ? QString() : lines[0];
    if (first.compare(QLatin1String("VekBlock"), Qt::CaseInsensitive) != 0) {
        error = kNotRecognized + QuoteInput(first);
        return false;
    }
    const QString pointLine = lines.size() > 1 ? lines[1] : QString();
    // The text before the first TAB (QString::section would split the whole line first).
    const QString countText = pointLine.left(pointLine.indexOf(QLatin1Char('\t')));
    double count = 0.0;
    // The range test comes before the cast below, so a huge or fractional count never becomes an
    // integer size. Example: "3" passes, while "2.5", "0" and "1e9" are refused.
    if (!FiniteNumber(countText, count) || count != std::floor(count) || count < 1.0 ||
        count > double(BlockClass::kMaxPoints)) {
        error = kNotRecognized + QuoteInput(countText.trimmed());
        return false;
    }
    const qsizetype n = qsizetype(count);
    // Exactly the count's pairs: a truncated or padded line is a different shape. Counted
    // before the line is split, so a line of a million TABs is never a million texts.
    if (pointLine.count(QLatin1Char('\t')) != 2 * n) {
        error = kNotRecognized + QuoteInput(countText.trimmed());
        return false;
    }
    const QStringList fields = pointLine.split(QLatin1Char('\t'));
    NormalizedShape read;
    read.reserve(size_t(1 + 2 * n));
    read.push_back(count);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        double value = 0.0;
        if (!FiniteNumber(fields[i], value)) {
            // fields[0] is the count text, so this refusal quotes the count, not the bad
            // coordinate.
            error = kNotRecognized + QuoteInput(fields[0].trimmed());
            return false;
        }
        read.push_back(value);
    }
    // Assigned only after every field has been read, so a refusal midway leaves shape as it was.
    shape = std::move(read);
    return true;
}

bool BlockFileShapeFits(const NormalizedShape &shape, const JawFrame &jaws, QString &error)
{
    if (shape.empty())
        return true;
    const size_t pairs = (shape.size() - 1) / 2;
    // n is the stored count, truncated, when it is below the number of pairs the list holds, and
    // otherwise that number of pairs, so the loop never reads past the end.
    const size_t n = shape[0] >= 0.0 && shape[0] < double(pairs) ? size_t(shape[0]) : pairs;
    const double halfW = jaws.Width() * 0.5, halfL = jaws.Length() * 0.5;
    // The vertex as ApplyNormalizedShape places it.
    for (size_t i = 0; i < n; ++i) {
        // Example: jaws X1 = X2 = 5 give cx 0 and halfW 5; u = 1e308 then makes x infinite, and it
        // is refused.
        const double x = jaws.cx + shape[2 * i + 1] * halfW;
        const double y = jaws.cy + shape[2 * i + 2] * halfL;
        const auto within = [](double v) {
            return std::isfinite(v) && std::fabs(v) <= kMaxBlockFileReach;
        };
        if (!within(x) || !within(y)) {
            // The vertex is reported counting from 1, with its coordinates to six significant
            // digits.
            error = kNotRecognized +
                    QStringLiteral("(line 2, vertex %1 would lie at %2, %3 cm, beyond %4 cm of "
                                   "the beam axis)")
                        .arg(i + 1)
                        .arg(x, 0, 'g', 6)
                        .arg(y, 0, 'g', 6)
                        .arg(kMaxBlockFileReach);
            return false;
        }
    }
    return true;
}
