#pragma once

// The isodose levels of the current patient (gSetup's pPatient): entry k of its
// isodoseValues (a fraction of a matrix's MaxDose), isodoseEnable and isodoseColors. The
// isodose display shows and draws levels 0 to 12; entries 13 to 15 stay in the patient.
//
// The setters store a user's edit: a value that differs from the stored one marks the patient
// file changed (gPatientFileDirty), since the levels are saved with the patient. Without a
// patient, or for an index outside the patient's arrays, the getters give 0, false and black
// and the setters drop the value.

#include <QColor>
#include <cstdint>

// Levels the isodose display shows and draws.
constexpr int32_t kShownIsodoseLevels = 13;

double GetIsodoseValue(int32_t k);
bool GetIsodoseEnable(int32_t k);
QColor GetIsodoseColor(int32_t k);

void SetIsodoseValue(int32_t k, double value);
void SetIsodoseEnable(int32_t k, bool on);
void SetIsodoseColor(int32_t k, const QColor &colour);
