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
#include "planimport/FtpAddress.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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

// Accepted: read without a word, into a unit.
bool FuzzBeamFile(const QByteArray &bytes)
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
    const bool accepted = Answers().messages.empty() && !machines.empty();
    CheckIndexAgainstScan(MacRomanLines(bytes));
    return accepted;
}

// Every value of the record a table file sets.
bool SameTable(const VarianEDWClass &a, const VarianEDWClass &b)
{
    return a.name == b.name && a.numRows == b.numRows && a.GSTT60table == b.GSTT60table &&
           a.numColumns == b.numColumns && a.checksum == b.checksum && a.type == b.type &&
           a.beamNames == b.beamNames && a.GSTTangle == b.GSTTangle && a.CSTTtable == b.CSTTtable &&
           a.menuItems == b.menuItems && a.numMenuItems == b.numMenuItems && a.maxY1 == b.maxY1 &&
           a.maxY2 == b.maxY2 && a.maxX1 == b.maxX1 && a.maxX2 == b.maxX2;
}

// Whether a message shown so far names `file`.
bool SomeMessageNames(const QString &file)
{
    for (const MessageRequest &message : Answers().messages) {
        if (message.text.contains(file) || message.explanation.contains(file))
            return true;
    }
    return false;
}

bool FuzzWedgeTable(const QByteArray &bytes)
{
    const QStringList lines = MacRomanLines(bytes);
    const KeyWordIndexScope index(lines);
    // The beam-data loader hands the table to its reader only when its cells are few enough.
    if (!CheckEDWTableFile(lines).isEmpty())
        return false;
    VarianEDWClass table;
    table.Init();
    const VarianEDWClass before = table;
    if (!table.Load(lines, QStringLiteral("digest"), QStringLiteral("Fuzz.txt"))) {
        Require(SameTable(table, before), "edwtable", "a refused table changes nothing");
        Require(SomeMessageNames(QStringLiteral("Fuzz.txt")), "edwtable",
                "a refused table says so, naming its file");
        return false;
    }
    // (The built-in menu counts its last index, so its count may be one below its items.)
    Require(table.numRows >= 1 && table.GSTT60table.size() == size_t(table.numRows) + 1 &&
                table.beamNames.size() == size_t(table.numColumns) + 1 &&
                table.numMenuItems <= int32_t(table.menuItems.size()),
            "edwtable", "an accepted table is as large as its counts");
    for (const auto &row : table.GSTT60table)
        Require(row.size() == size_t(table.numColumns) + 1, "edwtable",
                "every row of an accepted table has every column");
    for (int32_t i = 2; i <= table.numRows; ++i)
        Require(table.GSTT60table[size_t(i)][0] > table.GSTT60table[size_t(i) - 1][0], "edwtable",
                "the jaw positions of an accepted table rise from row to row");
    // The factor looks every jaw position up in the table.
    const double top = table.GSTT60table.back()[0];
    for (const double jaw : {-top, 0.0, top / 2.0, top, top + 1.0})
        table.CalcEDWFactor(table.beamNames[1], table.GSTTangle / 2.0, 2, jaw, jaw, 0.0);
    return true;
}

bool FuzzPatientFile(const QByteArray &bytes)
{
    const auto patient = ReadPatientBytes(bytes, QStringLiteral("Fuzz.vek"), 0);
    if (!patient) {
        Require(SomeMessageNames(QStringLiteral("Fuzz.vek")), "patientfile",
                "a refused patient file says so, naming the file");
        return false;
    }
    // A few lines can declare 4096 dose points, whose saved text runs to tens of megabytes;
    // the round trip below is kept to patients small enough to try thousands a second.
    size_t points = 0;
    for (const auto &field : patient->field)
        points += field ? field->dosePoint.size() : 0;
    if (points > 32)
        return true;
    // What was accepted saves, reads back and saves again as the same text: no value is lost
    // or changed by a save. A value the file did not give is left out as it came, so it is
    // lost again after the read back, and only then is the read back cautioned.
    auto lostKeys = [](const PatientClass &p) {
        std::vector<QStringList> keys;
        for (const auto &field : p.field)
            keys.push_back(field ? field->lostKeys.Keys() : QStringList());
        return keys;
    };
    const bool anyLost =
        std::any_of(patient->field.begin(), patient->field.end(),
                    [](const auto &field) { return field && !field->lostKeys.IsEmpty(); });
    auto text = [](const PatientClass &p) {
        QString saved;
        QTextStream out(&saved);
        p.Save(out);
        out.flush();
        return saved;
    };
    const QString first = text(*patient);
    const size_t said = Answers().messages.size();
    const auto again = ReadPatientBytes(first.toUtf8(), QStringLiteral("Fuzz.vek"), 0);
    Require(again != nullptr, "patientfile", "a saved patient reads back");
    Require(anyLost || Answers().messages.size() == said, "patientfile",
            "a saved patient that holds no lost value reads back without a word: it holds "
            "every line");
    Require(lostKeys(*again) == lostKeys(*patient), "patientfile",
            "a saved patient reads back with the values it had lost lost again, and no other");
    Require(text(*again) == first, "patientfile", "a saved patient saves again unchanged");
    return true;
}

