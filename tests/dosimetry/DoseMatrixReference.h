#pragma once

// The dose matrix evaluated the straightforward way, node by node, for checking the engine's
// fast path: every node, with nothing skipped, cached or carried from one node to the next, is
// a fresh dose point placed on the node, its rays cast across the whole picture (CalcDPRadii
// without the shared reach) and its dose from CalcPointDose. Used by the tests and by the
// benchmark, which fails itself on a mismatch.
//
// Reads the MU and the factor globals as the field's own CalcMU left them: call it right after
// CalcDoseMatrix on the same field.

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/Conversions.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/ModifierClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/SectorCrossings.h"
#include "dosimetry/WedgeFactors.h"

#include <cmath>
#include <memory>
#include <optional>

namespace dosematrixref {

// Dose (cGy) of node (i, j) of the field's present grid (XMatrix, YMatrix, plotMode).
inline double ReferenceNodeDose(const std::shared_ptr<FieldClass> &field,
                                const std::shared_ptr<MachineClass> &machine,
                                const std::shared_ptr<BeamClass> &beam, int32_t i, int32_t j,
                                std::optional<double> thickEndFactor = std::nullopt)
{
    const double iso = GetBeamIsocenter(beam);
    // The factors every node shares, from the field's own calculation, as the matrix takes them.
    PointDoseField shared =
        PointDoseFieldFor(field, beam, field->MU, CalcMU(field, machine, beam).factors);
    const int32_t w = GetWedgeIndex(beam, field->wedgeName);
    if (thickEndFactor && w >= 0) {
        auto wedgeBeam = std::make_shared<BeamClass>(*beam);
        auto wedge = std::make_shared<ModifierClass>(*beam->modifiers[size_t(w)]);
        wedge->thickEndfactor = *thickEndFactor;
        wedgeBeam->modifiers[size_t(w)] = wedge;
        shared.wedgeBeam = wedgeBeam;
    }

    auto p = std::make_shared<DosePointClass>();
    p->Init(-1);
    p->SSD = field->SSD;
    const double X = field->XMatrix[size_t(i)];
    const double Y = field->YMatrix[size_t(j)];
    const bool bev = field->plotMode == kPlotBEV;
    // The beam's-eye view lies at the prescription point's depths; a depth plane's row is the
    // node's depth.
    if (bev)
        PrescriptionDepths(field, beam, p->physDepth, p->calcDepth);
    else
        p->physDepth = p->calcDepth = -Y;
    const double distance = p->SSD + DepthBelowEntrySurface(*field, p->physDepth); // cm
    if (!(distance > 0.0))
        return 0.0;
    const double k = iso / distance;
    if (bev) {
        p->x = k * X;
        p->y = k * Y;
    } else if (field->plotMode == kPlotCrossPlane) {
        p->x = k * X;
        p->y = 0.0;
    } else {
        p->x = 0.0;
        p->y = k * X;
    }
    CalcDPRadii(*field->buffer, field, p);
    const double dose = CalcPointDose(field, beam, shared, p, PointIntegration::Fresh);
    return dose > 0.0 && std::isfinite(dose) ? dose : 0.0;
}

// The largest relative difference between the field's matrix and the reference over the whole
// grid (an absolute difference where the reference is 0, which must then be 0 exactly).
inline double LargestMismatch(const std::shared_ptr<FieldClass> &field,
                              const std::shared_ptr<MachineClass> &machine,
                              const std::shared_ptr<BeamClass> &beam,
                              std::optional<double> thickEndFactor = std::nullopt)
{
    double worst = 0.0;
    for (int32_t j = 0; j <= field->matrixV; ++j) {
        for (int32_t i = 0; i <= field->matrixH; ++i) {
            const double ref = ReferenceNodeDose(field, machine, beam, i, j, thickEndFactor);
            const double got = field->DoseMatrix[size_t(i)][size_t(j)];
            const double diff =
                ref == 0.0 ? (got == 0.0 ? 0.0 : HUGE_VAL) : std::abs(got - ref) / std::abs(ref);
            worst = std::max(worst, std::isnan(diff) ? 1e300 : diff);
        }
    }
    return worst;
}

} // namespace dosematrixref

namespace dosematrixref {

// The blocked 20 x 20 cm field of bench/BlockedFieldBench.cpp: a 6 MV-like beam with smooth
// synthetic tables, SSD 90 cm, jaws 10/10/10/10 cm at the isocentre and a Cerrobend block
// covering an 8 x 8 cm corner, on the unit "Unit" installed as the only unit.
struct BlockedField
{
    std::shared_ptr<BeamClass> beam;
    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<FieldClass> field;
};

inline std::vector<std::vector<double>> SyntheticTable(const std::vector<double> &sizes,
                                                       const std::vector<double> &depths,
                                                       double base, double perCm)
{
    std::vector<std::vector<double>> table;
    std::vector<double> heading{0.0};
    heading.insert(heading.end(), sizes.begin(), sizes.end());
    table.push_back(heading);
    for (double d : depths) {
        std::vector<double> row{d};
        for (double s : sizes)
            row.push_back((base + perCm * s) * std::exp(-0.04 * d));
        table.push_back(row);
    }
    return table;
}

inline BlockedField MakeBlockedField()
{
    BlockedField b;
    b.beam = std::make_shared<BeamClass>();
    BeamClass &beam = *b.beam;
    beam.Init();
    beam.name = "6X";
    beam.isocenter = 100.0;
    beam.maxFieldWidth = beam.maxFieldLength = 40.0;
    beam.calibfactor = 1.0;
    beam.refSp = 1.03;
    beam.refFieldSize = 10.0;
    const std::vector<double> sizes{0, 4, 8, 12, 16, 20, 30, 40};
    const std::vector<double> depths{0, 1.5, 5, 10, 15, 20, 30};
    beam.TAR = SyntheticTable(sizes, depths, 0.9, 0.004);
    beam.TMR = SyntheticTable(sizes, depths, 0.9, 0.003);
    beam.PDD = SyntheticTable(sizes, depths, 90.0, 0.3);
    beam.SAR = SyntheticTable({0, 2, 4, 6, 8, 10, 15, 20}, depths, 0.0, 0.01);
    beam.EqCircle = {0, 0, 2, 4, 6, 8, 10, 15, 20};
    beam.BSF = {0, 1.0, 1.01, 1.02, 1.03, 1.035, 1.04, 1.05, 1.055};
    b.unit = std::make_shared<MachineClass>();
    b.unit->name = "Unit";
    b.unit->beam = {b.beam};
    gMachines = {b.unit};

    b.field = std::make_shared<FieldClass>();
    FieldClass &field = *b.field;
    field.block = std::make_shared<BlockClass>();
    field.block->Init();
    field.bufferWidth = field.bufferHeight = 800;
    field.machineName = "Unit";
    field.beamName = {"6X", "none", QString()};
    field.SSD = 90.0;
    field.X1 = field.X2 = field.Y1 = field.Y2 = 10.0;
    field.calcDepth = field.physDepth = 10.0;
    field.RxDose = 200.0;
    field.userFactor = 1.0;
    // The 20 x 20 opening less an 8 x 8 cm corner.
    field.block->x = {-10, 10, 10, 2, 2, -10};
    field.block->y = {-10, -10, 2, 2, 10, 10};
    field.block->numPoints = 6;
    field.block->enable = true;
    field.block->effFieldMode = 1;
    field.block->name = "Cerrobend";
    field.block->thickness = 7.5;
    field.bufferDirty = true;
    return b;
}

} // namespace dosematrixref
