#include "PatientWndwTestSupport.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"

#include "document/BlockClass.h"
#include "document/FieldClass.h"
#include "document/PatientCommands.h"
#include "planimport/FtpStatusSink.h"
#include "settings/CountingSecretStore.h"
#include "settings/PreferenceFile.h"
#include "support/ListTextFit.h"
#include "support/TestWorld.h"
#include "ui/kit/TextArea.h"
#include "ui/pinnacle/FTPStatusWndw.h"

#include <functional>

using namespace patienttest;

namespace {

const QString kRoot = QStringLiteral("PrimaryPatientData/NewPatients/Institution_0/");
const QString kDoe = kRoot + QStringLiteral("Mount_0/Patient_1021/");

// Three patients; the third has no description, so its last name reads "?".
const char *const kInstitution = R"(Name = "Clinic";
PatientLiteList ={
  PatientLite ={
    PatientID = 1030;
    PatientPath = "Institution_0/Mount_0/Patient_1030";
    FormattedDescription = "ROE&&RICHARD&&x&&MR-600&&JONES&&2026-11-01 09:00:00";
  };
  PatientLite ={
    PatientID = 1021;
    PatientPath = "Institution_0/Mount_0/Patient_1021";
    FormattedDescription = "DOE&&JANE&&x&&MR-555&&SMITH&&2026-12-01 10:00:00";
  };
  PatientLite ={
    PatientID = 1040;
    PatientPath = "Institution_0/Mount_0/Patient_1040";
  };
};
)";

const char *const kPatientFile = "PatientID = 1021;\r\n"
                                 "LastName = \"Doe\";\r\n"
                                 "FirstName = \"Jane\";\r\n"
                                 "MedicalRecordNumber = \"MR-555\";\r\n"
                                 "RadiationOncologist = \"Smith\";\r\n"
                                 "Gender = \"Female\";\r\n"
                                 "PlanList ={\r\n"
                                 "  Plan ={\r\n"
                                 "    PlanID = 2;\r\n"
                                 "    PlanName = \"Boost\";\r\n"
                                 "  };\r\n"
                                 "  Plan ={\r\n"
                                 "    PlanID = 10;\r\n"
                                 "    PlanName = \"Pelvis\";\r\n"
                                 "    Dosimetrist = \"Kim\";\r\n"
                                 "    ObjectVersion ={\r\n"
                                 "      CreateTimeStamp = \"2026-12-01 10:00:00\";\r\n"
                                 "    };\r\n"
                                 "  };\r\n"
                                 "};\r\n";

// One open 6X beam of unit LinacA with wedge W15 (the beam data of the plan tests).
const char *const kTrial = R"(Trial ={
  Name = "Open";
  BeamList ={
    Beam ={
      Name = "AP";
      SSD = 110;
      MachineNameAndVersion = "LinacA: 3";
      Modality = "Photons";
      MachineEnergyName = "6X";
      CPManager ={
        ControlPointList ={
          #0 ={
            Gantry = 0;
            LeftJawPosition = 5;
            RightJawPosition = 5;
            TopJawPosition = 5;
            BottomJawPosition = 5;
            WedgeContext ={
              WedgeName = "W15";
              Orientation = "WedgeLeftToRight";
            };
          };
        };
      };
    };
  };
};
)";

class PlanningBrowserTest : public PatientWndwTest
{
protected:
    void SetUp() override
    {
        PatientWndwTest::SetUp();
        ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
        server.Put(kRoot + QStringLiteral("Institution"), kInstitution);
        server.Put(kDoe + QStringLiteral("Patient"), kPatientFile);
        server.Put(kDoe + QStringLiteral("Plan_10/plan.Trial"), kTrial);
        server.Put(kDoe + QStringLiteral("Plan_10/plan.PatientSetup"),
                   "Position = \"On back (supine)\";\n");
        server.Put(kDoe + QStringLiteral("Plan_10/plan.PlanInfo"),
                   "PrimaryImageType = \"Images\";\n");
        gPrefs->pinnacleAddress = server.Address();
        gPrefs->pinnacleLogin = kUser;
        gPrefs->pinnaclePassword = kPassword;
        gPrefs->showFTPStatus = true;
    }

    // Waits for the list to hold `rows` rows; the poll timers tick once a second.
    static bool WaitForRows(ListBox *list, int rows)
    {
        return QTest::qWaitFor([&] { return list->rowCount() == rows; }, 30000);
    }

