#pragma once

#include "document/PatientCommands.h"
#include "dosimetry/FieldResult.h"
#include "present/FieldListRow.h"
#include "present/GraphFrame.h"
#include "present/ResultView.h"
#include "ui/kit/FormBuilder.h"
#include "ui/main/ResultBoxLayout.h"
#include "ui/main/VekWndwControls.h"
#include "ui/main/VekWndwMenuItems.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BeamClass;
class BlockClass;
class FieldClass;
class FieldEdit;
class SetupClass;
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
// 2-second field-size timer, built from its form file.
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

    // ---- Form ----
    void Layout();
    // Builds the controls from the window's form file and binds the handlers.
    void CreateControls();
    // The user-edit flags the form file may name: the globals and the window's own nine.
    QHash<QString, bool *> FormFlags();

    // The widget in which window coordinates are measured.
    QWidget *Content() const { return m_content; }
    // The control registered under `name`, or null.
    QObject *FindControl(const QString &name) const { return m_registry.value(name); }
    int ControlCount() const { return int(m_registry.size()); }

    // Makes columns 3 and 4 of the field list check-box columns, sets its column widths and
    // fills it with 16 rows numbered "1" to "16".
    void InitFieldRxList();

    // ---- Life cycle ----
    // Fills every control from the current selection; runs once, when the window first shows.
    void Event_Open();
    // Reads the current selection again and applies what other windows changed meanwhile.
    void Event_Activate();
    // The title names the current patient's file (the program's name alone before the first save).
    void UpdateWindowTitle(const std::shared_ptr<SetupClass> &setup);

    // ---- Refresh methods of the field set-up panel: they fill controls, never the model ----
    void Init();
    void UpdateSetup();
    void UpdateWindow();
    void UpdateFieldSetup(const std::shared_ptr<SetupClass> &setup);
    void UpdateRadioButtons(const std::shared_ptr<SetupClass> &setup);
    void UpdateTextColors(const std::shared_ptr<SetupClass> &setup);
    void UpdateGraphs(const std::shared_ptr<SetupClass> &setup);
    void UpdateModifiers(const std::shared_ptr<SetupClass> &setup);
    void UpdateLinacMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateEnergyMenus(const std::shared_ptr<SetupClass> &setup);
    void UpdatePEnergyMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateEEnergyMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateLinacPicture(const std::shared_ptr<SetupClass> &setup, int32_t page);
    void UpdateEConeMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateFieldSize(const std::shared_ptr<SetupClass> &setup);
    void UpdateEqSqr(const std::shared_ptr<SetupClass> &setup);
    void UpdateFactors(const std::shared_ptr<SetupClass> &setup);
    void UpdatePRateMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateUserFactor(const std::shared_ptr<FieldClass> &field);
    void UpdateGantry(const std::shared_ptr<FieldClass> &field);
    void UpdateCollimator(const std::shared_ptr<FieldClass> &field);
    void UpdateTable(const std::shared_ptr<FieldClass> &field);
    // Restores the field's standard angles (the beam's, else the preferences') and refreshes.
    void InitAngles(const std::shared_ptr<FieldClass> &field);
    // The modifier menus and block controls of the page shown (run by UpdateModifiers).
    void UpdateModifierMenus(const std::shared_ptr<SetupClass> &setup);
    void UpdateTrayMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdatePMiscMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateWedgeMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateWedgeOrientations();
    // After the preferences changed: the wedge-orientation menu and the field list's jaw
    // headings follow the preferred names.
    void UpdatePreferences();
    void UpdateWedgeOrientationMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdatePEDWMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateBlocks(const std::shared_ptr<SetupClass> &setup);
    void UpdatePBlocksMenu(const std::shared_ptr<BlockClass> &block);
    void UpdateEqBlockedField(const std::shared_ptr<SetupClass> &setup);
    // The block's derived read-outs on both pages (blocked percentage, equivalent field,
    // transmission, the irregular-field box and whether it can be ticked), from the field as
    // the last calculation left it; run by every refresh that follows a change.
    void UpdateBlockReadouts(const std::shared_ptr<SetupClass> &setup);
    void UpdateEMiscMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateECutoutsMenu(const std::shared_ptr<SetupClass> &setup);
    // Applies the current field's chosen cutout to it: its cone (by whole name) and its shape as
    // the block. Part of the cutout edit; the cone's jaws follow by the field's rules.
    // True when the cutout's shape became the field's block.
    bool ApplyCutout(const std::shared_ptr<SetupClass> &setup);

    // ---- The one refresh ----
    // Fills every control of the window from the model and the current field's result (the one
    // place the MU is computed for the screen), calculated once first, and tells the open
    // secondary windows to refresh theirs. Every handler calls it after changing the model; it
    // writes nothing to the model.
    void RefreshFromModel();
    // Tells every box which field or patient it shows: the patient's name, ID and doctor show
    // the patient's opening, every other box the current field. A box that now shows another
    // forgets what was typed in it for the one before, so its undo never writes that here.
    void ShowBoxOwners(const std::shared_ptr<SetupClass> &setup);
    // Another field (or patient) has become current: a jaw typed into the field left is
    // validated for it, the unit's picture is drawn anew, then the refresh.
    void ShowCurrentField();

    // ---- Refresh methods of the patient and prescription panel ----
    void UpdateResult();
    // Draws the result of the last refresh; computes nothing.
    void DrawRxResult(QPainter &g, const std::shared_ptr<SetupClass> &setup);
    // The main line the result box shows ("MU = 300.8"), empty without a field, and whether
    // it is shown as valid (black) or not (red).
    QString ResultLine() const;
    bool ResultShownValid() const { return m_result.present && m_result.valid; }
    // Whether the field list shows the MU of its row `row` as valid (else red).
    bool ListRowShownValid(int32_t row) const
    {
        return row >= 0 && size_t(row) < m_rowValid.size() && m_rowValid[size_t(row)];
    }
    // How many field-list rows the refreshes have calculated so far (the others were kept).
    uint64_t FieldListCalculations() const { return m_rowCache.Calculations(); }
    // The line under the result: the first cause of an invalid MU, else a note about the last
    // change (a jaw held at the unit's limit); empty when there is nothing to say. The result's
    // tooltip lists every cause.
    QString ResultCauseLine() const { return m_result.cause; }
    // The texts the result box draws and where, the cause wrapped whole along the top.
    std::vector<ResultBoxText> ShownResultBox() const;
    // The calculation of the current field made by the last refresh (empty without one).
    const FieldResult &CurrentResult() const { return m_fieldResult; }
    void UpdateTPSMU(const std::shared_ptr<FieldClass> &field);
    void UpdateRxDepthSyncBtn(const std::shared_ptr<FieldClass> &field);
    // Part of ticking the planning-system comparison: asks whether the planning system's
    // calculation depth is the physical one and sets "C=P" from the answer; adds to `edit`
    // what the answer set and what it made it from.
    void AskTPSDepthMatch(const std::shared_ptr<FieldClass> &field, FieldEdit &edit);
    void UpdateFieldMenu(const std::shared_ptr<SetupClass> &setup);
    void UpdateRxCalcDepthMode(const std::shared_ptr<FieldClass> &field);
    // Validates a jaw typed and not yet validated, for the field it was typed in. Runs before
    // another field becomes current, and before a field is printed or saved.
    void FlushPendingJaw();

    // ---- Handlers of the field set-up panel ----
    void ModalityTabPanel_Change(TabPanel *control);
    void LinacMenu_Change(PopupMenu *control);
    void PEnergyMenu_Change(PopupMenu *control);
    void EEnergyMenu_Change(PopupMenu *control);
    void EConeMenu_Change(PopupMenu *control);
    void PSADBtn_Action(RadioButton *control);
    void PSSDBtn_Action(RadioButton *control);
    void PSSDField_TextChange(TextField *control);
    void PSSDArrows_Down(UpDownArrows *control);
    void PSSDArrows_Up(UpDownArrows *control);
    void PSymBtn_Action(RadioButton *control);
    void PAsymBtn_Action(RadioButton *control);
    void PFieldLock_Action(CheckBox *control);
    void PX1_TextChange(TextField *control);
    void PX2_TextChange(TextField *control);
    void PY1_TextChange(TextField *control);
    void PY2_TextChange(TextField *control);
    void PFSX1arrows_Down(UpDownArrows *control);
    void PFSX1arrows_Up(UpDownArrows *control);
    void PFSX2arrows_Down(UpDownArrows *control);
    void PFSX2arrows_Up(UpDownArrows *control);
    void PFSY1arrows_Down(UpDownArrows *control);
    void PFSY1arrows_Up(UpDownArrows *control);
    void PFSY2arrows_Down(UpDownArrows *control);
    void PFSY2arrows_Up(UpDownArrows *control);
    void FieldSizeTimer_Action(QTimer *control);
    void PFSatIsoBtn_Action(RadioButton *control);
    void PFSatSSDBtn_Action(RadioButton *control);
    void PFSatDistBtn_Action(RadioButton *control);
    void PFSatDistField_TextChange(TextField *control);
    void PFSatDistArrows_Down(UpDownArrows *control);
    void PFSatDistArrows_Up(UpDownArrows *control);
    void PRateMenu_Change(PopupMenu *control);
    void PUserFactorField_TextChange(TextField *control);
    void PUDFArrows_Down(UpDownArrows *control);
    void PUDFArrows_Up(UpDownArrows *control);
    void PBolus_TextChange(TextField *control);
    void PBolusArrows_Down(UpDownArrows *control);
    void PBolusArrows_Up(UpDownArrows *control);
    void PGantryField_TextChange(TextField *control);
    void PCollimatorField_TextChange(TextField *control);
    void PTableField_TextChange(TextField *control);
    void PGantryArrows_Down(UpDownArrows *control);
    void PGantryArrows_Up(UpDownArrows *control);
    void PCollimatorArrows_Down(UpDownArrows *control);
    void PCollimatorArrows_Up(UpDownArrows *control);
    void PTableArrows_Down(UpDownArrows *control);
    void PTableArrows_Up(UpDownArrows *control);
    void PAnglesInitBtn_Action(BevelButton *control);
    void POrientationMenu_Change(PopupMenu *control);
    void PWedgeMenu_Change(PopupMenu *control);
    void PDynamicMenu_Change(PopupMenu *control);
    void PTraysMenu_Change(PopupMenu *control);
    void PMiscMenu_Change(PopupMenu *control);
    void PWedgeOrientationMenu_Change(PopupMenu *control);
    void PWedgeOrientationMenu_Open(PopupMenu *control);
    void PEDWAngleMenu_Change(PopupMenu *control);
    void PEDWAngleMenu_Open(PopupMenu *control);
    void PTrayPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void PMiscPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void PEnergyPicture_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void PBlocksMenu_Change(PopupMenu *control);
    void PBlockThickness_TextChange(TextField *control);
    void PBlockThickArrows_Down(UpDownArrows *control);
    void PBlockThickArrows_Up(UpDownArrows *control);
    void PEqFieldBtn_Action(CheckBox *control);
    void PBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void EBlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void EMiscMenu_Change(PopupMenu *control);
    void ECutoutMenu_Change(PopupMenu *control);

    // ---- Handlers of the patient and prescription panel ----
    void RxResultCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void RxTPSMU_TextChange(TextField *control);
    void TPSEnableBtn_Action(CheckBox *control);
    void fieldMenu_Open(PopupMenu *control);
    void fieldMenu_Change(PopupMenu *control);
    void LinacCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void RxDose_TextChange(TextField *control);
    void RxDoseArrows_Down(UpDownArrows *control);
    void RxDoseArrows_Up(UpDownArrows *control);
    void RxIsodoseBtn_Action(CheckBox *control);
    void RxIsodose_TextChange(TextField *control);
    void RxIsodoseArrows_Down(UpDownArrows *control);
    void RxIsodoseArrows_Up(UpDownArrows *control);
    void RxDepthBtn_Action(RadioButton *control);
    void RxDmaxBtn_Action(RadioButton *control);
    void RxPhysDepth_TextChange(TextField *control);
    void RxPhysDepthArrows_Down(UpDownArrows *control);
    void RxPhysDepthArrows_Up(UpDownArrows *control);
    void RxCalcDepth_TextChange(TextField *control);
    void RxCalcDepthArrows_Down(UpDownArrows *control);
    void RxCalcDepthArrows_Up(UpDownArrows *control);
    void RxDepthSyncBtn_Action(CheckBox *control);

    // ---- Field list, prescription point, patient and staff fields, labels ----
    // Refills every row, each field calculated for its own row, and selects the current one.
    void UpdateFieldRxList(const std::shared_ptr<SetupClass> &setup);
    // The jaw names of the current beam as the headings of the four jaw columns.
    void UpdateFieldRxListHeadings();
    void FieldRxList_Change(ListBox *control);
    void FieldRxList_CellAction(ListBox *control, int32_t row, int32_t column);
    bool FieldRxList_CellTextPaint(ListBox *control, QPainter &g, int32_t row, int32_t column,
                                   int32_t x, int32_t y);
    bool FieldRxList_CellBackgroundPaint(ListBox *control, QPainter &g, int32_t row,
                                         int32_t column);
    void UpdateAxisMode(const std::shared_ptr<FieldClass> &field);
    void UpdateRxOffAxis(const std::shared_ptr<SetupClass> &setup);
    void RxCentralRayBtn_Action(RadioButton *control);
    void RxOffAxisBtn_Action(RadioButton *control);
    void RxOffAxisX_TextChange(TextField *control);
    void RxOffAxisY_TextChange(TextField *control);
    void RxOffAxisXArrows_Down(UpDownArrows *control);
    void RxOffAxisXArrows_Up(UpDownArrows *control);
    void RxOffAxisYArrows_Down(UpDownArrows *control);
    void RxOffAxisYArrows_Up(UpDownArrows *control);
    void UpdatePatientName(const std::shared_ptr<SetupClass> &setup);
    void UpdatePatientID(const std::shared_ptr<SetupClass> &setup);
    void UpdateDoctor(const std::shared_ptr<SetupClass> &setup);
    void UpdatePatient(const std::shared_ptr<SetupClass> &setup);
    void patientName_TextChange(TextField *control);
    void patientID_TextChange(TextField *control);
    void doctor_TextChange(TextField *control);
    bool doctorPopup1_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                              int32_t y);
    bool doctorPopup1_ContextualMenuAction(PopupArrow *control, QAction *item);
    bool PatientPopupArrow_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                                   int32_t y);
    bool PatientPopupArrow_ContextualMenuAction(PopupArrow *control, QAction *item);
    void PatientPopupArrow_MouseUp(PopupArrow *control, int32_t x, int32_t y);
    void PatientPopupArrow_MouseExit(PopupArrow *control);
    void fieldName_TextChange(TextField *control);
    bool fieldLabelPopup1_ConstructContextualMenu(PopupArrow *control, QMenu *menu, int32_t x,
                                                  int32_t y);
    bool fieldLabelPopup1_ContextualMenuAction(PopupArrow *control, QAction *item);
    void LearnButton_Action(BevelButton *control);

    // ---- Patient file and field commands ----
    // Each asks "Save changes to <name>?" first while the patient has unsaved changes; Cancel
    // or a failed save stops it. Open with an empty name shows the open dialog, otherwise it
    // opens that file of the patient folder. A save for a pending command (the quit's) names
    // that command in the answers of its question about lost values.
    void DoFileNew();
    void DoFileOpen(const QString &name);
    // Opens the file at a full path (a file handed over by the desktop).
    void DoFileOpenPath(const QString &path);
    bool DoFileSave(PendingCommand command = PendingCommand::None);
    bool DoFileSaveAs();
    // The window brought to a patient just opened or made: its fields' rules applied (a file
    // from elsewhere may hold an SSD or jaws its beam would not give), then the refresh, and
    // the patient window, if built, shows it (and drops a planning patient's lists taken into
    // the patient left). The unsaved flag is left as it is.
    void ShowCurrentPatient();
    void DoCopyField();
    void DoPasteField();
    void DoOpposeField();
    void DoClearField();
    void OpenButton_Action(PushButton *control);
    void SaveButton_Action(PushButton *control);
    // Registers the File and Edit menu commands of the patient and its fields, with their
    // enabling rules, and hooks the field list's clicks.
    void InstallPatientCommands();

    // ---- Command buttons ----
    void HelpButton_Action(PushButton *control);
    void PDDBtn_Action(PushButton *control);
    // The block panels' "Interactive editor" buttons: the block editor on the current field.
    void PBlockShapeBtn_Action(BevelButton *control);
    void EBlockShapeBtn_Action(BevelButton *control);
    void OpenBlockEditor(bool electron);

    // ---- Secondary windows ----
    // The electron page's depth-dose graph: its frame is computed by UpdateGraphs, the paint
    // replays it; a press shows the depth-dose window.
    void EGraphCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool EGraphCanvas_MouseDown(Canvas *control, int32_t x, int32_t y);
    // After each summary refresh: the gap calculator (created hidden on first use) and the
    // depth-dose window follow the model while they are visible.
    void RefreshSecondaryWindows();

    // ---- Menu-item accessors: one per entry of the window's menu-item list ----
