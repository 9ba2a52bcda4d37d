#pragma once

#include "TestBeams.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"

#include <memory>

namespace pointdose {

// A photon beam without field-size dependence of scatter, so that the sector integration and
// the depth-dose tables describe the same dose: TMR(d) = exp(-0.05 (d - 1.5)) below 1.5 cm
// (1 above), TAR = TMR (backscatter 1 for every field), SAR 0, relative Sp 1, refSp 1, and the
// PDD at the calibration SSD f = 100 cm built from the TMR:
// PDD(d) = 100 x TMR(d) x ((f + 1.5) / (f + d))^2. Calibration 1 cGy/MU at 100 cm + 1.5 cm,
// isocentre 100 cm, SADFactor = (101.5 / 100)^2 = 1.030225, Sc 1 at 10 cm.
//   depth  0: TMR 1,        PDD 103.0225
//   depth  1.5: TMR 1,      PDD 100
//   depth  5: TMR 0.839457, PDD 78.4426
//   depth 10: TMR 0.65377,  PDD 55.6636
//   depth 20: TMR 0.396531, PDD 28.3692
inline std::shared_ptr<BeamClass> FlatScatterBeam()
{
    using namespace testbeams;
    auto beam = MakeBeam();
    beam->name = QStringLiteral("6X");
    beam->modality = 0;
    beam->subType = 0;
    beam->isocenter = 100.0;
    beam->calibssd = 100.0;
    beam->calibdepth = 1.5;
    beam->calibfactor = 1.0;
    beam->SADFactor = 1.030225;
    beam->refFieldSize = 10.0;
    beam->refSp = 1.0;
    beam->maxFieldWidth = beam->maxFieldLength = 40.0;
    const std::vector<double> sizes{0.0, 5.0, 10.0, 20.0, 40.0};
    const std::vector<double> depths{0.0, 1.5, 5.0, 10.0, 20.0};
    const std::vector<double> tmr{1.0, 1.0, 0.839457, 0.65377, 0.396531};
    const std::vector<double> pdd{103.0225, 100.0, 78.4426, 55.6636, 28.3692};
    std::vector<std::vector<double>> tmrRows, pddRows, sarRows;
    for (size_t k = 0; k < depths.size(); ++k) {
        tmrRows.push_back(std::vector<double>(sizes.size(), tmr[k]));
        pddRows.push_back(std::vector<double>(sizes.size(), pdd[k]));
        sarRows.push_back(std::vector<double>(sizes.size(), 0.0));
    }
    beam->TMR = MakeTable(sizes, depths, tmrRows);
    beam->TAR = MakeTable(sizes, depths, tmrRows);
    beam->PDD = MakeTable(sizes, depths, pddRows);
    beam->SAR = MakeTable({0.0, 2.82, 5.64, 11.28, 22.57}, depths, sarRows);
    beam->numColumns = int32_t(sizes.size());
    beam->numRows = int32_t(depths.size());
    beam->relSp = MakeRow({1.0, 1.0, 1.0, 1.0, 1.0});
    beam->relSc = MakeRow({0.94, 0.96, 1.0, 1.02, 1.04});
    beam->relSpSc = beam->relSc;
    beam->Dmax = MakeRow({1.5, 1.5, 1.5, 1.5, 1.5});
    beam->BSF = MakeRow({1.0, 1.0, 1.0, 1.0, 1.0});
    beam->EqCircle = MakeRow({0.0, 2.82, 5.64, 11.28, 22.57});
    return beam;
}

// Installs the unit "Linac A" holding the given beams (names as the beams carry them) as the
// only treatment unit, for as long as the guard lives; the field raster binds fields to it.
class InstalledUnit
{
public:
    explicit InstalledUnit(const std::vector<std::shared_ptr<BeamClass>> &beams) : saved(gMachines)
    {
        auto unit = std::make_shared<MachineClass>();
        unit->name = QStringLiteral("Linac A");
        unit->index = 0;
        for (size_t k = 0; k < beams.size(); ++k) {
            beams[k]->index = int32_t(k);
            unit->beam.push_back(beams[k]);
        }
        gMachines = {unit};
    }
    ~InstalledUnit() { gMachines = saved; }

private:
    std::vector<std::shared_ptr<MachineClass>> saved;
};

// An open 10 x 10 cm photon field at the isocentre, bound to the beam, with an 800 x 800
// raster, 200 cGy at 10 cm on the central ray.
inline std::shared_ptr<FieldClass> OpenField(const std::shared_ptr<BeamClass> &beam,
                                             int32_t setupMode, double SSD)
{
    auto field = std::make_shared<FieldClass>();
    field->block = std::make_shared<BlockClass>();
    field->pBeam = beam;
    field->machineName = QStringLiteral("Linac A");
    field->beamName = {beam->name, QString(), QString()};
    field->modality = 0;
    field->setupMode = setupMode;
    field->SSD = SSD;
    field->fsMode = 0;
    field->jawsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->RxDose = 200.0;
    field->RxMode = 0;
    field->calcDepth = field->physDepth = 10.0;
    field->axisMode = 0;
    field->userFactor = 1.0;
    field->wedgeName = field->trayName = field->miscName = field->rateName = field->coneName =
        field->cutoutName = QStringLiteral("none");
    field->bufferWidth = field->bufferHeight = 800;
    return field;
}

} // namespace pointdose
