#include "beamdata/KeyWordLines.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientFileValues.h"
#include "platform/NumberParse.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// The patient file's value readers work on the file's text held once (KeyWordText) and walk a
// line's fields without splitting it. On real patient files they must read exactly what the
// plain reading reads: the lines as a list, each key found by scanning them, the line split at
// every TAB; a number is the whole text after the key (in a list, the whole field), any other
// text no value (0); texts, switches, colours and crossing cells are read with Val.

namespace {

// ---- The plain reading ----

QStringList PlainFields(const QStringList &lines, const QString &key)
{
    const int32_t at = FindKeyWordLine(lines, key);
    return at < 0 ? QStringList() : lines[at].split(QLatin1Char('\t'));
}

QString PlainField(const QStringList &fields, qsizetype n)
{
    return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

QColor PlainColor(const QStringList &lines, const QString &key)
{
    const QStringList fields = PlainFields(lines, key);
    if (fields.isEmpty())
        return QColor(0, 0, 0);
    auto component = [&fields](qsizetype n) {
        return std::clamp<int32_t>(ToInt32(Val(PlainField(fields, n))), 0, 255);
    };
    return QColor(component(2), component(3), component(4));
}

// A number is the whole text of its line after the key (or the whole field, in a list), else
// no value: 0, as an absent key reads. `whole`: only a whole number is a value.
double PlainNumber(const QString &text, bool whole)
{
    double value = 0.0;
    if (!ReadWholeNumber(text, value) || (whole && value != std::trunc(value)))
        return 0.0;
    return value;
}

double PlainLineNumber(const QStringList &lines, const QString &key, bool whole)
{
    const int32_t at = FindKeyWordLine(lines, key);
    if (at < 0)
        return 0.0;
    const QString &line = lines[at];
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return PlainNumber(tab < 0 ? QString() : line.mid(tab + 1), whole);
}

bool PlainArray(const QStringList &lines, const QString &key, std::vector<double> &target,
                int32_t &count)
{
    const QStringList fields = PlainFields(lines, key);
    if (fields.isEmpty())
        return true;
    double counted = 0.0;
    if (!ReadWholeNumber(PlainField(fields, 2), counted) || counted != std::trunc(counted))
        return true;
    const int32_t n = ToInt32(counted);
    count = n;
    if (n < 1)
        return true;
    if (size_t(n) > target.size())
        return false;
    // A list with a value that is no number, or cut before its last, gives none of its values.
    std::vector<double> values(size_t(n), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        if (!ReadWholeNumber(PlainField(fields, i + 3), values[size_t(i)]))
            return true;
    }
    std::copy(values.begin(), values.end(), target.begin());
    return true;
}

bool PlainCrossingTable(const QStringList &lines, const QString &key, CrossingTable &table)
{
    const QStringList fields = PlainFields(lines, key);
    if (fields.isEmpty())
        return true;
    const int32_t rows = ToInt32(Val(PlainField(fields, 2)));
    const int32_t columns = ToInt32(Val(PlainField(fields, 3)));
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
        for (int32_t j = 0; j < columns; ++j)
            table[size_t(i)][size_t(j)] = Val(PlainField(fields, 4 + k++));
    }
    return true;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Cell for cell, bit for bit: arrays, crossing rows and whole crossing tables.
template <class Cells> bool SameBits(const Cells &a, const Cells &b)
{
    return std::ranges::equal(a, b, [](const auto &x, const auto &y) { return SameBits(x, y); });
}

// ---- The files ----

QDir RepositoryFolder()
{
    return QDir(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."));
}

// A patient of the program's own writing: fields 0, 5, 10 and 15 with a block of five vertices
// and three dose points whose crossing tables hold fractions.
QString SavedPatientText()
{
    PatientClass patient;
    patient.Init();
    for (size_t f = 0; f < patient.field.size(); f += 5) {
        FieldRecord &record = RecordOf(*patient.field[f]);
        record.block->x = {-2.5, 2.5, 3.125, 2.5, -2.5};
        record.block->y = {-2.5, -2.5, 0.0, 2.5, 2.5};
        record.block->numPoints = 5;
        for (int32_t k = 0; k < 3; ++k) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(k);
            for (int32_t r = 0; r < kCrossingRows; ++r) {
                point->xCount[size_t(r)] = r % 4;
                for (int32_t c = 0; c < kCrossingColumns; ++c)
                    point->hCrossing[size_t(r)][size_t(c)] = (r * 9 + c) / 7.0 - k;
            }
            record.dosePoint.push_back(point);
        }
        record.numDosePoints = 3;
    }
    QString text;
    QTextStream out(&text);
    patient.Save(out);
    out.flush();
    return text;
}

struct NamedText
{
    std::string name;
    QString text;
};

std::vector<NamedText> RealPatientTexts()
{
    std::vector<NamedText> texts;
    for (const char *folder : {"fuzz/seeds/patientfile", "fuzz/regressions/patientfile"}) {
        QDirIterator files(RepositoryFolder().absoluteFilePath(QString::fromLatin1(folder)),
                           QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                texts.push_back({path.toStdString(), DecodeUtf8(file.readAll())});
        }
    }
    texts.push_back({"saved patient", SavedPatientText()});
    return texts;
}

// A file damaged the ways a hand or another program damages one: keys in other letter
// cases, a key repeated further down (the first must win), lines cut short, values that are
// not numbers, counts larger than their lists and tables.
QString Damaged(const QString &text)
{
    QStringList lines = SplitLines(text);
    for (qsizetype i = 1; i + 1 < lines.size(); i += 7) {
        QString &line = lines[i];
        switch (i % 5) {
        case 0:
            line = line.toUpper();
            break;
        case 1:
            lines.insert(lines.size() - 1,
                         line.section(QLatin1Char('\t'), 0, 0) + QStringLiteral("\t99\t1.5"));
            break;
        case 2:
            line.truncate(line.size() / 2);
            break;
        case 3:
            line = line.section(QLatin1Char('\t'), 0, 0) + QStringLiteral("\tx1\t 2.5e1\t-");
            break;
        default:
            line = line.section(QLatin1Char('\t'), 0, 0) + QStringLiteral("\t80\t12\t1\t2");
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The read windows the patient reader uses: the whole file, then each field's section from its
// "FieldN.index" line on.
std::vector<std::pair<int32_t, int32_t>> ReaderWindows(const QStringList &lines)
{
    const int32_t last = int32_t(lines.size()) - 1;
    std::vector<std::pair<int32_t, int32_t>> windows{{0, last}};
    for (int32_t f = 0; f < 16; ++f) {
        const int32_t start = GetKeyWordLineIndex(lines, QStringLiteral("Field%1.index").arg(f));
        if (start >= 0)
            windows.emplace_back(start, last);
    }
    return windows;
}

void ExpectValueReadersAgreeWithThePlainReading(const QString &fileText, const std::string &what)
{
    const QStringList lines = SplitLines(fileText);
    const KeyWordText text(fileText);
    ASSERT_EQ(text.size(), lines.size()) << what;
    QStringList keys{QStringLiteral("absent"), QString()};
    for (const QString &line : lines) {
        const QString key = line.section(QLatin1Char('\t'), 0, 0);
        keys << key << key.toLower();
    }
    keys.removeDuplicates();
    // The plain reading's look-ups through the list's index, which answers as the scan does
    // (KeyWordIndexing's tests), so that thousands of keys stay quick.
    const KeyWordIndexScope index(lines);

    for (const auto &[first, last] : ReaderWindows(lines)) {
        gBufferOffset = first;
        gBufferNumLines = last;
        for (const QString &key : keys) {
            SCOPED_TRACE(what + ": " + key.toStdString() + " from line " + std::to_string(first));
            const QString plain = GetKeyWordValue(lines, key, 2);
            ASSERT_EQ(Read1String(key, text), plain);
            ASSERT_EQ(Read1Integer(key, text), ToInt32(PlainLineNumber(lines, key, true)));
            ASSERT_TRUE(SameBits(Read1Float(key, text), PlainLineNumber(lines, key, false)));
            ASSERT_EQ(Read1Boolean(key, text),
                      plain.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
            ASSERT_EQ(KeyPresent(key, text), FindKeyWordLine(lines, key) >= 0);
            ASSERT_EQ(Read1Color(key, text), PlainColor(lines, key));

            // Where the key has no line, the list and table readers leave their targets as
            // they were (the same code as the scalar readers' absent key), checked above.
            if (!KeyPresent(key, text))
                continue;
            // A list long enough for the file's counts, and one too short for most.
            for (const size_t length : {size_t(kCrossingRows), size_t(2)}) {
                std::vector<double> read(length, 7.5), expected(length, 7.5);
                int32_t readCount = -9, expectedCount = -9;
                ASSERT_EQ(Read1Array(key, read, text, &readCount),
                          PlainArray(lines, key, expected, expectedCount));
                ASSERT_EQ(readCount, expectedCount);
                ASSERT_TRUE(SameBits(read, expected));
            }
            // A crossing table of the file's size, and one of 2 rows that refuses more rows.
            for (const size_t size : {size_t(0), size_t(2)}) {
                CrossingTable read = NewCrossingTable();
                if (size > 0) {
                    CrossingRow row;
                    row.fill(0.25);
                    read.assign(size, row);
                }
                CrossingTable expected = read;
                CrossingTable held = read, marked = read;
                ASSERT_EQ(ReadCrossingTable(key, read, text),
                          PlainCrossingTable(lines, key, expected));
                ASSERT_TRUE(SameBits(read, expected));
                // The line held (as a dose point holds it) and entered later, whole or into
                // the cells still marked unread, fills the same cells.
                QByteArray line;
                if (!FindCrossingTableLine(key, held, text, line)) {
                    ASSERT_TRUE(line.isEmpty());
                    continue;
                }
                FillCrossingTable(line, held);
                ASSERT_TRUE(SameBits(held, expected));
                MarkUnreadCells(line, marked);
                FillUnreadCells(line, marked);
                ASSERT_TRUE(SameBits(marked, expected));
            }
        }
    }
}

class PatientValueLines : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gBufferOffset = 0;
        gBufferNumLines = 0;
    }
};

TEST_F(PatientValueLines, ReadEveryRealPatientFileAsThePlainReadingDoes)
{
    const std::vector<NamedText> texts = RealPatientTexts();
    // The seed, the regression input and the saved patient.
    ASSERT_GE(texts.size(), size_t(3));
    for (const NamedText &t : texts)
        ExpectValueReadersAgreeWithThePlainReading(t.text, t.name);
}

TEST_F(PatientValueLines, ReadDamagedPatientFilesAsThePlainReadingDoes)
{
    for (const NamedText &t : RealPatientTexts())
        ExpectValueReadersAgreeWithThePlainReading(Damaged(t.text), "damaged " + t.name);
}

} // namespace
