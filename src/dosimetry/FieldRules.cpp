#include "dosimetry/FieldRules.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/ConeClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/LostKeys.h"
#include "document/ValueWrites.h"
#include "dosimetry/EquivalentSquare.h"
#include "dosimetry/FieldChangeStamps.h"
#include "dosimetry/FieldFactors.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorCrossings.h"

namespace {

// Sets `stored` to `value`, noting whether it changed.
template <typename T> void Derive(T &stored, const T &value, bool &changed)
{
    if (stored != value) {
        stored = value;
        changed = true;
    }
}

const QStringList kJawKeys{"X1", "X2", "Y1", "Y2"};

// A unit without independent jaws keeps asymmetric jaws symmetric. A mode that names no choice
// (a patient file's) is left as read, for the user to choose: made symmetric here, its jaws
// would change unseen.
void SymmetricJaws(FieldClass &field, const BeamClass &beam, bool &changed)
{
    if (beam.hasAsymJaws || field.jawsMode != FieldClass::kJawsAsymmetric)
        return;
    field.jawsMode = FieldClass::kJawsSymmetric;
    field.SetX1((field.X1 + field.X2) / 2.0);
    field.SetY2((field.Y1 + field.Y2) / 2.0);
    changed = true;
    field.lostKeys.Derive({"jawsMode"}, {});
    // Each pair is made from its own two jaws only.
    field.lostKeys.Derive({"X1", "X2"}, {"X1", "X2"});
    field.lostKeys.Derive({"Y1", "Y2"}, {"Y1", "Y2"});
}

void ConeJaws(FieldClass &field, const std::shared_ptr<BeamClass> &beam, bool &changed)
{
    if (field.modality != FieldClass::kModalityElectron)
        return;
    const int32_t k = GetConeIndex(beam, field.coneName);
    const QStringList coneInputs{"modality", "coneName"};
    if (k < 0 || size_t(k) >= beam->cone.size() || !beam->cone[size_t(k)]) {
        Derive(field.lockFieldSize, false, changed);
        field.lostKeys.Derive({"lockFieldSize"}, coneInputs);
        return;
    }
    const ConeClass &cone = *beam->cone[size_t(k)];
    Derive(field.lockFieldSize, true, changed);
    Derive(field.jawsMode, FieldClass::kJawsSymmetric, changed);
    Derive(field.X1, cone.xField / 2.0, changed);
    Derive(field.X2, cone.xField / 2.0, changed);
    Derive(field.Y1, cone.yField / 2.0, changed);
    Derive(field.Y2, cone.yField / 2.0, changed);
    field.lostKeys.Derive(QStringList{"lockFieldSize", "jawsMode"} + kJawKeys, coneInputs);
}

void PrescriptionDepths(const std::shared_ptr<FieldClass> &fieldPtr,
                        const std::shared_ptr<BeamClass> &beam, bool &changed)
{
    FieldClass &field = *fieldPtr;
    // Without the planning system's MU to match there is no separate calculation depth.
    LostKeys &lost = field.lostKeys;
    if (!field.TPSEnable) {
        Derive(field.RxDepthSync, true, changed);
        lost.Derive({"RxDepthSync"}, {"TPSEnable"});
    }
    const bool isocentric =
        field.modality == FieldClass::kModalityPhoton && field.setupMode == FieldClass::kSetupSAD;
    const bool rxAtDepthOrDmax =
        field.RxMode == FieldClass::kRxAtDepth || field.RxMode == FieldClass::kRxAtDmax;
    if (isocentric) {
        const double iso = GetBeamIsocenter(beam); // cm from the source
        // Depth of the prescription point below the skin, cm.
        double depth = 0.0;
        if (field.RxMode == FieldClass::kRxAtDepth)
            depth = field.physDepth;
        else if (field.RxMode == FieldClass::kRxAtDmax)
            depth = GetDmax(fieldPtr, beam) - field.bolus;
        Derive(field.SSD, iso - depth, changed);
        // What the SSD was made from: a set-up or depth the file did not give makes it lost too
        // (a lost set-up reads as isocentric, and the SSD the file gave is then replaced).
        const QStringList inputs{"modality", "setupMode", "RxMode",
                                 field.RxMode == FieldClass::kRxAtDmax ? "bolus" : "physDepth"};
        lost.Derive({"SSD"}, inputs);
        // A calculation depth entered for the planning system's match is the user's: it
        // follows the set-up only while "C=P" holds the two depths together.
        if (rxAtDepthOrDmax && field.RxDepthSync) {
            Derive(field.calcDepth, iso - field.SSD, changed);
            lost.Derive({"calcDepth"}, inputs + QStringList{"RxDepthSync"});
            return;
        }
    }
    if (!field.TPSEnable) {
        Derive(field.calcDepth, field.physDepth, changed);
        lost.Derive({"calcDepth"}, {"physDepth", "TPSEnable"});
    }
}

// What every edit of the field, whole or in part, makes out of date, then its rules.
void MarkFieldChanged(const std::shared_ptr<FieldClass> &field)
{
    if (!field) {
        gPatientFileDirty = true;
        return;
    }
    // Unless a box typed it, a value shown was written by another writer: a new showing.
    MarkFieldWritten(*field);
    field->bufferDirty = true;
    field->radiiValid = false;
    InvalidateDosimetry(field);
    ApplyFieldRules(field, gMachines);
    NoteFieldChanged(*field);
}

} // namespace

