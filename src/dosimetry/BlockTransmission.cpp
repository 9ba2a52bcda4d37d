#include "dosimetry/BlockTransmission.h"

#include "document/BlockClass.h"
#include "document/FieldClass.h"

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

namespace {

bool IsWholeName(const QString &material, QLatin1StringView name)
{
    return material.compare(name, Qt::CaseInsensitive) == 0;
}

bool IsCerrobend(const QString &material)
{
    return material.contains(QLatin1StringView("Cerrobend"), Qt::CaseInsensitive);
}

bool IsLead(const QString &material)
{
    return material.contains(QLatin1StringView("Lead"), Qt::CaseInsensitive);
}

} // namespace

BlockTransmissionGap FindBlockTransmissionGap(const QString &material, double thickness)
{
    if (IsWholeName(material, QLatin1StringView("MLC")) ||
        IsWholeName(material, QLatin1StringView("Air")))
        return BlockTransmissionGap::None;
    if (!IsCerrobend(material) && !IsLead(material))
        return BlockTransmissionGap::UnknownMaterial;
    return thickness == 0.0 ? BlockTransmissionGap::ZeroThickness : BlockTransmissionGap::None;
}

double CalcBlockAtten(const std::shared_ptr<BeamClass> &beam, const QString &material,
                      double thickness)
{
    if (!beam)
        return 0.0;
    // The MLC's transmission and air's do not depend on the block thickness field, so a
    // thickness left at 0 must not turn them into a full block.
    if (IsWholeName(material, QLatin1StringView("MLC")))
        return beam->MLCTrans * 100.0;
    if (IsWholeName(material, QLatin1StringView("Air")))
        return 100.0;
    if (!(thickness > 0.0))
        return 0.0;
    // Linear attenuation coefficient of lead (per cm).
    const double mu = beam->HVL > 0.0 ? kLn2 / beam->HVL : kLn2 / kDefaultLeadHVL;
    if (IsCerrobend(material))
        return 100.0 * std::exp(((-mu) * kCerrobendToLead) * thickness);
    if (IsLead(material))
        return 100.0 * std::exp((-mu) * thickness);
    return 0.0;
}

bool IsMLCShape(const BlockClass &block)
{
    return block.mode == BlockClass::kShapeMLC;
}

bool BlockNotCounted(const FieldClass &field)
{
    return field.modality == FieldClass::kModalityPhoton && field.block && !field.block->enable &&
           field.block->numPoints > 2;
}

double FieldBlockTransmission(const std::shared_ptr<BeamClass> &beam, const BlockClass &block)
{
    if (!beam)
        return 0.0;
    if (IsMLCShape(block))
        return beam->MLCTrans * 100.0;
    return CalcBlockAtten(beam, block.name, block.thickness);
}

bool ReadsAbsentMLC(const std::shared_ptr<BeamClass> &beam, const BlockClass &block)
{
    if (!beam || beam->hasMLC)
        return false;
    return IsMLCShape(block) || IsWholeName(block.name, QLatin1StringView("MLC"));
}
