// The patient details window wired to the main window as start-up wires it.

#include "app/PatientWndwLink.h"
#include "app/App.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "document/PatientClass.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/FtpTestServer.h"
#include "planimport/PinnaclePlanFiles.h"
#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"
#include "platform/PrinterSetup.h"
#include "support/PlanningServerWorld.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PushButton.h"
#include "ui/main/MainWindowTestSupport.h"
#include "ui/patient/PatientWndw.h"
#include "ui/patient/TransferProgress.h"
#include "ui/pdd/PDDWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"
#include "ui/prefs/PrefWndw1.h"
#include "ui/print/PrintCommands.h"

#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <map>

using namespace gestures;

namespace {

// The windows as start-up wires them, no server.
class PatientWndwLinkTest : public PatientWindowsTest
{
};

// Start-up builds the transfer log hidden, so that it gathers a transfer's lines until it is
// shown; the patient window and the inspector are built when first asked for. The File menu's
// "Patient Details..." shows the patient window as "More..." does.
TEST_F(PatientWndwLinkTest, StartUpBuildsTheLogHiddenAndTheFileMenuShowsThePatient)
{
    EXPECT_FALSE(builtAtStart.patient);
    EXPECT_FALSE(builtAtStart.inspector);
    ASSERT_TRUE(builtAtStart.transferLog);
    ASSERT_TRUE(FTPStatusWndw::Existing());
    EXPECT_FALSE(FTPStatusWndw::Existing()->isVisible());
    EXPECT_FALSE(patient->isVisible());
    EXPECT_FALSE(PinnacleFileWndw::Existing());

    EXPECT_TRUE(CommandRouter::Instance().HasHandler(main, QStringLiteral("FilePatientID")));
    CommandRouter::Instance().Dispatch(QStringLiteral("FilePatientID"), main);
    EXPECT_TRUE(patient->isVisible());
    EXPECT_FALSE(gPatientFileDirty);
    patient->hide();
    Click(main->PatientBtn());
    EXPECT_TRUE(patient->isVisible());
}

// What the user types into the patient window reaches the main window's name, record number
// and doctor fields through the main window's own refreshes, and those refreshes store
// nothing back.
TEST_F(PatientWndwLinkTest, TypedIdentityReachesTheMainWindowFields)
{
    patient->show();
    patient->Event_Activate();
    struct Case
    {
        TextField *typed;
        TextField *shown;
        QString PatientClass::*member;
    } const cases[] = {
        {patient->patientName(), main->patientName(), &PatientClass::name},
        {patient->patientID(), main->patientID(), &PatientClass::id},
        {patient->doctor(), main->doctor(), &PatientClass::doctor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed->objectName().toStdString());
        Type(c.typed, QStringLiteral("Lee, Kim"));
        EXPECT_EQ((*gPatients[0]).*c.member, QStringLiteral("Lee, Kim"));
        EXPECT_EQ(c.shown->text(), QStringLiteral("Lee, Kim"));
    }
    EXPECT_TRUE(gPatientFileDirty);

    // A patient changed elsewhere: activating the patient window shows it in both windows
    // and stores nothing.
    gPatients[0]->name = QStringLiteral("Roe, Ann");
    gPatients[0]->id = QStringLiteral("MR-7");
    gPatients[0]->doctor = QStringLiteral("Smith");
    gPatientFileDirty = false;
    patient->Event_Activate();
    EXPECT_EQ(main->patientName()->text(), QStringLiteral("Roe, Ann"));
    EXPECT_EQ(main->patientID()->text(), QStringLiteral("MR-7"));
    EXPECT_EQ(main->doctor()->text(), QStringLiteral("Smith"));
    EXPECT_EQ(gPatients[0]->name, QStringLiteral("Roe, Ann"));
    EXPECT_FALSE(gPatientFileDirty);
}

// The patient window's boxes undo only what was typed in them for the patient they show: the
// doctor typed twice for patient A, saved; patient B opened from the main window, with the same
// doctor: Ctrl+Z in the doctor box changes nothing of B.
TEST_F(PatientWndwLinkTest, UndoInThePatientWindowReachesOnlyThePatientItWasTypedFor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString a = folder.filePath(QStringLiteral("A.vek"));
    const QString b = folder.filePath(QStringLiteral("B.vek"));
    patient->show();
    patient->Event_Activate();
    Type(patient->doctor(), QStringLiteral("Lee"));
    Type(patient->doctor(), QStringLiteral("Kim"));
    answers->fileAnswers = {a};
    CommandRouter::Instance().Dispatch(QStringLiteral("FileSave"), main);
    ASSERT_FALSE(gPatientFileDirty);
    ASSERT_TRUE(QFile::copy(a, b));
    answers->fileAnswers = {b};
    CommandRouter::Instance().Dispatch(QStringLiteral("FileOpen"), main);
    ASSERT_EQ(gPatients[0]->fileName, b);
    patient->Event_Activate();
    ASSERT_EQ(patient->doctor()->text(), QStringLiteral("Kim"));

    PressUndo(patient->doctor());
    EXPECT_EQ(gPatients[0]->doctor, QStringLiteral("Kim"));
    EXPECT_EQ(patient->doctor()->text(), QStringLiteral("Kim"));
    EXPECT_FALSE(gPatientFileDirty);
}

// "Pinnacle Inspector..." shows a hidden inspector at its place and leaves a shown one alone.
TEST_F(PatientWndwLinkTest, InspectorButtonShowsTheInspectorOnce)
{
    patient->show();
    ASSERT_TRUE(patient->PinnacleToolBtn()->isEnabled());
    patient->PinnacleToolBtn()->click();
    PinnacleFileWndw *inspector = PinnacleFileWndw::Existing();
    ASSERT_TRUE(inspector);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspector->geometry().topLeft(),
              QPoint(PinnacleFileWndw::kShownLeft, PinnacleFileWndw::kShownTop));
    inspector->setGeometry(300, 200, inspector->width(), inspector->height());
    patient->PinnacleToolBtn()->click();
    EXPECT_EQ(inspector->geometry().topLeft(), QPoint(300, 200));
}

