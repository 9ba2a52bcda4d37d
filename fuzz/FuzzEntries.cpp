#include "FuzzEntries.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/KeyWordLines.h"
#include "beamdata/VarianEDWClass.h"
#include "blocks/BlockFile.h"
#include "blocks/MLCFile.h"
#include "core/Globals.h"
#include "core/ImportState.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/TreatmentUnitsState.h"
#include "database/NamedValueListClass.h"
#include "database/PersonsListClass.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientFile.h"
#include "planimport/FtpListing.h"
#include "planimport/PinnacleElement.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/PrinterSetup.h"
#include "platform/ScriptedAnswerer.h"
#include "platform/TextDecoding.h"
#include "settings/WindowsStateClass.h"
#include "ui/kit/FormFile.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A promise every input must keep; a broken one stops the process where the fuzzer sees it.
void Require(bool holds, const char *reader, const char *promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz %s: %s\n", reader, promise);
    std::fflush(stderr);
    std::abort();
}

// The answerer that records what the readers show; it never opens a window.
const std::shared_ptr<ScriptedAnswerer> &Recorder()
{
    static const auto recorder = std::make_shared<ScriptedAnswerer>();
    return recorder;
}

ScriptedAnswerer &Answers()
{
    return *Recorder();
}

// Installs the recorder (again: a test may have installed another answerer since) with no
// messages, so each input starts afresh and a long run does not gather millions of them.
void ForgetMessages()
{
    SetMessageAnswerer(Recorder());
    Answers().messages.clear();
    Answers().questions.clear();
    Answers().beeps = 0;
}

// The lines of a keyword file as the beam-data loader splits and decodes them, its blank lines
// kept, with the read window over all of them.
QStringList MacRomanLines(const QByteArray &bytes)
{
    QStringList lines;
    for (const QByteArray &raw : SplitRawLines(bytes))
        lines << DecodeMacRoman(raw);
    gBufferOffset = 0;
    gBufferNumLines = int32_t(lines.size()) - 1;
    return lines;
}

// The keyword index answers as the scan does, for the keywords of the first lines (and those
// keywords in capitals) in the whole file and in its second half.
void CheckIndexAgainstScan(const QStringList &lines)
{
    QStringList keys{QStringLiteral("type"), QStringLiteral("numRows"), QString()};
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 64); ++i) {
        const QString key = lines[i].section(QLatin1Char('\t'), 0, 0);
        keys << key << key.toUpper();
    }
    const int32_t last = int32_t(lines.size()) - 1;
    for (const int32_t first : {0, int32_t(lines.size() / 2)}) {
        gBufferOffset = first;
        gBufferNumLines = last;
        std::vector<QString> scanned;
        for (const QString &key : keys) {
            scanned.push_back(QString::number(FindKeyWordLine(lines, key)));
            scanned.push_back(QString::number(GetKeyWordLineIndex(lines, key)));
            for (int32_t field = 1; field <= 3; ++field)
                scanned.push_back(GetKeyWordValue(lines, key, field));
        }
        const KeyWordIndexScope index(lines);
        size_t k = 0;
        for (const QString &key : keys) {
            Require(scanned[k++] == QString::number(FindKeyWordLine(lines, key)), "beamfile",
                    "the index finds the line the scan finds");
            Require(scanned[k++] == QString::number(GetKeyWordLineIndex(lines, key)), "beamfile",
                    "the index finds the first line of the file the scan finds");
            for (int32_t field = 1; field <= 3; ++field)
                Require(scanned[k++] == GetKeyWordValue(lines, key, field), "beamfile",
                        "the index gives the field the scan gives");
        }
    }
    gBufferOffset = 0;
    gBufferNumLines = last;
}

void FuzzBeamFile(const QByteArray &bytes)
{
    gCheckSums = std::make_shared<CheckSumClass>();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gEqSqrTable = std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
    gEqSqrRows = 0;
    gEqSqrColumns = 0;
    std::vector<std::shared_ptr<MachineClass>> machines;
    bool validate = true;
    ReadBeamDataBytes(machines, bytes, QStringLiteral("Fuzz.txt"), validate);
    CheckIndexAgainstScan(MacRomanLines(bytes));
}

