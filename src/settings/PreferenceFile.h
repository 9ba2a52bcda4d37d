#pragma once

// The preference file "VekPrefs" in the user's Preferences folder, which keeps the live
// preference record between runs.

// Fills the live preference record from the file. False, with the record unchanged, when there
// is no Preferences folder, no file, or the file was refused; a file that exists but cannot be
// read (unreadable, short, damaged or too old) is also reported in a message naming it. When
// the file was accepted, the planning-server password comes from the secret store.
bool LoadPreferences();

// Writes the live preference record to the file, replacing it whole, and hands the planning-
// server password to the secret store. With confirm, a successful save is confirmed in a
// message. False when there is no Preferences folder or the file could not be written (then a
// message names the file).
bool SavePreferences(bool confirm);
