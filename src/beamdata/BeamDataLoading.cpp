#include "beamdata/BeamDataLoading.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/BeamDataProgress.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/CommonBeamKeywords.h"
#include "beamdata/EquivalentSquareTable.h"
#include "beamdata/KeyWordValues.h"
#include "beamdata/TreatmentUnits.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "dosimetry/VarianEDWClass.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/TextDecoding.h"
#include "settings/PrefsClass.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

const QString kTextFileType = QStringLiteral("text/plain");
constexpr int32_t kMaxAltNames = 16;

// Notes gathered during one load and reported once at its end.
QStringList *gLoadNotes = nullptr;

// The file type name of an item: "text/plain" for ".txt" and ".text" (any letter case), else
// empty.
QString FileTypeName(const QFileInfo &info)
{
    const QString suffix = info.suffix();
    if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        return kTextFileType;
    return QString();
}

void ShowProgressText(const QString &text)
{
    BeamDataProgress *progress = GetBeamDataProgress();
    if (progress && progress->IsVisible())
        progress->ShowFilePath(text);
}

void ReportProblem(const QString &text, const QString &explanation)
{
    Beep();
    ShowMessage(text, explanation, MessageIcon::Caution);
}

// True when `text` begins with a number as Val reads it (so Val does not fall back to 0).
bool IsNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d|\\.\\d)"));
    return number.match(text).hasMatch();
}

void CheckCount(const QStringList &lines, const QString &key, QStringList &problems)
{
    const double value = KeyNumber(lines, key, 2);
    if (value < 0 || value > kMaxBeamDataCount)
        problems << QStringLiteral("%1 is %2 (allowed 0 to %3)")
                        .arg(key, KeyText(lines, key, 2))
                        .arg(kMaxBeamDataCount);
}

// A value that must be given as a number (and, when `positive`, be above 0).
void CheckValue(const QStringList &lines, const QString &key, int32_t field, bool positive,
                QStringList &problems)
{
    const QString text = KeyText(lines, key, field);
    if (GetKeyWordLineIndex(lines, key) < 0 || !IsNumber(text))
        problems << QStringLiteral("%1 is missing").arg(key);
    else if (positive && !(Val(text) > 0))
        problems << QStringLiteral("%1 is %2 (must be above 0)").arg(key, text);
}

// The profile and point counts of one axis' off-axis profiles.
void CheckProfileCounts(const QStringList &lines, const QString &countKey, const QString &prefix,
                        QStringList &problems)
{
    const int32_t before = int32_t(problems.size());
    CheckCount(lines, countKey, problems);
    if (int32_t(problems.size()) != before)
        return;
    const int32_t profiles = KeyWhole(lines, countKey, 2);
    for (int32_t k = 1; k <= profiles; ++k)
        CheckCount(lines, prefix + QStringLiteral("NumPoints") + QString::number(k), problems);
}

} // namespace

QList<QByteArray> SplitRawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < size || lines.isEmpty())
        lines.append(bytes.mid(start));
    return lines;
}

QString CalcChecksum(const QList<QByteArray> &rawLines)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    const qsizetype last = std::min<qsizetype>(gBufferNumLines, rawLines.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        md5.addData(rawLines[i]);
    return QString::fromLatin1(md5.result());
}

QString GetDataFolder()
{
    if (gPrefs && !gPrefs->beamDataFolder.isEmpty())
        return gPrefs->beamDataFolder;
    const QString beside = BesideApplicationFolder();
    if (beside.isEmpty()) {
        ReportProblem(QStringLiteral("Module1 GetDataFolder: FolderItem currentFolder is nil"),
                      QString());
        return QString();
    }
    return QDir(beside).filePath(QStringLiteral("Vek Beam Data"));
}

QString GetMachinePicturePath(const QString &pictureName)
{
    const QString folder = GetDataFolder();
    if (folder.isEmpty())
        return QString();
    return ResolveInsideFolder(QDir(folder).filePath(QStringLiteral("(MachinePictures)")),
                               pictureName);
}

