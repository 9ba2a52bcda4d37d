#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The user's data folder at start-up: the folders the program writes the user's files into,
// and, on the first start of a version that keeps them there, the files an earlier version
// left beside the program. Nothing is moved silently: the user is asked whether to copy them,
// and told where they went.

// The folder inside the data folder where a copy of the earlier files is put together before
// its files are moved into place. While it exists the copy is unsettled (the question was not
// answered, or the copy did not finish), and the next start offers it again.
inline constexpr const char *kEarlierFilesCopyFolderName = ".earlier-files-copy";

// A file the copy leaves where it is (absolute path), and why ("a link", "File too large").
struct FileNotCopied
{
    QString path;
    QString why;
};

// The files an earlier version wrote beside the program.
struct OldUserFiles
{
    QStringList patientFiles; // absolute paths of the patient files in "Vek Patients" there
    QString database;         // absolute path of the local database there; empty when none
    // Absolute paths of the other files in and under "Vek Patients" there (files in its
    // sub-folders, files not named ".vek"): the copy leaves them where they are, and says so.
    QStringList notCopied;
    // Entries named as a patient file or as the database that are not regular files (a link, a
    // named pipe, a device): never opened, left where they are, and named with what they are.
    std::vector<FileNotCopied> notFiles;

    bool Empty() const { return patientFiles.isEmpty() && database.isEmpty(); }
};

// Looks for patient files (IsPatientFileEntry, regular files only) in "<folder>/Vek Patients",
// for the other files in and under it, and for the local database file
// "<folder>/VekDatabase.sqlite". Entries are told apart by what they are themselves, never by
// what a link points to, and none is opened.
OldUserFiles FindOldUserFiles(const QString &folder);

// What a copy did: the files copied (destination paths), those left because a file of that
// name was already in the data folder, and those that could not be copied (source paths, each
// with the system's or the database's cause).
struct CopyReport
{
    QStringList copied;
    QStringList alreadyThere;
    // Databases copied in the place of one with no row in any table that the program had made
    // there since an earlier copy could not put them (destination paths).
    QStringList replaced;
    std::vector<FileNotCopied> failed;
};

// Copies the old files into the data folder: the patient files into `patientFolder`, the
// database to `databasePath`. Every file is first copied whole into `stagingFolder`, then moved
// into place, so a copy cut short leaves no half file among the user's. The database is staged
// with its journal files and opened there through SQLite (SettleCopiedDatabase), so what is
// moved into place is the state its last commit left, checked. A file already at the
// destination is never replaced, except a database there with no row in any table (HoldsNoRows),
// which the start-up made empty after the earlier database could not be copied; the originals
// are never touched, the database's journal files included. The staging folder is emptied at the
// end but kept: its caller removes it once the offer is settled.
CopyReport CopyOldUserFiles(const OldUserFiles &old, const QString &patientFolder,
                            const QString &databasePath, const QString &stagingFolder);

// Creates the data folder, its empty "Vek Patients" and the user's list folders when missing.
// When `firstStart` is set (the data folder did not exist before this start), or an earlier
// offer was never settled (the question was not answered, the copy was cut short, or files
// could not be copied), and the folder beside the program holds files of an earlier version,
// asks whether to copy them (Copy / Don't Copy), naming the files it leaves and why, and says
// what was copied where and what could not be, with the cause. Files that could not be copied
// are offered again at the next start, and only they; a database among them is then copied in
// the place of the empty one the start-up made meanwhile. With nothing to copy, the files it
// would leave (a database that is a link) are still named, once. Runs before the local database
// is opened, so a copied database is the one opened.
void PrepareUserDataFolder(bool firstStart, const QString &besideFolder);

// Says, in one message, which folders the preferences name that are not there at this start (a
// network share not connected): the patients folder, and the folder of the local database
// file. The program then works in the data folder (the patients folder and the database there),
// and the message names both the missing folder and the one used instead. Nothing is said when
// every folder is there.
void SayUnavailablePreferenceFolders();
