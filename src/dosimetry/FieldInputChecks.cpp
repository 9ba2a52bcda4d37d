#include "dosimetry/FieldInputChecks.h"

#include "core/EdgeTolerance.h"
#include "core/JawCode.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/JawLimits.h"
#include "document/JawsMode.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldFactors.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace {

// True for a value that is 0, negative or not a number.
bool NotPositive(double value)
{
    return !(value > 0.0);
}

QString Cm(double value)
{
    return FormatNumber(value, QStringLiteral("-##.0")) + QStringLiteral(" cm");
}

// A value as it came, to the digits it holds (a thickness of 0.05 is not ".1"), with its key.
QString KeyValue(const char *key, double value, const char *unit)
{
    return QString::fromLatin1(key) + QLatin1Char(' ') +
           FormatNumber(value, QStringLiteral("-##.0#####")) + QLatin1Char(' ') +
           QString::fromLatin1(unit);
}

// A prescription depth (cm below the skin) is meaningful down from the surface the beam enters:
// inside the bolus a negative depth is a real place (under bolus thicker than Dmax the depth of
// maximum dose is there); above that surface the point lies in air.
void CheckDepth(const FieldClass &field, double depth, const QString &which, QStringList &warnings)
{
    const double surface = BolusSurfaceDepth(field); // cm below the skin
    if (depth >= surface)
        return;
    if (surface == 0.0)
        warnings << QStringLiteral("The %1 depth (%2) is negative.").arg(which, Cm(depth));
    else
        warnings << QStringLiteral("The %1 depth (%2) lies above the surface of the %3 bolus.")
                        .arg(which, Cm(depth), Cm(-surface));
}

} // namespace

void AppendInputWarnings(const FieldClass &field, QStringList &warnings)
{
    if (NotPositive(field.SSD))
        warnings << QStringLiteral("The SSD (%1) is 0 or negative.").arg(Cm(field.SSD));
    if (field.fsMode == 2 && NotPositive(field.fsDistance))
        warnings << QStringLiteral("The distance where the field size is defined (%1) is 0 or "
                                   "negative.")
                        .arg(Cm(field.fsDistance));
    // An electron field takes its size from the cone, a photon field from the jaws.
    if (field.modality == 0 &&
        (NotPositive(field.X1 + field.X2) || NotPositive(field.Y1 + field.Y2)))
        warnings << QStringLiteral("The field size (%1 x %2) is 0 or negative.")
                        .arg(Cm(field.X1 + field.X2), Cm(field.Y1 + field.Y2));
    // MLC and air transmit the same at any thickness; Cerrobend and lead attenuate by it. A
    // thickness left at 0 is the block's start value, which the transmission reads as no
    // transmission at all (a full block), as before any thickness was entered. An MLC shape
    // takes the MLC's transmission: its block's thickness is read by nothing.
    const BlockClass *block = field.block.get();
    if (field.modality == 0 && block && block->enable && block->numPoints > 2 &&
        !IsMLCShape(*block) &&
        (block->name.contains(QLatin1String("Cerrobend"), Qt::CaseInsensitive) ||
         block->name.contains(QLatin1String("Lead"), Qt::CaseInsensitive)) &&
        block->thickness != 0.0 && !BlockThicknessInRange(block->thickness))
        warnings << QStringLiteral("The block thickness (%1) is outside 0.1 to 20 cm.")
                        .arg(KeyValue("block.thickness", block->thickness, "cm"));
    // At Dmax the MU reads Dmax below the surface the beam enters; the depths typed earlier
    // wait unused for "from skin", whatever "C=P" made of them, so they cannot make it
    // meaningless.
    if (field.RxMode != FieldClass::kRxAtDmax) {
        CheckDepth(field, field.physDepth, QStringLiteral("physical"), warnings);
        CheckDepth(field, field.calcDepth, QStringLiteral("calculation"), warnings);
    }
}

QString NegativeBolusWarning(const FieldClass &field)
{
    // The bolus menu offers none below 0: a negative bolus moves every point toward the source.
    if (!(field.bolus < 0.0))
        return QString();
    return QStringLiteral("The bolus (%1) is negative.").arg(KeyValue("bolus", field.bolus, "cm"));
}

