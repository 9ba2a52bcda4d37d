#pragma once

#include "ui/main/FormBuilder.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QTimer;
class BevelButton;
class Canvas;
class CheckBox;
class GroupBox;
class Label;
class ListBox;
class PopupArrow;
class PopupMenu;
class ProgressWheel;
class PushButton;
class RadioButton;
class TabPanel;
class TextField;
class UpDownArrows;

// The main calculation window: a fixed 986 x 710 content area holding 182 controls and the
// 2-second field-size timer, built from one table of controls.
//
// Controls are reached only through the accessors, which look them up by name at every call.
// The window's own state is its nine user-edit flags; the controls' other flags are globals.
class VekWndw : public QMainWindow
{
    Q_OBJECT
public:
    // Width and height of the content area, pixels.
    static constexpr int kContentWidth = 986;
    static constexpr int kContentHeight = 710;

    VekWndw();

    // The one live main window, created (and shown) on the first request.
    static VekWndw *Instance();

    // ---- User-edit flags owned by the window ----
    bool patientNameDirty = false;
    bool PFSatDirty = false;
    bool EFSatDirty = false; // set by no control
    bool doctorNameDirty = false;
    bool fieldLabelPopupDirty = false;
    bool doctorPopupDirty = false;
    bool EDWAngleDirty = false;
    bool patientDisclosureDirty = false;
    bool tpsEnableDirty = false;

    // ---- Form builders ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    void _CreateControls4();
    void _CreateControls5();
    void _CreateControls6();
    // The rows of the form, in creation order, bound to this window's handlers.
    std::vector<ControlSpec> FormTable();

    // The widget in which window coordinates are measured.
    QWidget *Content() const { return m_content; }
    // The control registered under `name`, or null.
    QObject *FindControl(const QString &name) const { return m_registry.value(name); }
    int ControlCount() const { return int(m_registry.size()); }

    // Makes columns 3 and 4 of the field list check-box columns, sets its column widths and
    // fills it with 16 rows numbered "1" to "16".
    void InitFieldRxList();

