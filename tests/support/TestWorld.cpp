/*
 * Sets up and tears down the program's globals for the tests. StartWithoutBeamData resets them,
 * LoadSampleBeamData fills gMachines from the bundled folder, StartNewPatient adds one patient,
 * and ClearWorld empties what a test left behind. The fixtures chain these steps in SetUp and
 * TearDown. HandMadeTablesTest swaps a set of physics globals in and puts them back afterward, and
 * UserFolders points the XDG folders, and on request the folder beside the application, at
 * temporary folders while it lives.
 */
#include "TestWorld.h"

#include "beamdata/BeamDataLoading.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/BeamClass.h"
#include "core/ConstantTables.h"
#include "core/EditFlags.h"
#include "core/Globals.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "platform/Locations.h"

#include <QDir>
#include <QTextStream>

QString SampleBeamDataFolder()
{
    // The sample data is found from the compile-time fixtures path, two folders up from it.
    return QDir(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."))
        .absoluteFilePath(QStringLiteral("data/Vek Beam Data"));
}

void StartWithoutBeamData()
{
    InitGlobals();
    ResetEditFlags();
    gPrefs = std::make_shared<PrefsClass>();
    gPrefs->Init();
    gCheckSums = std::make_shared<CheckSumClass>();
    gCheckSums->Init();
    gVarianEDW = std::make_shared<VarianEDWClass>();
    gVarianEDW->Init();
    gMachines.clear();
    gPatients.clear();
    gPatientIndex = 0;
    gSaveField.reset();
    gSetup = std::make_shared<SetupClass>();
    gPatientFileDirty = false;
}

void LoadSampleBeamData()
{
    // gPrefs must already exist, as StartWithoutBeamData leaves it.
    gPrefs->beamDataFolder = SampleBeamDataFolder();
    // Emptied first, so afterwards gMachines holds only what this load read.
    gMachines.clear();
    LoadBeamData(gMachines);
}

void StartNewPatient()
{
    gPatients.clear();
    AddNewPatient(gPatients);
    gPatientIndex = 0;
    gPatientFileDirty = false;
}

void LoadSampleDataWithNewPatient()
{
    StartWithoutBeamData();
    LoadSampleBeamData();
    StartNewPatient();
}

std::shared_ptr<BeamClass> StartWithOneUnit(const QString &unitName, const QString &beamName)
{
    StartWithoutBeamData();
    auto unit = std::make_shared<MachineClass>();
    unit->name = unitName;
    auto beam = std::make_shared<BeamClass>();
    beam->Init();
    beam->name = beamName;
    beam->isocenter = 100;
    unit->beam.push_back(beam);
    gMachines = {unit};
    StartNewPatient();
    // Every field of the new patient gets the unit, but only the first entry of beamName is set.
    for (auto &field : gPatients[0]->field) {
        field->machineName = unitName;
        field->beamName[0] = beamName;
        field->modality = FieldClass::kModalityPhoton;
    }
    // Code that reads the current selection finds this patient through gSetup, which
    // StartWithoutBeamData created just above.
    gSetup->pPatient = gPatients[0];
    return beam;
}

void DrawCerrobendOutline(FieldClass &field, const std::vector<double> &x,
                          const std::vector<double> &y)
{
    // An existing block is reused, so block fields not set below keep their earlier values.
    if (!field.block)
        field.block = std::make_shared<BlockClass>();
    BlockClass &block = *field.block;
    block.x = x;
    block.y = y;
    // The point count comes from x alone, so y is expected to be the same length.
    block.numPoints = int32_t(x.size());
    block.enable = true;
    block.mode = BlockClass::kShapeDrawn;
    block.effFieldMode = BlockClass::kEffFieldScatter;
    block.name = QStringLiteral("Cerrobend");
    block.thickness = 7.5;
    // Marks the field's raster out of date so it is rebuilt from the new outline.
    field.bufferDirty = true;
}

void ClearWorld()
{
    gPatients.clear();
    gPatientIndex = 0;
    gMachines.clear();
    gSaveField.reset();
    gSetup = std::make_shared<SetupClass>();
    gPatientFileDirty = false;
}

namespace {

HandMadeTablesTest::Globals TakeGlobals()
{
    // Aggregate order follows the Globals struct: table, rows, columns, wedge, preferences,
    // degrees-to-radians.
    return {gEqSqrTable, gEqSqrRows, gEqSqrColumns, gVarianEDW, gPrefs, gD2R};
}

void PutGlobals(const HandMadeTablesTest::Globals &globals)
{
    gEqSqrTable = globals.eqSqrTable;
    gEqSqrRows = globals.eqSqrRows;
    gEqSqrColumns = globals.eqSqrColumns;
    gVarianEDW = globals.edw;
    gPrefs = globals.prefs;
    gD2R = globals.d2r;
}

} // namespace

void HandMadeTablesTest::SetUp()
{
    // Saved before any change, so TearDown restores exactly what the test found.
    m_saved = TakeGlobals();
    auto edw = std::make_shared<VarianEDWClass>();
    edw->Init();
    // With no table (0 rows, 0 columns), equivalent squares fall back to 2XY / (X + Y). For
    // example, 180 degrees times this factor gives 3.141592654.
    PutGlobals({{}, 0, 0, edw, nullptr, 3.141592654 / 180.0});
}

void HandMadeTablesTest::TearDown()
{
    PutGlobals(m_saved);
}

QString FileText(const PatientClass &patient)
{
    QString text;
    QTextStream out(&text);
    patient.Save(out);
    // QTextStream buffers its output, so it is flushed before the string is read.
    out.flush();
    return text;
}

void NewPatientTest::SetUp()
{
    StartWithoutBeamData();
    StartNewPatient();
    ASSERT_TRUE(dir.isValid());
}

void NewPatientTest::TearDown()
{
    ClearWorld();
}

UserFolders::UserFolders(Beside beside) : m_ownBeside(beside == Beside::Own)
{
    // The old values are read before the temporary paths replace them; the destructor puts them
    // back.
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
    if (m_ownBeside) {
        m_savedBeside = BesideApplicationFolder();
        SetBesideApplicationFolder(m_beside.path());
    }
}

UserFolders::~UserFolders()
{
    if (m_ownBeside)
        SetBesideApplicationFolder(m_savedBeside);
    qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    qputenv("XDG_DATA_HOME", m_savedDataHome);
}

bool UserFolders::IsValid() const
{
    return m_config.isValid() && m_data.isValid() && m_beside.isValid();
}

QString UserFolders::BesideFolder() const
{
    return m_ownBeside ? m_beside.path() : QString();
}

void SampleWorldTest::SetUp()
{
    ASSERT_TRUE(m_folders.IsValid());
    LoadSampleDataWithNewPatient();
    // An unreadable sample folder leaves gMachines empty, so this check stops the test at once.
    ASSERT_EQ(gMachines.size(), 2u);
}

void SampleWorldTest::TearDown()
{
    ClearWorld();
}
