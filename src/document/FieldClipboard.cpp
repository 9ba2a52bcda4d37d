#include "document/FieldClipboard.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/ConstantTables.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BeamDirection.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/LostKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum class Transfer { Copy, Paste, Oppose };

// The beam the field names for its modality, when its unit and that beam are in the beam data.
std::shared_ptr<BeamClass> NamedBeam(const FieldClass &field)
{
    const int32_t unitIndex = GetMachineIndex(gMachines, field.machineName);
    if (unitIndex < 0 || size_t(unitIndex) >= gMachines.size() || !gMachines[size_t(unitIndex)])
        return nullptr;
    const auto &unit = gMachines[size_t(unitIndex)];
    if (field.modality < 0 || size_t(field.modality) >= field.beamName.size())
        return nullptr;
    const int32_t beamIndex = GetBeamIndex(unit, field.beamName[size_t(field.modality)]);
    if (beamIndex < 0 || size_t(beamIndex) >= unit->beam.size())
        return nullptr;
    return unit->beam[size_t(beamIndex)];
}

// The name of the side the field's beam enters the patient, in its beam's convention; the
// source's label when the unit or beam is unknown.
QString DerivedLabel(const FieldClass &target, const FieldClass &source)
{
    const auto beam = NamedBeam(target);
    if (!beam)
        return source.fieldLabel;
    const QString name = BeamDirectionName(target, beam);
    return name.isEmpty() ? source.fieldLabel : name;
}

// The values of the target that a file did not give after a transfer: the marks follow the
// values. Each value taken from the source is lost exactly when it was lost in the source (the
// jaws swapped with the opposing field's); what the target keeps of its own (the block's file
// revision and leaf count) keeps its marks. A whole section lost is the slot's, not a value's:
// neither field's goes over. A label the transfer derives is lost when what it names is.
LostKeys TransferredLostKeys(const LostKeys &source, const LostKeys &target, Transfer how)
{
    const QStringList kept{QStringLiteral("block.fileRev"), QStringLiteral("block.numLeaves")};
    LostKeys lost = source;
    lost.Settle(kept + QStringList{LostKeys::kWholeSection.toString()});
    for (const QString &key : kept)
        if (target.Contains(key))
            lost.Add(key);
    if (how == Transfer::Oppose)
        lost.SwapXJaws();
    if (how != Transfer::Copy)
        lost.Derive({QStringLiteral("fieldName")},
                    {QStringLiteral("machineName"), QStringLiteral("modality"),
                     QStringLiteral("beamName0"), QStringLiteral("beamName1"),
                     QStringLiteral("gantryAngle")});
    return lost;
}

