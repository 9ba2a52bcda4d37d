// A dose point, an isodose node or the prescription point whose wedge look-up lies at the end of
// the wedge's data reads that end, and one beyond it takes the end's value and says it lies
// outside the data; no point gets a wedge factor of 0, and so no dose, in silence.
//
// The sample 6 MV beam, 200 cGy at 10 cm, points 5 cm deep:
//   - the dynamic wedge's table (60 degrees, 6 MV column) runs over jaw positions -20 to 20 cm:
//     row -20.0 0.01469, row 0.0 0.34116, row 1.0 0.37815, row 19.0 0.99539, row 20.0 1.00000.
//     At 60 degrees the composite table is that column. Heel Y2 with Y1 20: the moving jaw's
//     position is Y1 = 20 (table 1.0), a point's is -y + 0.6 cm.
//   - W15 has a maximum field 20 cm along the wedge (half width 10) and 40 across, an off-axis
//     table -10 .. 10 cm (1.098 at -10, 1.000 at 0, 0.928 at 8, 0.910 at 10) and central-axis
//     factors 0.871 at 6 cm and 0.876 at 8 cm. The equivalent square of 24 x 5 reads 7.9 from the
//     sample table, so the central-axis factor is 0.871 + 1.9 / 2 x 0.005 = 0.87575.

#include "blocks/BlockReadouts.h"
#include "core/BeamClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/DoseMatrix.h"
#include "dosimetry/WedgeFactors.h"
#include "support/FirstFieldCase.h"
#include "support/TestWorld.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

class WedgeDataEnd : public SampleWorldTest
{
protected:
    // Dose points at (x, y) (cm at the isocentre), 5 cm deep, on the first field.
    static void PutPoints(FieldClass &field, const std::vector<std::pair<double, double>> &places)
    {
        field.dosePoint.clear();
        for (const auto &[x, y] : places) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(int32_t(field.dosePoint.size()));
            point->x = x;
            point->y = y;
            point->SSD = field.SSD;
            point->calcDepth = point->physDepth = 5.0;
            field.dosePoint.push_back(point);
        }
        field.numDosePoints = int32_t(field.dosePoint.size());
        field.dosePointIndex = 0;
        field.bufferDirty = true;
    }

    // The unit and beam the first field names.
    static SetupClass FirstSetup()
    {
        SetupClass setup;
        GetCurrentSetup(0, 0, setup);
        return setup;
    }

    static bool Names(const QStringList &lines, const QString &text)
    {
        return lines.join(QLatin1Char('\n')).contains(text);
    }
};

// 6 MV, SSD 100, Asym X 5 / 5, Y1 20, Y2 10 (inside the wedge's limits), EDW 60 heel Y2.
std::shared_ptr<FieldClass> DynamicWedgeField()
{
    return PutSixMVCaseField([](FieldClass &f) {
        f.jawsMode = FieldClass::kJawsAsymmetric;
        f.X1 = f.X2 = 5.0;
        f.Y1 = 20.0;
        f.Y2 = 10.0;
        f.wedgeName = QStringLiteral("EDW");
        f.EDWAngle = QStringLiteral("60");
        f.wedgeOrientation = FieldClass::kWedgeHeelY2;
    });
}

const QString kDynamicWedgeTable =
    QStringLiteral("table of dynamic wedge \"EDW\" of \"6 MV\" (data cover -20.0 to 20.0 cm)");