    // Waits until no transfer runs and the poll timers have handed over.
    static void WaitForIdle(PatientWndw *w)
    {
        (void)QTest::qWaitFor(
            [&] {
                return !w->RunningTransfer() && !w->InstitutionTimer()->isActive() &&
                       !w->PatientTimer()->isActive() && !w->TrialTimer()->isActive();
            },
            30000);
    }

    // Refresh, the patient Doe, the plan Pelvis and its trial, all from the server; the beam
    // list shows the trial's beam, chosen. `replace` answers the patient-replace question.
    PatientWndw *OpenToTheBeam()
    {
        PatientWndw *w = Open();
        w->PinnacleBtn()->click();
        if (!WaitForRows(w->patientList(), 3))
            return nullptr;
        (*answers).questionAnswers.push_back(0); // Replace, should the patient be asked about
        gestures::ClickListRow(w->patientList(), 1);
        if (!WaitForRows(w->planList(), 2))
            return nullptr;
        WaitForIdle(w);
        gestures::ClickListRow(w->planList(), 0);
        if (!WaitForRows(w->trialList(), 1))
            return nullptr;
        WaitForIdle(w);
        gestures::ClickListRow(w->trialList(), 0);
        gestures::ClickListRow(w->beamList(), 0);
        (*answers).questionAnswers.clear();
        (*answers).questions.clear();
        (*answers).messages.clear();
        return w;
    }

    FtpTestServer server;
};

// Refresh, a patient, a plan, a trial and "Load selected beam", all from the test server.
TEST_F(PlanningBrowserTest, ImportsAPatientAndABeamFromTheServer)
{
    PatientWndw *w = Open();
    w->show();
    w->PinnacleBtn()->click();
    ASSERT_TRUE(WaitForRows(w->patientList(), 3));
    EXPECT_EQ(Column(w->patientList(), kPatientLastName), (QStringList{"?", "DOE", "ROE"}));
    EXPECT_EQ(Column(w->patientList(), kPatientMD), (QStringList{"", "SMITH", "JONES"}));

    gestures::ClickListRow(w->patientList(), 1);
    ASSERT_TRUE(WaitForRows(w->planList(), 2));
    WaitForIdle(w);
    QByteArray local;
    ASSERT_TRUE(ReadWholeFile(PlanPath(QStringLiteral("Patient")), local));
    EXPECT_EQ(local, QByteArray(kPatientFile));
    // The new patient has nothing of its own to lose: no question.
    EXPECT_TRUE((*answers).questions.empty());
    EXPECT_EQ(Patient()->name, QStringLiteral("Doe, Jane"));
    EXPECT_EQ(Patient()->id, QStringLiteral("MR-555"));
    EXPECT_EQ(Patient()->doctor, QStringLiteral("Smith"));
    EXPECT_EQ(Patient()->gender, 1);
    EXPECT_TRUE(w->FemaleBtn()->isChecked());
    EXPECT_EQ(w->patientName()->text(), QStringLiteral("Doe, Jane"));
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(Column(w->planList(), kPlanID), (QStringList{"10", "2"}));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("CWD ..")));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("PASS")));
    for (const QString &line : log.lines)
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();

    gestures::ClickListRow(w->planList(), 0);
    ASSERT_TRUE(WaitForRows(w->trialList(), 1));
    EXPECT_EQ(Patient()->resident, QStringLiteral("Kim")); // the plan's dosimetrist
    EXPECT_EQ(w->trialList()->Headings().value(0), QStringLiteral("For Plan_10 (Pelvis)"));
    gestures::ClickListRow(w->trialList(), 0);
    ASSERT_EQ(w->beamList()->rowCount(), 1);
    EXPECT_EQ(Column(w->beamList(), kBeamWedgeOrCone), QStringList{"W15"});
    gestures::ClickListRow(w->beamList(), 0);
    host.calls.clear();
    gPatientFileDirty = false;
    w->OneBeamBtn()->click();
    std::shared_ptr<FieldClass> field;
    ASSERT_TRUE(GetCurrentField(field));
    EXPECT_EQ(field->fieldLabel, QStringLiteral("Open:AP"));
    EXPECT_EQ(field->machineName, QStringLiteral("LinacA"));
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(host.calls, QStringList{"field"});
}

