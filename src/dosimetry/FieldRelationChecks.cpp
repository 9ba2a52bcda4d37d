#include "dosimetry/FieldRelationChecks.h"

#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/ModifierClass.h"
#include "document/BlockClass.h"
#include "document/CutoutOutline.h"
#include "document/FieldClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/FieldInputChecks.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace {

// A value as it came, to the digits it holds, with its key.
QString KeyValue(const char *key, double value)
{
    return QString::fromLatin1(key) + QLatin1Char(' ') +
           FormatNumber(value, QStringLiteral("-##.0#####"));
}

// "C=P" checked says the calculation depth is the physical one; a file that gives two depths
// beside it leaves the MU on whichever depth the calculation happens to read (the calculation
// depth), while the box and the sheet say the two are one. Which was meant is not known.
// Without the planning system's comparison (TPSEnable off) the box is not offered and the
// field's rules make the calculation depth the physical one whatever a file gave.
void CheckDepthSync(const FieldClass &field, QStringList &warnings)
{
    if (!field.TPSEnable || !field.RxDepthSync || field.RxMode != FieldClass::kRxAtDepth)
        return;
    if (!(std::abs(field.calcDepth - field.physDepth) > kDepthSyncTolerance))
        return;
    warnings << QStringLiteral("\"C=P\" is checked (RxDepthSync true), but the calculation depth "
                               "(%1 cm) is not the physical depth (%2 cm): which depth is meant "
                               "is not known. Type the depth again, or uncheck \"C=P\" to keep a "
                               "calculation depth of its own.")
                    .arg(KeyValue("calcDepth", field.calcDepth),
                         KeyValue("physDepth", field.physDepth));
}

// An electron field is computed with its cone on the skin at its SSD and its field at the
// isocentre, whatever the modes say: a mode the window never gives an electron field would be
// shown and printed while the MU is formed another way.
void CheckElectronModes(const FieldClass &field, QStringList &warnings)
{
    if (field.modality != FieldClass::kModalityElectron)
        return;
    if (field.setupMode != FieldClass::kSetupSSD)
        warnings << QStringLiteral("The set-up mode setupMode %1 (%2) does not apply to an "
                                   "electron field, which is set up at its SSD with the cone on "
                                   "the skin; the MU was formed at the SSD. Choose SSD.")
                        .arg(field.setupMode)
                        .arg(field.setupMode == FieldClass::kSetupSAD ? QStringLiteral("SAD")
                                                                      : QStringLiteral("unknown"));
    if (field.fsMode != FieldClass::kFSAtIsocenter)
        warnings << QStringLiteral("The field-size mode fsMode %1 does not apply to an electron "
                                   "field, whose field size is defined at the isocentre; the MU "
                                   "was formed with the cone's field. Choose the isocentre.")
                        .arg(field.fsMode);
}

