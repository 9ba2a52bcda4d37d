#pragma once
// The last step of every photon MU calculation: the dose that the field's MU delivers at each
// of its extra dose points, with the point's factors.

#include <memory>

class BeamClass;
class FieldClass;

// For a photon field with dose points: every point's inAir, OAR, wedgeFactor, Sc, tray, misc,
// rate and user factors, its sector integration (from its stored crossings), BlockFactor,
// PDD (a fraction, at the calibration SSD), FFactor (at the equivalent square at the point's
// skin: the jaws', the block's geometric field, or its effective field carried from the depth
// of the point to the skin), Sp, SSDFactor and dose (cGy) for `MU`.
// Sc is read at the equivalent square of the jaws at the isocentre, as the MU's own. Reads the
// factor globals the MU calculation of the same field has just set. Electron fields and fields
// without points are left alone.
void CalcDosePointDoses(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam, double MU);
