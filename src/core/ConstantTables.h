#pragma once

// Constant tables filled once at start-up: angles, sector directions, standard block shapes,
// beam-direction names and the version text. Used on the main thread only.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// ---- Constant tables ----
extern double gPi;  // the ten-digit literal 3.141592654, as the tables were computed with
extern double gD2R; // degrees to radians
extern double gSqrtPi;
// Sine and cosine of the 72 sector directions (sector i at 5*i degrees; sector 0 along +y,
// sector 18 along +x); indices 0..72, element 72 unused.
extern std::vector<double> gSinA;
extern std::vector<double> gCosA;
extern QString gVersion;
extern std::vector<QString> gStageCodes; // indices 0..4
extern std::vector<QString> gGenderStrg;
extern std::vector<int32_t> gLabelIncrements;
// Standard block shapes: element 0 the point count n, then n (x, y) pairs in field-normalised
// coordinates from -1 to +1 (the jaws of each axis).
extern std::vector<double> gStdBlock1, gStdBlock2, gStdBlock3, gStdBlock4, gStdBlock5, gStdBlock6,
    gStdBlock7, gStdBlock8;
// Beam-direction name by whole gantry angle 0..359 (index 360 unused), for the two gantry
// angle conventions.
extern std::vector<QString> gVarianHFAngles;
extern std::vector<QString> gIECHFAngles;
extern std::vector<QString> gOrientationStrg;
extern std::vector<QString> gFieldTopStrg;
extern std::vector<QString> gFieldBtmStrg;
