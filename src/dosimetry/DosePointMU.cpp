#include "dosimetry/DosePointMU.h"

#include "beamdata/OutOfData.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/PointDose.h"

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
        {
            const OutOfDataScope scope;
            CalcPointDose(field, beam, shared, point, PointIntegration::Kept);
            entries = scope.Entries();
        }
        point->outOfData = OutOfDataWarnings(entries);
        ReplayOutOfData(entries);
    }
}
