/*
 * Finds the folder that holds patient files and chooses files from it for the recent-patients menu
 * and for the offer to delete outdated ones. ListFolderEntries turns the folder into FolderEntry
 * records, and SelectRecentPatients and SelectOldPatientFiles only choose among records and a
 * given time, so they run the same on any list. AutoDeletePatientFiles joins them: it lists the
 * folder, drops the open patient's file, selects, asks, then checks each chosen file again before
 * removing it. The preferences in gPrefs give the folder, the switch and the day count.
 */
#include "document/PatientFolder.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace {

// Seconds in a day: 24 × 60 × 60.
constexpr int64_t kSecondsPerDay = 86400;
// Files offered for deletion in one run.
constexpr int32_t kMaxOldFiles = 20;
// Entries beyond the menu's limit that the recent-patients menu still examines.
constexpr int64_t kRecentExtraEntries = 50;

int64_t AgeLimitSeconds(int32_t days)
{
    // Widened to 64 bits before the multiplication, so a large day count cannot overflow: 30 days
    // gives 2,592,000 seconds.
    return int64_t(days) * kSecondsPerDay;
}

bool SamePath(const QString &a, const QString &b)
{
    // Two empty paths would otherwise compare equal, making every file the kept one when no
    // patient is open.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    // Canonical paths make two spellings of one file match; a file that does not exist has an
    // empty canonical path and so matches nothing.
    return !ca.isEmpty() && ca == cb;
}

} // namespace

QString DefaultPatientFolderPath()
{
    const QString data = UserDataFolderPath();
    return data.isEmpty() ? QString()
                          : QDir(data).filePath(QString::fromLatin1(kPatientsFolderName));
}

QString GetPatientFolder()
{
    // The preferred folder is taken only when it exists as a folder; it is never created here.
    if (gPrefs && !gPrefs->patientFolder.isEmpty() && QFileInfo(gPrefs->patientFolder).isDir())
        return QFileInfo(gPrefs->patientFolder).absoluteFilePath();
    const QString data = UserDataFolder();
    if (data.isEmpty())
        return QString();
    const QString patients = DefaultPatientFolderPath();
    if (!QFileInfo(patients).isDir())
        QDir().mkpath(patients);
    // When mkpath fails the data folder itself is returned rather than an empty path.
    return QFileInfo(patients).isDir() ? patients : data;
}

std::vector<FolderEntry> ListFolderEntries(const QString &folder, int64_t maxEntries)
{
    std::vector<FolderEntry> entries;
    if (folder.isEmpty() || maxEntries <= 0)
        return entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The count is tested before each step, so exactly maxEntries are taken at most; the int64
    // maximum reads the whole folder.
    while (it.hasNext() && int64_t(entries.size()) < maxEntries) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.push_back({info.fileName(), info.isDir(), info.lastModified().toSecsSinceEpoch()});
    }
    return entries;
}

bool IsPatientFileEntry(const FolderEntry &entry)
{
    return !entry.isFolder && !entry.name.startsWith(QLatin1Char('.')) &&
           entry.name.endsWith(QStringLiteral(".vek"), Qt::CaseInsensitive);
}

QStringList SelectRecentPatients(const std::vector<FolderEntry> &entries, int32_t limit)
{
    // With limit 10 and 100 entries the first 60 are examined; with 30 entries all 30 are.
    const int64_t examined =
        std::min<int64_t>(int64_t(limit) + kRecentExtraEntries, int64_t(entries.size()));
    // Examined from the last of those entries to the first, as the menu has always done, so
    // files of equal date keep that order.
    std::vector<FolderEntry> files;
    for (int64_t i = examined - 1; i >= 0; --i)
        if (IsPatientFileEntry(entries[size_t(i)]))
            files.push_back(entries[size_t(i)]);
    // Sorted oldest first; walking the result from the end gives newest first while keeping the
    // reversed folder order among equal dates.
    std::stable_sort(files.begin(), files.end(), [](const FolderEntry &a, const FolderEntry &b) {
        return a.modified < b.modified;
    });
    QStringList rows;
    // The limit is tested after a row is added: one qualifying file always gives one row.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        rows << it->name;
        // A limit of 0 or below still yields the newest file, since the test follows the append.
        if (rows.size() >= limit)
            break;
    }
    return rows;
}

