#pragma once

// Start-up wiring of the patient details window: installs its refreshes of the main window,
// the transfer log and the planning-file inspector, then builds the patient details, transfer
// log and inspector windows hidden.
void CreatePatientWindows();

// The end of the program that built them: the patient details, transfer log and inspector
// windows go with what they hold (the log's text, the lists, a transfer), and the links
// CreatePatientWindows installed with them, so none outlives the program it was built for.
void DestroyPatientWindows();

// The program is quitting: the planning-server transfers of the patient window and the
// inspector end at once and in silence, so that their progress windows, which refuse the user's
// close while a transfer runs, close with the others.
void StopPlanningTransfers();
