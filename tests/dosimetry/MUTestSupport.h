#pragma once

// Small beams, fields and a guard of the global state for the tests of the field factors, the
// wedge factors and the monitor-unit calculation.

#include "support/TestBeams.h"
#include "support/TestWorld.h"

#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/ConstantTables.h"
#include "core/MachineClass.h"
#include "core/ModifierClass.h"
#include "core/OARClass.h"
#include "core/PrefsClass.h"
#include "core/ProfileClass.h"
#include "core/RateClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace mutest {

// The physics cases' known state of the globals (see HandMadeTablesTest).
using GlobalsGuard = ::HandMadeTablesTest;

inline std::shared_ptr<ModifierClass> MakeModifier(int32_t type, const QString &name, double factor)
{
    auto modifier = std::make_shared<ModifierClass>();
    modifier->type = type;
    modifier->name = name;
    modifier->factor = factor;
    return modifier;
}

// Appends a modifier and gives it its position as index.
inline void AddModifier(const std::shared_ptr<BeamClass> &beam,
                        const std::shared_ptr<ModifierClass> &modifier)
{
    modifier->index = int32_t(beam->modifiers.size());
    beam->modifiers.push_back(modifier);
}

inline void AddRate(const std::shared_ptr<BeamClass> &beam, const QString &name, double factor)
{
    auto rate = std::make_shared<RateClass>();
    rate->name = name;
    rate->factor = factor;
    rate->index = int32_t(beam->rate.size());
    beam->rate.push_back(rate);
}

// A physical wedge whose maximum field is 30 cm along the wedge direction and 40 cm across,
// with central-axis factors 0.70, 0.72, 0.75 at 5, 10, 20 cm and end factors thin 0.80,
// thick 0.60 (no off-axis table).
inline std::shared_ptr<ModifierClass> MakeWedge(const QString &name)
{
    auto wedge = MakeModifier(ModifierClass::kWedge, name, 1.0);
    wedge->maxFieldWidth = 30.0;
    wedge->maxFieldLength = 40.0;
    wedge->fieldSize = {5.0, 10.0, 20.0};
    wedge->factors = {0.70, 0.72, 0.75};
    wedge->thinEndFactor = 0.80;
    wedge->thickEndfactor = 0.60;
    return wedge;
}

// The photon beam of the acceptance example: calibfactor 1 cGy/MU, calibssd 100 cm, calibdepth
// 1.5 cm, isocentre 100 cm, SADFactor ((100 + 1.5) / 100)^2 = 1.030225; field sizes 0, 5, 10,
// 15, 20 cm; relSc 0.930 0.970 1.000 1.020 1.035; relSp 0.950 0.980 1.000 1.012 1.020;
// TMR at depth 5: 0.900 0.920 0.935 0.942 0.946, at depth 10: 0.735 0.760 0.790 0.806 0.815.
inline std::shared_ptr<BeamClass> MakeAcceptanceBeam()
{
    using testbeams::MakeRow;
    using testbeams::MakeTable;
    auto beam = testbeams::MakeBeam();
    beam->name = QStringLiteral("6X");
    beam->modality = 0;
    beam->subType = 0;
    beam->calibfactor = 1.0;
    beam->calibssd = 100.0;
    beam->calibdepth = 1.5;
    beam->isocenter = 100.0;
    beam->SADFactor = 1.030225;
    const std::vector<double> sizes{0, 5, 10, 15, 20};
    // Row 0 of PDD is the field-size axis of relSc and relSp.
    beam->PDD = MakeTable(sizes, {1.5}, {{100, 100, 100, 100, 100}});
    beam->TMR = MakeTable(
        sizes, {5, 10}, {{0.900, 0.920, 0.935, 0.942, 0.946}, {0.735, 0.760, 0.790, 0.806, 0.815}});
    beam->relSc = MakeRow({0.930, 0.970, 1.000, 1.020, 1.035});
    beam->relSp = MakeRow({0.950, 0.980, 1.000, 1.012, 1.020});
    return beam;
}