// "Load selected beam" over a field the user built asks first, naming the field; Cancel
// changes nothing, Replace imports the beam, and the imported field is printed with the others.
// The trial heading shows whole.
TEST_F(PlanningBrowserTest, LoadingOverABuiltFieldAsksFirst)
{
    PatientWndw *w = OpenToTheBeam();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->trialList()->Headings().value(0), QStringLiteral("For Plan_10 (Pelvis)"));
    const QHeaderView *header = w->trialList()->horizontalHeader();
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));

    std::shared_ptr<FieldClass> field;
    ASSERT_TRUE(GetCurrentField(field));
    // Built by the user: another unit and an SSD of its own.
    field->machineName = QStringLiteral("LinacB");
    field->SSD = 90.0;
    field->enable = false;
    gPatientFileDirty = false;
    (*answers).questionAnswers.push_back(1); // Cancel
    w->OneBeamBtn()->click();
    ASSERT_EQ((*answers).questions.size(), 1u);
    EXPECT_EQ((*answers).questions[0].text,
              QStringLiteral("Replace field 1 by the beam \"AP\" of the trial \"Open\"?"));
    EXPECT_EQ((*answers).questions[0].buttons, (QStringList{"Replace", "Cancel"}));
    ASSERT_TRUE(GetCurrentField(field));
    EXPECT_EQ(field->machineName, QStringLiteral("LinacB"));
    EXPECT_EQ(field->SSD, 90.0);
    EXPECT_FALSE(gPatientFileDirty);

    (*answers).questionAnswers.push_back(0); // Replace
    w->OneBeamBtn()->click();
    ASSERT_TRUE(GetCurrentField(field));
    EXPECT_EQ(field->machineName, QStringLiteral("LinacA"));
    EXPECT_EQ(field->SSD, 110.0);
    EXPECT_TRUE(field->enable);
    EXPECT_TRUE(gPatientFileDirty);
}

// A field that differs from a new one only in a setting the user set and the import resets (the
// plan does not give it, and it moved the field's MU: LinacA's 6X has the tray "Tray A" 0.97 and
// the modifier "Bolus plate" 0.99) is asked about before it is replaced, and the import's box
// names what was reset. A new field is replaced without a question.
TEST_F(PlanningBrowserTest, ASettingTheImportResetsIsAskedAboutAndNamed)
{
    PatientWndw *w = OpenToTheBeam();
    ASSERT_NE(w, nullptr);
    struct Case
    {
        const char *what;
        void (*set)(FieldClass &);
        const char *named; // part of the import box's sentence; null: nothing to ask
    };
    const Case cases[] = {
        {"a new field", [](FieldClass &) {}, nullptr},
        {"a user factor", [](FieldClass &f) { f.userFactor = 0.9; },
         "The field's user factor was 0.9; the imported field has 1.0"},
        {"jaws at the skin", [](FieldClass &f) { f.fsMode = FieldClass::kFSAtSSD; },
         "The field's plane of the jaws was jaws at the skin"},
        {"the geometric equivalent field",
         [](FieldClass &f) {
             f.block->enable = true;
             f.block->effFieldMode = BlockClass::kEffFieldGeometric;
         },
         "The field's block's equivalent field was the geometric equivalent field"},
        {"a tray", [](FieldClass &f) { f.trayName = QStringLiteral("Tray A"); },
         "The field's tray was \"Tray A\"; the imported field has \"none\""},
        {"a miscellaneous modifier",
         [](FieldClass &f) { f.miscName = QStringLiteral("Bolus plate"); },
         "The field's miscellaneous modifier was \"Bolus plate\"; the imported field has \"none\""},
        {"a bolus", [](FieldClass &f) { f.bolus = 1.0; },
         "The field's bolus was 1.0 cm; the imported field has no bolus"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<FieldClass> field;
        ASSERT_TRUE(GetCurrentField(field));
        field->Clear();
        c.set(*field);
        // A setting the user made leaves the field a new field no more.
        field->virgin = !c.named;
        (*answers).questions.clear();
        (*answers).messages.clear();
        (*answers).questionAnswers = {0}; // Replace
        w->OneBeamBtn()->click();
        ASSERT_TRUE(GetCurrentField(field));
        EXPECT_EQ(field->fieldLabel, QStringLiteral("Open:AP"));
        if (!c.named) {
            EXPECT_TRUE((*answers).questions.empty());
            continue;
        }
        ASSERT_EQ((*answers).questions.size(), 1u);
        EXPECT_EQ((*answers).questions[0].text,
                  QStringLiteral("Replace field 1 by the beam \"AP\" of the trial \"Open\"?"));
        ASSERT_FALSE((*answers).messages.empty());
        EXPECT_TRUE((*answers).messages.back().explanation.contains(QLatin1String(c.named)))
            << (*answers).messages.back().explanation.toStdString();
    }
}

// A long plan name still fits the trial list's first heading.
TEST_F(PlanningBrowserTest, TrialHeadingWithALongPlanNameFits)
{
    QString file = QString::fromLatin1(kPatientFile);
    file.replace(QStringLiteral("\"Pelvis\""), QStringLiteral("\"Pelvis MLC boost phase two\""));
    server.Put(kDoe + QStringLiteral("Patient"), file.toLatin1());
    PatientWndw *w = OpenToTheBeam();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->trialList()->Headings().value(0),
              QStringLiteral("For Plan_10 (Pelvis MLC boost phase two)"));
    const QHeaderView *header = w->trialList()->horizontalHeader();
    EXPECT_GE(header->sectionSize(0), header->sectionSizeHint(0));
    EXPECT_EQ(w->trialList()->horizontalHeaderItem(0)->toolTip(),
              QStringLiteral("For Plan_10 (Pelvis MLC boost phase two)"));
}