void FuzzWedgeTable(const QByteArray &bytes)
{
    const QStringList lines = MacRomanLines(bytes);
    const KeyWordIndexScope index(lines);
    // The beam-data loader hands the table to its reader only when its cells are few enough.
    if (!CheckEDWTableFile(lines).isEmpty())
        return;
    VarianEDWClass table;
    table.Init();
    const VarianEDWClass before = table;
    if (!table.Load(lines, QStringLiteral("digest"), QStringLiteral("Fuzz.txt"))) {
        Require(table.name == before.name && table.numRows == before.numRows &&
                    table.numColumns == before.numColumns &&
                    table.GSTT60table == before.GSTT60table &&
                    table.beamNames == before.beamNames && table.menuItems == before.menuItems,
                "edwtable", "a refused table changes nothing");
        return;
    }
    // (The built-in menu counts its last index, so its count may be one below its items.)
    Require(table.numRows >= 1 && table.GSTT60table.size() == size_t(table.numRows) + 1 &&
                table.beamNames.size() == size_t(table.numColumns) + 1 &&
                table.numMenuItems <= int32_t(table.menuItems.size()),
            "edwtable", "an accepted table is as large as its counts");
    for (const auto &row : table.GSTT60table)
        Require(row.size() == size_t(table.numColumns) + 1, "edwtable",
                "every row of an accepted table has every column");
    // The factor looks every jaw position up in the table.
    const double top = table.GSTT60table.back()[0];
    for (const double jaw : {-top, 0.0, top / 2.0, top, top + 1.0})
        table.CalcEDWFactor(table.beamNames[1], table.GSTTangle / 2.0, 2, jaw, jaw, 0.0);
}

void FuzzPatientFile(const QByteArray &bytes)
{
    const auto patient = ReadPatientBytes(bytes, QStringLiteral("Fuzz.vek"), 0);
    if (!patient)
        return;
    // A few lines can declare 4096 dose points, whose saved text runs to tens of megabytes;
    // the round trip below is kept to patients small enough to try thousands a second.
    size_t points = 0;
    for (const auto &field : patient->field)
        points += field ? field->dosePoint.size() : 0;
    if (points > 32)
        return;
    // What was accepted saves, reads back and saves again as the same text: no value is lost
    // or changed by a save.
    auto text = [](const PatientClass &p) {
        QString saved;
        QTextStream out(&saved);
        p.Save(out);
        out.flush();
        return saved;
    };
    const QString first = text(*patient);
    const auto again = ReadPatientBytes(first.toUtf8(), QStringLiteral("Fuzz.vek"), 0);
    Require(again != nullptr, "patientfile", "a saved patient reads back");
    Require(text(*again) == first, "patientfile", "a saved patient saves again unchanged");
}

void FuzzCheckSums(const QByteArray &bytes)
{
    CheckSumClass record;
    QString problem;
    QStringList refused;
    if (!CheckSumClass::Parse(bytes, record, problem, &refused))
        return;
    QStringList leftOut;
    const QByteArray saved = record.Serialize(&leftOut);
    Require(leftOut.isEmpty(), "checksum", "every name read can be written again");
    CheckSumClass back;
    Require(CheckSumClass::Parse(saved, back, problem, &refused), "checksum",
            "a written file reads back");
    Require(back.fileNames == record.fileNames && back.checkSums == record.checkSums, "checksum",
            "names and digests come back as they were");
}

// The bytes a settings record writes, to compare two records whole.
template <typename Record> QByteArray Written(const Record &record)
{
    Record copy(record);
    BigEndianWriter stream;
    copy.Write(stream);
    return stream.Bytes();
}

void FuzzPreferences(const QByteArray &bytes)
{
    PrefsClass record;
    record.Init();
    const QByteArray before = Written(record);
    BigEndianReader stream(bytes);
    QString problem;
    if (!record.Read(stream, &problem))
        Require(Written(record) == before, "preferences", "a refused file changes nothing");
}

void FuzzWindowStates(const QByteArray &bytes)
{
    WindowsStateClass record;
    record.Init();
    const QByteArray before = Written(record);
    BigEndianReader stream(bytes);
    if (!record.Read(stream))
        Require(Written(record) == before, "windowstates", "a refused file changes nothing");
}