QStringList CheckBeamFile(const QStringList &lines)
{
    QStringList problems;
    const QString type = KeyText(lines, QStringLiteral("type"), 2);
    const bool electron = type.compare(QLatin1String("electron"), Qt::CaseInsensitive) == 0;
    const bool cobalt = !electron &&
                        type.compare(QLatin1String("photon"), Qt::CaseInsensitive) == 0 &&
                        KeyText(lines, QStringLiteral("subType"), 2)
                                .compare(QLatin1String("Co60"), Qt::CaseInsensitive) == 0;

    CheckValue(lines, QStringLiteral("isocenter"), 2, true, problems);
    CheckValue(lines, QStringLiteral("calibfactor"), 2, true, problems);
    CheckValue(lines, QStringLiteral("calibssd"), 2, true, problems);
    CheckValue(lines, QStringLiteral("jawXlimits"), 2, false, problems);
    CheckValue(lines, QStringLiteral("jawXlimits"), 3, false, problems);
    CheckValue(lines, QStringLiteral("jawYlimits"), 2, false, problems);
    CheckValue(lines, QStringLiteral("jawYlimits"), 3, false, problems);
    problems.removeDuplicates();

    if (electron) {
        for (const char *key : {"numCutouts", "numRates", "numCones", "numRows", "numSSDs"})
            CheckCount(lines, QString::fromLatin1(key), problems);
        return problems;
    }

    if (GetKeyWordLineIndex(lines, QStringLiteral("relSp")) < 0)
        problems << QStringLiteral("relSp is missing");
    if (cobalt) {
        CheckValue(lines, QStringLiteral("halfLife"), 2, true, problems);
        const QStringList dateKeys{QStringLiteral("calibMonth"), QStringLiteral("calibDay"),
                                   QStringLiteral("calibYear")};
        bool dateGiven = true;
        for (const QString &key : dateKeys) {
            const qsizetype before = problems.size();
            CheckValue(lines, key, 2, false, problems);
            dateGiven = dateGiven && problems.size() == before;
        }
        if (dateGiven && !QDate(KeyWhole(lines, QStringLiteral("calibYear"), 2),
                                KeyWhole(lines, QStringLiteral("calibMonth"), 2),
                                KeyWhole(lines, QStringLiteral("calibDay"), 2))
                              .isValid())
            problems << QStringLiteral("calibYear, calibMonth, calibDay do not form a date");
    }
    for (const char *key :
         {"numColumns", "numRows", "numWedges", "numWedgeColumns", "numTrays", "numMisc"})
        CheckCount(lines, QString::fromLatin1(key), problems);
    if (!cobalt) {
        CheckCount(lines, QStringLiteral("numRates"), problems);
        CheckCount(lines, QStringLiteral("wedgeOAColumns"), problems);
    }
    CheckProfileCounts(lines, QStringLiteral("numXOARProfiles"), QStringLiteral("xOAR"), problems);
    CheckProfileCounts(lines, QStringLiteral("numYOARprofiles"), QStringLiteral("yOAR"), problems);
    return problems;
}

QStringList CheckEqsqrTableFile(const QStringList &lines)
{
    QStringList problems;
    CheckCount(lines, QStringLiteral("numColumns"), problems);
    CheckCount(lines, QStringLiteral("numRows"), problems);
    return problems;
}

