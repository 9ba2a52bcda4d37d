#include "beamdata/CheckSumClass.h"

#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/QuotedInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const QString kCheckSumFileName = QStringLiteral("VekChecksums");
const QString kLostMarkerFileName = QStringLiteral("VekChecksums.lost");

// Whether the marker stands in the Preferences folder: Tarsel writes it as a regular file of its
// own and never through a link, so a link at its name (to a file of the user's, to nothing) is
// no marker. Such a link holds no loss, and the record is not written over on its word.
bool MarkerHeld()
{
    const QFileInfo info(CheckSumClass::LostMarkerPath());
    return info.isFile() && !info.isSymLink();
}

// What the marker says to whoever finds it in the Preferences folder.
const QByteArray kLostMarkerText =
    "The digests of Tarsel's beam-data files were lost. Every beam-data file without a digest "
    "is asked about at start until all of them have been accepted; then this file goes.\n";

// The clause of the change question when the loss was found at an earlier start.
const QString kEarlierLossCause =
    QStringLiteral("the checksum file that held its digest was lost at an earlier start");
const QString kEarlierRecordLossCause =
    QStringLiteral("the digests of the beam-data files were lost at an earlier start");

// The clauses when the checksum file is missing though the data folder is not new: an earlier
// start kept a record, and the Preferences folder was removed since (to reset the settings).
const QString kMissingCause =
    QStringLiteral("the checksum file that held its digest is missing, though an earlier start "
                   "kept one (the Preferences folder may have been removed)");
const QString kMissingRecordCause =
    QStringLiteral("the checksum file that an earlier start kept is missing (the Preferences "
                   "folder may have been removed)");

// What the user is told when no digest can be kept in this run: no Preferences folder, or a
// checksum file that cannot be created in it.
const QString kNoDigestKept = QStringLiteral(
    "The digests of the beam-data files cannot be kept, so changes to beam-data files cannot be "
    "detected: every beam-data file will be asked about before it loads.");

// What the user is told when an existing checksum file cannot be written over.
const QString kRecordNotKept = QStringLiteral(
    "The beam-data files accepted in this run are not recorded: each new or changed one is asked "
    "about again at every start until the checksum file can be written.");

// The smallest entry: an empty name and an empty digest, two length bytes.
constexpr qsizetype kSmallestEntryBytes = 2;

// The most bytes a length byte can count.
constexpr qsizetype kMaxCountedBytes = 255;

// The most entries a message lists: a damaged file of thousands of entries would otherwise
// make a message of thousands of clauses.
constexpr qsizetype kMaxListedEntries = 10;

// The first entries of `items`, each quoted, joined by `separator`; "… and N more" for the rest.
QString ShortList(const QStringList &items, const QString &separator)
{
    QStringList shown;
    for (qsizetype i = 0; i < std::min(items.size(), kMaxListedEntries); ++i)
        shown << QuoteInput(items[i]);
    QString text = shown.join(separator);
    if (items.size() > kMaxListedEntries)
        text += separator + QChar(0x2026) +
                QStringLiteral(" and %1 more").arg(items.size() - kMaxListedEntries);
    return text;
}

// Reads one length-prefixed run of raw bytes.
QByteArray ReadCountedBytes(BigEndianReader &reader, const QByteArray &bytes)
{
    const qsizetype start = reader.Position();
    reader.Skip(1);
    if (!reader.Ok())
        return QByteArray();
    const qsizetype length = uchar(bytes[start]);
    reader.Skip(length);
    if (!reader.Ok())
        return QByteArray();
    return bytes.mid(start + 1, length);
}

} // namespace

void CheckSumClass::UpdateList(const QString &fileName, const QString &checkSum)
{
    numFiles = int32_t(fileNames.size());
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].compare(fileName, Qt::CaseInsensitive) == 0) {
            checkSums[i] = checkSum;
            return;
        }
    }
    fileNames.push_back(fileName);
    checkSums.push_back(checkSum);
    numFiles = int32_t(fileNames.size());
}

void CheckSumClass::Remove(const QString &fileName)
{
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].compare(fileName, Qt::CaseInsensitive) == 0) {
            fileNames.erase(fileNames.begin() + qsizetype(i));
            checkSums.erase(checkSums.begin() + qsizetype(i));
            break;
        }
    }
    numFiles = int32_t(fileNames.size());
}

