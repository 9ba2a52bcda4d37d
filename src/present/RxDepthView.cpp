#include "present/RxDepthView.h"

#include "document/FieldClass.h"
#include "dosimetry/SectorCrossings.h"

namespace {

bool AtDmaxOfABeam(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam)
{
    return field && beam && field->RxMode == FieldClass::kRxAtDmax;
}

} // namespace

double ShownRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    if (AtDmaxOfABeam(field, beam)) {
        double phys = 0.0, calc = 0.0; // cm below the skin
        PrescriptionDepths(field, beam, phys, calc);
        return phys;
    }
    return field ? field->physDepth : 0.0;
}

double ShownRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    if (AtDmaxOfABeam(field, beam)) {
        double phys = 0.0, calc = 0.0; // cm below the skin
        PrescriptionDepths(field, beam, phys, calc);
        return calc;
    }
    return field ? field->calcDepth : 0.0;
}
