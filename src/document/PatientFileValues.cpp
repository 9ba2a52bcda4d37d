#include "document/PatientFileValues.h"

#include "beamdata/KeyWordLines.h"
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

// The first line of the read window whose keyword is `key`, split into its fields; empty when
// there is none.
QStringList FindLineFields(const QString &key, const QStringList &lines)
{
    const int32_t line = FindKeyWordLine(lines, key);
    return line < 0 ? QStringList() : lines[line].split(QLatin1Char('\t'));
}

// Field `n` (from 1) of a split line; empty beyond its end.
QString FieldOf(const QStringList &fields, qsizetype n)
{
    return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

} // namespace

CrossingTable NewCrossingTable()
{
    return CrossingTable(size_t(kCrossingRows), std::vector<double>(size_t(kCrossingColumns), 0.0));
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

QString Read1String(const QString &key, const QStringList &lines)
{
    return GetKeyWordValue(lines, key, 2);
}

int32_t Read1Integer(const QString &key, const QStringList &lines)
{
    return ToInt32(GetKeyWordNumber(lines, key, 2));
}

double Read1Float(const QString &key, const QStringList &lines)
{
    return GetKeyWordNumber(lines, key, 2);
}

bool Read1Boolean(const QString &key, const QStringList &lines)
{
    return GetKeyWordValue(lines, key, 2).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QColor Read1Color(const QString &key, const QStringList &lines)
{
    const QStringList fields = FindLineFields(key, lines);
    if (fields.isEmpty())
        return QColor(0, 0, 0);
    auto component = [&fields](qsizetype n) {
        return std::clamp<int32_t>(ToInt32(Val(FieldOf(fields, n))), 0, 255);
    };
    return QColor(component(2), component(3), component(4));
}

bool KeyPresent(const QString &key, const QStringList &lines)
{
    return FindKeyWordLine(lines, key) >= 0;
}

bool Read1Array(const QString &key, std::vector<double> &target, const QStringList &lines,
                int32_t *count)
{
    const QStringList fields = FindLineFields(key, lines);
    if (fields.isEmpty())
        return true;
    const int32_t n = ToInt32(Val(FieldOf(fields, 2)));
    if (count)
        *count = n;
    if (n < 1)
        return true;
    if (size_t(n) > target.size())
        return false;
    for (int32_t i = 0; i < n; ++i)
        target[size_t(i)] = Val(FieldOf(fields, i + 3));
    return true;
}

namespace {

// The row and column counts of a crossing-table line (fields 2 and 3), read as the whole-line
// split reads them, without splitting the cells.
void CrossingLineCounts(const QString &line, int32_t &rows, int32_t &columns)
{
    const QStringView text(line);
    QStringView fields[3];
    qsizetype start = 0;
    for (int n = 0; n < 3; ++n) {
        if (start > text.size()) {
            fields[n] = QStringView();
            continue;
        }
        const qsizetype tab = text.indexOf(QLatin1Char('\t'), start);
        const qsizetype end = tab < 0 ? text.size() : tab;
        fields[n] = text.mid(start, end - start);
        start = tab < 0 ? text.size() + 1 : tab + 1;
    }
    rows = ToInt32(Val(fields[1].toString()));
    columns = ToInt32(Val(fields[2].toString()));
}

// The signalling-free NaN that marks an unread cell.
constexpr uint64_t kUnreadCellBits = 0x7ff8'7e11'ce11'0001ull;

} // namespace

bool FindCrossingTableLine(const QString &key, const CrossingTable &table, const QStringList &lines,
                           QString &line)
{
    line.clear();
    const int32_t at = FindKeyWordLine(lines, key);
    if (at < 0)
        return true;
    int32_t rows = 0, columns = 0;
    CrossingLineCounts(lines[at], rows, columns);
    if (rows < 1 || columns < 1)
        return true;
    if (size_t(rows) > table.size())
        return false;
    for (int32_t i = 0; i < rows; ++i) {
        if (size_t(columns) > table[size_t(i)].size())
            return false;
    }
    line = lines[at];
    return true;
}

void FillCrossingTable(const QString &line, CrossingTable &table)
{
    if (line.isEmpty())
        return;
    const QStringList fields = line.split(QLatin1Char('\t'));
    const int32_t rows = ToInt32(Val(FieldOf(fields, 2)));
    const int32_t columns = ToInt32(Val(FieldOf(fields, 3)));
    qsizetype k = 0;
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            table[size_t(i)][size_t(j)] = Val(FieldOf(fields, k + 4));
            ++k;
        }
    }
}

bool IsUnreadCell(double cell)
{
    return std::bit_cast<uint64_t>(cell) == kUnreadCellBits;
}

void MarkUnreadCells(const QString &line, CrossingTable &table)
{
    if (line.isEmpty())
        return;
    int32_t rows = 0, columns = 0;
    CrossingLineCounts(line, rows, columns);
    const double unread = std::bit_cast<double>(kUnreadCellBits);
    for (int32_t i = 0; i < rows; ++i)
        std::fill_n(table[size_t(i)].begin(), columns, unread);
}

void FillUnreadCells(const QString &line, CrossingTable &table)
{
    if (line.isEmpty())
        return;
    const QStringList fields = line.split(QLatin1Char('\t'));
    const int32_t rows = ToInt32(Val(FieldOf(fields, 2)));
    const int32_t columns = ToInt32(Val(FieldOf(fields, 3)));
    qsizetype k = 0;
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            double &cell = table[size_t(i)][size_t(j)];
            if (IsUnreadCell(cell))
                cell = Val(FieldOf(fields, k + 4));
            ++k;
        }
    }
}

bool ReadCrossingTable(const QString &key, CrossingTable &table, const QStringList &lines)
{
    QString line;
    if (!FindCrossingTableLine(key, table, lines, line))
        return false;
    FillCrossingTable(line, table);
    return true;
}
