#pragma once

// The main window of the program on the sample world with the patient details window, the
// transfer log and the inspector wired to it as start-up wires them; and, for the import tests, a
// real FTP server on 127.0.0.1 standing in for the planning server, which the preferences reach
// and whose institution file lists one patient, Doe (1021), whose files a test puts in
// kDoeFolder.

#include "MainWindowWorld.h"

#include "app/PatientWndwLink.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/FtpTestServer.h"
#include "ui/kit/ListBox.h"
#include "ui/main/VekWndw.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QTest>

class PatientWindowsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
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

class PlanningServerTest : public PatientWindowsTest
{
protected:
    // Doe's folder on the server, below the account's home folder.
    static inline const QString kDoeFolder =
        QStringLiteral("PrimaryPatientData/NewPatients/Institution_0/Mount_0/Patient_1021/");

    void SetUp() override
    {
        PatientWindowsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
        server.Put(QStringLiteral("PrimaryPatientData/NewPatients/Institution_0/Institution"),
                   "PatientLiteList ={\n"
                   "  PatientLite ={\n"
                   "    PatientID = 1021;\n"
                   "    PatientPath = \"Institution_0/Mount_0/Patient_1021\";\n"
                   "    FormattedDescription = \"DOE&&JANE&&x&&MR-555&&SMITH&&\";\n"
                   "  };\n"
                   "};\n");
        gPrefs->pinnacleAddress = server.Address();
        gPrefs->pinnacleLogin = ftptest::kUser;
        gPrefs->pinnaclePassword = ftptest::kPassword;
        gPrefs->showFTPStatus = false;
    }

    // Doe's plan `planID`: its trial file `trial`, and a set-up and plan information that any
    // import reads.
    void PutPlan(int planID, const QByteArray &trial) const
    {
        const QString plan = kDoeFolder + QStringLiteral("Plan_%1/").arg(planID);
        server.Put(plan + QStringLiteral("plan.Trial"), trial);
        server.Put(plan + QStringLiteral("plan.PatientSetup"),
                   "Position = \"On back (supine)\";\n");
        server.Put(plan + QStringLiteral("plan.PlanInfo"), "PrimaryImageType = \"Images\";\n");
    }

    // Refresh, and the patient Doe chosen as the user chooses it, both from the server, until
    // its `plans` plans are listed and the transfers have ended. A question whether to replace
    // the patient is answered "Replace".
    void OpenDoe(int plans)
    {
        patient->show();
        patient->Event_Activate();
        patient->PinnacleBtn()->click();
        ASSERT_TRUE(WaitForRows(patient->patientList(), 1));
        (*answers).questionAnswers = {0};
        gestures::ClickListRow(patient->patientList(), 0);
        ASSERT_TRUE(WaitForRows(patient->planList(), plans));
        WaitForIdle();
    }

    static bool WaitForRows(ListBox *list, int rows)
    {
        return QTest::qWaitFor([&] { return list->rowCount() == rows; }, 30000);
    }
    // Until the patient window's transfers and their poll timers have ended.
    void WaitForIdle()
    {
        (void)QTest::qWaitFor(
            [&] {
                return !patient->RunningTransfer() && !patient->InstitutionTimer()->isActive() &&
                       !patient->PatientTimer()->isActive() && !patient->TrialTimer()->isActive();
            },
            30000);
    }

    ftptest::FtpTestServer server;
};
