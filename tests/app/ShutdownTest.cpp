#include "AppTestSupport.h"
#include "core/DatabaseState.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"

#include "beamdata/CheckSumClass.h"
#include "document/PatientClass.h"
#include "platform/PrinterSetup.h"
#include "settings/PrintSettingsFile.h"
#include "settings/WindowsStatesFile.h"

#include <QCloseEvent>

using Shutdown = AppSandbox;

TEST_F(Shutdown, SavesWindowStatesAndPrintSettingsAndClosesTheDatabase)
{
    RunStartup();
    ASSERT_TRUE(LocalDatabaseExists());
    ASSERT_TRUE(gSQLConnected);
    // A page set-up made during the run, and the main window moved.
    gPS->pageLayout.setOrientation(QPageLayout::Landscape);
    gWindowsStates->VekWndwTop = 120;
    gWindowsStates->VekWndwLeft = 33;

    app->Event_Close();

    EXPECT_FALSE(LocalDatabaseExists());
    EXPECT_FALSE(gSQLConnected);
    EXPECT_TRUE(gPSLoaded);
    QFile print(PrefsPath("VekPrint"));
    ASSERT_TRUE(print.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(print.readAll()), gPS->SetupString());
    EXPECT_TRUE(gPS->SetupString().contains("orientation=landscape"));
    // The window-states file existed (start-up wrote the default), so it is rewritten.
    gWindowsStates->Init();
    ASSERT_TRUE(LoadWindowsStates());
    EXPECT_EQ(gWindowsStates->VekWndwTop, 120);
    EXPECT_EQ(gWindowsStates->VekWndwLeft, 33);
}

TEST_F(Shutdown, NothingWrittenWithoutSetupStringOrWindowStatesFile)
{
    RunStartup();
    QFile::remove(PrefsPath("VekWindowsStates"));
    gPS.reset();
    gPrintSettings.clear();

    app->Event_Close();

    EXPECT_EQ(FileSize(PrefsPath("VekPrint")), -1);
    EXPECT_EQ(FileSize(PrefsPath("VekWindowsStates")), -1);
    EXPECT_TRUE(answers->Texts().contains("Checksum file created"));
}

TEST_F(Shutdown, ClosingTheMainWindowAsksBeforeQuitting)
{
    RunStartup();
    answers->messages.clear();
    answers->questionAnswers = {1}; // "Don't quit"

    EXPECT_FALSE(mainWindow->close());

    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(answers->questions[0].text, "Do you want to quit Tarsel?");
    EXPECT_EQ(answers->questions[0].explanation,
              "If you close this window the application will quit.");
    EXPECT_EQ(answers->questions[0].buttons, (QStringList{"Quit", "Don't quit"}));
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_FALSE(app->quitting);
}

