#include "dosimetry/MixedFieldDose.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/Conversions.h"
#include "beamdata/DepthDoseTables.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "dosimetry/DosePointCrossings.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldMask.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorIntegration.h"
#include "dosimetry/WedgeFactors.h"

#include <cmath>
#include <map>

namespace {

// Crossings of one field's prescription point cast for the drawing in progress.
struct ScratchCrossings
{
    std::weak_ptr<FieldClass> owner; // the field they belong to, to detect a reused address
    std::vector<double> xcount;
    CrossingTable hCrossing;
    CrossingTable vCrossing;
    bool xStart = false;
};

std::map<const FieldClass *, ScratchCrossings> &CrossingsCache()
{
    static std::map<const FieldClass *, ScratchCrossings> cache;
    return cache;
}

// The cast crossings of this field, or null when there are none for it.
const ScratchCrossings *CachedCrossings(const std::shared_ptr<FieldClass> &field)
{
    auto &cache = CrossingsCache();
    const auto it = cache.find(field.get());
    if (it == cache.end() || it->second.owner.lock() != field)
        return nullptr;
    return &it->second;
}

// A copy of the field, its block its own, on which the effective-field integration may write.
std::shared_ptr<FieldClass> ScratchCopy(const FieldClass &field)
{
    auto scratch = std::make_shared<FieldClass>(field);
    scratch->block =
        field.block ? std::make_shared<BlockClass>(*field.block) : std::make_shared<BlockClass>();
    scratch->buffer.reset();
    return scratch;
}

double EquivalentOf(double X1, double X2, double Y1, double Y2)
{
    bool fromTable = false;
    return EquivalentSqr(X1 + X2, Y1 + Y2, fromTable);
}

// The inverse square from the isocentre (cm from the source) to a point on an isocentric
// field's prescription axis at physicalDepth below the skin, the skin at SSD (cm): the fixed
// SADFactor carries the calibration point to the isocentre only, where the prescription point
// lies; a point deeper or shallower lies farther from or nearer to the source, as a dose point
// there does. 0 when the point is not beyond the source, so no dose rather than an unbounded one.
double IsocentreToDepthFactor(double isocentre, double SSD, double physicalDepth)
{
    const double distance = SSD + physicalDepth; // cm from the source
    if (!(distance > 0.0))
        return 0.0;
    const double q = isocentre / distance;
    return q * q;
}

// A point above the surface the field's beam enters (its bolus surface, else the skin) lies in
// air for that field, on every set-up: the graph of fields marked to mix samples such points
// inside another field's thicker bolus, where this field's tables, held at their first depth,
// would give a dose where there is none.
bool AboveEntrySurface(const FieldClass &field, double physicalDepth)
{
    return physicalDepth + field.bolus < 0.0; // cm
}

} // namespace

void GetMixedDoseValidate(const std::shared_ptr<FieldClass> &field,
                          const std::shared_ptr<BeamClass> &beam, double pointX, double pointY)
{
    if (!field || !beam)
        return;
    if (field->radiiValid && CachedCrossings(field))
        return;
    auto scratch = ScratchCopy(*field);
    scratch->pBeam = beam;
    if (scratch->bufferWidth <= 0 || scratch->bufferHeight <= 0) {
        scratch->bufferWidth = 800;
        scratch->bufferHeight = 800;
    }
    DrawBlockedField(scratch->Buffer(), scratch);
    scratch->xLeft = scratch->hLeft;
    scratch->xRight = scratch->hLeft + scratch->hWidth - 1;
    scratch->yTop = scratch->vTop;
    scratch->yBtm = scratch->vTop + scratch->vHeight - 1;
    GetMixedDoseRadii(scratch, pointX, pointY);

    auto &cache = CrossingsCache();
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.owner.expired() ? cache.erase(it) : std::next(it);
    ScratchCrossings &entry = cache[field.get()];
    entry.owner = field;
    entry.xcount = scratch->xcount;
    entry.hCrossing = scratch->hCrossing;
    entry.vCrossing = scratch->vCrossing;
    entry.xStart = scratch->xStart;
    field->radiiValid = true;
}

