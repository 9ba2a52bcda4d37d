// The patient side of the main window driven as a user drives it, on the bundled sample beam
// data: opening, walking through the field list, copying and opposing a field, saving, and the
// unsaved-changes question on every road that replaces the patient.

#include "beamdata/BeamDataLoading.h"
#include "beamdata/BeamDataLookups.h"
#include "beamdata/CheckSumClass.h"
#include "beamdata/VarianEDWClass.h"
#include "core/DatabaseState.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "core/TreatmentUnitsState.h"
#include "database/DatabaseConnection.h"
#include "database/NamedValueClass.h"
#include "database/NamedValueListClass.h"
#include "database/PostgresTestServer.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/PatientFile.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "platform/Locations.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "platform/ScriptedAnswerer.h"
#include "present/FieldListRow.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MenuBars.h"
#include "ui/isodose/IsodoseLevels.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/VekWndw.h"
#include "ui/pdd/PDDWndw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace gestures;

namespace {

// The MU of a copy of the field with its own unit and beam, calculated afresh.
double OwnMU(const FieldClass &field)
{
    const int32_t u = GetMachineIndex(gMachines, field.machineName);
    if (u < 0)
        return -1.0;
    const auto &unit = gMachines[size_t(u)];
    const int32_t b = GetBeamIndex(unit, field.beamName[size_t(field.modality)]);
    if (b < 0)
        return -1.0;
    auto copy = std::make_shared<FieldClass>(field);
    copy->buffer.reset();
    copy->bufferDirty = true;
    return CalcMU(copy, unit, unit->beam[size_t(b)]).MU;
}

// The sample world with the main window open, the patients folder a "Vek Patients" folder of
// the test's own beside the application.
class PatientAtWork : public SampleWorldTest
{
protected:
    PatientAtWork() : SampleWorldTest(UserFolders::Beside::Own) {}
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        folder = QDir(Folders().BesideFolder()).filePath(QStringLiteral("Vek Patients"));
        QDir().mkpath(folder);
        gPrefs->patientFolder = folder;
        window = std::make_unique<VekWndw>();
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        SampleWorldTest::TearDown();
    }

    QString PathOf(const QString &name) const { return QDir(folder).filePath(name); }

    // Keeps the field labels on the PostgreSQL test server, in fresh tables, and connects to it,
    // with the time-out `timeOut` (seconds, as the preference holds it) where one is given. The
    // server; null, with the failure recorded, when it did not start or could not be reached.
    PostgresTestServer *ConnectLabelsToTheServer(const QString &timeOut = QString())
    {
        PostgresTestServer *server = PostgresTestServer::GetWithoutListTables();
        if (!server)
            return nullptr;
        server->SetServerPrefs(*gPrefs);
        if (!timeOut.isEmpty())
            gPrefs->databaseTimeOut = timeOut;
        gPrefs->databaseLocation = 1;
        gPrefs->fieldLabelsSQL = true;
        if (!ResetDatabaseConnection() || !gSQLServerConnected) {
            ADD_FAILURE() << answers->Texts().join(u'\n').toStdString();
            return nullptr;
        }
        return server;
    }

    // A patient file with three linac fields: 6 MV at gantry 0, a wedged field at gantry 30
    // with a block and two dose points, and an 18 MV field at gantry 90.
    QString WriteThreeFieldPatient(const QString &fileName, const QString &patientName)
    {
        PatientClass p;
        p.Init();
        p.name = patientName;
        p.id = QStringLiteral("MR-7");
        for (int i = 0; i < 3; ++i) {
            FieldClass &f = *p.field[size_t(i)];
            f.machineName = QStringLiteral("Sample Linac");
            f.modality = 0;
            f.beamName[0] = i == 2 ? QStringLiteral("18 MV") : QStringLiteral("6 MV");
            f.setupMode = 1;
            f.SSD = 100.0;
            f.RxMode = 0;
            f.calcDepth = f.physDepth = 10.0;
            f.RxDose = 200.0;
            f.fieldLabel = QStringLiteral("F%1").arg(i + 1);
            f.enable = true;
        }
        FieldClass &f2 = *p.field[1];
        f2.gantryAngle = 30;
        f2.collimatorAngle = 170;
        f2.X1 = 3.0;
        f2.X2 = 6.0;
        f2.Y1 = 4.0;
        f2.Y2 = 5.0;
        f2.wedgeOrientation = 0;
        f2.block->numPoints = 4;
        f2.block->x = {-2.0, 4.0, 4.0, -2.0};
        f2.block->y = {-3.0, -3.0, 3.0, 3.0};
        for (int k = 0; k < 2; ++k) {
            auto point = std::make_shared<DosePointClass>();
            point->Init(k);
            point->x = 1.0 + k;
            point->y = 0.5;
            point->SSD = 100.0;
            point->calcDepth = point->physDepth = 5.0;
            f2.dosePoint.push_back(point);
        }
        f2.numDosePoints = 2;
        p.field[2]->gantryAngle = 90;
        const QString path = PathOf(fileName);
        EXPECT_TRUE(SavePatientFile(p, path));
        return path;
    }