// Before, a point whose position + 0.6 cm lay past the last row (y below -19.4) got a factor of
// 0, so 0.00 cGy in a valid field, where y -19.4 got 692.91 cGy.
TEST_F(WedgeDataEnd, APointPastTheDynamicWedgesLastRowReadsItAndSaysSo)
{
    struct Case
    {
        double y;      // cm at the isocentre
        double factor; // the wedge factor by hand
        bool outside;  // the look-up lies beyond the table
    };
    const Case cases[] = {
        // 19.0 + 0.6 = 19.6: 0.99539 + 0.6 x 0.00461 = 0.998156.
        {-19.0, 0.998156, false},
        // 20.0, the last row: 1.0 / 1.0.
        {-19.4, 1.0, false},
        // Beyond the last row: the last row's 1.0, said.
        {-19.4001, 1.0, true},
        {-19.5, 1.0, true},
        {-19.9, 1.0, true},
        // Toward the heel beyond the first row: -21 + 0.6 = -20.4, the first row's 0.01469.
        {21.0, 0.01469, true},
    };
    auto field = DynamicWedgeField();
    std::vector<std::pair<double, double>> places;
    for (const Case &c : cases)
        places.emplace_back(0.0, c.y);
    PutPoints(*field, places);
    const FieldResult result = CalculateFirstField();
    // The prescription point on the axis: 0.6 reads 0.34116 + 0.6 x 0.03699 = 0.363354.
    ASSERT_TRUE(result.valid) << result.warnings.join('\n').toStdString();
    EXPECT_NEAR(result.factors.wedge, 0.363354, 1e-9);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.y);
        const DosePointClass &p = *field->dosePoint[i];
        EXPECT_NEAR(p.wedgeFactor, c.factor, 1e-9);
        EXPECT_GT(p.dose, 0.0);
        EXPECT_EQ(Names(p.outOfData, kDynamicWedgeTable), c.outside)
            << p.outOfData.join('\n').toStdString();
        EXPECT_EQ(WedgeFactorWithinData(field, FirstSetup().pBeam, p.x, p.y), !c.outside);
    }
    // A hair past the last row gets the dose of the point on it: the one factor that differs,
    // the off-axis ratio, moves by the width of a hair.
    EXPECT_NEAR(field->dosePoint[2]->dose, field->dosePoint[1]->dose,
                1e-4 * field->dosePoint[1]->dose);
    EXPECT_TRUE(Names(field->dosePoint[3]->outOfData,
                      QStringLiteral("The jaw position 20.1 cm lies outside the ")));
}

// The prescription point there was refused with "The factor product is 0 or negative (wedge
// .000)", which names no table.
TEST_F(WedgeDataEnd, APrescriptionPointPastTheDynamicWedgesTableNamesTheTable)
{
    auto field = DynamicWedgeField();
    field->axisMode = FieldClass::kAxisOffAxis;
    field->RxOffAxisX = 0.0;
    field->RxOffAxisY = -19.5;
    const FieldResult result = CalculateFirstField();
    EXPECT_FALSE(result.valid);
    EXPECT_NEAR(result.factors.wedge, 1.0, 1e-12);
    EXPECT_TRUE(Names(result.warnings, kDynamicWedgeTable))
        << result.warnings.join('\n').toStdString();
    EXPECT_FALSE(Names(result.warnings, QStringLiteral("factor product")));
}

// 6 MV, SSD 100, W15 heel X2, symmetric Y 5, X 24 (wider than the wedge) or 16 (inside it).
std::shared_ptr<FieldClass> PhysicalWedgeField(double X)
{
    return PutSixMVCaseField([X](FieldClass &f) {
        f.X1 = f.X2 = X / 2.0;
        f.Y1 = f.Y2 = 2.5;
        f.wedgeName = QStringLiteral("W15");
        f.wedgeOrientation = FieldClass::kWedgeHeelX2;
    });
}

const QString kMaximumField =
    QStringLiteral("maximum field of wedge \"W15\" of \"6 MV\" (data cover -10.0 to 10.0 cm)");

