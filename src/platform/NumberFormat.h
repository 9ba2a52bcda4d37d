#pragma once

#include <QString>

// Formats a number with a display mask, in the C locale, the way every screen and sheet of
// Tarsel shows numbers:
//   '#'  a digit shown only when significant
//   '0'  a digit always shown
//   '.'  the decimal point
//   ','  groups the integer digits by thousands
//   '-'  where the minus sign of a negative number stands
//   '+'  where the sign stands, '+' for a positive number
// Other characters are copied as they stand. Rounding is half away from zero on the decimal
// value the number reads as ("2.675" rounds to 2.68). A negative number always shows its minus
// sign, even when the mask has none: a dose document never hides a sign. Every finite number
// shows all its integer digits, however large (1e300 with "###" gives 301 digits), and a
// number too small for the mask's places rounds to zero. A value that is not a number shows
// "NaN" and an infinite one "INF" (with its sign, "-INF") where the digits would stand, the
// mask's other characters kept: never a made-up number.
QString FormatNumber(double value, const QString &mask);

// `mask` (ending in its digits) with decimals added, up to six in all, until the number it
// shows reads back as `value`: a value the user typed or a file gave is shown with every digit
// it was given (16.3001 through "-##.0" with "-##.0000", 25 with "-##.0" as it stands), never
// rounded to look like another (16.3, the limit it was held at). A value with more digits than
// that is shown with six decimals.
QString MaskShowingValue(double value, const QString &mask);
