#include "dosimetry/BlockTransmission.h"

#include <cmath>

namespace {

// ln 2, to the three digits the transmissions are computed with: a half-value layer h (cm)
// gives the linear attenuation coefficient ln 2 / h (per cm).
constexpr double kLn2 = 0.693;
// Half-value layer of lead (cm) taken when the beam data give none.
constexpr double kDefaultLeadHVL = 1.29;
// Attenuation of Cerrobend per cm relative to lead's (dimensionless): its half-value layer is
// 1.21 times lead's.
constexpr double kCerrobendToLead = 1.0 / 1.21;

} // namespace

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
    const double mu = beam->HVL > 0.0 ? kLn2 / beam->HVL : kLn2 / kDefaultLeadHVL;
    if (material.contains(QStringLiteral("Cerrobend"), Qt::CaseInsensitive))
        return 100.0 * std::exp(((-mu) * kCerrobendToLead) * thickness);
    if (material.contains(QStringLiteral("Lead"), Qt::CaseInsensitive))
        return 100.0 * std::exp((-mu) * thickness);
    return 0.0;
}
