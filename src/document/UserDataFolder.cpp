#include "document/UserDataFolder.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/DatabaseConnection.h"
#include "database/ListStorage.h"
#include "document/PatientFolder.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// At most this many file names are listed in a question or a message; the rest are counted.
constexpr qsizetype kMaxNamesShown = 10;

QString NameList(const QStringList &paths)
{
    QStringList shown;
    for (qsizetype i = 0; i < paths.size() && i < kMaxNamesShown; ++i)
        shown << Native(paths[i]);
    QString list = shown.join(QStringLiteral(", "));
    if (paths.size() > kMaxNamesShown)
        list += QStringLiteral(" and %1 more").arg(paths.size() - kMaxNamesShown);
    return list;
}

// One file of the copy: where it comes from, where it is staged, where it goes.
struct CopyItem
{
    QString from;
    QString staged;
    QString to;
};

// Removes everything inside `folder` but keeps the folder itself, which marks the copy as
// unsettled until it has finished.
void EmptyFolder(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Copies one file whole into the staging folder. QFile::copy writes under a temporary name and
// renames at the end, so a staged file is never a half file.
bool StageOne(const CopyItem &item)
{
    QFile::remove(item.staged);
    return QFile::copy(item.from, item.staged);
}

} // namespace

OldUserFiles FindOldUserFiles(const QString &folder)
{
    OldUserFiles old;
    if (folder.isEmpty())
        return old;
    const QDir patients(QDir(folder).filePath(QString::fromLatin1(kPatientsFolderName)));
    if (patients.exists()) {
        for (const FolderEntry &entry :
             ListFolderEntries(patients.path(), std::numeric_limits<int64_t>::max()))
            if (IsPatientFileEntry(entry))
                old.patientFiles << patients.absoluteFilePath(entry.name);
        old.patientFiles.sort();
        QDirIterator it(patients.path(), QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).absoluteFilePath();
            if (!old.patientFiles.contains(path))
                old.notCopied << path;
        }
        old.notCopied.sort();
    }
    const QString database =
        QDir(folder).absoluteFilePath(QString::fromLatin1(kLocalDatabaseFileName));
    if (QFileInfo(database).isFile())
        old.database = database;
    return old;
}

CopyReport CopyOldUserFiles(const OldUserFiles &old, const QString &patientFolder,
                            const QString &databasePath, const QString &stagingFolder)
{
    CopyReport report;
    // A staging folder left by a copy that was cut short holds only copies of the originals,
    // which are still beside the program: the copy starts over from them.
    EmptyFolder(stagingFolder);
    const QString stagedPatients =
        QDir(stagingFolder).filePath(QString::fromLatin1(kPatientsFolderName));
    std::vector<CopyItem> items;
    if (!old.patientFiles.isEmpty() &&
        (!QDir().mkpath(patientFolder) || !QDir().mkpath(stagedPatients)))
        report.failed << old.patientFiles;
    else
        for (const QString &file : old.patientFiles) {
            const QString name = QFileInfo(file).fileName();
            items.push_back(
                {file, QDir(stagedPatients).filePath(name), QDir(patientFolder).filePath(name)});
        }
    if (!old.database.isEmpty() && !databasePath.isEmpty()) {
        if (QDir().mkpath(stagingFolder))
            items.push_back({old.database,
                             QDir(stagingFolder).filePath(QFileInfo(databasePath).fileName()),
                             databasePath});
        else
            report.failed << old.database;
    }

    // First every file whole into the staging folder, then each into place.
    std::vector<const CopyItem *> staged;
    for (const CopyItem &item : items) {
        if (QFileInfo::exists(item.to))
            report.alreadyThere << item.to;
        else if (StageOne(item))
            staged.push_back(&item);
        else
            report.failed << item.from;
    }
    for (const CopyItem *item : staged) {
        // A rename never replaces a file: one that appeared meanwhile is the user's and stays.
        if (QFileInfo::exists(item->to))
            report.alreadyThere << item->to;
        else if (QFile::rename(item->staged, item->to))
            report.copied << item->to;
        else
            report.failed << item->from;
    }
    QDir(stagingFolder).removeRecursively();
    return report;
}

