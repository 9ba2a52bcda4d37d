#pragma once

#include "platform/FileLimits.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class PrefsClass;
class PrinterSetup;

// The print-settings file "VekPrint" in the user's Preferences folder: exactly the bytes of
// the printer set-up string (UTF-8), nothing else.

// Replaces the file, whole and atomically, with the current set-up string. With showMessage a
// successful save is confirmed. False when there is no Preferences folder (reported) or the
// file could not be written (reported, naming the file; the old file survives).
bool SavePrintSettings(bool showMessage);

// Reads the file into the current set-up string. True only when the file was read, is not
// empty and holds a set-up string; the string changes only then. A file that exists but holds no
// set-up string is reported. The margins are not judged here: the start reads this file before
// the preference file, whose margins are judged on this paper (LoadPreferences), and a paper that
// even the margins then in use leave no room on is put aside afterwards (KeepPageWithRoom).
// A file beyond kPrintSettingsFileLimits, or no regular file (a named pipe, a device), is
// refused unread with a message naming it.
bool LoadPrintSettings();

// The page the printouts are drawn on, whose paper and orientation every judgement of the
// margins uses (MarginsLeaveNoRoom): the printer set-up's, or the default page (Letter, portrait)
// while there is none. Its own margins play no part.
QPageLayout PageInUse();

// Why the margins of `prefs` leave no usable page on the paper and orientation of `page`
// (MarginsLeaveNoRoom), or nothing when they leave room.
std::optional<QString> PreferenceMarginsLeaveNoRoom(const PrefsClass &prefs,
                                                    const QPageLayout &page = PageInUse());

// After the start has read both settings files: when the preferences' margins leave no usable
// page on the printer set-up's paper (a paper smaller than even the default margins allow, whose
// own margins were not read), the set-up goes back to the default page, keeping its printer, and
// the print settings file is named with the sentence that says why. True when the paper was
// kept.
bool KeepPageWithRoom();

// What the print-settings file can hold: seven "key=value" lines, the printer's name the
// longest at some hundred characters; 16 KiB is twenty times that, and 64 lines leave room for
// keys a later version may add.
inline constexpr FileLimits kPrintSettingsFileLimits{"a print-settings file", qint64(16) << 10, 64};

// Makes sure a printer set-up exists before printing: when there is none, a new one is made
// and its page-setup dialog is run; a confirmed dialog sets the current set-up string.
void ValidatePrinter();

// Runs the page-setup dialog on a set-up; true when the user confirmed it. The printing layer
// installs it; without one no dialog can be shown and the set-up keeps its defaults.
using PageSetupDialogRunner = std::function<bool(PrinterSetup &setup)>;
void SetPageSetupDialogRunner(PageSetupDialogRunner runner);
