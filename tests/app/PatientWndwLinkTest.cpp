// The patient details window wired to the main window as start-up wires it.

#include "app/PatientWndwLink.h"
#include "core/PatientState.h"
#include "planimport/FtpStatusSink.h"
#include "support/MainWindowWorld.h"
#include "ui/commands/CommandRouter.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/PushButton.h"
#include "ui/main/MainWindowTestSupport.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

using namespace gestures;

namespace {

class PatientWndwLinkTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The link reaches the one main window of the program.
        window.reset();
        delete PatientWndw::Existing();
        delete PinnacleFileWndw::Existing();
        main = VekWndw::Instance();
        QApplication::processEvents();
        delete FTPStatusWndw::Existing();
        CreatePatientWindows();
        // What the start-up built, before any case asks for a window.
        builtAtStart = {PatientWndw::Existing() != nullptr, PinnacleFileWndw::Existing() != nullptr,
                        FTPStatusWndw::Existing() != nullptr};
        patient = PatientWndw::Instance();
        ASSERT_TRUE(patient);
        gPatientFileDirty = false;
    }
    void TearDown() override
    {
        delete PatientWndw::Existing();
        delete PinnacleFileWndw::Existing();
        delete FTPStatusWndw::Existing();
        delete main.data();
        PatientWndw::Host() = PatientWndwHost();
        SetFtpLogProvider(nullptr);
        MainWindowTest::TearDown();
    }

    QPointer<VekWndw> main;
    PatientWndw *patient = nullptr;
    struct
    {
        bool patient = false;
        bool inspector = false;
        bool transferLog = false;
    } builtAtStart;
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

} // namespace
