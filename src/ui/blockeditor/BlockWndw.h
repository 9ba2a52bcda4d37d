#pragma once

#include "blocks/BlockCanvasMapping.h"
#include "blocks/BlockGeometry.h"
#include "blocks/EditedField.h"
#include "document/LostKeys.h"
#include "ui/blockeditor/BlockWndwControls.h"
#include "ui/kit/FormBuilder.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

class BeamClass;
class DosePointClass;
class FieldClass;
class QPainter;
class QTimer;
class BevelButton;
class Canvas;
class CheckBox;
class GroupBox;
class Label;
class PopupMenu;
class PushButton;
class RadioButton;
class Slider;
class TextField;
class UpDownArrows;

// The block editor, "Blocks": a modal sheet over the main window in which the current field's
// block polygon, jaws, prescription point and dose points are edited on a 400 x 400 canvas.
//
// Each showing works on a deep copy of the current field (taken after a pending typed jaw was
// validated): every command of the editor changes only the copy, so Cancel, Escape and the
// close box leave the patient as it was, dirty flag included. OK writes back what the editor
// changed (ApplyEditedField) and passes the field through the edit door (MarkFieldEdited): the
// patient is marked changed, the field's raster, radii and dose matrix are out of date and its
// rules hold. Of the values the field's patient file did not give, OK settles only those the
// user set in the editor: the outline when it was drawn, read or edited, a dose point's value
// when it was typed or dragged; the others stay lost.
//
// The main window opens it with EditCurrentField. Controls are reached through accessors that
// look them up by name.
class BlockWndw : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 840;
    static constexpr int kContentHeight = 640;

    // Shows the editor on the current field over `parent` and waits until it is dismissed.
    // True when the user confirmed with OK and the field was changed; false after Cancel or
    // the close box, or when there is no current field or no beam selected (nothing shown).
    // When `parent` is the main window, its pending typed jaw is validated first and its
    // panels are refreshed after OK.
    static bool EditCurrentField(QWidget *parent);

    // The one shared editor, created hidden on first use.
    static BlockWndw *Instance();

    BlockWndw();

    // ---- Life cycle ----
    // Takes the copy of the current field and fills the controls; false (nothing taken)
    // without a current field or a selected beam.
    bool Open();
    // The copy being edited, null between showings.
    const std::shared_ptr<FieldClass> &WorkingField() const { return m_field; }
    // The patient's name and ID an accepted MLC import would write at OK.
    const EditedPatient &WorkingPatient() const { return m_patient; }
    // Writes the copy back into the field it was taken from (OK).
    void ApplyToCurrentField();

    // ---- Refresh ----
    // Shows the block panel: orientation labels, file group, equivalent-field buttons, shape
    // sizes, radii, zoom, editing buttons, areas. Writes nothing into the copy.
    void UpdateBlockStuff();
    void UpdateJawStuff();
    // Brings the copy's raster, prescription rays and (on request) dose-point rays up to date
    // with DrawField, composes the field picture into the cached image, fills the read-outs
    // and marks the preview out of date; the canvas's paint only copies the image. Never runs
    // inside a paint. `rasterise` false (a pointer move, entering or leaving the canvas, a
    // selection) recomposes only, unless the copy's raster or dose-point rays are out of date.
    void DrawBlockField(bool rasterise = true);
    // After a change of the copy: DrawBlockField.
    void Redraw();
    // The composed picture the canvas shows (null before the first drawing).
    const QImage &FieldPicture() const { return m_picture; }
    // The dose-point panel: the pop-up's rows from the copy's points with its selected row,
    // and the panel's fields from the selected point.
    void UpdateDosePointMenu();
    void UpdateDosePoints();
    // The canvas mapping for the copy's zoom and beam.
    BlockCanvasMapping Mapping() const;

    // ---- Handlers ----
    void StdBlock_Paint(Canvas *control, QPainter &g, const QRegion &areas, int number);
    bool StdBlock_MouseDown(Canvas *control, int32_t x, int32_t y, int number);
#define TARSEL_STD_HANDLERS(N)                                                                     \
    void StdBlock##N##_Paint(Canvas *c, QPainter &g, const QRegion &r)                             \
    {                                                                                              \
        StdBlock_Paint(c, g, r, N);                                                                \
    }                                                                                              \
    bool StdBlock##N##_MouseDown(Canvas *c, int32_t x, int32_t y)                                  \
    {                                                                                              \
        return StdBlock_MouseDown(c, x, y, N);                                                     \
    }
    TARSEL_STD_HANDLERS(1)
    TARSEL_STD_HANDLERS(2)
    TARSEL_STD_HANDLERS(3)
    TARSEL_STD_HANDLERS(4)
    TARSEL_STD_HANDLERS(5)
    TARSEL_STD_HANDLERS(6)
    TARSEL_STD_HANDLERS(7)
    TARSEL_STD_HANDLERS(8)
