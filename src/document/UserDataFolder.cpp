#include "document/UserDataFolder.h"

#include "database/DatabaseConnection.h"
#include "database/ListStorage.h"
#include "document/PatientFolder.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Copies one file unless its destination exists; the copy lands under a temporary name and is
// renamed into place, so a failure leaves no half file behind.
void CopyOne(const QString &from, const QString &to, CopyReport &report)
{
    if (QFileInfo::exists(to)) {
        report.alreadyThere << to;
        return;
    }
    if (QFile::copy(from, to))
        report.copied << to;
    else
        report.failed << from;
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
    }
    const QString database =
        QDir(folder).absoluteFilePath(QString::fromLatin1(kLocalDatabaseFileName));
    if (QFileInfo(database).isFile())
        old.database = database;
    return old;
}

CopyReport CopyOldUserFiles(const OldUserFiles &old, const QString &patientFolder,
                            const QString &databasePath)
{
    CopyReport report;
    if (!old.patientFiles.isEmpty() && !QDir().mkpath(patientFolder))
        report.failed << old.patientFiles;
    else
        for (const QString &file : old.patientFiles)
            CopyOne(file, QDir(patientFolder).filePath(QFileInfo(file).fileName()), report);
    if (!old.database.isEmpty() && !databasePath.isEmpty())
        CopyOne(old.database, databasePath, report);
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
    if (!firstStart || QDir::cleanPath(besideFolder) == QDir::cleanPath(data))
        return;
    const OldUserFiles old = FindOldUserFiles(besideFolder);
    if (old.Empty())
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
    const int answer = AskQuestion(
        QStringLiteral("Copy your earlier patient files and database into Tarsel's data folder?"),
        QStringLiteral("Tarsel now keeps the files it writes for you in \"") + Native(data) +
            QStringLiteral("\", where a rebuild or an update of the program cannot touch them. "
                           "The program's own folder still holds ") +
            found +
            QStringLiteral(".\n\nCopy puts copies in the data folder and leaves the originals "
                           "where they are; a file of the same name already in the data folder is "
                           "kept. You are asked this once."),
        {QStringLiteral("Copy"), QStringLiteral("Don't Copy")}, 0, 1);
    if (answer != 0)
        return;

    const CopyReport report = CopyOldUserFiles(old, patientFolder, databasePath);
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
