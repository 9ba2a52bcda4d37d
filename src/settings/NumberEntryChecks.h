#pragma once

#include <QString>
#include <cstdint>

// Checks of a text typed into a numeric field of the preferences window. The text counts as a
// number only when ReadWholeNumber accepts it: the whole of it (blanks around it aside) is one
// finite number. Zero passes both checks.

// True when the text is a number and not negative. value is set to the number read, also when
// it is negative; to 0 when the text is not a number.
bool IsPosNumeric(const QString &text, double &value);

// True when the text is a whole number, not negative, within the Int32 range. value is set to
// the number read, rounded toward zero and saturated at the Int32 limits, also when the check
// fails; to 0 when the text is not a number.
bool IsPosInteger(const QString &text, int32_t &value);
