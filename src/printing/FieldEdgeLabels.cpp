/*
 * Works out the text shown around a field diagram's edges and the field centre's offset from the
 * jaws. Each side label turns the gantry angle a quarter, mirrored for feet-first orientations,
 * then looks the angle up in a direction table; the top and bottom labels are looked up by patient
 * orientation alone.
 */
#include "printing/FieldEdgeLabels.h"

#include "beamdata/BeamAccessors.h"
#include "core/ConstantTables.h"
#include "document/FieldClass.h"

namespace {

// Head toward the gantry, supine and prone; feet toward the gantry, supine and prone.
constexpr int32_t kFeetSupine = 2;
constexpr int32_t kFeetProne = 3;
constexpr int32_t kHeadProne = 1;

QString DirectionName(int32_t angle, const std::shared_ptr<BeamClass> &beam)
{
    const std::vector<QString> &table =
        GetBeamGantryConfig(beam) == 1 ? gIECHFAngles : gVarianHFAngles;
    // An angle outside the table gives an empty label.
    return angle >= 0 && size_t(angle) < table.size() ? table[size_t(angle)] : QString();
}

// The label angle of one side edge: `quarter` is -90 for the right edge, +90 for the left.
int32_t EdgeAngle(const FieldClass &field, int32_t quarter)
{
    const int64_t gantry = field.gantryAngle;
    // Orientation 0 and any unlisted value take the head-supine rule.
    switch (field.patientOrientation) {
    case kHeadProne:
        return LimitAngle(gantry + 3 * quarter);
    case kFeetSupine:
        return LimitAngle(360 - LimitAngle(gantry + quarter));
    case kFeetProne:
        return LimitAngle(360 - LimitAngle(gantry + 3 * quarter));
    default:
        return LimitAngle(gantry + quarter);
    }
}

QString TableEntry(const std::vector<QString> &table, int32_t orientation)
{
    // An unknown orientation shows "?".
    return orientation >= 0 && size_t(orientation) < table.size() ? table[size_t(orientation)]
                                                                  : QStringLiteral("?");
}

} // namespace

QString GetFieldRightLabel(const FieldClass &field, const std::shared_ptr<BeamClass> &beam)
{
    return DirectionName(EdgeAngle(field, -90), beam);
}

QString GetFieldLeftLabel(const FieldClass &field, const std::shared_ptr<BeamClass> &beam)
{
    return DirectionName(EdgeAngle(field, 90), beam);
}

QString GetFieldTopLabel(const FieldClass &field)
{
    return TableEntry(gFieldTopStrg, field.patientOrientation);
}

QString GetFieldBottomLabel(const FieldClass &field)
{
    return TableEntry(gFieldBtmStrg, field.patientOrientation);
}

void CalcFieldCentrum(double X1, double X2, double Y1, double Y2, double &cx, double &cy)
{
    // The centre lies half the jaw difference from the axis: X1 5, X2 7 gives cx 1, toward X2.
    cx = X2 - (X1 + X2) * 0.5;
    cy = Y1 - (Y1 + Y2) * 0.5;
}
