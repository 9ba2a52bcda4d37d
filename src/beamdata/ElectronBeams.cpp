#include "beamdata/ElectronBeams.h"

#include "beamdata/BeamModifiers.h"
#include "beamdata/CountedBlocks.h"
#include "beamdata/KeyWordValues.h"
#include "core/BeamClass.h"

#include <algorithm>
#include <cmath>

void AddNewElectronBeam(const std::shared_ptr<BeamClass> &beam, CountedBlockReader &file)
{
    if (!beam)
        return;
    const QStringList &lines = file.Lines();
    beam->virtualSAD = KeyNumber(lines, QStringLiteral("virtualSAD"), 2);
    beam->Ep0 = KeyNumber(lines, QStringLiteral("Ep0"), 2);
    // Radius for lateral scatter equilibrium (cm); a negative energy has no real root and gives
    // 0 rather than a NaN that would spread into the displays.
    beam->EReq = beam->Ep0 > 0 ? 0.88 * std::sqrt(beam->Ep0) : 0.0;
    beam->E0 = KeyNumber(lines, QStringLiteral("E0"), 2);
    beam->Rp = KeyNumber(lines, QStringLiteral("Rp"), 2);

    // Cutouts: name, factor, shape word, width and length (cm); the picture may be left out.
    beam->numMisc = KeyWhole(lines, QStringLiteral("numCutouts"), 2);
    for (int32_t i = 1; i <= beam->numMisc; ++i) {
        const int32_t line = file.Line(NumberedKey(QStringLiteral("cutout"), i), 2, 6,
                                       QStringLiteral("numCutouts"), beam->numMisc);
        // The width and length go in as texts; they must be numbers all the same.
        file.Number(line, 5);
        file.Number(line, 6);
        AddNewModifier(beam, ModifierClass::kCutout, file.Text(line, 2), file.Text(line, 7),
                       file.Number(line, 3), file.Text(line, 4), file.Text(line, 5),
                       file.Text(line, 6));
    }

    beam->numRates = KeyWhole(lines, QStringLiteral("numRates"), 2);
    for (int32_t i = 1; i <= beam->numRates; ++i) {
        const int32_t line = file.Line(NumberedKey(QStringLiteral("rate"), i), 2, 4,
                                       QStringLiteral("numRates"), beam->numRates);
        AddNewRate(beam, file.Text(line, 2), file.Number(line, 3), file.Number(line, 4));
    }

    beam->numCones = KeyWhole(lines, QStringLiteral("numCones"), 2);
    beam->numRows = KeyWhole(lines, QStringLiteral("numRows"), 2);
    beam->dataType = ReadBeamDataType(lines);
    beam->numGaps = KeyWhole(lines, QStringLiteral("numSSDs"), 2);

    // The cone lines and the depth and SSD rows hold one column per cone from field 3 on: each
    // line is found once. Every cone needs its name; the other cone lines may be left out (a
    // value the file does not give reads 0), but a line that is there must reach every cone.
    const int32_t cones = beam->numCones;
    const int32_t lastConeField = cones + 2;
    const QString conesKey = QStringLiteral("numCones");
    const int32_t nameLine =
        file.Line(QStringLiteral("coneName"), 3, lastConeField, conesKey, cones);
    auto coneLine = [&](const char *key) {
        return file.OptionalLine(QString::fromLatin1(key), 3, lastConeField);
    };
    const int32_t widthLine = coneLine("coneWidth");
    const int32_t lengthLine = coneLine("coneLength");
    const int32_t fieldXLine = coneLine("coneFieldX");
    const int32_t fieldYLine = coneLine("coneFieldY");
    const int32_t dmaxLine = coneLine("coneDmax");
    const int32_t factorLine = coneLine("coneFactor");
    // A depth or SSD row holds its depth or SSD in field 2 and then a value for every cone; a
    // beam without cones reads none of them.
    auto tableLines = [&](const QString &stem, const QString &countKey, int32_t count) {
        std::vector<int32_t> found;
        found.reserve(size_t(std::max(count, 0)));
        for (int32_t k = 1; k <= count; ++k)
            found.push_back(cones > 0
                                ? file.Line(NumberedKey(stem, k), 2, lastConeField, countKey, count)
                                : FindKeyWordLine(lines, NumberedKey(stem, k)));
        return found;
    };
    const std::vector<int32_t> rowLines =
        tableLines(QStringLiteral("row"), QStringLiteral("numRows"), beam->numRows);
    const std::vector<int32_t> ssdLines =
        tableLines(QStringLiteral("ssd"), QStringLiteral("numSSDs"), beam->numGaps);

    for (int32_t c = 1; c <= cones; ++c) {
        auto cone = std::make_shared<ConeClass>();
        beam->cone.push_back(cone);
        cone->Init();
        cone->index = int32_t(beam->cone.size()) - 1;
        cone->numDepths = beam->numRows;
        const int32_t field = c + 2;
        cone->name = file.Text(nameLine, field);
        cone->width = file.Number(widthLine, field);
        cone->length = file.Number(lengthLine, field);
        cone->xField = file.Number(fieldXLine, field);
        cone->yField = file.Number(fieldYLine, field);
        cone->Dmax = file.Number(dmaxLine, field);
        cone->factor = file.Number(factorLine, field);
        for (const int32_t line : rowLines) {
            cone->depth.push_back(file.Number(line, 2));
            cone->PDD.push_back(file.Number(line, field));
        }
        cone->numSSDs = beam->numGaps;
        for (const int32_t line : ssdLines) {
            cone->SSD.push_back(file.Number(line, 2));
            cone->SSDFactor.push_back(file.Number(line, field));
        }
    }
}
