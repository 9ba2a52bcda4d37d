#include "beamdata/BeamDataLoading.h"
#include "beamdata/KeyWordLines.h"
#include "core/TreatmentUnitsState.h"
#include "platform/NumberParse.h"
#include "platform/TextDecoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

// The keyword index, and the lines held as one text (KeyWordText), must answer every look-up
// exactly as the scan of the lines does: the same line for every keyword, letter case and read
// window, and the same field text.

namespace {

QString SampleFolder()
{
    return QDir(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."))
        .absoluteFilePath("data/Vek Beam Data");
}

// The lines of a beam-data file as the loader makes them.
QStringList BeamFileLines(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &raw : SplitRawLines(bytes))
        lines << DecodeMacRoman(raw);
    return lines;
}

class KeyWordIndexing : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gBufferOffset = 0;
        gBufferNumLines = 0;
    }

    // Every keyword of the lines in three letter cases, keywords no line has, and numbered
    // keywords next to those the lines have.
    static QStringList KeysToTry(const QStringList &lines)
    {
        QStringList keys{QString(),
                         QStringLiteral("0"),
                         QStringLiteral("nothing"),
                         QStringLiteral("row0"),
                         QStringLiteral("ROW"),
                         QStringLiteral("k"),
                         QStringLiteral("ss"),
                         QStringLiteral("\u03c3")};
        for (const QString &line : lines) {
            const QString key = line.section(QLatin1Char('\t'), 0, 0);
            keys << key << key.toUpper() << key.toLower() << key + QLatin1Char(' ')
                 << key + QLatin1Char('1');
        }
        keys.removeDuplicates();
        return keys;
    }

    // Compares the index with the scan over the read windows of a reader: the whole file, a
    // window from each of some lines to the end, windows that end early, reach outside the
    // lines or are empty.
    static void ExpectIndexAgreesWithScan(const QStringList &lines, const std::string &what)
    {
        const int32_t n = int32_t(lines.size());
        std::vector<std::pair<int32_t, int32_t>> windows{
            {0, n - 1}, {-3, n + 5}, {n / 2, n - 1}, {1, n / 3}, {n - 1, n - 1}, {5, 2}, {n, n}};
        for (int32_t start = 0; start < n; start += std::max(1, n / 7))
            windows.emplace_back(start, n - 1);
        int32_t maxFields = 1;
        for (const QString &line : lines)
            maxFields = std::max<int32_t>(maxFields, int32_t(line.count(QLatin1Char('\t'))) + 1);
        const QStringList keys = KeysToTry(lines);

        // The scan's answers first, with no index installed.
        struct Answer
        {
            int32_t line;
            int32_t lineIndex;
            QStringList fields;
        };
        // A number read straight from the line is, bit for bit, Val of the field's text.
        auto expectNumbersAgree = [&](const QString &key, const Answer &a, int32_t f) {
            const double expected = Val(a.fields[f + 1]);
            const double read = GetKeyWordNumber(lines, key, f);
            const double byLine = GetKeyWordLineNumber(lines, a.line, f);
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
                << what << ": " << key.toStdString() << " field " << f;
            EXPECT_EQ(std::memcmp(&byLine, &expected, sizeof byLine), 0)
                << what << ": " << key.toStdString() << " field " << f;
        };
        std::vector<Answer> scanned;
        for (const auto &[first, last] : windows) {
            gBufferOffset = first;
            gBufferNumLines = last;
            for (const QString &key : keys) {
                Answer a{FindKeyWordLine(lines, key), GetKeyWordLineIndex(lines, key), {}};
                for (int32_t f = -1; f <= maxFields + 1; ++f)
                    a.fields << GetKeyWordValue(lines, key, f);
                for (int32_t f = -1; f <= maxFields + 1; ++f)
                    expectNumbersAgree(key, a, f);
                scanned.push_back(a);
            }
        }

        const KeyWordIndexScope index(lines);
        ASSERT_NE(KeyWordIndexScope::Find(lines), nullptr) << what << ": the index is not used";
        size_t k = 0;
        for (const auto &[first, last] : windows) {
            gBufferOffset = first;
            gBufferNumLines = last;
            for (const QString &key : keys) {
                const Answer &a = scanned[k++];
                ASSERT_EQ(FindKeyWordLine(lines, key), a.line)
                    << what << ": " << key.toStdString() << " in " << first << ".." << last;
                ASSERT_EQ(GetKeyWordLineIndex(lines, key), a.lineIndex)
                    << what << ": " << key.toStdString();
                for (int32_t f = -1; f <= maxFields + 1; ++f) {
                    const QString value = GetKeyWordValue(lines, key, f);
                    ASSERT_EQ(value, a.fields[f + 1])
                        << what << ": " << key.toStdString() << " field " << f;
                    ASSERT_EQ(value.isNull(), a.fields[f + 1].isNull())
                        << what << ": " << key.toStdString() << " field " << f;
                    expectNumbersAgree(key, a, f);
                }
            }
        }

        // The same lines held as one text: the same answers again.
        const KeyWordText text(lines);
        ASSERT_EQ(text.size(), lines.size()) << what;
        k = 0;
        for (const auto &[first, last] : windows) {
            gBufferOffset = first;
            gBufferNumLines = last;
            for (const QString &key : keys) {
                const Answer &a = scanned[k++];
                ASSERT_EQ(FindKeyWordLine(text, key), a.line)
                    << what << ": " << key.toStdString() << " in " << first << ".." << last;
                ASSERT_EQ(GetKeyWordLineIndex(text, key), a.lineIndex)
                    << what << ": " << key.toStdString();
                for (int32_t f = -1; f <= maxFields + 1; ++f) {
                    ASSERT_EQ(GetKeyWordValueView(text, key, f).toString(), a.fields[f + 1])
                        << what << ": " << key.toStdString() << " field " << f;
                    const double expected = Val(a.fields[f + 1]);
                    const double read = GetKeyWordNumber(text, key, f);
                    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
                        << what << ": " << key.toStdString() << " field " << f;
                }
            }
        }
    }
};

