#pragma once

#include <QColor>
#include <initializer_list>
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

// Contrast ratio of two colours as the web's accessibility guidelines define it, from 1 (the
// same luminance) to 21 (black on white): (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter first.
double ContrastRatio(const QColor &a, const QColor &b);
// Text that must stay readable on paper and on screen needs a ratio of at least 4.5 : 1.
inline constexpr double kReadableContrast = 4.5;
// `colour` darkened, its hue and saturation kept, just enough to reach `minimum` against every
// colour of `backgrounds` (each at most as dark as the result can get); `colour` itself when it
// already does.
QColor ReadableOn(const QColor &colour, std::initializer_list<QColor> backgrounds,
                  double minimum = kReadableContrast);