bool FuzzCheckSums(const QByteArray &bytes)
{
    CheckSumClass record;
    QString problem;
    QStringList refused;
    const bool read = CheckSumClass::Parse(bytes, record, problem, &refused);
    BigEndianReader header(bytes);
    const int32_t count = header.ReadInt32();
    if (!read) {
        Require(!problem.isEmpty() && record.fileNames.empty() && record.checkSums.empty() &&
                    record.numFiles == 0,
                "checksum", "a refused file gives no entry and says why");
        return false;
    }
    // A negative count would read as no entries at all: every digest dropped without a word.
    Require(header.Ok() && count >= 0, "checksum", "a file with a negative count is refused");
    Require(record.fileNames.size() == record.checkSums.size() &&
                record.numFiles == int32_t(record.fileNames.size()) &&
                record.fileNames.size() + size_t(refused.size()) == size_t(count),
            "checksum", "every counted entry is read or named as left out");
    QStringList leftOut;
    const QByteArray saved = record.Serialize(&leftOut);
    Require(leftOut.isEmpty(), "checksum", "every name read can be written again");
    CheckSumClass back;
    Require(CheckSumClass::Parse(saved, back, problem, &refused), "checksum",
            "a written file reads back");
    Require(back.fileNames == record.fileNames && back.checkSums == record.checkSums, "checksum",
            "names and digests come back as they were");
    return true;
}

// The bytes a settings record writes, to compare two records whole.
template <typename Record> QByteArray Written(const Record &record)
{
    Record copy(record);
    BigEndianWriter stream;
    copy.Write(stream);
    return stream.Bytes();
}

// A settings record other than the defaults, so that a read that changes it shows.
PrefsClass KeptPreferences()
{
    PrefsClass record;
    record.Init();
    record.clinicName = QStringLiteral("Kept");
    record.pinnaclePassword = QStringLiteral("kept");
    record.RxDose = 200.0;
    record.topMargin = 0.75;
    return record;
}

bool FuzzPreferences(const QByteArray &bytes)
{
    PrefsClass record = KeptPreferences();
    const PrefsClass before = record;
    BigEndianReader stream(bytes);
    QString problem;
    if (!record.Read(stream, &problem)) {
        Require(record == before && !problem.isEmpty(), "preferences",
                "a refused file changes nothing and says why");
        return false;
    }
    Require(std::isfinite(record.RxDose) && record.recentPatientLimit >= 1 &&
                record.updatesTimeout >= 1 && record.autoDeleteDays >= 1,
            "preferences", "an accepted record holds a finite dose and usable limits");
    for (const double level : record.isodoseValues)
        Require(std::isfinite(level), "preferences", "every isodose level read is finite");
    // What was accepted saves, reads back and saves again as the same bytes. The password is
    // never saved in the file: the record reading it back keeps its own.
    const QByteArray first = Written(record);
    PrefsClass back = KeptPreferences();
    BigEndianReader again(first);
    Require(back.Read(again, &problem), "preferences", "saved preferences read back");
    Require(Written(back) == first, "preferences", "saved preferences save again unchanged");
    Require(back.pinnaclePassword == before.pinnaclePassword, "preferences",
            "no password is saved in the file");
    return true;
}

