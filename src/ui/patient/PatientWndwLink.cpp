/*
 * Connects the patient details window to the main window at start-up. CreatePatientWindows fills
 * the shared host with callbacks: they copy the current patient's name, ID or doctor into the main
 * window, refresh its summary, show the current field, or show the transfer log. It also registers
 * the transfer window as the log provider and builds both windows hidden. ShowPatientWindow later
 * brings the window forward.
 */
#include "ui/patient/PatientWndwLink.h"

#include "document/CurrentSelection.h"
#include "core/Globals.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "ui/kit/PushButton.h"
#include "ui/main/ControlFill.h"
#include "ui/main/VekWndw.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"

namespace {

// Null when gPatientIndex is negative or past the end, so callers need no bounds check of their
// own.
std::shared_ptr<PatientClass> Current()
{
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size())
        return nullptr;
    return gPatients[size_t(gPatientIndex)];
}

// The main window's text field `field` shows the current patient's `member`.
void ShowInMainWindow(TextField *(VekWndw::*field)() const, QString PatientClass::*member)
{
    const auto patient = Current();
    VekWndw *main = VekWndw::Instance();
    if (patient && main)
        ShowText((main->*field)(), (*patient).*member);
}

} // namespace

void CreatePatientWindows()
{
    PatientWndwHost &host = PatientWndw::Host();
    host.updatePatientName = [] { ShowInMainWindow(&VekWndw::patientName, &PatientClass::name); };
    host.updatePatientID = [] { ShowInMainWindow(&VekWndw::patientID, &PatientClass::id); };
    host.updateDoctor = [] { ShowInMainWindow(&VekWndw::doctor, &PatientClass::doctor); };
    host.updateSummary = [] { VekWndw::Instance()->UpdateSummary(gSetup); };
    host.showCurrentField = [] {
        VekWndw *main = VekWndw::Instance();
        std::shared_ptr<FieldClass> field;
        // Only modality 0 or 1 picks a tab page; any other value leaves the page, but the field
        // number still updates.
        if (GetCurrentField(field) && (field->modality == 0 || field->modality == 1))
            ShowPage(main->ModalityTabPanel(), field->modality);
        main->UpdateNewFieldNumber(gSetup);
    };
    host.showTransferLog = [] { return FTPStatusWndw::Instance()->ShowConditional(); };
    SetFtpLogProvider([]() -> FtpLog * { return FTPStatusWndw::Instance(); });

    PatientWndw *window = PatientWndw::Instance();
    window->hide();
    // The planning-file inspector is not part of this build; its button stays disabled rather
    // than doing nothing.
    window->PinnacleToolBtn()->setEnabled(bool(host.showInspector));
    FTPStatusWndw::Instance()->hide();
}

void ShowPatientWindow()
{
    PatientWndw *window = PatientWndw::Instance();
    window->show();
    window->raise();
    window->activateWindow();
}
