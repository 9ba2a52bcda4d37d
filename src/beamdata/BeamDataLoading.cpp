#include "beamdata/BeamDataLoading.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/BeamDataProgress.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/CommonBeamKeywords.h"
#include "beamdata/EquivalentSquareTable.h"
#include "beamdata/KeyWordValues.h"
#include "beamdata/TreatmentUnits.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "platform/FileLimits.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/QuotedInput.h"
#include "platform/TextDecoding.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

const QString kTextFileType = QStringLiteral("text/plain");
constexpr int32_t kMaxAltNames = 16;
constexpr FileLimits kBeamDataFileLimits{"beam data", kMaxBeamDataFileBytes, 0};

// What one load of the whole folder gathers as it walks; absent when a single file is read on
// its own.
struct FolderLoad
{
    // The beam-data folder; each file is known by its path inside it.
    QString root;
    // Notes reported once at the end of the load.
    QStringList notes;
    // How many text files of the folder bear each file name (letter case folded).
    QHash<QString, int32_t> filesPerName;
    // Paths of files (case folded) whose digest was found under their name alone, in a record
    // written before paths were kept, with that name.
    QHash<QString, QString> oldKeyOfPath;
    // Paths (case folded) whose digest this load recorded.
    QSet<QString> recorded;
    // Set when the record now differs from the one read at start: a digest recorded anew or
    // replaced, or an entry under a file's name alone dropped. The load's end then writes it.
    bool recordChanged = false;
    // Set when a file the load found was left without its digest: the user answered "Don't
    // load", or the file was refused (cut short, damaged, too large) or could not be read. After
    // a loss of the digests that file is still unvouched, however it comes back (whole and
    // changed), so the loss must outlive this load.
    bool leftUnrecorded = false;
    // The items named as beam-data files that are no regular file, each with what it is
    // ("Unit/Beam.txt (a named pipe)"): left unopened and named once at the end of the load.
    QStringList notFiles;
    // Items that hold no beam data now and that a lost record may have held as beam files or a
    // unit's folder, each with what it is ("Unit/Beam.txt (empty)"): an empty text or one of
    // blank lines, a text that cannot be read, a link that leads nowhere. With the record, a
    // note is told from an emptied beam file; without it, nothing can tell them apart, and a
    // beam passed over in silence would be missing with no word. Named once at the end of the
    // load; they keep no loss open, since a file that comes back in their place is new to the
    // record that this load leaves and is asked about.
    QStringList unvouched;
};
FolderLoad *gFolderLoad = nullptr;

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

// A file cut short in many places would list every place; the first few show where to look.
constexpr qsizetype kMaxProblemsShown = 10;

// Whether this load of the folder walks without a record that can tell what the folder held:
// the digests were lost.
bool WalkingWithoutRecord()
{
    return gFolderLoad && gCheckSums && gCheckSums->digestsLost;
}

// Marks the file being read as left without its digest by this load of the folder.
void LeaveUnrecorded()
{
    if (gFolderLoad)
        gFolderLoad->leftUnrecorded = true;
}

// The first kMaxProblemsShown of `items`, joined, and how many more there are.
QString ShortList(const QStringList &items)
{
    QString text = items.mid(0, kMaxProblemsShown).join(QStringLiteral("; "));
    if (items.size() > kMaxProblemsShown)
        text += QStringLiteral("; and %1 more").arg(items.size() - kMaxProblemsShown);
    return text;
}

// The title of the message that the file at `filePath` (inside the beam-data folder) was not
// loaded.
QString NotLoadedText(const QString &filePath)
{
    return QStringLiteral("The beam-data file ") + filePath + QStringLiteral(" was not loaded");
}

// Tells the user that the file at `filePath` (inside the beam-data folder) was not loaded, and
// why.
void RefuseFile(const QString &filePath, const QStringList &problems)
{
    LeaveUnrecorded();
    const QString explanation = ShortList(problems);
    ReportProblem(NotLoadedText(filePath), explanation + QStringLiteral("."));
}

QString TooLargeProblem()
{
    return QStringLiteral("the file is larger than %1 MiB, far larger than beam data can be")
        .arg(kMaxBeamDataFileBytes >> 20);
}

// Whether `stored` vouches for a file whose digest is `digest` and, in the earlier form,
// `earlier`. A stored digest of the earlier form (16 bytes) can only equal `earlier`, one of the
// line form (17 bytes) only `digest`.
bool Vouches(const QString &stored, const QString &digest, const QString &earlier)
{
    return stored == digest || stored == earlier;
}

