/*
 * Sorts a field's lost keys into the ones each result reads: the MU, one dose point's dose, or
 * either of them. MUReads judges each key by the field's modality, its wedge and, for the dynamic
 * wedge angle, whether that wedge is selected for the field's beam. IsDosePointKey parses
 * dose-point keys, which count only for photon fields. Each function builds a new LostKeys from
 * field.lostKeys, keeping their order.
 */
#include "document/LostValuesRead.h"

#include "beamdata/BeamDataLookups.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldRecord.h"

namespace {

constexpr QStringView kDosePoint = u"dosePoint";

// A key of a dose point's section ("dosePoint3.x"), and which point it belongs to.
bool IsDosePointKey(QStringView key, int32_t *point = nullptr)
{
    if (!key.startsWith(kDosePoint))
        return false;
    qsizetype end = kDosePoint.size();
    while (end < key.size() && key[end].isDigit())
        ++end;
    // "dosePoint3.x" stops at the '.' after one digit and gives point 3; "dosePoint.x" (no digits)
    // and "dosePoint3" (no dot) are rejected.
    if (end == kDosePoint.size() || end >= key.size() || key[end] != u'.')
        return false;
    if (point)
        *point = key.sliced(kDosePoint.size(), end - kDosePoint.size()).toInt();
    return true;
}

// The dynamic wedge of the field's photon beam is the one chosen.
bool DynamicWedgeChosen(const FieldRecord &field)
{
    // A missing EDW table, machine or beam counts as no dynamic wedge chosen, so a lost EDWAngle
    // then leaves the MU valid.
    if (!gVarianEDW || field.beamName.empty())
        return false;
    const int32_t u = GetMachineIndex(gMachines, field.machineName);
    if (u < 0 || size_t(u) >= gMachines.size() || !gMachines[size_t(u)])
        return false;
    const auto &unit = gMachines[size_t(u)];
    const int32_t b = GetBeamIndex(unit, field.beamName[0]);
    if (b < 0 || size_t(b) >= unit->beam.size() || !unit->beam[size_t(b)])
        return false;
    return gVarianEDW->IsSelected(field, *unit->beam[size_t(b)]);
}

bool MUReads(const FieldRecord &field, const QString &key)
{
    if (IsDosePointKey(key))
        return false;
    // For electron fields, the wedge, tray and first beam-name keys are the only ones skipped.
    if (field.modality == FieldRecord::kModalityElectron)
        return key != u"beamName0" && key != u"wedgeName" && key != u"wedgeOrientation" &&
               key != u"EDWAngle" && key != u"trayName";
    if (key == u"beamName1" || key == u"coneName" || key == u"cutoutName")
        return false;
    if (key == u"wedgeOrientation")
        return !IsNoneName(field.wedgeName);
    if (key == u"EDWAngle")
        return DynamicWedgeChosen(field);
    return true;
}

} // namespace

LostKeys LostKeysOfMU(const FieldRecord &field)
{
    LostKeys read;
    for (const QString &key : field.lostKeys.Keys())
        if (MUReads(field, key))
            read.Add(key);
    return read;
}

LostKeys LostKeysOfDosePoint(const FieldRecord &field, int32_t i)
{
    LostKeys read;
    if (field.modality != FieldRecord::kModalityPhoton)
        return read;
    for (const QString &key : field.lostKeys.Keys()) {
        int32_t point = -1;
        if (IsDosePointKey(key, &point) && point == i)
            read.Add(key);
    }
    return read;
}

LostKeys LostKeysOfResults(const FieldRecord &field)
{
    // LostKeysOfMU never holds dose-point keys, so these are appended after the MU's keys in their
    // found order.
    LostKeys read = LostKeysOfMU(field);
    if (field.modality == FieldRecord::kModalityPhoton)
        for (const QString &key : field.lostKeys.Keys())
            if (IsDosePointKey(key))
                read.Add(key);
    return read;
}

QString DosePointLostKeysText(const LostKeys &lost)
{
    // Returns an empty string rather than a message, so a dose point with nothing lost shows no
    // cause.
    if (lost.IsEmpty())
        return QString();
    return QStringLiteral("Missing from the patient file: %1, read as 0; set it again in the "
                          "block editor, or clear the field.")
        .arg(lost.Text());
}
