#pragma once

// The patient details window under test: a temporary folder beside the application, the beam
// data of the plan tests, one new patient as the current one, recorded main-window refreshes
// and a transfer log that keeps every line.

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "database/PersonClass.h"
#include "database/PersonsListClass.h"
#include "document/CurrentSelection.h"
#include "document/PatientClass.h"
#include "document/PatientCreation.h"
#include "document/SetupClass.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/FtpTestServer.h"
#include "planimport/PlanTestSupport.h"
#include "planimport/PlanningServerLists.h"
#include "support/Gestures.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/FormFile.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/ProgressBarWndw.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/patient/PatientWndw.h"
#include "ui/patient/TransferProgress.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

using namespace plantest;
using namespace ftptest;

namespace patienttest {

// A transfer log that keeps every line, for the checks of what the log shows.
class RecordingLog : public FtpLog
{
public:
    bool IsLogVisible() override { return true; }
    void AppendMessageLine(const QString &line) override { lines << line; }
    void AppendRawText(const QString &text) override { lines << text; }
    QStringList lines;
};

// The calls the window makes to the main window, in order.
struct HostRecorder
{
    QStringList calls;
    void Install()
    {
        PatientWndwHost &host = PatientWndw::Host();
        host = PatientWndwHost();
        host.updatePatientName = [this] { calls << "name"; };
        host.updatePatientID = [this] { calls << "id"; };
        host.updateDoctor = [this] { calls << "doctor"; };
        host.updateSummary = [this] { calls << "summary"; };
        host.showCurrentField = [this] { calls << "field"; };
    }
};

class PatientWndwTest : public PlanFixture
{
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        // A window an earlier test built (the start-up builds one) belongs to other globals.
        delete PatientWndw::Existing();
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        ResetEditFlags();
        gPatients.clear();
        AddNewPatient(gPatients);
        gPatientIndex = 0;
        gSetup->pPatient = gPatients[0];
        gPatientFileDirty = false;
        host.Install();
        SetFtpLogProvider([this]() -> FtpLog * { return &log; });
    }

    void TearDown() override
    {
        delete PatientWndw::Existing();
        // An opening or a transfer that ran made the progress window.
        delete ProgressBarWndw::Existing();
        PatientWndw::Host() = PatientWndwHost();
        SetFtpLogProvider(nullptr);
        PlanFixture::TearDown();
    }

    std::shared_ptr<PatientClass> Patient() const { return gPatients[0]; }

    // The window shown and active, as the user finds it after "More...".
    PatientWndw *Open()
    {
        PatientWndw *w = PatientWndw::Instance();
        w->show();
        QApplication::processEvents();
        w->Event_Activate();
        return w;
    }

    static QStringList Column(ListBox *list, int column)
    {
        QStringList cells;
        for (int r = 0; r < list->rowCount(); ++r)
            cells << (list->item(r, column) ? list->item(r, column)->text() : QString());
        return cells;
    }

    HostRecorder host;
    RecordingLog log;
};

} // namespace patienttest