bool FuzzWindowStates(const QByteArray &bytes)
{
    WindowsStateClass record;
    record.Init();
    record.VekWndwLeft = 7;
    const QByteArray before = Written(record);
    BigEndianReader stream(bytes);
    if (!record.Read(stream)) {
        Require(Written(record) == before, "windowstates", "a refused file changes nothing");
        Require(Answers().messages.size() == 1 && Answers().beeps == 1, "windowstates",
                "a refused file says so once");
        return false;
    }
    Require(Answers().messages.empty(), "windowstates", "an accepted file is read without a word");
    const QByteArray saved = Written(record);
    WindowsStateClass back;
    back.Init();
    BigEndianReader again(saved);
    Require(back.Read(again) && again.Position() == saved.size(), "windowstates",
            "saved window states read back whole");
    Require(back.VekWndwTop == record.VekWndwTop && back.VekWndwLeft == record.VekWndwLeft &&
                back.PreviewWndwTop == record.PreviewWndwTop &&
                back.PreviewWndwLeft == record.PreviewWndwLeft,
            "windowstates", "saved window states read back the same");
    return true;
}

bool FuzzPrintSettings(const QByteArray &bytes)
{
    PrinterSetup setup;
    setup.printerName = QStringLiteral("Kept");
    setup.pageLayout.setOrientation(QPageLayout::Landscape);
    const QString before = setup.SetupString();
    if (!setup.SetSetupString(QString::fromUtf8(bytes))) {
        Require(setup.SetupString() == before, "printsettings", "a refused text changes nothing");
        return false;
    }
    const QString text = setup.SetupString();
    PrinterSetup again;
    Require(again.SetSetupString(text), "printsettings", "a written set-up reads back");
    Require(again.SetupString() == text, "printsettings", "a written set-up reads back the same");
    return true;
}

// The TAB-separated fields of the entry lines of a list file: every line after the first that
// is neither a comment ("//") nor blank. Empty when the first line is not `header` (letter case
// ignored), which refuses the file.
std::optional<std::vector<QStringList>> ListEntryFields(const QString &text, const QString &header)
{
    const QStringList lines = SplitLines(text);
    if (lines.isEmpty() || lines.first().compare(header, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::vector<QStringList> entries;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("//")) && !lines[i].trimmed().isEmpty())
            entries.push_back(lines[i].split(u'\t'));
    }
    return entries;
}

bool IsDamagedFileMessage(const MessageRequest &message)
{
    return message.text.contains(QStringLiteral("appears to be damaged"));
}

// The entries of a staff list, each as one text with its every field.
QStringList StaffEntries(const PersonsListClass &list)
{
    QStringList entries;
    for (const auto &p : list.persons)
        entries << p->name + (p->email ? QStringLiteral("|mail|") : QStringLiteral("|none|")) +
                       p->mailDays + QLatin1Char('|') + p->address;
    return entries;
}

// A list holding one entry, so that a read that changes it shows.
template <typename List, typename Entry>
List ListOfOne(std::vector<std::shared_ptr<Entry>> List::*entries)
{
    List list;
    list.Init();
    auto entry = std::make_shared<Entry>();
    entry->Init();
    entry->name = QStringLiteral("Kept");
    (list.*entries).push_back(entry);
    return list;
}

bool FuzzStaffList(const QByteArray &bytes)
{
    PersonsListClass list = ListOfOne(&PersonsListClass::persons);
    list.numPersons = 1;
    const QStringList before = StaffEntries(list);
    QString text = DecodeUtf8(bytes);
    const auto lines = ListEntryFields(text, QStringLiteral("Vek Names"));
    QTextStream in(&text);
    list.Read(in);
    if (!lines) {
        Require(StaffEntries(list) == before, "stafflist", "a refused file changes nothing");
        Require(Answers().messages.size() == 1 && IsDamagedFileMessage(Answers().messages[0]),
                "stafflist", "a refused file says so once");
        return false;
    }
    Require(Answers().messages.empty(), "stafflist", "an accepted file is read without a word");
    Require(list.persons.size() == lines->size() && list.numPersons == int32_t(lines->size()),
            "stafflist", "every entry line gives one person");
    QString saved;
    {
        QTextStream out(&saved);
        list.Write(out);
    }
    PersonsListClass back;
    back.Init();
    QTextStream reread(&saved);
    back.Read(reread);
    Require(Answers().messages.empty(), "stafflist", "a written list reads back");
    Require(StaffEntries(back) == StaffEntries(list), "stafflist",
            "a written list reads back the same");
    return true;
}

