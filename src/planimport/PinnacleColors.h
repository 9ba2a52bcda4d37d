#pragma once

#include <QColor>
#include <QString>

// The colour of a planning-system colour name: the first of the words red, green, sky, blue,
// yellow, orange, brown, lavender, violet, purple, black, white found anywhere in the name
// (letter case ignored, also inside a longer word) decides; black when none is found.
// So "SkyBlue" is sky blue, "OrangeRed" red and "ForestGreen" green.
QColor GetPinnacleColor(const QString &name);
