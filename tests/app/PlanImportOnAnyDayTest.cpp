// Beams of the planning server imported into a new patient of the main window, on the bundled
// sample beam data loaded on a pinned day: what the import's box says, and a cobalt field that
// stays valid when the program starts again on another day.

#include "app/PatientWndwLink.h"
#include "beamdata/BeamDataLoading.h"
#include "core/BeamClass.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/RateClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "document/PatientClass.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/FtpTestServer.h"
#include "platform/WallClock.h"
#include "support/PlanningServerWorld.h"
#include "ui/commands/CommandRouter.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PushButton.h"
#include "ui/main/MainWindowTestSupport.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

#include <QDateTime>
#include <QPointer>
#include <QTemporaryDir>

using namespace gestures;

namespace {

// Noon of the sample cobalt source's calibration day: its output is then its calibration,
// 180.000 cGy/min, and its one rate is named "180.0 cGy/min".
const QDateTime kCalibrationNoon(QDate(2026, 1, 5), QTime(12, 0, 0));

// Patient Doe's plan 10, trial "T": the sample cobalt beam "AP", 200 cGy at 0.5 cm depth (its
// calibration depth) on the axis at SSD 80 (its calibration SSD), jaws 5/5/5/5 at the
// isocentre (80 cm); and the sample linac's 9 MeV beam "EL" with the cone 10x10, which names no
// prescription.
const char *const kTrial = R"(Trial ={
  Name = "T";
  PrescriptionList ={
    Prescription ={
      Name = "Rx";
      PrescriptionDose = 200;
      PrescriptionPercent = 100;
    };
  };
  BeamList ={
    Beam ={
      Name = "AP";
      PrescriptionName = "Rx";
      UsePoiForPrescriptionPoint = 1;
      PrescriptionPointDepth = 0.5;
      SSD = 80;
      MachineNameAndVersion = "Sample Cobalt: 1";
      Modality = "Photons";
      MachineEnergyName = "Co-60";
      CPManager ={
        ControlPointList ={
          #0 ={
            LeftJawPosition = 5;
            RightJawPosition = 5;
            TopJawPosition = 5;
            BottomJawPosition = 5;
          };
        };
      };
    };
    Beam ={
      Name = "EL";
      UsePoiForPrescriptionPoint = 1;
      PrescriptionPointDepth = 2.1;
      SSD = 100;
      MachineNameAndVersion = "Sample Linac: 1";
      Modality = "Electrons";
      MachineEnergyName = "9 MeV";
      ElectronApplicatorName = "10x10";
      CPManager ={
        ControlPointList ={
          #0 ={
            LeftJawPosition = 10;
            RightJawPosition = 10;
            TopJawPosition = 10;
            BottomJawPosition = 10;
          };
        };
      };
    };
  };
};
)";

class PlanImportOnAnyDay : public PlanningServerTest
{
protected:
    void SetUp() override
    {
        PlanningServerTest::SetUp();
        if (HasFatalFailure())
            return;
        server.Put(kDoeFolder + QStringLiteral("Patient"),
                   "PatientID = 1021;\nLastName = \"Doe\";\nFirstName = \"Jane\";\n"
                   "PlanList ={\n  Plan ={\n    PlanID = 10;\n    PlanName = \"Pelvis\";\n"
                   "  };\n};\n");
        PutPlan(10, kTrial);
    }

    // The program started on the day `instant` holds: the sample beam data loaded then, a start-up
    // unit chosen in the preferences (the sample linac with its 6 MV and 9 MeV beams and the
    // start-up rate "300 MU/min"), and a new patient, made with them.
    void StartOnTheDay()
    {
        LoadSampleBeamData();
        gPrefs->defaultUnit = QStringLiteral("Sample Linac");
        gPrefs->defaultPBeam = QStringLiteral("6 MV");
        gPrefs->defaultEBeam = QStringLiteral("9 MeV");
        gPrefs->defaultRate = QStringLiteral("300 MU/min");
        main->DoFileNew();
    }

    // Refresh, the patient Doe, its plan and the trial "T", all from the server as the user
    // chooses them, then "Load all beams": "AP" into field 1, "EL" into field 2, in the order the
    // list shows them. The boxes the import showed stay in the answerer.
    void LoadAllBeams()
    {
        ASSERT_NO_FATAL_FAILURE(OpenDoe(1));
        ClickListRow(patient->planList(), 0);
        ASSERT_TRUE(WaitForRows(patient->trialList(), 1));
        WaitForIdle();
        ClickListRow(patient->trialList(), 0);
        ASSERT_EQ(patient->beamList()->rowCount(), 2);
        (*answers).questionAnswers.clear();
        (*answers).questions.clear();
        (*answers).messages.clear();
        patient->AllBeamsBtn()->click();
    }

    FieldClass &FieldAt(size_t k) { return *gPatients[0]->field[k]; }
};