// Before, a point not strictly inside the half width got a factor of 0: x 9.9999999 237.805 cGy,
// x 10, -10 and 11 0 cGy in a valid field; inside a field of 16 cm the point beyond the jaws at
// x 10 read 0 where x 9.9999 read 7.898.
TEST_F(WedgeDataEnd, APointOnOrPastAPhysicalWedgesEndReadsTheEndAndSaysSoPast)
{
    struct Case
    {
        double X;      // field width, cm at the isocentre
        double x;      // the point, cm at the isocentre
        double factor; // the wedge factor by hand: 0.87575 x the off-axis correction
        bool outside;
    };
    const double central = 0.87575;
    const Case cases[] = {
        // 0.928 + 1.9999999 / 2 x (0.910 - 0.928) = 0.9100000009.
        {24.0, 9.9999999, central * 0.9100000009, false},
        {24.0, 10.0, central * 0.910, false},
        {24.0, 10.0000005, central * 0.910, false},
        {24.0, -10.0, central * 1.098, false},
        {24.0, 11.0, central * 0.910, true},
        {24.0, -11.0, central * 1.098, true},
    };
    for (const double X : {24.0, 16.0}) {
        SCOPED_TRACE(X);
        auto field = PhysicalWedgeField(X);
        std::vector<std::pair<double, double>> places;
        for (const Case &c : cases)
            places.emplace_back(c.x, 0.0);
        PutPoints(*field, places);
        const FieldResult result = CalculateFirstField();
        ASSERT_TRUE(result.valid) << result.warnings.join('\n').toStdString();
        // 16 x 5 reads 7.3 from the table: 0.871 + 1.3 / 2 x 0.005 = 0.87425.
        const double axis = X == 24.0 ? central : 0.87425;
        EXPECT_NEAR(result.factors.wedge, axis, 1e-9);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case &c = cases[i];
            SCOPED_TRACE(c.x);
            const DosePointClass &p = *field->dosePoint[i];
            EXPECT_NEAR(p.wedgeFactor, c.factor / central * axis, 1e-9);
            EXPECT_GT(p.dose, 0.0);
            EXPECT_EQ(Names(p.outOfData, kMaximumField), c.outside)
                << p.outOfData.join('\n').toStdString();
            // The block editor's menu row of the point says it too.
            EXPECT_EQ(DosePointMenuRows(field, FirstSetup().pBeam)[int(i)].contains(
                          QStringLiteral(" (wedge factor read at the end of its data)")),
                      c.outside);
        }
        // On the end, the dose of the point a hair inside.
        EXPECT_NEAR(field->dosePoint[1]->dose, field->dosePoint[0]->dose,
                    1e-5 * field->dosePoint[0]->dose);
    }
}

// The prescription point beyond the wedge's end (x 11 in the 24 cm field, inside the jaws) was
// refused with "wedge .000"; now it takes the end's factor and names the wedge's data.
TEST_F(WedgeDataEnd, APrescriptionPointPastAPhysicalWedgeNamesItsMaximumField)
{
    auto field = PhysicalWedgeField(24.0);
    field->axisMode = FieldClass::kAxisOffAxis;
    field->RxOffAxisX = 11.0;
    field->RxOffAxisY = 0.0;
    const FieldResult result = CalculateFirstField();
    EXPECT_FALSE(result.valid);
    EXPECT_NEAR(result.factors.wedge, 0.87575 * 0.910, 1e-9);
    EXPECT_TRUE(
        Names(result.warnings,
              QStringLiteral("The off-axis distance 11.0 cm lies outside the ") + kMaximumField))
        << result.warnings.join('\n').toStdString();
    EXPECT_FALSE(Names(result.warnings, QStringLiteral("factor product")));
}

// The isodose nodes are dose points: in the cross plane of the 24 cm field every node inside
// the jaws gets a dose, where those beyond the wedge's half width (10 cm at the isocentre) got 0.
TEST_F(WedgeDataEnd, EveryIsodoseNodeInsideTheJawsOfAFieldWiderThanTheWedgeGetsADose)
{
    auto field = PhysicalWedgeField(24.0);
    field->plotMode = kPlotCrossPlane;
    field->matrixHiRes = false;
    const SetupClass setup = FirstSetup();
    ASSERT_EQ(CalcDoseMatrix(field, setup.pMachine, setup.pBeam), DoseMatrixOutcome::Computed);
    int32_t beyondTheWedge = 0;
    for (int32_t j = 1; j <= field->matrixV; ++j) {
        const double depth = -field->YMatrix[size_t(j)];
        const double k = 100.0 / (100.0 + depth); // node plane to the isocentre
        for (int32_t i = 0; i <= field->matrixH; ++i) {
            const double x = k * field->XMatrix[size_t(i)]; // cm at the isocentre
            if (!(std::abs(x) < 12.0 - 1e-6))
                continue;
            SCOPED_TRACE(testing::Message() << "x " << x << ", depth " << depth);
            EXPECT_GT(field->DoseMatrix[size_t(i)][size_t(j)], 0.0);
            if (std::abs(x) > 10.0)
                ++beyondTheWedge;
        }
    }
    EXPECT_GT(beyondTheWedge, 0);
}

} // namespace
