#pragma once

// The monitor-unit calculation of one treatment field (for a cobalt-60 unit the treatment time
// in minutes) with every factor it used, the formula text shown on screen and on the printed
// sheet, and the validity of the result, all returned as one FieldResult. Main thread only:
// the field's raster and stored integrations are brought up to date on the way.

#include "dosimetry/FieldResult.h"

#include <QString>
#include <memory>

class BeamClass;
class FieldClass;
class LostKeys;
class MachineClass;

// The cause listed for an electron field that names no cone.
QString NoElectronConeWarning();

// The cause listed for a field that holds values its patient file did not give (LostKeys),
// naming them.
QString LostKeysWarning(const LostKeys &lost);

// Monitor units (cobalt-60: minutes) that deliver the field's RxDose (cGy) at its prescription
// point, for the open photon roads (SAD and SSD set-ups, jaws or a block's geometric equivalent
// field, a square at the skin), the blocked roads (sector integration at the prescription point)
// and the electron road; a photon calculation ends with the doses at the field's dose points.
// A field whose raster is out of date (bufferDirty) is redrawn first. The result's MU is 0 when
// the calculation is refused or forms no MU; its formula comes from the same factor list as the
// MU (see MUFormula.h).
//
// The result is valid exactly when it lists no warning. Causes, in the order found: values the
// field's patient file did not give, nobody has set since and this field's road reads
// (LostKeysOfMU, LostKeysWarning); a refused
// calculation (no unit, field or beam; a prescription point under a block; a field raster that
// is out of date); a wedge, tray, miscellaneous modifier, dose rate, cone or cutout name (other
// than "none" or empty) that the beam does not have; a dynamic-wedge angle that is not a
// number, exceeds the table's angle or is below 0, or an energy the dynamic-wedge table has no
// column for; a physical wedge's factor at an off-axis prescription point blended toward an end
// factor the beam data do not give, when it lies more than 1 % from the central-axis factor
// (WedgeFactors.h: the factor is kept); an electron field without a cone ("none" or empty: "No
// electron cone selected");
// a factor product that is 0, negative or not finite; a prescription, field-size, set-up,
// modality or equivalent-field mode the calculation does not know; a look-up of the
// prescription point's road outside the beam data (the clamped value was used), one line per
// table, beam, quantity and side of the range (beamdata/OutOfData.h), after the road's other
// causes; entered values that make the MU meaningless. A note leaves the result valid: a photon
// field's prescription point under the drawn outline of a block that is not counted
// (RxPointUnderUncountedBlock) gets kRxUnderUncountedBlockNote.
//
// Writes into the field only what the calculation keeps with it: its raster and crossings, the
// block's sums and blocked percentage, the dose points' integrations and doses; never the
// field's stored record (its MU, its flags). machine is only tested for presence.
FieldResult CalcMU(const std::shared_ptr<FieldClass> &field,
                   const std::shared_ptr<MachineClass> &machine,
                   const std::shared_ptr<BeamClass> &beam);

// The one writer of the field's stored MU: calculates the field (CalcMU) and keeps the result's
// MU (cobalt-60: minutes) and its ratio to the planning system's MU (0 without one) in the
// field's record, where the patient file, the field list and the mixed-field doses read them.
// Without a beam nothing is calculated: the result is empty and the stored MU is 0, but for
// the cause of a unit or beam name that the field's patient file did not give.
FieldResult CalcAndStoreMU(const std::shared_ptr<FieldClass> &field,
                           const std::shared_ptr<MachineClass> &machine,
                           const std::shared_ptr<BeamClass> &beam);
