#include "BeamDataTestSupport.h"
#include "core/TreatmentUnitsState.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/KeyWordLines.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/ModifierClass.h"
#include "core/OARClass.h"
#include "core/ProfileClass.h"
#include "core/RateClass.h"
#include "platform/WallClock.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>

// Beam-data files padded with blank lines (empty, or of blanks and TABs): the blank lines cost
// no memory, the file reads to
// the same values and the same digest as without them, and a message names a line by its
// number in the padded file.

namespace {

constexpr int kLeadingBlanks = 3;
// After each line: four empty lines ended by CR LF, a line of a TAB, one of blanks and TABs,
// and ten empty lines ended by LF.
const QByteArray kBlanksAfterEachLine =
    QByteArray("\r\n").repeated(4) + "\t\n" + "  \t \n" + QByteArray(10, '\n');
constexpr int kBlanksPerLine = 16;

// `bytes` (LF line breaks, as the sample files have) with blank lines before the first line
// and after every line.
QByteArray Padded(const QByteArray &bytes)
{
    QByteArray padded(kLeadingBlanks, '\n');
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.isEmpty())
            padded += line + '\n' + kBlanksAfterEachLine;
    }
    return padded;
}

// The number in the padded file of line `number` of the plain file.
int PaddedLineNumber(int number)
{
    return kLeadingBlanks + 1 + (number - 1) * (kBlanksPerLine + 1);
}

// Every value the readers put into a beam but its digest, one text each, in a fixed order.
QStringList Values(const BeamClass &b)
{
    QStringList v;
    auto add = [&](const char *name, double value) {
        v << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value, 0, 'g', 17);
    };
    auto addList = [&](const char *name, const std::vector<double> &values) {
        for (size_t i = 0; i < values.size(); ++i)
            v << QStringLiteral("%1[%2]=%3")
                     .arg(QLatin1String(name))
                     .arg(i)
                     .arg(values[i], 0, 'g', 17);
    };
    auto addTable = [&](const char *name, const std::vector<std::vector<double>> &table) {
        for (const std::vector<double> &row : table)
            addList(name, row);
    };
    v << b.name << b.machine << b.site << b.EDWName << b.MLCName << b.MLCFileType << b.jawXname
      << b.jawYname << b.jawX1name << b.jawX2name << b.jawY1name << b.jawY2name << b.wedgeX1name
      << b.wedgeX2name << b.wedgeY1name << b.wedgeY2name << b.machinePictureName
      << b.beamColor.name() << b.unitColor.name();
    for (const QString &alt : b.altNames)
        v << alt;
    for (const double x : {b.isocenter,
                           b.calibssd,
                           b.calibdepth,
                           b.calibfactor,
                           b.SADFactor,
                           b.refFieldSize,
                           b.refSp,
                           b.HVL,
                           b.MLCTrans,
                           b.maxFieldWidth,
                           b.maxFieldLength,
                           b.X1upperLimit,
                           b.X2upperLimit,
                           b.Y1upperLimit,
                           b.Y2upperLimit,
                           b.X1lowerLimit,
                           b.X2lowerLimit,
                           b.Y1lowerLimit,
                           b.Y2lowerLimit,
                           b.Ep0,
                           b.E0,
                           b.Rp,
                           b.EReq,
                           b.virtualSAD,
                           b.halfLife,
                           b.Co60doseRate})
        add("scalar", x);
    for (const int32_t n :
         {b.modality,     b.subType,       b.dataType,          b.gantryConfig,
          b.defaultTable, b.defaultGantry, b.defaultCollimator, b.numColumns,
          b.numRows,      b.numCones,      b.numGaps,           b.calibMonth,
          b.calibDay,     b.calibYear,     b.numWedges,         b.numWedgeFieldSizes,
          b.numTrays,     b.numMisc,       b.numRates,          int32_t(b.hasMLC)})
        add("count", n);
    addTable("PDD", b.PDD);
    addTable("TMR", b.TMR);
    addTable("TAR", b.TAR);
    addTable("SAR", b.SAR);
    addList("relSpSc", b.relSpSc);
    addList("relSp", b.relSp);
    addList("relSc", b.relSc);
    addList("Dmax", b.Dmax);
    addList("BSF", b.BSF);
    addList("EqCircle", b.EqCircle);
    for (const auto &c : b.cone) {
        v << c->name;
        for (const double x : {c->width, c->length, c->factor, c->Dmax, c->xField, c->yField})
            add("cone", x);
        addList("conePDD", c->PDD);
        addList("coneDepth", c->depth);
        addList("coneSSD", c->SSD);
        addList("coneSSDFactor", c->SSDFactor);
    }
    for (const auto &m : b.modifiers) {
        v << m->name << m->key << m->pictureName;
        for (const QString &alt : m->altNames)
            v << alt;
        for (const double x : {m->factor, m->maxFieldWidth, m->maxFieldLength, m->wedgeAngle,
                               m->width, m->length, m->thinEndFactor, m->thickEndfactor})
            add("modifier", x);
        add("type", m->type);
        addList("fieldSize", m->fieldSize);
        addList("factors", m->factors);
        addList("offaxisDistance", m->offaxisDistance);
        addList("offaxisFactor", m->offaxisFactor);
    }
    for (const auto &r : b.rate) {
        v << r->name;
        add("rate", r->factor);
        add("doseRate", r->doseRate);
    }
    for (const auto &oar : {b.XOAR, b.YOAR}) {
        if (!oar)
            continue;
        for (const auto &p : oar->profile) {
            add("depth", p->depth);
            for (const auto &point : p->data) {
                add("x", point.x);
                add("y", point.y);
            }
        }
    }
    return v;
}

