#include "BeamDataTestSupport.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/ModifierClass.h"
#include "core/OARClass.h"
#include "core/ProfileClass.h"
#include "core/RateClass.h"

#include <QDirIterator>

// A beam-data file cut short inside a counted block (a table row, a field-size row, an
// off-axis profile, a cone table, a list of modifiers or rates) would read its missing values
// as zeros and give MUs that look valid. Each such file is refused with a message that names
// the file, the key and the line, and everything else in the folder still loads. Every case
// damages one file of a copy of the bundled sample folder.

namespace {

const char kPhoton6[] = "1 Sample Linac/01 Photon 6 MV.txt";
const char kPhoton18[] = "1 Sample Linac/02 Photon 18 MV.txt";
const char kElectron9[] = "1 Sample Linac/04 Electron 9 MeV.txt";
const char kElectron12[] = "1 Sample Linac/05 Electron 12 MeV.txt";
const char kCobalt[] = "2 Sample Cobalt/Cobalt-60.txt";
const char kWedgeTable[] = "3 Tables/Dynamic Wedge Table.txt";
const char kSquareTable[] = "3 Tables/Equivalent Square Table.txt";

enum class Cut {
    None,          // the file as shipped
    DropLine,      // the line of `key` is gone
    DropLastValue, // the line of `key` loses its last field
    ClearValue,    // field `field` of the line of `key` is emptied
    TextForValue,  // field `field` of the line of `key` reads "abc"
    DropLastLines, // the last `field` lines of the file are gone
};

struct CutCase
{
    const char *name;
    const char *file; // inside the sample folder
    Cut cut;
    const char *key;
    int field;
    const char *expected; // in the message, naming the key and the line
    // The beam the file holds, which must be missing afterwards; empty for a table file.
    const char *beam;
};

// The lines of `bytes` (LF line breaks, as the sample files have) damaged as `c` says.
QByteArray Damaged(const QByteArray &bytes, const CutCase &c)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (c.cut == Cut::DropLastLines) {
        lines.resize(lines.size() - c.field);
    } else if (c.cut != Cut::None) {
        const QByteArray key = QByteArray(c.key) + '\t';
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const QByteArray &line) { return line.startsWith(key); });
        EXPECT_NE(at, lines.end()) << c.key;
        if (at == lines.end())
            return bytes;
        QList<QByteArray> fields = at->split('\t');
        if (c.cut == Cut::DropLine)
            lines.erase(at);
        else if (c.cut == Cut::DropLastValue)
            *at = at->left(at->lastIndexOf('\t'));
        else {
            EXPECT_LT(c.field - 1, fields.size());
            fields[c.field - 1] = c.cut == Cut::ClearValue ? QByteArray() : QByteArray("abc");
            *at = fields.join('\t');
        }
    }
    return lines.join('\n') + '\n';
}

class CutShortBeamFile : public BeamDataFolderTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(CutShortBeamFile, RefusesThatFileNamingTheLineAndLoadsTheRest)
{
    const CutCase &c = GetParam();
    CopySample();
    const QString damagedPath = QDir(folder.path()).filePath(QString::fromLatin1(c.file));
    QFile file(damagedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray intact = file.readAll();
    file.close();
    Put(QString::fromLatin1(c.file), Damaged(intact, c));

    const auto machines = Load();
    const QString fileName = QFileInfo(damagedPath).fileName();
    const bool wedgeTable = QByteArray(c.file) == kWedgeTable;
    if (c.cut == Cut::None) {
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
    } else {
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join('\n').toStdString();
        const MessageRequest &m = answers->messages[0];
        const QString all = m.text + " / " + m.explanation;
        EXPECT_TRUE(all.contains(fileName)) << all.toStdString();
        EXPECT_TRUE(wedgeTable || m.text.contains(fileName + " was not loaded"))
            << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.expected))) << all.toStdString();
    }

    // The refused beam is missing and every other beam of the sample is there: six beams of
    // the linac besides this one, the cobalt beam, and the two tables.
    std::vector<QString> beams = {"6 MV", "18 MV", "6 MeV", "9 MeV", "12 MeV", "16 MeV", "20 MeV"};
    bool cobalt = true;
    if (QByteArray(c.file) == kCobalt && c.cut != Cut::None)
        cobalt = false;
    else if (c.cut != Cut::None && *c.beam)
        beams.erase(std::find(beams.begin(), beams.end(), QString::fromLatin1(c.beam)));
    ASSERT_EQ(machines.size(), cobalt ? 2u : 1u);
    ASSERT_EQ(machines[0]->name, QStringLiteral("Sample Linac"));
    ASSERT_EQ(machines[0]->beam.size(), beams.size());
    for (size_t i = 0; i < beams.size(); ++i) {
        EXPECT_EQ(machines[0]->beam[i]->name, beams[i]);
        EXPECT_EQ(machines[0]->beam[i]->index, int32_t(i));
    }
    if (cobalt) {
        EXPECT_EQ(machines[1]->name, QStringLiteral("Sample Cobalt"));
        ASSERT_EQ(machines[1]->beam.size(), 1u);
    }
    const bool squareTable = QByteArray(c.file) == kSquareTable;
    EXPECT_EQ(gEqSqrRows > 0, c.cut == Cut::None || !squareTable);
    EXPECT_EQ(gVarianEDW->name == QStringLiteral("EDW"), c.cut == Cut::None || !wedgeTable);
}