void AppendValueWarnings(const FieldClass &field, QStringList &warnings)
{
    // The dose box takes no minus sign: a negative dose would give a negative MU.
    if (field.RxDose < 0.0)
        warnings << QStringLiteral("The prescription dose (%1) is negative.")
                        .arg(KeyValue("RxDose", field.RxDose, "cGy"));
    if (const QString bolus = NegativeBolusWarning(field); !bolus.isEmpty())
        warnings << bolus;
    if (const QString jaws = JawsModeWarning(field); !jaws.isEmpty())
        warnings << jaws;
}

QString JawsModeWarning(const FieldClass &field)
{
    // An electron field's jaws follow its cone.
    if (field.modality != FieldClass::kModalityPhoton || JawsModeHolds(field))
        return QString();
    if (field.jawsMode == FieldClass::kJawsSymmetric)
        return QStringLiteral("The jaws mode jawsMode 0 says symmetric, but the jaws differ (%1). "
                              "Choose Sym or Asym.")
            .arg(UnequalSymmetricJawsText(field));
    return QStringLiteral("The jaw mode jawsMode %1 is unknown (0 symmetric, 1 asymmetric): no "
                          "control sets jaws that way. Choose Sym or Asym.")
        .arg(field.jawsMode);
}

void AppendJawLimitWarnings(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                            QStringList &warnings)
{
    if (!beam || field.modality != FieldClass::kModalityPhoton)
        return;
    const FieldJawLimits limits = JawLimitsOf(field, beam);
    // Jaws that the symmetric mode does not hold are shown, and named, one by one.
    const bool symmetric = JawsShownSymmetric(field);
    struct Jaw
    {
        int32_t code;
        double value;
        const JawLimits &limits;
    };
    const Jaw pairs[2][2] = {
        {{JawCode::X1, field.X1, limits.X1}, {JawCode::X2, field.X2, limits.X2}},
        {{JawCode::Y1, field.Y1, limits.Y1}, {JawCode::Y2, field.Y2, limits.Y2}},
    };
    const auto text = [](const QString &name, double value, double limit, bool upper) {
        return QStringLiteral("%1 (%2) lies beyond the unit's %3 limit of %4: the unit cannot "
                              "set it.")
            .arg(name, FormatNumber(value, QStringLiteral("-##.0#####")) + QStringLiteral(" cm"),
                 upper ? QStringLiteral("upper") : QStringLiteral("lower"),
                 FormatNumber(limit, QStringLiteral("-##.0#####")) + QStringLiteral(" cm"));
    };
    for (const auto &pair : pairs) {
        if (symmetric) {
            // Both jaws share the beam's limits for their pair; the pair shows its width.
            const double width = pair[0].value + pair[1].value;
            const double upper = pair[0].limits.upper + pair[1].limits.upper;
            const double lower = pair[0].limits.lower + pair[1].limits.lower;
            const bool above = Edge::Above(pair[0].value, pair[0].limits.upper) ||
                               Edge::Above(pair[1].value, pair[1].limits.upper);
            const bool below = Edge::Below(pair[0].value, pair[0].limits.lower) ||
                               Edge::Below(pair[1].value, pair[1].limits.lower);
            if (above || below)
                warnings << text(JawNameOf(beam, pair[0].code, true), width, above ? upper : lower,
                                 above);
            continue;
        }
        for (const Jaw &jaw : pair) {
            // A jaw on its limit carried to the jaws' plane is at it, as HoldJawInLimits holds.
            if (Edge::Above(jaw.value, jaw.limits.upper))
                warnings << text(JawNameOf(beam, jaw.code, false), jaw.value, jaw.limits.upper,
                                 true);
            else if (Edge::Below(jaw.value, jaw.limits.lower))
                warnings << text(JawNameOf(beam, jaw.code, false), jaw.value, jaw.limits.lower,
                                 false);
        }
    }
}

QString UnknownAxisModeWarning(int32_t axisMode)
{
    return QStringLiteral("The prescription point's axis mode axisMode %1 is unknown (0 on the "
                          "central axis, 1 off axis); no MU was formed.")
        .arg(axisMode);
}

QString UnknownModalityWarning(int32_t modality)
{
    return QStringLiteral("The modality %1 is unknown (modality 0 photons, 1 electrons); no MU "
                          "was formed.")
        .arg(modality);
}
