#pragma once

#include <cstdint>
#include <memory>

class FieldClass;

// The one-field clipboard (gSaveField) and the field transfers behind the Edit menu's Copy,
// Paste and Oppose (the commands themselves, which go through the edit door, are in
// dosimetry/FieldEditCommands.h).
//
// The clipboard is independent of the patients: a field copied from one patient can be pasted
// into a field of another. After a transfer the two fields share no object: the block keeps its
// own object and the dose points are new objects.

// An angle in whole degrees brought into 0..359 (any integer, also far outside one turn).
int32_t LimitAngle(int64_t degrees);

// True when a number of degrees that a patient file or a plan gives is an angle at all: finite,
// and whole degrees within what a field's angle holds (-2147483647 to 2147483647). Beyond that
// no control, writer or planning system gave it (1e300 degrees), and bringing it into 0..359
// would make a direction of its last digits; it is refused with its key instead, the one rule
// for both roads.
bool AngleFitsField(double degrees);

// The wedge heel of the opposing field: X1 and X2 swap, Y1, Y2 and any other code stay.
int32_t OpposeWedge(int32_t orientation);

// The field transfers. Copy writes every transferred property of `source` into `target`
// (the label and Mix included); Paste does the same but derives the label from the target's
// unit, beam and gantry angle (the source's label when the unit or beam is not in the beam data)
// and clears Mix; Oppose is Paste of the parallel-opposed field: gantry turned by 180 degrees,
// collimator and table reflected about the preference angles, X jaws swapped, X wedge heel
// swapped, block polygon and dose points mirrored (x negated). Never transferred: the index,
// the unit and beam references, the isodose matrix, the depth-dose read-out depth and the
// raster. Paste and Oppose leave the target's raster, dose-point rays and dose matrix out of
// date. The dose-point count never exceeds the points the source holds nor the patient file's
// limit, so a transferred field always saves and reopens. The values a file did not give
// (lostKeys) follow the values: a value taken from the source is lost in the target exactly
// when it was in the source.
void CopyField(const FieldClass &source, FieldClass &target);
void PasteField(const FieldClass &source, FieldClass &target);
void OpposeField(const FieldClass &source, FieldClass &target);

// The clipboard field, created (initialised with index -1) on first use.
std::shared_ptr<FieldClass> ClipboardField();
