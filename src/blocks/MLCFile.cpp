/*
 * Parses MLC leaf files, held as lines, into a header and per-field block polygons. ReadMLCHeader
 * takes the first matching keys anywhere in the file and caps the field count by the "Field "
 * lines. ReadMLCField uses that count to settle the leaf count, bounds the field's lines between
 * its "Field " line and the next one, and reads every leaf of both banks within that range. Only
 * then does it build the polygon and angles into a local shape, moved into the caller's at the
 * end, so any refusal leaves `shape` untouched.
 */
#include "blocks/MLCFile.h"

#include "blocks/BlockFile.h"
#include "platform/QuotedInput.h"

#include <QLocale>
#include <cmath>

namespace {

const QString kEquals = QStringLiteral("=");
const QString kNotRecognized = QStringLiteral("File not recognized ");

bool KeyMatches(const QString &line, const QString &key, const QString &delimiter)
{
    // The key is the untrimmed text before the first delimiter, so a line without the delimiter
    // never matches.
    const qsizetype at = line.indexOf(delimiter);
    return at >= 0 && line.left(at).compare(key, Qt::CaseInsensitive) == 0;
}

QString ValueOf(const QString &line, const QString &delimiter)
{
    // Returns the text between the first and second delimiter: "a=b=c" gives "b".
    return line.section(delimiter, 1, 1);
}

// The line of the occurrence-th key line, -1 when there are not that many.
int32_t FindOccurrence(const QStringList &lines, const QString &key, int32_t occurrence)
{
    // `seen` counts matching lines, so occurrence 0 returns the first one.
    int32_t seen = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (KeyMatches(lines[i], key, kEquals) && seen++ == occurrence)
            return int32_t(i);
    return -1;
}

// A whole number of the value, fraction dropped; false when the value is not a number.
bool WholeNumber(const QString &value, int32_t &number)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(value.trimmed(), &ok);
    // The 1e9 bound keeps the truncated value within int32_t. For example, "12.7" gives 12 and
    // "-3.9" gives -3.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1.0e9)
        return false;
    number = int32_t(std::trunc(v));
    return true;
}

int32_t WrapDegrees(int32_t angle)
{
    // C++ % keeps the sign, so -90 stays -90 and becomes 270, while 450 becomes 90.
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

QString StripFirstComma(QString text)
{
    // Only the first comma goes: "Doe,," becomes "Doe,".
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text.remove(comma, 1);
    return text;
}

// Width of leaf n (from 1) of a bank of `perBank` leaves, cm: the 120-leaf layout has 0.5-cm
// leaves 11 to 50 between 1-cm leaves.
double LeafWidth(int32_t perBank, int32_t n)
{
    // With 120 leaves (60 per bank), 20 one-cm leaves and 40 half-cm leaves make 40 cm. With 80
    // leaves, 40 one-cm leaves also make 40 cm.
    return perBank == 60 && n >= 11 && n <= 50 ? 0.5 : 1.0;
}

QString LeafKey(int32_t n, QChar bank)
{
    // The number is padded to two places, so leaf 5 of bank A gives "Leaf  5A ", with the key's
    // trailing blank.
    return QStringLiteral("Leaf %1%2 ").arg(n, 2, 10, QLatin1Char(' ')).arg(bank);
}

} // namespace

bool ReadMLCFileLines(const QString &path, QStringList &lines)
{
    return ReadFileLinesWithin(path, kMLCFileLimits, QStringLiteral("MLC file"), lines);
}

QString GetKeywordFileValue(const QStringList &lines, const QString &key, const QString &delimiter,
                            int32_t start, int32_t end)
{
    // A negative `end` searches to the last line, and a negative `start` is read as 0.
    const qsizetype stop = end < 0 ? lines.size() : std::min<qsizetype>(end, lines.size());
    for (qsizetype i = std::max(start, 0); i < stop; ++i)
        if (KeyMatches(lines[i], key, delimiter))
            return ValueOf(lines[i], delimiter);
    return QString();
}

int32_t GetMLCFieldOffset(const QStringList &lines, const QString &key, const QString &delimiter,
                          int32_t occurrence)
{
    int32_t seen = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (KeyMatches(lines[i], key, delimiter) && seen++ == occurrence)
            return int32_t(i);
    return 0;
}

MLCFileHeader ReadMLCHeader(const QStringList &lines)
{
    MLCFileHeader header;
    header.fileRev = GetKeywordFileValue(lines, QStringLiteral("File Rev "), kEquals, 0).trimmed();
    const QString last = StripFirstComma(
        GetKeywordFileValue(lines, QStringLiteral("Last Name "), kEquals, 0).trimmed());
    const QString first = StripFirstComma(
        GetKeywordFileValue(lines, QStringLiteral("First Name "), kEquals, 0).trimmed());
    header.patientName = last;
    // The first name is added only when it differs from the last name, ignoring case.
    if (!first.isEmpty() && first.compare(last, Qt::CaseInsensitive) != 0)
        header.patientName = last + QStringLiteral(", ") + first;
    header.patientID =
        GetKeywordFileValue(lines, QStringLiteral("Patient ID "), kEquals, 0).trimmed();
    int32_t fields = 1;
    const QString count =
        GetKeywordFileValue(lines, QStringLiteral("Number of Fields "), kEquals, 0).trimmed();
    // A count that is not a number, or is below 1, leaves the default of 1.
    if (!count.isEmpty() && WholeNumber(count, fields) && fields >= 1)
        header.numFields = fields;
    // The "Field " lines in one pass. A field exists only through its "Field " line, so a
    // count above them is no more fields; a file without any holds one.
    QStringList names;
    for (const QString &line : lines)
        if (KeyMatches(line, QStringLiteral("Field "), kEquals))
            names << ValueOf(line, kEquals).trimmed();
    // "Number of Fields = 5" with three "Field " lines gives 3; a file with no "Field " lines
    // gives 1.
    header.numFields = std::min<qsizetype>(header.numFields, std::max<qsizetype>(names.size(), 1));
    if (header.numFields >= 2)
        header.fieldNames = names.mid(0, header.numFields);
    return header;
}