    // ---- Control accessors, in creation order ----
    GroupBox *FieldGroupBox() const;
    TabPanel *ModalityTabPanel() const;
    PopupMenu *PEnergyMenu() const;
    Label *StaticText36() const;
    Label *StaticText62() const;
    PopupMenu *EEnergyMenu() const;
    GroupBox *ModifiersGroupBox() const;
    PopupMenu *PWedgeMenu() const;
    PopupMenu *PDynamicMenu() const;
    PopupMenu *PTraysMenu() const;
    PopupMenu *PMiscMenu() const;
    Label *PWedgeFactor() const;
    Label *PMaxW() const;
    Label *PMaxL() const;
    Label *PDynamicFactor() const;
    Label *PTrayFactor() const;
    Label *PMiscFactor() const;
    Label *DMaxL() const;
    Label *DMaxW() const;
    Label *StaticText4() const;
    Label *StaticText53() const;
    Label *StaticText57() const;
    Label *StaticText58() const;
    Label *StaticText59() const;
    Label *StaticText60() const;
    PopupMenu *PWedgeOrientationMenu() const;
    Canvas *PTrayPicture() const;
    Canvas *PMiscPicture() const;
    PopupMenu *PEDWAngleMenu() const;
    GroupBox *BlockGroupBox() const;
    PopupMenu *PBlocksMenu() const;
    TextField *PBlockThickness() const;
    Label *PBlockTrans() const;
    Label *PPctBlockTxt() const;
    BevelButton *PBlockShapeBtn() const;
    CheckBox *PEqFieldBtn() const;
    Label *StaticText12() const;
    Label *StaticText13() const;
    Label *StaticText16() const;
    Canvas *PBlockCanvas() const;
    Label *PBlockEffField() const;
    Canvas *EGraphCanvas() const;
    GroupBox *EBlocksGroupBox() const;
    Label *EPctBlockTxt() const;
    BevelButton *EBlockShapeBtn() const;
    Canvas *EBlockCanvas() const;
    Label *StaticText70() const;
    Label *StaticText67() const;
    Label *StaticText69() const;
    Label *ReqField() const;
    Label *ECutoutFactor() const;
    PopupMenu *ECutoutMenu() const;
    GroupBox *EModifiersGroupBox() const;
    Label *StaticText41() const;
    Label *EMiscFactor() const;
    PopupMenu *EMiscMenu() const;
    Label *StaticText61() const;
    PopupMenu *EConeMenu() const;
    UpDownArrows *PBlockThickArrows() const;
    PopupMenu *LinacMenu() const;
    Label *StaticText82() const;
    GroupBox *SetupGroupBox() const;
    RadioButton *PSADBtn() const;
    RadioButton *PSSDBtn() const;
    TextField *PSSDField() const;
    UpDownArrows *PSSDArrows() const;
    GroupBox *FSGroupBox() const;
    RadioButton *PSymBtn() const;
    RadioButton *PAsymBtn() const;
    CheckBox *PFieldLock() const;
    Label *PX1Name() const;
    Label *PX2Name() const;
    Label *PY2Name() const;
    Label *PY1Name() const;
    Label *EqSqr() const;
    TextField *PX1() const;
    TextField *PX2() const;
    TextField *PY1() const;
    TextField *PY2() const;
    UpDownArrows *PFSX1arrows() const;
    UpDownArrows *PFSX2arrows() const;
    UpDownArrows *PFSY1arrows() const;
    UpDownArrows *PFSY2arrows() const;
    GroupBox *FSatGroupBox() const;
    RadioButton *PFSatIsoBtn() const;
    RadioButton *PFSatSSDBtn() const;
    RadioButton *PFSatDistBtn() const;
    Label *EqSqr1() const;
    TextField *PFSatDistField() const;
    UpDownArrows *PFSatDistArrows() const;
    GroupBox *PAnglesGroupBox() const;
    Label *StaticText19() const;
    Label *StaticText74() const;
    Label *StaticText75() const;
    BevelButton *PAnglesInitBtn() const;
    TextField *PGantryField() const;
    TextField *PCollimatorField() const;
    TextField *PTableField() const;
    UpDownArrows *PGantryArrows() const;
    UpDownArrows *PCollimatorArrows() const;
    UpDownArrows *PTableArrows() const;
    Label *PSAD() const;
    Label *StaticText8() const;
    Label *Co60DoseRate() const;
    Label *Co60Label() const;
    GroupBox *GroupBox1() const;
    Label *PRateFactor() const;
    PopupMenu *PRateMenu() const;
    Label *StaticText54() const;
    Label *PUserFactorLabel() const;
    TextField *PUserFactorField() const;
    UpDownArrows *PUDFArrows() const;
    GroupBox *GroupBox4() const;
    TextField *PBolus() const;
    Label *StaticText71() const;
    UpDownArrows *PBolusArrows() const;
    PopupMenu *POrientationMenu() const;
    Label *StaticText83() const;
    Canvas *PEnergyPicture() const;
    Label *EVirtualSAD() const;
    Label *EVirtualSADLabel() const;
    GroupBox *GroupBox2() const;
    Label *StaticText81() const;
    BevelButton *PatientBtn() const;
    Label *StaticText22() const;
    Label *StaticText23() const;
    PopupArrow *doctorPopup1() const;
    TextField *patientID() const;
    TextField *doctor() const;
    TextField *patientName() const;
    PopupArrow *PatientPopupArrow() const;
    ProgressWheel *ProgressWheel1() const;
    GroupBox *GroupBox3() const;
    BevelButton *LearnButton() const;
    PopupMenu *fieldMenu() const;
    Label *StaticText1() const;
    Label *StaticText2() const;
    Canvas *LinacCanvas() const;
    ListBox *FieldRxList() const;
    PopupArrow *fieldLabelPopup1() const;
    TextField *fieldName() const;
    TextField *RxTPSMU() const;
    GroupBox *RxResultGroupBox() const;
    Canvas *RxResultCanvas() const;
    GroupBox *RxOnTheGroupBox() const;
    RadioButton *RxCentralRayBtn() const;
    RadioButton *RxOffAxisBtn() const;
    Label *RxStaticText19() const;
    Label *RxStaticText21() const;
    TextField *RxOffAxisX() const;
    TextField *RxOffAxisY() const;
    UpDownArrows *RxOffAxisXArrows() const;
    UpDownArrows *RxOffAxisYArrows() const;
    GroupBox *RxAtGroupBox() const;
    RadioButton *RxDepthBtn() const;
    RadioButton *RxDmaxBtn() const;
    Label *RxDmax() const;
    Label *RxStaticText1911() const;
    TextField *RxPhysDepth() const;
    UpDownArrows *RxPhysDepthArrows() const;
    CheckBox *RxDepthSyncBtn() const;
    UpDownArrows *RxCalcDepthArrows() const;
    Label *RxStaticText191() const;
    TextField *RxCalcDepth() const;
    GroupBox *RxPrescribeGroupBox() const;
    CheckBox *RxIsodoseBtn() const;
    Label *RxStaticText8() const;
    Label *RxStaticText17() const;
    Label *RxStaticText20() const;
    TextField *RxIsodose() const;
    UpDownArrows *RxDoseArrows() const;
    UpDownArrows *RxIsodoseArrows() const;
    TextField *RxDose() const;
    CheckBox *TPSEnableBtn() const;
    PushButton *HelpButton() const;
    PushButton *OpenButton() const;
    PushButton *SaveButton() const;
    PushButton *PrintButton() const;
    PushButton *PrintAllBtn() const;
    PushButton *PageSetupButton() const;
    PushButton *PreviewBtn() const;
    PushButton *PDDBtn() const;
    QTimer *FieldSizeTimer() const;

