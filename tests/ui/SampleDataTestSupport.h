#pragma once

// Window tests that need real beams: the bundled sample beam data loaded afresh, with one new
// patient current.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/PatientCreation.h"

#include <QDir>
#include <QString>
#include <memory>

inline QString SampleBeamDataFolder()
{
    return QDir(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."))
        .absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
}

// Fresh globals and preferences, the sample beam data in gMachines (empty when it cannot be
// read; callers check), and a new patient whose first field is current.
inline void LoadSampleDataWithNewPatient()
{
    InitGlobals();
    ResetEditFlags();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gPrefs->beamDataFolder = SampleBeamDataFolder();
    gCheckSums = std::make_shared<CheckSumClass>();
    gCheckSums->Init();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gMachines.clear();
    LoadBeamData(gMachines);
    gPatients.clear();
    AddNewPatient(gPatients);
    gPatientIndex = 0;
}
