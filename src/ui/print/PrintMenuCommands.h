#pragma once

#include "ui/kit/FormBuilder.h"

#include <vector>

class QWidget;

// The bindings of the main window's Print, Print All, Page Setup and Print Preview buttons,
// bound with the window's other handlers when its form is built.
std::vector<FormBinding> PrintButtonBindings(QWidget *window);

// Wires the main window's printing: its File menu's Page Setup, Print, Print All, beam-data table
// and profile items (handlers registered for the window by item name), the page-setup dialog, the
// validation of a pending typed value before a print, and the preview's link back to the window.
void InstallPrintCommands(QWidget *window);