void CheckSumClass::Init()
{
    fileNames.clear();
    checkSums.clear();
    numFiles = 0;
    digestsLost = false;
    lossCause.clear();
    recordLossCause.clear();
    readFromFile = false;
    noPlaceForDigests = false;
    writeRefused = false;
    keepable = 0;
    keepError.clear();
    leftOutSaid.clear();
}

QString CheckSumClass::GetCheckSum(const QString &fileName)
{
    numFiles = int32_t(fileNames.size());
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].compare(fileName, Qt::CaseInsensitive) == 0)
            return checkSums[i];
    }
    return QString();
}

QString CheckSumClass::FilePath()
{
    const QString folder = PreferencesFolder();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(kCheckSumFileName);
}

QString CheckSumClass::LostMarkerPath()
{
    const QString folder = PreferencesFolder();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(kLostMarkerFileName);
}

QByteArray CheckSumClass::Serialize(QStringList *leftOut)
{
    numFiles = int32_t(fileNames.size());
    BigEndianWriter entries;
    int32_t written = 0;
    for (size_t i = 0; i < fileNames.size(); ++i) {
        // A name cut to fit would come back as another name and its digest would be lost
        // without a word; such an entry is left out and named instead.
        const QByteArray name = fileNames[i].toUtf8();
        if (name.size() > kMaxCountedBytes) {
            if (leftOut)
                *leftOut << fileNames[i];
            continue;
        }
        const QByteArray digest = checkSums[i].toLatin1().left(kMaxCountedBytes);
        entries.WriteBytes(QByteArray(1, char(uchar(name.size()))));
        entries.WriteBytes(name);
        entries.WriteBytes(QByteArray(1, char(uchar(digest.size()))));
        entries.WriteBytes(digest);
        ++written;
    }
    BigEndianWriter writer;
    writer.WriteInt32(written);
    writer.WriteBytes(entries.Bytes());
    return writer.Bytes();
}

bool CheckSumClass::Parse(const QByteArray &bytes, CheckSumClass &result, QString &problem,
                          QStringList *refused)
{
    result.Init();
    BigEndianReader reader(bytes);
    const int32_t count = reader.ReadInt32();
    if (!reader.Ok()) {
        problem = QStringLiteral("the file is shorter than its count");
        return false;
    }
    // The count sizes the lists, so it must be one the file's bytes can actually hold. A
    // negative count is no count at all: read as none, it would silently drop every digest.
    if (count < 0) {
        problem = QStringLiteral("the count %1 is negative").arg(count);
        return false;
    }
    const qsizetype room = (bytes.size() - 4) / kSmallestEntryBytes;
    if (count > room) {
        problem = QStringLiteral("the count %1 is larger than the file can hold").arg(count);
        return false;
    }
    // Entries of empty names take two bytes and a text each: a count beyond any folder is
    // refused before it fills the lists.
    if (count > kMaxCheckSumEntries) {
        problem = QStringLiteral("the count %1 is more than the %2 files a beam-data folder has")
                      .arg(count)
                      .arg(kMaxCheckSumEntries);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const QByteArray name = ReadCountedBytes(reader, bytes);
        const QByteArray digest = ReadCountedBytes(reader, bytes);
        if (!reader.Ok()) {
            problem = QStringLiteral("entry %1 of %2 runs past the end of the file")
                          .arg(i + 1)
                          .arg(count);
            result.Init();
            return false;
        }
        // Names are written as UTF-8; bytes that are not would be read as another name (each
        // bad byte a replacement character) and never match the file again.
        const QString text = QString::fromUtf8(name);
        if (text.toUtf8() != name) {
            if (refused)
                *refused << QStringLiteral("entry %1 of %2: its name is not UTF-8 text")
                                .arg(i + 1)
                                .arg(count);
            continue;
        }
        result.fileNames.push_back(text);
        result.checkSums.push_back(QString::fromLatin1(digest));
    }
    // The writer puts nothing after the last entry. Bytes left over mean the count no longer
    // describes the file: lowered by damage (the entries after it would go unread, their files
    // then new to the record) or a zeroed block read as a count of 0. Either way the record
    // cannot vouch for the files it leaves out.
    if (reader.Position() != bytes.size()) {
        problem = QStringLiteral("%1 bytes follow the %2 entries that the count gives")
                      .arg(bytes.size() - reader.Position())
                      .arg(count);
        result.Init();
        return false;
    }
    result.numFiles = int32_t(result.fileNames.size());
    return true;
}

