#include "dosimetry/BlockTransmission.h"

#include <cmath>

double CalcBlockAtten(const std::shared_ptr<BeamClass> &beam, const QString &material,
                      double thickness)
{
    if (!beam)
        return 0.0;
    // The MLC's transmission and air's do not depend on the block thickness field, so a
    // thickness left at 0 must not turn them into a full block.
    if (material.compare(QStringLiteral("MLC"), Qt::CaseInsensitive) == 0)
        return beam->MLCTrans * 100.0;
    if (material.compare(QStringLiteral("Air"), Qt::CaseInsensitive) == 0)
        return 100.0;
    if (!(thickness > 0.0))
        return 0.0;
    // Linear attenuation coefficient of lead (per cm).
    const double mu = beam->HVL > 0.0 ? 0.693 / beam->HVL : 0.693 / 1.29;
    if (material.contains(QStringLiteral("Cerrobend"), Qt::CaseInsensitive))
        return 100.0 * std::exp(((-mu) * 0.8264462809917356) * thickness);
    if (material.contains(QStringLiteral("Lead"), Qt::CaseInsensitive))
        return 100.0 * std::exp((-mu) * thickness);
    return 0.0;
}
