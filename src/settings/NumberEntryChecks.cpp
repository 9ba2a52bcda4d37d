/*
 * Checks typed preference numbers: each reads the text with ReadWholeNumber; IsPosInteger also
 * requires the value to survive Int32 conversion unchanged.
 */
#include "settings/NumberEntryChecks.h"

#include "platform/NumberParse.h"

bool IsPosNumeric(const QString &text, double &value)
{
    return ReadWholeNumber(text, value) && value >= 0.0;
}

bool IsPosInteger(const QString &text, int32_t &value)
{
    double v = 0.0;
    const bool number = ReadWholeNumber(text, v);
    value = ToInt32(v);
    // A fraction or an out-of-range value changes in conversion, so the check fails.
    return number && v >= 0.0 && v == double(value);
}
