#pragma once

// Fills the link through which the windows the main window opens call back into it (once; a
// later call changes nothing).
void InstallMainWindowLink();
