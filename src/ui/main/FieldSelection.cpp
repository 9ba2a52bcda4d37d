// Choosing the current field (one of the patient's 16) and the full refresh that brings every
// control of the window to it.

#include "ui/main/VekWndw.h"

#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/ControlFill.h"

#include <QPainter>

void VekWndw::fieldMenu_Open(PopupMenu *control)
{
    QStringList rows;
    for (int n = 1; n <= 16; ++n)
        rows << QString::number(n);
    FillMenu(control, rows, 0);
}

void VekWndw::fieldMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gFieldDirty))
        return;
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() ||
        !gPatients[size_t(gPatientIndex)])
        return;
    // A jaw typed into the field being left is validated for that field first.
    FlushPendingJaw();
    gPatients[size_t(gPatientIndex)]->fieldIndex = control->currentIndex();
    gPatientFileDirty = true;
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // The page follows the field's modality; a switch made here never runs the modality
    // handler, so the field keeps its stored set-up.
    if (field->modality == FieldClass::kModalityPhoton ||
        field->modality == FieldClass::kModalityElectron)
        ShowPage(ModalityTabPanel(), field->modality);
    ShowCurrentField();
}

void VekWndw::ShowCurrentField()
{
    FlushPendingJaw();
    if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size() &&
        gPatients[size_t(gPatientIndex)])
        SetFilePrintCaptions(gPatients[size_t(gPatientIndex)]->fieldIndex);
    gMachinePictureDirty = true;
    RefreshFromModel();
}

void VekWndw::UpdateFieldMenu(const std::shared_ptr<SetupClass> &setup)
{
    ShowRow(fieldMenu(), setup && setup->pPatient ? setup->pPatient->fieldIndex : 1);
}

void VekWndw::LinacCanvas_Paint(Canvas *, QPainter &g, const QRegion &)
{
    if (!gMachinePicture || gMachinePicture->isNull())
        return;
    // White is drawn as transparent, so the picture sits on the group's background.
    g.drawImage(0, 0, WhiteMadeTransparent(*gMachinePicture));
}
