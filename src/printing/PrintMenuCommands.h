#pragma once

class VekWndw;

// Wires the main window's printing: its Print, Print All, Page Setup and Print Preview buttons,
// its File menu's Page Setup, Print, Print All, beam-data table and profile items (handlers
// registered for the window by item name), the page-setup dialog, the validation of a pending
// typed value before a print, and the preview's link back to the window.
void InstallPrintCommands(VekWndw *window);
