#pragma once

// The monitor-unit calculation of one treatment field (for a cobalt-60 unit the treatment time
// in minutes) with every factor it used, the formula text shown on screen and on the printed
// sheet, and the validity of the result.
//
// Results live in the globals of core/Globals.h (gCalcStrg, gTarselValid, the factor globals
// and the six modifier indexes) and in gCalcWarnings below; they describe the field of the last
// CalcMU call until the next call, and CalcMU records which field, unit and beam that was
// (LastCalculatedField, IsLastCalculation), so that a reader of the results can check them
// instead of trusting its caller. Main thread only; not re-entrant.

#include "dosimetry/MUFormula.h"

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
// not a number, exceeds the table's angle or is below 0, or an energy the dynamic-wedge table
// has no column for; an electron field without a cone ("none" or empty: "No electron cone
// selected"); a factor product that is 0, negative or not finite; a prescription, field-size,
// set-up, modality or equivalent-field mode the calculation does not know; a look-up of the
// prescription point's road outside the beam data (a depth, field size, radius, off-axis
// distance or SSD outside a table: the clamped value was used), one line per table, beam,
// quantity and side of the range (beamdata/OutOfData.h), after the road's other causes.
extern QStringList gCalcWarnings;
// The cause listed in gCalcWarnings for an electron field that names no cone.
QString NoElectronConeWarning();

// Monitor units (cobalt-60: minutes) that deliver the field's RxDose (cGy) at its prescription
// point, for the open photon roads (SAD and SSD set-ups, jaws or a block's geometric equivalent
// field, a square at the skin), the blocked roads (sector integration at the prescription point)
// and the electron road; a photon calculation ends with the doses at the field's dose points.
// A field whose raster is out of date (bufferDirty) is redrawn first. Returns 0 when the
// calculation is refused or forms no MU. Writes the result globals (gCalcStrg from the same
// factor list as the MU, see MUFormula.h), gCalcWarnings, the record of the last calculation
// (this field, unit and beam, refused or not) and the field's virgin (false once the checks have
// passed); never the field's MU. machine is only tested for presence.
double CalcMU(const std::shared_ptr<FieldClass> &field,
              const std::shared_ptr<MachineClass> &machine, const std::shared_ptr<BeamClass> &beam);

// The field of the last CalcMU call, whose calculation the result globals describe; empty
// before the first call, after a call without a field, and once that field no longer exists.
std::shared_ptr<FieldClass> LastCalculatedField();

// True when the result globals describe a calculation of this field (not empty) with this unit
// and beam, all three the very objects of the last CalcMU call.
bool IsLastCalculation(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<MachineClass> &machine,
                       const std::shared_ptr<BeamClass> &beam);

// Runs CalcMU(field, machine, beam) unless the result globals already describe that
// calculation: what a summary, warning list or print of the field reads then comes from a
// calculation of that field.
void CalcMUUnlessLast(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<MachineClass> &machine,
                      const std::shared_ptr<BeamClass> &beam);
