#include "present/FieldListRow.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/LostValuesRead.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldChangeStamps.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/WedgeFactors.h"
#include "platform/NumberFormat.h"
#include "present/RxDepthView.h"

namespace {

QString Format(double value, const char *mask)
{
    return FormatNumber(value, QLatin1String(mask));
}

// How the list shows a choice not made yet: a dash, not a name that would look missing.
const QString kUnsetCell = QStringLiteral("\u2013");

// The beam name of the field's modality; empty for a modality the program does not know.
QString RowBeamName(const FieldClass &field)
{
    const bool knownModality = field.modality == FieldClass::kModalityPhoton ||
                               field.modality == FieldClass::kModalityElectron;
    return knownModality && size_t(field.modality) < field.beamName.size()
               ? field.beamName[size_t(field.modality)]
               : QString();
}

// The unit and beam the field names, looked up without changing any stored name; null where
// the beam data lack them.
void RowUnitAndBeam(const FieldClass &field, const QString &beamName,
                    std::shared_ptr<MachineClass> &unit, std::shared_ptr<BeamClass> &beam)
{
    unit = nullptr;
    beam = nullptr;
    const int32_t unitIndex = GetMachineIndex(gMachines, field.machineName);
    if (unitIndex >= 0 && size_t(unitIndex) < gMachines.size())
        unit = gMachines[size_t(unitIndex)];
    const bool knownModality = field.modality == FieldClass::kModalityPhoton ||
                               field.modality == FieldClass::kModalityElectron;
    if (unit && knownModality) {
        const int32_t beamIndex = GetBeamIndex(unit, beamName);
        if (beamIndex >= 0 && size_t(beamIndex) < unit->beam.size())
            beam = unit->beam[size_t(beamIndex)];
    }
}

} // namespace

FieldListRow MakeFieldListRow(const std::shared_ptr<FieldClass> &field, const FieldResult *known)
{
    FieldListRow row;
    for (int c = 0; c < FieldListRow::kColumns; ++c)
        row.cells << QString();
    if (!field)
        return row;
    row.cells[0] = QString::number(int64_t(field->index) + 1);
    row.cells[2] = field->fieldLabel.isEmpty() ? QStringLiteral("?") : field->fieldLabel;
    row.enable = field->enable;
    row.mix = field->mix;

    const QString beamName = RowBeamName(*field);
    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
    RowUnitAndBeam(*field, beamName, unit, beam);
    // A unit or beam that the field's file did not give is no choice left to make nor a name
    // the beam data lack: the row is invalid, as the result box is.
    const bool lostUnitOrBeam = !beam && !LostKeysOfMU(*field).IsEmpty();
    if (!beam && (IsNoneName(field->machineName) || (unit && IsNoneName(beamName)))) {
        // Nothing is missing from the beam data: the unit or the energy has not been chosen
        // yet, and the MU column says which.
        row.cells[1] = kUnsetCell;
        row.cells[FieldListRow::kMUColumn] = IsNoneName(field->machineName)
                                                 ? QStringLiteral("choose a unit")
                                                 : QStringLiteral("choose an energy");
        return row;
    }
    if (!beam) {
        row.missing = !lostUnitOrBeam;
        row.cells[1] = (unit ? beamName : field->machineName) + QStringLiteral(" (missing)");
        return row;
    }
    field->pMachine = unit;
    field->pBeam = beam;

    const bool photon = field->modality == FieldClass::kModalityPhoton;
    row.cobalt = beam->subType == BeamClass::kSubTypeCobalt60;
    row.cells[1] = beamName + (photon ? QStringLiteral(" photon") : QStringLiteral(" electron"));
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    CalcFSatIso(field, GetBeamIsocenter(beam), x1, x2, y1, y2);
    row.cells[5] = Format(x1, "-##.0");
    row.cells[6] = Format(x2, "-##.0");
    row.cells[7] = Format(y1, "-##.0");
    row.cells[8] = Format(y2, "-##.0");
    row.cells[9] = Format(field->gantryAngle, "###");
    row.cells[10] = Format(field->SSD, "###.0");
    // The calculation depth as the "Calc" box shows it: at Dmax, Dmax less the bolus.
    row.cells[11] = Format(ShownRxCalcDepth(field, beam), "###.0");
    row.cells[12] = photon ? GetWedgeName(field) : field->coneName;
    row.cells[13] = Format(field->RxDose, "###.0");

    // This row's own calculation: the list never shows a value left from a file or from
    // another field.
    // A known result is the window's, which has stored it already.
    const FieldResult result = known ? *known : CalcAndStoreMU(field, unit, beam);
    // A field the list calculates for its row only needs no picture afterwards.
    if (!known)
        ReleaseFieldRaster(field);
    row.valid = result.valid;
    const char *muMask = row.cobalt ? "##.00" : "###";
    row.cells[14] = Format(result.MU, muMask);
    row.cells[15] = Format(field->TPSMU, muMask);
    row.cells[16] = Format(field->TPSMU > 0.0 ? result.MU / field->TPSMU : 0.0, "#.000");
    return row;
}

FieldListRow FieldListRowCache::Row(size_t position, const std::shared_ptr<FieldClass> &field,
                                    bool current, const FieldResult *known)
{
    if (m_entries.size() <= position)
        m_entries.resize(position + 1);
    Entry &entry = m_entries[position];
    if (!field) {
        entry = Entry();
        return MakeFieldListRow(field);
    }
    std::shared_ptr<MachineClass> unit;
    std::shared_ptr<BeamClass> beam;
    RowUnitAndBeam(*field, RowBeamName(*field), unit, beam);
    const double proximity = gPrefs ? gPrefs->proximity : 0.0;
    const bool kept = !current && !entry.wasCurrent && entry.field.lock() == field &&
                      entry.stamp == FieldChangeStamp(*field) &&
                      entry.generation == FieldListGeneration() && entry.unit == unit &&
                      entry.beam == beam && entry.wedgeData == gVarianEDW &&
                      entry.proximity == proximity;
    if (kept) {
        FieldListRow row = entry.row;
        // What the list itself edits is read from the field every time.
        row.cells[0] = QString::number(int64_t(field->index) + 1);
        row.cells[2] = field->fieldLabel.isEmpty() ? QStringLiteral("?") : field->fieldLabel;
        row.enable = field->enable;
        row.mix = field->mix;
        if (beam) {
            // As the calculation left it: the field bound to its unit and beam. Its stored MU
            // and ratio are still that calculation's: the field has not changed since.
            field->pMachine = unit;
            field->pBeam = beam;
        }
        return row;
    }
    if (!known)
        ++m_calculations;
    FieldListRow row = MakeFieldListRow(field, known);
    entry.field = field;
    entry.stamp = FieldChangeStamp(*field);
    entry.generation = FieldListGeneration();
    entry.unit = unit;
    entry.beam = beam;
    entry.wedgeData = gVarianEDW;
    entry.proximity = proximity;
    entry.row = row;
    entry.wasCurrent = current;
    return row;
}

QString MUColumnHeading(bool linacRows, bool cobaltRows)
{
    if (cobaltRows && linacRows)
        return QStringLiteral("MU/Min.");
    return cobaltRows ? QStringLiteral("Minutes") : QStringLiteral("MU");
}

QString RatioColumnHeading(bool linacRows, bool cobaltRows)
{
    return cobaltRows && !linacRows ? QStringLiteral("Min./TPS") : QStringLiteral("MU/TPS");
}
