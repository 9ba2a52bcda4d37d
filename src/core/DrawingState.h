#pragma once

// Pictures shared between the drawings and their windows, the drawing position of the
// prescription point, and the isodose plot options. Used on the main thread only.

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

// ---- Pictures and drawing positions ----
extern std::shared_ptr<QImage> gMachinePicture; // set-up picture of the current field, 80 x 80
extern std::shared_ptr<QImage> gGapPicture;
extern std::shared_ptr<QImage> gIsodosePicture;
extern int32_t gcx; // pixel position of the prescription point in the field drawing being made
extern int32_t gcy;

// ---- Isodose plot options ----
extern bool gPlotGrid;
extern bool gPlotIntensity;
extern bool gPlotIsodoseLines;
