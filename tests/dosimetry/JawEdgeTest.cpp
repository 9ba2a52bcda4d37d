// A position compared with a jaw's edge or a unit's limit is compared with one tolerance (about
// 1e-6 cm) in the plane of the comparison, the same on every road: a jaw typed or read at its
// limit carried to the skin or to fsDistance is at the limit; a prescription point or a dose
// point on a jaw's edge lies outside on the open, geometric and scatter roads alike, and one
// inside by more than the tolerance lies inside on all of them; the field raster decides only
// what lies under a block. The case is 6 MV of the sample linac (jaw limits X -2 to 20 cm, Y -10
// to 20 cm at the isocentre 100 cm), 200 cGy at 10 cm.

#include "core/BeamClass.h"
#include "core/JawCode.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/JawLimits.h"
#include "document/PatientClass.h"
#include "document/PatientCommands.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldInputChecks.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/FieldSizeValidation.h"
#include "dosimetry/PointDose.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptedAnswerer.h"
#include "support/FirstFieldCase.h"
#include "support/TestWorld.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <gtest/gtest.h>

namespace {

class JawEdge : public SampleWorldTest
{
protected:
    // The first field as the case gives it (SSD 100, symmetric 10 x 10 cm at the isocentre,
    // prescribed on the central ray), with `change` made before its rules are applied.
    std::shared_ptr<FieldClass> SixMV(const std::function<void(FieldClass &)> &change = {})
    {
        auto field = PutSixMVCaseField(change);
        field->bufferDirty = true;
        return field;
    }

    FieldResult Calculate() { return CalculateFirstField(); }

    std::shared_ptr<BeamClass> Beam()
    {
        SetupClass setup;
        GetCurrentSetup(0, 0, setup);
        return setup.pBeam;
    }

