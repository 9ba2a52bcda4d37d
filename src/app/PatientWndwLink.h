#pragma once

// Start-up wiring of the patient details window: installs its refreshes of the main window,
// the transfer log and the planning-file inspector, then builds the patient details, transfer
// log and inspector windows hidden.
void CreatePatientWindows();

// The program is quitting: the planning-server transfers of the patient window and the
// inspector end at once and in silence, so that their progress windows, which refuse the user's
// close while a transfer runs, close with the others.
void StopPlanningTransfers();
