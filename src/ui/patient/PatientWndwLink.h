#pragma once

// Start-up wiring of the patient details window: installs its refreshes of the main window
// and the transfer log, then builds the patient details and transfer log windows hidden.
void CreatePatientWindows();

// The main window's "More..." button and File menu item: shows the patient details window.
void ShowPatientWindow();