// The digest that the file at `path` (inside the beam-data folder) is checked against; empty
// when there is none and the file loads without a question. `digest` and `earlier` are the
// file's digests in the line form and the earlier form.
QString StoredDigest(const QString &path, const QString &digest, const QString &earlier)
{
    const QString stored = gCheckSums->GetCheckSum(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (!stored.isEmpty() || slash < 0)
        return stored;
    // A record written before paths were kept knows the file by its name alone. The same digest
    // means the same file. Where several files of the folder bear the name, the entry held the
    // digest of whichever was read last and cannot say whether this one changed, so it asks
    // nothing; where the file is the only one of that name, a different digest is a change.
    const QString name = path.mid(slash + 1);
    const QString old = gCheckSums->GetCheckSum(name);
    if (old.isEmpty())
        return QString();
    if (gFolderLoad)
        gFolderLoad->oldKeyOfPath.insert(path.toCaseFolded(), name);
    if (Vouches(old, digest, earlier))
        return QString();
    const bool shared = gFolderLoad && gFolderLoad->filesPerName.value(name.toCaseFolded()) > 1;
    return shared ? QString() : old;
}

// Whether the record holds a digest for the file at `path`, under its path or, from a record
// written before paths were kept, under its name.
bool KnownToTheRecord(const QString &path)
{
    if (!gCheckSums->GetCheckSum(path).isEmpty())
        return true;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 && !gCheckSums->GetCheckSum(path.mid(slash + 1)).isEmpty();
}

// The digest the record holds for the file at `path`, under its path or, from a record written
// before paths were kept, under its name; empty when it holds none.
QString RecordedDigest(const QString &path)
{
    const QString stored = gCheckSums->GetCheckSum(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (!stored.isEmpty() || slash < 0)
        return stored;
    return gCheckSums->GetCheckSum(path.mid(slash + 1));
}

// Whether `stored` is the digest of a file that was refused, not loaded (kRefusedDigestForm).
bool IsRefusedDigest(const QString &stored)
{
    return stored.startsWith(QLatin1Char(kRefusedDigestForm));
}

// Whether the record holds the file at `path` (inside the beam-data folder) as beam data that
// loaded at an earlier start.
bool HeldAsBeamData(const QString &path)
{
    const QString recorded = RecordedDigest(path);
    return !recorded.isEmpty() && !IsRefusedDigest(recorded);
}

// Whether the record holds, as beam data that loaded, a file inside the folder at `path` (inside
// the beam-data folder): it held a unit's files.
bool HeldAsBeamDataFolder(const QString &path)
{
    const QString prefix = path + QLatin1Char('/');
    for (size_t i = 0; i < gCheckSums->fileNames.size(); ++i)
        if (gCheckSums->fileNames[i].startsWith(prefix, Qt::CaseInsensitive) &&
            !IsRefusedDigest(gCheckSums->checkSums[i]))
            return true;
    return false;
}

// The digest kept for a refused file whose line-form digest is `digest`.
QString RefusedDigest(const QString &digest)
{
    return QChar(QLatin1Char(kRefusedDigestForm)) + digest.mid(1);
}

// Whether `stored` is a digest of the earlier form (no form byte, 16 bytes).
bool IsEarlierDigest(const QString &stored)
{
    constexpr qsizetype kEarlierDigestLength = 16;
    return stored.size() == kEarlierDigestLength;
}

// Replaces the earlier-form digest that vouches for the unchanged file at `path` by its digest of
// the line form, `digest`, and writes the record at once. True only when the record was written
// whole and put in place: a test file that could be made proves nothing (a full disk makes an
// empty one). Otherwise the record keeps the earlier digest, on disk and here, so that a file
// the user then declines is checked again at the next start.
bool ReplaceEarlierDigest(const QString &path, const QString &digest)
{
    const QString own = gCheckSums->GetCheckSum(path);
    gCheckSums->UpdateList(path, digest);
    if (gCheckSums->Save()) {
        if (gFolderLoad)
            gFolderLoad->recordChanged = true;
        return true;
    }
    if (own.isEmpty())
        gCheckSums->Remove(path);
    else
        gCheckSums->UpdateList(path, own);
    return false;
}

// Records the digest of the file at `path` that was just accepted.
void RecordDigest(const QString &path, const QString &digest)
{
    if (!gCheckSums)
        return;
    // A digest of the earlier form is replaced too, so the record keeps where lines end.
    const bool changed = gCheckSums->GetCheckSum(path) != digest;
    gCheckSums->UpdateList(path, digest);
    if (gFolderLoad) {
        gFolderLoad->recorded.insert(path.toCaseFolded());
        gFolderLoad->recordChanged = gFolderLoad->recordChanged || changed;
    }
}

// True when `text` begins with a number as Val reads it (so Val does not fall back to 0).
bool IsNumber(const QString &text)
{
    double value = 0.0;
    return ReadNumber(text, value);
}

void CheckCount(const QStringList &lines, const QString &key, QStringList &problems)
{
    const double value = KeyNumber(lines, key, 2);
    if (value < 0 || value > kMaxBeamDataCount)
        problems << QStringLiteral("%1 is %2 (allowed 0 to %3)")
                        .arg(key, QuoteInput(KeyText(lines, key, 2)))
                        .arg(kMaxBeamDataCount);
}

// A count as the readers take it: whole, and 0 when negative.
int64_t CountOf(const QStringList &lines, const QString &key)
{
    return std::max<int64_t>(KeyWhole(lines, key, 2), 0);
}

// The cells two counts address together (table rows by columns, wedges by factor columns).
// Checked only once each count alone is in range.
void CheckCells(const QStringList &lines, const QString &keyA, const QString &keyB,
                QStringList &problems)
{
    const int64_t cells = CountOf(lines, keyA) * CountOf(lines, keyB);
    if (cells > kMaxBeamDataCells)
        problems << QStringLiteral("%1 times %2 is %3 (allowed at most %4)")
                        .arg(keyA, keyB)
                        .arg(cells)
                        .arg(kMaxBeamDataCells);
}

// A value that must be given as a number (and, when `positive`, be above 0).
void CheckValue(const QStringList &lines, const QString &key, int32_t field, bool positive,
                QStringList &problems)
{
    const QString text = KeyText(lines, key, field);
    if (GetKeyWordLineIndex(lines, key) < 0 || !IsNumber(text))
        problems << QStringLiteral("%1 is missing").arg(key);
    else if (positive && !(Val(text) > 0))
        problems << QStringLiteral("%1 is %2 (must be above 0)").arg(key, QuoteInput(text));
}

// Bounds that no physical beam lies outside. A value beyond them is a typing or unit error
// in the file (a calibration of 1e70, a half-life in days), and the calculation would scale
// every MU with it, so the file is refused rather than trusted.
struct PhysicalRange
{
    const char *key;
    int32_t field;
    double lowest;
    double highest;
};

const PhysicalRange kBeamRanges[] = {
    // Source-to-axis distance (cm): 80 or 100 cm for cobalt units and linacs; no teletherapy
    // unit has its source nearer than 20 cm or farther than 2 m from its axis.
    {"isocenter", 2, 20.0, 200.0},
    // SSD of the calibration set-up (cm), the same reasoning.
    {"calibssd", 2, 20.0, 200.0},
    // Output at the calibration point: about 1 cGy/MU for a linac's photons and electrons,
    // tens to a few hundred cGy/min for a cobalt source at 80 cm (at most about 1000 cGy/min
    // for a fresh source calibrated close in). Below 0.01 an ordinary dose would need more
    // than 10000 MU.
    {"calibfactor", 2, 0.01, 1000.0},
    // Jaw limits (cm at the isocentre from the central axis): no collimator opens beyond 1 m.
    {"jawXlimits", 2, -100.0, 100.0},
    {"jawXlimits", 3, -100.0, 100.0},
    {"jawYlimits", 2, -100.0, 100.0},
    {"jawYlimits", 3, -100.0, 100.0},
};

// Depth of the calibration point (cm), when the file gives it: inside a water phantom, never
// deeper than 50 cm.
const PhysicalRange kCalibDepthRange{"calibdepth", 2, 0.0, 50.0};

// Half-life of the source (years): 5.27 for cobalt-60; the range leaves room for a
// caesium-137 source (30 years) and refuses a half-life typed in months or days.
const PhysicalRange kHalfLifeRange{"halfLife", 2, 1.0, 50.0};

// After ten half-lives a source gives less than a thousandth of its calibrated output: no
// clinic treats with it, and such a date is a typing error of the year (26 for 2026).
constexpr double kMaxCalibrationHalfLives = 10.0;
constexpr double kDaysPerYear = 365.25;

// The value of a range's key, when it is given as a number, must lie inside the range.
void CheckPhysicalRange(const QStringList &lines, const PhysicalRange &range, QStringList &problems)
{
    const QString key = QString::fromLatin1(range.key);
    const QString text = KeyText(lines, key, range.field);
    if (GetKeyWordLineIndex(lines, key) < 0 || !IsNumber(text))
        return;
    const double value = Val(text);
    if (!(value >= range.lowest && value <= range.highest))
        problems << QStringLiteral("%1 is %2 (allowed %3 to %4)")
                        .arg(key, QuoteInput(text.trimmed()))
                        .arg(range.lowest)
                        .arg(range.highest);
}

// The cobalt-60 keys: the half-life and a calibration date that exists, is not after
// `today` and is at most ten half-lives before it.
void CheckCobaltCalibration(const QStringList &lines, const QDate &today, QStringList &problems)
{
    const qsizetype before = problems.size();
    CheckValue(lines, QStringLiteral("halfLife"), 2, true, problems);
    if (problems.size() == before)
        CheckPhysicalRange(lines, kHalfLifeRange, problems);
    const bool halfLifeGood = problems.size() == before;
    bool dateGiven = true;
    for (const char *key : {"calibMonth", "calibDay", "calibYear"}) {
        const qsizetype count = problems.size();
        CheckValue(lines, QString::fromLatin1(key), 2, false, problems);
        dateGiven = dateGiven && problems.size() == count;
    }
    if (!dateGiven)
        return;
    const QDate date(KeyWhole(lines, QStringLiteral("calibYear"), 2),
                     KeyWhole(lines, QStringLiteral("calibMonth"), 2),
                     KeyWhole(lines, QStringLiteral("calibDay"), 2));
    const QString dateText = QStringLiteral("calibYear, calibMonth, calibDay");
    if (!date.isValid()) {
        problems << dateText + QStringLiteral(" do not form a date");
        return;
    }
    if (date > today) {
        problems << QStringLiteral("%1 give %2, a date after today")
                        .arg(dateText, date.toString(Qt::ISODate));
        return;
    }
    if (!halfLifeGood)
        return;
    const double halfLife = KeyNumber(lines, QStringLiteral("halfLife"), 2);
    const double oldestDays = kMaxCalibrationHalfLives * halfLife * kDaysPerYear;
    if (double(date.daysTo(today)) > oldestDays)
        problems << QStringLiteral("%1 give %2, more than %3 half-lives (%4 years) before today")
                        .arg(dateText, date.toString(Qt::ISODate))
                        .arg(kMaxCalibrationHalfLives)
                        .arg(kMaxCalibrationHalfLives * halfLife);
}

// The profile and point counts of one axis' off-axis profiles; the points of all profiles
// together are held to the cell limit.
void CheckProfileCounts(const QStringList &lines, const QString &countKey, const QString &prefix,
                        QStringList &problems)
{
    const int32_t before = int32_t(problems.size());
    CheckCount(lines, countKey, problems);
    if (int32_t(problems.size()) != before)
        return;
    const int32_t profiles = KeyWhole(lines, countKey, 2);
    const QString pointsKey = prefix + QStringLiteral("NumPoints");
    int64_t points = 0;
    for (int32_t k = 1; k <= profiles; ++k) {
        const qsizetype count = problems.size();
        CheckCount(lines, pointsKey + QString::number(k), problems);
        if (problems.size() == count)
            points += CountOf(lines, pointsKey + QString::number(k));
    }
    if (points > kMaxBeamDataCells)
        problems << QStringLiteral("%1 to %2 add up to %3 points (allowed at most %4)")
                        .arg(pointsKey + QStringLiteral("1"), pointsKey + QString::number(profiles))
                        .arg(points)
                        .arg(kMaxBeamDataCells);
}

} // namespace

namespace {

// Calls `line(start, end)` with where each raw line of `bytes` starts and ends (exclusive), in
// order, split as SplitRawLines splits: the bounds are found as they are needed, so a file of
// blank lines costs nothing per line.
template <typename Sink> void ForEachRawLine(const QByteArray &bytes, Sink &&line)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    bool any = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            line(start, i);
            any = true;
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < size || !any)
        line(start, size);
}

} // namespace