// All the beams of a trial into a new patient whose fields nobody set: the box says what matters,
// the electron beam's missing prescription, and nothing of the fields' start-up rate, which no
// one chose and which moved no MU (the electron field takes its beam's first rate, "400 MU/min",
// the cobalt field none). Before, the box named the start-up rate of each field beside it.
TEST_F(PlanImportOnAnyDay, AllBeamsIntoANewPatientSayOnlyWhatMatters)
{
    const PinnedWallClock day(kCalibrationNoon);
    StartOnTheDay();
    ASSERT_EQ(FieldAt(0).rateName, QStringLiteral("300 MU/min"));
    ASSERT_TRUE(FieldAt(0).virgin);
    ASSERT_NO_FATAL_FAILURE(LoadAllBeams());

    ASSERT_EQ((*answers).messages.size(), 1u) << (*answers).Texts().join(u'|').toStdString();
    EXPECT_EQ((*answers).messages[0].text,
              QStringLiteral("Some beams of the trial \"T\" need your attention."));
    EXPECT_EQ((*answers).messages[0].explanation,
              QStringLiteral("EL: The beam names no prescription: no dose is prescribed to the "
                             "field. Enter the prescribed dose before its MU is used."));
    EXPECT_TRUE((*answers).questions.empty());
    EXPECT_EQ(FieldAt(0).fieldLabel, QStringLiteral("T:AP"));
    EXPECT_EQ(FieldAt(0).rateName, QStringLiteral("none"));
    EXPECT_EQ(FieldAt(1).fieldLabel, QStringLiteral("T:EL"));
    EXPECT_EQ(FieldAt(1).rateName, QStringLiteral("400 MU/min"));
}

// The imported cobalt field takes no rate: the sample cobalt's one rate is named after the day's
// output ("180.0 cGy/min" on the calibration day), a name the beam data loaded on another day
// lack. The field is valid on the day of the import, saved, and valid again when the program
// starts two days later and opens the file; its treatment time follows the source's decay.
// Before, the field took "180.0 cGy/min" and the file opened two days later was red: "Dose rate
// "180.0 cGy/min" is not in the beam data of "Co-60"; it was counted as 1."
//
// By hand, open SSD road at SSD 80 = calibssd, 200 cGy at 0.5 cm = calibdepth, 10 x 10 at the
// isocentre (80 cm) and so at the skin: Sc(10) = Ss(10) = 1.0000 (relSpSc and relSp at 10);
// PDD(0.5, 10) = 100 x TMR(0.5, 10.0625) (the field at Dmax, 10 x 80.5 / 80; the Sp ratio and
// the distance term are 1), TMR(0.5, s) = TAR(0.5, s) / (1.0386 x relSp(s)): 1 at 10 and
// 1.0434 / (1.0386 x 1.0046) = 1.0000215 at 12, so 1.0000007 at 10.0625; F = 1 and SSDf = 1
// (the calibration's SSD and depth); OAR 1; rate factor 1 (none). Minutes = 200 / (output x
// 1.0000007):
//   calibration noon: output 180 cGy/min, 200 / 180.000121 = 1.1111104;
//   two days (2880 min) later: lambda = 0.693 / (5.27 x 525960 min) = 2.5001721e-7 / min,
//   output = 180 x exp(-7.2004956e-4) = 179.870438 cGy/min ("179.9 cGy/min"),
//   200 / 179.870559 = 1.1119107.
TEST_F(PlanImportOnAnyDay, ACobaltFieldStaysValidOnAnyDay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Doe.vek"));
    {
        const PinnedWallClock day(kCalibrationNoon);
        StartOnTheDay();
        ASSERT_NO_FATAL_FAILURE(LoadAllBeams());
        ChooseRow(main->fieldMenu(), QStringLiteral("1"));
        ASSERT_EQ(Field().fieldLabel, QStringLiteral("T:AP"));
        EXPECT_EQ(Field().rateName, QStringLiteral("none"));
        EXPECT_TRUE(main->ResultShownValid()) << main->ResultCauseLine().toStdString();
        EXPECT_NEAR(Field().MU, 1.1111104, 2e-7);
        answers->fileAnswers = {file};
        CommandRouter::Instance().Dispatch(QStringLiteral("FileSave"), main);
        ASSERT_FALSE(gPatientFileDirty);
    }

    const PinnedWallClock twoDaysLater(kCalibrationNoon.addDays(2));
    StartOnTheDay();
    const auto cobalt = gMachines.at(1)->beam.at(0);
    ASSERT_EQ(cobalt->rate.at(0)->name, QStringLiteral("179.9 cGy/min"));
    answers->fileAnswers = {file};
    CommandRouter::Instance().Dispatch(QStringLiteral("FileOpen"), main);
    ASSERT_EQ(gPatients[0]->fileName, file);
    ChooseRow(main->fieldMenu(), QStringLiteral("1"));
    ASSERT_EQ(Field().fieldLabel, QStringLiteral("T:AP"));
    EXPECT_EQ(Field().rateName, QStringLiteral("none"));
    EXPECT_TRUE(main->ResultShownValid()) << main->ResultCauseLine().toStdString();
    EXPECT_NEAR(Field().MU, 1.1119107, 2e-7);
}

} // namespace
