#pragma once

#include <memory>
#include <vector>

class PatientClass;

// Appends a new, initialised patient to `patients`, its index being its position. Does not
// change gPatientIndex: the caller sets it.
void AddNewPatient(std::vector<std::shared_ptr<PatientClass>> &patients);

// Copies the preference record's isodose levels (on/off, colour, value) one by one into the
// patient of the current selection (gSetup's pPatient); nothing when there is none. Neither
// refreshes a window nor marks the patient file changed.
void InstallPreferences();
