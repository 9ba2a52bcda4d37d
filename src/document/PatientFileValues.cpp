#include "document/PatientFileValues.h"

#include "beamdata/KeyWordLines.h"
#include "document/AbsentKeyLog.h"
#include "document/FieldClipboard.h"
#include "platform/NumberParse.h"

#include <QLocale>
#include <algorithm>
#include <bit>

namespace {

QString NumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString SingleLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

// The fields of a line from field `first` on, one per call; a field beyond the line's end is
// the null view, which reads as 0.
class Fields
{
public:
    Fields(QStringView line, int32_t first) : walk(line) { walk.Skip(first - 1); }
    QStringView Next()
    {
        QStringView field;
        walk.Next(field);
        return field;
    }

private:
    KeyWordFieldWalk walk;
};

} // namespace

CrossingTable NewCrossingTable()
{
    return CrossingTable(size_t(kCrossingRows), CrossingRow{});
}

void Save1String(const QString &key, const QString &value, QTextStream &out)
{
    out << key << '\t' << SingleLine(value) << '\n';
}

void Save1Integer(const QString &key, int32_t value, QTextStream &out)
{
    out << key << '\t' << QString::number(value) << '\n';
}

void Save1Float(const QString &key, double value, QTextStream &out)
{
    out << key << '\t' << NumberText(value) << '\n';
}

void Save1Boolean(const QString &key, bool value, QTextStream &out)
{
    out << key << '\t' << (value ? "true" : "false") << '\n';
}

void Save1Color(const QString &key, const QColor &value, QTextStream &out)
{
    out << key << '\t' << QString::number(value.red()) << '\t' << QString::number(value.green())
        << '\t' << QString::number(value.blue()) << '\n';
}

void Save1Array(const QString &key, int32_t count, const std::vector<double> &values,
                QTextStream &out)
{
    count = std::clamp<int32_t>(count, 0, int32_t(values.size()));
    out << key << '\t' << QString::number(count);
    for (int32_t i = 0; i < count; ++i)
        out << '\t' << NumberText(values[size_t(i)]);
    out << '\n';
}

void SaveCrossingTable(const QString &key, const CrossingTable &table, QTextStream &out)
{
    out << key << '\t' << QString::number(kCrossingRows) << '\t'
        << QString::number(kCrossingColumns);
    for (int32_t i = 0; i < kCrossingRows; ++i) {
        for (int32_t j = 0; j < kCrossingColumns; ++j) {
            double cell = 0.0;
            if (size_t(i) < table.size() && size_t(j) < table[size_t(i)].size())
                cell = table[size_t(i)][size_t(j)];
            out << '\t' << NumberText(cell);
        }
    }
    out << '\n';
}

void SaveCrossingIndex(const QString &key, QTextStream &out)
{
    out << key << '\t' << QString::number(kCrossingRows) << '\t'
        << QString::number(kCrossingColumns);
    for (int32_t i = 0; i < kCrossingRows; ++i) {
        for (int32_t j = 0; j < kCrossingColumns; ++j)
            out << '\t' << QString::number(i) << QString::number(j);
    }
    out << '\n';
}

SectionKeys::SectionKeys(const QString &prefix) : buffer(prefix), prefixLength(prefix.size())
{
    // Room for the longest name and number, so that no key ever makes the buffer grow.
    buffer.reserve(prefixLength + 48);
}

QStringView SectionKeys::operator()(const char *name)
{
    buffer.truncate(prefixLength);
    buffer.append(QLatin1StringView(name));
    return buffer;
}

QStringView SectionKeys::operator()(const char *name, int32_t number)
{
    buffer.truncate(prefixLength);
    buffer.append(QLatin1StringView(name));
    char digits[12];
    int count = 0;
    uint32_t rest = number < 0 ? 0u - uint32_t(number) : uint32_t(number);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0)
        buffer.append(QLatin1Char('-'));
    while (count > 0)
        buffer.append(QLatin1Char(digits[--count]));
    return buffer;
}

namespace {

// Field 2 of the key's line in the read window, the look-up told to the live log; false, with
// `value` null, when no line of the window has the key.
bool LookUpValue(QStringView key, const KeyWordText &lines, QStringView &value)
{
    const bool found = FindKeyWordValue(lines, key, 2, value);
    AbsentKeyLog::Record(key, found);
    return found;
}

// The key's line in the read window, -1 for none, the look-up told to the live log.
int32_t LookUpLine(QStringView key, const KeyWordText &lines)
{
    const int32_t line = FindKeyWordLine(lines, key);
    AbsentKeyLog::Record(key, line >= 0);
    return line;
}

} // namespace