// ---- A beam imported from the planning server into the main window ----

// Patient Doe with plan 10, whose trial "T" holds the beam "AP" of an energy the sample linac
// does not have ("10X") and the beam "PA" of its 6 MV by another name ("6X"); both with the
// planning system's MU.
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
      PrescriptionPointDepth = 10;
      SSD = 100;
      MachineNameAndVersion = "Sample Linac: 1";
      Modality = "Photons";
      MachineEnergyName = "10X";
      MonitorUnitsValid = 1;
      MonitorUnitsApproximate = 52;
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
      Name = "PA";
      PrescriptionName = "Rx";
      UsePoiForPrescriptionPoint = 1;
      PrescriptionPointDepth = 10;
      SSD = 100;
      MachineNameAndVersion = "Sample Linac: 1";
      Modality = "Photons";
      MachineEnergyName = "6X";
      MonitorUnitsValid = 1;
      MonitorUnitsApproximate = 52;
      CPManager ={
        ControlPointList ={
          #0 ={
            Gantry = 180;
            LeftJawPosition = 5;
            RightJawPosition = 5;
            TopJawPosition = 5;
            BottomJawPosition = 5;
          };
        };
      };
    };
  };
};
)";

class PlanImportLinkTest : public PlanningServerTest
{
protected:
    void SetUp() override
    {
        PlanningServerTest::SetUp();
        if (HasFatalFailure())
            return;
        server.Put(kDoeFolder + QStringLiteral("Patient"),
                   "PatientID = 1021;\nLastName = \"Doe\";\nFirstName = \"Jane\";\n"
                   "MedicalRecordNumber = \"MR-555\";\n"
                   "PlanList ={\n  Plan ={\n    PlanID = 10;\n    PlanName = \"Pelvis\";\n"
                   "  };\n  Plan ={\n    PlanID = 2;\n    PlanName = \"Boost\";\n"
                   "  };\n};\n");
        PutPlan(10, kTrial);
        // The plan "Boost": its trial "B" holds the 6 MV beam "AP".
        PutPlan(2, QByteArray(kTrial).replace("Name = \"T\";", "Name = \"B\";"));
    }

    // Refresh, the patient Doe, its plan "Pelvis" (row 0; "Boost" is row 1) and the trial "T",
    // all from the server, as the user chooses them; the beam list then shows the trial's beams.
    void OpenTheTrial()
    {
        ASSERT_NO_FATAL_FAILURE(OpenDoe(2));
        ASSERT_NO_FATAL_FAILURE(OpenPlan(0));
    }

    // Chooses the plan of list row `row`, then the first trial of that plan.
    void OpenPlan(int row)
    {
        ClickListRow(patient->planList(), row);
        ASSERT_TRUE(WaitForRows(patient->trialList(), 1));
        WaitForIdle();
        ClickListRow(patient->trialList(), 0);
        ASSERT_EQ(patient->beamList()->rowCount(), 2);
    }

    // "Load selected beam" with the beam of list row `row` into field `field` (from 0), made
    // current in the main window first; any replace question is answered "Replace".
    void LoadBeamInto(int row, int field)
    {
        ChooseRow(main->fieldMenu(), QString::number(field + 1));
        ClickListRow(patient->beamList(), row);
        (*answers).questionAnswers = {0};
        (*answers).questions.clear();
        (*answers).messages.clear();
        patient->OneBeamBtn()->click();
    }

    // The field list's cell of field `field` (from 0) in column `column`.
    QString ListCell(int field, int column) const
    {
        const QTableWidgetItem *item = main->FieldRxList()->item(field, column);
        return item ? item->text() : QString();
    }
    // Every cell of the field list's row of field `field` (from 0).
    QStringList ListRow(int field) const
    {
        QStringList cells;
        for (int c = 0; c < main->FieldRxList()->columnCount(); ++c)
            cells << ListCell(field, c);
        return cells;
    }

    // Everything Print All writes into a PDF file, as pdftotext reads it (blanks squeezed).
    QString PrintAllText(int &pages)
    {
        QTemporaryDir folder;
        EXPECT_TRUE(folder.isValid());
        const QString pdf = folder.filePath(QStringLiteral("sheets.pdf"));
        gPS = std::make_shared<PrinterSetup>();
        SetPrintToPdfFile(pdf);
        (*answers).questionAnswers = {0}; // Print
        PrintAllIncluded(main);
        SetPrintToPdfFile(QString());
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.waitForFinished(60000));
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(infoText);
        pages = match.hasMatch() ? match.captured(1).toInt() : 0;
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(60000));
        return QString::fromUtf8(text.readAllStandardOutput()).simplified();
    }

    // The windows a user opens over the others, each opened with a transfer running, its window
    // shown before the window opened or (`openedFirst`) first shown while it is open: the keys
    // typed in it reach it, and Stop still ends the transfer.
    void KeysGoToTheWindowOpenedDuringATransfer(bool openedFirst);

    // The inspector's import of the plan "Pelvis" running when the user quits: its listing
    // or its copy, with some of the files fetched.
    enum class InspectorStep { Listing, Copy };
    void QuitDuringTheInspectorsTransfer(InspectorStep step);
};