QList<QByteArray> SplitRawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    ForEachRawLine(bytes, [&](qsizetype start, qsizetype end) {
        lines.append(bytes.mid(start, end - start));
    });
    return lines;
}

namespace {

// The decoded text of a raw line, or a null text when the line is blank as the readers see it:
// nothing, or nothing but white space once decoded (`ascii` when every byte of the file is ASCII,
// which Latin-1 reads as Mac Roman does).
QString KeptLine(QByteArrayView raw, bool ascii)
{
    if (raw.isEmpty())
        return QString();
    QString line = ascii ? QString::fromLatin1(raw) : DecodeMacRoman(raw.toByteArray());
    return QStringView(line).trimmed().isEmpty() ? QString() : line;
}

// The line form of the digest, fed one kept line after another.
class LineDigest
{
public:
    void AddLine(QByteArrayView raw)
    {
        // A line break never stands inside a line, so one LF between lines tells every split and
        // every join from the lines of the file.
        if (m_any)
            m_md5.addData("\n");
        m_md5.addData(raw);
        m_any = true;
    }
    QString Result() const
    {
        return QChar(QLatin1Char(kLineDigestForm)) + QString::fromLatin1(m_md5.result());
    }

private:
    QCryptographicHash m_md5{QCryptographicHash::Md5};
    bool m_any = false;
};

} // namespace