TEST_F(Shutdown, UnsavedPatientCancelKeepsTheWindowAndTheFlag)
{
    RunStartup();
    gPatients[0]->name = "Doe^Jane";
    gPatientFileDirty = true;
    answers->questionAnswers = {0, 2}; // Quit, then Cancel

    EXPECT_FALSE(mainWindow->close());

    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_EQ(answers->questions[1].text, "Save changes to Doe^Jane?");
    EXPECT_EQ(answers->questions[1].buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_FALSE(app->quitting);
}

TEST_F(Shutdown, SaveThatIsCancelledAbortsTheQuit)
{
    RunStartup();
    gPatientFileDirty = true;
    answers->questionAnswers = {0, 0}; // Quit, then Save; the save dialog is cancelled

    EXPECT_FALSE(mainWindow->close());
    EXPECT_EQ(answers->fileDialogs.size(), 1u);
    EXPECT_TRUE(gPatientFileDirty);
    EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(Shutdown, SavingThePatientThenClosingRecordsPositionAndChecksums)
{
    RunStartup();
    gPatientFileDirty = true;
    const QString path = BesidePath("Jane.vek");
    answers->questionAnswers = {0, 0};
    answers->fileAnswers = {path};
    QFile::remove(PrefsPath("VekChecksums"));
    mainWindow->setGeometry(QRect(70, 90, 400, 300));

    EXPECT_TRUE(mainWindow->close());

    EXPECT_FALSE(gPatientFileDirty);
    EXPECT_GT(FileSize(path), 0);
    EXPECT_EQ(gPatients[0]->fileName, path);
    EXPECT_EQ(gWindowsStates->VekWndwTop, 90);
    EXPECT_EQ(gWindowsStates->VekWndwLeft, 70);
    EXPECT_EQ(FileSize(PrefsPath("VekChecksums")), 4);
    EXPECT_TRUE(app->quitting);
}

TEST_F(Shutdown, QuitCommandClosesWithoutTheQuitQuestion)
{
    RunStartup();
    QWidget other;
    other.show();

    CommandRouter::Instance().Dispatch("FileQuit", mainWindow);

    EXPECT_TRUE(answers->questions.empty());
    EXPECT_FALSE(mainWindow && mainWindow->isVisible());
    EXPECT_FALSE(other.isVisible()); // every other window is closed
    EXPECT_TRUE(app->quitting);
}

// The end of the desktop session (log-out, shut-down) asks about unsaved work the same way,
// before anything is closed or written; Cancel or a failed save asks the session to go on.
TEST_F(Shutdown, SessionEndAsksAboutUnsavedPatient)
{
    struct Case
    {
        const char *label;
        bool dirty;
        bool mayInteract;
        std::vector<int> questionAnswers; // Save 0, Don't Save 1, Cancel 2
        bool saveFileChosen;
        bool mayEnd;
        size_t questions;
        bool dirtyAfter;
        bool patientWritten;
    };
    const Case cases[] = {
        {"nothing unsaved", false, true, {}, false, true, 0, false, false},
        {"cancel", true, true, {2}, false, false, 1, true, false},
        {"save", true, true, {0}, true, true, 1, false, true},
        {"save dialog cancelled", true, true, {0}, false, false, 1, true, false},
        {"don't save", true, true, {1}, false, true, 1, true, false},
        {"no leave to ask", true, false, {}, false, true, 0, true, false},
    };
    RunStartup();
    ASSERT_TRUE(mainWindow);
    gPatients[0]->name = "Doe^Jane";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = BesidePath(QStringLiteral("session.vek"));
        QFile::remove(path);
        QFile::remove(PrefsPath("VekChecksums"));
        gPatients[0]->fileName.clear();
        gPatientFileDirty = c.dirty;
        answers->questions.clear();
        answers->questionAnswers.assign(c.questionAnswers.begin(), c.questionAnswers.end());
        answers->fileAnswers.clear();
        if (c.saveFileChosen)
            answers->fileAnswers = {path};

        EXPECT_EQ(app->SessionMayEnd(c.mayInteract), c.mayEnd);

        ASSERT_EQ(answers->questions.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(answers->questions[0].text, "Save changes to Doe^Jane?");
            EXPECT_EQ(answers->questions[0].buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
        }
        EXPECT_EQ(gPatientFileDirty, c.dirtyAfter);
        EXPECT_EQ(FileSize(path) > 0, c.patientWritten);
        // Asking closes nothing and writes none of the shut-down's files.
        EXPECT_TRUE(mainWindow->isVisible());
        EXPECT_EQ(FileSize(PrefsPath("VekChecksums")), -1);
        EXPECT_FALSE(app->quitting);
    }
}

// A window with unsaved work of its own may refuse to close: the quit stops there.
TEST_F(Shutdown, QuitStopsWhenAnotherWindowRefusesToClose)
{
    struct Refusing : QWidget
    {
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    RunStartup();
    ASSERT_TRUE(mainWindow);
    Refusing other;
    other.show();
    QFile::remove(PrefsPath("VekChecksums"));

    CommandRouter::Instance().Dispatch("FileQuit", mainWindow);

    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(other.isVisible());
    EXPECT_FALSE(app->quitting);
    EXPECT_EQ(FileSize(PrefsPath("VekChecksums")), -1);
}

// One close of the main window, by its close box or by File > Quit, runs the closing protocol
// once: each question is asked once, a patient the user chose not to save is never offered a
// Save dialog, the checksum file is written once, and Cancel keeps the window, the patient and
// its unsaved flag as they were.
TEST_F(Shutdown, EachCloseAsksEachQuestionOnce)
{
    enum class Gesture { CloseBox, QuitCommand };
    const QString quit = QStringLiteral("Do you want to quit Tarsel?");
    const QString save = QStringLiteral("Save changes to Doe^Jane?");
    struct Case
    {
        const char *label;
        Gesture gesture;
        bool dirty;
        std::vector<int> questionAnswers; // quit: Quit 0; save: Save 0, Don't Save 1, Cancel 2
        QStringList questions;            // asked, in order
        size_t saveDialogs;
        bool closed;
        bool dirtyAfter;
    };
    const Case cases[] = {
        {"close box, nothing unsaved", Gesture::CloseBox, false, {0}, {quit}, 0, true, false},
        {"close box, save", Gesture::CloseBox, true, {0, 0}, {quit, save}, 1, true, false},
        {"close box, don't save", Gesture::CloseBox, true, {0, 1}, {quit, save}, 0, true, true},
        {"close box, cancel", Gesture::CloseBox, true, {0, 2}, {quit, save}, 0, false, true},
        {"quit, nothing unsaved", Gesture::QuitCommand, false, {}, {}, 0, true, false},
        {"quit, save", Gesture::QuitCommand, true, {0}, {save}, 1, true, false},
        {"quit, don't save", Gesture::QuitCommand, true, {1}, {save}, 0, true, true},
        {"quit, cancel", Gesture::QuitCommand, true, {2}, {save}, 0, false, true},
    };
    int checksumWrites = 0;
    const auto saveCheckSums = services.saveCheckSums;
    services.saveCheckSums = [&checksumWrites, saveCheckSums]() {
        ++checksumWrites;
        return saveCheckSums();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        delete mainWindow.data(); // each close starts from a fresh program and window
        RunStartup();
        ASSERT_TRUE(mainWindow);
        ASSERT_TRUE(gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size());
        const std::shared_ptr<PatientClass> patient = gPatients[size_t(gPatientIndex)];
        const size_t patients = gPatients.size();
        patient->name = QStringLiteral("Doe^Jane");
        gPatientFileDirty = c.dirty;
        const QString path = BesidePath(QStringLiteral("Jane.vek"));
        QFile::remove(path);
        checksumWrites = 0;
        answers->questions.clear();
        answers->fileDialogs.clear();
        answers->questionAnswers.assign(c.questionAnswers.begin(), c.questionAnswers.end());
        answers->fileAnswers = {path};

        if (c.gesture == Gesture::CloseBox)
            EXPECT_EQ(mainWindow->close(), c.closed);
        else
            CommandRouter::Instance().Dispatch("FileQuit", mainWindow);

        QStringList asked;
        for (const QuestionRequest &question : answers->questions)
            asked << question.text;
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(answers->fileDialogs.size(), c.saveDialogs);
        EXPECT_EQ(FileSize(path) > 0, c.saveDialogs > 0);
        EXPECT_EQ(checksumWrites, c.closed ? 1 : 0);
        EXPECT_EQ(mainWindow->isVisible(), !c.closed);
        EXPECT_EQ(app->quitting, c.closed);
        EXPECT_EQ(gPatientFileDirty, c.dirtyAfter);
        // The patient stays the one the user was working on, unsaved changes and all.
        ASSERT_EQ(gPatients.size(), patients);
        EXPECT_EQ(gPatients[size_t(gPatientIndex)], patient);
        EXPECT_EQ(patient->name, "Doe^Jane");
        if (!c.closed) {
            EXPECT_TRUE(patient->fileName.isEmpty());
        }
    }
}
