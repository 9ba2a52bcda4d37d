#pragma once

#include <QString>
#include <QStringList>

// The user's data folder at start-up: the folders the program writes the user's files into,
// and, on the first start of a version that keeps them there, the files an earlier version
// left beside the program. Nothing is moved silently: the user is asked once whether to copy
// them, and told where they went.

// The files an earlier version wrote beside the program.
struct OldUserFiles
{
    QStringList patientFiles; // absolute paths of the patient files in "Vek Patients" there
    QString database;         // absolute path of the local database there; empty when none

    bool Empty() const { return patientFiles.isEmpty() && database.isEmpty(); }
};

// Looks for patient files (IsPatientFileEntry) in "<folder>/Vek Patients" and for the local
// database file "<folder>/VekDatabase.sqlite".
OldUserFiles FindOldUserFiles(const QString &folder);

// What a copy did: the files copied (destination paths), those left because a file of that
// name was already in the data folder, and those that could not be copied (source paths).
struct CopyReport
{
    QStringList copied;
    QStringList alreadyThere;
    QStringList failed;
};

// Copies the old files into the data folder: the patient files into `patientFolder`, the
// database to `databasePath`. A file already at the destination is never replaced, and the
// originals are never touched.
CopyReport CopyOldUserFiles(const OldUserFiles &old, const QString &patientFolder,
                            const QString &databasePath);

// Creates the data folder, its empty "Vek Patients" and the user's list folders when missing. When `firstStart` is set
// (the data folder did not exist before this start) and the folder beside the program holds
// files of an earlier version, asks once whether to copy them (Copy / Don't Copy) and says what
// was copied where. Runs before the local database is opened, so a copied database is the one
// opened.
void PrepareUserDataFolder(bool firstStart, const QString &besideFolder);
