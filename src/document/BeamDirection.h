#pragma once

// The side a field's beam enters the patient, named as the set-up line, the sheet and a derived
// field label name it.

#include <QString>
#include <memory>

class BeamClass;
class FieldClass;

// The name of the side the field's beam enters the patient ("L", "RAO", ...) at its gantry angle
// (degrees, brought into 0..359) on the beam's angle scale, for the field's patient orientation:
// head first supine as the direction tables give it, head first prone half a turn round, feet
// first supine with left and right swapped, feet first prone with anterior and posterior swapped
// (another orientation as head first supine). Empty only when the table is missing.
QString BeamDirectionName(const FieldClass &field, const std::shared_ptr<BeamClass> &beam);