INSTANTIATE_TEST_SUITE_P(
    BeamDataLoading, CutShortBeamFile,
    ::testing::Values(
        CutCase{"IntactSampleLoadsWithoutAMessage", kPhoton6, Cut::None, "", 0, "", ""},
        // Photon depth-dose table: a depth row missing, one ending early, one with a value
        // that is text and one with a value left empty.
        CutCase{"TableLastRowMissing", kPhoton6, Cut::DropLine, "row22", 0,
                "row22 is missing (numRows is 22)", "6 MV"},
        CutCase{"TableRowLastNumberMissing", kPhoton6, Cut::DropLastValue, "row7", 0,
                "row7 (line 87) holds 18 of its 19 values", "6 MV"},
        CutCase{"TableRowWithText", kPhoton6, Cut::TextForValue, "row10", 8,
                "row10 (line 90), field 8: \"abc\" is not a number", "6 MV"},
        CutCase{"TableRowWithAnEmptyValue", kPhoton6, Cut::ClearValue, "row3", 5,
                "row3 (line 83), field 5 is empty", "6 MV"},
        // Field-size rows.
        CutCase{"DmaxRowShort", kPhoton6, Cut::DropLastValue, "Dmax", 0,
                "Dmax (line 80) holds 17 of its 18 values", "6 MV"},
        CutCase{"TMRFieldSizesShort", kPhoton18, Cut::DropLastValue, "fieldSize", 0,
                "fieldSize (line 77) holds 17 of its 18 values", "18 MV"},
        // Off-axis profiles: the file's last line missing (the Y profile at 20 cm), its last
        // 22 lines missing (from the points of the X profile at 20 cm on), a profile with a
        // point fewer than its header says.
        CutCase{"FileLastLineMissing", kPhoton6, Cut::DropLastLines, "", 1,
                "yOAR4 is missing (yOARNumPoints4 is 13)", "6 MV"},
        CutCase{"FileLast22LinesMissing", kPhoton6, Cut::DropLastLines, "", 22,
                "xOARDist4 is missing (xOARNumPoints4 is 13)", "6 MV"},
        CutCase{"ProfilePointsFewer", kPhoton6, Cut::DropLastValue, "xOAR2", 0,
                "xOAR2 (line 112) holds 12 of its 13 values", "6 MV"},
        // Modifier lists, rates and wedges.
        CutCase{"TrayMissing", kPhoton6, Cut::DropLine, "tray1", 0,
                "tray1 is missing (numTrays is 1)", "6 MV"},
        CutCase{"WedgeFactorsShort", kPhoton6, Cut::DropLastValue, "wedge2", 0,
                "wedge2 (line 65) holds 6 of its 7 values", "6 MV"},
        CutCase{"WedgeLimitsMissing", kPhoton6, Cut::DropLine, "wedgeWL4", 0,
                "wedgeWL4 is missing (numWedges is 4)", "6 MV"},
        CutCase{"RateShort", kElectron9, Cut::DropLastValue, "rate2", 0,
                "rate2 (line 43) holds 2 of its 3 values", "9 MeV"},
        // Electron cone tables: a depth row missing, an SSD row and a cone line short.
        CutCase{"ConeDepthRowMissing", kElectron9, Cut::DropLine, "row27", 0,
                "row27 is missing (numRows is 27)", "9 MeV"},
        CutCase{"ConeSSDRowShort", kElectron9, Cut::DropLastValue, "ssd3", 0,
                "ssd3 (line 84) holds 5 of its 6 values", "9 MeV"},
        CutCase{"ConeFactorsShort", kElectron12, Cut::DropLastValue, "coneFactor", 0,
                "coneFactor (line 54) holds 4 of its 5 values", "12 MeV"},
        // Cobalt-60: its unit has no other beam, so the unit is not created either.
        CutCase{"CobaltTableRowShort", kCobalt, Cut::DropLastValue, "row19", 0,
                "row19 (line 79) holds 18 of its 19 values", "Co-60"},
        CutCase{"CobaltProfilePointCountMissing", kCobalt, Cut::DropLine, "yOARNumPoints3", 0,
                "yOARNumPoints3 is missing (numYOARprofiles is 3)", "Co-60"},
        // The tables of the clinic.
        CutCase{"EquivalentSquareRowMissing", kSquareTable, Cut::DropLine, "row39", 0,
                "row39 is missing (numRows is 39)", ""},
        CutCase{"DynamicWedgeRowShort", kWedgeTable, Cut::DropLastValue, "row41", 0,
                "VarianEDW row41 (line 62) holds 2 of its 3 values", ""}),
    [](const auto &info) { return std::string(info.param.name); });

