// The edge labels of a field diagram, worked out by hand from the direction tables:
// convention 0 names 0 "PA", 1-89 "LPO", 90 "L", 91-179 "LAO", 180 "AP", 181-269 "RAO",
// 270 "R", 271-359 "RPO"; convention 1 (IEC) names 0 "AP", 1-89 "LAO", 90 "L", 91-179 "LPO",
// 180 "PA", 181-269 "RPO", 270 "R", 271-359 "RAO".

#include "printing/FieldEdgeLabels.h"
#include "core/BeamClass.h"
#include "core/Globals.h"
#include "document/FieldClass.h"

#include <gtest/gtest.h>

namespace {

struct LabelCase
{
    int gantry;
    int orientation;
    int convention; // -1: no beam
    const char *right;
    const char *left;
    const char *top;
    const char *bottom;
};

// Working: right = limit(g - 90), left = limit(g + 90) for orientation 0 (and the unknown
// ones); g -/+ 270 for 1; 360 - limit(g -/+ 90) for 2, 360 - limit(g -/+ 270) for 3, 360 read
// as 0.
const LabelCase kLabelCases[] = {
    // g 0, head first supine: right 270 "R", left 90 "L".
    {0, 0, 0, "R", "L", "S", "I"},
    {0, 0, 1, "R", "L", "S", "I"},
    // g 0, feet first supine: right 360 - 270 = 90 "L", left 360 - 90 = 270 "R".
    {0, 2, 0, "L", "R", "I", "S"},
    // g 90, feet first supine: right 360 - 0 = 360, read as 0: "PA" / "AP"; left 360 - 180.
    {90, 2, 0, "PA", "AP", "I", "S"},
    {90, 2, 1, "AP", "PA", "I", "S"},
    // g 90, head first supine: right 0, left 180.
    {90, 0, 0, "PA", "AP", "S", "I"},
    {90, 0, 1, "AP", "PA", "S", "I"},
    // g 45, head first prone: right limit(-225) = 135 "LAO", left limit(315) = 315 "RPO".
    {45, 1, 0, "LAO", "RPO", "S", "I"},
    // g 45, feet first prone: right 360 - 135 = 225 "RAO", left 360 - 315 = 45 "LPO".
    {45, 3, 0, "RAO", "LPO", "I", "S"},
    // Orientation "other" and 5: the sides as head first supine.
    {0, 4, 0, "R", "L", "_", "_"},
    {0, 5, 0, "R", "L", " ", " "},
    // No beam: convention 0. g 180: right 90 "L", left 270 "R".
    {180, 0, -1, "L", "R", "S", "I"},
    // A damaged orientation: sides as head first, top and bottom marked unknown.
    {0, 9, 0, "R", "L", "?", "?"},
    // Angles outside one turn index the table after LimitAngle: g 450 = 90.
    {450, 0, 0, "PA", "AP", "S", "I"},
    {-90, 0, 0, "AP", "PA", "S", "I"},
};

class FieldEdgeLabels : public ::testing::Test
{
protected:
    void SetUp() override { InitGlobals(); }
};

TEST_F(FieldEdgeLabels, LabelsFollowGantryOrientationAndConvention)
{
    for (const LabelCase &c : kLabelCases) {
        FieldClass field;
        field.gantryAngle = c.gantry;
        field.patientOrientation = c.orientation;
        std::shared_ptr<BeamClass> beam;
        if (c.convention >= 0) {
            beam = std::make_shared<BeamClass>();
            beam->gantryConfig = c.convention;
        }
        SCOPED_TRACE(testing::Message() << "gantry " << c.gantry << " orientation " << c.orientation
                                        << " convention " << c.convention);
        EXPECT_EQ(GetFieldRightLabel(field, beam), QString::fromUtf8(c.right));
        EXPECT_EQ(GetFieldLeftLabel(field, beam), QString::fromUtf8(c.left));
        EXPECT_EQ(GetFieldTopLabel(field), QString::fromUtf8(c.top));
        EXPECT_EQ(GetFieldBottomLabel(field), QString::fromUtf8(c.bottom));
    }
}

TEST_F(FieldEdgeLabels, LimitAngleBringsAnyAngleIntoOneTurn)
{
    const std::pair<int64_t, int32_t> cases[] = {{-90, 270}, {360, 0},   {725, 5},
                                                 {-1, 359},  {359, 359}, {720, 0},
                                                 {0, 0},     {-720, 0},  {2147483647LL, 127}};
    // 2147483647 = 5965232 x 360 + 127.
    for (const auto &[angle, limited] : cases)
        EXPECT_EQ(LimitAngle(angle), limited) << angle;
}

TEST_F(FieldEdgeLabels, FieldCentreIsTheOpeningsOffsetFromTheAxis)
{
    struct Case
    {
        double X1, X2, Y1, Y2, cx, cy;
    };
    // cx = (X2 - X1) / 2, cy = (Y1 - Y2) / 2.
    const Case cases[] = {
        {10, 10, 5, 5, 0, 0}, {4, 10, 5, 5, 3, 0}, {5, 5, 2, 8, 0, -3}, {-2, 8, 6, 0, 5, 3}};
    for (const Case &c : cases) {
        double cx = 99, cy = 99;
        CalcFieldCentrum(c.X1, c.X2, c.Y1, c.Y2, cx, cy);
        EXPECT_DOUBLE_EQ(cx, c.cx);
        EXPECT_DOUBLE_EQ(cy, c.cy);
    }
}

} // namespace