// A planning beam whose energy the unit does not have keeps the plan's energy name, into a new
// field and into a field that had another energy: the main window's energy menu shows it
// missing, the MU is red with its cause, the field list names it missing, and choosing the field
// again or printing never puts another beam in its place. One box names the missing energy.
TEST_F(PlanImportLinkTest, EnergyTheUnitLacksStaysNamedAndTheMUInvalid)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheTrial());
    FieldClass &second = *gPatients[0]->field[1];
    second.machineName = QStringLiteral("Sample Linac");
    second.beamName[0] = QStringLiteral("18 MV");
    for (const int field : {0, 1}) {
        SCOPED_TRACE(field == 0 ? "new field" : "field of 18 MV");
        LoadBeamInto(0, field);
        ASSERT_EQ((*answers).messages.size(), 1u);
        EXPECT_EQ((*answers).messages[0].explanation,
                  QStringLiteral("AP: Tarsel can't find a beam named 10X"));
        const FieldClass &f = *gPatients[0]->field[size_t(field)];
        EXPECT_EQ(f.fieldLabel, QStringLiteral("T:AP"));
        EXPECT_EQ(f.machineName, QStringLiteral("Sample Linac"));
        EXPECT_EQ(f.beamName[0], QStringLiteral("10X"));
        EXPECT_EQ(main->PEnergyMenu()->currentText(), QStringLiteral("10X (missing)"));
        EXPECT_FALSE(main->ResultShownValid());
        EXPECT_EQ(main->ResultCauseLine(), QStringLiteral("The beam is not in the beam data."));
        EXPECT_EQ(ListCell(field, 1), QStringLiteral("10X (missing)"));
    }

    // Another field and back: still the plan's energy, still invalid.
    ChooseRow(main->fieldMenu(), QStringLiteral("3"));
    ChooseRow(main->fieldMenu(), QStringLiteral("1"));
    EXPECT_EQ(gPatients[0]->field[0]->beamName[0], QStringLiteral("10X"));
    EXPECT_EQ(main->PEnergyMenu()->currentText(), QStringLiteral("10X (missing)"));
    EXPECT_FALSE(main->ResultShownValid());

    // Print All prints no sheet for the two fields: there is no beam to calculate them with.
    int pages = -1;
    (void)PrintAllText(pages);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(gPatients[0]->field[0]->beamName[0], QStringLiteral("10X"));
    EXPECT_EQ(gPatients[0]->field[1]->beamName[0], QStringLiteral("10X"));

    // Once the user chooses a beam, the field has one.
    ChooseRow(main->PEnergyMenu(), QStringLiteral("18 MV"));
    EXPECT_EQ(gPatients[0]->field[0]->beamName[0], QStringLiteral("18 MV"));
    EXPECT_TRUE(main->ResultShownValid());
}

// Choosing another plan only browses: the current field keeps its label, its settings, its row
// of the field list and the file's saved state until a beam of that plan is loaded into it. A
// load cancelled at the replace question leaves all of it as it was; Replace loads the beam.
TEST_F(PlanImportLinkTest, AnotherPlanChangesTheFieldOnlyWhenItsBeamIsLoaded)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheTrial());
    LoadBeamInto(1, 0); // "PA" of the trial "T"
    const std::shared_ptr<FieldClass> field = gPatients[0]->field[0];
    ASSERT_EQ(field->fieldLabel, QStringLiteral("T:PA"));
    const FieldClass before = *field;
    const QStringList rowBefore = ListRow(0);
    gPatientFileDirty = false;

    const auto expectFieldAsBefore = [&] {
        EXPECT_EQ(field->fieldLabel, QStringLiteral("T:PA"));
        EXPECT_EQ(main->fieldName()->text(), QStringLiteral("T:PA"));
        EXPECT_EQ(field->gantryAngle, before.gantryAngle);
        EXPECT_EQ(field->SSD, before.SSD);
        EXPECT_EQ(field->beamName, before.beamName);
        EXPECT_EQ(field->TPSMU, before.TPSMU);
        EXPECT_EQ(ListRow(0), rowBefore);
        EXPECT_FALSE(gPatientFileDirty);
    };

    // The plan "Boost", its trial "B" and its beam "AP" chosen: nothing has been loaded yet.
    ASSERT_NO_FATAL_FAILURE(OpenPlan(1));
    ClickListRow(patient->beamList(), 0);
    {
        SCOPED_TRACE("another plan chosen");
        expectFieldAsBefore();
    }

    (*answers).questions.clear();
    (*answers).questionAnswers = {1}; // Cancel
    patient->OneBeamBtn()->click();
    ASSERT_EQ((*answers).questions.size(), 1u);
    EXPECT_EQ((*answers).questions[0].text,
              QStringLiteral("Replace field 1 (\"T:PA\") by the beam \"AP\" of the trial \"B\"?"));
    {
        SCOPED_TRACE("load cancelled");
        expectFieldAsBefore();
    }

    (*answers).questionAnswers = {0}; // Replace
    patient->OneBeamBtn()->click();
    EXPECT_EQ(field->fieldLabel, QStringLiteral("B:AP"));
    EXPECT_EQ(field->beamName[0], QStringLiteral("10X")); // the beam's own energy
    EXPECT_EQ(main->fieldName()->text(), QStringLiteral("B:AP"));
    EXPECT_EQ(ListCell(0, 2), QStringLiteral("B:AP"));
    EXPECT_TRUE(gPatientFileDirty);
}

