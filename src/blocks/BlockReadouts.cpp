/*
 * Turns a field's block, dose points and jaws into the texts of the block editor's read-outs and
 * menus, reading only. Every index into a count-and-list pair is bounded by UsableDosePointCount
 * or UsableCandidateCount, which hold the stored count to the list's length. That way a patient
 * file whose counts disagree with its lists never indexes past them. ComputeBlockReadouts gathers
 * the texts into one struct, and PickEffectiveField is the only writer, storing the user's menu
 * choice in the block.
 */
#include "blocks/BlockReadouts.h"

#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/LostValuesRead.h"
#include "dosimetry/PointDose.h"
#include "dosimetry/WedgeFactors.h"
#include "platform/NumberFormat.h"

#include <algorithm>

namespace {

const QString kOneDecimal = QStringLiteral("##.0");
const QString kTwoDecimals = QStringLiteral("##.00");

int32_t UsableCandidateCount(const std::vector<double> &candidates, int32_t count)
{
    // Example: a count of 5 over 3 candidates gives 3; a count of -1 gives 0.
    return std::clamp<int32_t>(count, 0, int32_t(candidates.size()));
}

} // namespace

size_t UsableDosePointCount(const FieldClass &field)
{
    // A negative count is held to 0 before the size_t cast, which would otherwise turn it into a
    // huge size.
    return std::min(size_t(std::max(field.numDosePoints, 0)), field.dosePoint.size());
}

QStringList DosePointMenuRows(const std::shared_ptr<FieldClass> &field,
                              const std::shared_ptr<BeamClass> &beam)
{
    QStringList rows;
    if (!field)
        return rows;
    const size_t count = UsableDosePointCount(*field);
    for (size_t i = 0; i < count; ++i) {
        const DosePointClass *point = field->dosePoint[i].get();
        // A null entry still gets a row, left empty, so row i stays dose point i for the menu's
        // index.
        if (!point) {
            rows << QString();
            continue;
        }
        QString row = point->name;
        if (DosePointOutsideField(*point))
            row += QStringLiteral(" (outside the field)");
        if (DosePointUnderUncountedBlock(*field, *point))
            row += kBlockNotCountedNote;
        // The point's dose would rest on a guess: said where the point is chosen, as the sheet
        // marks its dose.
        if (const auto estimate = EstimatedWedgeFactorAt(field, beam, point->x, point->y))
            row += QStringLiteral(" (") + WedgeEstimateNote(*estimate) + QStringLiteral(")");
        // So would a wedge factor taken from the end of the data, beyond which the point lies.
        if (!WedgeFactorWithinData(field, beam, point->x, point->y))
            row += QStringLiteral(" (wedge factor read at the end of its data)");
        // So would a dose on values of the point its patient file did not give.
        if (const LostKeys lost = LostKeysOfDosePoint(*field, int32_t(i)); !lost.IsEmpty())
            row += QStringLiteral(" (missing from the patient file: ") + lost.Text() +
                   QStringLiteral(")");
        rows << row;
    }
    return rows;
}

std::shared_ptr<DosePointClass> SelectedDosePoint(const FieldClass &field)
{
    const int32_t i = field.dosePointIndex;
    // The index is checked against the usable count, so one beyond numDosePoints or the list gives
    // null; the entry itself may still be null.
    if (i < 0 || size_t(i) >= UsableDosePointCount(field))
        return nullptr;
    return field.dosePoint[size_t(i)];
}

QString EffectiveFieldList(const std::vector<double> &candidates, int32_t count)
{
    QStringList texts;
    // With no usable candidate the result is empty text.
    for (int32_t i = 0; i < UsableCandidateCount(candidates, count); ++i)
        texts << FormatNumber(candidates[size_t(i)], kOneDecimal);
    return texts.join(QStringLiteral(", "));
}

QString PolygonText(int32_t numPoints)
{
    return QStringLiteral("Polygon (%1 points):").arg(numPoints);
}

QString JawsText(double X1, double X2, double Y1, double Y2)
{
    const QString mask = QStringLiteral("-##.0");
    // The pairs are written X1, X2 and then Y2, Y1, with Y2 first.
    return QStringLiteral("Jaws (") + FormatNumber(X1, mask) + "," + FormatNumber(X2, mask) + "x" +
           FormatNumber(Y2, mask) + "," + FormatNumber(Y1, mask) + "):";
}

double JawOpeningArea(const FieldClass &field)
{
    // Example: X1 = X2 = 5 and Y1 = Y2 = 4 give 10 x 8 = 80 cm².
    return (field.X1 + field.X2) * (field.Y2 + field.Y1);
}

BlockReadouts ComputeBlockReadouts(const FieldClass &field)
{
    BlockReadouts r;
    if (const std::shared_ptr<DosePointClass> point = SelectedDosePoint(field)) {
        r.hasDosePoint = true;
        // Without a candidate the point's effective field is its geometric one.
        r.dosePointEffectiveField = UsableCandidateCount(point->effFields, point->numEffFields) > 0
                                        ? EffectiveFieldList(point->effFields, point->numEffFields)
                                        : FormatNumber(point->effectiveField, kOneDecimal);
    }
    // The open area needs only the jaws, so it is filled in even when the field has no block.
    r.openArea = FormatNumber(JawOpeningArea(field), kTwoDecimals);
    if (!field.block) {
        // Without a block the polygon reads 0 points, the block's texts stay empty and selectedRow
        // stays -1.
        r.polyText = PolygonText(0);
        return r;
    }
    const BlockClass &block = *field.block;
    r.geometricField = FormatNumber(block.geometricField, kOneDecimal);
    const int32_t count = UsableCandidateCount(block.effFields, block.numEffFields);
    for (int32_t i = 0; i < count; ++i)
        r.candidateRows << FormatNumber(block.effFields[size_t(i)], kOneDecimal);
    if (count > 0) {
        // The computation keeps fieldIndex on a candidate; one from elsewhere shows the first.
        r.selectedRow = block.fieldIndex >= 0 && block.fieldIndex < count ? block.fieldIndex : 0;
        r.effectiveField = r.candidateRows.join(QStringLiteral(", "));
    } else {
        // With no candidate, the equivalent field is the geometric one and selectedRow stays -1,
        // leaving the menu without a selection.
        r.effectiveField = r.geometricField;
    }
    r.blockedArea = FormatNumber(block.area, kTwoDecimals);
    r.pctBlocked = FormatNumber(block.pctBlocked, kTwoDecimals);
    // The stored numPoints is shown as it stands, not held to the lists.
    r.polyText = PolygonText(block.numPoints);
    return r;
}

bool PickEffectiveField(BlockClass &block, int32_t row)
{
    // This uses the same bound as the menu rows, so any row the menu shows can be picked and no
    // other.
    if (row < 0 || row >= UsableCandidateCount(block.effFields, block.numEffFields))
        return false;
    // fieldIndex and effectiveField are kept in step, so ComputeBlockReadouts then selects the row
    // picked here.
    block.fieldIndex = row;
    block.effectiveField = block.effFields[size_t(row)];
    return true;
}