// Every list of the browser shows its headings and what the server sent whole: the wedge
// orientations as the server writes them, a long beam name, the patients' folders.
TEST_F(PlanningBrowserTest, ListsShowTheServersTextsWhole)
{
    QString trial = QString::fromLatin1(kTrial);
    trial.replace(QStringLiteral("\"AP\""), QStringLiteral("\"Right anterior oblique boost\""));
    trial.replace(QStringLiteral("WedgeLeftToRight"), QStringLiteral("WedgeBottomToTop"));
    server.Put(kDoe + QStringLiteral("Plan_10/plan.Trial"), trial.toLatin1());
    PatientWndw *w = OpenToTheBeam();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(Column(w->beamList(), kBeamOrientation), QStringList{"WedgeBottomToTop"});
    for (ListBox *list : {w->patientList(), w->planList(), w->trialList(), w->beamList()}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const QStringList cut = CutListTexts(list);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    }
}

// The replace question names what the server gives and replaces exactly that: a file without
// a doctor takes the doctor of the patient's row, a file without a comment keeps the open
// patient's comment, and no "()" stands for a missing ID.
TEST_F(PlanningBrowserTest, PatientReplaceQuestionReplacesWhatItNames)
{
    QString file = QString::fromLatin1(kPatientFile);
    file.remove(QStringLiteral("RadiationOncologist = \"Smith\";\r\n"));
    server.Put(kDoe + QStringLiteral("Patient"), file.toLatin1());
    Patient()->name = QStringLiteral("Open, Patient");
    Patient()->id.clear();
    Patient()->comment = QStringLiteral("keep me");
    Patient()->doctor.clear();
    PatientWndw *w = Open();
    w->PinnacleBtn()->click();
    ASSERT_TRUE(WaitForRows(w->patientList(), 3));
    (*answers).questionAnswers.push_back(0); // Replace
    gestures::ClickListRow(w->patientList(), 1);
    ASSERT_TRUE(WaitForRows(w->planList(), 2));
    WaitForIdle(w);
    ASSERT_EQ((*answers).questions.size(), 1u);
    EXPECT_EQ((*answers).questions[0].text,
              QStringLiteral("Replace \"Open, Patient\" by \"Doe, Jane\" (MR-555) from the "
                             "planning server?"));
    EXPECT_EQ((*answers).questions[0].explanation,
              QStringLiteral("The name, ID, doctor and gender of the open patient are replaced; "
                             "its fields stay as they are."));
    EXPECT_EQ(Patient()->name, QStringLiteral("Doe, Jane"));
    EXPECT_EQ(Patient()->doctor, QStringLiteral("SMITH"));
    EXPECT_EQ(w->doctor()->text(), QStringLiteral("SMITH"));
    EXPECT_EQ(Patient()->comment, QStringLiteral("keep me"));
}