void FuzzPrintSettings(const QByteArray &bytes)
{
    PrinterSetup setup;
    if (!setup.SetSetupString(QString::fromUtf8(bytes)))
        return;
    const QString text = setup.SetupString();
    PrinterSetup again;
    Require(again.SetSetupString(text), "printsettings", "a written set-up reads back");
    Require(again.SetupString() == text, "printsettings", "a written set-up reads back the same");
}

template <typename List, typename Names>
void FuzzList(const QByteArray &bytes, const char *reader, List list, Names names)
{
    const QStringList before = names(list);
    QString text = DecodeUtf8(bytes);
    QTextStream in(&text);
    list.Read(in);
    if (!Answers().messages.empty()) {
        Require(names(list) == before, reader, "a refused file changes nothing");
        return;
    }
    QString saved;
    {
        QTextStream out(&saved);
        list.Write(out);
    }
    List back;
    back.Init();
    QTextStream reread(&saved);
    back.Read(reread);
    Require(Answers().messages.empty(), reader, "a written list reads back");
    Require(names(back) == names(list), reader, "a written list reads back the same");
}

void FuzzStaffList(const QByteArray &bytes)
{
    PersonsListClass list;
    list.Init();
    auto person = std::make_shared<PersonClass>();
    person->Init();
    person->name = QStringLiteral("Kept");
    list.persons.push_back(person);
    list.numPersons = 1;
    FuzzList(bytes, "stafflist", list, [](const PersonsListClass &l) {
        QStringList names;
        for (const auto &p : l.persons)
            names << p->name + QLatin1Char('|') + p->mailDays + QLatin1Char('|') + p->address;
        return names;
    });
}

void FuzzFieldLabels(const QByteArray &bytes)
{
    NamedValueListClass list;
    list.Init();
    auto item = std::make_shared<NamedValueClass>();
    item->Init();
    item->name = QStringLiteral("Kept");
    list.items.push_back(item);
    list.numItems = 1;
    FuzzList(bytes, "fieldlabels", list, [](const NamedValueListClass &l) {
        QStringList names;
        for (const auto &i : l.items)
            names << i->name + QLatin1Char('|') + QString::number(i->value, 'g', 17);
        return names;
    });
}

void FuzzVal(const QByteArray &bytes)
{
    const double value = Val(QString::fromUtf8(bytes));
    Require(!std::isnan(value), "val", "a number read is never NaN");
    ToInt32(value);
}

// Masks whose output must read back as the number, within half of the last place shown.
struct KnownMask
{
    const char *mask;
    int places;
};
const KnownMask kKnownMasks[] = {{"##.0", 1}, {"#.00", 2},      {"-##.0", 1},        {"000", 0},
                                 {"###", 0},  {"#,###.000", 3}, {"###.0 cGy/min", 1}};

// Input: eight bytes of a double, one byte choosing a known mask (or, past the known ones, the
// remaining bytes as the mask's UTF-8 text).
void FuzzFormatNumber(const QByteArray &bytes)
{
    if (bytes.size() < 9)
        return;
    double value;
    std::memcpy(&value, bytes.constData(), sizeof value);
    const size_t choice = uchar(bytes[8]);
    const size_t known = sizeof kKnownMasks / sizeof kKnownMasks[0];
    const QString mask = choice < known ? QString::fromLatin1(kKnownMasks[choice].mask)
                                        : QString::fromUtf8(bytes.mid(9));
    const QString text = FormatNumber(value, mask);
    // At most the mask, the 309 digits of the largest double, their group marks and a sign.
    Require(text.size() <= 2 * mask.size() + 420, "formatnumber",
            "the text is no longer than "
            "the number and its mask");
    if (!std::isfinite(value)) {
        Require(text.contains(std::isnan(value) ? QStringLiteral("NaN") : QStringLiteral("INF")),
                "formatnumber", "a value that is not finite says so");
        return;
    }
    if (choice >= known)
        return;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    const double shown = Val(digits);
    const double halfPlace = 0.5 * std::pow(10.0, -kKnownMasks[choice].places);
    Require(std::fabs(shown - value) <= halfPlace * (1.0 + 1e-9) + std::fabs(value) * 1e-15,
            "formatnumber", "the text reads back as the number, rounded to the mask's places");
}

