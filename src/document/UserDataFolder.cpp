#include "document/UserDataFolder.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/CopiedDatabase.h"
#include "database/DatabaseConnection.h"
#include "database/ListStorage.h"
#include "document/PatientFolder.h"
#include "platform/AtomicFile.h"
#include "platform/FileLimits.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <limits>

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// At most this many file names are listed in a question or a message; the rest are counted.
constexpr qsizetype kMaxNamesShown = 10;

// The staging folder's list of the files the last copy could not copy (source paths, one a
// line): the next start offers those again, and only those.
constexpr const char *kNotYetCopiedListName = "not-yet-copied";

QString ShortList(const QStringList &items)
{
    QString list = items.mid(0, kMaxNamesShown).join(QStringLiteral(", "));
    if (items.size() > kMaxNamesShown)
        list += QStringLiteral(" and %1 more").arg(items.size() - kMaxNamesShown);
    return list;
}

QString NameList(const QStringList &paths)
{
    QStringList shown;
    for (const QString &path : paths)
        shown << Native(path);
    return ShortList(shown);
}

QString NameList(const std::vector<FileNotCopied> &files)
{
    QStringList shown;
    for (const FileNotCopied &file : files)
        shown << Native(file.path) + QStringLiteral(" (") + file.why + u')';
    return ShortList(shown);
}

// What the entry `path` is when it is not a regular file ("a link", "a named pipe"); empty for
// a regular file, and for nothing at all when `missing` is given (which is then set). Read
// from the entry itself, never through a link, and without opening it: opening a named pipe
// waits for a writer, for ever.
QString NotARegularFile(const QString &path, bool *missing = nullptr)
{
    bool absent = false;
    const QString kind = NonRegularEntryKind(path, &absent);
    if (missing)
        *missing = absent;
    else if (absent)
        return QStringLiteral("not there any more");
    return kind;
}

// One file of the copy: where it comes from, where it is staged, where it goes.
struct CopyItem
{
    QString from;
    QString staged;
    QString to;
    bool database = false;
};

// Removes everything inside `folder` but the list of files not yet copied, and keeps the
// folder itself, which marks the copy as unsettled until it has finished.
void EmptyFolder(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String(kNotYetCopiedListName))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Copies one regular file whole to `staged` (written under a temporary name and renamed at
// the end, so a staged file is never a half file). False with the cause: what the entry is
// when it is no regular file, else the system's reason ("No space left on device").
bool StageFile(const QString &from, const QString &staged, QString &cause)
{
    cause = NotARegularFile(from);
    if (!cause.isEmpty())
        return false;
    QByteArray bytes;
    return ReadWholeFile(from, bytes, &cause) && WriteFileAtomically(staged, bytes, &cause);
}

// Stages one file; the database with its journal files beside it, and then opened there
// through SQLite, so that what is moved into place is what its last commit left.
bool StageOne(const CopyItem &item, QString &cause)
{
    QFile::remove(item.staged);
    if (!StageFile(item.from, item.staged, cause))
        return false;
    if (!item.database)
        return true;
    for (const char *suffix : kDatabaseJournalSuffixes) {
        const QString journal = item.from + QString::fromLatin1(suffix);
        bool missing = false;
        const QString what = NotARegularFile(journal, &missing);
        if (missing)
            continue;
        if (!what.isEmpty() ||
            !StageFile(journal, item.staged + QString::fromLatin1(suffix), cause)) {
            cause = QStringLiteral("its journal ") + Native(journal) + QStringLiteral(": ") +
                    (what.isEmpty() ? cause : what);
            return false;
        }
    }
    return SettleCopiedDatabase(item.staged, cause);
}

// Whether the copy of `item` takes the place of the file at its destination: only a database
// with no row in any table, as the start-up makes one where the copy of the earlier database
// could not be put (a full disk). Every other file there is the user's and stays.
bool ReplacesEmptyDatabase(const CopyItem &item)
{
    return item.database && HoldsNoRows(item.to);
}

// Puts the whole file `from` in the place of `to` in one step (a rename within the folder), so
// `to` is at every moment either the old file or the new one. False with the system's cause.
bool ReplaceFile(const QString &from, const QString &to, QString &cause)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), error);
    if (error)
        cause = QString::fromLocal8Bit(error.message());
    return !error;
}

