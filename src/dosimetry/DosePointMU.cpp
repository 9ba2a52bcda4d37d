#include "dosimetry/DosePointMU.h"

#include "beamdata/OutOfData.h"
#include "core/BeamClass.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/LostValuesRead.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/WedgeFactors.h"

#include <optional>

void ForgetDosePointDoses(const std::shared_ptr<FieldClass> &field)
{
    // An electron field has no dose points to show: the points it keeps wait, as they were, for
    // the field to be a photon field again.
    if (!field || field->modality == FieldClass::kModalityElectron)
        return;
    for (const std::shared_ptr<DosePointClass> &point : field->dosePoint) {
        if (!point)
            continue;
        point->dose = 0.0;
        point->notCalculated = true;
    }
}

void CalcDosePointDoses(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double MU, const MUFactors &factors)
{
    if (!field || !beam || field->modality != FieldClass::kModalityPhoton ||
        field->numDosePoints <= 0)
        return;
    FieldClass &f = *field;
    const PointDoseField shared = PointDoseFieldFor(field, beam, MU, factors);
    // The count is read again before every point; a list shorter than the count ends the loop.
    for (int32_t i = 0; i < f.numDosePoints && size_t(i) < f.dosePoint.size(); ++i) {
        const std::shared_ptr<DosePointClass> point = f.dosePoint[size_t(i)];
        if (!point)
            continue;
        // The point's own look-ups outside the data mark its dose, not the field's MU; a caller
        // recording around the points still sees them.
        std::vector<OutOfDataEntry> entries;
        std::optional<WedgeFactorEstimate> estimate;
        {
            const OutOfDataScope scope;
            CalcPointDose(field, beam, shared, point, PointIntegration::Kept);
            // The wedge factor the dose took, read again for what it rests on: its look-ups
            // are the same, so the scope keeps them once.
            estimate = EstimatedWedgeFactorAt(field, shared.wedgeBeam, point->x, point->y);
            entries = scope.Entries();
        }
        point->outOfData = OutOfDataWarnings(entries);
        // Under a block that takes the MLC's transmission of a unit without an MLC, the dose
        // rests on a value its beam data hold where no measurement is.
        if (point->underBlock && f.block && f.block->enable && ReadsAbsentMLC(beam, *f.block))
            point->outOfData << QStringLiteral("The unit \"%1\" has no MLC: its beam data give "
                                               "no MLC transmission, on which the dose under "
                                               "the block rests.")
                                    .arg(f.machineName);
        // A guessed wedge factor marks the point's dose as a look-up outside the data does.
        point->wedgeEstimate =
            estimate ? WedgeEstimateText(*estimate, shared.wedgeBeam->name) : QString();
        // A value of the point that its file did not give marks its dose, not the MU.
        point->lostValues = DosePointLostKeysText(LostKeysOfDosePoint(f, i));
        // So does a bolus no control gives: it moves the point as it moves the prescription.
        if (point->lostValues.isEmpty())
            point->lostValues = NegativeBolusWarning(f);
        // And jaws their mode does not hold: the point's dose reads the jaws as given, which is
        // not the field the mode says.
        if (point->lostValues.isEmpty())
            point->lostValues = JawsModeWarning(f);
        ReplayOutOfData(entries);
    }
}