#define TARSEL_MENU_ACCESSOR(Name) QAction *Name() const;
    VEKWNDW_MENU_ITEMS(TARSEL_MENU_ACCESSOR)
#undef TARSEL_MENU_ACCESSOR

    // ---- Control accessors: one per entry of the window's control list ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    VEKWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

    // The events the form lists that no handler is bound to yet, as "Control.Event".
    const QStringList &UnboundEvents() const
    {
        return m_unbound;
    }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    void RunControlOpenEvents();
    // Chains the keyboard focus through the controls in the order the user reads the window.
    void ApplyFocusOrder();

    // The binding of each control's events to this window's handlers, by control name.
    std::vector<FormBinding> Bindings();
    // The bindings of the field list, prescription point, patient, label and file controls.
    void AppendPatientPanelBindings(std::vector<FormBinding> &bindings);

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;
    bool m_opened = false;
    // The electron page's depth-dose graph as last computed.
    GraphFrame m_eGraphFrame;

    // The field a typed jaw awaiting validation belongs to (gFieldSizeChanged names the jaw).
    std::weak_ptr<FieldClass> m_pendingJawField;
    // Per field-list row: the shown MU is valid (drawn black) or not (drawn red).
    std::vector<bool> m_rowValid = std::vector<bool>(16, true);
    // Per field-list row, what its painting reads besides its texts (validity, the Print box,
    // the current field): a change repaints the row.
    std::vector<int> m_rowLook;
    // The field list's rows, calculated again only when their field or its data changed.
    FieldListRowCache m_rowCache;
    // Calculates the current field for the refresh.
    void CalculateCurrentField();
    // The current field's calculation made by the last refresh.
    FieldResult m_fieldResult;
    // What the result box shows: the last calculation of the refresh.
    ResultView m_result;
    // A note for the next refresh to show under the result (then cleared).
    QString m_notice;
    // Says under the result that the limits held a typed jaw at another value than typed.
    void NoteJawHeld(const FieldClass &field, const std::shared_ptr<BeamClass> &beam, int32_t jaw,
                     double typed);
    // An arrow step of a field value shown in a text field: the value moves by `step` (by
    // `controlStep` with the Control key; both signed by the direction), is held at the bound
    // of its direction, shown with `mask` and applied as if typed, so the stored value is the
    // shown one.
    void StepShownValue(UpDownArrows *arrows, double FieldClass::*value, double step,
                        double controlStep, double floor, double ceiling, TextField *field,
                        const char *mask, bool &flag, void (VekWndw::*apply)(TextField *));
    // The same step from the value `from` the text field shows, where that is not the stored
    // value (a prescription depth at Dmax shows the beam's Dmax).
    void StepShownValue(UpDownArrows *arrows, double from, double step, double controlStep,
                        double floor, double ceiling, TextField *field, const char *mask,
                        bool &flag, void (VekWndw::*apply)(TextField *));
    // The depth-mode buttons (0 from the skin, 1 at Dmax) and the two typed depths.
    void ApplyRxMode(RadioButton *control, int32_t mode);
    // One arrow step of the prescription point's off-axis position along X or Y.
    void StepRxOffAxis(UpDownArrows *control, bool xAxis, bool up);
    void ApplyTypedDepth(TextField *control, bool &flag, double FieldClass::*typed,
                         double FieldClass::*other, TextField *otherField);
    // Shared by the typed jaws and the timer.
    void ApplyTypedJaw(TextField *control, int32_t jaw, bool *flag);
    void StepJaw(int32_t jaw, double direction);
    void StepAngle(int32_t which, int32_t direction);
    void ApplyTypedAngle(int32_t which, bool *flag, TextField *control);
    // The wedge-name clash of the beam data is reported once per field and wedge name, after
    // the refresh that found it, never from inside the menu rebuild.
    void QueueWedgeClashWarning(const std::shared_ptr<FieldClass> &field);
    std::weak_ptr<FieldClass> m_clashWarnedField;
    QString m_clashWarnedName;
    // A block thumbnail: the field picture's square around the jaw opening.
    void PaintBlockThumbnail(Canvas *control, QPainter &g);

    // What a picture canvas showed when it was last marked for a repaint: the object its
    // picture is read from, the picture's name, the serial of the field picture it copies
    // (QImage::cacheKey, which moves with every write to the picture) and the part shown. A
    // refresh marks a canvas again only when this changed, so an edit that leaves a picture as
    // it was repaints nothing there, and one that changes it always does.
    struct CanvasLook
    {
        std::shared_ptr<const void> source;
        QString name;
        qint64 serial = 0;
        QRect part;
        bool operator==(const CanvasLook &) const = default;
    };
    // Marks `canvas` for a repaint when `look` differs from `shown`, which then holds it; a
    // look that cannot be known (none) always marks it.
    static void MarkWhenChanged(Canvas *canvas, CanvasLook &shown,
                                const std::optional<CanvasLook> &look);
    // The block thumbnail's look: the current field's picture and the part of it shown; none
    // while the picture is not up to date (the paint brings it up to date first).
    std::optional<CanvasLook> BlockThumbnailLook() const;
    // The look of the tray or miscellaneous picture of the beam's modifier i (none: -1).
    static CanvasLook ModifierPictureLook(const std::shared_ptr<BeamClass> &beam, int32_t i);
    CanvasLook m_energyPictureLook;
    CanvasLook m_trayPictureLook;
    CanvasLook m_miscPictureLook;
    CanvasLook m_photonBlockLook;
    CanvasLook m_electronBlockLook;
    // What the result box drew when it was last marked: its texts and colour.
    ResultView m_shownResult;
    bool m_resultShown = false;
    void StepBlockThickness(double step);
};
