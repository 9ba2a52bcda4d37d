/*
 * Sets up the program's fixed palette and measures text contrast. InitColors assigns every named
 * colour, the brass shades and the per-index field background and text colours. It must run before
 * any of them is read, since until then the QColor globals hold default-constructed values and the
 * vectors hold black. Luminance and ContrastRatio compare two colours, and ReadableOn darkens a
 * colour step by step until ReadableOnAll finds it meets the minimum ratio against every
 * background given.
 */
#include "core/Colors.h"

#include <algorithm>
#include <cmath>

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
    // Each shade is one step darker in all three channels: i = 0 gives (255, 255, 224) and i = 31
    // gives (224, 224, 193). Element 32 is not written and keeps the black it was built with.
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
    // These copy values assigned above, so they must stay after gBrightGrayC and gMediumGrayC are
    // set; placed earlier, they would copy default QColors.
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

    // Built only after all sixteen course colours are assigned. The vectors hold copies, so a
    // later change to a gCourseNColor would not reach gCourseColor.
    const QColor courses[16] = {gCourse0Color,  gCourse1Color,  gCourse2Color,  gCourse3Color,
                                gCourse4Color,  gCourse5Color,  gCourse6Color,  gCourse7Color,
                                gCourse8Color,  gCourse9Color,  gCourse10Color, gCourse11Color,
                                gCourse12Color, gCourse13Color, gCourse14Color, gCourse15Color};
    // Dark backgrounds carry white text.
    const bool whiteText[16] = {false, false, false, false, false, false, false, true,
                                false, false, false, true,  true,  true,  true,  true};
    // Only indices 0..15 are filled, so element 16 of both vectors keeps its black from the
    // declaration. The text colours rely on gWhiteC and gBlackC, which are set earlier in this
    // function.
    for (size_t i = 0; i < 16; ++i) {
        gCourseColor[i] = courses[i];
        gCourseTextColor[i] = whiteText[i] ? gWhiteC : gBlackC;
    }
}

namespace {

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(const QColor &c)
{
    // Undoes the sRGB transfer curve on a channel in 0..1, using a linear segment near black and a
    // power curve above it. Because the three weights add up to 1, the sum is 0 for black and 1
    // for white.
    auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// An empty list of backgrounds passes, so ReadableOn then returns the colour unchanged.
bool ReadableOnAll(const QColor &colour, std::initializer_list<QColor> backgrounds, double minimum)
{
    for (const QColor &background : backgrounds)
        if (ContrastRatio(colour, background) < minimum)
            return false;
    return true;
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter luminance always goes on top, so argument order does not matter. Black on white
    // gives (1 + 0.05) / (0 + 0.05) = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &colour, std::initializer_list<QColor> backgrounds, double minimum)
{
    if (ReadableOnAll(colour, backgrounds, minimum))
        return colour;
    // Lightness down in small steps, hue and saturation held: the text keeps its colour's
    // meaning (red for a warning, green for the set-up) and only gets darker.
    float h = 0, s = 0, l = 0, a = 1;
    colour.getHslF(&h, &s, &l, &a);
    QColor darker = colour;
    for (int step = 1; step <= 100; ++step) {
        // Lightness falls by one hundredth of its start value per step: from l = 0.6, step 10
        // gives 0.54. Step 100 reaches 0, which HSL renders as black whatever the hue.
        const float lightness = std::max(0.0f, l - l * float(step) / 100.0f);
        darker = QColor::fromHslF(h, s, lightness, a).toRgb();
        if (ReadableOnAll(darker, backgrounds, minimum))
            return darker;
    }
    // Reached only when even black misses the minimum; the caller then gets black rather than the
    // original colour.
    return darker;
}
