#pragma once

// The planning-system beam mapping: one beam of one trial of the chosen plan becomes a
// treatment field. It reads the plan's parsed trial, patient-setup and plan-info files and
// the beam data (gMachines), and writes nothing but the field it returns.
//
// What a field takes from the beam: the label "trial:beam"; the prescription dose and isodose
// of the beam's prescription; the prescription point's depth and off-axis position; the SSD
// (SSD set-up); the unit, modality and energy by name; MLC use and bolus; the plan's irregular
// points as dose points (irregular plans only); the planning system's MU, with the TPS
// comparison switched on when the plan gives one (as for a typed TPS MU); the first control
// point's angles, jaws and wedge; and the leaf positions as the block outline.
//
// Lengths are cm, doses cGy, angles whole degrees 0..359, as the field holds them.

#include "planimport/PinnaclePlanFiles.h"
#include "planimport/PinnacleRx.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class FieldClass;
class PinnacleElementList;

struct BeamMapping
{
    // The field with the beam mapped into it: a copy of the field given, with a block and dose
    // points of its own, so the caller can put it in place of the old field (or assign it to
    // it). Null when the beam was refused.
    std::shared_ptr<FieldClass> field;
    // Why the beam was refused; empty when it was mapped. The field given is never changed.
    QString refusal;
    // What the user must be told about a mapped field, in the order found: a unit, energy or
    // wedge the beam data lack (stored as the plan names it, so the field shows it missing and
    // its MU is invalid) and an MLC outline whose leaf edges may be off.
    QStringList warnings;
};

// Maps the beam `beamName` of the trial `trialName` into a copy of `field`. Refused (with the
// reason) when the trial file, the trial, its beam list or the beam is missing, when the leaf
// count is not a whole number from 0 to 121, when the beam has more than 256 irregular
// points, or when a number the field would take is not finite. The caller shows the refusal
// and the warnings, installs a mapped field, marks the patient changed and refreshes.
BeamMapping InstallBeamData(const FieldClass &field, const PinnaclePlanTrees &trees,
                            const QString &trialName, const QString &beamName);

// The values a mapped field takes whatever the plan holds (the defaults every mapping starts
// from, the label, the bolus, the block's outline and the dose points), by their keys in the
// field's section of the patient file, for the edit door: the plan set them, not the file the
// field was read from.
QStringList ImportedFieldKeys();

// One sentence for each setting of `old` that an import resets to the new field's because the
// plan does not give it, that moved the old field's MU, and where `imported` holds another
// value: the user factor, the plane of the jaws, the dose rate, the tray (photon fields), the
// miscellaneous modifier, the bolus (unless `planGivesBolus`), an electron field's cutout (under
// an imported electron beam) and the equivalent-field mode of a photon field's counted block
// (block.enable). A rate, tray, modifier or cutout moved the MU when the old field's beam (by its
// names, among gMachines) lacks it or its factor is not 1; a rate named after the day's output
// (RatesNamedForTheDay) is a name only and is never said. Empty when the import keeps them all,
// and for a field nobody set anything on (virgin): it held no calculation of anyone's. The
// import's box names them; a field that differs from a new field in any of them holds work the
// question before an import names.
QStringList ImportResetNotes(const FieldClass &old, const FieldClass &imported,
                             bool planGivesBolus = false);

// The field modality of a planning-system "Modality" text: 0 when it contains "Photon", 1 when
// it contains "Electron" (letter case ignored), -1 otherwise. The beam list and the mapping
// both decide by it.
int32_t GetPinnacleModality(const QString &text);

// The "Prescription" blocks of the trial's "PrescriptionList", in file order (none without
// the list). Numbers by their leading number (0 when none), fractions dropped from the count,
// the colour through GetPinnacleColor.
std::vector<PinnacleRx> GetTrialPrescriptions(const std::shared_ptr<PinnacleElementList> &trial);