// A new patient nobody has touched takes the server's patient without a question; a patient
// with data of its own (a record number, a comment, the gender, a built field, a file) is asked
// about first, and Cancel keeps it as it was.
TEST_F(PlanningBrowserTest, AsksBeforeReplacingOnlyAPatientWithDataOfItsOwn)
{
    struct Case
    {
        const char *what;
        std::function<void(PatientClass &)> prepare;
        bool asks;
    } const cases[] = {
        {"untouched new patient", [](PatientClass &) {}, false},
        {"a record number", [](PatientClass &p) { p.id = QStringLiteral("MR-1"); }, true},
        {"a comment", [](PatientClass &p) { p.comment = QStringLiteral("left breast"); }, true},
        {"the gender", [](PatientClass &p) { p.gender = PatientClass::kGenderMale; }, true},
        {"a built field", [](PatientClass &p) { p.field[3]->SSD = 90.0; }, true},
        {"a file", [](PatientClass &p) { p.fileName = QStringLiteral("/tmp/x_vek"); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        delete PatientWndw::Existing();
        gPatients.clear();
        AddNewPatient(gPatients);
        gSetup->pPatient = gPatients[0];
        c.prepare(*Patient());
        const QString before = FileText(*Patient());
        (*answers).questions.clear();
        (*answers).questionAnswers = {1}; // Cancel, should it ask
        PatientWndw *w = Open();
        w->PinnacleBtn()->click();
        ASSERT_TRUE(WaitForRows(w->patientList(), 3));
        WaitForIdle(w);
        gestures::ClickListRow(w->patientList(), 1);
        // The patient's file is read once its transfer has ended: the question, or the plans.
        (void)QTest::qWaitFor(
            [&] { return !(*answers).questions.empty() || w->planList()->rowCount() > 0; }, 30000);
        WaitForIdle(w);
        ASSERT_EQ((*answers).questions.size(), c.asks ? 1u : 0u)
            << (*answers).Texts().join(u'|').toStdString();
        if (c.asks) {
            EXPECT_TRUE((*answers).questions[0].text.endsWith(
                QStringLiteral("by \"Doe, Jane\" (MR-555) from the planning server?")));
            EXPECT_EQ(FileText(*Patient()), before);
            EXPECT_EQ(w->planList()->rowCount(), 0);
        } else {
            EXPECT_EQ(Patient()->name, QStringLiteral("Doe, Jane"));
            EXPECT_EQ(Patient()->id, QStringLiteral("MR-555"));
            EXPECT_EQ(w->planList()->rowCount(), 2);
        }
    }
}

// A patient file that names another patient than the row chosen is not taken: an old copy,
// or a server folder that holds the wrong file, never replaces the open identity.
// After a start that read the preference file, the first login asks the secret store for the
// password (once) and logs in with the stored one, not with the record's placeholder.
TEST_F(PlanningBrowserTest, FirstLoginFetchesTheStoredPassword)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // The preference folder and the secret store are this test's own, and restored after it.
    struct Restore
    {
        QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        ~Restore()
        {
            SetSecretStore(nullptr);
            qputenv("XDG_CONFIG_HOME", configHome);
        }
    } restore;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    auto keychain = std::make_shared<CountingSecretStore>();
    SetSecretStore(keychain);
    ASSERT_TRUE(SavePreferences(false));
    // This store keeps nothing across restarts: the save says once that the password lasts
    // until the program quits. The login then says nothing.
    ASSERT_EQ((*answers).messages.size(), 1u);
    EXPECT_EQ((*answers).messages[0].text,
              QStringLiteral("The planning-server password is kept only until Tarsel quits."));
    (*answers).messages.clear();
    gPrefs->pinnaclePassword = QStringLiteral("placeholder");
    ASSERT_TRUE(LoadPreferences());
    keychain->retrieves = 0;

    PatientWndw *w = Open();
    w->show();
    EXPECT_EQ(keychain->retrieves, 0);
    w->PinnacleBtn()->click();
    EXPECT_TRUE(WaitForRows(w->patientList(), 3));
    EXPECT_EQ(keychain->retrieves, 1);
    EXPECT_TRUE((*answers).messages.empty());
    WaitForIdle(w);
}

// The first Refresh on a fresh data folder makes the planning import folder there without a box
// and lists the patients; the transfer log says where the folder is.
TEST_F(PlanningBrowserTest, FirstRefreshMakesTheImportFolderWithoutABox)
{
    ASSERT_TRUE(QDir(PlanPath(QString())).removeRecursively());
    SetFtpLogProvider([]() -> FtpLog * { return FTPStatusWndw::Instance(); });
    PatientWndw *w = Open();
    w->show();
    w->PinnacleBtn()->click();
    EXPECT_TRUE(WaitForRows(w->patientList(), 3));
    WaitForIdle(w);
    SetFtpLogProvider(nullptr);
    EXPECT_TRUE((*answers).messages.empty()) << (*answers).Texts().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(PlanPath(QString())).isDir());
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(PlanPath(QString())));
    ASSERT_NE(FTPStatusWndw::Existing(), nullptr);
    EXPECT_TRUE(FTPStatusWndw::Existing()->msg()->Text().contains(
        QStringLiteral("Planning-server files are kept in ") + folder))
        << FTPStatusWndw::Existing()->msg()->Text().toStdString();
    delete FTPStatusWndw::Existing();
}

