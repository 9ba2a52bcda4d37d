#pragma once

#include <QString>
#include <cstdint>

// The plain-language summary of one field: four texts and their lengths, which the main
// window uses as the lengths of its four coloured runs.
class SummaryClass
{
public:
    QString line1;     // beam and field size, or the one sentence saying the set-up is incomplete
    QString setup;     // SAD or SSD, orientation, angles, where the field size is defined
    QString modifiers; // wedge, tray, miscellaneous modifier, dose rate, blocks
    QString Rx;        // prescription
    int32_t len1 = 0;
    int32_t lenSetup = 0;
    int32_t lenModifiers = 0;
    int32_t LenRx = 0;
    bool valid = false;

    // Empties the texts; the lengths keep their values until CalcLengths.
    void Init();
    // Lengths in characters (UTF-16 code units, as the text widgets count them).
    void CalcLengths();
};