void PrepareUserDataFolder(bool firstStart, const QString &besideFolder)
{
    const QString data = UserDataFolder();
    if (data.isEmpty()) {
        ShowMessage(QStringLiteral("Tarsel's data folder could not be created."),
                    Native(UserDataFolderPath()) +
                        QStringLiteral("\n\nPatient files and the local database cannot be kept "
                                       "until the folder can be created."),
                    MessageIcon::Stop);
        return;
    }
    const QString patientFolder = DefaultPatientFolderPath();
    QDir().mkpath(patientFolder);
    // The learned lists are saved into these; a failure here is said by the first save.
    CreateUserListFolders();
    const QString staging = QDir(data).filePath(QString::fromLatin1(kEarlierFilesCopyFolderName));
    const bool unsettled = QFileInfo(staging).isDir();
    if (!firstStart && !unsettled)
        return;
    const OldUserFiles old = QDir::cleanPath(besideFolder) == QDir::cleanPath(data)
                                 ? OldUserFiles()
                                 : FindOldUserFiles(besideFolder);
    if (old.Empty()) {
        QDir(staging).removeRecursively();
        return;
    }
    // The offer stays open until it is answered and, on Copy, the copy has finished: a start
    // ended before then (a crash, a power cut) makes the next start offer it again.
    if (!QDir().mkpath(staging))
        return;

    const QString databasePath = QDir(data).filePath(QString::fromLatin1(kLocalDatabaseFileName));
    QString found;
    if (!old.patientFiles.isEmpty())
        found +=
            QStringLiteral("%1 patient file%2 in \"%3\"")
                .arg(old.patientFiles.size())
                .arg(old.patientFiles.size() == 1 ? QString() : QStringLiteral("s"))
                .arg(Native(QDir(besideFolder).filePath(QString::fromLatin1(kPatientsFolderName))));
    if (!old.database.isEmpty())
        found += (found.isEmpty() ? QString() : QStringLiteral(" and ")) +
                 QStringLiteral("the local database \"") + Native(old.database) + u'"';
    QString explanation =
        QStringLiteral("Tarsel now keeps the files it writes for you in \"") + Native(data) +
        QStringLiteral("\", where a rebuild or an update of the program cannot touch them. "
                       "The program's own folder still holds ") +
        found +
        QStringLiteral(".\n\nCopy puts copies in the data folder and leaves the originals "
                       "where they are; a file of the same name already in the data folder is "
                       "kept.");
    if (!old.notCopied.isEmpty())
        explanation += QStringLiteral("\n\nThese files are not copied (only the \".vek\" patient "
                                      "files directly in \"Vek Patients\" are; copy the others "
                                      "by hand if you need them): ") +
                       NameList(old.notCopied) + u'.';
    explanation += unsettled ? QStringLiteral("\n\nYou were asked this at an earlier start, which "
                                              "ended before the copy was finished; nothing of "
                                              "it was used.")
                             : QStringLiteral("\n\nYou are asked this once.");
    const int answer = AskQuestion(
        QStringLiteral("Copy your earlier patient files and database into Tarsel's data folder?"),
        explanation, {QStringLiteral("Copy"), QStringLiteral("Don't Copy")}, 0, 1);
    if (answer != 0) {
        QDir(staging).removeRecursively();
        return;
    }

    const CopyReport report = CopyOldUserFiles(old, patientFolder, databasePath, staging);
    QString said =
        QStringLiteral("%1 file%2 copied.")
            .arg(report.copied.size())
            .arg(report.copied.size() == 1 ? QStringLiteral(" was") : QStringLiteral("s were"));
    QString detail = QStringLiteral("Patient files: \"") + Native(patientFolder) +
                     QStringLiteral("\"\nLocal database: \"") + Native(databasePath) + u'"';
    if (!report.alreadyThere.isEmpty())
        detail += QStringLiteral("\n\nAlready in the data folder, kept as they were: ") +
                  report.alreadyThere.join(QStringLiteral(", "));
    if (!report.failed.isEmpty())
        detail += QStringLiteral("\n\nCould not be copied (the originals are unchanged): ") +
                  report.failed.join(QStringLiteral(", "));
    ShowMessage(said, detail, report.failed.isEmpty() ? MessageIcon::Note : MessageIcon::Caution);
}

void SayUnavailablePreferenceFolders()
{
    if (!gPrefs)
        return;
    QStringList missing;
    const QString patients = gPrefs->patientFolder;
    if (!patients.isEmpty() && !QFileInfo(patients).isDir())
        missing << QStringLiteral("The patients folder \"") + Native(patients) +
                       QStringLiteral("\" is not there: patient files are opened from and saved "
                                      "to \"") +
                       Native(GetPatientFolder()) + QStringLiteral("\" instead.");
    const QString database = gPrefs->databaseFile;
    QString used;
    const QString path = ResolveLocalDatabasePath(database, &used);
    if (!database.trimmed().isEmpty() && used != database && !path.isEmpty())
        missing << QStringLiteral("The folder of the local database \"") + Native(database) +
                       QStringLiteral("\" is not there: the local database \"") + Native(path) +
                       QStringLiteral("\" is used instead.");
    if (missing.isEmpty())
        return;
    ShowMessage(QStringLiteral("Folders named in your preferences are not available."),
                missing.join(QStringLiteral("\n\n")) +
                    QStringLiteral("\n\nConnect the folders (a network share, say) and restart "
                                   "Tarsel to work in them; the preferences are kept as they are."),
                MessageIcon::Caution);
}