QStringList FindNameCollisions(const std::vector<std::shared_ptr<MachineClass>> &machines)
{
    QStringList collisions;
    auto namesOf = [](const auto &record) {
        QStringList names{record.name};
        for (const QString &alt : record.altNames)
            names << alt;
        return names;
    };
    for (size_t a = 0; a < machines.size(); ++a) {
        if (!machines[a])
            continue;
        const QStringList namesA = namesOf(*machines[a]);
        for (size_t b = a + 1; b < machines.size(); ++b) {
            if (!machines[b])
                continue;
            for (const QString &name : namesOf(*machines[b])) {
                if (namesA.contains(name))
                    collisions << QStringLiteral("\"%1\" names both unit \"%2\" and unit \"%3\"")
                                      .arg(name, machines[a]->name, machines[b]->name);
            }
        }
        const auto &beams = machines[a]->beam;
        for (size_t i = 0; i < beams.size(); ++i) {
            if (!beams[i])
                continue;
            const QStringList namesI = namesOf(*beams[i]);
            for (size_t j = i + 1; j < beams.size(); ++j) {
                if (!beams[j])
                    continue;
                for (const QString &name : namesOf(*beams[j])) {
                    if (namesI.contains(name))
                        collisions
                            << QStringLiteral("\"%1\" names both beam \"%2\" and beam "
                                              "\"%3\" of unit \"%4\"")
                                   .arg(name, beams[i]->name, beams[j]->name, machines[a]->name);
                }
            }
        }
    }
    return collisions;
}

void OpenBeamDataFile(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &filePath,
                      bool &validate)
{
    const QFileInfo info(filePath);
    if (FileTypeName(info).compare(kTextFileType, Qt::CaseInsensitive) != 0)
        return;

    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(filePath, bytes, &error)) {
        ReportProblem(QStringLiteral("Module1 OpenBeamDataFile: cannot read ") + filePath, error);
        return;
    }
    // A byte-order mark some editors write would otherwise glue itself to the first key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QList<QByteArray> rawLines = SplitRawLines(bytes);
    QStringList lines;
    lines.reserve(rawLines.size());
    for (const QByteArray &raw : rawLines)
        lines << DecodeMacRoman(raw);

    gBufferNumLines = int32_t(lines.size()) - 1;
    gBufferOffset = 0;
    const QString digest = CalcChecksum(rawLines);
    const QString fileName = info.fileName();

    if (validate && gCheckSums) {
        const QString stored = gCheckSums->GetCheckSum(fileName);
        if (!stored.isEmpty() && stored != digest) {
            const QString explanation =
                QStringLiteral("Data in the file ") + fileName +
                QStringLiteral(" has changed since the last time it was opened.") +
                QStringLiteral(" To accept the changes click the 'Load' button.") +
                QStringLiteral(" If you were not expecting changes then click the 'Don't load' "
                               "button and immediately alert the person responsible for "
                               "managing the beam data files.") +
                QStringLiteral(" To accept all files 'as-is' click the 'Skip file validation' "
                               "button.");
            const int answer =
                AskQuestion(QStringLiteral("Load ") + fileName + QStringLiteral("?"), explanation,
                            {QStringLiteral("Load"), QStringLiteral("Don't load"),
                             QStringLiteral("Skip file validation")},
                            0, 1);
            if (answer == 1)
                return;
            if (answer == 2)
                validate = false;
        }
    }

    const QString type = KeyText(lines, QStringLiteral("type"), 2);
    if (type.compare(QLatin1String("eqsqrtable"), Qt::CaseInsensitive) == 0) {
        const QStringList problems = CheckEqsqrTableFile(lines);
        if (!problems.isEmpty()) {
            ReportProblem(QStringLiteral("Module1 OpenBeamDataFile: ") + fileName +
                              QStringLiteral(" was not loaded"),
                          problems.join(QStringLiteral("; ")) + QStringLiteral("."));
            return;
        }
        LoadEqsqrTable(lines, digest);
        if (gCheckSums)
            gCheckSums->UpdateList(fileName, digest);
        return;
    }
    if (type.compare(QLatin1String("edwtable"), Qt::CaseInsensitive) == 0) {
        if (gVarianEDW)
            gVarianEDW->Load(lines, digest, fileName);
        if (gCheckSums)
            gCheckSums->UpdateList(fileName, digest);
        return;
    }

    qsizetype nameLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (KeyWordMatches(lines[i], QStringLiteral("machineName"))) {
            nameLine = i;
            break;
        }
    }
    if (nameLine < 0)
        return;

    // A file whose "beamName" is empty makes no beam: it only creates or joins its unit (and
    // adds alternate names). The required keys describe a beam, so only a file that makes one
    // is checked for them.
    const QString beamName = KeyText(lines, QStringLiteral("beamName"), 2);
    if (!beamName.isEmpty()) {
        const QStringList problems = CheckBeamFile(lines);
        if (!problems.isEmpty()) {
            ReportProblem(QStringLiteral("Module1 OpenBeamDataFile: ") + fileName +
                              QStringLiteral(" was not loaded"),
                          problems.join(QStringLiteral("; ")) + QStringLiteral("."));
            return;
        }
    }

    const QString unitName = KeyWordLineField(lines[nameLine], 2);
    std::vector<QString> altNames;
    for (int32_t field = 2; field < 2 + kMaxAltNames; ++field) {
        const QString text = KeyText(lines, QStringLiteral("machineAltNames"), field);
        if (text.isEmpty() || text == QLatin1String("0"))
            break;
        altNames.push_back(text);
    }

    int32_t unit = GetMachineIndex(machines, unitName);
    if (unit < 0)
        unit = AddNewLinac(machines, unitName, altNames);
    else if (!altNames.empty())
        AddNewLinacAltNames(machines, unit, altNames);

    // A second beam of the same name in one unit is not read; the user hears of it once.
    if (gLoadNotes && !beamName.isEmpty() && GetBeamIndex(machines[size_t(unit)], beamName) >= 0)
        *gLoadNotes << QStringLiteral("%1: unit \"%2\" already has a beam named \"%3\"; the beam "
                                      "of this file was not loaded")
                           .arg(fileName, unitName, beamName);

    AddNewBeam(machines, unitName, lines, digest);
    if (gCheckSums)
        gCheckSums->UpdateList(fileName, digest);
}

