#include "dosimetry/GapCalculator.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/FieldClass.h"
#include "document/JawsMode.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorCrossings.h"
#include "platform/NumberFormat.h"

#include <cmath>

namespace {

std::shared_ptr<PatientClass> CurrentPatient()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

std::shared_ptr<FieldClass> PatientField(const std::shared_ptr<PatientClass> &patient,
                                         int32_t index)
{
    if (!patient || index < 0 || size_t(index) >= patient->field.size())
        return nullptr;
    return patient->field[size_t(index)];
}

// The beam of a photon field's unit, or nothing when the unit or the beam is missing.
std::shared_ptr<BeamClass> FieldBeam(const std::shared_ptr<FieldClass> &field)
{
    const int32_t unitIndex = GetMachineIndex(gMachines, field->machineName);
    if (unitIndex < 0)
        return nullptr;
    const auto &unit = gMachines[size_t(unitIndex)];
    const int32_t beamIndex =
        GetBeamIndex(unit, field->beamName[size_t(std::clamp(field->modality, 0, 2))]);
    if (beamIndex < 0)
        return nullptr;
    return unit->beam[size_t(beamIndex)];
}

// The keys of a field's section that a side of the gap reads; side 1 reads the prescription
// depth too, where the junction lies.
LostKeys LostKeysTheGapReads(const FieldClass &field, bool junction)
{
    QStringList read{"index", "modality", "machineName", "beamName0", "setupMode",
                     "SSD",   "fsMode",   "fsDistance",  "jawsMode",  "X1",
                     "X2",    "Y1",       "Y2"};
    if (junction)
        read << "RxMode"
             << "physDepth"
             << "calcDepth"
             << "bolus";
    LostKeys lost;
    for (const QString &key : field.lostKeys.Keys())
        if (read.contains(key))
            lost.Add(key);
    return lost;
}

// The values a side reads of its field that no control gives, with their keys: a negative
// bolus would move the junction up by its thickness, a jaws mode that names no choice or does
// not hold the jaws leaves their meaning unknown.
QStringList ValuesNoControlGives(const FieldClass &field, bool junction)
{
    QStringList refused;
    if (field.jawsMode != FieldClass::kJawsSymmetric &&
        field.jawsMode != FieldClass::kJawsAsymmetric)
        refused << QStringLiteral("jawsMode %1").arg(field.jawsMode);
    // The symmetric mode with unequal jaws: the gap would take jaws the mode says are otherwise.
    if (SymmetricModeWithUnequalJaws(field))
        refused << QStringLiteral("jawsMode 0 (symmetric) with ") + UnequalSymmetricJawsText(field);
    if (junction && field.bolus < 0.0)
        refused << QStringLiteral("bolus ") + FormatNumber(field.bolus, QStringLiteral("-#0.0")) +
                       QStringLiteral(" cm");
    return refused;
}

// One side's load: the steps shared by both sides. Answers the loaded field (and its beam
// through `beam`) when the load reached the jaws; nothing when it stopped earlier.
std::shared_ptr<FieldClass> LoadSide(int32_t fieldIndex, int32_t jawIndex, bool junction,
                                     QString &fieldName, QString &jawName,
                                     std::shared_ptr<BeamClass> &beam, double &ssd,
                                     double &proximal, double &distal, LostKeys &lost,
                                     double &bolus)
{
    fieldName.clear();
    jawName.clear();
    lost.Clear();
    bolus = 0.0;
    const auto field = PatientField(CurrentPatient(), fieldIndex);
    if (!field || field->modality != FieldClass::kModalityPhoton)
        return nullptr;
    // Noted before the unit and beam are looked up: a lost one stops the load below.
    lost = LostKeysTheGapReads(*field, junction);
    fieldName = field->fieldLabel;
    const auto fieldBeam = FieldBeam(field);
    if (!fieldBeam)
        return nullptr;
    beam = fieldBeam;

    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatSkin(field, GetBeamIsocenter(beam), X1, X2, Y1, Y2);
    ssd = field->SSD;
    bolus = field->setupMode == FieldClass::kSetupSSD ? field->bolus : 0.0;
    switch (jawIndex) {
    case 1:
        jawName = GetJawX1name(beam);
        proximal = X1;
        distal = X2;
        break;
    case 2:
        jawName = GetJawX2name(beam);
        proximal = X2;
        distal = X1;
        break;
    case 3:
        jawName = GetJawY1name(beam);
        proximal = Y1;
        distal = Y2;
        break;
    case 4:
        jawName = GetJawY2name(beam);
        proximal = Y2;
        distal = Y1;
        break;
    default:
        break;
    }
    return field;
}

} // namespace

