#include "document/BeamDirection.h"

#include "beamdata/BeamAccessors.h"
#include "core/ConstantTables.h"
#include "document/FieldClass.h"

#include <cstdint>

QString BeamDirectionName(const FieldClass &field, const std::shared_ptr<BeamClass> &beam)
{
    // The tables name the side a beam enters a patient lying head first supine; another
    // orientation is first carried to that one: feet first swaps left and right (-a), prone
    // turns the patient half round (a + 180), feet first prone does both and so swaps anterior
    // and posterior only (180 - a). The same on both angle scales.
    int64_t a = field.gantryAngle;
    switch (field.patientOrientation) {
    case FieldClass::kPatientHFP:
        a += 180;
        break;
    case FieldClass::kPatientFFS:
        a = -a;
        break;
    case FieldClass::kPatientFFP:
        a = 180 - a;
        break;
    default:
        break;
    }
    a = ((a % 360) + 360) % 360;
    const std::vector<QString> &names =
        GetBeamGantryConfig(beam) == 1 ? gIECHFAngles : gVarianHFAngles;
    if (size_t(a) >= names.size())
        return QString();
    return names[size_t(a)];
}
