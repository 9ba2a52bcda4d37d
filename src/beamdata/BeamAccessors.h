#pragma once

// One property of a beam that may be absent, with a fixed fallback, so that callers need no
// test of their own; the beam's own labels of its jaws and wedge orientations, with the
// user's preferred labels standing in when there is no beam; and the clamp of a point to the
// beam's largest field.

#include "core/BeamClass.h"

#include <QString>
#include <cstdint>
#include <memory>

// Gantry-angle naming convention of the beam: 0 the convention the beam file calls "Varian",
// 1 IEC. 0 without a beam.
int32_t GetBeamGantryConfig(const std::shared_ptr<BeamClass> &beam);
// Source-to-isocentre distance (cm). 100 without a beam.
double GetBeamIsocenter(const std::shared_ptr<BeamClass> &beam);
// The beam's unit has a multileaf collimator. True without a beam.
bool GetBeamHasMLC(const std::shared_ptr<BeamClass> &beam);
// Kind of the unit's MLC leaf files. Empty without a beam.
QString GetBeamMLCFileType(const std::shared_ptr<BeamClass> &beam);

// Labels of the jaws, the jaw pairs and the wedge orientations 0 to 3 (heel toward X1, X2, Y1,
// Y2). With a beam its own label, even when that label is empty; without a beam the
// preference of the same name ("X1", "X2", "Y1", "Y2", "X", "Y", "Left", "Right", "In", "Out"
// when there is no preference record).
QString GetJawX1name(const std::shared_ptr<BeamClass> &beam);
QString GetJawX2name(const std::shared_ptr<BeamClass> &beam);
QString GetJawY1name(const std::shared_ptr<BeamClass> &beam);
QString GetJawY2name(const std::shared_ptr<BeamClass> &beam);
QString GetJawXname(const std::shared_ptr<BeamClass> &beam);
QString GetJawYname(const std::shared_ptr<BeamClass> &beam);
QString GetWedgeX1name(const std::shared_ptr<BeamClass> &beam);
QString GetWedgeX2name(const std::shared_ptr<BeamClass> &beam);
QString GetWedgeY1name(const std::shared_ptr<BeamClass> &beam);
QString GetWedgeY2name(const std::shared_ptr<BeamClass> &beam);

// Keeps the point (x, y) (cm at the isocentre) inside the beam's largest field: x within
// +-maxFieldWidth / 2, y within +-maxFieldLength / 2. The upper bound is applied first, so with
// a negative width or length the lower bound wins. Without a beam the point is left as it is.
void ClipToMaxField(const std::shared_ptr<BeamClass> &beam, double &x, double &y);
