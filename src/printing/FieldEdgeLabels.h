#pragma once

#include "document/FieldClipboard.h"

// The labels of a field diagram's four edges, so that the reader of a beam's-eye view knows how
// it lies on the patient: beam-direction names a quarter turn either side of the gantry on the
// left and right edges, superior or inferior on the top and bottom edges. Pure functions of the
// field (and the beam's gantry-angle convention); nothing is stored.

#include <QString>
#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;

// LimitAngle (the field clipboard's) brings an angle into 0 to 359 so that it can index the
// 360-entry direction tables.

// Beam-direction name of the diagram's right (left) edge: the field's gantry angle a quarter
// turn back (forward), mirrored for a patient lying feet toward the gantry, looked up in the
// beam's convention (the IEC table for convention 1, otherwise the other one; a null beam takes
// the other one). An orientation outside the table is taken as head first, supine.
QString GetFieldRightLabel(const FieldClass &field, const std::shared_ptr<BeamClass> &beam);
QString GetFieldLeftLabel(const FieldClass &field, const std::shared_ptr<BeamClass> &beam);
// "S" or "I" (head or feet toward the gantry), "_" for the orientation "other", one blank for
// orientation 5; "?" for an orientation no table entry describes.
QString GetFieldTopLabel(const FieldClass &field);
QString GetFieldBottomLabel(const FieldClass &field);

// Offset of the jaw opening's centre from the beam axis, cm at the isocentre, for the jaws X1,
// X2, Y1, Y2 given as distances from the axis (positive when open past it): cx = (X2 - X1) / 2,
// positive toward X2; cy = (Y1 - Y2) / 2, in a frame whose y grows downward (Y2 drawn on top).
void CalcFieldCentrum(double X1, double X2, double Y1, double Y2, double &cx, double &cy);