bool ReadMLCField(const QStringList &lines, int32_t fieldNumber, MLCFieldShape &shape,
                  QString &error)
{
    const MLCFileHeader header = ReadMLCHeader(lines);
    const QString leafText =
        GetKeywordFileValue(lines, QStringLiteral("Number of Leaves "), kEquals, 0).trimmed();
    int32_t leaves = 0;
    if (!leafText.isEmpty()) {
        if (!WholeNumber(leafText, leaves))
            leaves = 0;
    } else {
        int32_t leafLines = 0;
        for (const QString &line : lines)
            if (line.left(4).compare(QLatin1String("Leaf"), Qt::CaseInsensitive) == 0)
                ++leafLines;
        // Any line starting with "Leaf" counts, so two fields with 240 leaf lines give 120.
        leaves = leafLines / std::max(header.numFields, 1);
    }
    if (leaves != 80 && leaves != 120) {
        error =
            kNotRecognized + (leafText.isEmpty() ? QString::number(leaves) : QuoteInput(leafText));
        return false;
    }

    // The field's lines: from its "Field " line (the whole file's start for the first field)
    // up to the next field's "Field " line.
    int32_t start = 0;
    if (fieldNumber > 0) {
        // Field k starts at the k-th (from 0) "Field " line.
        start = FindOccurrence(lines, QStringLiteral("Field "), fieldNumber);
        if (start < 0) {
            error = kNotRecognized + QStringLiteral("(no field %1)").arg(fieldNumber + 1);
            return false;
        }
    }
    // -1 when no later "Field " line exists, so the range runs to the file's end.
    int32_t end = FindOccurrence(lines, QStringLiteral("Field "), fieldNumber + 1);
    if (fieldNumber == 0) {
        // The first field ends where a second "Field " line begins the next one.
        end = FindOccurrence(lines, QStringLiteral("Field "), 1);
    }

    const int32_t perBank = leaves / 2;
    // Index 0 is unused, so leaf n sits at index n.
    std::vector<double> a(size_t(perBank + 1)), b(size_t(perBank + 1));
    for (int32_t n = 1; n <= perBank; ++n) {
        for (QChar bank : {QLatin1Char('A'), QLatin1Char('B')}) {
            const QString key = LeafKey(n, bank);
            const QString value = GetKeywordFileValue(lines, key, kEquals, start, end).trimmed();
            bool ok = false;
            const double position = QLocale::c().toDouble(value, &ok);
            if (!ok || !std::isfinite(position) || std::fabs(position) > kMaxLeafPosition) {
                error =
                    kNotRecognized +
                    QStringLiteral("(leaf %1%2: \"%3\")").arg(n).arg(bank).arg(QuoteInput(value));
                return false;
            }
            (bank == QLatin1Char('A') ? a : b)[size_t(n)] = position;
        }
        // A = -2 and B = 1 sum to -1: the A tip has passed the B tip.
        if (a[size_t(n)] + b[size_t(n)] < 0.0) {
            error = kNotRecognized + QStringLiteral("(leaves %1A and %1B overlap)").arg(n);
            return false;
        }
    }

    MLCFieldShape read;
    read.numLeaves = leaves;
    read.x.reserve(size_t(2 * leaves));
    read.y.reserve(size_t(2 * leaves));
    // Each leaf adds two vertices, at its upper and lower edges. Bank A is walked down from y =
    // 20, then bank B back up from y = -20 with x negated, giving 2 x leaves vertices in all.
    double y = 20.0;
    for (int32_t n = 1; n <= perBank; ++n) {
        read.x.push_back(a[size_t(n)]);
        read.y.push_back(y);
        y -= LeafWidth(perBank, n);
        read.x.push_back(a[size_t(n)]);
        read.y.push_back(y);
    }
    y = -20.0;
    for (int32_t n = perBank; n >= 1; --n) {
        read.x.push_back(-b[size_t(n)]);
        read.y.push_back(y);
        y += LeafWidth(perBank, n);
        read.x.push_back(-b[size_t(n)]);
        read.y.push_back(y);
    }
    read.fieldLabel =
        GetKeywordFileValue(lines, QStringLiteral("Field "), kEquals, start, end).trimmed();
    const QString gantry =
        GetKeywordFileValue(lines, QStringLiteral("Gantry "), kEquals, start, end);
    // WholeNumber writes only on success, so an unreadable angle leaves 0 with hasGantry false.
    read.hasGantry = WholeNumber(gantry, read.gantryAngle);
    if (read.hasGantry)
        read.gantryAngle = WrapDegrees(read.gantryAngle);
    const QString collimator =
        GetKeywordFileValue(lines, QStringLiteral("Collimator "), kEquals, start, end);
    read.hasCollimator = WholeNumber(collimator, read.collimatorAngle);
    if (read.hasCollimator)
        read.collimatorAngle = WrapDegrees(read.collimatorAngle);
    // Reached only after every check has passed.
    shape = std::move(read);
    return true;
}