double GetMixedRxEDose(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, double physicalDepth,
                       double calculationDepth)
{
    if (!field || !beam || AboveEntrySurface(*field, physicalDepth))
        return 0.0;
    int32_t index = -1;
    const double calibration = GetCalibFactor(beam);
    const double rate = GetRateFactor(field, beam, index);
    const double misc = GetMiscFactor(field, beam, index);
    const double cutout = GetCutoutFactor(field, beam, index);
    double depthDose = 0.0;    // fraction, at calculationDepth + bolus
    double outputFactor = 0.0; // at the field's SSD
    int32_t cone = -1;
    GetConeFactors(field, beam, calculationDepth, depthDose, outputFactor, cone);
    if (cone < 0)
        return 0.0;
    double share = field->MU;
    share *= calibration;
    share *= depthDose;
    share *= outputFactor;
    share *= cutout;
    share *= misc;
    share *= rate;
    share *= field->userFactor;
    return std::isfinite(share) ? share : 0.0;
}

double GetMixedRxPDose(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, double physicalDepth,
                       double calculationDepth)
{
    if (!field || !beam || AboveEntrySurface(*field, physicalDepth))
        return 0.0;
    const FieldClass &f = *field;
    const BeamClass &b = *beam;
    if (f.axisMode == FieldClass::kAxisCentral)
        GetMixedDoseValidate(field, beam, 0.0, 0.0);
    else if (f.axisMode == FieldClass::kAxisOffAxis)
        GetMixedDoseValidate(field, beam, f.RxOffAxisX, f.RxOffAxisY);

    const double iso = GetBeamIsocenter(beam); // cm
    const double SSD = f.SSD;                  // cm
    const double bolus = f.bolus;              // cm
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, iso, X1, X2, Y1, Y2);
    const double Sc = InterpolateSc(beam, EquivalentOf(X1, X2, Y1, Y2));
    const double ssdFactor = CalcSSDFactor(SSD, b.calibssd, b.calibdepth);
    const double calibration = GetCalibFactor(beam);
    int32_t index = -1;
    const double rate = GetRateFactor(field, beam, index);
    const double misc = GetMiscFactor(field, beam, index);
    const double tray = GetTrayFactor(field, beam, index);
    const double wedge = GetWedgeFactor(field, beam, index);
    // The off-axis ratio at depth + bolus on every set-up, as the MU reads the prescription
    // point's: read without the bolus, the share at the prescription depth is not the dose
    // prescribed.
    const double oar = GetOARFactor(field, beam, physicalDepth + bolus);

    const std::shared_ptr<BlockClass> &block = f.block;
    const bool blocked = block && block->enable && block->numPoints >= 3 && block->pctBlocked > 0.0;
    if (f.setupMode != FieldClass::kSetupSAD && f.setupMode != FieldClass::kSetupSSD)
        return 0.0;
    const bool sad = f.setupMode == FieldClass::kSetupSAD;
    // SAD: the calibration point carried to the isocentre, then on to this depth.
    const double sadDistance =
        sad ? b.SADFactor * IsocentreToDepthFactor(iso, SSD, physicalDepth) : 0.0;

    // The product up to the distance factor, in the order of each case.
    double share = f.MU;
    share *= calibration;
    if (blocked && block->effFieldMode == BlockClass::kEffFieldScatter) {
        // Integrate on a scratch copy carrying this drawing's crossings, so the field's own
        // block results and crossings stay as the raster left them.
        auto scratch = ScratchCopy(f);
        if (const ScratchCrossings *cast = CachedCrossings(field)) {
            scratch->xcount = cast->xcount;
            scratch->hCrossing = cast->hCrossing;
            scratch->vCrossing = cast->vCrossing;
            scratch->xStart = cast->xStart;
        }
        RxCalcEffectiveFieldTAR(scratch, beam, physicalDepth, calculationDepth, bolus);
        const BlockClass &sums = *scratch->block;
        if (!(sums.BSFsum > 0.0) || !(b.refSp > 0.0))
            return 0.0;
        const double Sp = sums.BSFsum / b.refSp;
        if (sad) {
            share *= (sums.TARd0 + sums.SARsum) / sums.BSFsum;
            share *= Sp;
            share *= Sc;
            share *= sadDistance;
        } else {
            // The MU's blocked road: inverse square to the depth below the surface the beam
            // enters (the bolus included), and only the distance part of F, as the integration
            // at the treatment SSD already holds its scatter.
            const double t = b.calibssd + DepthBelowEntrySurface(f, physicalDepth);
            const double q =
                t > 0.0 ? (b.calibssd + InterpolateDmax(beam, b.refFieldSize)) / t : 0.0;
            share *= (sums.TARd0 + sums.SARsum) * (q * q) / sums.BSFsum;
            share *= CalcFDistanceFactor(SSD, DepthBelowEntrySurface(f, physicalDepth), b.calibssd,
                                         b.calibdepth);
            share *= Sp;
            share *= Sc;
            share *= ssdFactor;
        }
    } else if (blocked && block->effFieldMode != BlockClass::kEffFieldGeometric) {
        return 0.0;
    } else {
        double eq = 0.0; // cm: at the depth for SAD, at the skin for SSD
        if (blocked) {
            // The block's geometric field is a square at the skin, as the MU calculation reads
            // it: carried to the depth for SAD, taken as it is for SSD.
            eq = block->geometricField;
            if (sad && SSD > 0.0)
                eq = eq * (SSD + physicalDepth) / SSD;
        } else {
            double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
            if (sad)
                CalcFSatDepth(field, iso, physicalDepth, x1, x2, y1, y2);
            else
                CalcFSatSkin(field, iso, x1, x2, y1, y2);
            eq = EquivalentOf(x1, x2, y1, y2);
        }
        const double Sp = InterpolateSp(beam, eq);
        if (sad) {
            share *= InterpolateTMR(beam, calculationDepth + bolus, eq);
            share *= Sc;
            share *= Sp;
            share *= sadDistance;
        } else {
            share *= InterpolatePDD(beam, physicalDepth, calculationDepth, bolus, eq) * 0.01;
            share *= CalcFFactor(beam, SSD, DepthBelowEntrySurface(f, physicalDepth),
                                 calculationDepth, bolus, eq, b.calibssd, b.calibdepth);
            share *= Sp;
            share *= Sc;
            share *= ssdFactor;
        }
    }
    share *= oar;
    share *= wedge;
    share *= tray;
    share *= misc;
    share *= rate;
    share *= f.userFactor;
    return std::isfinite(share) ? share : 0.0;
}

