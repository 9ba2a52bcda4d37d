#pragma once

// The isodose picture: a field's dose matrix drawn into an off-screen picture, outside any paint
// event, as a white ground with, each under its own switch, a grey wash of the doses, a 1 cm
// grid and the lines of the enabled isodose levels. The window's canvas copies the picture.
//
// Geometry (pixels, x right, y down): scale s = picture width / 40 pixels per cm on both axes;
// a point (X, Y) cm of the matrix's plane (Y up) lies at column originColumn + s X and row
// originRow - s Y. The origin is (Int(width / 2), 0) in the depth planes (depth 0 on the top
// row), (Int(width / 2), Int(height / 2)) in the beam's-eye view, (0, 0) for any other plane.
// The grid is centred on the picture whatever the plane.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FieldClass;

struct IsodoseLevel
{
    double value = 0.0; // fraction of the matrix's MaxDose
    bool enable = false;
    QColor colour;
    bool operator==(const IsodoseLevel &) const = default;
};
using IsodoseLevels = std::array<IsodoseLevel, 13>;

struct IsodoseDisplay
{
    bool grid = true;       // gPlotGrid
    bool intensity = false; // gPlotIntensity
    bool lines = true;      // gPlotIsodoseLines
    double isocentre = 0.0; // cm, the beam's source-to-axis distance; 0 leaves the depth planes'
                            // field edges out
    bool operator==(const IsodoseDisplay &) const = default;
};

// Drawing origin (the pixel of X = 0, Y = 0) of a plane on a picture of this size.
QPoint IsodoseOrigin(int32_t plotMode, int width, int height);

// Repaints the whole picture: white; without a field nothing more. Then the wash (switch on,
// matrix valid, MaxDose > 0), the grid (switch on, whether or not the matrix is valid) and the
// lines (switch on, matrix valid, MaxDose > 0), each over the ones before; then the field's
// edges as its raster has them (dark blue) and the grid's scale in cm at the left and bottom
// edges. Antialiasing off, one-pixel lines.
void DrawIsodosePicture(QImage &picture, const std::shared_ptr<FieldClass> &field,
                        const IsodoseLevels &levels, const IsodoseDisplay &display);

// Everything DrawIsodosePicture reads, by value: two equal inputs draw the same picture, so a
// picture drawn from equal inputs need not be drawn again. The field's mask is known by its
// serial (QImage::cacheKey), which changes with every write to the mask; the matrix is kept
// only where the picture draws it (wash or lines switched on, matrix valid).
struct IsodosePictureInputs
{
    QSize size;
    bool field = false;
    int32_t plotMode = 0;
    bool drawable = false; // matrix valid, MaxDose positive and finite
    double MaxDose = 0.0;  // cGy
    int32_t matrixH = 0;
    int32_t matrixV = 0;
    std::vector<double> XMatrix; // cm
    std::vector<double> YMatrix; // cm
    std::vector<std::vector<double>> DoseMatrix;
    qint64 maskSerial = 0; // 0 without a mask
    int32_t hc = 0, vc = 0;
    double hFactor = 0.0, vFactor = 0.0; // mask pixels per cm at the isocentre
    double SSD = 0.0;                    // cm
    IsodoseLevels levels;
    IsodoseDisplay display;
    bool operator==(const IsodosePictureInputs &) const = default;
};
IsodosePictureInputs IsodosePictureInputsOf(const QImage &picture,
                                            const std::shared_ptr<FieldClass> &field,
                                            const IsodoseLevels &levels,
                                            const IsodoseDisplay &display);

// The open pixels (gWhiteC) of a field mask that have a pixel that is not open on one of their
// four sides (beyond the picture counts as not open): the field's edges in the beam's-eye
// view, row by row from the top, each row from left to right, as mask pixels (h, v).
std::vector<QPoint> MaskEdgePixels(const QImage &mask);
