#pragma once

// Keeps the four collimator jaws of a field inside the limits of its beam and stops the two
// jaws of the pair the user has just changed from crossing. Called by the jaw arrows, the
// main window's field-size timer and the block editor's jaw drag.

#include "core/JawCode.h"

#include <cstdint>
#include <memory>

class BeamClass;
class FieldClass;

// Corrects the field's jaws X1, X2, Y1, Y2 in place; true when no jaw was changed.
//
// The limits are the beam's, carried to the plane of the field's jaws (JawLimitsOf,
// document/JawLimits.h); a jaw that passes one takes it.
//
// 1. Every jaw, in the order X1, X2, Y1, Y2, first takes its upper limit when it lies above it,
//    then its lower limit when it lies below it (a jaw equal to a limit stays).
// 2. jawCode names the jaw just edited (a JawCode; any other value names none). When
//    that jaw's pair has crossed (sum below 0), its partner moves to meet it (partner = minus
//    the edited jaw), closing the pair at the edited jaw's position.
//    Symmetric jaws (jawsMode 0, each pair equal) move together instead: a pair left unequal
//    by step 1 takes the tighter (smaller) of its two values, a negative value becomes 0 (a
//    closed pair), and each jaw is held in its limits again. Jaws that the symmetric mode does
//    not hold when the call begins (JawsShownSymmetric) are corrected as asymmetric jaws are.
// 3. The moved partner is held inside its limits; when that leaves the pair still crossed, the
//    edited jaw moves to meet the partner, also held inside its own limits. No jaw is ever left
//    outside its limits.
//
// Without a field or a beam nothing changes (true).
bool ValidateFieldSize(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, int32_t jawCode);