TEST_F(PlanningBrowserTest, RefusesAPatientFileOfAnotherPatient)
{
    server.Put(kRoot + QStringLiteral("Mount_0/Patient_1030/Patient"), kPatientFile);
    Patient()->name = QStringLiteral("Open, Patient");
    PatientWndw *w = Open();
    w->PinnacleBtn()->click();
    ASSERT_TRUE(WaitForRows(w->patientList(), 3));
    gestures::ClickListRow(w->patientList(), 2); // ROE, 1030, whose folder holds Doe's file
    WaitForIdle(w);
    EXPECT_EQ(w->planList()->rowCount(), 0);
    EXPECT_EQ(Patient()->name, QStringLiteral("Open, Patient"));
    EXPECT_TRUE((*answers).questions.empty());
    ASSERT_FALSE((*answers).messages.empty());
    EXPECT_TRUE((*answers).messages.back().text.contains(QStringLiteral("does not belong")));
}

// A failed or stopped fetch shows one message, changes no local copy and refills no list.
TEST_F(PlanningBrowserTest, FailedOrStoppedFetchShowsOneMessageAndRefillsNothing)
{
    PatientWndw *w = Open();
    w->PinnacleBtn()->click();
    ASSERT_TRUE(WaitForRows(w->patientList(), 3));
    WaitForIdle(w);
    QByteArray institution;
    ASSERT_TRUE(ReadWholeFile(PlanPath(QStringLiteral("Institution")), institution));
    // Were anything refilled, the list would be empty.
    server.Put(kRoot + QStringLiteral("Institution"), "PatientLiteList ={\n};\n");
    SilentServer silent;

    struct Case
    {
        const char *name;
        QString address;
        QString password;
        int32_t timeout;
        bool stop;
        const char *explains;
    } const cases[] = {
        {"wrong password", server.Address(), QStringLiteral("wrong"), 15, false, "530"},
        {"never greets", silent.Address(), kPassword, 2, false, "failed"},
        {"stopped", silent.Address(), kPassword, 15, true, "Stopped."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs->pinnacleAddress = c.address;
        gPrefs->pinnaclePassword = c.password;
        gPrefs->FTPtimeout = c.timeout;
        (*answers).messages.clear();
        w->PinnacleBtn()->click();
        if (c.stop) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->Progress() && w->Progress()->isVisible(); },
                                        30000));
            w->Progress()->StopBtn()->click();
        }
        WaitForIdle(w);
        EXPECT_EQ(w->patientList()->rowCount(), 3);
        QByteArray now;
        ASSERT_TRUE(ReadWholeFile(PlanPath(QStringLiteral("Institution")), now));
        EXPECT_EQ(now, institution);
        ASSERT_EQ((*answers).messages.size(), 1u);
        EXPECT_TRUE(
            (*answers).messages.front().explanation.contains(QString::fromLatin1(c.explains)))
            << (*answers).messages.front().explanation.toStdString();
        EXPECT_FALSE((*answers).messages.front().explanation.contains(kPassword));
    }
}

