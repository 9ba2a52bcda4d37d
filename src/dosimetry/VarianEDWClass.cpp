/*
 * Sets the dynamic wedge's defaults until beam data bring a table: a 2 by 2 table size, the
 * 60-degree reference angle, the jaw limits, six energy names and the menu angles.
 */
#include "dosimetry/VarianEDWClass.h"

void VarianEDWClass::Init()
{
    numRows = 2;
    numColumns = 2;
    GSTTangle = 60.0;
    maxY1 = 20.0;
    maxY2 = 10.0;
    maxX1 = 20.0;
    maxX2 = 20.0;
    // Only grows the list, so entries 0 to 5 can be written below and any entries past them are
    // kept.
    if (beamNames.size() < 6)
        beamNames.resize(6);
    beamNames[0] = QStringLiteral("MV");
    beamNames[1] = QStringLiteral("4 MV");
    beamNames[2] = QStringLiteral("6 MV");
    beamNames[3] = QStringLiteral("10 MV");
    beamNames[4] = QStringLiteral("15 MV");
    beamNames[5] = QStringLiteral("20 MV");
    numMenuItems = 3;
    menuItems = {QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45"),
                 QStringLiteral("60")};
}
