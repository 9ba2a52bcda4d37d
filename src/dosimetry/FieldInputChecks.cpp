#include "dosimetry/FieldInputChecks.h"

#include "document/BlockClass.h"
#include "document/FieldClass.h"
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
    // transmission at all (a full block), as before any thickness was entered.
    const BlockClass *block = field.block.get();
    if (field.modality == 0 && block && block->enable && block->numPoints > 2 &&
        (block->name.contains(QLatin1String("Cerrobend"), Qt::CaseInsensitive) ||
         block->name.contains(QLatin1String("Lead"), Qt::CaseInsensitive)) &&
        block->thickness != 0.0 && !BlockThicknessInRange(block->thickness))
        warnings << QStringLiteral("The block thickness (%1) is outside 0.1 to 20 cm.")
                        .arg(Cm(block->thickness));
    // At Dmax the MU reads Dmax below the surface the beam enters; the depths typed earlier
    // wait unused for "from skin", whatever "C=P" made of them, so they cannot make it
    // meaningless.
    if (field.RxMode != FieldClass::kRxAtDmax) {
        CheckDepth(field, field.physDepth, QStringLiteral("physical"), warnings);
        CheckDepth(field, field.calcDepth, QStringLiteral("calculation"), warnings);
    }
}
