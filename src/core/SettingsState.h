#pragma once

// The preferences, print settings, window states and help text loaded at start-up. Used on the main
// thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class PrefsClass;
class PrinterSetup;
class WindowsStateClass;
class HelpClass;

// ---- Preferences, printing and other settings objects ----
extern std::shared_ptr<PrefsClass> gPrefs;
extern std::shared_ptr<PrefsClass> gSavePrefs;
extern bool gPrefsLoaded;
extern int32_t gPrefsListIndex;
extern std::shared_ptr<PrinterSetup> gPS;
extern QString gPrintSettings;
extern bool gPSLoaded; // the print-settings file was read at start-up, or saved at quit
extern std::shared_ptr<WindowsStateClass> gWindowsStates;
extern bool gWindowsStatesLoaded; // the window-states file was read at start-up
extern std::shared_ptr<HelpClass> gVekHelp;
