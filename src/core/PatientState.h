#pragma once

// The open patients, the current selection, the field clipboard and the summary. Used on the main
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

class PatientClass;
class SetupClass;
class FieldClass;
class SummaryClass;

// ---- Patients, selection and clipboard ----
extern std::vector<std::shared_ptr<PatientClass>> gPatients;
extern int32_t gPatientIndex;
extern std::shared_ptr<SetupClass> gSetup;
extern std::shared_ptr<FieldClass> gSaveField; // the field clipboard
extern bool gCopyValid;
extern std::shared_ptr<SummaryClass> gSummary;
extern bool gPatientFileDirty;
extern bool gBlockWndwValid;
