#pragma once

// Start-up wiring of the patient details window: installs its refreshes of the main window,
// the transfer log and the planning-file inspector, then builds the patient details, transfer
// log and inspector windows hidden.
void CreatePatientWindows();
