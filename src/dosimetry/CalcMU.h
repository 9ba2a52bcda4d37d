#pragma once

// The monitor-unit calculation of one treatment field (for a cobalt-60 unit the treatment time
// in minutes) with every factor it used, the formula text shown on screen and on the printed
// sheet, and the validity of the result.
//
// Results live in the globals of core/Globals.h (gCalcStrg, gTarselValid, the factor globals
// and the six modifier indexes) and in gCalcWarnings below; they describe the field of the last
// CalcMU call until the next call. Main thread only; not re-entrant.

#include <QString>
#include <QStringList>
#include <memory>

class BeamClass;
class FieldClass;
class MachineClass;

// Why the last CalcMU result is not valid, one sentence per cause, in the order found; empty
// when gTarselValid is true. Every call clears it first. The summary and the printed sheet show
// these lines beside the MU, which is drawn in red whenever gTarselValid is false. Causes: a
// refused calculation (no unit, field or beam; a prescription point under a block; a field
// raster that is out of date); a wedge, tray, miscellaneous modifier, dose rate, cone or cutout
// name (other than "none" or empty) that the beam does not have; a dynamic-wedge angle that is
// not a number or exceeds the table's angle, or an energy the dynamic-wedge table has no column
// for; a factor product that is 0, negative or not finite; a prescription, field-size, set-up,
// modality or equivalent-field mode the calculation does not know.
extern QStringList gCalcWarnings;

// The five layouts of the formula text.
enum class MUFormulaLayout { OpenSAD, OpenSSD, BlockedSAD, BlockedSSD, Electron };

// The formula text "MU=<RxDose> Rx / [<factors>]" of a road, built from rxDose (cGy) and the
// factor globals as the road left them. inverseSquare is the inverse-square ratio
// ((f + dm) / (f + d))^2 that only the blocked SSD layout shows. Numbers use the masks "###.0"
// (dose), "#.00" (calibration, isodose and modifier factors) and "#.000" (depth-dose and
// scatter quantities); labels are copied exactly, brackets included.
QString BuildMUFormulaText(MUFormulaLayout layout, double rxDose, double inverseSquare = 0.0);

// Monitor units (cobalt-60: minutes) that deliver the field's RxDose (cGy) at its prescription
// point, for the open photon roads (SAD and SSD set-ups, jaws or a block's geometric equivalent
// field, a square at the skin), the blocked roads (sector integration at the prescription point)
// and the electron road; a photon calculation ends with the doses at the field's dose points.
// A field whose raster is out of date (bufferDirty) is redrawn first. Returns 0 when the
// calculation is refused or forms no MU. Writes the result globals, gCalcWarnings, and the field's
// virgin (false once the checks have passed); never the field's MU. machine is only tested for
// presence.
double CalcMU(const std::shared_ptr<FieldClass> &field,
              const std::shared_ptr<MachineClass> &machine, const std::shared_ptr<BeamClass> &beam);