// A standard cutout's factor was measured for its own outline; a block drawn after it was chosen
// (another shape in the block editor) is not that cutout, and the MU and the blocked share would
// read one shape's factor under another's outline.
void CheckCutoutOutline(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                        QStringList &warnings)
{
    if (!beam || field.modality != FieldClass::kModalityElectron || !field.block)
        return;
    const BlockClass &block = *field.block;
    // Without an outline the cutout's own factor stands alone: nothing contradicts it.
    if (block.numPoints < 3)
        return;
    const int32_t i = GetCutoutIndex(beam, field.cutoutName);
    if (i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return;
    const ModifierClass &cutout = *beam->modifiers[size_t(i)];
    if (BlockHoldsCutoutOutline(block, CutoutShapeOfKey(cutout.key), cutout.width, cutout.length))
        return;
    warnings << QStringLiteral("The block outline is not the outline of the cutout \"%1\" "
                               "(cutoutName), whose factor was measured for its own shape: "
                               "the outline was drawn after the cutout was chosen. Choose the "
                               "cutout again for its outline, or choose none for the drawn one.")
                    .arg(field.cutoutName);
}

// How an MLC shape becomes a drawn block that blocks the beam: "Draw manually" in the block
// editor and OK keep the stored material and thickness, which is enough only when they make a
// block of their own; otherwise the sentence names what must be chosen after it.
QString DrawnBlockWayOut(const BlockClass &block)
{
    const QString thickness = FormatNumber(block.thickness, QStringLiteral("0.0#####"));
    const QString drawManually =
        QStringLiteral("Choose \"Draw manually\" in the block editor and OK");
    const bool mlcMaterial = block.name.compare(QStringLiteral("MLC"), Qt::CaseInsensitive) == 0;
    // A drawn block of "Air" lets the beam through: its outline would block nothing, and the
    // points under it would read 0 as in air.
    const bool air = block.name.compare(QStringLiteral("Air"), Qt::CaseInsensitive) == 0;
    const BlockTransmissionGap gap = FindBlockTransmissionGap(block.name, block.thickness);
    const QString range = QStringLiteral("from %1 to %2 cm")
                              .arg(FormatNumber(kMinBlockThickness, QStringLiteral("0.0#")),
                                   FormatNumber(kMaxBlockThickness, QStringLiteral("##")));
    // The material then chosen keeps the stored thickness: one out of range is named too.
    const bool thicknessOut = !BlockThicknessInRange(block.thickness);
    if (mlcMaterial || air || gap == BlockTransmissionGap::UnknownMaterial) {
        const QString why = mlcMaterial ? QStringLiteral("is the MLC's")
                            : air       ? QStringLiteral("blocks nothing")
                                        : QStringLiteral("is unknown");
        return drawManually + QStringLiteral(", then a block material for the outline") +
               (thicknessOut ? QStringLiteral(" and a thickness ") + range : QString()) +
               QStringLiteral(" (its stored material \"%1\" %2").arg(block.name, why) +
               (thicknessOut ? QStringLiteral(", its stored thickness %1 cm").arg(thickness)
                             : QString()) +
               QStringLiteral(")");
    }
    if (thicknessOut)
        return drawManually +
               QStringLiteral(", then a thickness of the %1 block %2 (its stored thickness is %3 "
                              "cm)")
                   .arg(block.name, range, thickness);
    return drawManually + QStringLiteral(" to keep the outline as a drawn block of %1 %2 cm")
                              .arg(block.name, thickness);
}

// A unit without an MLC has no MLC transmission: the block of a field moved to it from a unit
// with one, or a file's MLC shape, would give the doses under the leaves the 0 its beam file
// holds where no measurement is. The outline stays; the user says what blocks the beam.
void CheckBlockMLC(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                   QStringList &warnings)
{
    const BlockClass *block = field.block.get();
    if (field.modality != FieldClass::kModalityPhoton || !block || !block->enable ||
        block->numPoints < 3 || !ReadsAbsentMLC(beam, *block))
        return;
    const QString unit = QStringLiteral("\"") + field.machineName + QLatin1Char('"');
    if (IsMLCShape(*block)) {
        warnings << QStringLiteral("The block is an MLC shape (block.mode 1), but the unit %1 has "
                                   "no MLC: its beam data give no MLC transmission for the doses "
                                   "under the leaves. %2, or choose a unit with an MLC.")
                        .arg(unit, DrawnBlockWayOut(*block));
        return;
    }
    warnings << QStringLiteral("The block material \"%1\" (block.name) is the MLC's, but the unit "
                               "%2 has no MLC: its beam data give no MLC transmission for the "
                               "doses under the block. Choose another block material, or a unit "
                               "with an MLC.")
                    .arg(block->name, unit);
}

} // namespace

void AppendRelationWarnings(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                            QStringList &warnings)
{
    CheckDepthSync(field, warnings);
    CheckElectronModes(field, warnings);
    CheckCutoutOutline(field, beam, warnings);
    CheckBlockMLC(field, beam, warnings);
}
