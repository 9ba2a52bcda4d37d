#include "dosimetry/FieldInputChecks.h"

#include "document/BlockClass.h"
#include "document/FieldClass.h"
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
    if (field.physDepth < 0.0 || std::isnan(field.physDepth))
        warnings << QStringLiteral("The physical depth (%1) is negative.").arg(Cm(field.physDepth));
    if (field.calcDepth < 0.0 || std::isnan(field.calcDepth))
        warnings
            << QStringLiteral("The calculation depth (%1) is negative.").arg(Cm(field.calcDepth));
}
