/*
 * Defines the storage for the program-wide state that the topic headers included here declare
 * extern, one definition each, in the same topic groups. Every shared_ptr starts empty and every
 * number starts at 0, so gPi, gD2R and gSqrtPi read 0 and the service objects are absent until
 * InitGlobals runs.
 */
#include "core/Globals.h"
#include "core/ConstantTables.h"
#include "core/DatabaseState.h"
#include "core/DrawingState.h"
#include "core/ImportState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"

// Start values hold from program start until InitGlobals or other code changes them; the
// arrays with a declared shape exist with that shape and zero, false or empty elements.

std::vector<std::shared_ptr<MachineClass>> gMachines;
// A 3 x 3 table of zeros, though its row and column counts below start at 0.
std::vector<std::vector<double>> gEqSqrTable(3, std::vector<double>(3, 0.0));
int32_t gEqSqrRows = 0;
int32_t gEqSqrColumns = 0;
QString gEqSqrCheckSum;
std::shared_ptr<VarianEDWClass> gVarianEDW;
std::shared_ptr<CheckSumClass> gCheckSums;
int32_t gFileCount = 0;
int32_t gNumFiles = 0;
int32_t gBufferOffset = 0;
int32_t gBufferNumLines = 0;

std::vector<std::shared_ptr<PatientClass>> gPatients;
// Index 0 names no patient while gPatients is still empty, so it must be checked against the list
// size before use.
int32_t gPatientIndex = 0;
std::shared_ptr<SetupClass> gSetup;
std::shared_ptr<FieldClass> gSaveField;
// Starts false, matching the empty gSaveField clipboard.
bool gCopyValid = false;
std::shared_ptr<SummaryClass> gSummary;
bool gPatientFileDirty = false;
bool gBlockWndwValid = false;

std::shared_ptr<PrefsClass> gPrefs;
std::shared_ptr<PrefsClass> gSavePrefs;
bool gPrefsLoaded = false;
int32_t gPrefsListIndex = 0;
std::shared_ptr<PrinterSetup> gPS;
QString gPrintSettings;
std::shared_ptr<WindowsStateClass> gWindowsStates;
bool gWindowsStatesLoaded = false;
bool gPSLoaded = false;
std::shared_ptr<HelpClass> gVekHelp;

double gPi = 0.0;
double gD2R = 0.0;
double gSqrtPi = 0.0;
// 73 entries each, indices 0 to 72, all 0 until filled.
std::vector<double> gSinA(73, 0.0);
std::vector<double> gCosA(73, 0.0);
QString gVersion;
// Five strings, indices 0 to 4, all empty at start.
std::vector<QString> gStageCodes(5);
std::vector<QString> gGenderStrg;
std::vector<int32_t> gLabelIncrements;
std::vector<double> gStdBlock1, gStdBlock2, gStdBlock3, gStdBlock4, gStdBlock5, gStdBlock6,
    gStdBlock7, gStdBlock8;
// 361 entries, indices 0 to 360, so both 0 and 360 degrees have a slot.
std::vector<QString> gVarianHFAngles(361);
std::vector<QString> gIECHFAngles(361);
std::vector<QString> gOrientationStrg;
std::vector<QString> gFieldTopStrg;
std::vector<QString> gFieldBtmStrg;

std::shared_ptr<QImage> gMachinePicture;
std::shared_ptr<QImage> gGapPicture;
std::shared_ptr<QImage> gIsodosePicture;
int32_t gcx = 0;
int32_t gcy = 0;

bool gPlotGrid = false;
bool gPlotIntensity = false;
bool gPlotIsodoseLines = false;

bool gMLCImportInfo = false;
std::vector<QString> gMLCFieldNames;
int32_t gMLCNumFields = 0;
int32_t gMLCFieldNum = 0;

// All six lists start empty, matching the three valid flags below that start false.
std::shared_ptr<PinnacleElementList> gPinnacleInstitutionFile, gPinnaclePatientFile,
    gPinnaclePlanFile, gPinnacleSetupFile, gPinnaclePlanInfoFile, gPinnacleFile;
bool gPinnaclePlanValid = false;
bool gPinnacleSetupValid = false;
bool gPinnaclePlanInfoValid = false;
std::vector<std::shared_ptr<PinnacleElementList>> gPDEStack;
QString gPDEvalue;
bool gFileTranfserComplete = false;
bool gDirTranfserComplete = false;
std::vector<QString> gPinnacleFileList;
int32_t gFTPMessageCount = 0;

bool gSQLConnected = false;
bool gSQLServerConnected = false;
QString gConnectionID;
QString gConnectionAddress;
QString gConnectionUsername;

std::shared_ptr<PersonsListClass> gDoctors;
std::shared_ptr<PersonsListClass> gResidents;
std::shared_ptr<PersonsListClass> gPlanners;
std::shared_ptr<PersonsListClass> gPhysicists;
std::shared_ptr<NamedValueListClass> gFieldLabels;
