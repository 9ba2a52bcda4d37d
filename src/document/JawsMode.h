#pragma once

// The relation a field's jaws mode keeps between its jaws: symmetric jaws are equal in each pair
// (X1 = X2 and Y1 = Y2), asymmetric jaws are free. No control breaks it, but a patient file can
// give the symmetric mode with a pair that differs, or a mode that names no choice. Such jaws
// are shown as they were read, one by one as asymmetric jaws are, and what reads them is not
// valid until the user chooses the mode or sets the jaws: the MU would rest on jaws that the
// mode says are something else.

#include <QString>

class FieldRecord;

// The mode is symmetric and each pair is equal: the jaws are shown as a width and a length. A
// pair with a jaw the file lost counts as equal here: the lost jaw stops the MU by itself, and
// the width typed again sets both jaws of the pair.
bool JawsShownSymmetric(const FieldRecord &field);

// The mode is symmetric while a pair whose jaws the file both gave differs.
bool SymmetricModeWithUnequalJaws(const FieldRecord &field);

// The mode names a choice and the jaws keep its relation.
bool JawsModeHolds(const FieldRecord &field);

// The keys and values of each pair that differs under the symmetric mode, as read ("X1 1.0 cm,
// X2 11.0 cm", cm in the plane the jaws are defined in); empty when the relation holds.
QString UnequalSymmetricJawsText(const FieldRecord &field);
