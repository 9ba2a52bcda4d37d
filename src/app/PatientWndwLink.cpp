#include "app/PatientWndwLink.h"

#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "ui/kit/ControlFill.h"
#include "ui/main/VekWndw.h"
#include "ui/patient/PatientWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

void CreatePatientWindows()
{
    PatientWndwHost &host = PatientWndw::Host();
    host.updatePatientName = [] { VekWndw::Instance()->UpdatePatientName(gSetup); };
    host.updatePatientID = [] { VekWndw::Instance()->UpdatePatientID(gSetup); };
    host.updateDoctor = [] { VekWndw::Instance()->UpdateDoctor(gSetup); };
    host.updateSummary = [] { VekWndw::Instance()->RefreshFromModel(); };
    host.showCurrentField = [] {
        VekWndw *main = VekWndw::Instance();
        std::shared_ptr<FieldClass> field;
        if (GetCurrentField(field) && (field->modality == 0 || field->modality == 1))
            ShowPage(main->ModalityTabPanel(), field->modality);
        main->ShowCurrentField();
    };
    host.showTransferLog = [] { return FTPStatusWndw::Instance()->ShowConditional(); };
    host.showInspector = PinnacleFileWndw::ShowFromPatientWindow;
    SetFtpLogProvider([]() -> FtpLog * { return FTPStatusWndw::Instance(); });

    // The transfer log is built now, hidden, so that it keeps every line of a transfer until
    // the user shows it. The patient window and the inspector are built when first asked for:
    // each reads the patient and its files as they are then.
    FTPStatusWndw::Instance()->hide();
}

void DestroyPatientWindows()
{
    delete PatientWndw::Existing();
    delete PinnacleFileWndw::Existing();
    delete FTPStatusWndw::Existing();
    PatientWndw::Host() = PatientWndwHost();
    SetFtpLogProvider(nullptr);
}

void StopPlanningTransfers()
{
    if (PatientWndw *patient = PatientWndw::Existing())
        patient->StopTransfers();
    if (PinnacleFileWndw *inspector = PinnacleFileWndw::Existing())
        inspector->StopTransfers();
}