QString Read1String(QStringView key, const KeyWordText &lines)
{
    QStringView value;
    return LookUpValue(key, lines, value) ? value.toString() : QStringLiteral("0");
}

namespace {

// The number a file's text gives: the whole text, blanks around it aside, one number in the
// forms every version of the writer wrote ("12.5", ".5", "-0", "1E+02"). False for anything
// else ("1OO", "9,5", "nan", "12.5 cm", ""), which is no value at all, never its leading digits.
bool ReadFileNumber(QStringView text, double &value)
{
    // Most numbers of a patient file are counts, indices and pixels: plain digits, read without
    // the general parser to exactly the same value.
    if (!text.isEmpty() && text.size() <= 15 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        value = KeyWordFieldNumber(text);
        return true;
    }
    return ReadWholeNumber(text, value);
}

// The whole text the line of a key gives after the key and its TAB.
QStringView TextAfterKey(QStringView line, QStringView key)
{
    const QStringView rest = line.sliced(key.size());
    return rest.isEmpty() ? rest : rest.sliced(1);
}

// The key's number: the whole text its line gives after the key. A line whose text is no
// number, or no whole number for a key that holds one (`whole`), gives no value: the key is told
// to the live log as unreadable, as lost as a missing line, and reads 0 as that does.
double ReadNumberLine(QStringView key, const KeyWordText &lines, bool whole, bool angle = false)
{
    const int32_t line = FindKeyWordLine(lines, key);
    if (line < 0) {
        AbsentKeyLog::Record(key, false);
        return 0.0; // the value of the text "0" an absent key reads as
    }
    const QStringView text = TextAfterKey(lines.Line(line), key);
    double number = 0.0;
    if (!ReadFileNumber(text, number) || (whole && number != std::trunc(number)) ||
        (angle && !AngleFitsField(number))) {
        AbsentKeyLog::RecordUnreadable(key, text);
        return 0.0;
    }
    AbsentKeyLog::Record(key, true);
    return number;
}

} // namespace

int32_t Read1Integer(QStringView key, const KeyWordText &lines)
{
    return ToInt32(ReadNumberLine(key, lines, true));
}

int32_t Read1Angle(QStringView key, const KeyWordText &lines)
{
    return LimitAngle(ToInt32(ReadNumberLine(key, lines, true, true)));
}

double Read1Float(QStringView key, const KeyWordText &lines)
{
    return ReadNumberLine(key, lines, false);
}

bool Read1Boolean(QStringView key, const KeyWordText &lines)
{
    QStringView value;
    return LookUpValue(key, lines, value) &&
           value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QColor Read1Color(QStringView key, const KeyWordText &lines)
{
    const int32_t line = LookUpLine(key, lines);
    if (line < 0)
        return QColor(0, 0, 0);
    Fields fields(lines.Line(line), 2);
    auto component = [&fields]() {
        return std::clamp<int32_t>(ToInt32(KeyWordFieldNumber(fields.Next())), 0, 255);
    };
    const int32_t red = component();
    const int32_t green = component();
    const int32_t blue = component();
    return QColor(red, green, blue);
}

bool KeyPresent(QStringView key, const KeyWordText &lines)
{
    return FindKeyWordLine(lines, key) >= 0;
}

bool Read1Array(QStringView key, std::vector<double> &target, const KeyWordText &lines,
                int32_t *count)
{
    const int32_t line = FindKeyWordLine(lines, key);
    if (line < 0) {
        AbsentKeyLog::Record(key, false);
        return true;
    }
    const QStringView text = TextAfterKey(lines.Line(line), key);
    Fields fields(lines.Line(line), 2);
    double counted = 0.0;
    if (!ReadFileNumber(fields.Next(), counted) || counted != std::trunc(counted)) {
        AbsentKeyLog::RecordUnreadable(key, text);
        return true;
    }
    const int32_t n = ToInt32(counted);
    if (count)
        *count = n;
    if (n >= 1 && size_t(n) <= target.size()) {
        // Every value is read before any is placed: a line with a value that is no number (or
        // cut before its count's last value) gives none, and the target stays as it was.
        std::vector<double> values(size_t(n), 0.0);
        for (double &value : values) {
            if (!ReadFileNumber(fields.Next(), value)) {
                AbsentKeyLog::RecordUnreadable(key, text);
                return true;
            }
        }
        std::copy(values.begin(), values.end(), target.begin());
    }
    AbsentKeyLog::Record(key, true);
    return n < 1 || size_t(n) <= target.size();
}

namespace {

// The row and column counts of a crossing-table line (fields 2 and 3).
void CrossingLineCounts(QStringView line, int32_t &rows, int32_t &columns)
{
    Fields fields(line, 2);
    rows = ToInt32(KeyWordFieldNumber(fields.Next()));
    columns = ToInt32(KeyWordFieldNumber(fields.Next()));
}

// The signalling-free NaN that marks an unread cell.
constexpr uint64_t kUnreadCellBits = 0x7ff8'7e11'ce11'0001ull;

// Calls `cell(row, column, text)` for each cell of a crossing-table line, row by row, with a
// null text for a cell the line is too short to hold.
template <typename Cell> void ForEachCrossingCell(QStringView line, Cell &&cell)
{
    Fields fields(line, 2);
    const int32_t rows = ToInt32(KeyWordFieldNumber(fields.Next()));
    const int32_t columns = ToInt32(KeyWordFieldNumber(fields.Next()));
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j)
            cell(size_t(i), size_t(j), fields.Next());
    }
}

} // namespace

