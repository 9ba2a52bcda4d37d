/*
 * Builds the printed warning text for the field of a set-up. The calculation's warnings and notes
 * come first. Photon or electron checks follow, and the staff and label lines come last. Each
 * helper returns one finding, or the empty string when it has none, and AddIf keeps only the
 * findings that are not empty. For an open photon field, OpenFieldPointWarning writes xStart,
 * minxRadius and minxIndex onto the field. For a blocked field, EnsureFieldRasterCurrent refreshes
 * those same three values, and BlockedFieldPointWarning only reads them.
 */
#include "dosimetry/FieldWarnings.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/GeometryValues.h"
#include "core/ModifierClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/BlockTransmission.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldSizeProjections.h"
#include "platform/NumberFormat.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A block with fewer than three points counts as no block, so the field is checked as an open
// field against its jaws.
bool IsBlocked(const FieldClass &field)
{
    return field.block && field.block->numPoints > 2;
}

// Heading and lines; empty when there are no lines.
QString Compose(const FieldClass &field, const QStringList &lines)
{
    // A field with nothing to report gives the empty text, with no heading. The heading is
    // one-based, so field index 0 prints as "field 1".
    if (lines.isEmpty())
        return QString();
    QString text = QStringLiteral("WARNINGS for field ") + QString::number(field.index + 1) +
                   QStringLiteral(": ") + kWarningLineEnd;
    for (const QString &line : lines)
        text += line + kWarningLineEnd;
    return text;
}

// The four jaw distances from the central axis in the isocentre plane, filled by CalcFSatIso in
// ValidateEverything.
struct IsoJaws
{
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre
};

// Prescription-point finding of an open photon field; also records xStart, minxRadius and
// minxIndex on the field.
QString OpenFieldPointWarning(FieldClass &field, const IsoJaws &jaws, double proximity)
{
    // A central-ray prescription lies on the axis, whatever off-axis values the field keeps.
    const double x =
        field.axisMode == FieldClass::kAxisOffAxis ? field.RxOffAxisX : 0.0; // cm at the isocentre
    const double y = field.axisMode == FieldClass::kAxisOffAxis ? field.RxOffAxisY : 0.0;
    RectClass rect;
    // The rectangle spans -X1..X2 across and -Y2..Y1 down, and the point is tested at (x, -y). For
    // example, jaws of 5 cm each give (-5,-5)-(5,5), and a central-axis point lies 5 cm from the
    // nearest edge.
    rect.SetRect(-jaws.X1, -jaws.Y2, jaws.X2, jaws.Y1);
    // When the point is outside the jaws, only xStart is written; minxRadius and minxIndex keep
    // the values they held before.
    if (!RxPointInsideJaws(field, jaws.X1, jaws.X2, jaws.Y1, jaws.Y2)) {
        field.xStart = false;
        return QStringLiteral("the prescription point is under a jaw");
    }
    field.xStart = true;
    // The distance to the nearest jaw edge, as the raster records it for a blocked field.
    field.minxRadius = rect.MinDistance(x, -y);
    // Shrinks the jaw rectangle by the proximity on every side. With 5 cm jaws and a proximity of
    // 1, a point at (4.5, 0) falls outside the (-4,-4)-(4,4) rectangle and is reported as near a
    // jaw.
    rect.InsetRect(proximity, proximity);
    if (rect.PtInRect(x, -y)) {
        field.minxIndex = -1;
        return QString();
    }
    field.minxIndex = 0;
    return QStringLiteral("the prescription point is within ") +
           FormatNumber(proximity, QStringLiteral("#.00")) + QStringLiteral(" cm of a jaw");
}

QString BlockedFieldPointWarning(const FieldClass &field, double proximity)
{
    // These three values are the ones the raster left. A negative minxIndex means no near edge was
    // recorded, so the radius is then ignored.
    if (!field.xStart)
        return QStringLiteral("the prescription point is under a block or jaw");
    if (field.minxIndex >= 0 && field.minxRadius < proximity)
        return QStringLiteral("the prescription point is within ") +
               FormatNumber(proximity, QStringLiteral("#.00")) +
               QStringLiteral(" cm of a block or jaw");
    return QString();
}

