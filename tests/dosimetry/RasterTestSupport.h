#pragma once
// A treatment unit "Unit" with one photon beam "6X" (isocentre 100 cm, largest field 40 x 40 cm,
// so the 800-pixel mask has 20 pixels per cm both ways) installed in gMachines and the current
// selection, and a photon field bound to it by name: SAD set-up at SSD 100 cm, jaws entered at
// the isocentre, 10 x 10 cm, no block, no dose points.

#include "TestBeams.h"

#include "core/BeamClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace rastertest {

class RasterTest : public ::testing::Test
{
protected:
    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<FieldClass> field;

    void SetUp() override
    {
        InitGlobals();
        beam = testbeams::MakeBeam();
        beam->name = "6X";
        beam->modality = 0;
        beam->index = 0;
        beam->isocenter = 100.0;
        beam->maxFieldWidth = 40.0;
        beam->maxFieldLength = 40.0;
        unit = std::make_shared<MachineClass>();
        unit->name = "Unit";
        unit->index = 0;
        unit->beam = {beam};
        gMachines = {unit};
        gSetup->pBeam = beam;
        field = std::make_shared<FieldClass>();
        field->block = std::make_shared<BlockClass>();
        field->block->Init();
        field->bufferWidth = 800;
        field->bufferHeight = 800;
        field->modality = 0;
        field->machineName = "Unit";
        field->beamName = {"6X", "none", QString()};
        field->fsMode = 0;
        field->setupMode = 0;
        field->SSD = 100.0;
        field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
        field->zoom = 1.0;
        field->bufferDirty = true;
    }

    void TearDown() override
    {
        gMachines.clear();
        gSetup->pBeam.reset();
        gCalcDosePointRadii = false;
    }

    // Sets the block outline; (x, y) in cm at the isocentre, y growing toward the Y1 jaw.
    void SetBlock(const std::vector<std::pair<double, double>> &points)
    {
        BlockClass &block = *field->block;
        block.x.clear();
        block.y.clear();
        for (const auto &p : points) {
            block.x.push_back(p.first);
            block.y.push_back(p.second);
        }
        block.numPoints = int32_t(points.size());
    }

    // A regular polygon of `sides` vertices on a circle of `radius` cm round (cx, cy).
    void SetCircularBlock(double cx, double cy, double radius, int sides = 180)
    {
        std::vector<std::pair<double, double>> points;
        for (int k = 0; k < sides; ++k) {
            const double a = 2.0 * M_PI * k / sides;
            points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        SetBlock(points);
    }

    std::shared_ptr<DosePointClass> AddDosePoint(double x, double y)
    {
        auto point = std::make_shared<DosePointClass>();
        point->x = x;
        point->y = y;
        point->SSD = field->SSD;
        point->calcDepth = field->calcDepth;
        point->physDepth = field->physDepth;
        field->dosePoint.push_back(point);
        field->numDosePoints = int32_t(field->dosePoint.size());
        return point;
    }
};

} // namespace rastertest
