#pragma once

// The preference file "VekPrefs" in the user's Preferences folder, which keeps the live
// preference record between runs.

#include "platform/FileLimits.h"

#include <QStringList>

class PrefsClass;

// The longest text one setting of the file can hold: its length byte counts UTF-8 bytes.
inline constexpr int kMaxStoredTextBytes = 255;

// What the preference file can hold: 33 texts of at most 256 bytes with their length bytes
// (8 448 bytes) and some hundred numbers and flags (under 1 000 bytes); 64 KiB is over six
// times that.
inline constexpr FileLimits kPreferenceFileLimits{"a preference file", qint64(64) << 10, 0};

// The texts of `prefs` that the file cannot hold whole (every text it keeps: folder and file
// paths, names, planning-server settings), each named as the Preferences window names it. A
// shortened path would name another folder, or none, at the next start, and a shortened name
// another server or file, so such a record is never written. Empty when every text fits.
QStringList OverlongPreferenceTexts(const PrefsClass &prefs);

// The message that refuses those texts: what cannot be kept, and that nothing was stored.
void ReportOverlongPreferenceTexts(const QStringList &names);

// When the preference file is read: at the start, whose records hold the defaults, or by the
// Preferences' Reload, whose record holds the preferences in use.
enum class PreferenceLoad { kAtStart, kReload };

// Fills the live preference record from the file. False, with the record unchanged, when there
// is no Preferences folder, no file, or the file was refused; a file that exists but cannot be
// read (unreadable, short, damaged or too old) is also reported in a message naming it, which
// says that the file is left as it is and that the next Save Preferences asks before writing
// over it (SavePreferences), or, for a file Tarsel may not write (NotOwnFile), why it is left.
// Margins that leave no usable page on the paper they print on (PageInUse, MarginsLeaveNoRoom) cost
// the margins, not the file: every other setting is read, the default margins are used, and a
// message says so. When the file was accepted, the planning-server password is left to the secret
// store: the record holds the file's placeholder until PlanningServerPassword fetches the stored
// one. Without a readable file a record holding the built-in password awaits the stored one the
// same way. The secret store is not asked here, so start-up never waits on a keychain.
bool LoadPreferences(PreferenceLoad when = PreferenceLoad::kAtStart);

// The planning-server password of the live record. The first call after LoadPreferences asks
// the secret store once and puts the stored password into the record (unless the record's
// password was changed since: the newer one is kept); later calls answer the record's password.
// Whatever logs in to the planning server, shows the password or copies the record for Cancel
// reads the password through this. Empty without a live record.
const QString &PlanningServerPassword();

// Both saves below write the file through one writer, which keeps what the save does not
// change: the password slot is written empty (no secret is written in clear) and the password
// the file is to keep goes to the secret store. Where the store cannot keep it across restarts
// (no keychain), the user is told that it lasts until the program quits
// (NoteSessionOnlyPassword), unless it is the built-in one every start has.

// Writes the live preference record to the file, replacing it whole, and hands the planning-
// server password to the secret store only when the user gave it (typed it, or a file held it in
// clear: PrefsClass::PinnaclePasswordGiven). The built-in password, or the one read from the
// store, never replaces what the store keeps; the stored one is fetched first when nothing has
// needed it since a file was read, so the record holds it after the save. With confirm, a
// successful save is confirmed in a message. A file refused when it was last read in this run
// may hold the preferences of an earlier run: the user is asked first, and "Keep File" writes
// nothing. False when there is no Preferences folder, a path is longer than the file can hold
// (ReportOverlongPreferenceTexts; the file keeps what it had), the user kept the refused file,
// or the file could not be written (then a message names the file).
bool SavePreferences(bool confirm);

// Keeps the live record's print margins in the preference file at once, every other setting the
// file holds left as the file has it: margins confirmed in the page set-up are the ones of the
// next start, while a change made in the Preferences and not saved there stays unsaved. A
// password the file holds in clear (the layout has a slot for it) moves to the secret
// store when the store holds none, so the next start still uses it. A missing file is written
// from the defaults with these margins. False, with a message saying the margins are used in
// this run only and why, when there is no Preferences folder or the file cannot be read; a
// failed write is reported by the writer, naming the file.
bool SavePreferenceMargins();