QString WedgeSizeWarning(const FieldClass &field, const std::shared_ptr<BeamClass> &beam,
                         const IsoJaws &j)
{
    bool tooLarge = false;
    // An enhanced dynamic wedge is checked jaw by jaw against its own maxima. Any other wedge is
    // checked against its modifier's maximum field width and length.
    if (gVarianEDW && gVarianEDW->IsSelected(field, *beam)) {
        const VarianEDWClass &edw = *gVarianEDW;
        tooLarge = edw.maxX1 < j.X1 || edw.maxX2 < j.X2 || edw.maxY2 < j.Y2 || edw.maxY1 < j.Y1;
    } else {
        const int32_t w = GetWedgeIndex(beam, field.wedgeName);
        // An unnamed or unknown wedge, or a missing modifier, gives no finding.
        if (w < 0 || size_t(w) >= beam->modifiers.size() || !beam->modifiers[size_t(w)])
            return QString();
        const ModifierClass &wedge = *beam->modifiers[size_t(w)];
        double hx = 0.0, hy = 0.0; // half sizes, cm at the isocentre
        // The wedge's width runs along X when its heel faces X1 or X2, and along Y when the heel
        // faces Y1 or Y2.
        if (field.wedgeOrientation == FieldClass::kWedgeHeelX1 ||
            field.wedgeOrientation == FieldClass::kWedgeHeelX2) {
            hx = wedge.maxFieldWidth * 0.5;
            hy = wedge.maxFieldLength * 0.5;
        } else if (field.wedgeOrientation == FieldClass::kWedgeHeelY1 ||
                   field.wedgeOrientation == FieldClass::kWedgeHeelY2) {
            hx = wedge.maxFieldLength * 0.5;
            hy = wedge.maxFieldWidth * 0.5;
        }
        // For example, a width of 20 and a length of 30 with the heel at X1 give hx 10 and hy 15,
        // so an X2 jaw of 12 makes the field too large.
        tooLarge = hx < j.X1 || hx < j.X2 || hy < j.Y2 || hy < j.Y1;
    }
    if (!tooLarge)
        return QString();
    return QStringLiteral("the field is too large for the ") + field.wedgeName +
           QStringLiteral(" wedge");
}

// A drawn block whose transmission is unknown counts as letting nothing through, so the doses
// of the points under it and the isodose lines there are too low: the field says so, naming
// the block by its material. (Its MU does not depend on the transmission.)
QString BlockTransmissionWarning(const FieldClass &field)
{
    // Called only for a blocked field, so the block exists.
    const BlockClass &block = *field.block;
    // Disabled blocks and MLC shapes are skipped. The block's name serves as its material in both
    // messages.
    if (!block.enable || IsMLCShape(block))
        return QString();
    switch (FindBlockTransmissionGap(block.name, block.thickness)) {
    case BlockTransmissionGap::ZeroThickness:
        return QStringLiteral("the %1 block has a thickness of 0 cm: doses under it are "
                              "calculated with no transmission through it")
            .arg(block.name);
    case BlockTransmissionGap::UnknownMaterial:
        return QStringLiteral("the block material \"%1\" is unknown: doses under it are "
                              "calculated with no transmission through it")
            .arg(block.name);
    case BlockTransmissionGap::None:
        break;
    }
    return QString();
}

void AddIf(QStringList &lines, const QString &message)
{
    if (!message.isEmpty())
        lines << message;
}

} // namespace