QString CalcChecksum(const QList<QByteArray> &rawLines)
{
    LineDigest digest;
    const qsizetype last = std::min<qsizetype>(gBufferNumLines, rawLines.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        if (!KeptLine(rawLines[i], false).isNull())
            digest.AddLine(rawLines[i]);
    return digest.Result();
}

QString CalcEarlierChecksum(const QList<QByteArray> &rawLines)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    const qsizetype last = std::min<qsizetype>(gBufferNumLines, rawLines.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        md5.addData(rawLines[i]);
    return QString::fromLatin1(md5.result());
}

QStringList BeamDataFileLines(const QByteArray &bytes, QString &digest,
                              std::vector<int32_t> &lineNumbers, QString *earlierDigest)
{
    // Each line is decoded on its own (a damaged byte cannot shift a later line), straight from
    // the file's bytes when they are all ASCII, which every encoding reads alike.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    auto rawLine = [&](qsizetype start, qsizetype end) {
        return QByteArrayView(bytes.constData() + start, end - start);
    };
    // The decoded line, or a null text for a blank line (nothing but blanks, TABs or nothing).
    auto keptLine = [&](QByteArrayView raw) { return KeptLine(raw, ascii); };
    // Room for the lines that are kept, and no more: a file of blank lines asks for none.
    qsizetype kept = 0;
    qsizetype fileLines = 0;
    ForEachRawLine(bytes, [&](qsizetype start, qsizetype end) {
        kept += keptLine(rawLine(start, end)).isNull() ? 0 : 1;
        ++fileLines;
    });
    QStringList lines;
    lines.reserve(kept);
    lineNumbers.clear();
    // Every line is numbered as it was when the file had no line left out.
    if (kept < fileLines)
        lineNumbers.reserve(size_t(kept));
    LineDigest lineDigest;
    QCryptographicHash earlier(QCryptographicHash::Md5);
    qsizetype number = 0;
    ForEachRawLine(bytes, [&](qsizetype start, qsizetype end) {
        ++number;
        const QByteArrayView raw = rawLine(start, end);
        if (earlierDigest)
            earlier.addData(raw);
        QString line = keptLine(raw);
        if (line.isNull())
            return;
        lineDigest.AddLine(raw);
        lines << std::move(line);
        if (kept < fileLines)
            lineNumbers.push_back(int32_t(std::min<qsizetype>(number, INT32_MAX)));
    });
    digest = lineDigest.Result();
    if (earlierDigest)
        *earlierDigest = QString::fromLatin1(earlier.result());
    return lines;
}

