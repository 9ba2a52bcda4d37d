#include "core/Colors.h"

QColor gGraphLineC, gPaleBrassC, gBlackC, gDarkerGrayC, gDarkGrayC, gDarkGreenC, gDarkBlueC,
    gMediumGrayC, gLightGrayC, gBrightGrayC, gVeryPaleGrayC, gWhiteC, gPalePinkC, gPaleBlueC,
    gPaleGreenC, gRedC, gOrangeC, gYellowC, gGreenC, gCyanC, gBlueC, gVioletC, gBeigeC, gBrightRedC,
    gBrightGreenC, gMajorLine, gMinorLine, gBrightBlueC, gSkyBlueC, gBlockBlueC, gMediumGreenC,
    gLavenderC, gPurpleC, gBrownC, gChocolateC, gGantryC, gCouchC, gConeC;

// Declared shapes exist from program start with black elements.
std::vector<QColor> gBrassC(33, QColor(0, 0, 0));

QColor gCourse0Color, gCourse1Color, gCourse2Color, gCourse3Color, gCourse4Color, gCourse5Color,
    gCourse6Color, gCourse7Color, gCourse8Color, gCourse9Color, gCourse10Color, gCourse11Color,
    gCourse12Color, gCourse13Color, gCourse14Color, gCourse15Color;
std::vector<QColor> gCourseColor(17, QColor(0, 0, 0));
std::vector<QColor> gCourseTextColor(17, QColor(0, 0, 0));

void InitColors()
{
    gGraphLineC = QColor(144, 144, 144);
    gPaleBrassC = QColor(255, 255, 224);
    for (int i = 0; i <= 31; ++i)
        gBrassC[size_t(i)] = QColor(255 - i, 255 - i, 224 - i);

    gBlackC = QColor(0, 0, 0);
    gDarkerGrayC = QColor(32, 32, 32);
    gDarkGrayC = QColor(64, 64, 64);
    gDarkGreenC = QColor(0, 128, 0);
    gDarkBlueC = QColor(0, 0, 128);
    gMediumGrayC = QColor(128, 128, 128);
    gLightGrayC = QColor(192, 192, 192);
    gBrightGrayC = QColor(224, 224, 224);
    gVeryPaleGrayC = QColor(248, 248, 248);
    gWhiteC = QColor(255, 255, 255);
    gPalePinkC = QColor(255, 240, 240);
    gPaleBlueC = QColor(224, 240, 255);
    gPaleGreenC = QColor(240, 255, 240);
    gRedC = QColor(255, 0, 0);
    gOrangeC = QColor(255, 127, 0);
    gYellowC = QColor(255, 255, 0);
    gGreenC = QColor(128, 255, 128);
    gCyanC = QColor(0, 255, 255);
    gBlueC = QColor(96, 150, 255);
    gVioletC = QColor(255, 128, 255);
    gBeigeC = QColor(255, 250, 220);
    gBrightRedC = QColor(255, 64, 64);
    gBrightGreenC = QColor(64, 255, 64);
    gMajorLine = QColor(224, 224, 224);
    gMinorLine = QColor(240, 240, 240);
    gBrightBlueC = QColor(64, 64, 255);
    gSkyBlueC = QColor(128, 128, 255);
    gBlockBlueC = QColor(224, 224, 255);
    gMediumGreenC = QColor(128, 255, 128);
    gLavenderC = QColor(255, 128, 255);
    gPurpleC = QColor(128, 32, 128);
    gBrownC = QColor(128, 128, 32);
    gChocolateC = QColor(64, 64, 16);
    gGantryC = gBrightGrayC;
    gCouchC = gMediumGrayC;
    gConeC = gMediumGrayC;

    gCourse0Color = QColor(255, 255, 224);
    gCourse1Color = QColor(216, 255, 216);
    gCourse2Color = QColor(212, 255, 255);
    gCourse3Color = QColor(192, 224, 255);
    gCourse4Color = QColor(240, 200, 240);
    gCourse5Color = QColor(219, 181, 136);
    gCourse6Color = QColor(255, 200, 200);
    gCourse7Color = QColor(100, 0, 0);
    gCourse8Color = QColor(255, 200, 100);
    gCourse9Color = QColor(255, 128, 0);
    gCourse10Color = QColor(255, 255, 0);
    gCourse11Color = QColor(0, 80, 0);
    gCourse12Color = QColor(32, 64, 128);
    gCourse13Color = QColor(0, 0, 80);
    gCourse14Color = QColor(80, 0, 80);
    gCourse15Color = QColor(140, 70, 35);

    const QColor courses[16] = {gCourse0Color,  gCourse1Color,  gCourse2Color,  gCourse3Color,
                                gCourse4Color,  gCourse5Color,  gCourse6Color,  gCourse7Color,
                                gCourse8Color,  gCourse9Color,  gCourse10Color, gCourse11Color,
                                gCourse12Color, gCourse13Color, gCourse14Color, gCourse15Color};
    // Dark backgrounds carry white text.
    const bool whiteText[16] = {false, false, false, false, false, false, false, true,
                                false, false, false, true,  true,  true,  true,  true};
    for (size_t i = 0; i < 16; ++i) {
        gCourseColor[i] = courses[i];
        gCourseTextColor[i] = whiteText[i] ? gWhiteC : gBlackC;
    }
}
