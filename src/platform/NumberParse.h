#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Reads a number the way the user typed it: leading blanks are skipped, then the longest
// numeric prefix is read (optional sign, digits, one point, optional exponent) in the C locale.
// Text without such a prefix reads as 0, so "12.5abc" is 12.5 and "1,5" is 1.
double Val(const QString &text);
double Val(QStringView text);

// The same reading, telling whether the text holds a number at all: true when a numeric
// prefix with at least one digit follows the leading blanks. `value` is Val(text) either way
// (0 when false), so a reader can check a cell and take its value in one pass.
bool ReadNumber(QStringView text, double &value);

// The one check that a text is a number: true when the whole text, blanks around it aside
// (spaces, TABs, line ends), is one finite number in the grammar Val reads, C locale ("12.5",
// "-3", "+.5", "1e3"; not "12.5abc", "1,5", "2e", "", "1e400"). `value` is the number read when
// the text has that form, also when it is too large to be finite (then the result is false),
// and 0 otherwise.
bool ReadWholeNumber(QStringView text, double &value);

// Converts to Int32 without undefined behaviour: rounds toward zero, saturates at the Int32
// limits, and maps NaN to 0.
int32_t ToInt32(double value);