namespace {

// The key's crossing-table line when it would fill cells of `table`, as a view into the file
// (null when it would fill none); false when a count is beyond the table's size.
bool CheckedCrossingLine(QStringView key, const CrossingTable &table, const KeyWordText &lines,
                         QStringView &line)
{
    line = QStringView();
    const int32_t at = LookUpLine(key, lines);
    if (at < 0)
        return true;
    int32_t rows = 0, columns = 0;
    CrossingLineCounts(lines.Line(at), rows, columns);
    if (rows < 1 || columns < 1)
        return true;
    if (size_t(rows) > table.size())
        return false;
    for (int32_t i = 0; i < rows; ++i) {
        if (size_t(columns) > table[size_t(i)].size())
            return false;
    }
    line = lines.Line(at);
    return true;
}

void FillFromLine(QStringView line, CrossingTable &table)
{
    ForEachCrossingCell(line, [&table](size_t i, size_t j, QStringView text) {
        table[i][j] = KeyWordFieldNumber(text);
    });
}

// The key, row count and column count of a held line (its first three fields), decoded: all
// that marking its cells needs.
QString HeldLineHead(const QByteArray &line)
{
    qsizetype end = -1;
    for (int n = 0; n < 3; ++n) {
        end = line.indexOf('\t', end + 1);
        if (end < 0)
            return QString::fromUtf8(line);
    }
    return QString::fromUtf8(line.constData(), end);
}

} // namespace

bool FindCrossingTableLine(QStringView key, const CrossingTable &table, const KeyWordText &lines,
                           QByteArray &line)
{
    line.clear();
    QStringView found;
    if (!CheckedCrossingLine(key, table, lines, found))
        return false;
    if (!found.isNull()) {
        line = found.toUtf8();
        // The conversion reserves room for three bytes a unit; a held line keeps only its own.
        line.squeeze();
    }
    return true;
}

void FillCrossingTable(const QByteArray &line, CrossingTable &table)
{
    if (line.isEmpty())
        return;
    FillFromLine(QString::fromUtf8(line), table);
}

bool IsUnreadCell(double cell)
{
    return std::bit_cast<uint64_t>(cell) == kUnreadCellBits;
}

void MarkUnreadCells(const QByteArray &line, CrossingTable &table)
{
    if (line.isEmpty())
        return;
    int32_t rows = 0, columns = 0;
    CrossingLineCounts(HeldLineHead(line), rows, columns);
    const double unread = std::bit_cast<double>(kUnreadCellBits);
    for (int32_t i = 0; i < rows; ++i)
        std::fill_n(table[size_t(i)].begin(), columns, unread);
}

void FillUnreadCells(const QByteArray &line, CrossingTable &table)
{
    if (line.isEmpty())
        return;
    ForEachCrossingCell(QString::fromUtf8(line), [&table](size_t i, size_t j, QStringView text) {
        double &cell = table[i][j];
        if (IsUnreadCell(cell))
            cell = KeyWordFieldNumber(text);
    });
}

bool ReadCrossingTable(QStringView key, CrossingTable &table, const KeyWordText &lines)
{
    QStringView line;
    if (!CheckedCrossingLine(key, table, lines, line))
        return false;
    if (!line.isNull())
        FillFromLine(line, table);
    return true;
}