void FuzzBlockFile(const QByteArray &bytes)
{
    const NormalizedShape before{2, 0, 0, 1, 1};
    NormalizedShape shape = before;
    QString error;
    if (!ParseBlockFile(SplitFileLines(bytes), shape, error)) {
        Require(shape == before && error.startsWith(QStringLiteral("File not recognized ")),
                "blockfile", "a refused file changes nothing and says so");
        return;
    }
    Require(!shape.empty() && shape[0] >= 1 && shape.size() == size_t(1 + 2 * shape[0]),
            "blockfile", "an accepted shape holds its count's pairs");
    // Asymmetric jaws: X1 3, X2 7, Y1 6, Y2 2 cm, so the centre is (2, 2) and the half-extents
    // 5 and 4.
    JawFrame jaws;
    jaws.X1 = 3.0;
    jaws.X2 = 7.0;
    jaws.Y1 = 6.0;
    jaws.Y2 = 2.0;
    jaws.cx = 2.0;
    jaws.cy = 2.0;
    if (!BlockFileShapeFits(shape, jaws, error))
        return;
    BlockClass block;
    Require(ApplyNormalizedShape(block, jaws, shape), "blockfile", "a fitting shape is placed");
    for (int32_t i = 0; i < block.numPoints; ++i)
        Require(std::isfinite(block.x[i]) && std::isfinite(block.y[i]) &&
                    std::fabs(block.x[i]) <= kMaxBlockFileReach &&
                    std::fabs(block.y[i]) <= kMaxBlockFileReach,
                "blockfile", "a placed vertex is a finite number within reach");
    // What is placed saves and reads back, each vertex within the three decimals written.
    NormalizedShape again;
    Require(ParseBlockFile(SplitFileLines(BlockFileText(block, jaws)), again, error) &&
                again.size() == shape.size(),
            "blockfile", "a placed shape saves and reads back");
    for (size_t i = 1; i < shape.size(); ++i)
        Require(std::fabs(again[i] - shape[i]) <= 0.0005 + std::fabs(shape[i]) * 1e-12, "blockfile",
                "a saved coordinate reads back within its last decimal");
}

void FuzzMLCFile(const QByteArray &bytes)
{
    const QStringList lines = SplitFileLines(bytes);
    const MLCFileHeader header = ReadMLCHeader(lines);
    Require(header.numFields >= 1 && header.numFields <= std::max<qsizetype>(1, lines.size()),
            "mlcfile", "the field count is bound by the file's lines");
    Require(header.fieldNames.size() == (header.numFields >= 2 ? header.numFields : 0), "mlcfile",
            "every field of several is named");
    for (const int32_t field : {0, header.numFields - 1}) {
        MLCFieldShape shape;
        shape.fieldLabel = QStringLiteral("before");
        QString error;
        if (!ReadMLCField(lines, field, shape, error)) {
            Require(shape.numLeaves == 0 && shape.x.empty() && shape.y.empty() &&
                        shape.fieldLabel == QStringLiteral("before") &&
                        error.startsWith(QStringLiteral("File not recognized ")),
                    "mlcfile", "a refused field changes nothing and says so");
            continue;
        }
        Require((shape.numLeaves == 80 || shape.numLeaves == 120) &&
                    shape.x.size() == size_t(2 * shape.numLeaves) &&
                    shape.y.size() == shape.x.size(),
                "mlcfile", "an accepted field has two vertices per leaf");
        for (size_t i = 0; i < shape.x.size(); ++i)
            Require(std::isfinite(shape.x[i]) && std::fabs(shape.x[i]) <= kMaxLeafPosition &&
                        std::fabs(shape.y[i]) <= 20.0,
                    "mlcfile", "every leaf lies within the collimator's reach");
    }
}

void FuzzFtpListing(const QByteArray &bytes)
{
    for (const FtpListEntry &entry : ParseDirList(bytes)) {
        Require(entry.isDir != entry.isFile, "ftplisting", "an entry is a file or a folder");
        Require(!entry.name.isEmpty() && entry.name != QStringLiteral(".") &&
                    entry.name != QStringLiteral("..") && !entry.name.contains(u'/') &&
                    !entry.name.contains(u'\\'),
                "ftplisting", "an entry's name stays inside its folder");
        for (const QChar c : entry.name)
            Require(c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F), "ftplisting",
                    "an entry's name holds no control character");
    }
    // The whole input as one line: refused or read, in one pass.
    ParseDirListLine(QString::fromLatin1(bytes));
}

