/*
 * Lets the block editor work on a private copy of a field and write it back, and keeps the copy's
 * lostKeys record in step with each edit. DeepCopyField gives the copy its own block, dose points
 * and raster image, and ApplyEditedField later copies the edited members back into the target.
 * OutlineKeys and JawFrameKeys name the keys an edit touches, and the Settle functions mark those
 * keys as given now. RestoreOutlineLostKeys puts the outline's keys back as they stood in an
 * earlier record.
 */
#include "blocks/EditedField.h"

#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/LostKeys.h"
#include "document/PatientClass.h"
#include "document/ValueWrites.h"

#include <algorithm>

namespace {

std::vector<std::shared_ptr<DosePointClass>>
CopyDosePoints(const std::vector<std::shared_ptr<DosePointClass>> &points)
{
    std::vector<std::shared_ptr<DosePointClass>> copies;
    copies.reserve(points.size());
    for (const auto &point : points)
        copies.push_back(point ? std::make_shared<DosePointClass>(*point) : nullptr);
    return copies;
}

// "dosePoint<i>.<key>"
QString DosePointKey(int32_t i, const QString &key)
{
    return QStringLiteral("dosePoint%1.").arg(i) + key;
}

} // namespace

std::shared_ptr<FieldClass> DeepCopyField(const FieldClass &source)
{
    auto copy = std::make_shared<FieldClass>(source);
    // A field without a block gets a fresh block with Init run on it, so the copy always has a
    // block.
    copy->block =
        source.block ? std::make_shared<BlockClass>(*source.block) : std::make_shared<BlockClass>();
    if (!source.block)
        copy->block->Init();
    copy->dosePoint = CopyDosePoints(source.dosePoint);
    // QImage::copy makes a deep copy, so painting on the copy's raster leaves the source's raster
    // alone.
    copy->buffer = source.buffer ? std::make_shared<QImage>(source.buffer->copy()) : nullptr;
    copy->bufferDirty = true;
    return copy;
}

void ApplyEditedField(FieldClass &target, const FieldClass &edited, PatientClass *owner,
                      const EditedPatient &patient)
{
    // The target's block object is kept and assigned into, so every holder of that block pointer
    // sees the edited values.
    if (!target.block)
        target.block = std::make_shared<BlockClass>();
    // An edited field without a block leaves the target's block as it was.
    if (edited.block)
        *target.block = *edited.block;
    // Only the members listed here are copied back; every other member of target is kept.
    target.X1 = edited.X1;
    target.X2 = edited.X2;
    target.Y1 = edited.Y1;
    target.Y2 = edited.Y2;
    target.axisMode = edited.axisMode;
    target.RxOffAxisX = edited.RxOffAxisX;
    target.RxOffAxisY = edited.RxOffAxisY;
    // The dose points are copied again rather than shared, so the edited field can change
    // afterwards without reaching the target.
    target.dosePoint = CopyDosePoints(edited.dosePoint);
    target.numDosePoints = edited.numDosePoints;
    target.dosePointIndex = edited.dosePointIndex;
    target.zoom = edited.zoom;
    target.invZoom = edited.invZoom;
    target.fieldLabel = edited.fieldLabel;
    target.gantryAngle = edited.gantryAngle;
    target.collimatorAngle = edited.collimatorAngle;

    target.lostKeys = edited.lostKeys;
    const QStringList outline = OutlineKeys();
    const bool outlineLost =
        std::any_of(outline.begin(), outline.end(),
                    [&edited](const QString &key) { return edited.lostKeys.Contains(key); });
    // enable is derived only when no outline key is lost: a block with three or more vertices is
    // enabled. While any outline value is still lost, the stored enable is kept.
    if (!outlineLost)
        target.block->enable = target.block->numPoints > 2;
    // The patient is written only when the file gave a name or an ID, and each of the two is taken
    // on its own.
    if (owner && (patient.hasName || patient.hasID)) {
        if (patient.hasName)
            owner->name = patient.name;
        if (patient.hasID)
            owner->id = patient.id;
        // The file's patient taken is another writer of what the patient's boxes show.
        MarkPatientEdited(*owner);
    }
}

QStringList OutlineKeys()
{
    return {QStringLiteral("block.numPoints"), QStringLiteral("block.x"),
            QStringLiteral("block.y"),         QStringLiteral("block.enable"),
            QStringLiteral("block.mode"),      QStringLiteral("block.blockType"),
            QStringLiteral("block.fileName"),  QStringLiteral("block.fileRev"),
            QStringLiteral("block.numLeaves")};
}

QStringList OutlinePointKeys()
{
    // The subset of the outline keys that holds the vertices themselves.
    return {QStringLiteral("block.numPoints"), QStringLiteral("block.x"),
            QStringLiteral("block.y")};
}

QStringList JawFrameKeys(const FieldClass &field, const QStringList &jaws)
{
    QStringList keys = jaws;
    keys << QStringLiteral("fsMode");
    // The plane of the jaws depends on fsMode, so the distance that mode uses, SSD or fsDistance,
    // is part of the frame; any other mode adds no key.
    if (field.fsMode == FieldClass::kFSAtSSD)
        keys << QStringLiteral("SSD");
    else if (field.fsMode == FieldClass::kFSAtDistance)
        keys << QStringLiteral("fsDistance");
    return keys;
}

void SettleOutline(FieldClass &edited)
{
    // Every outline key is treated as edited at once, so the whole polygon counts as given by the
    // user.
    edited.lostKeys.Apply(FieldEdit(OutlineKeys()));
}

void RestoreOutlineLostKeys(FieldClass &edited, const LostKeys &before)
{
    // Each outline key goes back to its state in before: re-added when it was lost then, settled
    // otherwise. Keys outside the outline are left as they are.
    for (const QString &key : OutlineKeys()) {
        if (before.Contains(key))
            edited.lostKeys.Add(key);
        else
            edited.lostKeys.Settle({key});
    }
}

void SettleDosePoint(FieldClass &edited, int32_t i, const QString &key)
{
    edited.lostKeys.Settle({DosePointKey(i, key)});
}

void SettleAddedDosePoint(FieldClass &edited, int32_t i)
{
    LostKeys &lost = edited.lostKeys;
    // The count and every key of point i (the * entry) are settled, since the user has just made
    // the point.
    lost.Settle({QStringLiteral("numDosePoints"), DosePointKey(i, QStringLiteral("*"))});
    // The depths PrescriptionDepths gives: at Dmax from the beam and the bolus, else the
    // field's own depths.
    const QStringList depthInputs =
        edited.RxMode == FieldClass::kRxAtDmax
            ? QStringList{QStringLiteral("RxMode"), QStringLiteral("bolus")}
            : QStringList{QStringLiteral("RxMode"), QStringLiteral("physDepth"),
                          QStringLiteral("calcDepth")};
    // The point's depth keys are tied to the field inputs its depth is computed from, and its SSD
    // to the field's SSD.
    lost.Derive(
        {DosePointKey(i, QStringLiteral("depth")), DosePointKey(i, QStringLiteral("physDepth"))},
        depthInputs);
    lost.Derive({DosePointKey(i, QStringLiteral("SSD"))}, {QStringLiteral("SSD")});
}

void SettleDeletedDosePoint(FieldClass &edited, int32_t i)
{
    // The point's own keys are removed first, and then the count, which the deletion has changed,
    // is settled.
    edited.lostKeys.RemoveDosePoint(i);
    edited.lostKeys.Settle({QStringLiteral("numDosePoints")});
}