TEST_F(KeyWordIndexing, AgreesWithTheScanOnEverySampleBeamFile)
{
    QDirIterator files(SampleFolder(), {QStringLiteral("*.txt")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int32_t count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ExpectIndexAgreesWithScan(BeamFileLines(file.readAll()), path.toStdString());
        ++count;
    }
    // Seven linac beams, the cobalt beam and the two tables.
    EXPECT_EQ(count, 10);
}

TEST_F(KeyWordIndexing, AgreesWithTheScanOnDamagedFiles)
{
    QFile file(SampleFolder() + QStringLiteral("/1 Sample Linac/01 Photon 6 MV.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sample = file.readAll();

    // Keywords that only a case-blind comparison joins or keeps apart: the Kelvin sign and
    // "k", the sharp s and its capital, the three Greek sigmas, a letter outside the basic
    // plane in both cases (a surrogate pair) and lone surrogates.
    const QStringList unusual{
        QStringLiteral("\u212a\tkelvin"),
        QStringLiteral("K\tcapital"),
        QStringLiteral("\u00df\tsharp"),
        QStringLiteral("\u1e9e\tcapital sharp"),
        QStringLiteral("SS\tdouble"),
        QStringLiteral("\u03c2\tfinal sigma"),
        QStringLiteral("\u03a3\tcapital sigma"),
        QStringLiteral("\U00010400\tdeseret capital"),
        QStringLiteral("\U00010428\tdeseret"),
        QString(QChar(0xD801)) + QStringLiteral("\tlone"),
        QString(QChar(0xDC28)) + QStringLiteral("\tlone low"),
        QStringLiteral("\u0130\tdotted I"),
        QStringLiteral("i\tdotless"),
        QStringLiteral("\u0131\tdotless i"),
        QStringLiteral("ROW1\tupper row"),
        QStringLiteral("\t\t\t"),
        QString(),
    };

    std::mt19937 random(20261214);
    for (int round = 0; round < 12; ++round) {
        QStringList lines = BeamFileLines(sample);
        for (int change = 0; change < 12; ++change) {
            const int32_t at = int32_t(random() % uint32_t(lines.size()));
            switch (random() % 6) {
            case 0: // a line repeated further down, so the first of two must win
                lines.insert(int32_t(random() % uint32_t(lines.size())), lines[at]);
                break;
            case 1: // a TAB removed or added
                if (lines[at].contains(QLatin1Char('\t')))
                    lines[at].remove(lines[at].indexOf(QLatin1Char('\t')), 1);
                else
                    lines[at].append(QLatin1Char('\t'));
                break;
            case 2:
                lines[at] = lines[at].toUpper();
                break;
            case 3:
                lines.insert(at, unusual[int32_t(random() % uint32_t(unusual.size()))]);
                break;
            case 4: // a line cut anywhere
                lines[at].truncate(int32_t(random() % uint32_t(lines[at].size() + 1)));
                break;
            default:
                lines.removeAt(at);
                if (lines.isEmpty())
                    lines << QString();
                break;
            }
        }
        lines << unusual;
        ExpectIndexAgreesWithScan(lines, "round " + std::to_string(round));
    }
}

TEST_F(KeyWordIndexing, AnswersOnlyForTheListItWasBuiltOn)
{
    QStringList lines{QStringLiteral("a\t1"), QStringLiteral("b\t2")};
    gBufferOffset = 0;
    gBufferNumLines = 1;
    const KeyWordIndexScope index(lines);
    EXPECT_NE(KeyWordIndexScope::Find(lines), nullptr);
    QStringList edited = lines;
    edited[0] = QStringLiteral("a\t9"); // a copy that changed is not the indexed list
    EXPECT_EQ(GetKeyWordValue(edited, QStringLiteral("a"), 2), QStringLiteral("9"));
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("a"), 2), QStringLiteral("1"));
    lines[1] = QStringLiteral("b\t7"); // the indexed list itself, changed after indexing
    EXPECT_EQ(KeyWordIndexScope::Find(lines), nullptr);
    EXPECT_EQ(GetKeyWordValue(lines, QStringLiteral("b"), 2), QStringLiteral("7"));
    {
        const QStringList inner{QStringLiteral("a\tinner")};
        const KeyWordIndexScope innerIndex(inner);
        EXPECT_EQ(GetKeyWordValue(inner, QStringLiteral("A"), 2), QStringLiteral("inner"));
        EXPECT_EQ(GetKeyWordValue(edited, QStringLiteral("a"), 2), QStringLiteral("9"));
    }
    EXPECT_EQ(GetKeyWordValue(edited, QStringLiteral("b"), 2), QStringLiteral("2"));
}

// The lines of a text held once are the lines SplitLines makes of it, whatever ends them.
TEST(KeyWordTextLines, AreTheLinesSplitLinesMakes)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("a\n"),
        QStringLiteral("a\n\n"),
        QStringLiteral("\n"),
        QStringLiteral("\r"),
        QStringLiteral("\r\n"),
        QStringLiteral("\n\r"),
        QStringLiteral("a\r\nb\rc\nd\n"),
        QStringLiteral("a\r\r\nb"),
        QStringLiteral("a\n\nb\r"),
        QStringLiteral("a\tb\r\n\tc\r\n\r\n"),
        QStringLiteral("VekPatient\rVersion\t1\rVekPatientEOF\r"),
    };
    for (const QString &text : texts) {
        const QStringList expected = SplitLines(text);
        const KeyWordText held(text);
        ASSERT_EQ(held.size(), expected.size()) << text.toStdString();
        for (qsizetype i = 0; i < held.size(); ++i)
            EXPECT_EQ(held.Line(i).toString(), expected[i]) << text.toStdString() << " line " << i;
        EXPECT_TRUE(held.Line(held.size()).isNull());
        EXPECT_TRUE(held.Line(-1).isNull());
    }
}