// "Load all beams" fills fields 0 to 15 and names the rows it could not load.
TEST_F(PlanningBrowserTest, LoadAllBeamsLoadsSixteenAndNamesTheRest)
{
    QString trial = QStringLiteral("Trial ={\n  Name = \"Many\";\n  BeamList ={\n");
    for (int i = 1; i <= 17; ++i)
        trial += QStringLiteral("    Beam ={\n      Name = \"B%1\";\n      MachineNameAndVersion = "
                                "\"LinacA: 3\";\n      Modality = \"Photons\";\n      "
                                "MachineEnergyName = \"6X\";\n    };\n")
                     .arg(i, 2, 10, QLatin1Char('0'));
    trial += QStringLiteral("  };\n};\n");
    WritePlanFile(QStringLiteral("plan.Trial"), trial);
    WritePlanFile(QStringLiteral("plan.PatientSetup"), QStringLiteral("Position = \"x\";\n"));
    WritePlanFile(QStringLiteral("plan.PlanInfo"),
                  QStringLiteral("PrimaryImageType = \"Images\";\n"));
    PatientWndw *w = Open();
    // With "Use local files" the plan's copies already in the folder are read.
    QTest::mouseClick(w->localFilesBtn(), Qt::LeftButton, {}, QPoint(5, 10));
    ASSERT_TRUE(w->localFiles);
    w->trialListDirty = true;
    w->UpdateTrialList();
    ASSERT_EQ(w->trialList()->rowCount(), 1);
    gestures::ClickListRow(w->trialList(), 0);
    ASSERT_EQ(w->beamList()->rowCount(), 17);
    gPatientFileDirty = false;
    w->AllBeamsBtn()->click();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Patient()->field[size_t(i)]->fieldLabel,
                  QStringLiteral("Many:B%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    EXPECT_TRUE(gPatientFileDirty);
    ASSERT_FALSE((*answers).messages.empty());
    EXPECT_TRUE((*answers).messages.front().text.contains(QStringLiteral("B17")));
}

// Once the open patient is no longer the one the planning patient was taken into (a New the
// window was not told of), the window's first gesture on the lists finds it: the plans, trials
// and beams go, and neither a beam nor a plan's dosimetrist reaches the patient open now.
TEST_F(PlanningBrowserTest, ListsTakenIntoAPatientLeftImportNothing)
{
    PatientWndw *w = Open();
    w->PinnacleBtn()->click();
    ASSERT_TRUE(WaitForRows(w->patientList(), 3));
    WaitForIdle(w);
    struct Case
    {
        const char *gesture;
        bool toTheBeam; // the plan, its trial and its beam chosen before the New
        std::function<void()> act;
    } const cases[] = {
        {"a plan row", false, [w] { gestures::ClickListRow(w->planList(), 0); }},
        {"Load selected beam", true, [w] { w->OneBeamBtn()->click(); }},
        {"Load all beams", true, [w] { w->AllBeamsBtn()->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        (*answers).questionAnswers = {0}; // Replace, should the patient be asked about
        gestures::ClickListRow(w->patientList(), 1);
        ASSERT_TRUE(WaitForRows(w->planList(), 2));
        WaitForIdle(w);
        ASSERT_EQ(Patient()->name, QStringLiteral("Doe, Jane"));
        if (c.toTheBeam) {
            gestures::ClickListRow(w->planList(), 0);
            ASSERT_TRUE(WaitForRows(w->trialList(), 1));
            WaitForIdle(w);
            gestures::ClickListRow(w->trialList(), 0);
            gestures::ClickListRow(w->beamList(), 0);
            ASSERT_EQ(w->beamList()->selectedItems().size(), w->beamList()->columnCount());
        }
        NewCurrentPatient();
        (*answers).questions.clear();
        (*answers).questionAnswers = {0, 0}; // Replace, were anything asked

        c.act();
        EXPECT_TRUE((*answers).questions.empty());
        EXPECT_EQ(w->planList()->rowCount(), 0);
        EXPECT_EQ(w->trialList()->rowCount(), 0);
        EXPECT_EQ(w->beamList()->rowCount(), 0);
        EXPECT_EQ(Patient()->name, QStringLiteral("unknown"));
        EXPECT_EQ(Patient()->resident, QString());
        for (const auto &field : Patient()->field)
            EXPECT_EQ(field->fieldLabel, QString()) << field->index;
        EXPECT_FALSE(gPatientFileDirty);
    }
}

} // namespace