// The acceptance beam with more tables, for the other photon roads:
//   TMR depths 0, 1.5, 5, 10: 0.6 at depth 0 and 1.0 at 1.5 for every size, then as above;
//   PDD (per cent) depths 1.5 and 10: 100 at 1.5; 60 64 67 69 70 at 10;
//   TAR at depths 0 and 20 alike: 1.00 1.05 1.10 1.15 1.20 (1 + 0.01 x field size);
//   an X off-axis profile at 10 cm depth: 1.00 on the axis, 1.05 at 10 cm;
//   modifiers: 0 the wedge "W30" (MakeWedge), 1 the tray "Tray A" (0.97), 2 the miscellaneous
//   modifier "Bolus plate" (0.99); dose rate 0 "400" (1.0).
inline std::shared_ptr<BeamClass> MakePhotonBeam()
{
    using testbeams::MakeTable;
    auto beam = MakeAcceptanceBeam();
    const std::vector<double> sizes{0, 5, 10, 15, 20};
    beam->TMR = MakeTable(sizes, {0, 1.5, 5, 10},
                          {{0.6, 0.6, 0.6, 0.6, 0.6},
                           {1.0, 1.0, 1.0, 1.0, 1.0},
                           {0.900, 0.920, 0.935, 0.942, 0.946},
                           {0.735, 0.760, 0.790, 0.806, 0.815}});
    beam->PDD = MakeTable(sizes, {1.5, 10}, {{100, 100, 100, 100, 100}, {60, 64, 67, 69, 70}});
    beam->TAR =
        MakeTable(sizes, {0, 20}, {{1.00, 1.05, 1.10, 1.15, 1.20}, {1.00, 1.05, 1.10, 1.15, 1.20}});
    auto profile = std::make_shared<ProfileClass>();
    profile->depth = 10.0;
    profile->data = {{0.0, 1.00}, {10.0, 1.05}};
    profile->numPoints = 2;
    beam->XOAR = std::make_shared<OARClass>();
    beam->XOAR->profile = {profile};
    beam->XOAR->numProfiles = 1;
    AddModifier(beam, MakeWedge(QStringLiteral("W30")));
    AddModifier(beam, MakeModifier(ModifierClass::kTray, QStringLiteral("Tray A"), 0.97));
    AddModifier(beam, MakeModifier(ModifierClass::kMisc, QStringLiteral("Bolus plate"), 0.99));
    AddRate(beam, QStringLiteral("400"), 1.0);
    return beam;
}

// A cobalt-60 unit: dose rate 150 cGy/min (its calibfactor 999 must not be used), isocentre 80
// cm, calibssd 80 cm, calibdepth 0.5 cm, SADFactor (80.5 / 80)^2 = 1.0125390625, the tables of
// MakePhotonBeam, one dose rate "150 cGy/min" of factor 1.
inline std::shared_ptr<BeamClass> MakeCobaltBeam()
{
    auto beam = MakePhotonBeam();
    beam->name = QStringLiteral("Co-60");
    beam->subType = 1;
    beam->calibfactor = 999.0;
    beam->Co60doseRate = 150.0;
    beam->isocenter = 80.0;
    beam->calibssd = 80.0;
    beam->calibdepth = 0.5;
    beam->SADFactor = 1.0125390625;
    beam->rate.clear();
    AddRate(beam, QStringLiteral("150 cGy/min"), 1.0);
    return beam;
}

// An electron beam: calibfactor 1 cGy/MU, calibdepth 2 cm; cone "10x10" with Dmax 2.2 cm,
// PDD 80 90 98 100 90 per cent at 0 1 2 3 4 cm, output factor 1.00 0.95 0.90 at SSD 100 105
// 110 cm; cutout "Circle 6" (0.96); dose rate "400" (1.0).
inline std::shared_ptr<BeamClass> MakeElectronBeam()
{
    auto beam = testbeams::MakeBeam();
    beam->name = QStringLiteral("9E");
    beam->modality = 1;
    beam->subType = 0;
    beam->calibfactor = 1.0;
    beam->calibssd = 100.0;
    beam->calibdepth = 2.0;
    beam->isocenter = 100.0;
    auto cone = std::make_shared<ConeClass>();
    cone->name = QStringLiteral("10x10");
    cone->Dmax = 2.2;
    cone->depth = {0, 1, 2, 3, 4};
    cone->PDD = {80, 90, 98, 100, 90};
    cone->numDepths = 5;
    cone->SSD = {100, 105, 110};
    cone->SSDFactor = {1.00, 0.95, 0.90};
    cone->numSSDs = 3;
    cone->index = 0;
    beam->cone.push_back(cone);
    beam->numCones = 1;
    AddModifier(beam, MakeModifier(ModifierClass::kCutout, QStringLiteral("Circle 6"), 0.96));
    AddRate(beam, QStringLiteral("400"), 1.0);
    return beam;
}

