// A block takes the MLC's transmission only from a unit with an MLC. The sample cobalt unit has
// none (hasMLC 0): its file's MLCTrans 0.000 is no measurement, so a block that would take it (a
// patient file's MLC shape, block.mode 1, or a drawn block of the material "MLC") makes the MU
// red, naming the MLC and the way out, and marks the dose of a point under the block. A drawn
// Cerrobend block on that unit, and an MLC shape on the linac, are computed as before.
//
// The field: 10 x 10 cm at the isocentre, SSD 80, 200 cGy at 10 cm, an opening of 6 x 6 cm drawn
// inside it; dose points at (0, 0), open, and (4, 0), under the block, 5 cm deep.

#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/CalcMU.h"
#include "support/FirstFieldCase.h"
#include "support/TestWorld.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

class MLCOfUnit : public SampleWorldTest
{
};

TEST_F(MLCOfUnit, ABlockTakingTheMLCOfAUnitWithoutOneIsRed)
{
    struct Case
    {
        const char *what;
        const char *unit;
        const char *beam;
        int32_t mode;
        const char *material;
        bool enabled;
        const char *cause; // empty: valid
    };
    const Case cases[] = {
        {"a file's MLC shape on the cobalt unit", "Sample Cobalt", "Co-60", BlockClass::kShapeMLC,
         "Cerrobend", true,
         "The block is an MLC shape (block.mode 1), but the unit \"Sample Cobalt\" has no MLC: "
         "its beam data give no MLC transmission for the doses under the leaves. Choose \"Draw "
         "manually\" in the block editor and OK to keep the outline as a drawn block of "
         "Cerrobend 7.5 cm, or choose a unit with an MLC."},
        {"a drawn block of the MLC's material on the cobalt unit", "Sample Cobalt", "Co-60",
         BlockClass::kShapeDrawn, "MLC", true,
         "The block material \"MLC\" (block.name) is the MLC's, but the unit \"Sample Cobalt\" "
         "has no MLC: its beam data give no MLC transmission for the doses under the block. "
         "Choose another block material, or a unit with an MLC."},
        {"a drawn Cerrobend block on the cobalt unit", "Sample Cobalt", "Co-60",
         BlockClass::kShapeDrawn, "Cerrobend", true, ""},
        // Unticked, the block blocks nothing, so no dose reads a transmission.
        {"an MLC shape not in use on the cobalt unit", "Sample Cobalt", "Co-60",
         BlockClass::kShapeMLC, "Cerrobend", false, ""},
        {"an MLC shape on the linac", "Sample Linac", "6 MV", BlockClass::kShapeMLC, "Cerrobend",
         true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto field = PutSixMVCaseField([&c](FieldClass &f) {
            f.machineName = QLatin1String(c.unit);
            f.beamName[0] = QLatin1String(c.beam);
            f.SSD = 80.0;
        });
        DrawCerrobendOutline(*field, {-3, 3, 3, -3}, {-3, -3, 3, 3});
        field->block->mode = c.mode;
        field->block->name = QLatin1String(c.material);
        field->block->enable = c.enabled;
        // The outline counts as drawn before: the user's choice of the irregular field stands.
        field->block->drawnPoints = field->block->numPoints;
        for (const double x : {0.0, 4.0}) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(int32_t(field->dosePoint.size()));
            point->x = x;
            point->y = 0.0;
            point->SSD = field->SSD;
            point->calcDepth = point->physDepth = 5.0;
            field->dosePoint.push_back(point);
        }
        field->numDosePoints = 2;
        field->dosePointIndex = 0;
        const FieldResult result = CalculateFirstField();
        const QString cause = QLatin1String(c.cause);
        const QString warnings = result.warnings.join('\n');
        const bool red = !cause.isEmpty();
        EXPECT_EQ(result.valid, !red) << warnings.toStdString();
        if (red)
            EXPECT_TRUE(warnings.contains(cause)) << warnings.toStdString();
        EXPECT_GT(result.MU, 0.0);
        ASSERT_EQ(field->dosePoint.size(), 2u);
        EXPECT_TRUE(field->dosePoint[0]->outOfData.isEmpty());
        const bool underBlockSaid = field->dosePoint[1]->outOfData.join(' ').contains(
            QStringLiteral("has no MLC: its beam data give no MLC transmission, on which the "
                           "dose under the block rests."));
        EXPECT_EQ(underBlockSaid, red && c.enabled);
    }
}

