// The one refresh of the main window: the current field is calculated once, then every
// control is filled from the model and that result, in a fixed order, and the open secondary
// windows are told to refresh theirs. Handlers change the model and call it; nothing here
// writes to the model.

#include "ui/main/VekWndw.h"

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/CalcMU.h"
#include "present/FieldSummary.h"
#include "ui/commands/MenuBars.h"
#include "ui/isodose/IsodoseWndw.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/print/PreviewWndw.h"

void VekWndw::CalculateCurrentField()
{
    m_fieldResult = FieldResult();
    const auto &current = gSetup;
    if (!current || !current->pField) {
        m_result = MakeResultView(false, FieldBeam::Missing, m_fieldResult, m_notice);
        return;
    }
    // The MU and its ratio are kept with the field, as the field list and the file hold them.
    m_fieldResult = CalcAndStoreMU(current->pField, current->pMachine, current->pBeam);
    m_result = MakeResultView(true, FieldBeamOf(*current->pField, current->pBeam != nullptr),
                              m_fieldResult, m_notice);
}

void VekWndw::ShowBoxOwners(const std::shared_ptr<SetupClass> &setup)
{
    const std::shared_ptr<const void> patient =
        setup && setup->pPatient ? setup->pPatient->showing : nullptr;
    const std::shared_ptr<const void> field =
        setup && setup->pField ? setup->pField->showing : nullptr;
    const QList<TextField *> patientBoxes = {patientName(), patientID(), doctor()};
    for (TextField *box : m_content->findChildren<TextField *>())
        box->ShowOwner(patientBoxes.contains(box) ? patient : field);
}

void VekWndw::RefreshFromModel()
{
    UpdateSetup();
    const auto &setup = gSetup;
    ShowBoxOwners(setup);
    CalculateCurrentField();

    // The page follows the field's modality; a page shown by code runs no handler.
    if (setup->pField && (setup->pField->modality == FieldClass::kModalityPhoton ||
                          setup->pField->modality == FieldClass::kModalityElectron))
        ShowPage(ModalityTabPanel(), setup->pField->modality);
    // control <- value
    UpdateTextColors(setup);   // the field's course colour
    UpdateLinacMenu(setup);    // unit
    UpdateEnergyMenus(setup);  // photon and electron energies, cones
    UpdateFieldSize(setup);    // jaws, jaw mode, field-size plane, lock
    UpdateEqSqr(setup);        // equivalent squares
    UpdateModifiers(setup);    // unit picture, dose rate, wedges, trays, blocks, cutouts
    UpdateFactors(setup);      // modifier factors and wedge limits
    UpdateFieldSetup(setup);   // prescription, depths, SSD, bolus, TPS, angles
    UpdateRadioButtons(setup); // isodose, axis, C=P, depth mode, set-up, orientation
    UpdateRxOffAxis(setup);    // off-axis point arrows
    UpdateGraphs(setup);       // electron depth-dose graph
    UpdateFieldMenu(setup);    // field chooser
    if (setup->pPatient)
        SetFilePrintCaptions(setup->pPatient->fieldIndex); // the field number in the menus
    UpdatePatient(setup);                                  // name, identifier, doctor
    UpdateWindowTitle(setup);                              // patient file
    m_notice.clear();
    UpdateResult(); // MU or minutes, valid or not, its first cause; all causes in the tooltip
    UpdateBlockReadouts(setup); // blocked share, equivalent field, transmission
    UpdateFieldRxList(setup);   // every field's row
    gSummaryDirty = true;
    BuildSummary(setup, m_fieldResult, gSummary);
    // Nothing here repaints the whole window: a control whose text, check or selection was
    // set repaints itself, each drawn picture (result, unit, block, graph, tray) was marked by
    // its own fill above, and the field list marked only the rows that changed.

    // The open secondary windows follow the same model.
    RefreshVisiblePreview();
    RefreshSecondaryWindows();
    ValidateIsodoseWndwIfVisible();
}