// The files of `old` named in `rest` (source paths): what an earlier copy could not copy.
OldUserFiles OnlyThese(const OldUserFiles &old, const QStringList &rest)
{
    OldUserFiles left;
    for (const QString &file : old.patientFiles)
        if (rest.contains(file))
            left.patientFiles << file;
    if (rest.contains(old.database))
        left.database = old.database;
    return left;
}

// The paragraphs that name the files of `old` the copy leaves where they are, each after a
// blank line; empty when there are none.
QString FilesLeftText(const OldUserFiles &old)
{
    QString text;
    if (!old.notCopied.isEmpty())
        text += QStringLiteral("\n\nThese files are not copied (only the \".vek\" patient files "
                               "directly in \"Vek Patients\" are; copy the others by hand if you "
                               "need them): ") +
                NameList(old.notCopied) + u'.';
    if (!old.notFiles.empty())
        text += QStringLiteral("\n\nThese are not copied because they are not ordinary files: ") +
                NameList(old.notFiles) + u'.';
    return text;
}

// With nothing to offer, the files an earlier version left that the copy would not take (a
// database that is a link) are still named, once, so the user knows they were not carried over.
void SayFilesLeft(const OldUserFiles &old, const QString &data)
{
    const QString left = FilesLeftText(old);
    if (left.isEmpty())
        return;
    ShowMessage(QStringLiteral("Files of an earlier version beside the program are not copied."),
                QStringLiteral("Tarsel now keeps the files it writes for you in \"") +
                    Native(data) +
                    QStringLiteral("\", where a rebuild or an update of the "
                                   "program cannot touch them.") +
                    left + QStringLiteral("\n\nYou are told this once."),
                MessageIcon::Caution);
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
             ListFolderEntries(patients.path(), std::numeric_limits<int64_t>::max())) {
            if (!IsPatientFileEntry(entry))
                continue;
            const QString path = patients.absoluteFilePath(entry.name);
            const QString what = NotARegularFile(path);
            if (what.isEmpty())
                old.patientFiles << path;
            else
                old.notFiles.push_back({path, what});
        }
        old.patientFiles.sort();
        std::sort(old.notFiles.begin(), old.notFiles.end(),
                  [](const FileNotCopied &a, const FileNotCopied &b) { return a.path < b.path; });
        QDirIterator it(patients.path(), QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QFileInfo(it.next()).absoluteFilePath();
            if (!old.patientFiles.contains(path) &&
                std::none_of(old.notFiles.begin(), old.notFiles.end(),
                             [&path](const FileNotCopied &file) { return file.path == path; }))
                old.notCopied << path;
        }
        old.notCopied.sort();
    }
    const QString database =
        QDir(folder).absoluteFilePath(QString::fromLatin1(kLocalDatabaseFileName));
    bool missing = false;
    const QString what = NotARegularFile(database, &missing);
    if (what.isEmpty() && !missing)
        old.database = database;
    else if (!missing)
        old.notFiles.push_back({database, what});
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
        (!QDir().mkpath(patientFolder) || !QDir().mkpath(stagedPatients))) {
        const QString why =
            QStringLiteral("the folder ") +
            Native(QFileInfo(patientFolder).isDir() ? stagedPatients : patientFolder) +
            QStringLiteral(" could not be created");
        for (const QString &file : old.patientFiles)
            report.failed.push_back({file, why});
    } else
        for (const QString &file : old.patientFiles) {
            const QString name = QFileInfo(file).fileName();
            items.push_back(
                {file, QDir(stagedPatients).filePath(name), QDir(patientFolder).filePath(name)});
        }
    if (!old.database.isEmpty() && !databasePath.isEmpty()) {
        if (QDir().mkpath(stagingFolder))
            items.push_back({old.database,
                             QDir(stagingFolder).filePath(QFileInfo(databasePath).fileName()),
                             databasePath, true});
        else
            report.failed.push_back({old.database, QStringLiteral("the folder ") +
                                                       Native(stagingFolder) +
                                                       QStringLiteral(" could not be created")});
    }

    // First every file whole into the staging folder, then each into place.
    std::vector<const CopyItem *> staged;
    for (const CopyItem &item : items) {
        QString cause;
        if (QFileInfo::exists(item.to) && !ReplacesEmptyDatabase(item))
            report.alreadyThere << item.to;
        else if (StageOne(item, cause))
            staged.push_back(&item);
        else
            report.failed.push_back({item.from, cause});
    }
    for (const CopyItem *item : staged) {
        // A rename never replaces a file: one that appeared meanwhile is the user's and stays.
        // Only a database with no row in any table is replaced, in one step.
        QFile file(item->staged);
        QString cause;
        if (ReplacesEmptyDatabase(*item)) {
            if (ReplaceFile(item->staged, item->to, cause))
                report.replaced << item->to;
            else
                report.failed.push_back({item->from, cause});
        } else if (QFileInfo::exists(item->to))
            report.alreadyThere << item->to;
        else if (file.rename(item->to))
            report.copied << item->to;
        else
            report.failed.push_back({item->from, file.errorString()});
    }
    EmptyFolder(stagingFolder);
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
    OldUserFiles old = QDir::cleanPath(besideFolder) == QDir::cleanPath(data)
                           ? OldUserFiles()
                           : FindOldUserFiles(besideFolder);
    // After a copy that could not copy every file, the rest is offered, and only the rest.
    const QString restList = QDir(staging).filePath(QString::fromLatin1(kNotYetCopiedListName));
    QByteArray rest;
    const bool onlyTheRest =
        unsettled && QFileInfo(restList).isFile() && ReadWholeFile(restList, rest);
    if (onlyTheRest)
        old = OnlyThese(old, QString::fromUtf8(rest).split(u'\n', Qt::SkipEmptyParts));
    if (old.Empty()) {
        QDir(staging).removeRecursively();
        SayFilesLeft(old, data);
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
    explanation += FilesLeftText(old);
    if (onlyTheRest)
        explanation += QStringLiteral("\n\nAt an earlier start these could not be copied; the "
                                      "files copied then are already in the data folder.");
    else
        explanation += unsettled
                           ? QStringLiteral("\n\nYou were asked this at an earlier start, which "
                                            "ended before the copy was finished; nothing of it "
                                            "was used.")
                           : QStringLiteral("\n\nYou are asked this once.");
    const int answer = AskQuestion(
        QStringLiteral("Copy your earlier patient files and database into Tarsel's data folder?"),
        explanation, {QStringLiteral("Copy"), QStringLiteral("Don't Copy")}, 0, 1);
    if (answer != 0) {
        QDir(staging).removeRecursively();
        return;
    }

    const CopyReport report = CopyOldUserFiles(old, patientFolder, databasePath, staging);
    // The offer stays open for what could not be copied. Should even this list not fit on the
    // disk, an earlier list (naming more) or none (the whole offer) is kept: what was copied
    // is then found in place and kept, never copied twice.
    if (report.failed.empty())
        QDir(staging).removeRecursively();
    else {
        QStringList failed;
        for (const FileNotCopied &file : report.failed)
            failed << file.path;
        QDir().mkpath(staging);
        WriteFileAtomically(restList, failed.join(u'\n').toUtf8() + '\n');
    }
    const qsizetype copied = report.copied.size() + report.replaced.size();
    QString said = QStringLiteral("%1 file%2 copied.")
                       .arg(copied)
                       .arg(copied == 1 ? QStringLiteral(" was") : QStringLiteral("s were"));
    QString detail = QStringLiteral("Patient files: \"") + Native(patientFolder) +
                     QStringLiteral("\"\nLocal database: \"") + Native(databasePath) + u'"';
    if (!report.replaced.isEmpty())
        detail += QStringLiteral("\n\nThe copied database takes the place of the empty one that "
                                 "Tarsel made at an earlier start, which held no data: ") +
                  NameList(report.replaced) + u'.';
    if (!report.alreadyThere.isEmpty())
        detail += QStringLiteral("\n\nAlready in the data folder, kept as they were: ") +
                  NameList(report.alreadyThere);
    if (!report.failed.empty())
        detail += QStringLiteral("\n\nCould not be copied (the originals are unchanged): ") +
                  NameList(report.failed) +
                  QStringLiteral(". They are offered again at the next start.");
    ShowMessage(said, detail, report.failed.empty() ? MessageIcon::Note : MessageIcon::Caution);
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