#undef TARSEL_STD_HANDLERS
    void OpenBvlBtn_Action(BevelButton *control);
    void SaveBvlBtn_Action(BevelButton *control);
    void BlockBtn_Action(RadioButton *control);
    void MLCBtn_Action(RadioButton *control);
    void MLCImportBtn_Action(CheckBox *control);
    void AddBtn_Action(BevelButton *control);
    void EditBtn_Action(BevelButton *control);
    void DeleteBtn_Action(BevelButton *control);
    void DragBtn_Action(BevelButton *control);
    void UndoBtn_Action(BevelButton *control);
    void ClearBtn_Action(BevelButton *control);
    void RotateBtn_Action(BevelButton *control);
    void MirrorHBtn_Action(BevelButton *control);
    void MirrorVBtn_Action(BevelButton *control);
    void RadiiBtn_Action(BevelButton *control);
    void HBBX1Btn_Action(BevelButton *control);
    void HBBX2Btn_Action(BevelButton *control);
    void HBBY2Btn_Action(BevelButton *control);
    void HBBY1Btn_Action(BevelButton *control);
    void CircleBtn_Action(BevelButton *control);
    void EllipseBtn_Action(BevelButton *control);
    void RectBtn_Action(BevelButton *control);
    void ovalX_TextChange(TextField *control);
    void OvalY_TextChange(TextField *control);
    void OvalXArrows_Down(UpDownArrows *control);
    void OvalXArrows_Up(UpDownArrows *control);
    void OvalYArrows_Down(UpDownArrows *control);
    void OvalYArrows_Up(UpDownArrows *control);
    void BlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool BlockCanvas_MouseDown(Canvas *control, int32_t x, int32_t y);
    void BlockCanvas_MouseDrag(Canvas *control, int32_t x, int32_t y);
    void BlockCanvas_MouseUp(Canvas *control, int32_t x, int32_t y);
    void BlockCanvas_MouseMove(Canvas *control, int32_t x, int32_t y);
    void BlockCanvas_MouseEnter(Canvas *control);
    void BlockCanvas_MouseExit(Canvas *control);
    void OKBtn_Action(PushButton *control);
    void CancelBtn_Action(PushButton *control);
    void Key1_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void Key2_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void Key3_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void Key4_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    void Timer1_Action(QTimer *control);
    void Timer2_Action(QTimer *control);
    void ZoomSlider_ValueChanged(Slider *control);
    void EffSqFieldMenu_Change(PopupMenu *control);
    void EffSqFieldMenu_Open(PopupMenu *control);
    void EqFieldGeomBtn_Action(RadioButton *control);
    void EqFieldScatterBtn_Action(RadioButton *control);
    void DPAddBtn_Action(BevelButton *control);
    void DPDeleteBtn_Action(BevelButton *control);
    void DPPopupMenu_Change(PopupMenu *control);
    void DPPopupMenu_Open(PopupMenu *control);
    void DPName_TextChange(TextField *control);
    void DPCalcDepth_TextChange(TextField *control);
    void DPSSD_TextChange(TextField *control);
    void DPX_TextChange(TextField *control);
    void DPY_TextChange(TextField *control);
    void DPPhysDepth_TextChange(TextField *control);
    void DPColor_Paint(Canvas *control, QPainter &g, const QRegion &areas);
    bool DPColor_MouseDown(Canvas *control, int32_t x, int32_t y);
    void DPPickBtn_Action(BevelButton *control);
    void DPRadiiBtn_Action(BevelButton *control);

    // ---- Accessors: one per entry of the control list ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    BLOCKWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

    QWidget *Content() const
    {
        return m_content;
    }
    QObject *FindControl(const QString &name) const
    {
        return m_registry.value(name);
    }
    const QStringList &UnboundEvents() const
    {
        return m_unbound;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    void CreateControls();
    std::vector<FormBinding> Bindings();
    JawFrame Jaws() const;
    void ModesOff();
    void ToggleMode(bool &mode);
    void TakeUndo();
    // A polygon command's end: `edit` names what it set and what it read (the copy's lost
    // values follow it, LostKeys::Apply), then refresh, radii flag, redraw.
    void AfterPolygonChange(const FieldEdit &edit);
    // After a press or a drag on the canvas: when the outline's points differ from `before`,
    // the points are made from the old ones.
    void NoteVertexEdit(const BlockSnapshot &before);
    void HalfBeam(HalfBeamSide side);
    void Simple(SimpleShape kind);
    void ApplyOvalText(TextField *control, bool isX);
    void StepOvalSize(bool isX, bool up);
    // Reads a block or MLC file into the copy; the copy changes only when the file is accepted.
    void ReadBlockFile(const QString &path);
    void ReadMLCFileInto(const QString &path);
    // The read-outs beside the canvas from the copy as it stands.
    void FillReadouts();
    // A typed number of the selected dose point: stored as typed, then the points' rays and
    // the picture are redone.
    void ApplyDosePointNumber(TextField *control, double DosePointClass::*member);
    void PickDosePointColour();
    void PaintKey(Canvas *control, QPainter &g, const QColor &swatch, const QString &caption);

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;

    std::shared_ptr<FieldClass> m_field; // the copy being edited
    std::weak_ptr<FieldClass> m_target;  // the field the copy was taken from
    std::shared_ptr<BeamClass> m_beam;   // the beam selected at the showing
    EditedPatient m_patient;
    BlockSnapshot m_undo;
    LostKeys m_undoLost; // the copy's lost values when m_undo was taken

    QImage m_picture;           // the composed field picture, as large as the canvas
    QImage m_transparentRaster; // the copy's raster with white transparent, per rasterising
    bool m_outOfMemory = false; // the picture could not be made: the canvas says so
};
