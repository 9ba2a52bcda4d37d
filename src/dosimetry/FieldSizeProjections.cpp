#include "dosimetry/FieldSizeProjections.h"

#include "core/EdgeTolerance.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"

namespace {

void SetAll(double value, double &X1, double &X2, double &Y1, double &Y2)
{
    X1 = value;
    X2 = value;
    Y1 = value;
    Y2 = value;
}

// Moves the jaws to the plane at source distance target. identityMode is the fsMode whose
// entry plane is the target plane (-1 when none is), for which the jaws are copied as entered.
void Project(const FieldClass &field, double isocenter, double target, int32_t identityMode,
             double &X1, double &X2, double &Y1, double &Y2)
{
    double entry = 0.0;
    switch (field.fsMode) {
    case FieldClass::kFSAtIsocenter:
        entry = isocenter;
        break;
    case FieldClass::kFSAtSSD:
        entry = field.SSD;
        break;
    case FieldClass::kFSAtDistance:
        entry = field.fsDistance;
        break;
    default:
        // An unknown entry plane: the outputs are left as the caller passed them.
        return;
    }
    if (field.fsMode == identityMode) {
        X1 = field.X1;
        X2 = field.X2;
        Y1 = field.Y1;
        Y2 = field.Y2;
        return;
    }
    // A zero or negative entry distance has no meaning; zeros make the field size 0 rather than
    // an infinite or sign-flipped one.
    const double k = entry > 0.0 ? target / entry : 0.0;
    X1 = field.X1 * k;
    X2 = field.X2 * k;
    Y1 = field.Y1 * k;
    Y2 = field.Y2 * k;
}

} // namespace

double DepthBelowEntrySurface(const FieldClass &field, double physDepth)
{
    if (field.setupMode == FieldClass::kSetupSSD)
        return physDepth + field.bolus;
    return physDepth;
}

void CalcFSatIso(const std::shared_ptr<FieldClass> &field, double isocenter, double &X1, double &X2,
                 double &Y1, double &Y2)
{
    if (!field) {
        SetAll(0.0, X1, X2, Y1, Y2);
        return;
    }
    Project(*field, isocenter, isocenter, FieldClass::kFSAtIsocenter, X1, X2, Y1, Y2);
}

bool RxPointInsideJaws(const FieldClass &field, double X1, double X2, double Y1, double Y2)
{
    // A central-ray prescription lies on the axis, whatever off-axis values the field keeps.
    const bool offAxis = field.axisMode == FieldClass::kAxisOffAxis;
    const double x = offAxis ? field.RxOffAxisX : 0.0; // cm at the isocentre
    const double y = offAxis ? field.RxOffAxisY : 0.0;
    return PointInsideJaws(x, y, X1, X2, Y1, Y2);
}

bool PointInsideJaws(double x, double y, double X1, double X2, double Y1, double Y2)
{
    return Edge::Between(x, -X1, X2) && Edge::Between(y, -Y1, Y2);
}

void CalcFSatDepth(const std::shared_ptr<FieldClass> &field, double isocenter, double depth,
                   double &X1, double &X2, double &Y1, double &Y2)
{
    if (!field) {
        SetAll(0.0, X1, X2, Y1, Y2);
        return;
    }
    Project(*field, isocenter, field->SSD + depth, -1, X1, X2, Y1, Y2);
}

void CalcFSatSkin(const std::shared_ptr<FieldClass> &field, double isocenter, double &X1,
                  double &X2, double &Y1, double &Y2)
{
    if (!field) {
        SetAll(0.0, X1, X2, Y1, Y2);
        return;
    }
    Project(*field, isocenter, field->SSD, FieldClass::kFSAtSSD, X1, X2, Y1, Y2);
}

void CalcDPFSatSurface(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<DosePointClass> &point, double isocenter, double &X1,
                       double &X2, double &Y1, double &Y2)
{
    if (!field || !point) {
        SetAll(0.0, X1, X2, Y1, Y2);
        return;
    }
    Project(*field, isocenter, point->SSD, -1, X1, X2, Y1, Y2);
}
