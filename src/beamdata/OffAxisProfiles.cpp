#include "beamdata/OffAxisProfiles.h"

#include "beamdata/KeyWordValues.h"
#include "core/BeamClass.h"

#include <cmath>

namespace {
void ReadProfileSet(OARClass &set, const QStringList &lines, const QString &prefix)
{
    for (int32_t k = 1; k <= set.numProfiles; ++k) {
        const QString s = QString::number(k);
        const double depth = KeyNumber(lines, prefix + QStringLiteral("Depth") + s, 2);
        const QColor color = KeyColor(lines, prefix + QStringLiteral("Color") + s, 2);
        const int32_t n = KeyWhole(lines, prefix + QStringLiteral("NumPoints") + s, 2);
        auto profile = std::make_shared<ProfileClass>();
        set.profile.push_back(profile);
        profile->index = int32_t(set.profile.size()) - 1;
        profile->depth = depth;
        profile->numPoints = n;
        profile->rgb = color;
        // Each point's distance and value are cells of two lines, each found once.
        const int32_t distLine = FindKeyWordLine(lines, prefix + QStringLiteral("Dist") + s);
        const int32_t valueLine = FindKeyWordLine(lines, prefix + s);
        for (int32_t j = 1; j <= n; ++j) {
            const double d = GetKeyWordLineNumber(lines, distLine, j + 1);
            const double r = GetKeyWordLineNumber(lines, valueLine, j + 1);
            profile->data.push_back(Point2D{std::fabs(d), r});
        }
    }
}
} // namespace

void ReadOffAxisProfiles(const std::shared_ptr<BeamClass> &beam, const QStringList &lines)
{
    if (!beam)
        return;
    if (!beam->XOAR)
        beam->XOAR = std::make_shared<OARClass>();
    if (!beam->YOAR)
        beam->YOAR = std::make_shared<OARClass>();
    ReadProfileSet(*beam->XOAR, lines, QStringLiteral("xOAR"));
    ReadProfileSet(*beam->YOAR, lines, QStringLiteral("yOAR"));
}
