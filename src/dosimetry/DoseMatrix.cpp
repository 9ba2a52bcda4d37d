#include "dosimetry/DoseMatrix.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/Conversions.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/ModifierClass.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/SectorCrossings.h"
#include "dosimetry/WedgeFactors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

DoseMatrixGrid DoseMatrixGridFor(int32_t plotMode, bool hiRes)
{
    const double step = hiRes ? kFineMatrixStep : kCoarseMatrixStep;
    const auto across = int32_t(std::lround(2.0 * kMatrixHalfWidth / step));
    switch (plotMode) {
    case kPlotCrossPlane:
    case kPlotInPlane:
        return {across, int32_t(std::lround(kMatrixMaxDepth / step)), step};
    case kPlotBEV:
        return {across, across, step};
    default:
        return {};
    }
}

bool SetDoseMatrixAxes(FieldClass &field, int32_t plotMode, bool hiRes)
{
    const DoseMatrixGrid grid = DoseMatrixGridFor(plotMode, hiRes);
    if (grid.step <= 0.0 || size_t(std::max(grid.matrixH, grid.matrixV)) >= field.XMatrix.size() ||
        size_t(grid.matrixV) >= field.YMatrix.size())
        return false;
    field.matrixH = grid.matrixH;
    field.matrixV = grid.matrixV;
    double x = -kMatrixHalfWidth;
    for (int32_t i = 0; i <= grid.matrixH; ++i) {
        field.XMatrix[size_t(i)] = x;
        x += grid.step;
    }
    // Depth planes: rows are depths 0, step, ..., stored as minus the depth (y grows upward).
    // Beam's-eye view: row 0 is the Y2 side, +20 cm.
    const bool bev = plotMode == kPlotBEV;
    double y = bev ? kMatrixHalfWidth : 0.0;
    for (int32_t j = 0; j <= grid.matrixV; ++j) {
        field.YMatrix[size_t(j)] = y;
        y -= grid.step;
    }
    return true;
}

namespace {

// What every node of one computation shares.
struct MatrixContext
{
    std::shared_ptr<FieldClass> field;
    std::shared_ptr<BeamClass> beam;
    // The field's MU, Sc and block transmission, and the beam the wedge factor reads (the
    // field's beam, or a copy of it whose physical wedge carries the thick-end factor typed in
    // the isodose window).
    PointDoseField shared;
    const QImage *mask = nullptr;
    // Made from the mask once for all nodes: the mask does not change while they are computed.
    const SameColourReach *reach = nullptr;
    double iso = 100.0; // cm
};

// The dose (cGy) of one node, the working point already at its depth and SSD; x, y cm at the
// isocentre. The node is a dose point of the field, computed by the dose points' own routine:
// beyond the jaws too, where the scatter of the field reaches it.
double NodeDose(const MatrixContext &c, const std::shared_ptr<DosePointClass> &point, double x,
                double y)
{
    DosePointClass &p = *point;
    p.x = x;
    p.y = y;
    CalcDPRadii(*c.mask, c.field, point, c.reach);
    const double dose = CalcPointDose(c.field, c.beam, c.shared, point, PointIntegration::Fresh);
    // Negative, NaN and infinite doses are no dose.
    return dose > 0.0 && std::isfinite(dose) ? dose : 0.0;
}

std::shared_ptr<BeamClass> BeamForWedge(const std::shared_ptr<FieldClass> &field,
                                        const std::shared_ptr<BeamClass> &beam,
                                        const std::optional<double> &thickEndFactor)
{
    if (!thickEndFactor)
        return beam;
    const int32_t index = GetWedgeIndex(beam, field->wedgeName);
    if (index < 0 || size_t(index) >= beam->modifiers.size() || !beam->modifiers[size_t(index)])
        return beam;
    auto copy = std::make_shared<BeamClass>(*beam);
    auto wedge = std::make_shared<ModifierClass>(*beam->modifiers[size_t(index)]);
    wedge->thickEndfactor = *thickEndFactor;
    copy->modifiers[size_t(index)] = wedge;
    return copy;
}

bool KeepGoing(const DoseMatrixOptions &options, int32_t row, int32_t rows)
{
    return !options.progress || options.progress(row, rows);
}

} // namespace

