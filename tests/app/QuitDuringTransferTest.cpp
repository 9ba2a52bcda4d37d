// Quitting while a planning-server transfer runs, on the program as start-up builds it: the quit
// stops the transfer and completes in the one gesture, after its questions; only the user's own
// close of the transfer's window stops the transfer and keeps the program.

#include "AppTestSupport.h"

#include "beamdata/BeamDataLoading.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/PatientClass.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/FtpTestServer.h"
#include "support/TestWorld.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/PushButton.h"
#include "ui/main/VekWndw.h"
#include "ui/patient/PatientWndw.h"
#include "ui/patient/TransferProgress.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"
#include "ui/print/PreviewWndw.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

namespace {

class QuitDuringTransfer : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        // The real main window on the bundled sample beam data.
        services.mainWindow = DefaultAppServices().mainWindow;
        services.loadBeamData = [](std::vector<std::shared_ptr<MachineClass>> &machines) {
            gPrefs->beamDataFolder = SampleBeamDataFolder();
            LoadBeamData(machines);
        };
    }
    void TearDown() override
    {
        DeleteWindows();
        PatientWndw::Host() = PatientWndwHost();
        SetFtpLogProvider(nullptr);
        AppSandbox::TearDown();
    }

    void DeleteWindows()
    {
        delete PatientWndw::Existing();
        delete PinnacleFileWndw::Existing();
        delete FTPStatusWndw::Existing();
        delete PreviewWndw::Existing();
        delete main.data();
    }

    // A fresh program, its patient window open on the patient "Doe^Jane" and a transfer from a
    // server that never answers running, its window shown; the print preview open too.
    void StartWithATransfer(bool unsaved)
    {
        DeleteWindows();
        RunStartup();
        main = qobject_cast<VekWndw *>(app->MainWindow());
        ASSERT_TRUE(main);
        gPrefs->pinnacleAddress = silent.Address();
        gPrefs->pinnacleLogin = ftptest::kUser;
        gPrefs->FTPtimeout = 60;
        gPrefs->showFTPStatus = false;
        gPatients[size_t(gPatientIndex)]->name = QStringLiteral("Doe^Jane");
        gPatientFileDirty = unsaved;
        PreviewWndw::Instance()->show();
        patient = PatientWndw::Instance();
        patient->show();
        patient->Event_Activate();
        patient->PinnacleBtn()->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return patient->Progress() && patient->Progress()->isVisible(); }, 30000));
        ASSERT_TRUE(patient->RunningTransfer());
        answers->questions.clear();
        answers->messages.clear();
        answers->fileDialogs.clear();
    }

    // The windows on screen.
    static QList<QWidget *> Shown()
    {
        QList<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }
    // Their kinds and titles, sorted, one a line.
    static std::string Titles(const QList<QWidget *> &windows)
    {
        QStringList titles;
        for (QWidget *w : windows)
            titles << w->metaObject()->className() + QStringLiteral(" ") + w->windowTitle();
        titles.sort();
        return titles.join(u'\n').toStdString();
    }

    // What the boxes said of a transfer, each box's text and explanation joined.
    QStringList TransferMessages()
    {
        QStringList said;
        for (const MessageRequest &m : answers->messages)
            if (m.text.contains(QStringLiteral("transfer")) ||
                m.explanation.contains(QStringLiteral("Stopped.")))
                said << m.text + QStringLiteral(" / ") + m.explanation;
        return said;
    }

    ftptest::SilentServer silent;
    QPointer<VekWndw> main;
    QPointer<PatientWndw> patient;
};

// Runs the event loop until what a key, a click or a close queued has run (a stopped transfer
// reports two turns later), without waiting on the clock.
void Settle()
{
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
}