// A beam that carries the planning system's MU is compared with it as a typed TPS MU is: the
// main window's TPS box is ticked and shows it, the field list shows the ratio, and the sheet
// prints the comparison.
TEST_F(PlanImportLinkTest, PlanningSystemMUIsComparedOnScreenAndSheet)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheTrial());
    LoadBeamInto(1, 0);
    EXPECT_TRUE((*answers).messages.empty()) << (*answers).Texts().join(u'|').toStdString();
    const FieldClass &f = *gPatients[0]->field[0];
    ASSERT_EQ(f.beamName[0], QStringLiteral("6 MV"));
    EXPECT_TRUE(f.TPSEnable);
    EXPECT_EQ(f.TPSMU, 52.0);
    EXPECT_TRUE(main->TPSEnableBtn()->isChecked());
    EXPECT_TRUE(main->RxTPSMU()->isEnabled());
    EXPECT_EQ(main->RxTPSMU()->text(), QStringLiteral("52.0"));
    ASSERT_TRUE(main->ResultShownValid()) << main->ResultCauseLine().toStdString();
    const double mu = f.MU;
    ASSERT_GT(mu, 0.0);
    EXPECT_EQ(ListCell(0, 15), QStringLiteral("52"));
    EXPECT_EQ(ListCell(0, 16), FormatNumber(mu / 52.0, QStringLiteral("#.000")));

    int pages = -1;
    const QString text = PrintAllText(pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("MU = ") + FormatNumber(mu, QStringLiteral("###")) +
                              QStringLiteral(" (TPS = 52, MU/TPS = ") +
                              FormatNumber(mu / 52.0, QStringLiteral("#.000")) +
                              QStringLiteral(")")))
        << text.toStdString();
}

// While the block editor is open it alone changes the field: the patient window's "Load all
// beams" and File > New from the depth-dose window's menu do nothing (the editor is modal to
// the whole program), and the editor's OK leaves the field as the user built it.
TEST_F(PlanImportLinkTest, WhileTheBlockEditorIsOpenNoOtherWindowChangesTheField)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheTrial());
    App app; // the application's commands, as the program binds them
    ChooseRow(main->LinacMenu(), QStringLiteral("Sample Linac"));
    ChooseRow(main->PEnergyMenu(), QStringLiteral("6 MV"));
    Type(main->fieldName(), QStringLiteral("B own label"));
    Type(main->PGantryField(), QStringLiteral("30"));
    const std::shared_ptr<PatientClass> open = gPatients[0];
    const std::shared_ptr<const PatientOpening> opening = open->opening;
    const std::shared_ptr<FieldClass> field = open->field[0];
    const FieldClass before = *field;
    ASSERT_EQ(before.fieldLabel, QStringLiteral("B own label"));
    ASSERT_EQ(before.gantryAngle, 30);
    PDDWndw::Instance()->show();
    (*answers).questions.clear();
    (*answers).questionAnswers = {0, 1}; // Replace; Don't Save

    const bool confirmed = RunBlockEditor(main, [this](BlockWndw &editor) {
        EXPECT_EQ(QApplication::activeModalWidget(), &editor);
        ClickThroughWindow(patient->AllBeamsBtn());
        MenuBar0().Item(QStringLiteral("FileNew"))->trigger();
        Click(editor.OKBtn());
    });
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE((*answers).questions.empty()) << (*answers).Texts().join(u'|').toStdString();
    ASSERT_EQ(gPatients[0], open);
    EXPECT_EQ(open->opening, opening);
    ASSERT_EQ(open->field[0], field);
    EXPECT_EQ(field->fieldLabel, QStringLiteral("B own label"));
    EXPECT_EQ(field->gantryAngle, 30);
    EXPECT_EQ(field->machineName, before.machineName);
    EXPECT_EQ(field->beamName, before.beamName);
    EXPECT_EQ(field->SSD, before.SSD);
    EXPECT_EQ(field->setupMode, before.setupMode);
    EXPECT_EQ(std::vector<double>({field->X1, field->X2, field->Y1, field->Y2}),
              std::vector<double>({before.X1, before.X2, before.Y1, before.Y2}));
    EXPECT_EQ(open->field[1]->fieldLabel, QString());
    EXPECT_EQ(main->fieldName()->text(), QStringLiteral("B own label"));
    delete PDDWndw::Existing();
}