bool CheckSumClass::Save()
{
    // Written over, the refused file would take the only trace of the loss with it, and the
    // next start would load a changed file unasked. Where there is no file, a record begun now
    // holds nothing, so every file is asked about until it is accepted.
    if (digestsLost && !MarkerHeld() && QFileInfo::exists(FilePath()))
        return false;
    return Write();
}

bool CheckSumClass::Write()
{
    const QString path = FilePath();
    if (path.isEmpty() || noPlaceForDigests || writeRefused)
        return false;
    // Before the first write there is no file to hold a digest but the one this write makes.
    const bool creating = !QFileInfo::exists(path);
    QString error;
    QStringList leftOut;
    if (!WriteOwnFileAtomically(path, Serialize(&leftOut), &error)) {
        if (creating) {
            LoseForWantOfAFile(error);
            return false;
        }
        SayNotWritten(error);
        return false;
    }
    // Said once a run for the same names: the load writes the record as each digest of the
    // earlier form is replaced, and again at its end and at Quit.
    if (!leftOut.isEmpty() && leftOut != leftOutSaid) {
        leftOutSaid = leftOut;
        Beep();
        ShowMessage(QStringLiteral("The checksum file ") + path +
                        QStringLiteral(" cannot keep every digest"),
                    QStringLiteral("Names longer than %1 bytes cannot be stored; these files will "
                                   "be loaded without a change check: ")
                            .arg(kMaxCountedBytes) +
                        ShortList(leftOut, QStringLiteral(", ")) + QStringLiteral("."),
                    MessageIcon::Caution);
    }
    return true;
}

void CheckSumClass::SayNotWritten(const QString &error)
{
    // A Preferences folder made read-only refuses every write of the run alike: said once.
    writeRefused = true;
    Beep();
    ShowMessage(QStringLiteral("Tarsel could not write ") + FilePath(),
                error + QStringLiteral(". ") + kRecordNotKept, MessageIcon::Caution);
}

bool CheckSumClass::CanKeepRecord()
{
    if (noPlaceForDigests || writeRefused)
        return false;
    const QString path = FilePath();
    if (path.isEmpty())
        return false;
    if (keepable == 0) {
        keepError = NotOwnFile(path);
        keepable = keepError.isEmpty() ? 1 : -1;
        if (keepable > 0) {
            // The save writes the record whole into a temporary file beside it and renames it
            // over: the same bytes are written here, and the temporary file removed. An empty
            // file alone proves nothing: a full disk still makes one.
            const QByteArray bytes = Serialize();
            QSaveFile probe(path);
            errno = 0;
            if (!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                keepable = -1;
                keepError = probe.errorString();
            } else {
                errno = 0;
                if (probe.write(bytes) != bytes.size()) {
                    const int code = errno;
                    keepable = -1;
                    keepError = code != 0 ? QString::fromLocal8Bit(std::strerror(code))
                                          : probe.errorString();
                }
                probe.cancelWriting();
            }
        }
    }
    return keepable > 0;
}

void CheckSumClass::SayIfRecordCannotBeKept()
{
    if (noPlaceForDigests || writeRefused || CanKeepRecord())
        return;
    SayNotWritten(keepError);
}

QString CheckSumClass::KeepRefusedPlace(const QString &path)
{
    const QString why = NotOwnFile(path);
    if (why.isEmpty())
        return QString();
    // Nothing is written there in this run, not even a complete record: the file behind the
    // link is the user's, or no file at all.
    noPlaceForDigests = true;
    return QStringLiteral(" The checksum file ") + why.mid(3) +
           QStringLiteral(": Tarsel leaves it as it is and keeps no digest in this run.");
}

void CheckSumClass::LoseForWantOfAFile(const QString &error)
{
    // Every start would otherwise be a first one, loading every file unasked, changed or not:
    // this is a Preferences folder that cannot keep the record, as one that cannot be created.
    noPlaceForDigests = true;
    digestsLost = true;
    const QString folder = QFileInfo(FilePath()).absolutePath();
    lossCause = QStringLiteral("the checksum file cannot be written in the Preferences folder ") +
                folder + QStringLiteral(", so no digest can be kept");
    recordLossCause = lossCause;
    Beep();
    ShowMessage(QStringLiteral("The checksum file cannot be written in the Preferences folder ") +
                    folder,
                QDir::toNativeSeparators(FilePath()) + QStringLiteral(": ") + error +
                    QStringLiteral(". ") + kNoDigestKept,
                MessageIcon::Caution);
}

