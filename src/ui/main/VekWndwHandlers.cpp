/*
 * Gives the main window one handler for each control event, each with the signature that the
 * control's kind calls. Mouse-down and key-down handlers take the pointer position or the key and
 * return a bool. Change, action, text-change and arrow handlers take only the control, and paint
 * handlers take the painter and the region to draw. Every body here returns false or does nothing,
 * so none of them reads or writes the setup, the current field or any shared flag, and none
 * depends on another having run first. Which of them a control reaches is decided by the window's
 * binding list, which names each control and event by string.
 */
#include "ui/main/VekWndw.h"

#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"

// The control layer sets each control's user-edit flag and applies its key filter, so the
// mouse-down and key-down handlers let every click and key that reached them go on to the
// control. The change, action, paint and menu handlers are filled in by the field set-up and
// prescription panels and the command buttons; until then they change nothing.

bool VekWndw::ModalityTabPanel_MouseDown(TabPanel *control, int32_t x, int32_t y)
{
    // Because the click is not consumed, the panel can change its page itself. The page number is
    // read back elsewhere through the panel's Value, as the modifier menus do when they choose
    // which menus to fill.
    return false;
}

// A tab switch rewrites no field's modality. Event_Open chooses the page from the current field's
// modality, but nothing here sends a page choice back to the field.
void VekWndw::ModalityTabPanel_Change(TabPanel *control) {}

bool VekWndw::PEnergyMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// The chosen photon energy stays only in the menu's selected row. The field and its beam are not
// touched, so a later refresh from the model can put the old row back.
void VekWndw::PEnergyMenu_Change(PopupMenu *control) {}

bool VekWndw::EEnergyMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// The electron energy menu behaves the same way: the chosen row is not written to the field.
void VekWndw::EEnergyMenu_Change(PopupMenu *control) {}

bool VekWndw::PWedgeMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PWedgeMenu_Change(PopupMenu *control) {}

bool VekWndw::PDynamicMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PDynamicMenu_Change(PopupMenu *control) {}

bool VekWndw::PTraysMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PTraysMenu_Change(PopupMenu *control) {}

bool VekWndw::PMiscMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PMiscMenu_Change(PopupMenu *control) {}

bool VekWndw::PWedgeOrientationMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PWedgeOrientationMenu_Change(PopupMenu *control) {}

void VekWndw::PWedgeOrientationMenu_Open(PopupMenu *control) {}

void VekWndw::PTrayPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

void VekWndw::PMiscPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

bool VekWndw::PEDWAngleMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PEDWAngleMenu_Change(PopupMenu *control) {}

void VekWndw::PEDWAngleMenu_Open(PopupMenu *control) {}

bool VekWndw::PBlocksMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// Choosing a block row records nothing in the field.
void VekWndw::PBlocksMenu_Change(PopupMenu *control) {}

bool VekWndw::PBlockThickness_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::PBlockThickness_KeyDown(TextField *control, const QString &key)
{
    // No key is rejected or rewritten here, so the thickness text can hold anything the control's
    // own filter lets through.
    return false;
}

// The thickness text is never parsed. An empty or non-numeric entry is neither refused nor stored,
// because nothing reads it.
void VekWndw::PBlockThickness_TextChange(TextField *control) {}

// A press on the photon block shape button changes nothing in the window or the model.
void VekWndw::PBlockShapeBtn_Action(BevelButton *control) {}