// Once the open patient is not the one the planning patient was taken into (File > New, File >
// Open), the patient window's plans, trials and beams are gone at once: "Load selected beam"
// and "Load all beams" import nothing into the patient open now, and no plan's dosimetrist
// reaches it. Choosing the planning patient again takes it into the open patient, as before.
TEST_F(PlanImportLinkTest, APlanningPatientsBeamsGoOnlyIntoThePatientTheyWereTakenInto)
{
    App app; // File > New, as the program binds it
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString brown = folder.filePath(QStringLiteral("Brown.vek"));
    struct Case
    {
        const char *road;
        const char *command;
    } const cases[] = {{"File > New", "FileNew"}, {"File > Open", "FileOpen"}};
    // Doe taken into the open patient and its plan's trial opened: from the server the first
    // time, from the patient list kept after.
    const auto takeDoe = [this] {
        (*answers).questionAnswers = {0}; // Replace, should the patient be asked about
        ClickListRow(patient->patientList(), 0);
        ASSERT_TRUE(WaitForRows(patient->planList(), 2));
        WaitForIdle();
        ASSERT_NO_FATAL_FAILURE(OpenPlan(0));
    };
    ASSERT_NO_FATAL_FAILURE(OpenTheTrial());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        if (patient->planList()->rowCount() == 0) {
            ASSERT_NO_FATAL_FAILURE(takeDoe());
        }
        ASSERT_EQ(gPatients[0]->name, QStringLiteral("Doe, Jane"));
        ClickListRow(patient->beamList(), 0);
        (*answers).questions.clear();
        (*answers).questionAnswers = {1}; // Don't Save
        (*answers).fileAnswers = {brown};
        CommandRouter::Instance().Dispatch(QLatin1String(c.command), main);
        if (QLatin1String(c.command) == QLatin1String("FileNew")) {
            // The new patient "Brown B", saved, as the file the next case opens.
            Type(patient->patientName(), QStringLiteral("Brown B"));
            (*answers).fileAnswers = {brown};
            CommandRouter::Instance().Dispatch(QStringLiteral("FileSave"), main);
        }
        const std::shared_ptr<PatientClass> open = gPatients[0];
        ASSERT_EQ(open->name, QStringLiteral("Brown B"));
        ASSERT_EQ(open->fileName, brown);
        EXPECT_EQ(patient->patientName()->text(), QStringLiteral("Brown B"));
        EXPECT_EQ(patient->planList()->rowCount(), 0);
        EXPECT_EQ(patient->trialList()->rowCount(), 0);
        EXPECT_EQ(patient->beamList()->rowCount(), 0);
        EXPECT_TRUE(patient->patientList()->selectedItems().isEmpty());

        (*answers).questions.clear();
        (*answers).questionAnswers = {0, 0}; // Replace, were anything asked
        Click(patient->OneBeamBtn());
        Click(patient->AllBeamsBtn());
        EXPECT_TRUE((*answers).questions.empty());
        for (const auto &f : open->field)
            EXPECT_EQ(f->fieldLabel, QString()) << f->index;
        EXPECT_EQ(open->resident, QString());
        EXPECT_EQ(open->name, QStringLiteral("Brown B"));
        EXPECT_FALSE(gPatientFileDirty);
    }

    // The planning patient chosen again is taken into the open patient (asked, as it has a
    // file), and its beams then load into it.
    ASSERT_NO_FATAL_FAILURE(takeDoe());
    EXPECT_EQ(gPatients[0]->name, QStringLiteral("Doe, Jane"));
    LoadBeamInto(1, 0);
    EXPECT_EQ(gPatients[0]->field[0]->fieldLabel, QStringLiteral("T:PA"));
}

