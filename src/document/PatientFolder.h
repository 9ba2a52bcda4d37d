#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The folder that holds the patient files, and the two ways the program looks through it: the
// recent-patients menu (the newest files) and the clean-up of outdated files.

// The name of the default patients folder inside the user's data folder.
inline constexpr const char *kPatientsFolderName = "Vek Patients";

// The default patients folder ("Vek Patients" in the user's data folder), whether or not it
// exists; empty when the platform names no data folder.
QString DefaultPatientFolderPath();

// The preference patientFolder when it names an existing folder (a missing folder is not
// created); otherwise "Vek Patients" in the user's data folder, created when missing; the data
// folder itself when that cannot be made. Empty when there is no folder at all. Never the
// program's own folder: a rebuild or an update must not touch a patient file.
QString GetPatientFolder();

// One entry of a folder as the platform lists it.
struct FolderEntry
{
    QString name; // file name, extension included
    bool isFolder = false;
    int64_t modified = 0; // last modification, seconds since the epoch
};

// The first `maxEntries` entries of `folder` (hidden ones included) in the order the platform
// lists them; empty when the folder cannot be read.
std::vector<FolderEntry> ListFolderEntries(const QString &folder, int64_t maxEntries);

// A patient file's name: not a folder, not hidden (no leading "."), ending ".vek" in any case.
bool IsPatientFileEntry(const FolderEntry &entry);

// The recent-patients menu rows: of the first `limit` + 50 entries, the patient files, newest
// first, at most `limit` of them but at least one when any qualifies.
QStringList SelectRecentPatients(const std::vector<FolderEntry> &entries, int32_t limit);

// The outdated patient files: in folder order, those last modified more than `days` days
// before `now` (seconds since the epoch; an age equal to the limit does not count), at most
// `maxFiles` of them.
QStringList SelectOldPatientFiles(const std::vector<FolderEntry> &entries, int64_t now,
                                  int32_t days, int32_t maxFiles);

// Offers to delete the outdated patient files when the preferences ask for it (autoDelete,
// older than autoDeleteDays), at most 20 at a time. `report` also says so when there are none
// (the menu command); at start-up nothing is shown then. The question lists the files; on
// "Delete" each is deleted only if it still qualifies at that moment, the file `keepPath` (the
// open patient's) never, and files that could not be deleted are named in a message. `now` is
// the time of the run, seconds since the epoch (tests give it; negative takes the clock).
void AutoDeletePatientFiles(bool report, const QString &keepPath, int64_t now = -1);
