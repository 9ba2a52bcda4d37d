#pragma once
// The one mapping between the block editor's canvas pixels and cm in the isocentre plane. The
// field picture is drawn with it and every press, drag and pointer move is read back with it,
// so what the pointer is over is what the picture shows there.

#include <cstdint>
#include <memory>

class BeamClass;

struct BlockCanvasMapping
{
    int32_t centreH = 0;        // pixel column of the beam axis
    int32_t centreV = 0;        // pixel row of the beam axis
    double hPixelsPerCm = 10.0; // zoom x canvas width / the beam's largest field width
    double vPixelsPerCm = 10.0; // zoom x canvas height / the beam's largest field length

    // The mapping of a canvas of width x height pixels at `zoom` for `beam`; a largest field
    // that is not above 0 (or no beam) counts as 40 cm, a zoom that is not above 0 as 1.
    static BlockCanvasMapping For(int32_t width, int32_t height, double zoom,
                                  const std::shared_ptr<BeamClass> &beam);
    // The same from the largest field itself (cm at the isocentre, each 40 when not above 0).
    static BlockCanvasMapping ForLargestField(int32_t width, int32_t height, double zoom,
                                              double maxFieldWidth, double maxFieldLength);

    // Pixel to cm in the block frame (x toward X2, y toward Y1: down the canvas).
    double CmX(double column) const { return (column - centreH) / hPixelsPerCm; }
    double CmYDown(double row) const { return (row - centreV) / vPixelsPerCm; }
    // cm to pixel; y given toward Y1 (block vertices) or toward Y2 (points, prescription).
    int32_t Column(double x) const;
    int32_t RowDown(double yDown) const;
    int32_t RowUp(double yUp) const;
};
