#pragma once

#include <QColor>
#include <vector>

// The colour palette. InitColors (run by InitGlobals) gives every colour its value; nothing
// changes them afterwards. Several colours share a value but each stays a colour of its own.

extern QColor gGraphLineC, gPaleBrassC, gBlackC, gDarkerGrayC, gDarkGrayC, gDarkGreenC, gDarkBlueC,
    gMediumGrayC, gLightGrayC, gBrightGrayC, gVeryPaleGrayC, gWhiteC, gPalePinkC, gPaleBlueC,
    gPaleGreenC, gRedC, gOrangeC, gYellowC, gGreenC, gCyanC, gBlueC, gVioletC, gBeigeC, gBrightRedC,
    gBrightGreenC, gMajorLine, gMinorLine, gBrightBlueC, gSkyBlueC, gBlockBlueC, gMediumGreenC,
    gLavenderC, gPurpleC, gBrownC, gChocolateC, gGantryC, gCouchC, gConeC;

// Shades used to draw wedges, indices 0..32 (element 32 is never set).
extern std::vector<QColor> gBrassC;

// Background colour of a field by its index 0..15, and its text colour; indices 0..16.
extern QColor gCourse0Color, gCourse1Color, gCourse2Color, gCourse3Color, gCourse4Color,
    gCourse5Color, gCourse6Color, gCourse7Color, gCourse8Color, gCourse9Color, gCourse10Color,
    gCourse11Color, gCourse12Color, gCourse13Color, gCourse14Color, gCourse15Color;
extern std::vector<QColor> gCourseColor;
extern std::vector<QColor> gCourseTextColor;

void InitColors();