    PatientClass &Patient() { return *gPatients[0]; }
    ListBox *List() { return window->FieldRxList(); }
    // A click on the row's label cell.
    void ClickRow(int row) { gestures::ClickListRow(List(), row, 1); }
    void Command(const char *item)
    {
        CommandRouter::Instance().Dispatch(QLatin1String(item), window.get());
    }
    // Chooses the recent patient `name` from the patient pop-up's menu.
    void ChooseRecent(const QString &name)
    {
        QMenu menu;
        auto *arrow = window->PatientPopupArrow();
        ASSERT_TRUE(arrow->ConstructContextualMenu(&menu, 0, 0));
        QAction *row = nullptr;
        for (QAction *action : menu.actions())
            if (action->text() == name)
                row = action;
        ASSERT_TRUE(row);
        arrow->ChooseItem(row);
    }
    // The title as the window's frame shows it, the unsaved-changes mark put in its place.
    QString ShownTitle() { return window->windowHandle()->title(); }
    QString folder;
    ScriptedAnswerer::Scope answers;
    std::unique_ptr<VekWndw> window;
};

// The title bar names the patient's file without its folder, and marks unsaved changes until
// they are saved; a patient without a file shows the program's name, marked the same way.
TEST_F(PatientAtWork, TitleNamesTheFileAndMarksUnsavedChanges)
{
    EXPECT_EQ(ShownTitle(), QStringLiteral("Tarsel"));
    Type(window->patientName(), QStringLiteral("Doe"));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Tarsel*"));

    const QString path = WriteThreeFieldPatient(QStringLiteral("Doe.vek"), QStringLiteral("Doe"));
    answers->questionAnswers = {1}; // Don't Save
    answers->fileAnswers = {path};
    Command("FileOpen");
    ASSERT_EQ(Patient().fileName, path);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Doe.vek - Tarsel"));
    EXPECT_EQ(window->windowFilePath(), path);

    Type(window->patientID(), QStringLiteral("MR-8"));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Doe.vek* - Tarsel"));
    EXPECT_TRUE(window->isWindowModified());
    Command("FileSave");
    EXPECT_EQ(ShownTitle(), QStringLiteral("Doe.vek - Tarsel"));
    EXPECT_FALSE(window->isWindowModified());
}

// Save with nothing to save, by the button or the menu, says that the file is up to date and
// leaves it as it is.
TEST_F(PatientAtWork, SaveWithNothingToSaveSaysTheFileIsUpToDate)
{
    const QString path = WriteThreeFieldPatient(QStringLiteral("Doe.vek"), QStringLiteral("Doe"));
    answers->fileAnswers = {path};
    Command("FileOpen");
    ASSERT_EQ(Patient().fileName, path);
    ASSERT_FALSE(gPatientFileDirty);
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button ? "button" : "menu");
        answers->messages.clear();
        if (button)
            QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
        else
            Command("FileSave");
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text, path + QStringLiteral(" is up to date."));
        EXPECT_EQ(answers->fileDialogs.size(), 1u); // only the Open's
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}

