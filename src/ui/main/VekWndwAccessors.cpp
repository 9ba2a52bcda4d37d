/*
 * Gives VekWndw one typed accessor for each named control, each a const method that passes a kit
 * type and a string to the window's Control template and returns what it yields. The literal in
 * every call is spelled exactly like the accessor's own name. Lookup goes by this string, so a
 * control renamed in the window must have its literal changed here too. Returned types include
 * group boxes, one tab panel, popup menus, labels, canvases, text fields, arrow steppers, radio,
 * check, bevel and push buttons, one list box, one progress wheel and one QTimer. The accessors
 * share no state and may be called in any order.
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

// Every accessor looks its control up by name at each call; nothing is cached.
GroupBox *VekWndw::FieldGroupBox() const
{
    // QStringLiteral builds the name's string data at compile time, so the call avoids a run-time
    // conversion from a char literal; the lookup by that name still runs on every call.
    return Control<GroupBox>(QStringLiteral("FieldGroupBox"));
}

// This is the only TabPanel fetched in this file; the returned type decides which tab operations a
// caller can reach.
TabPanel *VekWndw::ModalityTabPanel() const
{
    return Control<TabPanel>(QStringLiteral("ModalityTabPanel"));
}

// The const qualifier binds only the window: the returned pointer is non-const, so code holding a
// const VekWndw can still call non-const PopupMenu methods on it.
PopupMenu *VekWndw::PEnergyMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PEnergyMenu"));
}

// The trailing digits belong to the name and are not an index, so StaticText36 and StaticText62
// are two unrelated lookups with nothing ordering them.
Label *VekWndw::StaticText36() const
{
    return Control<Label>(QStringLiteral("StaticText36"));
}

Label *VekWndw::StaticText62() const
{
    return Control<Label>(QStringLiteral("StaticText62"));
}

// EEnergyMenu and PEnergyMenu differ only in their first letter and share the PopupMenu type, so
// swapping the two literals still compiles and silently returns the other menu.
PopupMenu *VekWndw::EEnergyMenu() const
{
    return Control<PopupMenu>(QStringLiteral("EEnergyMenu"));
}

// ModifiersGroupBox and EModifiersGroupBox below are separate strings; the same P-less versus
// E-prefixed naming recurs across many pairs in this file.
GroupBox *VekWndw::ModifiersGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("ModifiersGroupBox"));
}

PopupMenu *VekWndw::PWedgeMenu() const
{
    // PWedgeMenu, PDynamicMenu, PTraysMenu and PMiscMenu are each looked up on their own;
    // declaring them together creates no link between them.
    return Control<PopupMenu>(QStringLiteral("PWedgeMenu"));
}

PopupMenu *VekWndw::PDynamicMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PDynamicMenu"));
}

PopupMenu *VekWndw::PTraysMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PTraysMenu"));
}

PopupMenu *VekWndw::PMiscMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PMiscMenu"));
}

// Typed as Label, not TextField, unlike PBlockThickness or PX1; any code that writes this factor
// therefore works through the Label interface.
Label *VekWndw::PWedgeFactor() const
{
    return Control<Label>(QStringLiteral("PWedgeFactor"));
}

Label *VekWndw::PMaxW() const
{
    // PMaxW and PMaxL, like DMaxL and DMaxW below, are declared in differing orders; position in
    // this file has no effect because each accessor stands alone.
    return Control<Label>(QStringLiteral("PMaxW"));
}

Label *VekWndw::PMaxL() const
{
    return Control<Label>(QStringLiteral("PMaxL"));
}

Label *VekWndw::PDynamicFactor() const
{
    return Control<Label>(QStringLiteral("PDynamicFactor"));
}

Label *VekWndw::PTrayFactor() const
{
    return Control<Label>(QStringLiteral("PTrayFactor"));
}

Label *VekWndw::PMiscFactor() const
{
    return Control<Label>(QStringLiteral("PMiscFactor"));
}

Label *VekWndw::DMaxL() const
{
    return Control<Label>(QStringLiteral("DMaxL"));
}

Label *VekWndw::DMaxW() const
{
    return Control<Label>(QStringLiteral("DMaxW"));
}

// Numbered labels such as StaticText4 and StaticText53 are told apart only by their digits, so a
// mistyped number fails quietly by naming another label.
Label *VekWndw::StaticText4() const
{
    return Control<Label>(QStringLiteral("StaticText4"));
}

Label *VekWndw::StaticText53() const
{
    return Control<Label>(QStringLiteral("StaticText53"));
}

Label *VekWndw::StaticText57() const
{
    return Control<Label>(QStringLiteral("StaticText57"));
}

Label *VekWndw::StaticText58() const
{
    return Control<Label>(QStringLiteral("StaticText58"));
}

Label *VekWndw::StaticText59() const
{
    return Control<Label>(QStringLiteral("StaticText59"));
}

Label *VekWndw::StaticText60() const
{
    return Control<Label>(QStringLiteral("StaticText60"));
}

// PWedgeOrientationMenu and POrientationMenu further down are distinct names despite the shared
// word, and both are PopupMenu.
PopupMenu *VekWndw::PWedgeOrientationMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PWedgeOrientationMenu"));
}

// Returned as Canvas; this accessor only finds the control, and whatever it draws is handled by
// callers that use the pointer.
Canvas *VekWndw::PTrayPicture() const
{
    return Control<Canvas>(QStringLiteral("PTrayPicture"));
}

Canvas *VekWndw::PMiscPicture() const
{
    return Control<Canvas>(QStringLiteral("PMiscPicture"));
}

PopupMenu *VekWndw::PEDWAngleMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PEDWAngleMenu"));
}

GroupBox *VekWndw::BlockGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("BlockGroupBox"));
}

PopupMenu *VekWndw::PBlocksMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PBlocksMenu"));
}

// PBlockThickness has a stepper named PBlockThickArrows further down; the two are separate lookups
// and nothing here ties one to the other.
TextField *VekWndw::PBlockThickness() const
{
    return Control<TextField>(QStringLiteral("PBlockThickness"));
}

Label *VekWndw::PBlockTrans() const
{
    return Control<Label>(QStringLiteral("PBlockTrans"));
}

Label *VekWndw::PPctBlockTxt() const
{
    return Control<Label>(QStringLiteral("PPctBlockTxt"));
}

// BevelButton is used here and for EBlockShapeBtn, PAnglesInitBtn, PatientBtn and LearnButton,
// while the file-level buttons near the end are PushButton; the type returned must match the
// control's kind.
BevelButton *VekWndw::PBlockShapeBtn() const
{
    return Control<BevelButton>(QStringLiteral("PBlockShapeBtn"));
}

// Despite the Btn suffix this is fetched as a CheckBox, so callers work with it through CheckBox
// rather than a button type.
CheckBox *VekWndw::PEqFieldBtn() const
{
    return Control<CheckBox>(QStringLiteral("PEqFieldBtn"));
}

Label *VekWndw::StaticText12() const
{
    return Control<Label>(QStringLiteral("StaticText12"));
}

Label *VekWndw::StaticText13() const
{
    return Control<Label>(QStringLiteral("StaticText13"));
}

Label *VekWndw::StaticText16() const
{
    return Control<Label>(QStringLiteral("StaticText16"));
}

// PBlockCanvas and EBlockCanvas are two separate Canvas lookups; code that redraws one does not
// reach the other through these accessors.
Canvas *VekWndw::PBlockCanvas() const
{
    return Control<Canvas>(QStringLiteral("PBlockCanvas"));
}

Label *VekWndw::PBlockEffField() const
{
    return Control<Label>(QStringLiteral("PBlockEffField"));
}

Canvas *VekWndw::EGraphCanvas() const
{
    return Control<Canvas>(QStringLiteral("EGraphCanvas"));
}

GroupBox *VekWndw::EBlocksGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("EBlocksGroupBox"));
}

Label *VekWndw::EPctBlockTxt() const
{
    return Control<Label>(QStringLiteral("EPctBlockTxt"));
}

BevelButton *VekWndw::EBlockShapeBtn() const
{
    return Control<BevelButton>(QStringLiteral("EBlockShapeBtn"));
}

Canvas *VekWndw::EBlockCanvas() const
{
    return Control<Canvas>(QStringLiteral("EBlockCanvas"));
}

Label *VekWndw::StaticText70() const
{
    return Control<Label>(QStringLiteral("StaticText70"));
}

Label *VekWndw::StaticText67() const
{
    return Control<Label>(QStringLiteral("StaticText67"));
}

Label *VekWndw::StaticText69() const
{
    return Control<Label>(QStringLiteral("StaticText69"));
}

// ReqField carries no P or E prefix, unlike most factor labels around it; its literal is exactly
// "ReqField".
Label *VekWndw::ReqField() const
{
    return Control<Label>(QStringLiteral("ReqField"));
}

Label *VekWndw::ECutoutFactor() const
{
    return Control<Label>(QStringLiteral("ECutoutFactor"));
}

PopupMenu *VekWndw::ECutoutMenu() const
{
    return Control<PopupMenu>(QStringLiteral("ECutoutMenu"));
}

GroupBox *VekWndw::EModifiersGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("EModifiersGroupBox"));
}

Label *VekWndw::StaticText41() const
{
    return Control<Label>(QStringLiteral("StaticText41"));
}

Label *VekWndw::EMiscFactor() const
{
    return Control<Label>(QStringLiteral("EMiscFactor"));
}

PopupMenu *VekWndw::EMiscMenu() const
{
    return Control<PopupMenu>(QStringLiteral("EMiscMenu"));
}

Label *VekWndw::StaticText61() const
{
    return Control<Label>(QStringLiteral("StaticText61"));
}

PopupMenu *VekWndw::EConeMenu() const
{
    return Control<PopupMenu>(QStringLiteral("EConeMenu"));
}

// PBlockThickArrows is declared here, far from its field PBlockThickness; order in this file does
// not matter to either lookup.
UpDownArrows *VekWndw::PBlockThickArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PBlockThickArrows"));
}

// LinacMenu is the only popup menu here without a P, E or field prefix, so search by this exact
// string when tracing it.
PopupMenu *VekWndw::LinacMenu() const
{
    return Control<PopupMenu>(QStringLiteral("LinacMenu"));
}

Label *VekWndw::StaticText82() const
{
    return Control<Label>(QStringLiteral("StaticText82"));
}

GroupBox *VekWndw::SetupGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("SetupGroupBox"));
}

// PSADBtn and PSSDBtn are both RadioButton lookups; any mutual exclusion between them is not set
// up by these accessors.
RadioButton *VekWndw::PSADBtn() const
{
    return Control<RadioButton>(QStringLiteral("PSADBtn"));
}

RadioButton *VekWndw::PSSDBtn() const
{
    return Control<RadioButton>(QStringLiteral("PSSDBtn"));
}

// PSSDField pairs by name with PSSDArrows below; each call looks its own control up, so holding
// one pointer gives no access to the other.
TextField *VekWndw::PSSDField() const
{
    return Control<TextField>(QStringLiteral("PSSDField"));
}

UpDownArrows *VekWndw::PSSDArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PSSDArrows"));
}

GroupBox *VekWndw::FSGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("FSGroupBox"));
}

// PSymBtn and PAsymBtn are fetched the same way as the setup radio buttons and, like them, each
// call is an independent lookup.
RadioButton *VekWndw::PSymBtn() const
{
    return Control<RadioButton>(QStringLiteral("PSymBtn"));
}

RadioButton *VekWndw::PAsymBtn() const
{
    return Control<RadioButton>(QStringLiteral("PAsymBtn"));
}

// Another CheckBox; the returned pointer exposes checked state through CheckBox and not through
// RadioButton.
CheckBox *VekWndw::PFieldLock() const
{
    return Control<CheckBox>(QStringLiteral("PFieldLock"));
}

// The four name labels PX1Name, PX2Name, PY2Name and PY1Name are declared out of numeric order;
// this has no effect, since each fetch stands alone.
Label *VekWndw::PX1Name() const
{
    return Control<Label>(QStringLiteral("PX1Name"));
}

Label *VekWndw::PX2Name() const
{
    return Control<Label>(QStringLiteral("PX2Name"));
}

Label *VekWndw::PY2Name() const
{
    return Control<Label>(QStringLiteral("PY2Name"));
}

Label *VekWndw::PY1Name() const
{
    return Control<Label>(QStringLiteral("PY1Name"));
}

Label *VekWndw::EqSqr() const
{
    return Control<Label>(QStringLiteral("EqSqr"));
}

// PX1, PX2, PY1 and PY2 are TextField lookups whose labels and steppers come from their own
// accessors, so updating one edge touches up to three separate lookups.
TextField *VekWndw::PX1() const
{
    return Control<TextField>(QStringLiteral("PX1"));
}

TextField *VekWndw::PX2() const
{
    return Control<TextField>(QStringLiteral("PX2"));
}

TextField *VekWndw::PY1() const
{
    return Control<TextField>(QStringLiteral("PY1"));
}

TextField *VekWndw::PY2() const
{
    return Control<TextField>(QStringLiteral("PY2"));
}

// The stepper literals PFSX1arrows through PFSY2arrows keep a lower-case "arrows", unlike
// PGantryArrows or PSSDArrows; the literal must keep that exact spelling.
UpDownArrows *VekWndw::PFSX1arrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PFSX1arrows"));
}

UpDownArrows *VekWndw::PFSX2arrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PFSX2arrows"));
}

UpDownArrows *VekWndw::PFSY1arrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PFSY1arrows"));
}

UpDownArrows *VekWndw::PFSY2arrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PFSY2arrows"));
}

GroupBox *VekWndw::FSatGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("FSatGroupBox"));
}

// PFSatIsoBtn, PFSatSSDBtn and PFSatDistBtn are three RadioButton lookups; nothing here enforces
// that just one is selected.
RadioButton *VekWndw::PFSatIsoBtn() const
{
    return Control<RadioButton>(QStringLiteral("PFSatIsoBtn"));
}

RadioButton *VekWndw::PFSatSSDBtn() const
{
    return Control<RadioButton>(QStringLiteral("PFSatSSDBtn"));
}

RadioButton *VekWndw::PFSatDistBtn() const
{
    return Control<RadioButton>(QStringLiteral("PFSatDistBtn"));
}

// EqSqr1 and EqSqr are distinct Label names; the trailing 1 is part of the literal.
Label *VekWndw::EqSqr1() const
{
    return Control<Label>(QStringLiteral("EqSqr1"));
}

// PFSatDistField pairs by name with PFSatDistArrows below, fetched as TextField and UpDownArrows
// respectively.
TextField *VekWndw::PFSatDistField() const
{
    return Control<TextField>(QStringLiteral("PFSatDistField"));
}

UpDownArrows *VekWndw::PFSatDistArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PFSatDistArrows"));
}

GroupBox *VekWndw::PAnglesGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("PAnglesGroupBox"));
}

Label *VekWndw::StaticText19() const
{
    return Control<Label>(QStringLiteral("StaticText19"));
}

Label *VekWndw::StaticText74() const
{
    return Control<Label>(QStringLiteral("StaticText74"));
}

Label *VekWndw::StaticText75() const
{
    return Control<Label>(QStringLiteral("StaticText75"));
}

BevelButton *VekWndw::PAnglesInitBtn() const
{
    return Control<BevelButton>(QStringLiteral("PAnglesInitBtn"));
}

// Gantry, collimator and table each have a TextField here and an UpDownArrows stepper below under
// matching names, each found by its own lookup.
TextField *VekWndw::PGantryField() const
{
    return Control<TextField>(QStringLiteral("PGantryField"));
}

TextField *VekWndw::PCollimatorField() const
{
    return Control<TextField>(QStringLiteral("PCollimatorField"));
}

TextField *VekWndw::PTableField() const
{
    return Control<TextField>(QStringLiteral("PTableField"));
}

UpDownArrows *VekWndw::PGantryArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PGantryArrows"));
}

UpDownArrows *VekWndw::PCollimatorArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PCollimatorArrows"));
}

UpDownArrows *VekWndw::PTableArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PTableArrows"));
}

Label *VekWndw::PSAD() const
{
    return Control<Label>(QStringLiteral("PSAD"));
}

Label *VekWndw::StaticText8() const
{
    return Control<Label>(QStringLiteral("StaticText8"));
}

// Co60DoseRate and Co60Label are plain Label lookups; the digits are part of the name and carry no
// meaning in this accessor.
Label *VekWndw::Co60DoseRate() const
{
    return Control<Label>(QStringLiteral("Co60DoseRate"));
}

Label *VekWndw::Co60Label() const
{
    return Control<Label>(QStringLiteral("Co60Label"));
}

// Numbered group boxes such as GroupBox1 through GroupBox4 are distinguished only by the digit in
// the literal.
GroupBox *VekWndw::GroupBox1() const
{
    return Control<GroupBox>(QStringLiteral("GroupBox1"));
}

Label *VekWndw::PRateFactor() const
{
    return Control<Label>(QStringLiteral("PRateFactor"));
}

PopupMenu *VekWndw::PRateMenu() const
{
    return Control<PopupMenu>(QStringLiteral("PRateMenu"));
}

Label *VekWndw::StaticText54() const
{
    return Control<Label>(QStringLiteral("StaticText54"));
}

Label *VekWndw::PUserFactorLabel() const
{
    return Control<Label>(QStringLiteral("PUserFactorLabel"));
}

TextField *VekWndw::PUserFactorField() const
{
    return Control<TextField>(QStringLiteral("PUserFactorField"));
}

// The stepper beside PUserFactorField is named PUDFArrows, not after the field, so trace it by
// this literal and not by the field's name.
UpDownArrows *VekWndw::PUDFArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PUDFArrows"));
}

GroupBox *VekWndw::GroupBox4() const
{
    return Control<GroupBox>(QStringLiteral("GroupBox4"));
}

// PBolus is a TextField whose stepper PBolusArrows follows; StaticText71 sits between them in this
// file without being linked to either.
TextField *VekWndw::PBolus() const
{
    return Control<TextField>(QStringLiteral("PBolus"));
}

Label *VekWndw::StaticText71() const
{
    return Control<Label>(QStringLiteral("StaticText71"));
}

UpDownArrows *VekWndw::PBolusArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("PBolusArrows"));
}

PopupMenu *VekWndw::POrientationMenu() const
{
    return Control<PopupMenu>(QStringLiteral("POrientationMenu"));
}

Label *VekWndw::StaticText83() const
{
    return Control<Label>(QStringLiteral("StaticText83"));
}

Canvas *VekWndw::PEnergyPicture() const
{
    return Control<Canvas>(QStringLiteral("PEnergyPicture"));
}

// EVirtualSAD and EVirtualSADLabel are both Label lookups; the Label suffix is only part of the
// name.
Label *VekWndw::EVirtualSAD() const
{
    return Control<Label>(QStringLiteral("EVirtualSAD"));
}

Label *VekWndw::EVirtualSADLabel() const
{
    return Control<Label>(QStringLiteral("EVirtualSADLabel"));
}

GroupBox *VekWndw::GroupBox2() const
{
    return Control<GroupBox>(QStringLiteral("GroupBox2"));
}

Label *VekWndw::StaticText81() const
{
    return Control<Label>(QStringLiteral("StaticText81"));
}

BevelButton *VekWndw::PatientBtn() const
{
    return Control<BevelButton>(QStringLiteral("PatientBtn"));
}

Label *VekWndw::StaticText22() const
{
    return Control<Label>(QStringLiteral("StaticText22"));
}

Label *VekWndw::StaticText23() const
{
    return Control<Label>(QStringLiteral("StaticText23"));
}

// doctorPopup1, patientID, doctor and patientName start lower-case, unlike most names here; the
// literal keeps that case exactly.
PopupArrow *VekWndw::doctorPopup1() const
{
    return Control<PopupArrow>(QStringLiteral("doctorPopup1"));
}

TextField *VekWndw::patientID() const
{
    return Control<TextField>(QStringLiteral("patientID"));
}

TextField *VekWndw::doctor() const
{
    return Control<TextField>(QStringLiteral("doctor"));
}

TextField *VekWndw::patientName() const
{
    return Control<TextField>(QStringLiteral("patientName"));
}

// PatientPopupArrow and doctorPopup1 share the PopupArrow type but follow different naming
// patterns, so search by the exact literal.
PopupArrow *VekWndw::PatientPopupArrow() const
{
    return Control<PopupArrow>(QStringLiteral("PatientPopupArrow"));
}

// ProgressWheel1 is the only ProgressWheel fetched; the trailing 1 is part of its name.
ProgressWheel *VekWndw::ProgressWheel1() const
{
    return Control<ProgressWheel>(QStringLiteral("ProgressWheel1"));
}

GroupBox *VekWndw::GroupBox3() const
{
    return Control<GroupBox>(QStringLiteral("GroupBox3"));
}

BevelButton *VekWndw::LearnButton() const
{
    return Control<BevelButton>(QStringLiteral("LearnButton"));
}

// fieldMenu is a PopupMenu with a lower-case name, distinct from the FieldGroupBox lookup at the
// top of this file.
PopupMenu *VekWndw::fieldMenu() const
{
    return Control<PopupMenu>(QStringLiteral("fieldMenu"));
}

Label *VekWndw::StaticText1() const
{
    return Control<Label>(QStringLiteral("StaticText1"));
}

Label *VekWndw::StaticText2() const
{
    return Control<Label>(QStringLiteral("StaticText2"));
}

Canvas *VekWndw::LinacCanvas() const
{
    return Control<Canvas>(QStringLiteral("LinacCanvas"));
}

// FieldRxList is the only ListBox accessor; callers reach its rows through the ListBox type.
ListBox *VekWndw::FieldRxList() const
{
    return Control<ListBox>(QStringLiteral("FieldRxList"));
}

PopupArrow *VekWndw::fieldLabelPopup1() const
{
    return Control<PopupArrow>(QStringLiteral("fieldLabelPopup1"));
}

TextField *VekWndw::fieldName() const
{
    return Control<TextField>(QStringLiteral("fieldName"));
}

TextField *VekWndw::RxTPSMU() const
{
    return Control<TextField>(QStringLiteral("RxTPSMU"));
}

GroupBox *VekWndw::RxResultGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("RxResultGroupBox"));
}

Canvas *VekWndw::RxResultCanvas() const
{
    return Control<Canvas>(QStringLiteral("RxResultCanvas"));
}

GroupBox *VekWndw::RxOnTheGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("RxOnTheGroupBox"));
}

// RxCentralRayBtn and RxOffAxisBtn are RadioButton lookups; exclusivity between them is not
// handled here.
RadioButton *VekWndw::RxCentralRayBtn() const
{
    return Control<RadioButton>(QStringLiteral("RxCentralRayBtn"));
}

RadioButton *VekWndw::RxOffAxisBtn() const
{
    return Control<RadioButton>(QStringLiteral("RxOffAxisBtn"));
}

Label *VekWndw::RxStaticText19() const
{
    return Control<Label>(QStringLiteral("RxStaticText19"));
}

Label *VekWndw::RxStaticText21() const
{
    return Control<Label>(QStringLiteral("RxStaticText21"));
}

// RxOffAxisX and RxOffAxisY each have a stepper named with a capital Arrows suffix, unlike the
// lower-case field-size steppers.
TextField *VekWndw::RxOffAxisX() const
{
    return Control<TextField>(QStringLiteral("RxOffAxisX"));
}

TextField *VekWndw::RxOffAxisY() const
{
    return Control<TextField>(QStringLiteral("RxOffAxisY"));
}

UpDownArrows *VekWndw::RxOffAxisXArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("RxOffAxisXArrows"));
}

UpDownArrows *VekWndw::RxOffAxisYArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("RxOffAxisYArrows"));
}

GroupBox *VekWndw::RxAtGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("RxAtGroupBox"));
}

RadioButton *VekWndw::RxDepthBtn() const
{
    return Control<RadioButton>(QStringLiteral("RxDepthBtn"));
}

RadioButton *VekWndw::RxDmaxBtn() const
{
    return Control<RadioButton>(QStringLiteral("RxDmaxBtn"));
}

Label *VekWndw::RxDmax() const
{
    return Control<Label>(QStringLiteral("RxDmax"));
}

// RxStaticText19, RxStaticText191 and RxStaticText1911 are three separate literals; a mistyped
// digit still compiles and returns a different label.
Label *VekWndw::RxStaticText1911() const
{
    return Control<Label>(QStringLiteral("RxStaticText1911"));
}

TextField *VekWndw::RxPhysDepth() const
{
    return Control<TextField>(QStringLiteral("RxPhysDepth"));
}

UpDownArrows *VekWndw::RxPhysDepthArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("RxPhysDepthArrows"));
}

// A CheckBox despite the Btn suffix, like PEqFieldBtn and TPSEnableBtn.
CheckBox *VekWndw::RxDepthSyncBtn() const
{
    return Control<CheckBox>(QStringLiteral("RxDepthSyncBtn"));
}

// RxCalcDepthArrows is declared before its field RxCalcDepth; order here has no effect on either
// lookup.
UpDownArrows *VekWndw::RxCalcDepthArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("RxCalcDepthArrows"));
}

Label *VekWndw::RxStaticText191() const
{
    return Control<Label>(QStringLiteral("RxStaticText191"));
}

TextField *VekWndw::RxCalcDepth() const
{
    return Control<TextField>(QStringLiteral("RxCalcDepth"));
}

GroupBox *VekWndw::RxPrescribeGroupBox() const
{
    return Control<GroupBox>(QStringLiteral("RxPrescribeGroupBox"));
}

CheckBox *VekWndw::RxIsodoseBtn() const
{
    return Control<CheckBox>(QStringLiteral("RxIsodoseBtn"));
}

Label *VekWndw::RxStaticText8() const
{
    return Control<Label>(QStringLiteral("RxStaticText8"));
}

Label *VekWndw::RxStaticText17() const
{
    return Control<Label>(QStringLiteral("RxStaticText17"));
}

Label *VekWndw::RxStaticText20() const
{
    return Control<Label>(QStringLiteral("RxStaticText20"));
}

TextField *VekWndw::RxIsodose() const
{
    return Control<TextField>(QStringLiteral("RxIsodose"));
}

// RxDoseArrows and RxIsodoseArrows come before RxDose; each is found by its own name, not by
// position.
UpDownArrows *VekWndw::RxDoseArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("RxDoseArrows"));
}

UpDownArrows *VekWndw::RxIsodoseArrows() const
{
    return Control<UpDownArrows>(QStringLiteral("RxIsodoseArrows"));
}

TextField *VekWndw::RxDose() const
{
    return Control<TextField>(QStringLiteral("RxDose"));
}

CheckBox *VekWndw::TPSEnableBtn() const
{
    return Control<CheckBox>(QStringLiteral("TPSEnableBtn"));
}

// The push buttons from HelpButton through PDDBtn are typed PushButton, unlike the BevelButton
// controls fetched earlier.
PushButton *VekWndw::HelpButton() const
{
    return Control<PushButton>(QStringLiteral("HelpButton"));
}

PushButton *VekWndw::OpenButton() const
{
    return Control<PushButton>(QStringLiteral("OpenButton"));
}

PushButton *VekWndw::SaveButton() const
{
    return Control<PushButton>(QStringLiteral("SaveButton"));
}

PushButton *VekWndw::PrintButton() const
{
    return Control<PushButton>(QStringLiteral("PrintButton"));
}

PushButton *VekWndw::PrintAllBtn() const
{
    return Control<PushButton>(QStringLiteral("PrintAllBtn"));
}

PushButton *VekWndw::PageSetupButton() const
{
    return Control<PushButton>(QStringLiteral("PageSetupButton"));
}

PushButton *VekWndw::PreviewBtn() const
{
    return Control<PushButton>(QStringLiteral("PreviewBtn"));
}

PushButton *VekWndw::PDDBtn() const
{
    return Control<PushButton>(QStringLiteral("PDDBtn"));
}

// The only type that is not a kit control: Control is instantiated with QTimer, so this lookup is
// not limited to visible controls, and callers start or stop the timer through QTimer's own
// interface.
QTimer *VekWndw::FieldSizeTimer() const
{
    return Control<QTimer>(QStringLiteral("FieldSizeTimer"));
}
