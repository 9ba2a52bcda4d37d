#include "dosimetry/FieldBinding.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/FieldSizeFactors.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldSizeProjections.h"

#include <cmath>

void ValidateFieldBeam(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return;
    FieldClass &f = *field;
    const int32_t m = f.modality;
    auto unbind = [&f]() {
        f.pMachine.reset();
        f.pBeam.reset();
    };
    if (m < 0 || m > 1) {
        unbind();
        return;
    }
    const int32_t u = GetMachineIndex(gMachines, f.machineName);
    if (u < 0 || size_t(u) >= gMachines.size() || !gMachines[size_t(u)]) {
        unbind();
        return;
    }
    f.pMachine = gMachines[size_t(u)];
    // The beam-name list always has one entry per modality; a shorter one read from elsewhere
    // is lengthened rather than indexed past its end.
    if (f.beamName.size() <= size_t(m))
        f.beamName.resize(size_t(m) + 1);
    if (IsNoneName(f.beamName[size_t(m)])) {
        f.pBeam.reset();
        return;
    }
    const MachineClass &unit = *f.pMachine;
    // A beam the unit lacks stays named in the field and leaves it without a beam: binding
    // another beam of the unit would calculate a field the plan or the user never chose.
    const int32_t b = GetBeamIndex(f.pMachine, f.beamName[size_t(m)]);
    if (b < 0 || size_t(b) >= unit.beam.size())
        f.pBeam.reset();
    else
        f.pBeam = unit.beam[size_t(b)];
}

namespace {

// How far from the axis a zoomed jaw may reach, as a fraction of the beam's largest field
// width (X jaws) or length (Y jaws), both at the isocentre: 0.45, 90 % of the half-width, so
// that the zoomed jaws stay clear of the edge of the view.
constexpr double kZoomedJawReach = 0.45;

} // namespace

double GetMaxZoom(const std::shared_ptr<FieldClass> &field)
{
    const std::shared_ptr<BeamClass> beam = gSetup ? gSetup->pBeam : nullptr;
    if (!beam)
        return 1.0;
    double width = 40.0, length = 40.0;
    GetMaxField(beam, width, length);
    const double iso = GetBeamIsocenter(beam);
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(field, iso, X1, X2, Y1, Y2);
    double z = 5.0;
    const double pairs[4][2] = {{width, X1}, {width, X2}, {length, Y1}, {length, Y2}};
    for (const auto &pair : pairs) {
        // A jaw at 0 gives an infinite quotient and sets no limit.
        const double c = (pair[0] / std::fabs(pair[1])) * kZoomedJawReach;
        if (c < z)
            z = c;
    }
    if (z < 1.0)
        z = 1.0;
    return z;
}