    QTemporaryDir dir;
    ScriptedAnswerer::Scope answerer;
};

// Each road of the prescription point through a field with a block outline: the open road (no
// outline), the block's geometric equivalent field, and the sector integration (scatter).
enum class Road { Open, Geometric, Scatter };

const std::pair<Road, const char *> kRoads[] = {
    {Road::Open, "open"}, {Road::Geometric, "geometric"}, {Road::Scatter, "scatter"}};

// Gives the field a Cerrobend aperture x from `left` to `right`, y from -`half` to `half` (cm at
// the isocentre) on the road asked for; nothing on the open road.
void ApertureOnRoad(FieldClass &f, Road road, double left, double right, double half)
{
    if (road == Road::Open)
        return;
    DrawCerrobendOutline(f, {left, right, right, left}, {-half, -half, half, half});
    f.block->effFieldMode =
        road == Road::Geometric ? BlockClass::kEffFieldGeometric : BlockClass::kEffFieldScatter;
}

bool AnyWarningContains(const FieldResult &r, const char *text)
{
    return r.warnings.join(u'\n').contains(QString::fromUtf8(text));
}

// A jaw at the unit's upper limit (20 cm at the isocentre) typed where the jaws are defined at
// the skin or at fsDistance is at the limit on every road: the typed jaws stay, the file reader
// holds nothing, and the calculation names no limit. The limit carried to the plane is 20 x
// (distance / 100), which a double gives a hair below the value typed there on 66 of the 401
// distances from 80.0 to 120.0 cm (16.299999999999997 against 16.3 at 81.5): there the jaw was
// held at "16.3 cm (read 16.3 cm)" and the MU red, "X1 (16.3 cm) lies beyond the unit's upper
// limit of 16.3 cm".
TEST_F(JawEdge, AJawAtTheLimitCarriedToItsPlaneIsAtTheLimit)
{
    struct Plane
    {
        const char *what;
        int32_t setupMode;
        int32_t fsMode;
    };
    const Plane planes[] = {
        {"SSD set-up, jaws at the skin", FieldClass::kSetupSSD, FieldClass::kFSAtSSD},
        {"SAD set-up, jaws at the skin", FieldClass::kSetupSAD, FieldClass::kFSAtSSD},
        {"jaws at fsDistance", FieldClass::kSetupSSD, FieldClass::kFSAtDistance},
    };
    const std::shared_ptr<BeamClass> beam = Beam();
    ASSERT_TRUE(beam);
    for (const Plane &plane : planes) {
        SCOPED_TRACE(plane.what);
        int32_t belowByRounding = 0;
        for (int32_t i = 0; i <= 400; ++i) {
            // The distance and the jaw as their typed texts read: 80.0 ... 120.0 cm, and the
            // limit 20 x distance / 100 written to two decimals (81.5 gives 16.30).
            const double distance = double(800 + i) / 10.0;
            const double jaw = double(1600 + 2 * i) / 100.0;
            SCOPED_TRACE(distance);
            for (const int32_t jawsMode :
                 {FieldClass::kJawsSymmetric, FieldClass::kJawsAsymmetric}) {
                auto field = std::make_shared<FieldClass>();
                field->Init(0);
                field->modality = FieldClass::kModalityPhoton;
                field->setupMode = plane.setupMode;
                field->fsMode = plane.fsMode;
                field->SSD = plane.fsMode == FieldClass::kFSAtSSD ? distance : 100.0;
                field->fsDistance = distance;
                field->jawsMode = jawsMode;
                field->X1 = field->X2 = jaw;
                field->Y1 = field->Y2 = 5.0;
                if (jawsMode == FieldClass::kJawsSymmetric &&
                    jaw > JawLimitsOf(*field, beam).X1.upper)
                    ++belowByRounding;
                // Typed: ValidateFieldSize holds nothing.
                EXPECT_TRUE(ValidateFieldSize(field, beam, JawCode::X1));
                EXPECT_EQ(field->X1, jaw);
                EXPECT_EQ(field->X2, jaw);
                // Read or planned: nothing held, no notice.
                EXPECT_EQ(HoldJawsInLimits(*field, beam, QStringLiteral("read"), {}),
                          QStringList());
                EXPECT_EQ(field->X1, jaw);
                // Calculated: no limit named.
                QStringList warnings;
                AppendJawLimitWarnings(*field, beam, warnings);
                EXPECT_EQ(warnings, QStringList());
            }
        }
        // The loop reaches the distances where the limit carried there falls below the typed
        // value by the last bit.
        EXPECT_EQ(belowByRounding, 66);
    }
}

// The named cases end to end: SSD 81.5 with X 16.3 + 16.3 cm at the skin and SSD 94 with 18.8 +
// 18.8 cm (20 cm per jaw at the isocentre) give a valid MU; a jaw beyond the limit by more than
// the tolerance (16.3001 cm) is still named; a file holding the jaws at the limit opens without
// a word and keeps them.
TEST_F(JawEdge, TheNamedCasesAtTheSkinAreValidAndOpenWithoutANotice)
{
    struct Case
    {
        double ssd; // cm
        double jaw; // cm at the skin
    };
    for (const Case c : {Case{81.5, 16.3}, Case{94.0, 18.8}}) {
        SCOPED_TRACE(c.ssd);
        auto field = SixMV([&c](FieldClass &f) {
            f.fsMode = FieldClass::kFSAtSSD;
            f.SSD = c.ssd;
            f.X1 = f.X2 = c.jaw;
        });
        const FieldResult atLimit = Calculate();
        EXPECT_TRUE(atLimit.valid) << atLimit.warnings.join('\n').toStdString();
        EXPECT_FALSE(AnyWarningContains(atLimit, "limit"));

        // Saved and opened again: no notice, the jaws as saved.
        QString text;
        {
            QTextStream out(&text);
            gPatients[0]->Save(out);
        }
        const QString path = dir.filePath(QStringLiteral("p.vek"));
        ASSERT_TRUE(WriteFileAtomically(path, text.toUtf8()));
        answerer->messages.clear();
        ASSERT_TRUE(OpenPatientPath(path));
        EXPECT_TRUE(answerer->messages.empty()) << answerer->messages[0].explanation.toStdString();
        EXPECT_EQ(gPatients[0]->field[0]->X1, c.jaw);
        EXPECT_EQ(gPatients[0]->field[0]->X2, c.jaw);
        EXPECT_TRUE(Calculate().valid);
    }
    // 0.1 mm beyond the limit is beyond it.
    SixMV([](FieldClass &f) {
        f.fsMode = FieldClass::kFSAtSSD;
        f.SSD = 81.5;
        f.jawsMode = FieldClass::kJawsAsymmetric;
        f.X1 = 16.3001;
        f.X2 = 16.3;
    });
    const FieldResult beyond = Calculate();
    EXPECT_FALSE(beyond.valid);
    EXPECT_EQ(beyond.warnings, QStringList{QStringLiteral(
                                   "X1 (16.3001 cm) lies beyond the unit's upper limit of 16.3 "
                                   "cm: the unit cannot set it.")});
    // Held there, the notice shows the value as entered with the digits that set it apart from
    // the limit (before, "held at 16.3 cm (typed 16.3 cm)").
    EXPECT_EQ(HoldJawsInLimits(*gPatients[0]->field[0], Beam(), QStringLiteral("typed"), {}),
              QStringList{
                  QStringLiteral("X1 was held at 16.3 cm (typed 16.3001 cm): the unit's limit.")});
    EXPECT_EQ(gPatients[0]->field[0]->X1, JawLimitsOf(*gPatients[0]->field[0], Beam()).X1.upper);
}

// Jaws defined at the skin of SSD 90 (X1 2.7, X2 6.3, Y1 3.6, Y2 5.4 cm there) are 3, 7, 4 and 6
// cm at the isocentre: 2.7 x 100 / 90 gives 3.0000000000000004, 5.4 x 100 / 90
// 6.000000000000001, 6.3 and 3.6 give 7 and 4 exactly. A point typed on any edge lies outside,
// on the open road and for a dose point alike; 1e-4 cm inside it lies inside. Before, the point
// on the X1 or Y2 edge was inside (valid MU; a dose point there dosed as in the field) and the
// one on X2 or Y1 outside.
TEST_F(JawEdge, APointOnAnEdgeOfJawsAtTheSkinIsOutsideOnEverySide)
{
    struct Case
    {
        const char *edge;
        double x, y;   // cm at the isocentre, on the edge
        double ix, iy; // cm at the isocentre, 1e-4 cm inside it
    };
    const Case cases[] = {
        {"X1", -3.0, 1.0, -2.9999, 1.0},
        {"X2", 7.0, 1.0, 6.9999, 1.0},
        {"Y1", 1.0, -4.0, 1.0, -3.9999},
        {"Y2", 1.0, 6.0, 1.0, 5.9999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edge);
        for (const bool onEdge : {true, false}) {
            SCOPED_TRACE(onEdge ? "on the edge" : "inside");
            const double x = onEdge ? c.x : c.ix;
            const double y = onEdge ? c.y : c.iy;
            auto field = SixMV([&](FieldClass &f) {
                f.fsMode = FieldClass::kFSAtSSD;
                f.SSD = 90.0;
                f.jawsMode = FieldClass::kJawsAsymmetric;
                f.X1 = 2.7;
                f.X2 = 6.3;
                f.Y1 = 3.6;
                f.Y2 = 5.4;
                f.axisMode = FieldClass::kAxisOffAxis;
                f.RxOffAxisX = x;
                f.RxOffAxisY = y;
            });
            // A dose point at the same place.
            auto point = std::make_shared<DosePointClass>();
            point->Init(0);
            point->x = x;
            point->y = y;
            field->dosePoint = {point};
            field->numDosePoints = 1;
            field->dosePointIndex = 0;
            field->bufferDirty = true;
            const FieldResult r = Calculate();
            EXPECT_EQ(r.valid, !onEdge) << r.warnings.join('\n').toStdString();
            EXPECT_EQ(AnyWarningContains(r, "lies outside the jaw opening"), onEdge);
            EXPECT_EQ(DosePointOutsideField(*point), onEdge);
        }
    }
}

// The half beam X1 0, X2 10, Y 5 + 5 cm prescribed on the central ray puts the point on the X1
// edge: no valid MU on any road, with a Cerrobend aperture reaching past the jaw (x -2 to 8, y
// -4 to 4 cm) as without one. Before, the scatter road gave 329.85 MU valid, also with X1 -0.01
// (the jaw 0.01 cm past the axis, over the point), where the open and geometric roads refused.
// X1 0.01 leaves the point 0.01 cm inside: valid on every road.
TEST_F(JawEdge, AHalfBeamPrescribedOnTheCentralRayIsRefusedOnEveryRoad)
{
    struct Case
    {
        double X1; // cm at the isocentre
        bool inside;
    };
    for (const Case c : {Case{0.0, false}, Case{-0.01, false}, Case{0.01, true}}) {
        SCOPED_TRACE(c.X1);
        for (const auto &entry : kRoads) {
            const Road road = entry.first;
            SCOPED_TRACE(entry.second);
            SixMV([&](FieldClass &f) {
                f.jawsMode = FieldClass::kJawsAsymmetric;
                f.X1 = c.X1;
                f.X2 = 10.0;
                ApertureOnRoad(f, road, -2.0, 8.0, 4.0);
            });
            const FieldResult r = Calculate();
            EXPECT_EQ(r.valid, c.inside) << r.warnings.join('\n').toStdString();
            EXPECT_EQ(AnyWarningContains(r, "lies outside the jaw opening"), !c.inside);
            EXPECT_FALSE(AnyWarningContains(r, "under a block"));
        }
    }
}

// A point a hair inside the X2 or Y1 jaw (0.001 to 0.02 cm, less than the half pixel by which
// the raster rounds the edge: 20 pixels a cm) of a symmetric 10 x 10 cm field whose aperture
// reaches past every jaw (x and y -6 to 6 cm) lies in the open field on every road. Before, the
// scatter and geometric roads refused it, "The prescription point lies under a block", where no
// block is. On the edge itself it lies outside, on the X1 and Y2 edges (which the raster put
// inside) as on X2 and Y1.
TEST_F(JawEdge, APointAHairInsideAJawIsInsideOnEveryRoadAndOnTheEdgeOutside)
{
    struct Case
    {
        const char *what;
        double x, y; // cm at the isocentre
        bool inside;
    };
    const Case cases[] = {
        {"X2 less 0.001", 4.999, 0.0, true},  {"X2 less 0.01", 4.99, 0.0, true},
        {"X2 less 0.02", 4.98, 0.0, true},    {"Y1 less 0.001", 0.0, -4.999, true},
        {"Y1 less 0.01", 0.0, -4.99, true},   {"Y1 less 0.02", 0.0, -4.98, true},
        {"X1 less 0.001", -4.999, 0.0, true}, {"Y2 less 0.02", 0.0, 4.98, true},
        {"on X1", -5.0, 0.0, false},          {"on X2", 5.0, 0.0, false},
        {"on Y1", 0.0, -5.0, false},          {"on Y2", 0.0, 5.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &entry : kRoads) {
            const Road road = entry.first;
            SCOPED_TRACE(entry.second);
            SixMV([&](FieldClass &f) {
                f.axisMode = FieldClass::kAxisOffAxis;
                f.RxOffAxisX = c.x;
                f.RxOffAxisY = c.y;
                ApertureOnRoad(f, road, -6.0, 6.0, 6.0);
            });
            const FieldResult r = Calculate();
            EXPECT_EQ(r.valid, c.inside) << r.warnings.join('\n').toStdString();
            EXPECT_EQ(AnyWarningContains(r, "lies outside the jaw opening"), !c.inside);
            EXPECT_FALSE(AnyWarningContains(r, "under a block"));
        }
    }
}

// The raster still decides what lies under a block: a point inside the jaws under the
// Cerrobend (aperture x -2 to 8 cm, point at x -3 cm) is refused on the scatter road, naming
// the block, not a jaw.
TEST_F(JawEdge, APointUnderTheBlockInsideTheJawsIsUnderABlock)
{
    SixMV([](FieldClass &f) {
        f.axisMode = FieldClass::kAxisOffAxis;
        f.RxOffAxisX = -3.0;
        f.RxOffAxisY = 0.0;
        ApertureOnRoad(f, Road::Scatter, -2.0, 8.0, 4.0);
    });
    const FieldResult r = Calculate();
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.warnings, QStringList{QStringLiteral("The prescription point lies under a block; "
                                                     "the field was not calculated.")});
}

// The one comparison: a point within 1e-6 cm of an edge, on whichever side, is on it; the jaws
// as the projections carry them from the skin (3.0000000000000004 for 3) change nothing.
TEST(JawEdgeComparison, APointWithinTheToleranceOfAnEdgeIsOnIt)
{
    struct Case
    {
        double x, y;
        bool inside;
    };
    // Jaws 3.0000000000000004, 7, 4, 6.000000000000001 cm at the isocentre.
    const double X1 = 2.7 * (100.0 / 90.0), X2 = 7.0, Y1 = 4.0, Y2 = 5.4 * (100.0 / 90.0);
    const Case cases[] = {
        {-3.0, 0.0, false},       {-3.0 + 5e-7, 0.0, false}, {-3.0 - 5e-7, 0.0, false},
        {-3.0 + 2e-6, 0.0, true}, {7.0 - 5e-7, 0.0, false},  {7.0 - 2e-6, 0.0, true},
        {0.0, 6.0, false},        {0.0, 6.0 - 2e-6, true},   {0.0, -4.0 + 5e-7, false},
        {0.0, -4.0 + 2e-6, true}, {0.0, 0.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(PointInsideJaws(c.x, c.y, X1, X2, Y1, Y2), c.inside);
    }
}

} // namespace