QString CheckSumClass::RecordLoss(const QString &cause, const QString &recordCause)
{
    digestsLost = true;
    lossCause = cause;
    recordLossCause = recordCause;
    const QString marker = LostMarkerPath();
    QString error;
    if (WriteOwnFileAtomically(marker, kLostMarkerText, &error))
        return QString();
    return QStringLiteral(" Tarsel could not write ") + marker + QStringLiteral(" (") + error +
           QStringLiteral("), which keeps the loss known to the next start, so the checksum file "
                          "is left as it is until every beam-data file has been accepted.");
}

bool CheckSumClass::EndLoss()
{
    if (!digestsLost)
        return true;
    if (!Write())
        return false;
    const QString marker = LostMarkerPath();
    if (MarkerHeld() && !QFile::remove(marker))
        return false;
    digestsLost = false;
    lossCause.clear();
    recordLossCause.clear();
    return true;
}

bool CheckSumClass::Load(bool firstStart)
{
    const QString path = FilePath();
    if (path.isEmpty()) {
        // Nothing could keep a digest, so no file can be vouched for; said once, at start.
        const QString folder = PreferencesFolderPath();
        const QString named = folder.isEmpty()
                                  ? QStringLiteral("(the system names no configuration folder)")
                                  : folder;
        digestsLost = true;
        lossCause = QStringLiteral("the Preferences folder ") + named +
                    QStringLiteral(" cannot be created, so no digest can be kept");
        recordLossCause = lossCause;
        Beep();
        ShowMessage(QStringLiteral("The Preferences folder ") + named +
                        QStringLiteral(" cannot be created"),
                    kNoDigestKept, MessageIcon::Caution);
        return false;
    }
    if (MarkerHeld()) {
        digestsLost = true;
        lossCause = kEarlierLossCause;
        recordLossCause = kEarlierRecordLossCause;
    }
    // Nothing there, or a link that leads nowhere (which the save refuses to write through).
    if (!QFileInfo::exists(path)) {
        // A first start has no record yet. Any other start had one: it was lost with the
        // Preferences folder, and a changed file must not load as a new one.
        if (!firstStart && !digestsLost)
            RecordLoss(kMissingCause, kMissingRecordCause);
        return false;
    }
    QByteArray bytes;
    QString error;
    if (ReadFileWithin(path, kCheckSumFileLimits, bytes, error) != FileReadResult::kRead) {
        const QString unrecorded =
            RecordLoss(QStringLiteral("the checksum file that held its digest could not be read"),
                       QStringLiteral("the checksum file could not be read"));
        const QString kept = KeepRefusedPlace(path);
        Beep();
        ShowMessage(QStringLiteral("The checksum file ") + path +
                        QStringLiteral(" could not be read"),
                    error +
                        QStringLiteral(". Every beam-data file will be asked about before it "
                                       "loads.") +
                        (kept.isEmpty() ? unrecorded : kept),
                    MessageIcon::Caution);
        return false;
    }
    CheckSumClass fresh;
    QString problem;
    QStringList refused;
    if (!Parse(bytes, fresh, problem, &refused)) {
        const QString unrecorded =
            RecordLoss(QStringLiteral("the checksum file that held its digest was damaged"),
                       QStringLiteral("the checksum file was damaged"));
        const QString kept = KeepRefusedPlace(path);
        Beep();
        ShowMessage(
            QStringLiteral("The checksum file ") + path + QStringLiteral(" is damaged"),
            problem.left(1).toUpper() + problem.mid(1) +
                QStringLiteral(". The digests it held are lost: every beam-data file will be asked "
                               "about before it loads.") +
                (kept.isEmpty() ? unrecorded : kept),
            MessageIcon::Caution);
        return false;
    }
    if (!refused.isEmpty()) {
        Beep();
        ShowMessage(QStringLiteral("The checksum file ") + path +
                        QStringLiteral(" has entries that were not read"),
                    ShortList(refused, QStringLiteral("; ")) +
                        QStringLiteral(". Their files are not in the record: each is asked "
                                       "about before it loads."),
                    MessageIcon::Caution);
    }
    fileNames = std::move(fresh.fileNames);
    checkSums = std::move(fresh.checkSums);
    numFiles = int32_t(fileNames.size());
    readFromFile = true;
    // Its own record: a link to it may be written through.
    AcceptAsOwnFile(path);
    return true;
}