bool VekWndw::PBlockShapeBtn_MouseDown(BevelButton *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::PEqFieldBtn_MouseDown(CheckBox *control, int32_t x, int32_t y)
{
    return false;
}

// The equivalent-field box can show either state without the model knowing which one is set.
void VekWndw::PEqFieldBtn_Action(CheckBox *control) {}

bool VekWndw::PBlockCanvas_MouseDown(Canvas *control, int32_t x, int32_t y)
{
    return false;
}

// Draws nothing with g and ignores areas, so this canvas adds nothing of the window's own.
void VekWndw::PBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

void VekWndw::EGraphCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

// This is the only mouse-down handler here that the binding list names, next to the graph's Paint.
// Returning false claims no click on the graph.
bool VekWndw::EGraphCanvas_MouseDown(Canvas *control, int32_t x, int32_t y)
{
    return false;
}

// The electron block shape button changes nothing in the window or the model.
void VekWndw::EBlockShapeBtn_Action(BevelButton *control) {}

bool VekWndw::EBlockShapeBtn_MouseDown(BevelButton *control, int32_t x, int32_t y)
{
    return false;
}

// Like the photon block canvas, this one gets no drawing from the window.
void VekWndw::EBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

bool VekWndw::ECutoutMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// Choosing a cutout records nothing in the field.
void VekWndw::ECutoutMenu_Change(PopupMenu *control) {}

bool VekWndw::EMiscMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// The electron miscellaneous choice is not stored.
void VekWndw::EMiscMenu_Change(PopupMenu *control) {}

bool VekWndw::EConeMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// The cone choice is not stored, although its Change event is in the binding list.
void VekWndw::EConeMenu_Change(PopupMenu *control) {}

// Neither arrow steps the block thickness. No value is read, clamped or written back to the text
// field, so the thickness stays as typed.
void VekWndw::PBlockThickArrows_Down(UpDownArrows *control) {}

void VekWndw::PBlockThickArrows_Up(UpDownArrows *control) {}

bool VekWndw::LinacMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// The treatment unit menu is bound for Change, but picking a unit loads no machine and changes no
// setup.
void VekWndw::LinacMenu_Change(PopupMenu *control) {}

bool VekWndw::PSADBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

// The SAD and SSD buttons are both bound for Action, and neither writes a setup choice to the
// field. The radio group's state lives only in the buttons.
void VekWndw::PSADBtn_Action(RadioButton *control) {}

bool VekWndw::PSSDBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PSSDBtn_Action(RadioButton *control) {}

bool VekWndw::PSSDField_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::PSSDField_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The SSD text is not parsed or range-checked, and it is not stored.
void VekWndw::PSSDField_TextChange(TextField *control) {}

// Neither SSD arrow changes the distance.
void VekWndw::PSSDArrows_Down(UpDownArrows *control) {}

void VekWndw::PSSDArrows_Up(UpDownArrows *control) {}

bool VekWndw::PSymBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

// The symmetric and asymmetric choices are not stored. No jaw value is mirrored or freed by
// pressing either button.
void VekWndw::PSymBtn_Action(RadioButton *control) {}

bool VekWndw::PAsymBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PAsymBtn_Action(RadioButton *control) {}

bool VekWndw::PFieldLock_MouseDown(CheckBox *control, int32_t x, int32_t y)
{
    return false;
}

// The lock box is bound for Action, but ticking it constrains no jaw field.
void VekWndw::PFieldLock_Action(CheckBox *control) {}

bool VekWndw::PX1_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::PX1_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The jaw texts for X1, X2, Y1 and Y2 are never read. An empty, negative or overlapping entry is
// neither refused nor stored, and no other jaw field changes in response.
void VekWndw::PX1_TextChange(TextField *control) {}

bool VekWndw::PX2_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::PX2_KeyDown(TextField *control, const QString &key)
{
    return false;
}

void VekWndw::PX2_TextChange(TextField *control) {}

bool VekWndw::PY1_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::PY1_KeyDown(TextField *control, const QString &key)
{
    return false;
}

void VekWndw::PY1_TextChange(TextField *control) {}

bool VekWndw::PY2_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PY2_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PY2_TextChange(TextField *control) {}

// None of the eight jaw arrows steps its field. Each of the four jaw texts keeps what it shows.
void VekWndw::PFSX1arrows_Down(UpDownArrows *control) {}

void VekWndw::PFSX1arrows_Up(UpDownArrows *control) {}

void VekWndw::PFSX2arrows_Up(UpDownArrows *control) {}

void VekWndw::PFSX2arrows_Down(UpDownArrows *control) {}

void VekWndw::PFSY1arrows_Down(UpDownArrows *control) {}

void VekWndw::PFSY1arrows_Up(UpDownArrows *control) {}

void VekWndw::PFSY2arrows_Down(UpDownArrows *control) {}

void VekWndw::PFSY2arrows_Up(UpDownArrows *control) {}

bool VekWndw::PFSatIsoBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

// None of the three buttons that choose where the field size is defined records its choice.
void VekWndw::PFSatIsoBtn_Action(RadioButton *control) {}

bool VekWndw::PFSatSSDBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PFSatSSDBtn_Action(RadioButton *control) {}

bool VekWndw::PFSatDistBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PFSatDistBtn_Action(RadioButton *control) {}

bool VekWndw::PFSatDistField_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PFSatDistField_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// The distance text is not parsed or stored.
void VekWndw::PFSatDistField_TextChange(TextField *control) {}

// Neither distance arrow changes the distance text.
void VekWndw::PFSatDistArrows_Down(UpDownArrows *control) {}

void VekWndw::PFSatDistArrows_Up(UpDownArrows *control) {}

// The angles button is bound for Action, but no gantry, collimator or table field changes when it
// is pressed.
void VekWndw::PAnglesInitBtn_Action(BevelButton *control) {}

bool VekWndw::PGantryField_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PGantryField_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// Angle entries are not read, so values outside any angle range pass unchecked and unstored.
void VekWndw::PGantryField_TextChange(TextField *control) {}

bool VekWndw::PCollimatorField_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PCollimatorField_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PCollimatorField_TextChange(TextField *control) {}

bool VekWndw::PTableField_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PTableField_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::PTableField_TextChange(TextField *control) {}

// Stepping the gantry, collimator or table angle changes no field text and no model value.
void VekWndw::PGantryArrows_Down(UpDownArrows *control) {}

void VekWndw::PGantryArrows_Up(UpDownArrows *control) {}

void VekWndw::PCollimatorArrows_Down(UpDownArrows *control) {}

void VekWndw::PCollimatorArrows_Up(UpDownArrows *control) {}

void VekWndw::PTableArrows_Down(UpDownArrows *control) {}

void VekWndw::PTableArrows_Up(UpDownArrows *control) {}

bool VekWndw::PRateMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// The chosen dose rate stays only in the menu.
void VekWndw::PRateMenu_Change(PopupMenu *control) {}

bool VekWndw::PUserFactorField_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PUserFactorField_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// The factor text is not parsed. Zero or negative entries are neither refused nor applied to any
// MU.
void VekWndw::PUserFactorField_TextChange(TextField *control) {}

// Neither user-factor arrow changes the factor.
void VekWndw::PUDFArrows_Down(UpDownArrows *control) {}

void VekWndw::PUDFArrows_Up(UpDownArrows *control) {}

bool VekWndw::PBolus_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::PBolus_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// The bolus text is not read or stored.
void VekWndw::PBolus_TextChange(TextField *control) {}

// Neither bolus arrow changes the bolus.
void VekWndw::PBolusArrows_Down(UpDownArrows *control) {}

void VekWndw::PBolusArrows_Up(UpDownArrows *control) {}

// The orientation choice is not written to the field.
void VekWndw::POrientationMenu_Change(PopupMenu *control) {}

bool VekWndw::POrientationMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// Draws nothing with g, although this Paint event is in the binding list.
void VekWndw::PEnergyPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

// The binding list gives PatientBtn's Action straight to ShowPatientWindow through its own entry,
// not to this method. This body is therefore not what that binding runs.
void VekWndw::PatientBtn_Action(BevelButton *control) {}

bool VekWndw::doctorPopup1_MouseDown(PopupArrow *control, int32_t x, int32_t y)
{
    return false;
}

// Whatever item is chosen, no action is taken.
bool VekWndw::doctorPopup1_ContextualMenuAction(PopupArrow *control, QAction *item)
{
    return false;
}

// base is returned as given, with no item added, and x and y are not used.
bool VekWndw::doctorPopup1_ConstructContextualMenu(PopupArrow *control, QMenu *base, int32_t x,
                                                   int32_t y)
{
    return false;
}

// Patient ID edits are not copied to the patient record.
void VekWndw::patientID_TextChange(TextField *control) {}

bool VekWndw::doctor_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::doctor_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// Edits to the doctor field are not copied to the patient record.
void VekWndw::doctor_TextChange(TextField *control) {}

// Edits to the patient name are not copied to the patient record, and the window title is not
// changed.
void VekWndw::patientName_TextChange(TextField *control) {}

bool VekWndw::patientName_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::patientName_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// No item is added to base for this arrow either.
bool VekWndw::PatientPopupArrow_ConstructContextualMenu(PopupArrow *control, QMenu *base, int32_t x,
                                                        int32_t y)
{
    return false;
}

bool VekWndw::PatientPopupArrow_ContextualMenuAction(PopupArrow *control, QAction *item)
{
    return false;
}

bool VekWndw::PatientPopupArrow_MouseDown(PopupArrow *control, int32_t x, int32_t y)
{
    return false;
}

// Release and pointer-exit on the patient arrow do nothing, so neither undoes any state set by the
// mouse-down, which sets none itself.
void VekWndw::PatientPopupArrow_MouseUp(PopupArrow *control, int32_t x, int32_t y) {}

void VekWndw::PatientPopupArrow_MouseExit(PopupArrow *control) {}

// A press on the learn button changes nothing.
void VekWndw::LearnButton_Action(BevelButton *control) {}

bool VekWndw::fieldMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y)
{
    return false;
}

