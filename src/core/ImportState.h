#pragma once

// The state of the MLC file import and of the planning-server import. Used on the main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class PinnacleElementList;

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
