#pragma once

// The program-wide state: treatment units, the open patient and the current selection, the
// settings objects, the results of the last monitor-unit calculation, constant tables,
// pictures, and the state of the MLC import, planning-server import and database connection.
// Every window, computation and loader reads and writes these directly. Everything here is
// used on the main thread only.

#include "core/Colors.h"
#include "core/EditFlags.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class MachineClass;
class VarianEDWClass;
class CheckSumClass;
class PatientClass;
class SetupClass;
class FieldClass;
class SummaryClass;
class PrefsClass;
class PrinterSetup;
class WindowsStateClass;
class HelpClass;
class PinnacleElementList;
class PersonsListClass;
class NamedValueListClass;

// ---- Treatment units and beam-data tables ----
extern std::vector<std::shared_ptr<MachineClass>> gMachines;
// Equivalent squares (cm): row 0 from column 1 the column field sizes, column 0 from row 1
// the row field sizes, the other cells the equivalent squares. Indices 0..gEqSqrRows by
// 0..gEqSqrColumns once loaded.
extern std::vector<std::vector<double>> gEqSqrTable;
extern int32_t gEqSqrRows;
extern int32_t gEqSqrColumns;
// MD5 digest of the equivalent-square table file's lines; empty until one is read.
extern QString gEqSqrCheckSum;
extern std::shared_ptr<VarianEDWClass> gVarianEDW;
extern std::shared_ptr<CheckSumClass> gCheckSums;
extern int32_t gFileCount; // beam-data files read so far, for the progress display
extern int32_t gNumFiles;  // maximum of the start-up progress display
// Read window of the key/value line reader: lines gBufferOffset..gBufferNumLines inclusive.
extern int32_t gBufferOffset;
extern int32_t gBufferNumLines;

// ---- Patients, selection and clipboard ----
extern std::vector<std::shared_ptr<PatientClass>> gPatients;
extern int32_t gPatientIndex;
extern std::shared_ptr<SetupClass> gSetup;
extern std::shared_ptr<FieldClass> gSaveField; // the field clipboard
extern bool gCopyValid;
extern std::shared_ptr<SummaryClass> gSummary;
extern bool gPatientFileDirty;
extern bool gBlockWndwValid;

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

// ---- Constant tables ----
extern double gPi;  // the ten-digit literal 3.141592654, as the tables were computed with
extern double gD2R; // degrees to radians
extern double gSqrtPi;
// Sine and cosine of the 72 sector directions (sector i at 5*i degrees; sector 0 along +y,
// sector 18 along +x); indices 0..72, element 72 unused.
extern std::vector<double> gSinA;
extern std::vector<double> gCosA;
extern QString gVersion;
extern std::vector<QString> gStageCodes; // indices 0..4
extern std::vector<QString> gGenderStrg;
extern std::vector<int32_t> gLabelIncrements;
// Standard block shapes: element 0 the point count n, then n (x, y) pairs in field-normalised
// coordinates from -1 to +1 (the jaws of each axis).
extern std::vector<double> gStdBlock1, gStdBlock2, gStdBlock3, gStdBlock4, gStdBlock5, gStdBlock6,
    gStdBlock7, gStdBlock8;
// Beam-direction name by whole gantry angle 0..359 (index 360 unused), for the two gantry
// angle conventions.
extern std::vector<QString> gVarianHFAngles;
extern std::vector<QString> gIECHFAngles;
extern std::vector<QString> gOrientationStrg;
extern std::vector<QString> gFieldTopStrg;
extern std::vector<QString> gFieldBtmStrg;

// ---- Pictures and drawing positions ----
extern std::shared_ptr<QImage> gMachinePicture; // set-up picture of the current field, 80 x 80
extern std::shared_ptr<QImage> gGapPicture;
extern std::shared_ptr<QImage> gIsodosePicture;
extern int32_t gcx; // pixel position of the prescription point in the field drawing being made
extern int32_t gcy;

// ---- Isodose plot options ----
extern bool gPlotGrid;
extern bool gPlotIntensity;
extern bool gPlotIsodoseLines;

// ---- MLC file import ----
extern bool gMLCImportInfo;
extern std::vector<QString> gMLCFieldNames;
extern int32_t gMLCNumFields;
extern int32_t gMLCFieldNum;

// ---- Planning-server import ----
extern std::shared_ptr<PinnacleElementList> gPinnacleInstitutionFile, gPinnaclePatientFile,
    gPinnaclePlanFile, gPinnacleSetupFile, gPinnaclePlanInfoFile, gPinnacleFile;
extern bool gPinnaclePlanValid;
extern bool gPinnacleSetupValid;
extern bool gPinnaclePlanInfoValid;
extern std::vector<std::shared_ptr<PinnacleElementList>> gPDEStack;
extern QString gPDEvalue;
extern bool gFileTranfserComplete;
extern bool gDirTranfserComplete;
extern std::vector<QString> gPinnacleFileList;
extern int32_t gFTPMessageCount;

// ---- Database connection ----
extern bool gSQLConnected;
extern bool gSQLServerConnected;
extern QString gConnectionID;
extern QString gConnectionAddress;
extern QString gConnectionUsername;

// ---- Staff lists and field labels ----
extern std::shared_ptr<PersonsListClass> gDoctors;
extern std::shared_ptr<PersonsListClass> gResidents;
extern std::shared_ptr<PersonsListClass> gPlanners;
extern std::shared_ptr<PersonsListClass> gPhysicists;
extern std::shared_ptr<NamedValueListClass> gFieldLabels;

// Gives the global state its working values at start-up: creates the service objects, fills
// the constant tables and colours and resets every flag. Runs before anything else reads the
// state; running it again rebuilds the same tables without duplicating anything.
void InitGlobals();

// The version text: "major.minor.bugfix", followed by " (<stage>)" for stage codes 0 to 2.
QString BuildVersionText(int32_t major, int32_t minor, int32_t bugFix, int32_t stageCode);