// Opened with the Open button, a file that lost its first field's two depths opens as it is
// (depth 0) with one caution naming the field and the two keys; a file that holds nothing
// between its first lines and its end line is refused, and the patient on screen stays.
TEST_F(PatientAtWork, OpenNamesTheLinesAFileLostAndRefusesAnEmptyOne)
{
    const QString whole = WriteThreeFieldPatient(QStringLiteral("Doe.vek"), QStringLiteral("Doe"));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QByteArray lost, empty;
    for (const QByteArray &line : lines) {
        if (!line.startsWith("Field0.calcDepth\t") && !line.startsWith("Field0.physDepth\t"))
            lost += line + '\n';
    }
    lost.chop(1);
    empty = lines[0] + '\n' + lines[1] + "\nVekPatientEOF\n";
    const QString lostPath = PathOf(QStringLiteral("Lost.vek"));
    const QString emptyPath = PathOf(QStringLiteral("Empty.vek"));
    for (const auto &[path, bytes] : {std::pair{lostPath, lost}, std::pair{emptyPath, empty}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    answers->fileAnswers = {lostPath};
    QTest::mouseClick(window->OpenButton(), Qt::LeftButton);
    ASSERT_EQ(Patient().fileName, lostPath);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(answers->messages[0].icon, MessageIcon::Caution);
    EXPECT_EQ(answers->messages[0].explanation.split('\n').mid(1),
              QStringList{QStringLiteral("Field #1 (F1): calcDepth, physDepth")});
    EXPECT_EQ(Patient().field[0]->calcDepth, 0.0);
    EXPECT_EQ(Patient().field[0]->physDepth, 0.0);
    EXPECT_EQ(Patient().field[1]->calcDepth, 10.0);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Lost.vek - Tarsel"));

    answers->messages.clear();
    answers->fileAnswers = {emptyPath};
    QTest::mouseClick(window->OpenButton(), Qt::LeftButton);
    ASSERT_EQ(answers->messages.size(), 1u);
    EXPECT_TRUE(answers->messages[0].explanation.contains(emptyPath))
        << answers->messages[0].explanation.toStdString();
    EXPECT_EQ(Patient().fileName, lostPath);
    EXPECT_EQ(Patient().name, QStringLiteral("Doe"));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Lost.vek - Tarsel"));
}

TEST_F(PatientAtWork, OpenCopyOpposeSaveAndTheSaveQuestion)
{
    const QString path = WriteThreeFieldPatient(QStringLiteral("Doe.vek"), QStringLiteral("Doe"));
    answers->fileAnswers = {path};
    QTest::mouseClick(window->OpenButton(), Qt::LeftButton);
    ASSERT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_EQ(answers->fileDialogs[0].folder, folder);
    EXPECT_EQ(Patient().name, QStringLiteral("Doe"));
    EXPECT_EQ(Patient().fileName, path);
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(window->patientName()->text(), QStringLiteral("Doe"));
    EXPECT_EQ(ShownTitle(), QStringLiteral("Doe.vek - Tarsel"));

    ClickRow(1);
    EXPECT_EQ(Patient().fieldIndex, 1);
    EXPECT_FALSE(gPatientFileDirty); // choosing a row changes nothing stored
    Command("EditCopyfield");
    EXPECT_TRUE(gCopyValid);
    ClickRow(2);
    EXPECT_EQ(Patient().fieldIndex, 2);
    Command("EditOpposefield");
    EXPECT_TRUE(gPatientFileDirty);

    const FieldClass &source = *Patient().field[1];
    const FieldClass &opposed = *Patient().field[2];
    EXPECT_EQ(opposed.gantryAngle, 210); // 30 + 180
    // Collimator reflected about the default 180: 360 - 170 = 190.
    EXPECT_EQ(opposed.collimatorAngle, 190);
    EXPECT_EQ(opposed.X1, 6.0);
    EXPECT_EQ(opposed.X2, 3.0);
    EXPECT_EQ(opposed.Y1, 4.0);
    EXPECT_EQ(opposed.wedgeOrientation, 1);
    EXPECT_EQ(opposed.beamName[0], QStringLiteral("6 MV"));
    EXPECT_EQ(opposed.block->x, (std::vector<double>{2.0, -4.0, -4.0, 2.0}));
    ASSERT_EQ(opposed.numDosePoints, 2);
    EXPECT_EQ(opposed.dosePoint[0]->x, -1.0);
    EXPECT_EQ(opposed.dosePoint[1]->x, -2.0);
    EXPECT_EQ(opposed.fieldLabel, QStringLiteral("RPO")); // 210 in the IEC convention of 6 MV
    EXPECT_EQ(source.gantryAngle, 30);

    // Every row shows the MU of its own field.
    for (int i = 0; i < 16; ++i) {
        const FieldClass &f = *Patient().field[size_t(i)];
        const double mu = OwnMU(f);
        ASSERT_GT(mu, 0.0) << i;
        EXPECT_NEAR(f.MU, mu, 1e-9) << i;
        EXPECT_EQ(List()->item(i, FieldListRow::kMUColumn)->text(),
                  FormatNumber(mu, QStringLiteral("###")))
            << i;
    }
    EXPECT_NE(Patient().field[1]->MU, Patient().field[0]->MU);

    // Save writes the file the patient was opened from, with the message and without a
    // dialog, although its name holds no "<name>_vek".
    Command("FileSave");
    ASSERT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(Patient().fileName, path);
    EXPECT_EQ(answers->messages.back().text, path + QStringLiteral(" updated."));
    const auto inPlace = ReadPatientFile(path, 0);
    ASSERT_TRUE(inPlace);
    EXPECT_EQ(FileText(*inPlace), FileText(Patient()));
    // Save As always asks, suggesting the patient's name.
    const QString saved = PathOf(QStringLiteral("Doe_copy.vek"));
    answers->fileAnswers = {saved};
    Command("FileSaveAs");
    ASSERT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_EQ(answers->fileDialogs[1].fileName, QStringLiteral("Doe.vek"));
    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_EQ(Patient().fileName, saved);
    const auto reread = ReadPatientFile(saved, 0);
    ASSERT_TRUE(reread);
    EXPECT_EQ(FileText(*reread), FileText(Patient()));
    // A change, then Save: in place in the new file, with the message, and no dialog.
    Type(window->patientID(), QStringLiteral("MR-8"));
    Command("FileSave");
    EXPECT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_EQ(answers->messages.back().text, saved + QStringLiteral(" updated."));
    EXPECT_EQ(ReadPatientFile(saved, 0)->id, QStringLiteral("MR-8"));

    // A typed jaw, then Open: the question comes first; Cancel keeps everything.
    Type(window->PX1(), QStringLiteral("7"));
    EXPECT_TRUE(gPatientFileDirty);
    const auto before = gPatients[0];
    answers->questionAnswers = {2};
    Command("FileOpen");
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text, QStringLiteral("Save changes to Doe?"));
    EXPECT_EQ(answers->fileDialogs.size(), 2u);
    EXPECT_EQ(gPatients[0], before);
    EXPECT_EQ(Patient().field[2]->X1, 7.0);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(Patient().fileName, saved);

    // A damaged file: a message, and nothing changes.
    const QString damaged = PathOf(QStringLiteral("damaged.vek"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("VekPatient\nPatient.name\tX\nField0.numDosePoints\t99999\n");
    }
    const size_t shown = answers->messages.size();
    answers->questionAnswers = {1}; // Don't Save
    answers->fileAnswers = {damaged};
    Command("FileOpen");
    EXPECT_GT(answers->messages.size(), shown);
    EXPECT_EQ(gPatients[0], before);
    EXPECT_EQ(Patient().fileName, saved);
    EXPECT_EQ(Patient().field[2]->X1, 7.0);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(ShownTitle(), QStringLiteral("Doe_copy.vek* - Tarsel"));
}

// Every road that replaces the patient asks first, and obeys the answer.
TEST_F(PatientAtWork, EveryRoadAsksBeforeReplacingTheUnsavedPatient)
{
    enum Road { New, OpenMenu, OpenButton, Recent, Desktop };
    enum Answer { SaveOK, SaveFails, DontSave, Cancel };
    for (Road road : {New, OpenMenu, OpenButton, Recent, Desktop}) {
        for (Answer answer : {SaveOK, SaveFails, DontSave, Cancel}) {
            SCOPED_TRACE(testing::Message() << "road " << road << " answer " << answer);
            const QString a =
                WriteThreeFieldPatient(QStringLiteral("A.vek"), QStringLiteral("Doe"));
            const QString b =
                WriteThreeFieldPatient(QStringLiteral("B.vek"), QStringLiteral("Roe"));
            gPatientFileDirty = false;
            window->DoFileOpenPath(a);
            ASSERT_EQ(Patient().name, QStringLiteral("Doe"));
            Type(window->RxDose(), QStringLiteral("250"));
            ASSERT_TRUE(gPatientFileDirty);
            const auto before = gPatients[0];

            answers->questions.clear();
            answers->fileDialogs.clear();
            answers->messages.clear();
            answers->questionAnswers = {answer == SaveOK || answer == SaveFails ? 0
                                        : answer == DontSave                    ? 1
                                                                                : 2};
            answers->fileAnswers.clear();
            // Save writes the patient's own file in place; it fails when that file's folder
            // has gone (a share that was removed).
            const QString own =
                answer == SaveFails
                    ? QDir(Folders().BesideFolder()).filePath(QStringLiteral("no/such/A.vek"))
                    : a;
            Patient().fileName = own;
            if (road == OpenMenu || road == OpenButton)
                answers->fileAnswers.push_back(b);

            switch (road) {
            case New:
                window->DoFileNew();
                break;
            case OpenMenu:
                Command("FileOpen");
                break;
            case OpenButton:
                QTest::mouseClick(window->OpenButton(), Qt::LeftButton);
                break;
            case Recent:
                ASSERT_NO_FATAL_FAILURE(ChooseRecent(QStringLiteral("B.vek")));
                break;
            case Desktop:
                window->DoFileOpenPath(b);
                break;
            }

            ASSERT_EQ(answers->questions.size(), 1u);
            EXPECT_EQ(answers->questions[0].text, QStringLiteral("Save changes to Doe?"));
            EXPECT_EQ(answers->questions[0].buttons,
                      (QStringList{QStringLiteral("Save"), QStringLiteral("Don't Save"),
                                   QStringLiteral("Cancel")}));
            const bool goesOn = answer == SaveOK || answer == DontSave;
            if (!goesOn) {
                EXPECT_EQ(gPatients[0], before);
                EXPECT_EQ(Patient().field[0]->RxDose, 250.0);
                EXPECT_TRUE(gPatientFileDirty);
                EXPECT_EQ(Patient().fileName, own);
                if (answer == SaveFails) {
                    ASSERT_FALSE(answers->messages.empty()); // the failed save names the file
                    EXPECT_TRUE(answers->messages[0].explanation.contains(own) ||
                                answers->messages[0].text.contains(own))
                        << answers->messages[0].text.toStdString();
                }
                EXPECT_TRUE(answers->fileDialogs.empty() || road == OpenMenu || road == OpenButton);
                continue;
            }
            if (road == New) {
                EXPECT_EQ(Patient().name, QStringLiteral("unknown"));
                EXPECT_TRUE(Patient().fileName.isEmpty());
                EXPECT_FALSE(gPatientFileDirty); // nobody has changed the new patient yet
                EXPECT_EQ(ShownTitle(), QStringLiteral("Tarsel"));
            } else {
                EXPECT_EQ(Patient().name, QStringLiteral("Roe"));
                EXPECT_EQ(Patient().fileName, b);
                EXPECT_FALSE(gPatientFileDirty);
                EXPECT_EQ(window->patientName()->text(), QStringLiteral("Roe"));
            }
            // The file left behind holds the change when it was saved (in place, without a
            // dialog), and keeps its content when it was not.
            const auto onDisk = ReadPatientFile(a, 0);
            ASSERT_TRUE(onDisk);
            EXPECT_EQ(onDisk->field[0]->RxDose, answer == SaveOK ? 250.0 : 200.0);
            if (answer == SaveOK) {
                EXPECT_EQ(answers->fileDialogs.size(),
                          road == OpenMenu || road == OpenButton ? 1u : 0u);
            }
        }
    }
}

TEST_F(PatientAtWork, RowsOfLinacCobaltAndMissingUnits)
{
    PatientClass &p = Patient();
    FieldClass &linac = *p.field[0];
    linac.machineName = QStringLiteral("Sample Linac");
    linac.beamName[0] = QStringLiteral("6 MV");
    linac.modality = 0;
    linac.setupMode = 1;
    linac.SSD = 100.0;
    linac.fsMode = FieldClass::kFSAtSSD; // jaws given at the skin, SSD 100 = the isocentre
    linac.X1 = 5.0;
    linac.X2 = -1.0; // across the axis: the sign shows
    linac.Y1 = linac.Y2 = 4.0;
    linac.gantryAngle = 30;
    linac.RxMode = 0;
    linac.calcDepth = linac.physDepth = 10.0;
    linac.RxDose = 200.0;
    linac.fieldLabel.clear();
    linac.TPSMU = 300.0;
    FieldClass &cobalt = *p.field[1];
    cobalt.machineName = QStringLiteral("Sample Cobalt");
    cobalt.beamName[0] = QStringLiteral("Co-60");
    cobalt.modality = 0;
    cobalt.RxDose = 150.0;
    cobalt.fieldLabel = QStringLiteral("Lat");
    FieldClass &gone = *p.field[2];
    gone.machineName = QStringLiteral("Retired Linac");
    gone.fieldLabel = QStringLiteral("old");
    gone.MU = 123.0;
    gone.enable = true;
    gPatientFileDirty = false;
    window->ShowCurrentPatient();

    const auto cells = [this](int row) {
        QStringList texts;
        for (int c = 0; c < FieldListRow::kColumns; ++c)
            texts << (List()->item(row, c) ? List()->item(row, c)->text() : QString());
        return texts;
    };
    const double linacMU = OwnMU(linac);
    const double cobaltMinutes = OwnMU(cobalt);
    EXPECT_EQ(cells(0),
              (QStringList{"1", "6 MV photon", "?", "", "", "5.0", "-1.0", "4.0", "4.0", "30",
                           "100.0", "10.0", "none", "200.0", FormatNumber(linacMU, "###"), "300",
                           FormatNumber(linacMU / 300.0, "#.000")}));
    const QStringList co = cells(1);
    EXPECT_EQ(co[1], QStringLiteral("Co-60 photon"));
    EXPECT_EQ(co[2], QStringLiteral("Lat"));
    EXPECT_EQ(co[14], FormatNumber(cobaltMinutes, "##.00"));
    EXPECT_TRUE(co[14].contains(QLatin1Char('.')) && co[14].section('.', 1).size() == 2);
    EXPECT_EQ(co[15], FormatNumber(0.0, "##.00"));
    // The missing unit: cleared, the name kept and marked, the stored MU untouched.
    EXPECT_EQ(cells(2), (QStringList{"3", "Retired Linac (missing)", "old", "", "", "", "", "", "",
                                     "", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(List()->CellCheck(2, FieldListRow::kPrintColumn));
    EXPECT_EQ(gone.MU, 123.0);
    EXPECT_EQ(gone.machineName, QStringLiteral("Retired Linac"));
    EXPECT_FALSE(gPatientFileDirty); // listing changes nothing the user entered
    // Linac and cobalt rows: the MU column's heading names both, whichever field is current.
    for (const int current : {0, 1}) {
        ClickRow(current);
        ASSERT_EQ(Patient().fieldIndex, current);
        EXPECT_EQ(List()->horizontalHeaderItem(FieldListRow::kMUColumn)->text(),
                  QStringLiteral("MU/Min."));
        EXPECT_EQ(List()->horizontalHeaderItem(FieldListRow::kRatioColumn)->text(),
                  QStringLiteral("MU/TPS"));
    }
    ClickRow(0);

    // The Print box of a field that is not current: stored, and the row is not chosen.
    const QPoint box = List()->visualItemRect(List()->item(1, 0)).center() +
                       QPoint(List()->columnViewportPosition(FieldListRow::kPrintColumn) -
                                  List()->columnViewportPosition(0),
                              0);
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_TRUE(cobalt.enable);
    EXPECT_EQ(p.fieldIndex, 0);
    EXPECT_TRUE(gPatientFileDirty);
}

// Learn with the field labels kept on the PostgreSQL server, whose commit outlasts the time-out
// (a deferred check that the server runs at the commit, 10 s long, against a time-out of 1 s and
// the read-back that follows it): the server may still keep the label, and does, after the
// program gave up. The outcome is said once, as unknown; before, a second box then said that the
// label "could not be saved", which the server belied a few seconds later.
TEST_F(PatientAtWork, LearnSaysALabelSaveOfUnknownOutcomeOnceAsUnknown)
{
    PostgresTestServer *server = ConnectLabelsToTheServer(QStringLiteral("1"));
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->Admin(QStringLiteral("CREATE OR REPLACE FUNCTION slow_label() RETURNS "
                                           "trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                                           "pg_sleep(10); RETURN NULL; END $$")),
              QString());
    ASSERT_EQ(server->Admin(QStringLiteral(
                  "CREATE CONSTRAINT TRIGGER slow_label AFTER INSERT ON FieldLabels DEFERRABLE "
                  "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_label()")),
              QString());
    answers->messages.clear();

    Type(window->fieldName(), QStringLiteral("Boost 2"));
    Click(window->LearnButton());

    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    const QString text = answers->messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Saving the field labels list on the SQL server "
                                               "127.0.0.1:%1 (database VekDatabase): the commit "
                                               "was sent, but its outcome was unknown: ")
                                    .arg(server->Port())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("so whether anything was saved is still unknown")))
        << text.toStdString();
    ASSERT_FALSE(gFieldLabels->items.empty());
    EXPECT_EQ(gFieldLabels->items.back()->name, QStringLiteral("Boost 2"));
    // The trigger goes once the server has finished the commit, which then shows the label kept.
    ASSERT_EQ(server->Admin(QStringLiteral("DROP TRIGGER slow_label ON FieldLabels")), QString());
    QStringList rows;
    ASSERT_EQ(server->Admin(QStringLiteral("SELECT Name FROM FieldLabels"),
                            QString::fromLatin1(PostgresTestServer::kDatabase), &rows),
              QString());
    EXPECT_EQ(rows, QStringList{QStringLiteral("Boost 2")});
    CloseRemoteDatabase();
}

// The server ends Tarsel's session under it (as a stop or a restart does) and Learn is pressed
// twice, with the field labels kept on the server. Before, the failure box left out that the
// connection was closed and the way back (the driver already saw the session closed), and the
// second Learn said only that the label "could not be saved". Now the failure box says both, and
// the second Learn says the cause and the way back; each label stays in the list for the session.
TEST_F(PatientAtWork, LearnAfterTheServerEndedTheSessionSaysTheCauseAndTheWayBack)
{
    PostgresTestServer *server = ConnectLabelsToTheServer();
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->EndSession(gConnectionID), QString());
    answers->messages.clear();

    Type(window->fieldName(), QStringLiteral("Boost 2"));
    Click(window->LearnButton());

    const QString serverName =
        QStringLiteral("the SQL server 127.0.0.1:%1 (database VekDatabase)").arg(server->Port());
    const QString closed = QStringLiteral("\n\nThe connection to the SQL server has been closed; "
                                          "connect again in the Database pane of the Preferences.");
    ASSERT_EQ(answers->messages.size(), 2u) << answers->Texts().join(u'\n').toStdString();
    const QString failure = answers->messages[0].text;
    const QString failed = QStringLiteral("Saving the field labels list failed on ") + serverName +
                           QStringLiteral(": ");
    ASSERT_TRUE(failure.startsWith(failed)) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(closed)) << failure.toStdString();
    EXPECT_EQ(answers->messages[1].text,
              QStringLiteral("The label Boost 2 was added to the list for this session but could "
                             "not be saved."));
    EXPECT_FALSE(gSQLServerConnected);
    // The server's reason, as the failure box gave it.
    QString reason = failure.mid(failed.size(), failure.size() - failed.size() - closed.size());
    if (reason.endsWith(u'.'))
        reason.chop(1);
    ASSERT_FALSE(reason.isEmpty());
    answers->messages.clear();

    Type(window->fieldName(), QStringLiteral("Boost 3"));
    Click(window->LearnButton());

    ASSERT_EQ(answers->messages.size(), 1u) << answers->Texts().join(u'\n').toStdString();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The label Boost 3 was added to the list for this session but could "
                             "not be saved."));
    EXPECT_EQ(answers->messages[0].explanation.toStdString(),
              (QStringLiteral("The connection to ") + serverName +
               QStringLiteral(" was closed after an error (") + reason +
               QStringLiteral("); connect again in the Database pane of the Preferences."))
                  .toStdString());
    ASSERT_GE(gFieldLabels->items.size(), 2u);
    EXPECT_EQ(gFieldLabels->items.back()->name, QStringLiteral("Boost 3"));
    CloseRemoteDatabase();
}

