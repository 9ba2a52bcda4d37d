#pragma once

// Transmission of the blocking material of a photon or cobalt-60 field.

#include "core/BeamClass.h"

#include <QString>
#include <memory>

class BlockClass;
class FieldClass;

// Per cent of the open-field dose that passes the block material (100 = no attenuation).
// material is the block-menu name; thickness in cm along the beam. "MLC" (the whole name,
// any letter case) gives MLCTrans x 100 and "Air" 100, whatever the thickness. Otherwise a
// thickness not greater than 0 gives 0; a name containing "Cerrobend" attenuates with the lead
// coefficient / 1.21, one containing "Lead" with the lead coefficient mu = 0.693 / HVL per cm
// (0.693 / 1.29 per cm, a lead HVL of 12.9 mm, when the beam has no HVL); any other name 0.
// 0 without a beam.
double CalcBlockAtten(const std::shared_ptr<BeamClass> &beam, const QString &material,
                      double thickness);

// Whether the calculation takes the block's outline as an MLC's: the doses under it then get the
// beam's MLC transmission, whatever material and thickness the block holds. Every view of the
// block reads this, so none shows a material the doses do not use.
bool IsMLCShape(const BlockClass &block);

// Whether a photon field keeps an outline (a drawn block or an MLC shape, 3 or more points) that
// the calculation does not count: "Irreg.eq.field" is off. The field is then open on every road
// (the MU, the dose points, the isodose nodes, the depth-dose graph), its outline only stored and
// drawn.
bool BlockNotCounted(const FieldClass &field);

// Per cent of the open-field dose that passes the field's block as the doses under it take it:
// the beam's MLCTrans x 100 under an MLC shape, else CalcBlockAtten of its material and
// thickness. 0 without a beam.
double FieldBlockTransmission(const std::shared_ptr<BeamClass> &beam, const BlockClass &block);

// Whether the doses under the block would take the MLC's transmission (an MLC shape, or a drawn
// block of the material "MLC") from a beam whose unit has no MLC (hasMLC 0): the MLCTrans its
// file holds is then no measurement, and no dose may rest on it as if it were one. False
// without a beam.
bool ReadsAbsentMLC(const std::shared_ptr<BeamClass> &beam, const BlockClass &block);

// Why CalcBlockAtten gives a block of this material and thickness (cm) no transmission although
// the block may well let some through: a Cerrobend or lead block whose thickness is exactly 0
// (the start value, never entered), or a material other than Cerrobend, lead, "MLC" and "Air".
// None when the transmission follows from the material and thickness (a thickness out of range
// is named by the field's input checks).
enum class BlockTransmissionGap { None, ZeroThickness, UnknownMaterial };
BlockTransmissionGap FindBlockTransmissionGap(const QString &material, double thickness);