QString ValidateEverything(const std::shared_ptr<SetupClass> &setup, const FieldResult &result)
{
    if (!setup || !setup->pField)
        return QString();
    FieldClass &field = *setup->pField;
    // The calculation's notes follow its causes: they are its findings too, but leave the MU
    // valid.
    QStringList lines = result.warnings + result.notes;
    const std::shared_ptr<BeamClass> &beam = setup->pBeam;
    // Without a patient or a beam, or for another modality, only the calculation's own lines are
    // composed.
    if (!setup->pPatient || !beam ||
        (field.modality != FieldClass::kModalityPhoton &&
         field.modality != FieldClass::kModalityElectron))
        return Compose(field, lines);
    const PatientClass &patient = *setup->pPatient;

    IsoJaws jaws;
    // The jaws are carried to the isocentre plane, so the wedge limits, cone sizes and proximity
    // are all compared in the same plane.
    CalcFSatIso(setup->pField, GetBeamIsocenter(beam), jaws.X1, jaws.X2, jaws.Y1, jaws.Y2);

    // Collected apart from the other lines and appended last, so the staff and label lines follow
    // every modality finding.
    QStringList staff;
    if (patient.name.isEmpty())
        staff << QStringLiteral("no patient name");
    if (patient.id.isEmpty())
        staff << QStringLiteral("no patient MR#");
    if (patient.doctor.isEmpty())
        staff << QStringLiteral("no doctor name");
    if (patient.physicist.isEmpty())
        staff << QStringLiteral("no physicist name");
    if (patient.planner.isEmpty())
        staff << QStringLiteral("no dosimetrist name");
    if (field.fieldLabel.isEmpty())
        staff << QStringLiteral("no field label");

    const bool blocked = IsBlocked(field);
    // The block findings read the prescription point's crossings (xStart, minxRadius,
    // minxIndex): bring them up to date first when the field's geometry has changed since.
    if (blocked)
        EnsureFieldRasterCurrent(setup->pField);
    if (field.modality == FieldClass::kModalityPhoton) {
        const double proximity = gPrefs ? gPrefs->proximity : 0.0; // cm
        // The point finding is computed here but appended after the wedge and tray lines. Even for
        // an open field it runs unconditionally, because it records the point's values on the
        // field.
        const QString point = blocked ? BlockedFieldPointWarning(field, proximity)
                                      : OpenFieldPointWarning(field, jaws, proximity);
        AddIf(lines, WedgeSizeWarning(field, beam, jaws));
        // A tray is asked for only for a drawn block that is not named MLC (in any letter case)
        // when the tray name counts as none.
        if (blocked && field.block->mode == BlockClass::kShapeDrawn &&
            field.block->name.compare(QStringLiteral("MLC"), Qt::CaseInsensitive) != 0 &&
            IsNoneName(field.trayName))
            lines << QStringLiteral("no tray has been selected for the block");
        AddIf(lines, point);
        if (blocked)
            AddIf(lines, BlockTransmissionWarning(field));
        if (blocked && !field.block->enable)
            lines << QStringLiteral("a block exists but its equivalent field is not enabled");
    } else {
        const int32_t c = GetConeIndex(beam, field.coneName);
        // The cone cannot be resolved, either because none was chosen or because the beam lacks
        // it.
        if (c < 0 || size_t(c) >= beam->cone.size() || !beam->cone[size_t(c)]) {
            // A cone that was chosen but that the beam lacks is no unselected cone: the
            // calculation's causes, listed first, name it, or this line does.
            const QString chosen = QStringLiteral("\"") + field.coneName + QStringLiteral("\"");
            if (IsNoneName(field.coneName)) {
                // Skips this line when the calculation already listed its own no-cone warning.
                if (!lines.contains(NoElectronConeWarning()))
                    lines << QStringLiteral("no cone has been selected");
            } else if (!lines.join(QLatin1Char('\n')).contains(chosen)) {
                lines << QStringLiteral("the cone %1 is not in the beam data").arg(chosen);
            }
        } else {
            const ConeClass &cone = *beam->cone[size_t(c)];
            const double hx = cone.xField * 0.5; // cm at the isocentre
            const double hy = cone.yField * 0.5;
            // An exact match is required: a 10 × 10 cone needs every jaw at 5 cm at the isocentre,
            // and any other value reports the jaws.
            if (jaws.X1 != hx || jaws.X2 != hx || jaws.Y2 != hy || jaws.Y1 != hy)
                lines << QStringLiteral("the jaws are not set correctly for the ") + cone.name +
                             QStringLiteral(" cone");
        }
        if (field.fsMode != FieldClass::kFSAtIsocenter)
            lines << QStringLiteral("electron beam field size must be defined at isocenter in "
                                    "this version, please set the field size definition to "
                                    "isocenter");
        if (blocked && IsNoneName(field.cutoutName)) {
            lines << QStringLiteral(
                "output factors for blocked electron beams are not calculated in this version");
            // Uses the nearest-block distance the raster recorded. A block closer than the beam's
            // EReq asks for a measured output factor.
            if (field.minxIndex >= 0 && field.minxRadius < beam->EReq)
                lines << QStringLiteral("the nearest block is ") +
                             FormatNumber(field.minxRadius, QStringLiteral("##.0")) +
                             QStringLiteral(" cm from the Rx point, a measured output factor "
                                            "may be required for this field");
        }
        if (field.axisMode == FieldClass::kAxisOffAxis)
            lines << QStringLiteral("off-axis calculations are not supported for electron beams "
                                    "in this version, please set the Rx to central ray");
        if (field.numDosePoints > 0)
            lines << QStringLiteral(
                "additional dose calculation points for electron beams are ignored in this "
                "version");
    }
    // The staff lines go last for both modalities, after the modality-specific findings.
    lines << staff;
    return Compose(field, lines);
}