TEST(KeyWordTextLines, OfEverySampleBeamFileAndPatientFileAreTheLinesSplitLinesMakes)
{
    const QDir root(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."));
    std::vector<QString> texts;
    QDirIterator beamFiles(SampleFolder(), {QStringLiteral("*.txt")}, QDir::Files,
                           QDirIterator::Subdirectories);
    while (beamFiles.hasNext()) {
        QFile file(beamFiles.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        texts.push_back(DecodeMacRoman(file.readAll()));
    }
    for (const char *folder : {"fuzz/seeds/patientfile", "fuzz/regressions/patientfile"}) {
        QDirIterator patientFiles(root.absoluteFilePath(QString::fromLatin1(folder)), QDir::Files);
        while (patientFiles.hasNext()) {
            QFile file(patientFiles.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = DecodeUtf8(file.readAll());
            texts.push_back(text);
            // The same file with its lines ended the other two ways.
            QString crlf = text;
            texts.push_back(crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
            QString cr = text;
            texts.push_back(cr.replace(QLatin1Char('\n'), QLatin1Char('\r')));
        }
    }
    // The ten beam files and at least one patient file in three forms.
    ASSERT_GE(texts.size(), size_t(13));
    for (const QString &text : texts) {
        const QStringList expected = SplitLines(text);
        const KeyWordText held(text);
        ASSERT_EQ(held.size(), expected.size());
        for (qsizetype i = 0; i < held.size(); ++i)
            ASSERT_EQ(held.Line(i).toString(), expected[i]) << "line " << i;
    }
}

// Dropping the lines after a point leaves look-ups that see only the lines kept, as a list cut
// at the same point does.
TEST_F(KeyWordIndexing, TextCutShortAnswersAsTheCutList)
{
    const QStringList lines{QStringLiteral("a\t1"), QStringLiteral("b\t2"), QStringLiteral("END"),
                            QStringLiteral("c\t3"), QStringLiteral("a\t4")};
    KeyWordText text(lines);
    text.KeepFirstLines(3);
    const QStringList cut = lines.mid(0, 3);
    ASSERT_EQ(text.size(), 3);
    gBufferOffset = 0;
    gBufferNumLines = 10;
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("END")}) {
        EXPECT_EQ(FindKeyWordLine(text, key), FindKeyWordLine(cut, key)) << key.toStdString();
        EXPECT_EQ(GetKeyWordLineIndex(text, key), GetKeyWordLineIndex(cut, key));
        EXPECT_EQ(GetKeyWordValueView(text, key, 2).toString(), GetKeyWordValue(cut, key, 2));
    }
    EXPECT_EQ(GetKeyWordValueView(text, u"c", 2).toString(), QStringLiteral("0"));
}

// A text indexed by a look-up and then cut short answers as the cut list, as one cut first
// does: the keys of the dropped lines, indexed before, are found no more.
TEST_F(KeyWordIndexing, TextIndexedThenCutShortAnswersAsTheCutList)
{
    const QStringList lines{QStringLiteral("Alpha\t1"),    QStringLiteral("Beta.key\t2"),
                            QStringLiteral("TheEnd"),      QStringLiteral("Gamma\t3"),
                            QStringLiteral("alpha\t4"),    QStringLiteral("Beta.key\t5"),
                            QStringLiteral("Delta.key\t6")};
    const QStringList cut = lines.mid(0, 3);
    const QString keys[] = {QStringLiteral("alpha"), QStringLiteral("Beta.key"),
                            QStringLiteral("Gamma"), QStringLiteral("Delta.key"),
                            QStringLiteral("TheEnd")};
    for (const bool lookFirst : {false, true}) {
        SCOPED_TRACE(lookFirst ? "indexed before the cut" : "cut before any look-up");
        KeyWordText text(lines);
        if (lookFirst)
            ASSERT_EQ(text.FindLine(u"Delta.key", 0, text.size() - 1), 6);
        text.KeepFirstLines(3);
        ASSERT_EQ(text.size(), 3);
        gBufferOffset = 0;
        gBufferNumLines = 10;
        for (const QString &key : keys) {
            EXPECT_EQ(FindKeyWordLine(text, key), FindKeyWordLine(cut, key)) << key.toStdString();
            EXPECT_EQ(GetKeyWordLineIndex(text, key), GetKeyWordLineIndex(cut, key));
            EXPECT_EQ(GetKeyWordValueView(text, key, 2).toString(), GetKeyWordValue(cut, key, 2));
        }
    }
}

} // namespace

namespace {

// A field of nothing but digits is read without the general parser, to the same bits Val gives;
// every other field is Val's.
TEST(KeyWordFieldNumbers, AreValOfTheField)
{
    const QString fields[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("0"),
        QStringLiteral("7"),
        QStringLiteral("007"),
        QStringLiteral("123456789012345"),  // 15 digits: the longest read directly
        QStringLiteral("9007199254740993"), // 16 digits, beyond a double's integers
        QStringLiteral("99999999999999999999"),
        QStringLiteral("-0"),
        QStringLiteral("-12"),
        QStringLiteral("+5"),
        QStringLiteral(" 5"),
        QStringLiteral("5 "),
        QStringLiteral("1.5"),
        QStringLiteral("1e3"),
        QStringLiteral("12a"),
        QStringLiteral("\u0663"), // an Arabic-Indic three
        QStringLiteral("\uff15"), // a full-width five
    };
    for (const QString &field : fields) {
        const double read = KeyWordFieldNumber(field);
        const double expected = Val(field);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << field.toStdString();
    }
}

} // namespace

namespace {

// The lines of `text` with blank lines put between them, ended by CR LF, CR or LF in turn.
QString PaddedWithBlankLines(const QStringList &lines, int blanksBetween)
{
    const QString ends[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
    QString text;
    int turn = 0;
    for (const QString &line : lines) {
        text += line + ends[turn++ % 3];
        for (int b = 0; b < blanksBetween; ++b)
            text += ends[turn++ % 3];
    }
    return text;
}

} // namespace

// A text read from a file, with blank lines and every kind of line end, answers as the same
// lines given one by one: blank lines are not indexed, yet every line keeps its number.
TEST(KeyWordTextLines, FileTextAnswersAsTheGivenLines)
{
    const QStringList lines{
        QStringLiteral("VekPatient"), QStringLiteral("Version\t1"),  QStringLiteral("\tno key"),
        QStringLiteral("Key\ta\tb"),  QStringLiteral("key\tsecond"), QStringLiteral("K\tc"),
        QStringLiteral("Other\t2"),   QStringLiteral("KEY\tthird"),  QStringLiteral("Last"),
    };
    for (int blanks : {0, 1, 3, 17, 40}) {
        SCOPED_TRACE(blanks);
        const QString whole = PaddedWithBlankLines(lines, blanks);
        const QStringList split = SplitLines(whole);
        const KeyWordText given(split);
        const KeyWordText read(whole);
        ASSERT_EQ(read.size(), given.size());
        for (const QString key :
             {QStringLiteral("key"), QStringLiteral("Other"), QStringLiteral("k"), QString(),
              QStringLiteral("Last"), QStringLiteral("absent"), QStringLiteral("VEKPATIENT")}) {
            for (qsizetype first = 0; first < read.size(); first += 1 + blanks / 2) {
                for (qsizetype last : {first, first + blanks + 1, read.size() - 1}) {
                    ASSERT_EQ(read.FindLine(key, first, last), given.FindLine(key, first, last))
                        << key.toStdString() << " in " << first << ".." << last;
                }
            }
        }
        // Lines asked for out of order find the same text.
        for (qsizetype i = read.size() - 1; i >= 0; i -= 3)
            ASSERT_EQ(read.Line(i).toString(), split[i]) << i;
        for (qsizetype i = 0; i < read.size(); ++i)
            ASSERT_EQ(read.FieldView(int32_t(i), 2).toString(), given.FieldView(int32_t(i), 2))
                << i;
    }
}

// Memory for a file's text stays within a small multiple of the file's size, whatever its
// shape: a blank line costs its characters and nothing per line.
TEST(KeyWordTextLines, HoldLittleMoreThanTheirCharacters)
{
    struct Case
    {
        const char *name;
        QString line; // repeated until the text has about 4 MiB
    } const cases[] = {
        {"blank lines (LF)", QStringLiteral("\n")},
        {"blank lines (CR LF)", QStringLiteral("\r\n")},
        {"blank lines (CR)", QStringLiteral("\r")},
        {"TABs only", QStringLiteral("\t\n")},
        {"short keyed lines", QStringLiteral("ab\tc\n")},
        {"lines of 1 character", QStringLiteral("a\n")},
        {"lines of 2 characters", QStringLiteral("ab\n")},
        {"lines of 3 characters", QStringLiteral("abc\n")},
        {"lines of 4 characters", QStringLiteral("abcd\n")},
        {"patient lines", QStringLiteral("Field3.jawX1\t5.25\n")},
    };
    constexpr qsizetype kBytes = 4 << 20;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString whole = QStringLiteral("VekPatient\n") + c.line.repeated(kBytes / c.line.size());
        // As the decoder gives it: no room beyond the characters.
        whole.squeeze();
        // The file's bytes: one per character, all ASCII.
        const qsizetype fileBytes = whole.size();
        KeyWordText text{QString(whole)};
        // A look-up makes the index.
        EXPECT_EQ(text.FindLine(u"absent", 0, text.size() - 1), -1);
        EXPECT_EQ(text.FindLine(u"VekPatient", 0, text.size() - 1), 0);
        // The repeated line's keyword is still found, first at line 1.
        const QString key = QString(c.line).remove(u'\n').remove(u'\r').section(u'\t', 0, 0);
        EXPECT_EQ(text.FindLine(key, 0, text.size() - 1), 1);
        EXPECT_LE(text.HeldBytes(), 4 * fileBytes)
            << "held " << text.HeldBytes() << " bytes for a file of " << fileBytes;
    }
}
