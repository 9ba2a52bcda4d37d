#pragma once

#include "beamdata/KeyWordLines.h"
#include "platform/NumberParse.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

// The three conversions every keyword reader applies to a field: its text unchanged, its
// numeric value (Val: the number at the start of the text, 0 when there is none) and that
// value made a whole Int32 (toward zero, saturating). An absent keyword reads as the text "0".

inline QString KeyText(const QStringList &lines, const QString &keyWord, int32_t field)
{
    return GetKeyWordValue(lines, keyWord, field);
}

inline double KeyNumber(const QStringList &lines, const QString &keyWord, int32_t field)
{
    return GetKeyWordNumber(lines, keyWord, field);
}

inline int32_t KeyWhole(const QStringList &lines, const QString &keyWord, int32_t field)
{
    return ToInt32(GetKeyWordNumber(lines, keyWord, field));
}

// A numbered keyword: the stem followed directly by the number in decimal digits ("row12").
inline QString NumberedKey(const QString &stem, int32_t number)
{
    return stem + QString::number(number);
}

// A colour from fields first, first + 1 and first + 2 (red, green, blue); each component is
// made whole and held to 0..255, so a wrong number in the file gives a near colour, never an
// invalid one.
inline QColor KeyColor(const QStringList &lines, const QString &keyWord, int32_t first)
{
    auto component = [&](int32_t field) {
        return std::clamp(KeyWhole(lines, keyWord, field), 0, 255);
    };
    return QColor(component(first), component(first + 1), component(first + 2));
}

// The depth-dose type named by "beamDataType": 0 PDD, 1 TMR, 2 TAR (any letter case); any
// other text, or no line, 0.
int32_t ReadBeamDataType(const QStringList &lines);