bool ApplyFieldRules(const std::shared_ptr<FieldClass> &field,
                     const std::shared_ptr<BeamClass> &beam)
{
    if (!field || !beam)
        return false;
    FieldClass &f = *field;
    bool changed = false;
    SymmetricJaws(f, *beam, changed);
    ConeJaws(f, beam, changed);
    Derive(f.area, (f.X1 + f.X2) * (f.Y2 + f.Y1), changed);
    // The equivalent square of the jaws at the isocentre, kept with the field in its file.
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0; // cm at the isocentre
    CalcFSatIso(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
    bool fromTable = false;
    Derive(f.eqSqr, EquivalentSqr(X1 + X2, Y1 + Y2, fromTable), changed);
    PrescriptionDepths(field, beam, changed);
    if (changed) {
        f.bufferDirty = true;
        f.radiiValid = false;
        InvalidateDosimetry(field);
    }
    return changed;
}

bool ApplyFieldRules(const std::shared_ptr<FieldClass> &field,
                     const std::vector<std::shared_ptr<MachineClass>> &units)
{
    if (!field)
        return false;
    const FieldClass &f = *field;
    if (f.modality != FieldClass::kModalityPhoton && f.modality != FieldClass::kModalityElectron)
        return false;
    const int32_t u = GetMachineIndex(units, f.machineName);
    if (u < 0 || size_t(u) >= units.size() || !units[size_t(u)])
        return false;
    if (size_t(f.modality) >= f.beamName.size())
        return false;
    const auto &unit = units[size_t(u)];
    const int32_t b = GetBeamIndex(unit, f.beamName[size_t(f.modality)]);
    if (b < 0 || size_t(b) >= unit->beam.size())
        return false;
    return ApplyFieldRules(field, unit->beam[size_t(b)]);
}

void MarkFieldEdited(const std::shared_ptr<FieldClass> &field, const FieldEdit &edit)
{
    if (field) {
        field->virgin = false;
        // Set by the user, even to the value shown, or made from the user's values: no longer
        // what the file did not give; made from what it did not give: lost with it.
        field->lostKeys.Apply(edit);
    }
    MarkFieldChanged(field);
}

void MarkFieldEdited(const std::shared_ptr<FieldClass> &field, const QStringList &setKeys)
{
    MarkFieldEdited(field, FieldEdit(setKeys));
}

void MarkFieldEdited(const std::shared_ptr<FieldClass> &field)
{
    MarkFieldEdited(field, FieldEdit());
}

void MarkFieldReplaced(const std::shared_ptr<FieldClass> &field)
{
    MarkFieldChanged(field);
}

void SetFieldModality(FieldClass &field, int32_t modality)
{
    if (field.modality == FieldClass::kModalityElectron && modality != field.modality)
        field.lockFieldSize = false;
    field.modality = modality;
}

void PrescribeFromSkin(const std::shared_ptr<FieldClass> &field,
                       const std::shared_ptr<BeamClass> &beam)
{
    if (!field)
        return;
    if (field->RxMode == FieldClass::kRxAtDmax && beam) {
        double phys = 0.0, calc = 0.0; // cm below the skin
        PrescriptionDepths(field, beam, phys, calc);
        field->physDepth = phys;
        field->calcDepth = calc;
        // The depths the boxes showed, made from the beam's Dmax and the bolus.
        field->lostKeys.Derive({"physDepth", "calcDepth"}, {"bolus"});
    }
    field->RxMode = FieldClass::kRxAtDepth;
}