QString GetDataFolder()
{
    if (gPrefs && !gPrefs->beamDataFolder.isEmpty())
        return gPrefs->beamDataFolder;
    const QString beside = BesideApplicationFolder();
    if (beside.isEmpty()) {
        ReportProblem(QStringLiteral("The beam-data folder cannot be found"),
                      QStringLiteral("The system names no folder for the program, and the "
                                     "Preferences name no beam-data folder: no beam data can be "
                                     "loaded."));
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

QStringList CheckBeamFile(const QStringList &lines, const QDate &today)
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
    if (problems.isEmpty()) {
        for (const PhysicalRange &range : kBeamRanges)
            CheckPhysicalRange(lines, range, problems);
    }
    CheckPhysicalRange(lines, kCalibDepthRange, problems);

    if (electron) {
        for (const char *key : {"numCutouts", "numRates", "numCones", "numRows", "numSSDs"})
            CheckCount(lines, QString::fromLatin1(key), problems);
        if (problems.isEmpty()) {
            CheckCells(lines, QStringLiteral("numCones"), QStringLiteral("numRows"), problems);
            CheckCells(lines, QStringLiteral("numCones"), QStringLiteral("numSSDs"), problems);
        }
        return problems;
    }

    if (GetKeyWordLineIndex(lines, QStringLiteral("relSp")) < 0)
        problems << QStringLiteral("relSp is missing");
    if (cobalt)
        CheckCobaltCalibration(lines, today, problems);
    const qsizetype beforeCounts = problems.size();
    for (const char *key :
         {"numColumns", "numRows", "numWedges", "numWedgeColumns", "numTrays", "numMisc"})
        CheckCount(lines, QString::fromLatin1(key), problems);
    if (!cobalt) {
        CheckCount(lines, QStringLiteral("numRates"), problems);
        CheckCount(lines, QStringLiteral("wedgeOAColumns"), problems);
    }
    if (problems.size() == beforeCounts) {
        CheckCells(lines, QStringLiteral("numRows"), QStringLiteral("numColumns"), problems);
        CheckCells(lines, QStringLiteral("numWedges"), QStringLiteral("numWedgeColumns"), problems);
        if (!cobalt)
            CheckCells(lines, QStringLiteral("numWedges"), QStringLiteral("wedgeOAColumns"),
                       problems);
    }
    CheckProfileCounts(lines, QStringLiteral("numXOARProfiles"), QStringLiteral("xOAR"), problems);
    CheckProfileCounts(lines, QStringLiteral("numYOARprofiles"), QStringLiteral("yOAR"), problems);
    return problems;
}

QStringList CheckEqsqrTableFile(const QStringList &lines)
{
    QStringList problems;
    // A table cut before its counts would load with no rows and columns, and every equivalent
    // square would then come from 4A/P without a word.
    CheckValue(lines, QStringLiteral("numColumns"), 2, false, problems);
    CheckValue(lines, QStringLiteral("numRows"), 2, false, problems);
    if (!problems.isEmpty())
        return problems;
    CheckCount(lines, QStringLiteral("numColumns"), problems);
    CheckCount(lines, QStringLiteral("numRows"), problems);
    if (problems.isEmpty())
        CheckCells(lines, QStringLiteral("numRows"), QStringLiteral("numColumns"), problems);
    return problems;
}

QStringList CheckEDWTableFile(const QStringList &lines)
{
    // Each count alone is checked by the table's own reader; only the cells they address
    // together are limited here.
    QStringList problems;
    const double rows = KeyNumber(lines, QStringLiteral("numRows"), 2);
    const double columns = KeyNumber(lines, QStringLiteral("numColumns"), 2);
    if (rows >= 0 && rows <= kMaxBeamDataCount && columns >= 0 && columns <= kMaxBeamDataCount)
        CheckCells(lines, QStringLiteral("numRows"), QStringLiteral("numColumns"), problems);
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
                                      .arg(QuoteInput(name), QuoteInput(machines[a]->name),
                                           QuoteInput(machines[b]->name));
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
                                   .arg(QuoteInput(name), QuoteInput(beams[i]->name),
                                        QuoteInput(beams[j]->name), QuoteInput(machines[a]->name));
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

    const QString path =
        gFolderLoad ? QDir(gFolderLoad->root).relativeFilePath(filePath) : info.fileName();
    // Never opened: a named pipe would hold the start-up until something wrote into it, and a
    // device such as /dev/zero never ends. A walk of the folder names them all once at its end.
    const QString kind = NonRegularFileKind(filePath);
    if (!kind.isEmpty()) {
        // Whatever stands in a beam file's place is no file vouched for: after a loss of the
        // digests, the file that comes back there must still be asked about.
        LeaveUnrecorded();
        if (gFolderLoad)
            gFolderLoad->notFiles << path + QStringLiteral(" (") + kind + QLatin1Char(')');
        else
            RefuseFile(path, {NotAFileText(kind)});
        return;
    }
    // Refused unread when it is larger than any beam-data file can be.
    QByteArray bytes;
    QString error;
    switch (ReadFileWithin(filePath, kBeamDataFileLimits, bytes, error)) {
    case FileReadResult::kRead:
        break;
    case FileReadResult::kTooLarge:
    case FileReadResult::kNotAFile:
        RefuseFile(path, {error});
        return;
    case FileReadResult::kUnreadable:
        // A text that the user may not read holds nothing the load can use: within the folder,
        // passed over like a note, never said and never keeping a lost record open. One that
        // the record holds as beam data is no note: its beam would go without a word.
        if (gFolderLoad && !(gCheckSums && HeldAsBeamData(path))) {
            if (WalkingWithoutRecord())
                gFolderLoad->unvouched
                    << path + QStringLiteral(" (it could not be read: ") + error + u')';
            return;
        }
        LeaveUnrecorded();
        ReportProblem(QStringLiteral("The beam-data file ") + path +
                          QStringLiteral(" could not be read"),
                      error + QStringLiteral(". It was not loaded."));
        return;
    }
    ReadBeamDataBytes(machines, bytes, path, validate);
}

void ReadBeamDataBytes(std::vector<std::shared_ptr<MachineClass>> &machines, QByteArray bytes,
                       const QString &filePath, bool &validate)
{
    if (bytes.size() > kMaxBeamDataFileBytes) {
        RefuseFile(filePath, {TooLargeProblem()});
        return;
    }
    // A byte-order mark some editors write would otherwise glue itself to the first key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString digest;
    QString earlierDigest;
    std::vector<int32_t> lineNumbers;
    const QStringList lines = BeamDataFileLines(bytes, digest, lineNumbers, &earlierDigest);

    gBufferNumLines = int32_t(lines.size()) - 1;
    gBufferOffset = 0;
    // Every look-up of this file's readers, the dynamic-wedge table's included, is answered
    // from one index of its lines, which names each line by its number in the file.
    const KeyWordIndexScope keyWords(lines, std::move(lineNumbers));

    // The digest the record holds, when the record holds the file as beam data that loaded.
    const QString recorded = gCheckSums ? RecordedDigest(filePath) : QString();
    const bool heldAsBeamData = !recorded.isEmpty() && !IsRefusedDigest(recorded);

    // An empty text (what a file manager's "New text file" leaves) or one of blank lines, whose
    // blank lines are not among `lines`, holds no data: passed over like a note, it is never
    // said and never keeps a lost record open. A beam file emptied by a failed copy or an
    // editor is no note: its beam would go without a word, and a field planned on it would lose
    // it, so one that the record holds as beam data is refused at every start.
    if (lines.isEmpty()) {
        if (heldAsBeamData)
            RefuseFile(filePath, {QStringLiteral("the file is empty (it loaded as beam data at an "
                                                 "earlier start)")});
        else if (WalkingWithoutRecord())
            gFolderLoad->unvouched
                << filePath + (bytes.isEmpty() ? QStringLiteral(" (empty)")
                                               : QStringLiteral(" (blank lines only)"));
        return;
    }

    const QString type = KeyText(lines, QStringLiteral("type"), 2);
    const bool squaresTable = type.compare(QLatin1String("eqsqrtable"), Qt::CaseInsensitive) == 0;
    const bool wedgeTable = type.compare(QLatin1String("edwtable"), Qt::CaseInsensitive) == 0;
    const int32_t nameLine = GetKeyWordLineIndex(lines, QStringLiteral("machineName"));
    const int32_t beamNameLine = GetKeyWordLineIndex(lines, QStringLiteral("beamName"));

    // A text that is no beam data (a note, a resource file another system left beside the
    // files) loads nothing: it is neither asked about nor said, and never recorded. A file that
    // the record holds as beam data is no note: it is refused below, naming what it lacks.
    if (!squaresTable && !wedgeTable && nameLine < 0 && beamNameLine < 0 && !heldAsBeamData)
        return;

    // Every line of a whole file ends with a line break. A file cut inside its last line would
    // read that line's last number as its first digits (40.0 cut to 4), a wrong value that
    // nothing else can tell from a true one. Refused before the change question: a damaged file
    // is never offered for loading.
    const bool cutShort = !bytes.endsWith('\n') && !bytes.endsWith('\r');
    const QString cutShortProblem =
        QStringLiteral("ends inside a line: the file may have been cut short");

    // A file that cannot load is refused before the change question: asked about, it would be
    // offered for loading, and "Skip file validation" given to it would let every later file,
    // changed or not, load unasked.
    QStringList problems;
    QString unitName;
    QString beamName;
    std::shared_ptr<BeamClass> beam;
    if (squaresTable) {
        problems = CheckEqsqrTableFile(lines);
    } else if (wedgeTable) {
        problems = CheckEDWTableFile(lines);
    } else if (nameLine < 0) {
        problems << QStringLiteral("machineName is missing, so the file names no unit") +
                        (heldAsBeamData ? QStringLiteral(" (it loaded as beam data at an earlier "
                                                         "start)")
                                        : QString());
    } else if (beamNameLine < 0) {
        // Without a "beamName" line the beam's name would read as the absent key's "0", a beam
        // nobody chose. A unit's own file says that it has no beam with an empty "beamName".
        problems << QStringLiteral("beamName is missing (a file for a unit without a beam gives "
                                   "beamName with nothing after it)");
    } else {
        unitName = GetKeyWordLineField(lines, nameLine, 2);
        // A file whose "beamName" is empty makes no beam: it only creates or joins its unit (and
        // adds alternate names). The required keys describe a beam, so only a file that makes
        // one is checked for them. The beam is read whole before its unit is touched, so a file
        // that is refused leaves the units as they were.
        beamName = KeyText(lines, QStringLiteral("beamName"), 2);
        if (!beamName.isEmpty()) {
            problems = CheckBeamFile(lines);
            if (problems.isEmpty())
                beam = ReadNewBeam(unitName, lines, digest, problems);
        }
    }
    // A file whose only fault is its missing final line break may be a beam file cut inside
    // its last number: it is said at every start and keeps a lost record open, so that whatever
    // it becomes is asked about. One that would not load even whole (a note that lists keys as
    // beam files do and ends without a line break) is refused for what it holds, below.
    if (cutShort && problems.isEmpty()) {
        RefuseFile(filePath, {cutShortProblem});
        return;
    }
    if (cutShort)
        problems.prepend(cutShortProblem);
    if (!problems.isEmpty()) {
        // A file that the record holds as beam data is said at every start while it stays so:
        // its beam is missing. Any other (a new file, a note that lists keys as beam files do)
        // is said once: its digest is kept as refused, so that it says nothing more while it is
        // unchanged, and any change to it is asked about before it loads.
        if (heldAsBeamData || !gCheckSums) {
            RefuseFile(filePath, problems);
            return;
        }
        const QString refused = RefusedDigest(digest);
        if (recorded != refused)
            ReportProblem(NotLoadedText(filePath), ShortList(problems) + QStringLiteral("."));
        RecordDigest(filePath, refused);
        return;
    }

    if (validate && gCheckSums) {
        const QString stored = StoredDigest(filePath, digest, earlierDigest);
        // A file refused at an earlier start was never accepted: whatever it holds now is new.
        const bool refusedBefore = IsRefusedDigest(stored) || IsRefusedDigest(recorded);
        const bool changed =
            !refusedBefore && !stored.isEmpty() && !Vouches(stored, digest, earlierDigest);
        // A digest of the earlier form vouches only once the record holding the file's digest in
        // the line form is in place: where the record cannot be written, it would vouch at
        // every start for a file whose line was split or joined since.
        const bool earlierOnly = !changed && !refusedBefore && IsEarlierDigest(recorded) &&
                                 recorded == earlierDigest &&
                                 !ReplaceEarlierDigest(filePath, digest);
        const bool known = !refusedBefore && (changed || KnownToTheRecord(filePath));
        // After the stored digests were lost, a file without one may well be a changed file.
        const bool unvouched = !known && gCheckSums->digestsLost;
        // A record read at start holds every file accepted before: a file it does not hold is
        // new, or changed with its entry lost to damage, which nothing can tell apart.
        const bool unrecorded = !known && !unvouched && (gCheckSums->readFromFile || refusedBefore);
        if (changed || unvouched || unrecorded || earlierOnly) {
            QString what;
            if (changed)
                what = QStringLiteral("Data in the file ") + filePath +
                       QStringLiteral(" has changed since the last time it was opened.") +
                       QStringLiteral(" To accept the changes click the 'Load' button.") +
                       QStringLiteral(" If you were not expecting changes");
            else if (unvouched)
                what = QStringLiteral("Data in the file ") + filePath +
                       QStringLiteral(" cannot be checked for changes: ") + gCheckSums->lossCause +
                       QStringLiteral(".") +
                       QStringLiteral(" To accept the changes click the 'Load' button.") +
                       QStringLiteral(" If you were not expecting changes");
            else if (earlierOnly)
                what = QStringLiteral("Data in the file ") + filePath +
                       QStringLiteral(" cannot be checked for every change: the record holds "
                                      "it by a digest of an earlier version of Tarsel, which "
                                      "does not see a line split or joined, and cannot replace "
                                      "that digest, because the checksum file cannot be "
                                      "written.") +
                       QStringLiteral(" To accept the file as it is click the 'Load' button.") +
                       QStringLiteral(" If you were not expecting changes");
            else
                what = QStringLiteral("The file ") + filePath +
                       QStringLiteral(" is not in the record of beam-data files accepted at "
                                      "earlier starts: it is new, or a changed file whose entry "
                                      "in the record was lost.") +
                       QStringLiteral(" To accept it click the 'Load' button.") +
                       QStringLiteral(" If you were not expecting a new file");
            const QString explanation =
                what +
                QStringLiteral(" then click the 'Don't load' button and immediately alert the "
                               "person responsible for managing the beam data files.") +
                QStringLiteral(" To accept all files 'as-is' click the 'Skip file validation' "
                               "button.");
            // Why the files accepted now will be asked about again comes before the questions.
            gCheckSums->SayIfRecordCannotBeKept();
            const int answer =
                AskQuestion(QStringLiteral("Load ") + filePath + QStringLiteral("?"), explanation,
                            {QStringLiteral("Load"), QStringLiteral("Don't load"),
                             QStringLiteral("Skip file validation")},
                            0, 1);
            if (answer == 1) {
                LeaveUnrecorded();
                return;
            }
            if (answer == 2)
                validate = false;
        }
    }

    if (squaresTable) {
        LoadEqsqrTable(lines, digest, problems);
        if (!problems.isEmpty()) {
            RefuseFile(filePath, problems);
            return;
        }
        RecordDigest(filePath, digest);
        return;
    }
    if (wedgeTable) {
        if (gVarianEDW)
            gVarianEDW->Load(lines, digest, filePath);
        RecordDigest(filePath, digest);
        return;
    }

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
    if (gFolderLoad && !beamName.isEmpty() && GetBeamIndex(machines[size_t(unit)], beamName) >= 0)
        gFolderLoad->notes << QStringLiteral(
                                  "%1: unit \"%2\" already has a beam named \"%3\"; the beam "
                                  "of this file was not loaded")
                                  .arg(filePath, QuoteInput(unitName), QuoteInput(beamName));

    AttachNewBeam(machines, unitName, beam);
    RecordDigest(filePath, digest);
}

void ParseFolder(std::vector<std::shared_ptr<MachineClass>> &machines, const QString &folder,
                 bool &validate)
{
    QDir dir(folder);
    // Named pipes and devices too (QDir::System), so that one named as a beam-data file is
    // named to the user rather than passed over without a word.
    QFileInfoList items = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    // Byte order of the names, the same on every machine and file system.
    std::sort(items.begin(), items.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().toUtf8() < b.fileName().toUtf8();
    });
    if (items.isEmpty())
        ShowProgressText(QStringLiteral("The folder ") + QFileInfo(folder).absoluteFilePath() +
                         QStringLiteral(" of the beam data is empty"));

    for (const QFileInfo &item : items) {
        const QString path = gFolderLoad
                                 ? QDir(gFolderLoad->root).relativeFilePath(item.absoluteFilePath())
                                 : item.fileName();
        if (item.isDir()) {
            // A linked folder could lead back up the tree and never end the walk. Not followed,
            // it is named: the units and beams it holds would otherwise go without a word.
            if (!item.isSymLink()) {
                // A folder where the record holds a beam file took that beam's place, which would
                // go without a word; with the record lost, so may a folder named as a beam file.
                // It is still walked, as any folder, for what it holds.
                if (gFolderLoad && gCheckSums && HeldAsBeamData(path)) {
                    LeaveUnrecorded();
                    gFolderLoad->notFiles << path + QStringLiteral(" (a folder)");
                } else if (WalkingWithoutRecord() && !FileTypeName(item).isEmpty()) {
                    gFolderLoad->unvouched << path + QStringLiteral(" (a folder)");
                }
                ParseFolder(machines, item.absoluteFilePath(), validate);
            } else if (gFolderLoad) {
                gFolderLoad->notFiles
                    << path + QStringLiteral(" (a link to a folder, which is not followed)");
            }
            continue;
        }
        // A link that leads nowhere is passed over as the walk always has, unless it stands
        // where the record holds a beam file or a unit's folder: that beam or unit would
        // vanish without a word.
        if (item.isSymLink() && !item.exists()) {
            if (gFolderLoad && gCheckSums && (HeldAsBeamData(path) || HeldAsBeamDataFolder(path))) {
                LeaveUnrecorded();
                gFolderLoad->notFiles << path + QStringLiteral(" (a link that leads nowhere)");
            } else if (WalkingWithoutRecord()) {
                gFolderLoad->unvouched << path + QStringLiteral(" (a link that leads nowhere)");
            }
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

namespace {

// Counts the text files of `folder`'s tree by name (case folded), walking it as ParseFolder does.
void CountFileNames(const QString &folder, QHash<QString, int32_t> &filesPerName)
{
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
    for (const QFileInfo &item : items) {
        if (item.isDir()) {
            if (!item.isSymLink())
                CountFileNames(item.absoluteFilePath(), filesPerName);
        } else if (!FileTypeName(item).isEmpty() && item.isFile()) {
            // Only the files that are read: a named pipe beside a file of the same name would
            // make a change to that file go unasked.
            ++filesPerName[item.fileName().toCaseFolded()];
        }
    }
}

// Entries under a file's name alone, from a record written before paths were kept, are dropped
// once every file that was checked against them is recorded under its path, so the next save
// writes paths only. An entry stays while a file checked against it was not loaded (the user
// declined a changed file, or it was refused), so that file is still checked at the next start,
// and when a file at the top of the folder, whose path is its name, recorded it. Whether an
// entry was dropped.
bool ForgetOldKeys(const FolderLoad &load)
{
    if (!gCheckSums)
        return false;
    QSet<QString> keep;
    for (auto it = load.oldKeyOfPath.cbegin(); it != load.oldKeyOfPath.cend(); ++it) {
        if (!load.recorded.contains(it.key()))
            keep.insert(it.value().toCaseFolded());
    }
    const size_t entries = gCheckSums->fileNames.size();
    for (const QString &name : load.oldKeyOfPath) {
        const QString folded = name.toCaseFolded();
        if (!keep.contains(folded) && !load.recorded.contains(folded))
            gCheckSums->Remove(name);
    }
    return gCheckSums->fileNames.size() != entries;
}

} // namespace

void LoadBeamData(std::vector<std::shared_ptr<MachineClass>> &machines)
{
    const QString folder = GetDataFolder();
    bool validate = true;
    gFileCount = 0;
    gNumFiles = 50;
    BeamDataProgress *progress = GetBeamDataProgress();
    if (progress && progress->IsVisible())
        progress->SetProgressMaximum(gNumFiles);

    // GetDataFolder said why there is none.
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    const QString noBeamData = QStringLiteral(
        "No beam data were loaded: no unit or beam can be calculated in this run. The "
        "Preferences name the beam-data folder; without one, it is \"Vek Beam Data\" beside "
        "the program.");
    if (!info.exists()) {
        ReportProblem(QStringLiteral("The beam-data folder ") + info.absoluteFilePath() +
                          QStringLiteral(" does not exist"),
                      noBeamData);
        return;
    }
    if (!info.isDir()) {
        ReportProblem(QStringLiteral("The beam-data folder ") + info.absoluteFilePath() +
                          QStringLiteral(" is not a folder"),
                      noBeamData);
        return;
    }

    FolderLoad load;
    load.root = QFileInfo(folder).absoluteFilePath();
    CountFileNames(folder, load.filesPerName);
    gFolderLoad = &load;
    ParseFolder(machines, folder, validate);
    gFolderLoad = nullptr;
    QStringList notRead;
    if (!load.notFiles.isEmpty())
        notRead << ShortList(load.notFiles) +
                       QStringLiteral(". Only ordinary files are read as beam data, and links to "
                                      "folders are not followed: the units, beams and tables "
                                      "these items stand for are missing in this run.");
    if (!load.unvouched.isEmpty()) {
        const QString cause = gCheckSums ? gCheckSums->recordLossCause : QString();
        notRead << ShortList(load.unvouched) +
                       QStringLiteral(". The record of the beam-data files accepted at earlier "
                                      "starts was lost") +
                       (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + u')') +
                       QStringLiteral(", so Tarsel cannot tell whether these items held beam "
                                      "data: any unit, beam or table they held is missing in "
                                      "this run.");
    }
    if (!notRead.isEmpty())
        ReportProblem(QStringLiteral("Items of the beam-data folder were not read"),
                      notRead.join(QStringLiteral("\n\n")));
    if (ForgetOldKeys(load))
        load.recordChanged = true;
    // After a loss of the digests, a load that read and recorded every beam file it found leaves
    // a complete record again, and the loss ends. A file declined, refused or unreadable keeps
    // it: ended now, that file would come back later as new and load unasked, changed or not. A
    // load that recorded nothing vouched for nothing: an empty folder may be a share that is not
    // connected yet.
    if (gCheckSums && gCheckSums->digestsLost && !load.leftUnrecorded && !load.recorded.isEmpty())
        gCheckSums->EndLoss();
    // The files accepted at this start are recorded at once, not only at Quit: a run that never
    // quits (a crash, a killed process) would otherwise leave them out of the record, and each
    // would be asked about again. A Preferences folder that cannot keep them is said here, once.
    else if (gCheckSums && !gCheckSums->digestsLost && load.recordChanged)
        gCheckSums->Save();

    QStringList &notes = load.notes;
    notes << FindNameCollisions(machines);
    if (!notes.isEmpty())
        ReportProblem(QStringLiteral("Names in the beam data collide"),
                      notes.join(QLatin1Char('\n')));
}
