#pragma once

// Pictures of what the program prints, for scripts/screenshot: the calculation sheet of a busy
// photon field (wedge, tray, block, many dose points, several warnings; every page), the sheet
// of an electron field, and each printout (beam-data tables and profiles, the gap calculator,
// the depth-dose graph). Each is drawn by the routine that prints it, on the printer set-up's
// page at twice its size in points, and saved as a PNG file in `folder`. The patient is left
// as it was: the sheets are drawn from copies of the current field.

#include <QString>
#include <memory>

class FieldClass;
class SetupClass;

void SavePrintoutPictures(const QString &folder);

// The set-up of the busy photon sheet: a copy of `setup` whose field is a copy of `current` made
// busy. Its block is a new block (the default material and thickness) with a square shape.
std::shared_ptr<SetupClass> BusyPhotonSheetSetup(const SetupClass &setup,
                                                 const FieldClass &current);