class CutShortFile : public BeamDataFolderTest
{
};

QString Bits(double value)
{
    return QString::number(value, 'g', 17);
}

QString Bits(const std::vector<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts << Bits(value);
    return texts.join(u' ');
}

QString Bits(const std::vector<std::vector<double>> &table)
{
    QStringList rows;
    for (const auto &row : table)
        rows << Bits(row);
    return rows.join(u'/');
}

// What the readers put in place, every number to the bit: each unit with its beams (their
// tables, rows, modifiers, rates, cones and profiles), the equivalent-square table and the
// dynamic-wedge record.
QStringList LoadedRecords(const std::vector<std::shared_ptr<MachineClass>> &machines)
{
    QStringList out;
    for (const auto &machine : machines) {
        out << QStringLiteral("unit ") + machine->name;
        for (const auto &beam : machine->beam) {
            const BeamClass &b = *beam;
            out << QStringLiteral("beam ") + b.name
                << Bits({b.isocenter, b.calibssd, b.calibdepth, b.calibfactor, b.refSp, b.HVL,
                         b.Ep0, b.E0, b.Rp, b.virtualSAD, b.halfLife})
                << Bits(b.PDD) << Bits(b.TMR) << Bits(b.TAR) << Bits(b.SAR) << Bits(b.relSpSc)
                << Bits(b.relSp) << Bits(b.relSc) << Bits(b.Dmax) << Bits(b.BSF)
                << Bits(b.EqCircle);
            for (const auto &m : b.modifiers)
                out << m->name
                    << Bits({m->factor, m->maxFieldWidth, m->maxFieldLength, m->wedgeAngle,
                             m->thinEndFactor, m->thickEndfactor})
                    << Bits(m->fieldSize) << Bits(m->factors) << Bits(m->offaxisDistance)
                    << Bits(m->offaxisFactor);
            for (const auto &r : b.rate)
                out << r->name << Bits({r->factor, r->doseRate});
            for (const auto &c : b.cone)
                out << c->name
                    << Bits({c->width, c->length, c->factor, c->Dmax, c->xField, c->yField})
                    << Bits(c->depth) << Bits(c->PDD) << Bits(c->SSD) << Bits(c->SSDFactor);
            for (const auto &oar : {b.XOAR, b.YOAR}) {
                if (!oar)
                    continue;
                for (const auto &profile : oar->profile) {
                    out << Bits(profile->depth);
                    for (const Point2D &point : profile->data)
                        out << Bits({point.x, point.y});
                }
            }
        }
    }
    out << QStringLiteral("equivalent squares") << Bits(gEqSqrTable);
    out << QStringLiteral("dynamic wedge ") + gVarianEDW->name << Bits(gVarianEDW->GSTT60table)
        << Bits(gVarianEDW->CSTTtable)
        << QStringList(gVarianEDW->menuItems.begin(), gVarianEDW->menuItems.end());
    return out;
}

class CutInsideTheLastLines : public BeamDataFolderTest
{
protected:
    // Reads `bytes` as the file `path` of the beam-data folder on its own, over fresh tables:
    // what it loaded, and in `message` the message it gave (empty when none).
    std::string ReadAlone(const QByteArray &bytes, const QString &path, QString &message)
    {
        gEqSqrTable = std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
        gEqSqrRows = 0;
        gEqSqrColumns = 0;
        gVarianEDW = std::make_shared<VarianEDWClass>();
        gVarianEDW->Init();
        gCheckSums->Init();
        answers->messages.clear();
        std::vector<std::shared_ptr<MachineClass>> machines;
        bool validate = true;
        ReadBeamDataBytes(machines, bytes, path, validate);
        message.clear();
        for (const MessageRequest &m : answers->messages)
            message += m.text + QStringLiteral(" / ") + m.explanation;
        return LoadedRecords(machines).join(u'\n').toStdString();
    }
};