QStringList SelectOldPatientFiles(const std::vector<FolderEntry> &entries, int64_t now,
                                  int32_t days, int32_t maxFiles)
{
    const int64_t limit = AgeLimitSeconds(days);
    QStringList names;
    for (const FolderEntry &entry : entries) {
        // Tested before the entry is examined, so a maxFiles of 0 or below selects nothing.
        if (names.size() >= maxFiles)
            break;
        // Strictly greater: with 30 days, a file exactly 2,592,000 seconds old is kept.
        if (IsPatientFileEntry(entry) && now - entry.modified > limit)
            names << entry.name;
    }
    return names;
}

void AutoDeletePatientFiles(bool report, const QString &keepPath, int64_t now)
{
    if (now < 0)
        now = QDateTime::currentSecsSinceEpoch();
    // The time is settled first, then nothing happens unless the preferences exist and ask for
    // deletion.
    if (!gPrefs || !gPrefs->autoDelete)
        return;
    const int32_t days = gPrefs->autoDeleteDays;
    const QString folder = GetPatientFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);

    // The open patient's own file is never offered.
    std::vector<FolderEntry> entries;
    for (const FolderEntry &entry : ListFolderEntries(folder, std::numeric_limits<int64_t>::max()))
        if (!SamePath(dir.filePath(entry.name), keepPath))
            entries.push_back(entry);
    const QStringList names = SelectOldPatientFiles(entries, now, days, kMaxOldFiles);

    const QString folderName = QFileInfo(folder).fileName();
    const QString dayCount = FormatNumber(days, QStringLiteral("###"));
    if (names.isEmpty()) {
        if (report)
            ShowMessage(QStringLiteral("There are no files in your patients folder '") +
                        folderName + QStringLiteral("' more than ") + dayCount +
                        QStringLiteral(" days old."));
        return;
    }
    const QString message =
        names.size() == 1
            ? QStringLiteral("The file listed below from your patients folder '") + folderName +
                  QStringLiteral("' was last modified more than ") + dayCount +
                  QStringLiteral(" days ago. Would you like to delete it?")
            : QStringLiteral("The files listed below from your patients folder '") + folderName +
                  QStringLiteral("' were last modified more than ") + dayCount +
                  QStringLiteral(" days ago. Would you like to delete them?");
    const int answer = AskQuestion(
        message, names.join(QLatin1Char(',')),
        {QStringLiteral("Delete"), QStringLiteral("Don't Delete"), QStringLiteral("Cancel")}, 0, 2);
    // Only the first button, Delete, goes on; any other answer removes nothing.
    if (answer != 0)
        return;

    // The files may have changed while the question was open: each is deleted only when it
    // still qualifies now.
    const int64_t atDelete = std::max<int64_t>(now, QDateTime::currentSecsSinceEpoch());
    QStringList failed;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        // A file already gone is skipped, and the kept file is checked again in case the name now
        // leads to it.
        if (!info.exists() || SamePath(path, keepPath))
            continue;
        const FolderEntry entry{name, info.isDir(), info.lastModified().toSecsSinceEpoch()};
        // The same selection rules on one fresh entry: a file saved again while the question was
        // open is now younger and stays.
        if (SelectOldPatientFiles({entry}, atDelete, days, 1).isEmpty())
            continue;
        if (!QFile::remove(path))
            failed << name;
    }
    if (!failed.isEmpty())
        ShowMessage(QStringLiteral("Some old patient files could not be deleted."),
                    QDir::toNativeSeparators(folder) + QStringLiteral(": ") +
                        failed.join(QStringLiteral(", ")),
                    MessageIcon::Caution);
}
