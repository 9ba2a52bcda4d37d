/*
 * Reads the X and then the Y off-axis profile sets of a beam from a counted-block file, creating
 * either set when the beam lacks it. For each profile number from 1 to the set's numProfiles, it
 * finds the depth, point-count, distance and ratio lines by numbered keys. It then appends a new
 * profile and fills its points in file order. Each line is checked against the count that governs
 * it, so `file` notes short lines, not this code.
 */
#include "beamdata/OffAxisProfiles.h"

#include "beamdata/CountedBlocks.h"
#include "beamdata/KeyWordValues.h"
#include "core/BeamClass.h"

#include <cmath>

namespace {
void ReadProfileSet(OARClass &set, CountedBlockReader &file, const QString &prefix,
                    const QString &countKey)
{
    const QStringList &lines = file.Lines();
    for (int32_t k = 1; k <= set.numProfiles; ++k) {
        const QString s = QString::number(k);
        // Depth and point count: one number each, in field 2.
        const int32_t depthLine =
            file.Line(prefix + QStringLiteral("Depth") + s, 2, 2, countKey, set.numProfiles);
        const double depth = file.Number(depthLine, 2);
        const QColor color = KeyColor(lines, prefix + QStringLiteral("Color") + s, 2);
        const QString pointsKey = prefix + QStringLiteral("NumPoints") + s;
        const int32_t pointsLine = file.Line(pointsKey, 2, 2, countKey, set.numProfiles);
        // The count is made whole; it sets the last field, n + 1, expected on the distance and
        // ratio lines, and bounds the points loop.
        const int32_t n = ToInt32(file.Number(pointsLine, 2));
        auto profile = std::make_shared<ProfileClass>();
        set.profile.push_back(profile);
        // The index is the profile's position in set.profile, so profile 3 read into an empty set
        // gets index 2.
        profile->index = int32_t(set.profile.size()) - 1;
        profile->depth = depth;
        profile->numPoints = n;
        profile->rgb = color;
        // Each point's distance and value are cells of two lines, each found once, with a
        // value for every point from field 2 on.
        const int32_t distLine =
            file.Line(prefix + QStringLiteral("Dist") + s, 2, n + 1, pointsKey, n);
        // The ratios sit on the line keyed by the prefix and number alone, such as "xOAR3" for the
        // third X profile.
        const int32_t valueLine = file.Line(prefix + s, 2, n + 1, pointsKey, n);
        for (int32_t j = 1; j <= n; ++j) {
            const double d = file.Number(distLine, j + 1);
            const double r = file.Number(valueLine, j + 1);
            // The sign is dropped, so points read at -5 cm and at 5 cm both store x = 5.
            profile->data.push_back(Point2D{std::fabs(d), r});
        }
    }
}
} // namespace

void ReadOffAxisProfiles(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    if (!beam)
        return;
    if (!beam->XOAR)
        beam->XOAR = std::make_shared<OARClass>();
    if (!beam->YOAR)
        beam->YOAR = std::make_shared<OARClass>();
    ReadProfileSet(*beam->XOAR, file, QStringLiteral("xOAR"), QStringLiteral("numXOARProfiles"));
    ReadProfileSet(*beam->YOAR, file, QStringLiteral("yOAR"), QStringLiteral("numYOARprofiles"));
}
