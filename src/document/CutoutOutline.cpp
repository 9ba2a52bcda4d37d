/*
 * Maps a standard electron cutout's key to a shape and builds that shape's polygon into a block.
 * It also tests whether a block's polygon is still that outline, by building the outline afresh in
 * a scratch block and matching vertices one to one.
 */
#include "document/CutoutOutline.h"

#include "document/BlockClass.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

CutoutShape CutoutShapeOfKey(const QString &key)
{
    const auto is = [&](const char *word) {
        return key.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (is("circle"))
        return CutoutShape::Circle;
    if (is("oval"))
        return CutoutShape::Oval;
    if (is("rectangle") || is("rect") || is("square"))
        return CutoutShape::Rectangle;
    return CutoutShape::None;
}

void BuildCutoutBlock(BlockClass &block, CutoutShape shape)
{
    // A point every 15 degrees outlines a circle or ellipse closely enough for its area.
    constexpr int kRoundPoints = 24;
    std::vector<double> x, y;
    const double hx = block.ovalX / 2.0, hy = block.ovalY / 2.0; // half sizes, cm at isocentre
    switch (shape) {
    case CutoutShape::None:
        return;
    case CutoutShape::Circle:
    case CutoutShape::Oval: {
        // A circle uses the half width for both radii, so ovalY plays no part: ovalX 6 gives 24
        // points at radius 3.
        const double ry = shape == CutoutShape::Circle ? hx : hy;
        for (int k = 0; k < kRoundPoints; ++k) {
            const double a = qDegreesToRadians(15.0 * k);
            x.push_back(hx * std::cos(a));
            y.push_back(ry * std::sin(a));
        }
        break;
    }
    case CutoutShape::Rectangle:
        // ovalX 10, ovalY 6 gives (-5,-3), (5,-3), (5,3), (-5,3).
        x = {-hx, hx, hx, -hx};
        y = {-hy, -hy, hy, hy};
        break;
    }
    block.x = x;
    block.y = y;
    block.numPoints = int32_t(x.size());
    block.fileName.clear();
    block.blockType = 0;
    block.mode = BlockClass::kShapeDrawn;
}

bool BlockHoldsCutoutOutline(const BlockClass &block, CutoutShape shape, double width,
                             double length)
{
    if (shape == CutoutShape::None)
        return true;
    BlockClass cutout;
    cutout.ovalX = width;
    cutout.ovalY = length;
    BuildCutoutBlock(cutout, shape);
    // The usable vertex count is the smallest of numPoints (a negative count taken as 0) and both
    // coordinate lists, so a short list is never read past its end.
    const size_t n =
        std::min({size_t(std::max(block.numPoints, 0)), block.x.size(), block.y.size()});
    if (n != cutout.x.size())
        return false;
    // Each of the cutout's vertices matched by a vertex of the block not matched before.
    std::vector<bool> used(n, false);
    for (size_t i = 0; i < cutout.x.size(); ++i) {
        bool found = false;
        for (size_t j = 0; j < n && !found; ++j) {
            // A block vertex already matched is skipped, so two cutout vertices cannot claim the
            // same block vertex; with equal counts every block vertex ends up matched exactly
            // once.
            if (used[j] || std::abs(block.x[j] - cutout.x[i]) > kCutoutOutlineTolerance ||
                std::abs(block.y[j] - cutout.y[i]) > kCutoutOutlineTolerance)
                continue;
            used[j] = true;
            found = true;
        }
        if (!found)
            return false;
    }
    return true;
}