// The label, the doctor and the identity fields reach the patient and mark it changed.
TEST_F(PatientAtWork, TypedPatientFieldsAndLabelsMarkThePatientChanged)
{
    Type(window->fieldName(), QStringLiteral("Boost"));
    EXPECT_EQ(Patient().field[0]->fieldLabel, QStringLiteral("Boost"));
    EXPECT_TRUE(Patient().field[0]->enable);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_EQ(List()->item(0, 2)->text(), QStringLiteral("Boost"));
    gPatientFileDirty = false;
    Type(window->doctor(), QStringLiteral("Dr Who"));
    EXPECT_EQ(Patient().doctor, QStringLiteral("Dr Who"));
    EXPECT_TRUE(gPatientFileDirty);
    gPatientFileDirty = false;
    Type(window->patientID(), QStringLiteral("12345"));
    EXPECT_EQ(Patient().id, QStringLiteral("12345"));
    EXPECT_TRUE(gPatientFileDirty);
    // A fill of the ID from the model does not.
    gPatientFileDirty = false;
    Patient().id = QStringLiteral("999");
    window->UpdatePatient(gSetup);
    EXPECT_EQ(window->patientID()->text(), QStringLiteral("999"));
    EXPECT_FALSE(gPatientFileDirty);

    // Off axis: typing X moves the point off axis; the arrows hold it within half the field.
    Type(window->RxOffAxisX(), QStringLiteral("2.5"));
    EXPECT_EQ(Patient().field[0]->axisMode, FieldClass::kAxisOffAxis);
    EXPECT_DOUBLE_EQ(Patient().field[0]->RxOffAxisX, 2.5);
    EXPECT_TRUE(window->RxOffAxisBtn()->isChecked());
}