// The way out an MLC shape on the cobalt unit is told is one that works: "Draw manually" and OK
// keep the stored material and thickness, so the sentence names what must be chosen after it
// when they make no block of their own (a drawn block of "MLC" is red again on this unit).
TEST_F(MLCOfUnit, TheWayOutOfAnMLCShapeOnAUnitWithoutOneNamesWhatMustBeChosen)
{
    struct Case
    {
        const char *material;
        double thickness; // cm
        const char *wayOut;
    };
    const Case cases[] = {
        {"Cerrobend", 7.5,
         "Choose \"Draw manually\" in the block editor and OK to keep the outline as a drawn "
         "block of Cerrobend 7.5 cm, or choose a unit with an MLC."},
        {"MLC", 7.5,
         "Choose \"Draw manually\" in the block editor and OK, then a block material for the "
         "outline (its stored material \"MLC\" is the MLC's), or choose a unit with an MLC."},
        // The material chosen then keeps the stored thickness: 0 cm is named too.
        {"mlc", 0.0,
         "Choose \"Draw manually\" in the block editor and OK, then a block material for the "
         "outline and a thickness from 0.1 to 20 cm (its stored material \"mlc\" is the MLC's, "
         "its stored thickness 0.0 cm), or choose a unit with an MLC."},
        // A drawn block of air blocks nothing: its points would read 0, in air.
        {"Air", 7.5,
         "Choose \"Draw manually\" in the block editor and OK, then a block material for the "
         "outline (its stored material \"Air\" blocks nothing), or choose a unit with an MLC."},
        {"air", 0.0,
         "Choose \"Draw manually\" in the block editor and OK, then a block material for the "
         "outline and a thickness from 0.1 to 20 cm (its stored material \"air\" blocks "
         "nothing, its stored thickness 0.0 cm), or choose a unit with an MLC."},
        {"Tungsten", 5.0,
         "Choose \"Draw manually\" in the block editor and OK, then a block material for the "
         "outline (its stored material \"Tungsten\" is unknown), or choose a unit with an MLC."},
        {"Cerrobend", 0.0,
         "Choose \"Draw manually\" in the block editor and OK, then a thickness of the "
         "Cerrobend block from 0.1 to 20 cm (its stored thickness is 0.0 cm), or choose a unit "
         "with an MLC."},
        {"Lead", 25.0,
         "Choose \"Draw manually\" in the block editor and OK, then a thickness of the Lead "
         "block from 0.1 to 20 cm (its stored thickness is 25.0 cm), or choose a unit with an "
         "MLC."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.material);
        auto field = PutSixMVCaseField([](FieldClass &f) {
            f.machineName = QStringLiteral("Sample Cobalt");
            f.beamName[0] = QStringLiteral("Co-60");
            f.SSD = 80.0;
        });
        DrawCerrobendOutline(*field, {-3, 3, 3, -3}, {-3, -3, 3, 3});
        field->block->mode = BlockClass::kShapeMLC;
        field->block->name = QLatin1String(c.material);
        field->block->thickness = c.thickness;
        field->block->drawnPoints = field->block->numPoints;
        const FieldResult result = CalculateFirstField();
        const QString warnings = result.warnings.join('\n');
        EXPECT_FALSE(result.valid);
        EXPECT_TRUE(warnings.contains(QLatin1String(c.wayOut))) << warnings.toStdString();
    }
}

} // namespace
