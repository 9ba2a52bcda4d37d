#pragma once

// The prescription depths as the main window's "Phys" and "Calc" boxes show them.

#include <memory>

class BeamClass;
class FieldClass;

// The prescription point's depth a depth box shows (cm below the surface the beam enters).
// Prescribed at Dmax with a beam: the depth the calculation and the field list use, the field's
// Dmax (GetRxPhysDepth or GetRxCalcDepth), so the box never shows a depth typed for another
// beam; the typed depths wait, unused, for "from skin" again. Otherwise the typed depth (the
// field's physDepth or calcDepth) as it is, a meaningless negative one included.
double ShownRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam);
double ShownRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam);
