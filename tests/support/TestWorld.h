#pragma once

// The one world the tests start from: the program's globals as a fresh start leaves them, the
// bundled sample beam data loaded as the program loads it, a new patient whose first field is
// current, and folders of the test's own for everything the program reads or writes for the
// user. Each step is a function, so a test takes only what it needs; SampleWorldTest takes
// them all.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class BeamClass;
class FieldClass;
class PatientClass;
class PrefsClass;
class VarianEDWClass;

// The bundled sample beam-data folder ("Vek Beam Data" in the source tree's data folder).
QString SampleBeamDataFolder();

// The globals as a start without beam data leaves them: InitGlobals, no user-edit flag set,
// default preferences, fresh checksums and dynamic wedge, no unit, no patient (index 0), an
// empty field clipboard and a fresh current selection.
void StartWithoutBeamData();

// Reads the bundled sample beam data into gMachines as the start-up does, with the preferences
// pointing at it. gMachines is empty when the folder cannot be read (callers check).
void LoadSampleBeamData();

// Replaces the patients by one new patient, current, its first field current; the patient file
// counts as unchanged.
void StartNewPatient();

// Fresh globals and preferences, the sample beam data in gMachines (empty when it cannot be
// read; callers check), and a new patient whose first field is current.
void LoadSampleDataWithNewPatient();

// One treatment unit `unitName` with one photon beam `beamName` as a new beam starts (isocentre
// 100 cm), alone in gMachines over fresh globals, and a new patient whose fields all use it
// (photon, that unit and beam by name), the patient in the current selection. Returns the
// beam, for the test to give it what its case needs.
std::shared_ptr<BeamClass> StartWithOneUnit(const QString &unitName, const QString &beamName);

// The whole patient file of a patient as Save writes it, for comparing two patients.
QString FileText(const PatientClass &patient);

// Gives `field` an outline drawn by hand through the points (x[i], y[i]) (cm at the isocentre,
// y growing toward Y1) of 7.5 cm Cerrobend on the scatter road, enabled, and marks its raster
// out of date.
void DrawCerrobendOutline(FieldClass &field, const std::vector<double> &x,
                          const std::vector<double> &y);

// Leaves no patient, unit, clipboard field or selection behind for the next test.
void ClearWorld();

// Empty configuration and data folders of the test's own (XDG_CONFIG_HOME, XDG_DATA_HOME) and,
// when asked, an empty folder standing for the one beside the application, for as long as the
// object lives; what was set before comes back when it ends.
class UserFolders
{
public:
    enum class Beside { Keep, Own };
    explicit UserFolders(Beside beside = Beside::Keep);
    ~UserFolders();
    UserFolders(const UserFolders &) = delete;
    UserFolders &operator=(const UserFolders &) = delete;

    bool IsValid() const;
    QString ConfigHome() const { return m_config.path(); }
    QString DataHome() const { return m_data.path(); }
    // The folder beside the application; empty unless the object was made with Beside::Own.
    QString BesideFolder() const;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QTemporaryDir m_beside;
    bool m_ownBeside = false;
    QByteArray m_savedConfigHome;
    QByteArray m_savedDataHome;
    QString m_savedBeside;
};

// The known state of the physics cases built on hand-made beam tables (TestBeams.h): no
// equivalent-square table (so every equivalent square is 2XY / (X + Y)), no preferences, a
// fresh dynamic wedge without a table, degrees to radians from the ten-digit pi. The globals it
// changes come back as they were after the test.
class HandMadeTablesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The globals the physics cases set.
    struct Globals
    {
        std::vector<std::vector<double>> eqSqrTable;
        int32_t eqSqrRows = 0;
        int32_t eqSqrColumns = 0;
        std::shared_ptr<VarianEDWClass> edw;
        std::shared_ptr<PrefsClass> prefs;
        double d2r = 0.0;
    };

private:
    Globals m_saved;
};

// A test on the sample world: user folders of its own, the sample beam data's two units loaded
// and a new patient current with a fresh selection; nothing of it outlives the test.
// A test on a new patient without beam data: fresh globals, one new patient current, and a
// temporary folder for the files the test writes; nothing of it outlives the test.
class NewPatientTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir dir;
};

class SampleWorldTest : public ::testing::Test
{
protected:
    explicit SampleWorldTest(UserFolders::Beside beside = UserFolders::Beside::Keep)
        : m_folders(beside)
    {
    }
    void SetUp() override;
    void TearDown() override;

    const UserFolders &Folders() const { return m_folders; }

private:
    UserFolders m_folders;
};
