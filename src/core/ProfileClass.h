#pragma once

#include "core/GeometryValues.h"

#include <QColor>
#include <cstdint>
#include <vector>

// One measured off-axis profile of a beam at one depth.
class ProfileClass
{
public:
    // Depth of the profile below the surface (cm).
    double depth = 0.0;
    // The measured points: x the distance from the central axis (cm, never negative, as the
    // beam-data reader stores it), y the off-axis ratio there; in increasing x.
    std::vector<Point2D> data;
    // Number of points in data.
    int32_t numPoints = 0;
    // Position of the profile in its profile set's list.
    int32_t index = 0;
    // Colour in which the profile is drawn in the graphs.
    QColor rgb = QColor(0, 0, 0);

    // Resets depth, point count and colour (dark red); the points and index are kept.
    void Init();
};
