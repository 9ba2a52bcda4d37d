#pragma once

// The beam's rows over field size: phantom scatter Sp, collimator scatter Sc and the depth of
// maximum dose, each linear in the side of the square field (cm) over the field sizes of row 0
// of the PDD table, clamped at both ends; and the beam's largest field. While an
// OutOfDataScope is open, a field size outside row 0 of PDD is recorded as outside the "Sp
// table", "Sc table" or "Dmax table" of the beam (OutOfData.h).

#include "core/BeamClass.h"

#include <memory>

// Relative phantom-scatter factor Sp of a square field of side fieldSize (cm, in the plane
// where the scatter is produced: at the depth of the point). 1 without a beam or values.
double InterpolateSp(const std::shared_ptr<BeamClass> &beam, double fieldSize);

// Relative collimator-scatter factor Sc of a square field of side fieldSize (cm at the
// isocentre). 1 without a beam or values.
double InterpolateSc(const std::shared_ptr<BeamClass> &beam, double fieldSize);

// Depth of maximum dose (cm) of a square field of side fieldSize (cm at the surface). 1 cm
// without a beam or values.
double InterpolateDmax(const std::shared_ptr<BeamClass> &beam, double fieldSize);

// Largest field width (X) and length (Y) of the beam, cm at the isocentre; 40 cm for a missing
// beam and for a limit that is not greater than 0 (or not a number).
void GetMaxField(const std::shared_ptr<BeamClass> &beam, double &width, double &length);
