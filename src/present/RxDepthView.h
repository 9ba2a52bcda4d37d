#pragma once

// The prescription depths as the main window's "Phys" and "Calc" boxes show them.

#include <memory>

class BeamClass;
class FieldClass;

// The prescription point's depth a depth box shows (cm below the skin, the terms a typed depth
// is in). Prescribed at Dmax with a beam: the depth the calculation uses, the field's Dmax less
// its bolus (PrescriptionDepths), so the box never shows a depth typed for another beam nor
// Dmax measured from the bolus surface, and "from skin" at the depths shown gives the same MU;
// the typed depths wait, unused, for the "from skin" button. Otherwise the typed depth (the
// field's physDepth or calcDepth) as it is, a meaningless negative one included.
double ShownRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam);
double ShownRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam);