// MakePhotonBeam with a calibration of 0.98 cGy/MU and a second dose rate "300" (1.02), so that
// a field can give every factor of a photon road a value other than 1.
inline std::shared_ptr<BeamClass> MakeEveryFactorPhotonBeam()
{
    auto beam = MakePhotonBeam();
    beam->calibfactor = 0.98;
    AddRate(beam, QStringLiteral("300"), 1.02);
    return beam;
}

// MakeElectronBeam with a calibration of 0.98 cGy/MU, a miscellaneous modifier "Insert" (0.99)
// and a second dose rate "300" (1.02).
inline std::shared_ptr<BeamClass> MakeEveryFactorElectronBeam()
{
    auto beam = MakeElectronBeam();
    beam->calibfactor = 0.98;
    AddModifier(beam, MakeModifier(ModifierClass::kMisc, QStringLiteral("Insert"), 0.99));
    AddRate(beam, QStringLiteral("300"), 1.02);
    return beam;
}

// A field with the start values of a new field (no preferences, no units loaded): no
// modifiers ("none"), user factor 1, isodose off, central axis, jaws at the isocentre, no
// block outline; its raster counts as drawn (bufferDirty false, xStart true).
inline std::shared_ptr<FieldClass> MakeField()
{
    auto field = std::make_shared<FieldClass>();
    field->Init(0);
    field->bufferDirty = false;
    field->xStart = true;
    field->beamName[0] = QStringLiteral("6X");
    field->rateName = QStringLiteral("none");
    return field;
}

// The open SAD field of the acceptance example: SSD 90 cm, jaws 6/6/6/6 cm at the isocentre,
// 200 cGy at 8 cm depth, no modifiers.
inline std::shared_ptr<FieldClass> MakeAcceptanceField()
{
    auto field = MakeField();
    field->modality = 0;
    field->setupMode = 0;
    field->SSD = 90.0;
    field->fsMode = 0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 6.0;
    field->RxDose = 200.0;
    field->RxMode = 0;
    field->calcDepth = 8.0;
    field->physDepth = 8.0;
    field->bolus = 0.0;
    return field;
}

inline std::shared_ptr<MachineClass> MakeMachine()
{
    return std::make_shared<MachineClass>();
}

// The dynamic wedge "EDW": 60-degree table with one energy column "6X" and jaw positions -10, 0,
// 10 cm holding 0.5, 1.0, 1.5 (1 + 0.05 x position); menu and limits as after Init.
inline void LoadDynamicWedge()
{
    VarianEDWClass &edw = *gVarianEDW;
    edw.name = QStringLiteral("EDW");
    edw.type = QStringLiteral("edwtable");
    edw.GSTTangle = 60.0;
    edw.numColumns = 1;
    edw.numRows = 3;
    edw.beamNames = {QStringLiteral("MV"), QStringLiteral("6X")};
    edw.GSTT60table = {{0, 6}, {-10, 0.5}, {0, 1.0}, {10, 1.5}};
    edw.CSTTtable = std::vector<double>(4, 0.0);
}

// Checks that the numbers a formula text prints as factors multiply to rxDose / mu (the true factor
// product) within the rounding of their display masks. A number printed with k decimals lies
// within h = 0.5 x 10^-k of the factor it shows, so the product P of the printed numbers and
// the true product T differ by at most P x (prod(1 + h / printed) - 1). Numbers in braces only
// explain how a blocked road formed the number before them and are not factors.
inline void ExpectPrintedFactorsGiveMU(const QString &text, double rxDose, double mu)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    ASSERT_TRUE(open >= 0 && close > open) << text.toStdString();
    ASSERT_GT(mu, 0.0) << text.toStdString();
    QString inside = text.mid(open + 1, close - open - 1);
    inside.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}")));
    double printed = 1.0;
    double spread = 1.0;
    int terms = 0;
    for (const QString &term : inside.split(QStringLiteral(" x "))) {
        // "<number> <label>" or, for electrons, "<number>(<label>)".
        const QString number = term.section(QRegularExpression(QStringLiteral("[ (]")), 0, 0);
        bool ok = false;
        const double value = number.toDouble(&ok);
        ASSERT_TRUE(ok && value > 0.0) << term.toStdString() << " in " << text.toStdString();
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : int(number.size() - point - 1);
        printed *= value;
        spread *= 1.0 + 0.5 * std::pow(10.0, -decimals) / value;
        ++terms;
    }
    EXPECT_GE(terms, 8) << text.toStdString();
    const double truth = rxDose / mu;
    EXPECT_LE(std::fabs(printed - truth), printed * (spread - 1.0) + 1e-12)
        << text.toStdString() << ": printed product " << printed << ", RxDose / MU " << truth;
}

} // namespace mutest
