#include "beamdata/ElectronBeams.h"

#include "beamdata/BeamModifiers.h"
#include "beamdata/KeyWordValues.h"
#include "core/BeamClass.h"

#include <cmath>

void AddNewElectronBeam(const std::shared_ptr<BeamClass> &beam, const QStringList &lines)
{
    if (!beam)
        return;
    beam->virtualSAD = KeyNumber(lines, QStringLiteral("virtualSAD"), 2);
    beam->Ep0 = KeyNumber(lines, QStringLiteral("Ep0"), 2);
    // Radius for lateral scatter equilibrium (cm); a negative energy has no real root and gives
    // 0 rather than a NaN that would spread into the displays.
    beam->EReq = beam->Ep0 > 0 ? 0.88 * std::sqrt(beam->Ep0) : 0.0;
    beam->E0 = KeyNumber(lines, QStringLiteral("E0"), 2);
    beam->Rp = KeyNumber(lines, QStringLiteral("Rp"), 2);

    beam->numMisc = KeyWhole(lines, QStringLiteral("numCutouts"), 2);
    for (int32_t i = 1; i <= beam->numMisc; ++i) {
        const QString key = NumberedKey(QStringLiteral("cutout"), i);
        AddNewModifier(beam, ModifierClass::kCutout, KeyText(lines, key, 2), KeyText(lines, key, 7),
                       KeyNumber(lines, key, 3), KeyText(lines, key, 4), KeyText(lines, key, 5),
                       KeyText(lines, key, 6));
    }

    beam->numRates = KeyWhole(lines, QStringLiteral("numRates"), 2);
    for (int32_t i = 1; i <= beam->numRates; ++i) {
        const QString key = NumberedKey(QStringLiteral("rate"), i);
        AddNewRate(beam, KeyText(lines, key, 2), KeyNumber(lines, key, 3),
                   KeyNumber(lines, key, 4));
    }

    beam->numCones = KeyWhole(lines, QStringLiteral("numCones"), 2);
    beam->numRows = KeyWhole(lines, QStringLiteral("numRows"), 2);
    beam->dataType = ReadBeamDataType(lines);
    beam->numGaps = KeyWhole(lines, QStringLiteral("numSSDs"), 2);

    // The depth and SSD rows hold one column per cone: each row's line is found once.
    const std::vector<int32_t> rowLines =
        NumberedKeyLines(lines, QStringLiteral("row"), beam->numRows);
    const std::vector<int32_t> ssdLines =
        NumberedKeyLines(lines, QStringLiteral("ssd"), beam->numGaps);

    for (int32_t c = 1; c <= beam->numCones; ++c) {
        auto cone = std::make_shared<ConeClass>();
        beam->cone.push_back(cone);
        cone->Init();
        cone->index = int32_t(beam->cone.size()) - 1;
        cone->numDepths = beam->numRows;
        const int32_t field = c + 2;
        cone->name = KeyText(lines, QStringLiteral("coneName"), field);
        cone->width = KeyNumber(lines, QStringLiteral("coneWidth"), field);
        cone->length = KeyNumber(lines, QStringLiteral("coneLength"), field);
        cone->xField = KeyNumber(lines, QStringLiteral("coneFieldX"), field);
        cone->yField = KeyNumber(lines, QStringLiteral("coneFieldY"), field);
        cone->Dmax = KeyNumber(lines, QStringLiteral("coneDmax"), field);
        cone->factor = KeyNumber(lines, QStringLiteral("coneFactor"), field);
        for (const int32_t line : rowLines) {
            cone->depth.push_back(GetKeyWordLineNumber(lines, line, 2));
            cone->PDD.push_back(GetKeyWordLineNumber(lines, line, field));
        }
        cone->numSSDs = beam->numGaps;
        for (const int32_t line : ssdLines) {
            cone->SSD.push_back(GetKeyWordLineNumber(lines, line, 2));
            cone->SSDFactor.push_back(GetKeyWordLineNumber(lines, line, field));
        }
    }
}
