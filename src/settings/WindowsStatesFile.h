#pragma once

#include "platform/FileLimits.h"

// The window-states file "VekWindowsStates" in the user's Preferences folder, which keeps the
// positions of the main and print-preview windows between runs.

// Fills the window-states record from the file. True when an existing file was opened and
// read, whether or not its contents were accepted (a damaged file is reported by the record,
// which then keeps its values). When there is no file, the record takes its defaults and a
// file with them is created; false then, and when there is no Preferences folder. A file that
// exists but cannot be opened is left alone (the next save replaces it) and gives false.
// A file larger than kWindowsStatesFileLimits, or no regular file (a named pipe, a device), is
// refused unread with a message naming it, and left alone like one that cannot be opened.
bool LoadWindowsStates();

// What the window-states file can hold: a header text of at most 256 bytes, 24 numbers and 8
// flags (under 400 bytes in all); 4 KiB is ten times that.
inline constexpr FileLimits kWindowsStatesFileLimits{"a window-states file", qint64(4) << 10, 0};

// Replaces the file, whole and atomically, with the record's positions, but only when the
// file already exists: saving never creates it. False when there is no Preferences folder, no
// file, or the new file could not be written (the old one then survives, and a message names
// it).
bool SaveWindowsStates();
