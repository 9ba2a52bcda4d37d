#include "present/RxDepthView.h"

#include "document/FieldClass.h"
#include "dosimetry/FieldFactors.h"

namespace {

bool AtDmaxOfABeam(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam)
{
    return field && beam && field->RxMode == FieldClass::kRxAtDmax;
}

} // namespace

double ShownRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    if (AtDmaxOfABeam(field, beam))
        return GetRxPhysDepth(field, beam);
    return field ? field->physDepth : 0.0;
}

double ShownRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    if (AtDmaxOfABeam(field, beam))
        return GetRxCalcDepth(field, beam);
    return field ? field->calcDepth : 0.0;
}