// An import and a planning patient's identity taken replace what the boxes show while the field
// or the patient stays the same object: each is a new showing, so a box whose text stays as it
// was forgets what was typed in it too, and Ctrl+Z or Edit > Undo after it changes nothing.
// Before, the gantry typed before "Load selected beam" or "Load all beams" came back under the
// imported beam's label, and the ID typed before "Doe, Jane" was taken came back under her name.
TEST_F(PlanImportLinkTest, AnImportOrAnIdentityTakenIsANewShowingOfEveryBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheTrial());
    const auto undoTwice = [](TextField *box) {
        PressUndo(box);
        box->setFocus();
        MenuBar1().Item(QStringLiteral("EditUndo"))->trigger();
        QApplication::processEvents();
    };
    struct Case
    {
        const char *gesture;
        int field; // from 0
        std::function<void()> import;
    } const cases[] = {
        {"Load selected beam", 0, [this] { LoadBeamInto(1, 0); }},
        {"Load all beams", 1,
         [this] {
             (*answers).questionAnswers = {0}; // Replace
             Click(patient->AllBeamsBtn());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        // The import once, to see the gantry it gives; another gantry typed, then that one; the
        // import again, which gives the same.
        c.import();
        ChooseRow(main->fieldMenu(), QString::number(c.field + 1));
        TextField *gantry = main->PGantryField();
        const QString given = gantry->text();
        Type(gantry, given == QStringLiteral("30") ? QStringLiteral("40") : QStringLiteral("30"));
        Type(gantry, given);
        c.import();
        ChooseRow(main->fieldMenu(), QString::number(c.field + 1));
        ASSERT_EQ(gantry->text(), given);
        const FieldClass &field = *gPatients[0]->field[size_t(c.field)];
        const QString label = field.fieldLabel;
        ASSERT_EQ(QString::number(field.gantryAngle), given);

        undoTwice(gantry);
        EXPECT_EQ(gantry->text(), given);
        EXPECT_EQ(QString::number(field.gantryAngle), given);
        EXPECT_EQ(field.fieldLabel, label);
    }

    // The identity: File > New, the ID "X-1" typed in the patient window and in the main
    // window, then the one the planning patient gives; the planning patient taken into the new
    // patient, which then is "Doe, Jane".
    const QString id = gPatients[0]->id;
    ASSERT_FALSE(id.isEmpty());
    App app;                          // File > New, as the program binds it
    (*answers).questionAnswers = {1}; // Don't Save
    CommandRouter::Instance().Dispatch(QStringLiteral("FileNew"), main);
    ASSERT_EQ(gPatients[0]->name, QStringLiteral("unknown"));
    for (TextField *box : {patient->patientID(), main->patientID()}) {
        Type(box, QStringLiteral("X-1"));
        Type(box, id);
    }
    (*answers).questionAnswers = {0}; // Replace, should the patient be asked about
    ClickListRow(patient->patientList(), 0);
    ASSERT_TRUE(WaitForRows(patient->planList(), 2));
    WaitForIdle();
    ASSERT_EQ(gPatients[0]->name, QStringLiteral("Doe, Jane"));
    for (TextField *box : {patient->patientID(), main->patientID()}) {
        SCOPED_TRACE(box->window()->objectName().toStdString());
        ASSERT_EQ(box->text(), id);
        undoTwice(box);
        EXPECT_EQ(box->text(), id);
        EXPECT_EQ(gPatients[0]->id, id);
    }
}

// A planning-server transfer is modal to the patient window only: while it runs, the main
// window's menus keep their items (Quit too), Stop can be clicked while the block editor, modal
// to the whole program, is open, and Ctrl+Q in the main window after it reaches Quit. Before,
// every item of every menu was off during a transfer and Ctrl+Q did nothing after it until a menu
// was opened again; the editor blocked Stop.
TEST_F(PlanImportLinkTest, ATransferBlocksNoMenuAndCanAlwaysBeStopped)
{
    ftptest::SilentServer silent; // a transfer that runs until it is stopped
    gPrefs->pinnacleAddress = silent.Address();
    gPrefs->FTPtimeout = 60;
    App app; // the application's commands, as the program binds them; Quit counted instead
    int quits = 0;
    CommandRouter::Instance().RegisterAppHandler(QStringLiteral("FileQuit"), [&quits] {
        ++quits;
        return false;
    });
    patient->show();
    patient->Event_Activate();
    patient->PinnacleBtn()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return patient->Progress() && patient->Progress()->isVisible(); }, 30000));
    ASSERT_TRUE(patient->RunningTransfer());

    // The main window's File menu (its bar installed as start-up installs it) opened during
    // the transfer.
    QMenu *file = MenuBar1().InstallOn(main)->findChild<QMenu *>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    for (const char *item : {"FileNew", "FileOpen", "FilePrefs", "FileQuit"})
        EXPECT_TRUE(MenuBar1().Item(QLatin1String(item))->isEnabled()) << item;

    // The block editor opened from the main window; Stop clicked as the window system delivers
    // the click, then the editor's Cancel the same way.
    const bool confirmed = RunBlockEditor(main, [this](BlockWndw &editor) {
        QApplication::processEvents();
        ClickThroughWindow(patient->Progress()->StopBtn());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !patient->RunningTransfer(); }, 30000));
        ClickThroughWindow(editor.CancelBtn());
        EXPECT_FALSE(editor.isVisible()) << "the editor took no click";
        if (editor.isVisible())
            editor.reject();
    });
    EXPECT_FALSE(confirmed);
    WaitForIdle();
    EXPECT_FALSE(patient->RunningTransfer());
    EXPECT_FALSE(patient->Progress()->isVisible());

    // Ctrl+Q in the main window reaches Quit.
    main->activateWindow();
    QApplication::setActiveWindow(main);
    QApplication::processEvents();
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    CommandRouter::Instance().RemoveAppHandler(QStringLiteral("FileQuit"));
    // The shared bar's items as the next test finds them: enabled.
    for (const MenuItemSpec &item : MenuBar1().Items())
        MenuBar1().Item(item.name)->setEnabled(true);
}

// Runs the event loop until what a key or a click queued has run: Stop ends a transfer two turns
// later.
void Settle()
{
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
}