// A box's undo reaches only what was typed in it for the field it shows. Typed for field 2,
// then twice for field 1, then for field 2 again: Ctrl+Z in field 2 goes back to field 2's own
// value and no further, never to field 1's values, also though the box showed the same text
// for both fields. The same in the depth-dose window's depth.
TEST_F(PatientAtWork, UndoReachesOnlyTheFieldItWasTypedFor)
{
    const QString path = WriteThreeFieldPatient(QStringLiteral("Doe.vek"), QStringLiteral("Doe"));
    answers->fileAnswers = {path};
    Command("FileOpen");
    ASSERT_EQ(Patient().fileName, path);
    PDDWndw *pdd = PDDWndw::Instance();
    pdd->show();
    QApplication::processEvents();
    struct Case
    {
        const char *box;
        TextField *field;
        double (*value)(const FieldClass &);
        // Typed for field 2, twice for field 1, then for field 2 again.
        const char *typed[4];
    } const cases[] = {
        {"gantry",
         window->PGantryField(),
         [](const FieldClass &f) { return double(f.gantryAngle); },
         {"45", "270", "45", "90"}},
        {"depth-dose depth",
         pdd->PDDDepth(),
         [](const FieldClass &f) { return f.PDDDepth; },
         {"5.0", "7.0", "5.0", "9.0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        ChooseRow(window->fieldMenu(), QStringLiteral("2"));
        Type(c.field, QLatin1String(c.typed[0]));
        ChooseRow(window->fieldMenu(), QStringLiteral("1"));
        Type(c.field, QLatin1String(c.typed[1]));
        Type(c.field, QLatin1String(c.typed[2]));
        ChooseRow(window->fieldMenu(), QStringLiteral("2"));
        ASSERT_EQ(c.field->text(), QLatin1String(c.typed[2]));
        Type(c.field, QLatin1String(c.typed[3]));
        const double own = QString::fromLatin1(c.typed[0]).toDouble();
        std::vector<double> afterEachUndo;
        for (int undo = 0; undo < 3; ++undo) {
            PressUndo(c.field);
            afterEachUndo.push_back(c.value(*Patient().field[1]));
        }
        EXPECT_EQ(afterEachUndo, std::vector<double>(3, own));
        EXPECT_EQ(c.value(*Patient().field[0]), QString::fromLatin1(c.typed[2]).toDouble());
    }
    delete PDDWndw::Existing();
}

// A box's undo reaches only what was typed in it for the patient it shows. Typed twice for
// patient A, saved; patient B opened, whose box shows the same text: Ctrl+Z changes nothing of
// B, which stays saved (the jaw X1 of its field, its doctor).
TEST_F(PatientAtWork, UndoReachesOnlyThePatientItWasTypedFor)
{
    const QString a = WriteThreeFieldPatient(QStringLiteral("A.vek"), QStringLiteral("A"));
    const QString b = PathOf(QStringLiteral("B.vek"));
    struct Case
    {
        const char *box;
        TextField *field;
        QString (*value)(const PatientClass &);
        const char *typed[2];
    } const cases[] = {
        {"X1",
         window->PX1(),
         [](const PatientClass &p) { return FormatNumber(p.field[0]->X1, "##.0"); },
         {"12.0", "8.0"}},
        {"doctor",
         window->doctor(),
         [](const PatientClass &p) { return p.doctor; },
         {"Lee", "Kim"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        answers->questionAnswers = {1}; // Don't Save
        answers->fileAnswers = {a};
        Command("FileOpen");
        ASSERT_EQ(Patient().fileName, a);
        Type(c.field, QLatin1String(c.typed[0]));
        Type(c.field, QLatin1String(c.typed[1]));
        Command("FileSave");
        ASSERT_FALSE(gPatientFileDirty);
        ASSERT_EQ(c.value(Patient()), QLatin1String(c.typed[1]));
        QFile::remove(b);
        ASSERT_TRUE(QFile::copy(a, b));
        answers->fileAnswers = {b};
        Command("FileOpen");
        ASSERT_EQ(Patient().fileName, b);
        ASSERT_EQ(c.field->text(), QLatin1String(c.typed[1]));

        PressUndo(c.field);
        static_cast<FieldSizeTimerClass *>(window->FieldSizeTimer())->Action();
        EXPECT_EQ(c.value(Patient()), QLatin1String(c.typed[1]));
        EXPECT_EQ(c.field->text(), QLatin1String(c.typed[1]));
        EXPECT_FALSE(gPatientFileDirty);
    }
}

// Ctrl+Z, then Edit > Undo, in `box`, as a user undoes; a jaw typed is taken at once, as its
// timer would take it.
void UndoTwice(VekWndw &window, TextField *box)
{
    PressUndo(box);
    box->setFocus();
    MenuBar1().Item(QStringLiteral("EditUndo"))->trigger();
    QApplication::processEvents();
    static_cast<FieldSizeTimerClass *>(window.FieldSizeTimer())->Action();
}

// A Paste, a Paste Opposed and a Clear replace what the field's boxes show while the field
// stays the same object: each is a new showing, so a box whose text the gesture leaves as it
// was forgets what was typed in it too, and an undo after it changes nothing. Before, the box
// kept its history: field 3's gantry typed 10 then 30, field 2 (gantry 30) pasted over it,
// Undo gave 10 under the pasted label; after a Clear, the jaw typed before it came back.
TEST_F(PatientAtWork, APasteOpposeOrClearIsANewShowingOfEveryBox)
{
    const QString path = WriteThreeFieldPatient(QStringLiteral("Doe.vek"), QStringLiteral("Doe"));
    answers->fileAnswers = {path};
    Command("FileOpen");
    ASSERT_EQ(Patient().fileName, path);
    struct Case
    {
        const char *gesture;
        const char *copied; // the field copied before the gesture; nullptr: none
        const char *command;
    } const cases[] = {
        {"Paste", "2", "EditPastefield"},
        {"Paste Opposed", "1", "EditOpposefield"},
        {"Clear", nullptr, "EditClearfield"},
    };
    struct Box
    {
        const char *name;
        TextField *box;
        double (*value)(const FieldClass &);
    } const boxes[] = {
        {"gantry", window->PGantryField(),
         [](const FieldClass &f) { return double(f.gantryAngle); }},
        {"X1", window->PX1(), [](const FieldClass &f) { return f.X1; }},
    };
    for (const Case &c : cases) {
        for (const Box &b : boxes) {
            SCOPED_TRACE(std::string(c.gesture) + ", " + b.name);
            if (c.copied) {
                ChooseRow(window->fieldMenu(), QLatin1String(c.copied));
                Command("EditCopyfield");
            }
            // The gesture once, to see the text it leaves in the box; that text typed back
            // after another one; the gesture again, which leaves the same text.
            ChooseRow(window->fieldMenu(), QStringLiteral("3"));
            Command(c.command);
            const QString shown = b.box->text();
            Type(b.box, shown == QStringLiteral("4") ? QStringLiteral("6") : QStringLiteral("4"));
            Type(b.box, shown);
            static_cast<FieldSizeTimerClass *>(window->FieldSizeTimer())->Action();
            Command(c.command);
            ASSERT_EQ(b.box->text(), shown);
            const FieldClass &field = *Patient().field[2];
            const double value = b.value(field);
            const QString label = field.fieldLabel;
            const double mu = OwnMU(field);

            UndoTwice(*window, b.box);
            EXPECT_EQ(b.box->text(), shown);
            EXPECT_EQ(b.value(field), value);
            EXPECT_EQ(field.fieldLabel, label);
            EXPECT_EQ(OwnMU(field), mu);
        }
    }
}

// The isodose levels are the open patient's, as the depth-dose depth is its field's: a level
// typed for one patient is no undo of the patient opened after it (File > Open, File > New, a
// recent patient), also where the box shows the same text for both. Before, Ctrl+Z wrote the
// level typed for the patient before into the one open now, which was then saved so.
TEST_F(PatientAtWork, UndoInAnIsodoseLevelReachesOnlyThePatientItWasTypedFor)
{
    const QString a = WriteThreeFieldPatient(QStringLiteral("A.vek"), QStringLiteral("A"));
    const QString b = WriteThreeFieldPatient(QStringLiteral("B.vek"), QStringLiteral("B"));
    IsodoseWndw *isodose = IsodoseWndw::Instance();
    isodose->show();
    QApplication::processEvents();
    TextField *level = isodose->Isodose0();
    enum Road { Open, New, Recent };
    for (Road road : {Open, New, Recent}) {
        SCOPED_TRACE(road == Open ? "File > Open" : road == New ? "File > New" : "recent");
        answers->questionAnswers = {1}; // Don't Save
        window->DoFileOpenPath(a);
        ASSERT_EQ(Patient().fileName, a);
        // Every patient here has the default levels: the box shows the same text for each.
        const QString shown = level->text();
        Type(level, QStringLiteral(".6"));
        Type(level, shown);
        ASSERT_TRUE(gPatientFileDirty);

        answers->questionAnswers = {1}; // Don't Save
        switch (road) {
        case Open:
            answers->fileAnswers = {b};
            Command("FileOpen");
            ASSERT_EQ(Patient().fileName, b);
            break;
        case New:
            window->DoFileNew();
            ASSERT_TRUE(Patient().fileName.isEmpty());
            break;
        case Recent:
            ASSERT_NO_FATAL_FAILURE(ChooseRecent(QStringLiteral("B.vek")));
            ASSERT_EQ(Patient().fileName, b);
            break;
        }
        ASSERT_EQ(level->text(), shown);
        ASSERT_FALSE(gPatientFileDirty);

        PressUndo(level);
        EXPECT_EQ(level->text(), shown);
        EXPECT_EQ(GetIsodoseValue(0), Val(shown));
        EXPECT_FALSE(gPatientFileDirty);
    }
    delete IsodoseWndw::Existing();
}

} // namespace
