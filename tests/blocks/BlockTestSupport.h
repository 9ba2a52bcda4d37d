#pragma once
// A field with jaws entered at the isocentre and a fresh block, and a beam whose isocentre is
// 100 cm, whose largest field is 40 cm wide and 30 cm long and whose jaws may travel from -10
// to +20 cm, for the block geometry and canvas tests.

#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace blocktest {

inline std::shared_ptr<BeamClass> MakeBeam40x30()
{
    auto beam = std::make_shared<BeamClass>();
    beam->Init();
    beam->isocenter = 100.0;
    beam->maxFieldWidth = 40.0;
    beam->maxFieldLength = 30.0;
    beam->X1upperLimit = beam->X2upperLimit = beam->Y1upperLimit = beam->Y2upperLimit = 20.0;
    beam->X1lowerLimit = beam->X2lowerLimit = beam->Y1lowerLimit = beam->Y2lowerLimit = -10.0;
    return beam;
}

// Jaws X1, X2, Y1, Y2 in cm, asymmetric, at the isocentre.
inline std::shared_ptr<FieldClass> MakeField(double x1, double x2, double y1, double y2)
{
    auto field = std::make_shared<FieldClass>();
    field->block = std::make_shared<BlockClass>();
    field->block->Init();
    field->fsMode = FieldClass::kFSAtIsocenter;
    field->jawsMode = FieldClass::kJawsAsymmetric;
    field->SSD = 100.0;
    field->X1 = x1;
    field->X2 = x2;
    field->Y1 = y1;
    field->Y2 = y2;
    field->zoom = 1.0;
    field->dosePointIndex = -1;
    return field;
}

inline void SetPolygon(BlockClass &block, const std::vector<std::pair<double, double>> &points)
{
    block.x.clear();
    block.y.clear();
    for (const auto &[x, y] : points) {
        block.x.push_back(x);
        block.y.push_back(y);
    }
    block.numPoints = int32_t(points.size());
}

inline std::shared_ptr<DosePointClass> AddDosePoint(FieldClass &field, double x, double yUp)
{
    auto point = std::make_shared<DosePointClass>();
    point->x = x;
    point->y = yUp;
    field.dosePoint.push_back(point);
    field.numDosePoints = int32_t(field.dosePoint.size());
    return point;
}

// The editing globals start clear in every test.
class EditingStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitGlobals();
        ResetEditFlags();
    }
    void TearDown() override { ResetEditFlags(); }
};

} // namespace blocktest
