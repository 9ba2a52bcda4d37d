#include "document/PatientFileValues.h"

#include "beamdata/KeyWordLines.h"
#include "core/Globals.h"
#include "platform/NumberParse.h"

#include <QLocale>
#include <algorithm>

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

bool ReadCrossingTable(const QString &key, CrossingTable &table, const QStringList &lines)
{
    const QStringList fields = FindLineFields(key, lines);
    if (fields.isEmpty())
        return true;
    const int32_t rows = ToInt32(Val(FieldOf(fields, 2)));
    const int32_t columns = ToInt32(Val(FieldOf(fields, 3)));
    if (rows < 1 || columns < 1)
        return true;
    if (size_t(rows) > table.size())
        return false;
    for (int32_t i = 0; i < rows; ++i) {
        if (size_t(columns) > table[size_t(i)].size())
            return false;
    }
    qsizetype k = 0;
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            table[size_t(i)][size_t(j)] = Val(FieldOf(fields, k + 4));
            ++k;
        }
    }
    return true;
}