// A file cut inside its last line would read the last number's first digits as the whole number
// (an SSD factor 0.675 cut to 0.6, an equivalent square of 40.0 cut to 4), and a file cut at the
// start of a line would lose that line. Every sample file cut at every
// character of its last two lines is refused with a message that names it, and loads nothing,
// or loads exactly what the whole file loads; a cut inside a line is refused as cut short.
TEST_F(CutInsideTheLastLines, EverySampleFileIsRefusedOrLoadsWhole)
{
    const QDir sample(SampleBeamDataFolder());
    QDirIterator it(sample.path(), {QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << sample.relativeFilePath(it.next());
    paths.sort();
    ASSERT_EQ(paths.size(), 10);
    QString message;
    const std::string nothing = ReadAlone(QByteArray(), QStringLiteral("none.txt"), message);
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        QFile file(sample.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        ASSERT_TRUE(whole.endsWith('\n'));
        const std::string intact = ReadAlone(whole, path, message);
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        ASSERT_TRUE(intact != nothing);

        // The start of the second last line: the cuts run from there to the last character.
        const qsizetype lastBreak = whole.lastIndexOf('\n', whole.size() - 2);
        const qsizetype from = whole.lastIndexOf('\n', lastBreak - 1) + 1;
        ASSERT_GT(from, 0);
        for (qsizetype length = from; length < whole.size(); ++length) {
            SCOPED_TRACE(length);
            const QByteArray cut = whole.left(length);
            const std::string loaded = ReadAlone(cut, path, message);
            if (message.isEmpty()) {
                EXPECT_TRUE(loaded == intact) << "loaded differently without a message";
                continue;
            }
            EXPECT_TRUE(message.contains(path)) << message.toStdString();
            EXPECT_TRUE(loaded == nothing) << "refused but loaded: " << message.toStdString();
            if (!cut.endsWith('\n'))
                EXPECT_TRUE(message.contains(
                    QStringLiteral("ends inside a line: the file may have been cut short")))
                    << message.toStdString();
        }
    }
}

// The equivalent-square table without its counts would load empty, and every equivalent square
// would quietly come from 4A/P instead (a 5 x 40 cm field: 8.4 cm in the sample table, 8.9 cm by
// 4A/P).
TEST_F(CutShortFile, EquivalentSquareTableCutBeforeItsCountsIsRefused)
{
    const QByteArray whole = Fixture(QStringLiteral("EqSqr.txt"));
    const qsizetype counts = whole.indexOf("numColumns");
    ASSERT_GT(counts, 0);
    const qsizetype rows = whole.indexOf("numRows");
    ASSERT_GT(rows, counts);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *expected;
    };
    const Case cases[] = {
        {"cut before both counts", whole.left(counts), "numColumns is missing"},
        {"cut before numRows", whole.left(rows), "numRows is missing"},
        {"numColumns not a number", QByteArray(whole).replace("numColumns\t", "numColumns\tx"),
         "numColumns is missing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers->messages.clear();
        gEqSqrRows = 0;
        gEqSqrColumns = 0;
        Put(QStringLiteral("EqSqr.txt"), c.bytes);
        Load();
        ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join('\n').toStdString();
        const QString all = answers->messages[0].text + " / " + answers->messages[0].explanation;
        EXPECT_TRUE(all.contains(QStringLiteral("EqSqr.txt was not loaded"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromLatin1(c.expected))) << all.toStdString();
        EXPECT_EQ(gEqSqrRows, 0);
        EXPECT_EQ(gEqSqrColumns, 0);
    }
}

// A file cut short in many places lists the first ten and counts the rest.
TEST_F(CutShortFile, ManyProblemsAreCountedAfterTheFirstTen)
{
    QByteArray bytes = Fixture(QStringLiteral("PhotonPDD.txt"));
    bytes.replace("numRows\t2", "numRows\t14");
    Put(QStringLiteral("Long.txt"), bytes);
    Load();
    ASSERT_EQ(answers->messages.size(), 1u);
    // Rows 3 to 14 are missing: twelve problems, ten shown.
    EXPECT_EQ(answers->messages[0].explanation.count(QStringLiteral(" is missing")), 10);
    EXPECT_TRUE(answers->messages[0].explanation.endsWith(QStringLiteral("; and 2 more.")))
        << answers->messages[0].explanation.toStdString();
}

} // namespace
