/*
 * Creates patients and copies the preference record's isodose levels into the patient of the
 * current selection. AddNewPatient appends and initialises one patient, and InstallPreferences
 * overwrites that patient's levels from gPrefs.
 */
#include "document/PatientCreation.h"

#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"

void AddNewPatient(std::vector<std::shared_ptr<PatientClass>> &patients)
{
    auto patient = std::make_shared<PatientClass>();
    patients.push_back(patient);
    // The index is the position just pushed, so a third patient appended gets index 2.
    patient->index = int32_t(patients.size() - 1);
    patient->Init();
}

void InstallPreferences()
{
    if (!gSetup || !gSetup->pPatient || !gPrefs)
        return;
    PatientClass &patient = *gSetup->pPatient;
    const PrefsClass &prefs = *gPrefs;
    // The count is read anew for each level; a level either list lacks is not copied.
    for (int32_t i = 0; i <= patient.numIsodoses - 1; ++i) {
        const size_t k = size_t(i);
        // The copy stops at the first level that any of the six lists lacks. With 10 levels and 8
        // preference colours, only levels 0 to 7 are copied.
        if (k >= prefs.isodoseEnable.size() || k >= prefs.isodoseColors.size() ||
            k >= prefs.isodoseValues.size() || k >= patient.isodoseEnable.size() ||
            k >= patient.isodoseColors.size() || k >= patient.isodoseValues.size())
            break;
        patient.isodoseEnable[k] = prefs.isodoseEnable[k];
        patient.isodoseColors[k] = prefs.isodoseColors[k];
        patient.isodoseValues[k] = prefs.isodoseValues[k];
    }
}