// Every road to the quit, with and without unsaved changes: Ctrl+Q in the main window, File >
// Quit, the main window's close box (which asks first). The quit stops the transfer and closes
// every window in the one gesture, after its questions, saying nothing of the transfer; a
// Cancel or "Don't quit" keeps every window and the transfer running. Only the user's own close
// of the transfer's window (its close box, Escape) stops the transfer and keeps the program, its
// message naming the stop. Before, the quit stopped the transfer, said "The planning-server
// transfer did not complete", and kept the program with the patient unsaved after "Don't Save",
// the windows closed before the transfer's window gone.
TEST_F(QuitDuringTransfer, TheQuitStopsTheTransferAndCompletesInOneGesture)
{
    const QString quit = QStringLiteral("Do you want to quit Tarsel?");
    const QString save = QStringLiteral("Save changes to Doe^Jane?");
    enum class Outcome { Quits, StaysWithTheTransfer, StaysStopped };
    struct Case
    {
        const char *label;
        std::function<void()> gesture;
        bool unsaved;
        std::vector<int> answers; // quit: Quit 0, Don't quit 1; save: Save 0, Don't Save 1,
                                  // Cancel 2
        QStringList questions;    // asked, in order
        Outcome outcome;
        bool saved;
    };
    const auto ctrlQ = [this] {
        main->activateWindow();
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
        QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    };
    const auto fileQuit = [] { MenuBar1().Item("FileQuit")->trigger(); };
    // As the window system delivers a click on the close box.
    const auto closeBox = [this] { main->windowHandle()->close(); };
    const auto transferClosed = [this] { patient->Progress()->windowHandle()->close(); };
    const auto transferEscape = [this] {
        TransferProgress &progress = *patient->Progress();
        progress.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&progress));
        QTest::keyClick(progress.windowHandle(), Qt::Key_Escape);
    };
    const Case cases[] = {
        {"Ctrl+Q, nothing unsaved", ctrlQ, false, {}, {}, Outcome::Quits, false},
        {"Ctrl+Q, don't save", ctrlQ, true, {1}, {save}, Outcome::Quits, false},
        {"Ctrl+Q, cancel", ctrlQ, true, {2}, {save}, Outcome::StaysWithTheTransfer, false},
        {"File > Quit, nothing unsaved", fileQuit, false, {}, {}, Outcome::Quits, false},
        {"File > Quit, save", fileQuit, true, {0}, {save}, Outcome::Quits, true},
        {"File > Quit, don't save", fileQuit, true, {1}, {save}, Outcome::Quits, false},
        {"File > Quit, cancel", fileQuit, true, {2}, {save}, Outcome::StaysWithTheTransfer, false},
        {"close box, quit", closeBox, false, {0}, {quit}, Outcome::Quits, false},
        {"close box, don't quit",
         closeBox,
         false,
         {1},
         {quit},
         Outcome::StaysWithTheTransfer,
         false},
        {"close box, don't save", closeBox, true, {0, 1}, {quit, save}, Outcome::Quits, false},
        {"close box, cancel",
         closeBox,
         true,
         {0, 2},
         {quit, save},
         Outcome::StaysWithTheTransfer,
         false},
        {"the transfer's window closed",
         transferClosed,
         true,
         {},
         {},
         Outcome::StaysStopped,
         false},
        {"Escape in the transfer's window",
         transferEscape,
         true,
         {},
         {},
         Outcome::StaysStopped,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(StartWithATransfer(c.unsaved));
        const QString path = BesidePath(QStringLiteral("Jane.vek"));
        QFile::remove(path);
        answers->questionAnswers.assign(c.answers.begin(), c.answers.end());
        answers->fileAnswers = {path};
        const std::string shownBefore = Titles(Shown());
        ASSERT_TRUE(PreviewWndw::Existing()->isVisible());

        c.gesture();
        Settle();

        QStringList asked;
        for (const QuestionRequest &question : answers->questions)
            asked << question.text;
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(FileSize(path) > 0, c.saved);
        EXPECT_EQ(gPatientFileDirty, c.unsaved && !c.saved);
        switch (c.outcome) {
        case Outcome::Quits:
            EXPECT_TRUE(app->quitting);
            EXPECT_EQ(Titles(Shown()), "");
            ASSERT_TRUE(patient);
            EXPECT_FALSE(patient->RunningTransfer());
            // Nothing of the transfer is left to say.
            EXPECT_FALSE(patient->InstitutionTimer()->isActive());
            EXPECT_EQ(TransferMessages(), QStringList());
            break;
        case Outcome::StaysWithTheTransfer:
            EXPECT_FALSE(app->quitting);
            EXPECT_EQ(Titles(Shown()), shownBefore);
            EXPECT_TRUE(patient->RunningTransfer());
            EXPECT_EQ(TransferMessages(), QStringList());
            break;
        case Outcome::StaysStopped:
            EXPECT_FALSE(app->quitting);
            ASSERT_TRUE(QTest::qWaitFor(
                [this] {
                    return !patient->RunningTransfer() && !patient->InstitutionTimer()->isActive();
                },
                30000));
            EXPECT_FALSE(patient->Progress()->isVisible());
            EXPECT_TRUE(main->isVisible());
            EXPECT_TRUE(patient->isVisible());
            ASSERT_EQ(TransferMessages().size(), 1);
            EXPECT_TRUE(TransferMessages()[0].contains(QStringLiteral("Stopped.")))
                << TransferMessages()[0].toStdString();
            break;
        }
    }
}

} // namespace