// The windows a user opens over the others, modal to the whole program (the block editor, the
// Preferences, the question File > New asks), each opened with a transfer against a server that
// never answers: once the transfer's window has shown (`openedFirst` false), or before the
// transfer starts, as a transfer started just before the window opened or one that starts by
// itself does, so that the transfer's window first shows while the window is open (`openedFirst`
// true). In the window opened, once the transfer's window stands above it, the keys the user
// types go to that window: it stays the active window with its focus widget, Space typed in it
// stops nothing, and Escape reaches it (the editor and the Preferences close as Cancel, the
// question is answered Cancel) while the transfer runs on, its window shown over the patient
// window and Stop within reach. Stop, clicked once the window is closed, ends the transfer.
void PlanImportLinkTest::KeysGoToTheWindowOpenedDuringATransfer(bool openedFirst)
{
    ftptest::SilentServer silent; // a transfer that runs until it is stopped
    gPrefs->pinnacleAddress = silent.Address();
    gPrefs->FTPtimeout = 60;
    App app; // File > New, as the program binds it
    patient->show();
    patient->Event_Activate();

    // The transfer the patient window starts, followed until its window shows.
    const auto startTransfer = [this] {
        patient->PinnacleBtn()->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return patient->Progress() && patient->Progress()->isVisible(); }, 30000));
        ASSERT_TRUE(patient->RunningTransfer());
    };

    // In the window the user opened, once the transfer's window stands above it: the keys the
    // user types go to that window, Escape last.
    const auto typeIn = [&](QWidget *opened, bool space) {
        if (openedFirst) {
            ASSERT_NO_FATAL_FAILURE(startTransfer());
        }
        TransferProgress *progress = patient->Progress();
        ASSERT_TRUE(QTest::qWaitFor([progress] { return progress->TakesClicks(); }, 30000));
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), opened);
        QWindow *keys = QGuiApplication::focusWindow();
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys, opened->windowHandle());
        const QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no widget of the window opened has the keyboard";
        EXPECT_EQ(focus->window(), opened);
        if (space) {
            // Typed into the window's first text box, clicked into first.
            TextField *box = nullptr;
            for (TextField *f : opened->findChildren<TextField *>())
                if (!box && f->isVisible() && f->isEnabled())
                    box = f;
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
            QTest::keyClick(keys, Qt::Key_Space);
            Settle();
            EXPECT_TRUE(patient->RunningTransfer()) << "Space stopped the transfer";
        }
        QWindow *escapeTo = QGuiApplication::focusWindow();
        ASSERT_NE(escapeTo, nullptr);
        QTest::keyClick(escapeTo, Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(opened->isVisible()) << "Escape did not reach the window opened";
        EXPECT_TRUE(progress->isVisible());
        EXPECT_TRUE(patient->RunningTransfer());
        EXPECT_TRUE(progress->TakesClicks());
        EXPECT_EQ(progress->windowHandle()->transientParent(), patient->windowHandle());
    };

    struct Case
    {
        const char *window;
        std::function<void()> open; // opens it, runs `typeIn` in it, and sees it closed
    } const cases[] = {
        {"block editor",
         [&] {
             const bool confirmed = RunBlockEditor(main, [&](BlockWndw &editor) {
                 typeIn(&editor, true);
                 if (editor.isVisible())
                     editor.reject();
             });
             EXPECT_FALSE(confirmed);
         }},
        {"Preferences",
         [&] {
             bool closedByEscape = false;
             RunPreferences(main, [&](PrefWndw1 &prefs) {
                 typeIn(&prefs, true);
                 closedByEscape = !prefs.isVisible();
             });
             EXPECT_TRUE(closedByEscape);
         }},
        {"Save changes to ...?",
         [&] {
             // The question as the program shows it, not a scripted answer.
             gPatientFileDirty = true;
             const QString name = gPatients[0]->name;
             SetMessageAnswerer(nullptr);
             QTimer::singleShot(0, [&] {
                 QMessageBox *box = nullptr;
                 (void)QTest::qWaitFor(
                     [&] {
                         for (QWidget *w : QApplication::topLevelWidgets())
                             if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                                 box = b;
                         return box != nullptr;
                     },
                     30000);
                 if (!box) {
                     ADD_FAILURE() << "no question";
                     return;
                 }
                 EXPECT_TRUE(box->text().startsWith(QStringLiteral("Save changes to")));
                 typeIn(box, false);
                 if (box->isVisible())
                     box->reject();
             });
             CommandRouter::Instance().Dispatch(QStringLiteral("FileNew"), main);
             SetMessageAnswerer(answers.answerer);
             // Cancel: no new patient, the changes still unsaved.
             EXPECT_EQ(gPatients[0]->name, name);
             EXPECT_TRUE(gPatientFileDirty);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        if (!openedFirst) {
            ASSERT_NO_FATAL_FAILURE(startTransfer());
        }
        c.open();
        ASSERT_TRUE(patient->Progress());
        // Stop, clicked once the window is closed, still ends the transfer.
        ClickThroughWindow(patient->Progress()->StopBtn());
        WaitForIdle();
        EXPECT_FALSE(patient->RunningTransfer());
        EXPECT_FALSE(patient->Progress()->isVisible());
    }
}

// A window the user opens while a transfer's window is shown keeps the keyboard once the
// transfer's window stands above it again. Before, the transfer's window took the keyboard:
// Escape hid it with the transfer running, and Space stopped the transfer.
TEST_F(PlanImportLinkTest, AWindowOpenedDuringATransferKeepsTheKeyboard)
{
    KeysGoToTheWindowOpenedDuringATransfer(false);
}

// A window the user opened before a transfer's window first shows (a transfer started just
// before it, or one that starts by itself) keeps the keyboard too. Before, the transfer's window
// took it as it showed: Escape typed for the window opened stopped the transfer instead of
// closing that window.
TEST_F(PlanImportLinkTest, AWindowOpenBeforeATransfersWindowShowsKeepsTheKeyboard)
{
    KeysGoToTheWindowOpenedDuringATransfer(true);
}

// The transfer's window, the active one when it shows, goes only with its transfer: Space and
// Return typed in it stop nothing, and Escape or closing the window stop the transfer, the window
// shown until it has stopped. Before, Escape or closing the window hid it with the transfer
// running on, no Stop at hand and the patient window waiting; Space stopped the transfer.
TEST_F(PlanImportLinkTest, ARunningTransfersWindowGoesOnlyByStopping)
{
    ftptest::SilentServer silent; // a transfer that runs until it is stopped
    gPrefs->pinnacleAddress = silent.Address();
    gPrefs->FTPtimeout = 60;
    patient->show();
    patient->Event_Activate();
    struct Case
    {
        const char *gesture;
        std::function<void(TransferProgress &)> act;
        bool stops;
    } const cases[] = {
        {"Space", [](TransferProgress &w) { QTest::keyClick(w.windowHandle(), Qt::Key_Space); },
         false},
        {"Return", [](TransferProgress &w) { QTest::keyClick(w.windowHandle(), Qt::Key_Return); },
         false},
        {"Escape", [](TransferProgress &w) { QTest::keyClick(w.windowHandle(), Qt::Key_Escape); },
         true},
        {"the window closed", [](TransferProgress &w) { w.windowHandle()->close(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        if (!patient->RunningTransfer())
            patient->PinnacleBtn()->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return patient->Progress() && patient->Progress()->isVisible(); }, 30000));
        TransferProgress &progress = *patient->Progress();
        progress.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&progress));
        (*answers).messages.clear();

        c.act(progress);
        EXPECT_TRUE(progress.isVisible() || !patient->RunningTransfer())
            << "the window went with its transfer running";
        Settle();
        if (!c.stops) {
            EXPECT_TRUE(patient->RunningTransfer());
            EXPECT_TRUE(progress.isVisible());
            continue;
        }
        WaitForIdle();
        EXPECT_FALSE(patient->RunningTransfer());
        EXPECT_FALSE(progress.isVisible());
        ASSERT_EQ((*answers).messages.size(), 1u);
        EXPECT_TRUE((*answers).messages[0].explanation.contains(QStringLiteral("Stopped.")))
            << (*answers).messages[0].explanation.toStdString();
    }
}