// fieldMenu's Change and Open events are both in the binding list. Neither handler touches the
// menu's rows or the field the window shows.
void VekWndw::fieldMenu_Change(PopupMenu *control) {}

void VekWndw::fieldMenu_Open(PopupMenu *control) {}

bool VekWndw::LinacCanvas_MouseDown(Canvas *control, int32_t x, int32_t y)
{
    return false;
}

// The treatment unit canvas is bound for Paint but gets no drawing from the window.
void VekWndw::LinacCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

// The field list is set up by InitFieldRxList as the window opens, and its headings are redone by
// UpdateFieldRxListHeadings. Selecting a row here selects no field.
void VekWndw::FieldRxList_Change(ListBox *control) {}

bool VekWndw::FieldRxList_MouseDown(ListBox *control, int32_t x, int32_t y)
{
    return false;
}

// row and column are not range-checked, because nothing indexes with them.
void VekWndw::FieldRxList_CellAction(ListBox *control, int32_t row, int32_t column) {}

bool VekWndw::FieldRxList_KeyDown(ListBox *control, const QString &key)
{
    return false;
}

bool VekWndw::FieldRxList_CellKeyDown(ListBox *control, int32_t row, int32_t column,
                                      const QString &key)
{
    return false;
}

// Draws nothing with g at x and y and claims no cell as drawn. The same holds for the cell
// background below.
bool VekWndw::FieldRxList_CellTextPaint(ListBox *control, QPainter &g, int32_t row, int32_t column,
                                        int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::FieldRxList_CellBackgroundPaint(ListBox *control, QPainter &g, int32_t row,
                                              int32_t column)
{
    return false;
}

// The field label arrow offers no menu items of its own: the build and action handlers below both
// return false.
bool VekWndw::fieldLabelPopup1_MouseDown(PopupArrow *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::fieldLabelPopup1_ContextualMenuAction(PopupArrow *control, QAction *item)
{
    return false;
}

bool VekWndw::fieldLabelPopup1_ConstructContextualMenu(PopupArrow *control, QMenu *base, int32_t x,
                                                       int32_t y)
{
    return false;
}

bool VekWndw::fieldName_KeyDown(TextField *control, const QString &key)
{
    return false;
}

bool VekWndw::fieldName_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

// Field name edits are not copied to the field.
void VekWndw::fieldName_TextChange(TextField *control) {}

bool VekWndw::RxTPSMU_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxTPSMU_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The MU text is bound for TextChange but is not parsed or stored.
void VekWndw::RxTPSMU_TextChange(TextField *control) {}

// The result canvas gets its backdrop in Event_Open. This Paint, which is in the binding list,
// draws nothing over it.
void VekWndw::RxResultCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas) {}

bool VekWndw::RxCentralRayBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

// The central-ray and off-axis choices are not stored.
void VekWndw::RxCentralRayBtn_Action(RadioButton *control) {}

bool VekWndw::RxOffAxisBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::RxOffAxisBtn_Action(RadioButton *control) {}

bool VekWndw::RxOffAxisX_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxOffAxisX_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The off-axis X and Y texts are not read, so there is no range to keep them in.
void VekWndw::RxOffAxisX_TextChange(TextField *control) {}

bool VekWndw::RxOffAxisY_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxOffAxisY_KeyDown(TextField *control, const QString &key)
{
    return false;
}

void VekWndw::RxOffAxisY_TextChange(TextField *control) {}

// None of the four off-axis arrows steps its field.
void VekWndw::RxOffAxisXArrows_Down(UpDownArrows *control) {}

void VekWndw::RxOffAxisXArrows_Up(UpDownArrows *control) {}

void VekWndw::RxOffAxisYArrows_Down(UpDownArrows *control) {}

void VekWndw::RxOffAxisYArrows_Up(UpDownArrows *control) {}

bool VekWndw::RxDepthBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

// The depth and dmax choices are not stored.
void VekWndw::RxDepthBtn_Action(RadioButton *control) {}

bool VekWndw::RxDmaxBtn_MouseDown(RadioButton *control, int32_t x, int32_t y)
{
    return false;
}

void VekWndw::RxDmaxBtn_Action(RadioButton *control) {}

bool VekWndw::RxPhysDepth_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxPhysDepth_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The physical depth text is not read or stored. Both physical depth arrows change nothing.
void VekWndw::RxPhysDepth_TextChange(TextField *control) {}

void VekWndw::RxPhysDepthArrows_Down(UpDownArrows *control) {}

void VekWndw::RxPhysDepthArrows_Up(UpDownArrows *control) {}

bool VekWndw::RxDepthSyncBtn_MouseDown(CheckBox *control, int32_t x, int32_t y)
{
    return false;
}

// The sync box is bound for Action, but no depth is copied between the physical and calculated
// fields.
void VekWndw::RxDepthSyncBtn_Action(CheckBox *control) {}

// The calculated depth arrows and text change nothing in the model.
void VekWndw::RxCalcDepthArrows_Down(UpDownArrows *control) {}

void VekWndw::RxCalcDepthArrows_Up(UpDownArrows *control) {}

bool VekWndw::RxCalcDepth_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxCalcDepth_KeyDown(TextField *control, const QString &key)
{
    return false;
}

void VekWndw::RxCalcDepth_TextChange(TextField *control) {}

bool VekWndw::RxIsodoseBtn_MouseDown(CheckBox *control, int32_t x, int32_t y)
{
    return false;
}

// Ticking the isodose box enables or disables nothing.
void VekWndw::RxIsodoseBtn_Action(CheckBox *control) {}

bool VekWndw::RxIsodose_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxIsodose_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The isodose text is not parsed, so percentages above or below any limit pass unchecked.
void VekWndw::RxIsodose_TextChange(TextField *control) {}

// All four dose and isodose arrows leave their fields as they are.
void VekWndw::RxDoseArrows_Down(UpDownArrows *control) {}

void VekWndw::RxDoseArrows_Up(UpDownArrows *control) {}

void VekWndw::RxIsodoseArrows_Down(UpDownArrows *control) {}

void VekWndw::RxIsodoseArrows_Up(UpDownArrows *control) {}

bool VekWndw::RxDose_MouseDown(TextField *control, int32_t x, int32_t y)
{
    return false;
}

bool VekWndw::RxDose_KeyDown(TextField *control, const QString &key)
{
    return false;
}

// The prescribed dose text is not read or stored.
void VekWndw::RxDose_TextChange(TextField *control) {}

// RxDose's focus events are not in the binding list, and both handlers do nothing.
void VekWndw::RxDose_GotFocus(TextField *control) {}

void VekWndw::RxDose_LostFocus(TextField *control) {}

bool VekWndw::TPSEnableBtn_MouseDown(CheckBox *control, int32_t x, int32_t y)
{
    return false;
}

// The planning-system box is bound for Action, but ticking it changes no MU source.
void VekWndw::TPSEnableBtn_Action(CheckBox *control) {}

void VekWndw::HelpButton_Action(PushButton *control) {}

// Open, Save, Print, Print All, Page Setup and Preview all do nothing through these bodies. No
// file dialog or printing starts from them.
void VekWndw::OpenButton_Action(PushButton *control) {}

void VekWndw::SaveButton_Action(PushButton *control) {}

void VekWndw::PrintButton_Action(PushButton *control) {}

void VekWndw::PrintAllBtn_Action(PushButton *control) {}

void VekWndw::PageSetupButton_Action(PushButton *control) {}

void VekWndw::PreviewBtn_Action(PushButton *control) {}

// The PDD button is bound for Action but opens no table.
void VekWndw::PDDBtn_Action(PushButton *control) {}

// Each tick does nothing. The binding list reaches this method by casting the timer to
// FieldSizeTimerClass only to find its Action, so the method itself sees a plain QTimer.
void VekWndw::FieldSizeTimer_Action(QTimer *control) {}
