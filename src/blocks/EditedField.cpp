#include "blocks/EditedField.h"

#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"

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

} // namespace

std::shared_ptr<FieldClass> DeepCopyField(const FieldClass &source)
{
    auto copy = std::make_shared<FieldClass>(source);
    copy->block =
        source.block ? std::make_shared<BlockClass>(*source.block) : std::make_shared<BlockClass>();
    if (!source.block)
        copy->block->Init();
    copy->dosePoint = CopyDosePoints(source.dosePoint);
    copy->buffer = source.buffer ? std::make_shared<QImage>(source.buffer->copy()) : nullptr;
    copy->bufferDirty = true;
    return copy;
}

void ApplyEditedField(FieldClass &target, const FieldClass &edited, PatientClass *owner,
                      const EditedPatient &patient)
{
    if (!target.block)
        target.block = std::make_shared<BlockClass>();
    if (edited.block)
        *target.block = *edited.block;
    target.X1 = edited.X1;
    target.X2 = edited.X2;
    target.Y1 = edited.Y1;
    target.Y2 = edited.Y2;
    target.axisMode = edited.axisMode;
    target.RxOffAxisX = edited.RxOffAxisX;
    target.RxOffAxisY = edited.RxOffAxisY;
    target.dosePoint = CopyDosePoints(edited.dosePoint);
    target.numDosePoints = edited.numDosePoints;
    target.dosePointIndex = edited.dosePointIndex;
    target.zoom = edited.zoom;
    target.invZoom = edited.invZoom;
    target.fieldLabel = edited.fieldLabel;
    target.gantryAngle = edited.gantryAngle;
    target.collimatorAngle = edited.collimatorAngle;

    target.block->enable = target.block->numPoints > 2;
    if (owner) {
        if (patient.hasName)
            owner->name = patient.name;
        if (patient.hasID)
            owner->id = patient.id;
    }
}

QStringList EditedFieldKeys()
{
    return {QStringLiteral("block.numPoints"), QStringLiteral("block.x"),
            QStringLiteral("block.y"),         QStringLiteral("block.enable"),
            QStringLiteral("block.mode"),      QStringLiteral("block.blockType"),
            QStringLiteral("block.fileName"),  QStringLiteral("block.fileRev"),
            QStringLiteral("block.numLeaves"), QStringLiteral("block.ovalX"),
            QStringLiteral("block.ovalY"),     QStringLiteral("block.effFieldMode"),
            QStringLiteral("numDosePoints"),   QStringLiteral("dosePoint*")};
}
