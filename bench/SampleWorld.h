#pragma once

// The world the benchmarks measure in: the bundled sample beam data loaded as the program
// loads it, and a generated patient of blocked 6 MV fields with dose points on the sample
// linac, the kind of patient a busy clinic checks. Header-only, so that each benchmark stays
// one program built from one source file.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"

#include <QDir>

namespace bench {

// Loads the bundled sample beam data into gMachines with fresh preferences; false when it
// did not load (the benchmark then reports an error instead of measuring nothing).
inline bool LoadSampleWorld()
{
    InitGlobals();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->beamDataFolder = QDir(QStringLiteral(TARSEL_SOURCE_DIR))
                                 .absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
    gCheckSums = std::make_shared<CheckSumClass>();
    gCheckSums->Init();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gMachines.clear();
    LoadBeamData(gMachines);
    gSetup = std::make_shared<SetupClass>();
    return !gMachines.empty();
}

// Makes `field` a 20 x 20 cm 6 MV field on the sample linac, set up SAD at 10 cm depth,
// 200 cGy, with the corner block (the opening less an 8 x 8 cm corner) and `points` dose
// points on a row across the open part at 10 cm depth; `shift` (cm) moves the points so that
// fields of one patient differ.
inline void MakeBlockedSampleField(FieldClass &field, int points, double shift = 0.0)
{
    field.machineName = gMachines.empty() ? QString() : gMachines[0]->name;
    field.modality = FieldClass::kModalityPhoton;
    field.beamName[0] = QStringLiteral("6 MV");
    field.setupMode = FieldClass::kSetupSAD;
    field.jawsMode = FieldClass::kJawsAsymmetric;
    field.X1 = field.X2 = field.Y1 = field.Y2 = 10.0;
    field.SSD = 90.0;
    field.physDepth = field.calcDepth = 10.0;
    field.RxDose = 200.0;
    field.block->x = {-10, 10, 10, 2, 2, -10};
    field.block->y = {-10, -10, 2, 2, 10, 10};
    field.block->numPoints = 6;
    field.block->enable = true;
    field.block->effFieldMode = 1;
    field.dosePoint.clear();
    for (int k = 0; k < points; ++k) {
        auto point = std::make_shared<DosePointClass>();
        // Points fill the open 20 x 12 cm band below the corner block, row by row.
        point->x = -9.0 + 18.0 * double(k % 10) / 9.0 + shift;
        point->y = -9.0 + 2.0 * double(k / 10);
        point->SSD = 90.0;
        point->calcDepth = point->physDepth = 10.0;
        field.dosePoint.push_back(point);
    }
    field.numDosePoints = points;
    field.bufferDirty = true;
}

// Makes gPatients one patient whose first `blockedFields` fields are blocked sample fields with
// `pointsPerField` dose points each, the others as a new patient has them, the first field
// current; false when the sample data did not load.
inline bool MakeBlockedPatient(int blockedFields, int pointsPerField)
{
    if (!LoadSampleWorld())
        return false;
    gPatients.clear();
    AddNewPatient(gPatients);
    gPatientIndex = 0;
    PatientClass &patient = *gPatients[0];
    for (size_t i = 0; i < patient.field.size() && i < size_t(blockedFields); ++i) {
        FieldClass &field = *patient.field[i];
        MakeBlockedSampleField(field, pointsPerField, 0.1 * double(i % 4));
        field.enable = true;
        // Opposed pairs round the patient, as a four-field box repeated.
        field.gantryAngle = int32_t(i % 4) * 90;
    }
    patient.fieldIndex = 0;
    return true;
}

// Makes gPatients one patient of 16 blocked sample fields with `pointsPerField` dose points
// each, the first field current; false when the sample data did not load.
inline bool MakeSixteenFieldPatient(int pointsPerField)
{
    return MakeBlockedPatient(16, pointsPerField);
}

} // namespace bench
