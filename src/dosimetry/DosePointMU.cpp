#include "dosimetry/DosePointMU.h"

#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/PointDose.h"

void CalcDosePointDoses(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double MU)
{
    if (!field || !beam || field->modality != FieldClass::kModalityPhoton ||
        field->numDosePoints <= 0)
        return;
    FieldClass &f = *field;
    const PointDoseField shared = PointDoseFieldFor(field, beam, MU);
    // The count is read again before every point; a list shorter than the count ends the loop.
    for (int32_t i = 0; i < f.numDosePoints && size_t(i) < f.dosePoint.size(); ++i) {
        const std::shared_ptr<DosePointClass> point = f.dosePoint[size_t(i)];
        if (point)
            CalcPointDose(field, beam, shared, point, PointIntegration::Kept);
    }
}