void GapValues::InitValues()
{
    jaw1Index = 3;
    jaw2Index = 4;
    pBeam1.reset();
    pBeam2.reset();
    max1 = max2 = 20.0;
    SSD1 = SSD2 = 100.0;
    field1ProximalJaw = field1DistalJaw = field2DistalJaw = field2ProximalJaw = d = 5.0;
    zoomFactor = 1.0;
    field1Index = field2Index = -1;
    field1Name.clear();
    field2Name.clear();
    lost1.Clear();
    lost2.Clear();
    bolus1 = bolus2 = 0.0;
    refused1.clear();
    refused2.clear();
    unchosen.clear();
    side1FromField = side2FromField = false;
}

void GapValues::Calc()
{
    // The quotient first, then the distance: the order the sheet's hand checks use.
    S1 = SSD1 > 0.0 ? field1ProximalJaw * (d / SSD1) : 0.0;
    S2 = SSD2 > 0.0 ? field2ProximalJaw * (d / SSD2) : 0.0;
    result = S1 + S2;
}

bool GapValues::ResultIncomplete() const
{
    return !(SSD1 > 0.0) || !(SSD2 > 0.0);
}

bool GapValues::ResultRestsOnLostValues() const
{
    return !lost1.IsEmpty() || !lost2.IsEmpty() || !refused1.isEmpty() || !refused2.isEmpty();
}

void GapValues::SelectField1()
{
    const auto field = LoadSide(field1Index, jaw1Index, true, field1Name, jaw1Name, pBeam1, SSD1,
                                field1ProximalJaw, field1DistalJaw, lost1, bolus1);
    refused1 = field ? ValuesNoControlGives(*field, true) : QStringList();
    if (field)
        d = GapJunctionDepth(field, pBeam1);
    NoteSideLoad(1, field != nullptr);
}

void GapValues::SelectField2()
{
    const auto field = LoadSide(field2Index, jaw2Index, false, field2Name, jaw2Name, pBeam2, SSD2,
                                field2ProximalJaw, field2DistalJaw, lost2, bolus2);
    refused2 = field ? ValuesNoControlGives(*field, false) : QStringList();
    NoteSideLoad(2, field != nullptr);
}

void GapValues::NoteSideLoad(int side, bool loaded)
{
    const QStringList values =
        side == 1 ? QStringList{QStringLiteral("S1 SSD"), QStringLiteral("S1 distance"),
                                QStringLiteral("junction depth")}
                  : QStringList{QStringLiteral("S2 SSD"), QStringLiteral("S2 distance")};
    bool &fromField = side == 1 ? side1FromField : side2FromField;
    if (loaded) {
        for (const QString &value : values)
            unchosen.removeAll(value);
        fromField = true;
        return;
    }
    // The menu left the field for "none": the numbers it gave stay in the boxes, but no field
    // chosen stands behind them (and a value lost in that field is no longer named).
    if (fromField && (side == 1 ? field1Index : field2Index) < 0) {
        for (const QString &value : values)
            if (!unchosen.contains(value))
                unchosen << value;
        fromField = false;
    }
}

std::shared_ptr<BeamClass> GapValues::JawBeam(int side) const
{
    const auto field = PatientField(CurrentPatient(), side == 1 ? field1Index : field2Index);
    if (field && field->modality == FieldClass::kModalityPhoton)
        if (auto beam = FieldBeam(field))
            return beam;
    return gSetup ? gSetup->pBeam : nullptr;
}

double GapJunctionDepth(const std::shared_ptr<FieldClass> &field,
                        const std::shared_ptr<BeamClass> &beam)
{
    if (!field)
        return 0.0;
    // The calculation depth below the skin that the MU takes (at Dmax: Dmax less the bolus),
    // which is what the depth boxes show, so "at Dmax" and "from skin" at the depths shown
    // give one junction.
    double physDepth = 0.0, calcDepth = 0.0;
    PrescriptionDepths(field, beam, physDepth, calcDepth);
    // The gap's lengths are in the plane the SSD reaches: on an SSD set-up with bolus that is
    // the bolus surface, so the bolus lies above the point; on an SAD set-up the skin.
    return DepthBelowEntrySurface(*field, calcDepth);
}

int32_t GapValidFieldIndex(const std::shared_ptr<PatientClass> &patient, int32_t index)
{
    const auto field = PatientField(patient, index);
    return field && field->modality == FieldClass::kModalityPhoton ? index : -1;
}

double GapArrowStep(double value, bool up, bool controlHeld, double floor, double ceiling)
{
    const double step = controlHeld ? 1.0 : 0.5;
    if (up)
        return value + step > ceiling ? ceiling : value + step;
    return value - step < floor ? floor : value - step;
}

double GapDistanceCeiling(const std::shared_ptr<BeamClass> &beam, double fallback)
{
    return beam ? 0.5 * beam->maxFieldLength : fallback;
}