void ParseFolder(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &folder,
                 bool &validate)
{
    QDir dir(folder);
    QFileInfoList items =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    // Byte order of the names, the same on every machine and file system.
    std::sort(items.begin(), items.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().toUtf8() < b.fileName().toUtf8();
    });
    if (items.isEmpty())
        ShowProgressText(QStringLiteral("Module1 ParseFolder: folder ") +
                         QFileInfo(folder).absoluteFilePath() + QStringLiteral(" is empty"));

    for (const QFileInfo &item : items) {
        if (item.isDir()) {
            // A linked folder could lead back up the tree and never end the walk.
            if (!item.isSymLink())
                ParseFolder(machines, item.absoluteFilePath(), validate);
            continue;
        }
        ShowProgressText(item.absoluteFilePath() + QStringLiteral(" (type=") + FileTypeName(item) +
                         QStringLiteral(")"));
        OpenBeamDataFile(machines, item.absoluteFilePath(), validate);
        ++gFileCount;
        if (BeamDataProgress *progress = GetBeamDataProgress())
            progress->UpdateProgressWheel(gFileCount);
    }
}

void LoadBeamData(std::vector<std::shared_ptr<MachineClass>> &machines)
{
    const QString folder = GetDataFolder();
    bool validate = true;
    gFileCount = 0;
    gNumFiles = 50;
    BeamDataProgress *progress = GetBeamDataProgress();
    if (progress && progress->IsVisible())
        progress->SetProgressMaximum(gNumFiles);

    if (folder.isEmpty()) {
        ReportProblem(QStringLiteral("Module1 LoadBeamData: FolderItem is nil"), QString());
        return;
    }
    const QFileInfo info(folder);
    if (!info.exists()) {
        ReportProblem(QStringLiteral("Module1 LoadBeamData: ") + info.fileName() +
                          QStringLiteral(" does not exist"),
                      QString());
        return;
    }
    if (!info.isDir()) {
        ReportProblem(QStringLiteral("Module1 LoadBeamData: FolderItem.Directory is nil"),
                      QString());
        return;
    }

    QStringList notes;
    gLoadNotes = &notes;
    ParseFolder(machines, folder, validate);
    gLoadNotes = nullptr;

    notes << FindNameCollisions(machines);
    if (!notes.isEmpty())
        ReportProblem(QStringLiteral("Module1 LoadBeamData: names in the beam data collide"),
                      notes.join(QLatin1Char('\n')));
}
