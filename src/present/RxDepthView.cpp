#include "present/RxDepthView.h"

#include "document/FieldClass.h"
#include "dosimetry/SectorCrossings.h"

#include <utility>

namespace {

// The prescription point's depths below the skin, {phys, calc} (cm): at Dmax of a beam those
// the calculation takes, otherwise the typed ones; {0, 0} without a field.
std::pair<double, double> ShownDepths(const std::shared_ptr<FieldClass> &field,
                                      const std::shared_ptr<BeamClass> &beam)
{
    if (!field)
        return {0.0, 0.0};
    if (beam && field->RxMode == FieldClass::kRxAtDmax) {
        double phys = 0.0, calc = 0.0;
        PrescriptionDepths(field, beam, phys, calc);
        return {phys, calc};
    }
    return {field->physDepth, field->calcDepth};
}

} // namespace

double ShownRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    return ShownDepths(field, beam).first;
}

double ShownRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    return ShownDepths(field, beam).second;
}