// The deepest level and the number of elements of a tree.
void Measure(const PinnacleElementList &list, int32_t depth, int32_t &deepest, qint64 &count)
{
    for (const auto &element : list.item) {
        ++count;
        deepest = std::max(deepest, element->level);
        Require(element->level == depth, "planningfile", "an element stands at its block's level");
        if (element->container)
            Measure(*element->container, depth + 1, deepest, count);
    }
}

void FuzzPlanningFile(const QByteArray &bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.Trial"));
    Require(WriteFileAtomically(path, bytes), "planningfile", "the scratch file is written");
    PinnacleElementList root;
    const auto kept = std::make_shared<PinnacleElement>();
    root.item.push_back(kept);
    QString error;
    const PinnacleParseLimits limits;
    if (!ParsePinnacleFile(path, root, error, limits)) {
        Require(root.item.size() == 1 && root.item[0] == kept && !error.isEmpty(), "planningfile",
                "a refused file changes nothing and says why");
    } else {
        int32_t deepest = 0;
        qint64 count = 0;
        Measure(root, 0, deepest, count);
        Require(count >= 1 && count <= limits.maxLines && deepest <= limits.maxDepth,
                "planningfile", "an accepted tree stays within the limits");
    }
    Require(gPDEStack.empty(), "planningfile", "no block stays on the stack");
}

void FuzzFormFile(const QByteArray &bytes)
{
    static bool flag = false;
    static const QHash<QString, bool *> flags{{QStringLiteral("gFlag"), &flag}};
    const QString text = QString::fromUtf8(bytes);
    FormFile form;
    try {
        form = ParseForm(QStringLiteral("Fuzz.form"), text, flags);
    } catch (const FormError &error) {
        Require(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Fuzz.form")), "formfile",
                "a refused form names its file");
        return;
    }
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    QSet<QString> names;
    for (const ControlSpec &row : form.rows) {
        Require(!names.contains(row.name), "formfile", "every control has its own name");
        names.insert(row.name);
        Require(row.line >= 1 && row.line <= lines, "formfile", "a row names its own line");
        Require(row.rect.width() >= 0 && row.rect.height() >= 0, "formfile",
                "a rectangle has no negative size");
        Require(QSet<QString>(row.events.begin(), row.events.end()).size() == row.events.size(),
                "formfile", "no event is bound twice");
    }
}

// Every input starts from no messages shown.
template <void (*Reader)(const QByteArray &)> void Entry(const QByteArray &bytes)
{
    ForgetMessages();
    Reader(bytes);
}

} // namespace

const std::vector<FuzzReader> &FuzzReaders()
{
    static const std::vector<FuzzReader> readers{
        {"patientfile", &Entry<&FuzzPatientFile>},
        {"beamfile", &Entry<&FuzzBeamFile>},
        {"edwtable", &Entry<&FuzzWedgeTable>},
        {"checksum", &Entry<&FuzzCheckSums>},
        {"preferences", &Entry<&FuzzPreferences>},
        {"windowstates", &Entry<&FuzzWindowStates>},
        {"printsettings", &Entry<&FuzzPrintSettings>},
        {"stafflist", &Entry<&FuzzStaffList>},
        {"fieldlabels", &Entry<&FuzzFieldLabels>},
        {"val", &Entry<&FuzzVal>},
        {"formatnumber", &Entry<&FuzzFormatNumber>},
        {"blockfile", &Entry<&FuzzBlockFile>},
        {"mlcfile", &Entry<&FuzzMLCFile>},
        {"ftplisting", &Entry<&FuzzFtpListing>},
        {"planningfile", &Entry<&FuzzPlanningFile>},
        {"formfile", &Entry<&FuzzFormFile>},
    };
    return readers;
}

FuzzEntry FindFuzzEntry(const char *name)
{
    for (const FuzzReader &reader : FuzzReaders()) {
        if (std::strcmp(reader.name, name) == 0)
            return reader.entry;
    }
    return nullptr;
}

void InitFuzzEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    // A Preferences folder of its own, kept for the whole run.
    static QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tarsel_fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    InitGlobals();
    ForgetMessages();
}