// Every value of the units, their beams and the two tables as a load leaves them, digests
// aside.
QStringList LoadedValues(const std::vector<std::shared_ptr<MachineClass>> &machines)
{
    QStringList v;
    for (const auto &machine : machines) {
        v << machine->name;
        for (const QString &alt : machine->altNames)
            v << alt;
        for (const auto &beam : machine->beam)
            v << Values(*beam);
    }
    for (const auto &row : gVarianEDW->GSTT60table)
        for (const double x : row)
            v << QString::number(x, 'g', 17);
    for (const QString &name : gVarianEDW->beamNames)
        v << name;
    v << gVarianEDW->name << gVarianEDW->type;
    for (const auto &row : gEqSqrTable)
        for (const double x : row)
            v << QString::number(x, 'g', 17);
    return v;
}

class PaddedBeamFile : public BeamDataFolderTest
{
protected:
    // Fresh digests, tables and messages, as at a new start.
    void Forget()
    {
        ForgetLoadedTables();
        answers->messages.clear();
    }

    // What the lines of `bytes` and their index hold once read.
    static qsizetype HeldBytes(const QByteArray &bytes)
    {
        QString digest;
        std::vector<int32_t> numbers;
        const QStringList lines = BeamDataFileLines(bytes, digest, numbers);
        return KeyWordIndex(lines, std::move(numbers)).HeldBytes();
    }
};

// Memory for reading a file stays within a small multiple of its size however many blank
// lines it holds: a blank line costs nothing, a line that is read only its number in the file.
TEST_F(PaddedBeamFile, BlankLinesHoldNoMemory)
{
    const QByteArray photon = Fixture(QStringLiteral("PhotonTMR.txt"));
    const QByteArray header("machineName\tLinac\n");
    constexpr qsizetype kBytes = 1 << 20;
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } const cases[] = {
        {"blank lines (LF)", header + QByteArray("\n").repeated(kBytes)},
        {"blank lines (CR LF)", header + QByteArray("\r\n").repeated(kBytes / 2)},
        {"blank lines (CR)", header + QByteArray("\r").repeated(kBytes)},
        {"TABs only", header + QByteArray("\t\n").repeated(kBytes / 2)},
        {"a blank", header + QByteArray(" \n").repeated(kBytes / 2)},
        {"blanks and TABs (CR LF)", header + QByteArray(" \t \r\n").repeated(kBytes / 5)},
        {"beam file with blank lines", Padded(photon)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype held = HeldBytes(c.bytes);
        EXPECT_LE(held, 4 * c.bytes.size())
            << "held " << held << " bytes for a file of " << c.bytes.size();
    }
    // Padded, the beam file holds what it holds without the blank lines and the number of each
    // of its lines (4 bytes a line).
    const qsizetype lines = photon.count('\n');
    EXPECT_LE(HeldBytes(Padded(photon)), HeldBytes(photon) + 4 * lines);
}