void TransferField(const FieldClass &S, FieldClass &D, Transfer how)
{
    if (&S == &D && how == Transfer::Copy)
        return;
    const bool oppose = how == Transfer::Oppose;
    // Read everything needed from S before D changes: S and D may be the same field.
    const FieldClass source = S;

    D.modality = source.modality;
    D.machineName = source.machineName;
    D.rateName = source.rateName;
    D.beamName.resize(3);
    for (size_t i = 0; i < 3; ++i)
        D.beamName[i] = i < source.beamName.size() ? source.beamName[i] : QString();
    D.axisMode = source.axisMode;
    D.setupMode = source.setupMode;
    D.SSD = source.SSD;
    D.fsMode = source.fsMode;
    D.fsDistance = source.fsDistance;
    D.jawsMode = source.jawsMode;
    D.lockFieldSize = source.lockFieldSize;
    D.patientOrientation = source.patientOrientation;
    D.beamOrientation = source.beamOrientation;
    D.X1 = oppose ? source.X2 : source.X1;
    D.X2 = oppose ? source.X1 : source.X2;
    D.Y1 = source.Y1;
    D.Y2 = source.Y2;
    if (oppose) {
        const int64_t prefCollimator = gPrefs ? gPrefs->collimatorAngle : 0;
        const int64_t prefTable = gPrefs ? gPrefs->tableAngle : 0;
        D.gantryAngle = LimitAngle(int64_t(source.gantryAngle) + 180);
        // Reflected about the standard angle: pref - (source - pref).
        D.collimatorAngle = LimitAngle(2 * prefCollimator - source.collimatorAngle);
        D.tableAngle = LimitAngle(2 * prefTable - source.tableAngle);
        D.wedgeOrientation = OpposeWedge(source.wedgeOrientation);
    } else {
        D.gantryAngle = source.gantryAngle;
        D.collimatorAngle = source.collimatorAngle;
        D.tableAngle = source.tableAngle;
        D.wedgeOrientation = source.wedgeOrientation;
    }
    D.wedgeName = source.wedgeName;
    D.EDWAngle = source.EDWAngle;
    D.trayName = source.trayName;
    D.miscName = source.miscName;
    D.coneName = source.coneName;
    D.cutoutName = source.cutoutName;
    D.bolus = source.bolus;
    D.userFactor = source.userFactor;
    D.RxMode = source.RxMode;
    D.RxDose = source.RxDose;
    D.RxIsodose = source.RxIsodose;
    D.RxIsodoseEnable = source.RxIsodoseEnable;
    D.calcDepth = source.calcDepth;
    D.physDepth = source.physDepth;
    D.RxDepthSync = source.RxDepthSync;
    // The prescription point keeps its offsets as given, also in the opposing field.
    D.RxOffAxisX = source.RxOffAxisX;
    D.RxOffAxisY = source.RxOffAxisY;
    D.MU = source.MU;
    D.TPSMU = source.TPSMU;
    D.tpsRatio = source.tpsRatio;
    D.RxTPSDose = source.RxTPSDose;
    D.TPSEnable = source.TPSEnable;
    D.area = source.area;
    D.eqSqr = source.eqSqr;
    D.xStart = source.xStart;
    D.minxRadius = source.minxRadius;
    D.minxIndex = source.minxIndex;
    // The rays are copied unmirrored; Paste and Oppose mark them out of date below.
    D.xcount = source.xcount;
    D.xRadius = source.xRadius;
    D.hCrossing = source.hCrossing;
    D.vCrossing = source.vCrossing;
    D.dosePointIndex = source.dosePointIndex;
    D.enable = source.enable;
    D.virgin = source.virgin;
    D.zoom = source.zoom;
    D.printZoom = source.printZoom;

    if (!D.block)
        D.block = std::make_shared<BlockClass>();
    if (source.block) {
        if (oppose)
            D.block->Oppose(*source.block);
        else
            D.block->Copy(*source.block);
    }

    // New point objects, as many as the source holds, never more than a patient file takes.
    const size_t count = std::min({size_t(std::max(source.numDosePoints, 0)),
                                   source.dosePoint.size(), size_t(FieldClass::kMaxDosePoints)});
    std::vector<std::shared_ptr<DosePointClass>> points;
    for (size_t i = 0; i < count; ++i) {
        auto point = std::make_shared<DosePointClass>();
        point->Init(int32_t(i));
        if (source.dosePoint[i]) {
            if (oppose)
                point->Oppose(*source.dosePoint[i]);
            else
                point->Copy(*source.dosePoint[i]);
        }
        points.push_back(point);
    }
    D.dosePoint = std::move(points);
    D.numDosePoints = int32_t(count);
    if (D.dosePointIndex >= D.numDosePoints)
        D.dosePointIndex = D.numDosePoints - 1;

    D.lostKeys = TransferredLostKeys(source.lostKeys, D.lostKeys, how);

    if (how == Transfer::Copy) {
        D.fieldLabel = source.fieldLabel;
        D.mix = source.mix;
        return;
    }
    D.mix = false;
    D.fieldLabel = DerivedLabel(D, source);
    // What was derived from the target's old shape no longer holds.
    D.bufferDirty = true;
    D.radiiValid = false;
    D.DoseMatrixValid = false;
}

} // namespace

int32_t LimitAngle(int64_t degrees)
{
    int64_t a = degrees % 360;
    if (a < 0)
        a += 360;
    return int32_t(a);
}

bool AngleFitsField(double degrees)
{
    const double whole = std::trunc(degrees);
    return std::isfinite(whole) && std::abs(whole) <= double(std::numeric_limits<int32_t>::max());
}

int32_t OpposeWedge(int32_t orientation)
{
    if (orientation == FieldClass::kWedgeHeelX1)
        return FieldClass::kWedgeHeelX2;
    if (orientation == FieldClass::kWedgeHeelX2)
        return FieldClass::kWedgeHeelX1;
    return orientation;
}

void CopyField(const FieldClass &source, FieldClass &target)
{
    TransferField(source, target, Transfer::Copy);
}

void PasteField(const FieldClass &source, FieldClass &target)
{
    TransferField(source, target, Transfer::Paste);
}

void OpposeField(const FieldClass &source, FieldClass &target)
{
    TransferField(source, target, Transfer::Oppose);
}

std::shared_ptr<FieldClass> ClipboardField()
{
    if (!gSaveField) {
        gSaveField = std::make_shared<FieldClass>();
        gSaveField->Init(-1);
    }
    return gSaveField;
}