DoseMatrixOutcome CalcDoseMatrix(const std::shared_ptr<FieldClass> &field,
                                 const std::shared_ptr<MachineClass> &machine,
                                 const std::shared_ptr<BeamClass> &beam,
                                 const DoseMatrixOptions &options)
{
    if (!field || !machine || !beam)
        return DoseMatrixOutcome::Refused;
    // The dose-point model is a photon model; an electron field has no matrix.
    if (field->modality != FieldClass::kModalityPhoton)
        return DoseMatrixOutcome::Refused;
    const int32_t plotMode = field->plotMode;
    const DoseMatrixGrid grid = DoseMatrixGridFor(plotMode, field->matrixHiRes);
    if (grid.step <= 0.0)
        return DoseMatrixOutcome::Refused;
    if (!field->buffer)
        field->bufferDirty = true;
    // This field's MU and factors: every node reads both. CalcMU first brings the whole raster
    // up to date (mask, prescription rays, blocked percentage) when it is out of date;
    // repainting the mask alone would leave the MU on stale crossings.
    const FieldResult result = CalcAndStoreMU(field, machine, beam);
    ValidateFieldPicture(field);
    if (!field->buffer || field->bufferDirty)
        return DoseMatrixOutcome::Refused;
    field->DoseMatrixValid = false;

    MatrixContext c;
    c.field = field;
    c.beam = beam;
    c.shared = PointDoseFieldFor(field, beam, result.MU, result.factors);
    c.shared.wedgeBeam = BeamForWedge(field, beam, options.thickEndFactor);
    // The nodes see the field as it is counted (the jaws alone under a block not counted).
    QImage countedScratch;
    c.mask = &CountedMask(field, countedScratch);
    c.iso = GetBeamIsocenter(beam);

    const SameColourReach reach(*c.mask, *field);
    c.reach = &reach;

    SetDoseMatrixAxes(*field, plotMode, field->matrixHiRes);
    const int32_t rows = field->matrixV + 1;
    auto point = std::make_shared<DosePointClass>();
    point->Init(-1);
    point->SSD = field->SSD;
    field->MaxDose = 0.0;
    auto &dose = field->DoseMatrix;

    if (plotMode == kPlotBEV) {
        // The plane of the prescription point, with its two depths as the MU takes them: the
        // calculation depth for the table look-ups, the physical depth for where the plane lies,
        // so the node there gets what a dose point at the prescription point gets.
        PrescriptionDepths(field, beam, point->physDepth, point->calcDepth);
        // cm from the source to the plane, the bolus included on an SSD set-up
        const double distance = point->SSD + DepthBelowEntrySurface(*field, point->physDepth);
        const double k = distance > 0.0 ? c.iso / distance : 0.0;
        for (int32_t j = 0; j <= field->matrixV; ++j) {
            if (!KeepGoing(options, j, rows))
                return DoseMatrixOutcome::Stopped;
            const double y = k * field->YMatrix[size_t(j)];
            for (int32_t i = 0; i <= field->matrixH; ++i) {
                const double x = k * field->XMatrix[size_t(i)];
                double value = 0.0;
                // Every node, beyond the jaws too: the field's scatter reaches it as it reaches
                // a dose point there.
                if (distance > 0.0)
                    value = NodeDose(c, point, x, y);
                dose[size_t(i)][size_t(j)] = value;
                field->MaxDose = std::max(field->MaxDose, value);
            }
        }
    } else {
        for (int32_t j = 0; j <= field->matrixV; ++j) {
            if (!KeepGoing(options, j, rows))
                return DoseMatrixOutcome::Stopped;
            const double depth = -field->YMatrix[size_t(j)];
            point->physDepth = point->calcDepth = depth;
            const double distance = point->SSD + DepthBelowEntrySurface(*field, depth);
            const double k = distance > 0.0 ? c.iso / distance : 0.0;
            for (int32_t i = 0; i <= field->matrixH; ++i) {
                const double offAxis = k * field->XMatrix[size_t(i)];
                double value = 0.0;
                if (distance > 0.0)
                    value = plotMode == kPlotCrossPlane ? NodeDose(c, point, offAxis, 0.0)
                                                        : NodeDose(c, point, 0.0, offAxis);
                dose[size_t(i)][size_t(j)] = value;
                field->MaxDose = std::max(field->MaxDose, value);
            }
        }
    }
    field->DoseMatrixWarnings = result.warnings;
    field->DoseMatrixValid = true;
    return DoseMatrixOutcome::Computed;
}
