/*
 * Turns a field's named settings and its beam's tables into factors for the dose calculation. Each
 * named factor resolves the field's name to an index in one of the beam's lists and reads that
 * entry, giving 1 when the index names nothing; the tray, cutout and miscellaneous look-ups share
 * NamedModifierFactor. Both prescription depths go through RxDepth, which may call GetDmax and
 * then clamps the result to BolusSurfaceDepth.
 */
#include "dosimetry/FieldFactors.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/TableInterpolation.h"
#include "core/BeamClass.h"
#include "document/FieldClass.h"
#include "dosimetry/OffAxisRatio.h"

namespace {

// Factor of the modifier at index in the beam's modifiers; 1 when the index names none.
double ModifierFactor(const std::shared_ptr<BeamClass> &beam, int32_t index)
{
    // The index can fall inside the list and still hold no modifier, so the entry itself is
    // checked before its factor is read.
    if (!beam || index < 0 || size_t(index) >= beam->modifiers.size() ||
        !beam->modifiers[size_t(index)])
        return 1.0;
    return beam->modifiers[size_t(index)]->factor;
}

// The modifier look-up of one kind: the index by the field's name, then that modifier's factor.
double NamedModifierFactor(const std::shared_ptr<FieldClass> &field,
                           const std::shared_ptr<BeamClass> &beam, QString FieldClass::*name,
                           int32_t (*lookUp)(const std::shared_ptr<BeamClass> &, const QString &),
                           int32_t &index)
{
    // (*field).*name reads whichever name member the caller passed, such as &FieldClass::trayName.
    // Without a field the look-up is skipped, and index -1 makes ModifierFactor return 1.
    index = field ? lookUp(beam, (*field).*name) : -1;
    return ModifierFactor(beam, index);
}

// The depth rule shared by the physical and the calculation depth.
double RxDepth(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam,
               double FieldClass::*enteredDepth)
{
    // 5 cm stays for no field, for an RxMode other than at-depth or at-Dmax, and for at-Dmax
    // without a beam.
    double depth = 5.0;
    if (field) {
        if (field->RxMode == FieldClass::kRxAtDepth)
            depth = (*field).*enteredDepth;
        else if (field->RxMode == FieldClass::kRxAtDmax && beam)
            depth = GetDmax(field, beam);
    }
    // A point above the surface the beam enters has no meaning for the tables; that surface is
    // the shallowest. Inside the bolus, above the skin, the depth stays as it is.
    const double shallowest = field ? BolusSurfaceDepth(*field) : 0.0; // cm below the skin
    // Example: a bolus of 1.5 cm gives a shallowest depth of -1.5; an entered -2 is raised to
    // -1.5, while -1, inside the bolus, is kept.
    return depth < shallowest ? shallowest : depth;
}

} // namespace

double GetIsodoseFactor(const std::shared_ptr<FieldClass> &field)
{
    // RxIsodose is in per cent: 80 gives 0.8.
    if (field && field->RxIsodoseEnable)
        return field->RxIsodose * 0.01;
    return 1.0;
}

double GetCalibFactor(const std::shared_ptr<BeamClass> &beam)
{
    if (!beam)
        return 1.0;
    if (beam->subType == BeamClass::kSubTypeLinac)
        return beam->calibfactor;
    if (beam->subType == BeamClass::kSubTypeCobalt60)
        return beam->Co60doseRate;
    return 1.0;
}

double GetRateFactor(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, int32_t &index)
{
    // Dose rates live in beam->rate rather than beam->modifiers, so this look-up cannot go through
    // NamedModifierFactor.
    index = field ? GetRateIndex(beam, field->rateName) : -1;
    if (!beam || index < 0 || size_t(index) >= beam->rate.size() || !beam->rate[size_t(index)])
        return 1.0;
    return beam->rate[size_t(index)]->factor;
}

double GetMiscFactor(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, int32_t &index)
{
    return NamedModifierFactor(field, beam, &FieldClass::miscName, &GetMiscIndex, index);
}

double GetCutoutFactor(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam, int32_t &index)
{
    return NamedModifierFactor(field, beam, &FieldClass::cutoutName, &GetCutoutIndex, index);
}

double GetTrayFactor(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam, int32_t &index)
{
    return NamedModifierFactor(field, beam, &FieldClass::trayName, &GetTrayIndex, index);
}

void GetConeFactors(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, double depth, double &pdd,
                    double &outputFactor, int32_t &coneIndex)
{
    coneIndex = field ? GetConeIndex(beam, field->coneName) : -1;
    // This return also covers a null field, whose coneIndex is -1; field is dereferenced only
    // after it.
    if (!beam || coneIndex < 0 || size_t(coneIndex) >= beam->cone.size()) {
        pdd = 1.0;
        outputFactor = 1.0;
        return;
    }
    const std::shared_ptr<ConeClass> &cone = beam->cone[size_t(coneIndex)];
    if (field->RxMode == FieldClass::kRxAtDepth || field->RxMode == FieldClass::kRxAtDmax)
        pdd = InterpolateConePDD(cone, depth + field->bolus, &beam->name) * 0.01;
    outputFactor = InterpolateConeOF(cone, field->SSD, &beam->name);
}

double GetOARFactor(const std::shared_ptr<FieldClass> &field,
                    const std::shared_ptr<BeamClass> &beam, double depth)
{
    if (!field)
        return 1.0;
    if (field->axisMode == FieldClass::kAxisCentral)
        return 1.0;
    if (field->axisMode == FieldClass::kAxisOffAxis)
        return CalcOARFactor(beam, depth, field->RxOffAxisX, field->RxOffAxisY);
    // An unknown axisMode gives 0, so any product of factors it enters is 0.
    return 0.0;
}

double GetDmax(const std::shared_ptr<FieldClass> &field, const std::shared_ptr<BeamClass> &beam)
{
    if (!beam)
        return 0.0;
    if (beam->modality == BeamClass::kModalityPhoton)
        return beam->calibdepth;
    if (beam->modality == BeamClass::kModalityElectron) {
        const int32_t index = field ? GetConeIndex(beam, field->coneName) : -1;
        // An in-range slot holding no cone also falls back to calibdepth.
        if (index < 0 || size_t(index) >= beam->cone.size() || !beam->cone[size_t(index)])
            return beam->calibdepth;
        return beam->cone[size_t(index)]->Dmax;
    }
    return 0.0;
}

double BolusSurfaceDepth(const FieldClass &field)
{
    // Written so that a bolus of 0, a negative one and NaN all leave the skin.
    return field.bolus > 0.0 ? -field.bolus : 0.0;
}

double GetRxPhysDepth(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam)
{
    return RxDepth(field, beam, &FieldClass::physDepth);
}

double GetRxCalcDepth(const std::shared_ptr<FieldClass> &field,
                      const std::shared_ptr<BeamClass> &beam)
{
    return RxDepth(field, beam, &FieldClass::calcDepth);
}