// The entries of a field-label list, each as its name and value.
QStringList LabelEntries(const NamedValueListClass &list)
{
    QStringList entries;
    for (const auto &i : list.items)
        entries << i->name + QLatin1Char('|') + QString::number(i->value, 'g', 17);
    return entries;
}

bool FuzzFieldLabels(const QByteArray &bytes)
{
    NamedValueListClass list = ListOfOne(&NamedValueListClass::items);
    list.numItems = 1;
    const QStringList before = LabelEntries(list);
    QString text = DecodeUtf8(bytes);
    const auto lines = ListEntryFields(text, QStringLiteral("Vek NamedValueList"));
    QTextStream in(&text);
    list.Read(in, QStringLiteral("Fuzz.txt"));
    if (!lines) {
        Require(LabelEntries(list) == before, "fieldlabels", "a refused file changes nothing");
        Require(Answers().messages.size() == 1 && IsDamagedFileMessage(Answers().messages[0]),
                "fieldlabels", "a refused file says so once");
        return false;
    }
    // A value that is not a finite number would be saved as "inf" and read back as 0: such a
    // label is left out with one caution naming the file, and every other label is kept.
    QStringList kept;
    bool leftOut = false;
    for (const QStringList &fields : *lines) {
        const double value = Val(fields.value(1));
        if (std::isfinite(value))
            kept << fields.value(0) + QLatin1Char('|') + QString::number(value, 'g', 17);
        else
            leftOut = true;
    }
    Require(LabelEntries(list) == kept && list.numItems == int32_t(kept.size()), "fieldlabels",
            "every label with a finite value is kept, in order, and no other");
    Require(Answers().messages.size() == (leftOut ? 1u : 0u), "fieldlabels",
            "a label left out is told once, and a whole list is read without a word");
    if (leftOut)
        Require(Answers().messages[0].icon == MessageIcon::Caution &&
                    Answers().messages[0].explanation.startsWith(QStringLiteral("Fuzz.txt")),
                "fieldlabels", "the labels left out are told as a caution naming the file");
    Answers().messages.clear();
    QString saved;
    {
        QTextStream out(&saved);
        list.Write(out);
    }
    NamedValueListClass back;
    back.Init();
    QTextStream reread(&saved);
    back.Read(reread);
    Require(Answers().messages.empty(), "fieldlabels", "a written list reads back");
    Require(LabelEntries(back) == LabelEntries(list), "fieldlabels",
            "a written list reads back the same");
    return true;
}

// Accepted: the text begins with a number.
bool FuzzVal(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const double value = Val(text);
    Require(!std::isnan(value), "val", "a number read is never NaN");
    ToInt32(value);
    double read = -1.0;
    const bool isNumber = ReadNumber(text, read);
    Require(read == value, "val", "ReadNumber reads what Val reads");
    double whole = -1.0;
    if (ReadWholeNumber(text, whole)) {
        Require(std::isfinite(whole) && whole == Val(text.trimmed()), "val",
                "a whole number is finite and what Val reads of it");
    }
    if (!isNumber)
        return false;
    // A finite number shown with all its digits is typed back as the same number.
    if (std::isfinite(value))
        Require(Val(QString::number(value, 'g', 17)) == value, "val",
                "a number's full text reads back as the number");
    return true;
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
// remaining bytes as the mask's UTF-8 text). Accepted: a finite number on a known mask, whose
// text is read back.
bool FuzzFormatNumber(const QByteArray &bytes)
{
    if (bytes.size() < 9)
        return false;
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
        return false;
    }
    if (choice >= known)
        return false;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    const double shown = Val(digits);
    const double halfPlace = 0.5 * std::pow(10.0, -kKnownMasks[choice].places);
    Require(std::fabs(shown - value) <= halfPlace * (1.0 + 1e-9) + std::fabs(value) * 1e-15,
            "formatnumber", "the text reads back as the number, rounded to the mask's places");
    return true;
}

