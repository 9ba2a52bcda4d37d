#pragma once

// The first field of the first patient on the sample world, as most worked cases give it, and
// its calculation with the unit and beam it names.

#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldRecord.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "dosimetry/FieldRules.h"

#include <functional>
#include <memory>

// Puts the case field in the first patient's first slot: 6 MV of Sample Linac, SSD set-up at
// 100 cm, symmetric 10 x 10 cm at the isocentre, 200 cGy at 10 cm on the central ray (300.7519
// MU), labelled "AP", with `change` made before the field's rules are applied.
inline std::shared_ptr<FieldClass>
PutSixMVCaseField(const std::function<void(FieldClass &)> &change = {})
{
    gPatients[0]->field[0] = NewField(0);
    auto field = gPatients[0]->field[0];
    field->jawsMode = FieldClass::kJawsSymmetric;
    field->machineName = QStringLiteral("Sample Linac");
    field->modality = FieldClass::kModalityPhoton;
    field->beamName[0] = QStringLiteral("6 MV");
    field->setupMode = FieldClass::kSetupSSD;
    field->SSD = 100.0;
    field->fsMode = FieldClass::kFSAtIsocenter;
    field->RxMode = FieldClass::kRxAtDepth;
    field->calcDepth = field->physDepth = 10.0;
    field->RxDose = 200.0;
    field->X1 = field->X2 = field->Y1 = field->Y2 = 5.0;
    field->fieldLabel = QStringLiteral("AP");
    if (change)
        change(*field);
    ApplyFieldRules(field, gMachines);
    return field;
}

// Calculates and stores the MU of the first patient's first field.
inline FieldResult CalculateFirstField()
{
    SetupClass setup;
    GetCurrentSetup(0, 0, setup);
    return CalcAndStoreMU(gPatients[0]->field[0], setup.pMachine, setup.pBeam);
}