// Every entry below `folder`, hidden ones too, by its path inside it: a folder with an empty
// value and a trailing "/", a file with its bytes.
std::map<QString, QByteArray> FolderContents(const QString &folder)
{
    std::map<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString path = QDir(folder).relativeFilePath(entry.filePath());
        QByteArray bytes;
        if (entry.isDir())
            contents[path + u'/'] = {};
        else if (ReadWholeFile(entry.filePath(), bytes))
            contents[path] = bytes;
        else
            contents[path] = "(unreadable)";
    }
    return contents;
}

// The inspector's transfer running when the user quits: the quit (its questions settled) stops
// it at once and closes every other window, its progress window too, and nothing of the transfer
// is said. The transfer is over, what it had fetched is gone with its staging folder, and the
// plan files in VekPinnacle are the set the patient window fetched before, byte for byte.
void PlanImportLinkTest::QuitDuringTheInspectorsTransfer(InspectorStep step)
{
    ASSERT_NO_FATAL_FAILURE(OpenDoe(2));
    ClickListRow(patient->planList(), 0);
    ASSERT_TRUE(WaitForRows(patient->trialList(), 1));
    WaitForIdle();
    const std::map<QString, QByteArray> before = FolderContents(PinnacleFolder());
    ASSERT_TRUE(before.count(QStringLiteral("plan.Trial")));
    // A listing that runs until it is stopped; or the plan on a server that sends its listing at
    // once and its files slowly, each too large to arrive before the quit, so that the copy runs
    // until it is stopped with bytes of the newer files staged.
    ftptest::SilentServer silent;
    ftptest::FtpTestServer slow(4096);
    ASSERT_GT(slow.Port(), 0) << slow.Error().toStdString();
    const QString plan = kDoeFolder + QStringLiteral("Plan_10/");
    for (const char *name : {"plan.Trial", "plan.PatientSetup", "plan.PlanInfo"})
        slow.Put(plan + QString::fromLatin1(name), QByteArray(1 << 20, 'n'));
    const bool copying = step == InspectorStep::Copy;
    gPrefs->pinnacleAddress = copying ? slow.Address() : silent.Address();
    gPrefs->FTPtimeout = 60;
    patient->PinnacleToolBtn()->click();
    QPointer<PinnacleFileWndw> inspector = PinnacleFileWndw::Existing();
    ASSERT_TRUE(inspector);
    inspector->FTPFileBtn()->click();
    QPointer<FtpSession> transfer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            transfer = inspector->RunningTransfer();
            const bool underWay = copying ? inspector->CopyDirTimer()->isActive() && transfer &&
                                                transfer->CurrentBytes() > 0
                                          : inspector->FileTimer()->isActive() && transfer;
            return underWay && inspector->Progress() && inspector->Progress()->isVisible();
        },
        30000))
        << "the transfer never got under way";
    if (copying) {
        ASSERT_TRUE(FolderContents(PinnacleFolder()) != before) << "nothing of the copy was staged";
    }
    (*answers).messages.clear();
    (*answers).questions.clear();
    gPatientFileDirty = false;
    App app;

    // The main window's side of File > Quit, nothing unsaved.
    EXPECT_FALSE(app.MainWindow_CancelClose(true));
    Settle();

    EXPECT_TRUE(app.quitting);
    EXPECT_TRUE((*answers).questions.empty());
    EXPECT_FALSE(transfer && transfer->GetState() == FtpSession::State::Running)
        << "the transfer runs on after the quit";
    const std::map<QString, QByteArray> after = FolderContents(PinnacleFolder());
    QStringList leftBehind;
    for (const auto &[path, bytes] : after)
        if (!before.count(path))
            leftBehind << path;
    EXPECT_TRUE(leftBehind.isEmpty())
        << "the stopped transfer left behind: " << leftBehind.join(u' ').toStdString();
    QStringList changed;
    for (const auto &[path, bytes] : before)
        if (!after.count(path) || after.at(path) != bytes)
            changed << path;
    EXPECT_TRUE(changed.isEmpty())
        << "the plan files are not the set fetched before: " << changed.join(u' ').toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == main || !w->isVisible()) << w->metaObject()->className();
    EXPECT_TRUE((*answers).messages.empty()) << (*answers).Texts().join(u'|').toStdString();
}

// Before, the progress window refused the quit's close and the program stayed, its other windows
// closed.
TEST_F(PlanImportLinkTest, TheQuitStopsTheInspectorsTransfer)
{
    QuitDuringTheInspectorsTransfer(InspectorStep::Copy);
}

TEST_F(PlanImportLinkTest, TheQuitStopsTheInspectorsListing)
{
    QuitDuringTheInspectorsTransfer(InspectorStep::Listing);
}

} // namespace