// Blank lines are not read: every file of the sample folder padded with them loads without a
// message to the same values as the folder as shipped. Blank lines do not enter the digest
// either: each file's digest is that of the file as shipped, the form byte and the MD5 value of
// its lines with one LF between each two. Both loads decay the Co-60 rate to one pinned instant:
// a second passing between them would otherwise change its last digits.
TEST_F(PaddedBeamFile, ReadsTheSameValuesAsThePlainFileAndKeepsItsDigest)
{
    const PinnedWallClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 30)));
    const std::function<QByteArray(const QByteArray &)> shapes[] = {
        [](const QByteArray &bytes) { return bytes; }, Padded};
    std::vector<QStringList> values;
    for (const auto &shape : shapes) {
        Forget();
        CopySample(shape);
        const auto machines = Load();
        EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
        ASSERT_EQ(machines.size(), 2u);
        values.push_back(LoadedValues(machines));

        const QDir root(folder.path());
        QDirIterator it(root.path(), {QStringLiteral("*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int32_t files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // The shipped file ends its last line with LF and has no blank line.
            QFile file(QDir(SampleBeamDataFolder()).filePath(root.relativeFilePath(path)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray lines = file.readAll().chopped(1);
            EXPECT_EQ(gCheckSums->GetCheckSum(root.relativeFilePath(path)),
                      QChar(2) + QString::fromLatin1(
                                     QCryptographicHash::hash(lines, QCryptographicHash::Md5)))
                << path.toStdString();
            ++files;
        }
        // Seven linac beams, the cobalt beam and the two tables.
        EXPECT_EQ(files, 10);
        EXPECT_EQ(gCheckSums->numFiles, files);
    }
    EXPECT_EQ(values[1], values[0]);
    EXPECT_GT(values[0].size(), 1000);
}

// A message about a counted block names the line by its number in the padded file, as an
// editor shows it: for a beam file and for the dynamic-wedge table.
TEST_F(PaddedBeamFile, MessagesNameTheLineOfThePaddedFile)
{
    struct Case
    {
        const char *file;
        const char *key; // the line that loses its last value
        int32_t values;  // the values its count asks for
    } const cases[] = {
        // The 6 MV table: fields 2 to 20 of each row (a depth and numColumns 18 field sizes).
        {"1 Sample Linac/01 Photon 6 MV.txt", "row5", 19},
        // The wedge table: fields 2 to 4 of each row (a position and numColumns 2 beams).
        {"3 Tables/Dynamic Wedge Table.txt", "row3", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Forget();
        CopySample();
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        const QByteArray key = QByteArray(c.key) + '\t';
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const QByteArray &line) { return line.startsWith(key); });
        ASSERT_NE(at, lines.end());
        const int number = int(at - lines.begin()) + 1; // in the plain file
        *at = at->left(at->lastIndexOf('\t'));
        Put(QString::fromLatin1(c.file), Padded(lines.join('\n')));

        Load();
        const QString expected = QStringLiteral("%1 (line %2) holds %3 of its %4 values")
                                     .arg(QLatin1String(c.key))
                                     .arg(PaddedLineNumber(number))
                                     .arg(c.values - 1)
                                     .arg(c.values);
        QString all;
        for (const MessageRequest &m : answers->messages)
            all += m.text + " / " + m.explanation + '\n';
        EXPECT_TRUE(all.contains(expected)) << all.toStdString();
    }
}

// A file larger than any beam data is refused unread, naming the file and why: its lines would
// be held one text each before any count could refuse it. A file of exactly the largest size
// is read (the 6 MV file padded with blank lines up to it).
TEST_F(PaddedBeamFile, AFileLargerThanBeamDataCanBeIsRefused)
{
    const QString name = QStringLiteral("1 Sample Linac/01 Photon 6 MV.txt");
    const QByteArray plain = [&] {
        QFile file(QDir(SampleBeamDataFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(plain.isEmpty());
    for (const qsizetype extra : {0, 1}) {
        SCOPED_TRACE(extra);
        Forget();
        CopySample();
        const qsizetype size = kMaxBeamDataFileBytes + extra;
        Put(name, plain + QByteArray(size - plain.size(), '\n'));
        ASSERT_EQ(QFileInfo(QDir(folder.path()).filePath(name)).size(), size);

        const auto machines = Load();
        ASSERT_EQ(machines.size(), 2u);
        const bool has6MV = GetBeamIndex(machines[0], QStringLiteral("6 MV")) >= 0;
        if (extra == 0) {
            EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join('\n').toStdString();
            EXPECT_TRUE(has6MV);
        } else {
            ASSERT_EQ(answers->messages.size(), 1u);
            EXPECT_TRUE(answers->messages[0].text.contains(name));
            EXPECT_EQ(answers->messages[0].explanation,
                      QStringLiteral("the file is larger than 16 MiB, far larger than beam data "
                                     "can be."));
            EXPECT_FALSE(has6MV);
        }
    }
}

} // namespace