double GetMixedDose(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, double physicalDepth,
                    double calculationDepth, int32_t &contributorCount)
{
    if (!field || !beam)
        return 0.0;
    const auto shareOf = [&](const std::shared_ptr<FieldClass> &f,
                             const std::shared_ptr<BeamClass> &b) {
        if (f->modality == FieldClass::kModalityPhoton)
            return GetMixedRxPDose(f, b, physicalDepth, calculationDepth);
        if (f->modality == FieldClass::kModalityElectron)
            return GetMixedRxEDose(f, b, physicalDepth, calculationDepth);
        return 0.0;
    };
    double total = shareOf(field, beam);
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() ||
        !gPatients[size_t(gPatientIndex)])
        return total;
    const PatientClass &patient = *gPatients[size_t(gPatientIndex)];
    for (size_t i = 0; i < patient.field.size(); ++i) {
        if (int32_t(i) == field->index)
            continue;
        const std::shared_ptr<FieldClass> &other = patient.field[i];
        if (!other || !other->mix)
            continue;
        const int32_t m = GetMachineIndex(gMachines, other->machineName);
        if (m < 0 || size_t(m) >= gMachines.size() || !gMachines[size_t(m)])
            continue;
        const std::shared_ptr<MachineClass> &machine = gMachines[size_t(m)];
        if (other->modality < 0 || size_t(other->modality) >= other->beamName.size())
            continue;
        const int32_t k = GetBeamIndex(machine, other->beamName[size_t(other->modality)]);
        if (k < 0 || size_t(k) >= machine->beam.size() || !machine->beam[size_t(k)])
            continue;
        const double share = shareOf(other, machine->beam[size_t(k)]);
        if (share > 0.0) {
            total += share;
            ++contributorCount;
        }
    }
    return total;
}