    // ---- Control event handlers ----
    bool ModalityTabPanel_MouseDown(TabPanel *control, int32_t x, int32_t y);
    void ModalityTabPanel_Change(TabPanel *control);
    bool PEnergyMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PEnergyMenu_Change(PopupMenu *control);
    bool EEnergyMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void EEnergyMenu_Change(PopupMenu *control);
    bool PWedgeMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PWedgeMenu_Change(PopupMenu *control);
    bool PDynamicMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PDynamicMenu_Change(PopupMenu *control);
    bool PTraysMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PTraysMenu_Change(PopupMenu *control);
    bool PMiscMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PMiscMenu_Change(PopupMenu *control);
    bool PWedgeOrientationMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PWedgeOrientationMenu_Change(PopupMenu *control);
    void PWedgeOrientationMenu_Open(PopupMenu *control);
    void PTrayPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void PMiscPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool PEDWAngleMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PEDWAngleMenu_Change(PopupMenu *control);
    void PEDWAngleMenu_Open(PopupMenu *control);
    bool PBlocksMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PBlocksMenu_Change(PopupMenu *control);
    bool PBlockThickness_MouseDown(TextField *control, int32_t x, int32_t y);
    bool PBlockThickness_KeyDown(TextField *control, const QString &key);
    void PBlockThickness_TextChange(TextField *control);
    void PBlockShapeBtn_Action(BevelButton *control);
    bool PBlockShapeBtn_MouseDown(BevelButton *control, int32_t x, int32_t y);
    bool PEqFieldBtn_MouseDown(CheckBox *control, int32_t x, int32_t y);
    void PEqFieldBtn_Action(CheckBox *control);
    bool PBlockCanvas_MouseDown(Canvas *control, int32_t x, int32_t y);
    void PBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void EGraphCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool EGraphCanvas_MouseDown(Canvas *control, int32_t x, int32_t y);
    void EBlockShapeBtn_Action(BevelButton *control);
    bool EBlockShapeBtn_MouseDown(BevelButton *control, int32_t x, int32_t y);
    void EBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool ECutoutMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void ECutoutMenu_Change(PopupMenu *control);
    bool EMiscMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void EMiscMenu_Change(PopupMenu *control);
    bool EConeMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void EConeMenu_Change(PopupMenu *control);
    void PBlockThickArrows_Down(UpDownArrows *control);
    void PBlockThickArrows_Up(UpDownArrows *control);
    bool LinacMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void LinacMenu_Change(PopupMenu *control);
    bool PSADBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PSADBtn_Action(RadioButton *control);
    bool PSSDBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PSSDBtn_Action(RadioButton *control);
    bool PSSDField_MouseDown(TextField *control, int32_t x, int32_t y);
    bool PSSDField_KeyDown(TextField *control, const QString &key);
    void PSSDField_TextChange(TextField *control);
    void PSSDArrows_Down(UpDownArrows *control);
    void PSSDArrows_Up(UpDownArrows *control);
    bool PSymBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PSymBtn_Action(RadioButton *control);
    bool PAsymBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PAsymBtn_Action(RadioButton *control);
    bool PFieldLock_MouseDown(CheckBox *control, int32_t x, int32_t y);
    void PFieldLock_Action(CheckBox *control);
    bool PX1_MouseDown(TextField *control, int32_t x, int32_t y);
    bool PX1_KeyDown(TextField *control, const QString &key);
    void PX1_TextChange(TextField *control);
    bool PX2_MouseDown(TextField *control, int32_t x, int32_t y);
    bool PX2_KeyDown(TextField *control, const QString &key);
    void PX2_TextChange(TextField *control);
    bool PY1_MouseDown(TextField *control, int32_t x, int32_t y);
    bool PY1_KeyDown(TextField *control, const QString &key);
    void PY1_TextChange(TextField *control);
    bool PY2_KeyDown(TextField *control, const QString &key);
    bool PY2_MouseDown(TextField *control, int32_t x, int32_t y);
    void PY2_TextChange(TextField *control);
    void PFSX1arrows_Down(UpDownArrows *control);
    void PFSX1arrows_Up(UpDownArrows *control);
    void PFSX2arrows_Up(UpDownArrows *control);
    void PFSX2arrows_Down(UpDownArrows *control);
    void PFSY1arrows_Down(UpDownArrows *control);
    void PFSY1arrows_Up(UpDownArrows *control);
    void PFSY2arrows_Down(UpDownArrows *control);
    void PFSY2arrows_Up(UpDownArrows *control);
    bool PFSatIsoBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PFSatIsoBtn_Action(RadioButton *control);
    bool PFSatSSDBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PFSatSSDBtn_Action(RadioButton *control);
    bool PFSatDistBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void PFSatDistBtn_Action(RadioButton *control);
    bool PFSatDistField_KeyDown(TextField *control, const QString &key);
    bool PFSatDistField_MouseDown(TextField *control, int32_t x, int32_t y);
    void PFSatDistField_TextChange(TextField *control);
    void PFSatDistArrows_Down(UpDownArrows *control);
    void PFSatDistArrows_Up(UpDownArrows *control);
    void PAnglesInitBtn_Action(BevelButton *control);
    bool PGantryField_KeyDown(TextField *control, const QString &key);
    bool PGantryField_MouseDown(TextField *control, int32_t x, int32_t y);
    void PGantryField_TextChange(TextField *control);
    bool PCollimatorField_KeyDown(TextField *control, const QString &key);
    bool PCollimatorField_MouseDown(TextField *control, int32_t x, int32_t y);
    void PCollimatorField_TextChange(TextField *control);
    bool PTableField_KeyDown(TextField *control, const QString &key);
    bool PTableField_MouseDown(TextField *control, int32_t x, int32_t y);
    void PTableField_TextChange(TextField *control);
    void PGantryArrows_Down(UpDownArrows *control);
    void PGantryArrows_Up(UpDownArrows *control);
    void PCollimatorArrows_Down(UpDownArrows *control);
    void PCollimatorArrows_Up(UpDownArrows *control);
    void PTableArrows_Down(UpDownArrows *control);
    void PTableArrows_Up(UpDownArrows *control);
    bool PRateMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PRateMenu_Change(PopupMenu *control);
    bool PUserFactorField_KeyDown(TextField *control, const QString &key);
    bool PUserFactorField_MouseDown(TextField *control, int32_t x, int32_t y);
    void PUserFactorField_TextChange(TextField *control);
    void PUDFArrows_Down(UpDownArrows *control);
    void PUDFArrows_Up(UpDownArrows *control);
    bool PBolus_KeyDown(TextField *control, const QString &key);
    bool PBolus_MouseDown(TextField *control, int32_t x, int32_t y);
    void PBolus_TextChange(TextField *control);
    void PBolusArrows_Down(UpDownArrows *control);
    void PBolusArrows_Up(UpDownArrows *control);
    void POrientationMenu_Change(PopupMenu *control);
    bool POrientationMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void PEnergyPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void PatientBtn_Action(BevelButton *control);
    bool doctorPopup1_MouseDown(PopupArrow *control, int32_t x, int32_t y);
    bool doctorPopup1_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool doctorPopup1_ConstructContextualMenu(PopupArrow *control, QMenu *base, int32_t x,
                                              int32_t y);
    void patientID_TextChange(TextField *control);
    bool doctor_KeyDown(TextField *control, const QString &key);
    bool doctor_MouseDown(TextField *control, int32_t x, int32_t y);
    void doctor_TextChange(TextField *control);
    void patientName_TextChange(TextField *control);
    bool patientName_KeyDown(TextField *control, const QString &key);
    bool patientName_MouseDown(TextField *control, int32_t x, int32_t y);
    bool PatientPopupArrow_ConstructContextualMenu(PopupArrow *control, QMenu *base, int32_t x,
                                                   int32_t y);
    bool PatientPopupArrow_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool PatientPopupArrow_MouseDown(PopupArrow *control, int32_t x, int32_t y);
    void PatientPopupArrow_MouseUp(PopupArrow *control, int32_t x, int32_t y);
    void PatientPopupArrow_MouseExit(PopupArrow *control);
    void LearnButton_Action(BevelButton *control);
    bool fieldMenu_MouseDown(PopupMenu *control, int32_t x, int32_t y);
    void fieldMenu_Change(PopupMenu *control);
    void fieldMenu_Open(PopupMenu *control);
    bool LinacCanvas_MouseDown(Canvas *control, int32_t x, int32_t y);
    void LinacCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void FieldRxList_Change(ListBox *control);
    bool FieldRxList_MouseDown(ListBox *control, int32_t x, int32_t y);
    void FieldRxList_CellAction(ListBox *control, int32_t row, int32_t column);
    bool FieldRxList_KeyDown(ListBox *control, const QString &key);
    bool FieldRxList_CellKeyDown(ListBox *control, int32_t row, int32_t column, const QString &key);
    bool FieldRxList_CellTextPaint(ListBox *control, QPainter &g, int32_t row, int32_t column,
                                   int32_t x, int32_t y);
    bool FieldRxList_CellBackgroundPaint(ListBox *control, QPainter &g, int32_t row,
                                         int32_t column);
    bool fieldLabelPopup1_MouseDown(PopupArrow *control, int32_t x, int32_t y);
    bool fieldLabelPopup1_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool fieldLabelPopup1_ConstructContextualMenu(PopupArrow *control, QMenu *base, int32_t x,
                                                  int32_t y);
    bool fieldName_KeyDown(TextField *control, const QString &key);
    bool fieldName_MouseDown(TextField *control, int32_t x, int32_t y);
    void fieldName_TextChange(TextField *control);
    bool RxTPSMU_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxTPSMU_KeyDown(TextField *control, const QString &key);
    void RxTPSMU_TextChange(TextField *control);
    void RxResultCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool RxCentralRayBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void RxCentralRayBtn_Action(RadioButton *control);
    bool RxOffAxisBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void RxOffAxisBtn_Action(RadioButton *control);
    bool RxOffAxisX_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxOffAxisX_KeyDown(TextField *control, const QString &key);
    void RxOffAxisX_TextChange(TextField *control);
    bool RxOffAxisY_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxOffAxisY_KeyDown(TextField *control, const QString &key);
    void RxOffAxisY_TextChange(TextField *control);
    void RxOffAxisXArrows_Down(UpDownArrows *control);
    void RxOffAxisXArrows_Up(UpDownArrows *control);
    void RxOffAxisYArrows_Down(UpDownArrows *control);
    void RxOffAxisYArrows_Up(UpDownArrows *control);
    bool RxDepthBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void RxDepthBtn_Action(RadioButton *control);
    bool RxDmaxBtn_MouseDown(RadioButton *control, int32_t x, int32_t y);
    void RxDmaxBtn_Action(RadioButton *control);
    bool RxPhysDepth_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxPhysDepth_KeyDown(TextField *control, const QString &key);
    void RxPhysDepth_TextChange(TextField *control);
    void RxPhysDepthArrows_Down(UpDownArrows *control);
    void RxPhysDepthArrows_Up(UpDownArrows *control);
    bool RxDepthSyncBtn_MouseDown(CheckBox *control, int32_t x, int32_t y);
    void RxDepthSyncBtn_Action(CheckBox *control);
    void RxCalcDepthArrows_Down(UpDownArrows *control);
    void RxCalcDepthArrows_Up(UpDownArrows *control);
    bool RxCalcDepth_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxCalcDepth_KeyDown(TextField *control, const QString &key);
    void RxCalcDepth_TextChange(TextField *control);
    bool RxIsodoseBtn_MouseDown(CheckBox *control, int32_t x, int32_t y);
    void RxIsodoseBtn_Action(CheckBox *control);
    bool RxIsodose_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxIsodose_KeyDown(TextField *control, const QString &key);
    void RxIsodose_TextChange(TextField *control);
    void RxDoseArrows_Down(UpDownArrows *control);
    void RxDoseArrows_Up(UpDownArrows *control);
    void RxIsodoseArrows_Down(UpDownArrows *control);
    void RxIsodoseArrows_Up(UpDownArrows *control);
    bool RxDose_MouseDown(TextField *control, int32_t x, int32_t y);
    bool RxDose_KeyDown(TextField *control, const QString &key);
    void RxDose_TextChange(TextField *control);
    void RxDose_GotFocus(TextField *control);
    void RxDose_LostFocus(TextField *control);
    bool TPSEnableBtn_MouseDown(CheckBox *control, int32_t x, int32_t y);
    void TPSEnableBtn_Action(CheckBox *control);
    void HelpButton_Action(PushButton *control);
    void OpenButton_Action(PushButton *control);
    void SaveButton_Action(PushButton *control);
    void PrintButton_Action(PushButton *control);
    void PrintAllBtn_Action(PushButton *control);
    void PageSetupButton_Action(PushButton *control);
    void PreviewBtn_Action(PushButton *control);
    void PDDBtn_Action(PushButton *control);
    void FieldSizeTimer_Action(QTimer *control);

protected:
    void showEvent(QShowEvent *event) override;

private:
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    void BuildSteps(int first, int last);
    void RunControlOpenEvents();

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    std::vector<ControlSpec> m_table;
    std::unique_ptr<FormBuilder> m_builder;
    bool m_opened = false;
};