// Accepted: read and placed on the jaws.
bool FuzzBlockFile(const QByteArray &bytes)
{
    const NormalizedShape before{2, 0, 0, 1, 1};
    NormalizedShape shape = before;
    QString error;
    if (!ParseBlockFile(SplitFileLines(bytes), shape, error)) {
        Require(shape == before && error.startsWith(QStringLiteral("File not recognized ")),
                "blockfile", "a refused file changes nothing and says so");
        return false;
    }
    Require(!shape.empty() && shape[0] >= 1 && shape[0] <= BlockClass::kMaxPoints &&
                shape.size() == size_t(1 + 2 * shape[0]),
            "blockfile", "an accepted shape holds its count's pairs, at most the most a block has");
    for (size_t i = 1; i < shape.size(); ++i)
        Require(std::isfinite(shape[i]), "blockfile", "every coordinate read is finite");
    // Asymmetric jaws: X1 3, X2 7, Y1 6, Y2 2 cm, so the centre is (2, 2) and the half-extents
    // 5 and 4.
    JawFrame jaws;
    jaws.X1 = 3.0;
    jaws.X2 = 7.0;
    jaws.Y1 = 6.0;
    jaws.Y2 = 2.0;
    jaws.cx = 2.0;
    jaws.cy = 2.0;
    if (!BlockFileShapeFits(shape, jaws, error)) {
        Require(error.startsWith(QStringLiteral("File not recognized ")), "blockfile",
                "a shape that does not fit the jaws says so");
        return false;
    }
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
    return true;
}

// Accepted: the first field is read.
bool FuzzMLCFile(const QByteArray &bytes)
{
    bool accepted = false;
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
        // Bank A runs down the first half of the vertices (x = A), bank B back up the second
        // (x = -B): leaf n of A at 2(n - 1), its partner at numLeaves + 2(numLeaves / 2 - n).
        const int32_t perBank = shape.numLeaves / 2;
        for (int32_t n = 1; n <= perBank; ++n)
            Require(shape.x[size_t(2 * (n - 1))] -
                            shape.x[size_t(shape.numLeaves + 2 * (perBank - n))] >=
                        0.0,
                    "mlcfile", "no leaf overlaps its partner");
        Require((!shape.hasGantry || (shape.gantryAngle >= 0 && shape.gantryAngle < 360)) &&
                    (!shape.hasCollimator ||
                     (shape.collimatorAngle >= 0 && shape.collimatorAngle < 360)),
                "mlcfile", "the angles read lie within a turn");
        accepted = accepted || field == 0;
    }
    return accepted;
}

// Accepted: the listing names a file or a folder.
bool FuzzFtpListing(const QByteArray &bytes)
{
    const std::vector<FtpListEntry> entries = ParseDirList(bytes);
    for (const FtpListEntry &entry : entries) {
        Require(entry.isDir != entry.isFile, "ftplisting", "an entry is a file or a folder");
        Require(!entry.name.isEmpty() && entry.name != QStringLiteral(".") &&
                    entry.name != QStringLiteral("..") && !entry.name.contains(u'/') &&
                    !entry.name.contains(u'\\'),
                "ftplisting", "an entry's name stays inside its folder");
        for (const QChar c : entry.name)
            Require(c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F), "ftplisting",
                    "an entry's name holds no control character");
        // A name is asked for in the bytes it was listed with (UTF-8 or ISO Latin-1, as its
        // line was), or the server answers that there is no such file.
        const std::optional<QByteArray> asked = EncodeFtpSegment(entry.name);
        Require(asked.has_value(), "ftplisting", "every listed name can be asked for");
        Require(bytes.contains(QByteArray::fromPercentEncoding(*asked)), "ftplisting",
                "a name is asked for in the bytes it was listed with");
    }
    // The whole input as one line: refused or read, in one pass.
    ParseDirListLine(QString::fromLatin1(bytes));
    return !entries.empty();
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

bool FuzzPlanningFile(const QByteArray &bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.Trial"));
    Require(WriteFileAtomically(path, bytes), "planningfile", "the scratch file is written");
    PinnacleElementList root;
    const auto kept = std::make_shared<PinnacleElement>();
    root.item.push_back(kept);
    QString error;
    const PinnacleParseLimits limits;
    const bool accepted = ParsePinnacleFile(path, root, error, limits);
    if (!accepted) {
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
    return accepted;
}

bool FuzzFormFile(const QByteArray &bytes)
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
        return false;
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
    return true;
}

// Every input starts from no messages shown.
template <bool (*Reader)(const QByteArray &)> bool Entry(const QByteArray &bytes)
{
    ForgetMessages();
    return Reader(bytes);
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
