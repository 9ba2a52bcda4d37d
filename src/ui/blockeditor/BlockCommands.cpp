// The block editor's commands on the copy of the field: the editing modes, undo, clear, flips
// and rotation, half-beam and simple shapes, the standard-shape library, block and MLC files,
// and the drawing canvas's press, drag, release and hover.

#include "beamdata/BeamAccessors.h"
#include "beamdata/FieldSizeFactors.h"
#include "blocks/BlockCanvasEditing.h"
#include "blocks/BlockFile.h"
#include "blocks/BlockReadouts.h"
#include "blocks/MLCFile.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/ConstantTables.h"
#include "core/EditFlags.h"
#include "core/ImportState.h"
#include "core/PatientState.h"
#include "document/BlockClass.h"
#include "document/DosePointClass.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "dosimetry/FieldMask.h"
#include "platform/AtomicFile.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "ui/blockeditor/BlockWndw.h"
#include "ui/blockeditor/MLCWndw.h"
#include "ui/commands/VekFileTypes.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"

#include <QFileInfo>
#include <QPainter>
#include <QPolygon>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Numbers 1 to 8 give the matching global shape table. Any other number gives an empty static
// vector, which the thumbnail paint draws as no polygon. The returned reference stays valid
// because every table outlives the call.
const std::vector<double> &StandardShape(int number)
{
    static const std::vector<double> none;
    switch (number) {
    case 1:
        return gStdBlock1;
    case 2:
        return gStdBlock2;
    case 3:
        return gStdBlock3;
    case 4:
        return gStdBlock4;
    case 5:
        return gStdBlock5;
    case 6:
        return gStdBlock6;
    case 7:
        return gStdBlock7;
    case 8:
        return gStdBlock8;
    default:
        return none;
    }
}

// A polygon from a file or a shape counts as drawn in the editor, from no file.
void MarkDrawn(BlockClass &block)
{
    block.fileName.clear();
    block.blockType = 0;
    block.mode = BlockClass::kShapeDrawn;
}

} // namespace

// ---- Editing modes and polygon commands ----

void BlockWndw::ModesOff()
{
    // The four editing modes are cleared together, so at most one is on after a command sets one.
    gAddingBlock = gEditingBlock = gDeletingBlock = gDraggingBlock = false;
}

// The snapshot and the lost keys are taken together, so Undo restores both to the same moment;
// without a field or block the previous copy stays.
void BlockWndw::TakeUndo()
{
    if (m_field && m_field->block) {
        m_undo = TakeBlockSnapshot(*m_field->block);
        m_undoLost = m_field->lostKeys;
    }
}

void BlockWndw::ToggleMode(bool &mode)
{
    // Read before ModesOff clears it. Pressing Add with Editing on: on is true, Editing is cleared
    // and Adding set. Pressing Add again: on is false and all modes end off.
    const bool on = !mode;
    ModesOff();
    mode = on;
    // Switching a mode on takes the undo copy, so Undo returns the polygon to this moment.
    if (on)
        TakeUndo();
    UpdateBlockStuff();
    Redraw();
}

// Shared tail of the polygon commands: the field's buffer is marked dirty, the edit is recorded in
// the lost keys, and the dose-point radii are flagged for recalculation before the redraw.
void BlockWndw::AfterPolygonChange(const FieldEdit &edit)
{
    if (m_field) {
        m_field->bufferDirty = true;
        m_field->lostKeys.Apply(edit);
    }
    UpdateBlockStuff();
    gCalcDosePointRadii = true;
    Redraw();
}

void BlockWndw::AddBtn_Action(BevelButton *)
{
    ToggleMode(gAddingBlock);
}

void BlockWndw::EditBtn_Action(BevelButton *)
{
    ToggleMode(gEditingBlock);
}

void BlockWndw::DeleteBtn_Action(BevelButton *)
{
    ToggleMode(gDeletingBlock);
}

void BlockWndw::DragBtn_Action(BevelButton *)
{
    ToggleMode(gDraggingBlock);
}

void BlockWndw::UndoBtn_Action(BevelButton *)
{
    // An empty undo copy, none taken yet, makes Undo do nothing.
    if (!m_field || m_undo.Empty())
        return;
    RestoreBlockSnapshot(*m_field, m_undo);
    // No drag point survives the restore, whose polygon may have another number of points.
    gDragPointIndex = -1;
    ModesOff();
    // Comes before the restore below, so the restored lost keys are what remains on the field.
    AfterPolygonChange(FieldEdit());
    // The outline as it was then, with the values of it that the file did not give.
    RestoreOutlineLostKeys(*m_field, m_undoLost);
}

void BlockWndw::ClearBtn_Action(BevelButton *)
{
    TakeUndo();
    ModesOff();
    // The undo copy is taken before the field check; TakeUndo checks the field itself.
    if (!m_field)
        return;
    m_field->block->Clear();
    AfterPolygonChange(FieldEdit(OutlineKeys()));
}

void BlockWndw::RotateBtn_Action(BevelButton *)
{
    ModesOff();
    if (!m_field)
        return;
    TakeUndo();
    Rotate90(*m_field->block, Jaws());
    // Turned about the opening's centre, in units of its sides: made from the points and the
    // jaws.
    AfterPolygonChange(
        FieldEdit().Sets({"block.x", "block.y"},
                         OutlinePointKeys() + JawFrameKeys(*m_field, {"X1", "X2", "Y1", "Y2"})));
}

void BlockWndw::MirrorHBtn_Action(BevelButton *)
{
    ModesOff();
    if (!m_field)
        return;
    TakeUndo();
    MirrorH(*m_field->block, Jaws());
    // Mirrored about the opening's centre line: made from the points and the X jaws.
    AfterPolygonChange(
        FieldEdit().Sets({"block.x"}, OutlinePointKeys() + JawFrameKeys(*m_field, {"X1", "X2"})));
}

void BlockWndw::MirrorVBtn_Action(BevelButton *)
{
    ModesOff();
    if (!m_field)
        return;
    // Only y changes here, so only block.y is made anew, from the points and the Y jaws.
    TakeUndo();
    MirrorV(*m_field->block, Jaws());
    AfterPolygonChange(
        FieldEdit().Sets({"block.y"}, OutlinePointKeys() + JawFrameKeys(*m_field, {"Y1", "Y2"})));
}

void BlockWndw::RadiiBtn_Action(BevelButton *)
{
    if (!m_field)
        return;
    // Display only: no undo copy, no lost-key edit and no dirty buffer, as the polygon stays the
    // same.
    m_field->block->showRadii = !m_field->block->showRadii;
    UpdateBlockStuff();
    Redraw();
}

void BlockWndw::HalfBeam(HalfBeamSide side)
{
    if (!m_field)
        return;
    TakeUndo();
    MakeHalfBeamBlock(*m_field->block, Jaws(), side);
    // After the shape is built: the polygon no longer comes from a file, so its file name and type
    // are dropped.
    MarkDrawn(*m_field->block);
    // A new outline on the jaws' corners.
    AfterPolygonChange(
        FieldEdit().Sets(OutlineKeys(), JawFrameKeys(*m_field, {"X1", "X2", "Y1", "Y2"})));
}

void BlockWndw::HBBX1Btn_Action(BevelButton *)
{
    HalfBeam(HalfBeamSide::X1);
}

void BlockWndw::HBBX2Btn_Action(BevelButton *)
{
    HalfBeam(HalfBeamSide::X2);
}

void BlockWndw::HBBY2Btn_Action(BevelButton *)
{
    HalfBeam(HalfBeamSide::Y2);
}

void BlockWndw::HBBY1Btn_Action(BevelButton *)
{
    HalfBeam(HalfBeamSide::Y1);
}

// ---- Simple shapes ----

void BlockWndw::Simple(SimpleShape kind)
{
    if (!m_field)
        return;
    TakeUndo();
    MakeSimpleBlock(m_field, kind, GetBeamIsocenter(m_beam));
    // A new outline of the typed size on the opening's centre.
    QStringList read = JawFrameKeys(*m_field, {"X1", "X2", "Y1", "Y2"}) << "block.ovalX";
    if (kind != SimpleShape::Circle)
        read << "block.ovalY";
    AfterPolygonChange(FieldEdit().Sets(OutlineKeys(), read));
}

void BlockWndw::CircleBtn_Action(BevelButton *)
{
    Simple(SimpleShape::Circle);
}

void BlockWndw::EllipseBtn_Action(BevelButton *)
{
    Simple(SimpleShape::Oval);
}

void BlockWndw::RectBtn_Action(BevelButton *)
{
    Simple(SimpleShape::Rect);
}

void BlockWndw::ApplyOvalText(TextField *control, bool isX)
{
    // Handles only text the user typed, flagged by gOvalDirty; the flag is cleared before the
    // field check, so it never carries over to the next change.
    if (!gOvalDirty)
        return;
    gOvalDirty = false;
    if (!m_field)
        return;
    // A typed size is stored as typed; the shape is built only by its button.
    (isX ? m_field->block->ovalX : m_field->block->ovalY) = std::max(0.0, Val(control->text()));
    m_field->lostKeys.Settle({isX ? QStringLiteral("block.ovalX") : QStringLiteral("block.ovalY")});
}

void BlockWndw::ovalX_TextChange(TextField *control)
{
    ApplyOvalText(control, true);
}

void BlockWndw::OvalY_TextChange(TextField *control)
{
    ApplyOvalText(control, false);
}

void BlockWndw::StepOvalSize(bool isX, bool up)
{
    if (!m_field)
        return;
    double &size = isX ? m_field->block->ovalX : m_field->block->ovalY;
    // One step of 1, kept at 0 or more and, going up, at most the beam's largest field in that
    // direction: from 39.5 with a maximum of 40 the step gives 40.5, then 40.
    double stepped = size + (up ? 1.0 : -1.0);
    if (stepped < 0.0)
        stepped = 0.0;
    if (up) {
        // Both limits start at 40 before GetMaxField is asked for the beam's.
        double maxWidth = 40.0, maxLength = 40.0;
        GetMaxField(m_beam, maxWidth, maxLength);
        stepped = std::min(stepped, isX ? maxWidth : maxLength);
    }
    // The block keeps the size as the field shows it.
    const QString shown = FormatNumber(stepped, QStringLiteral("##.0"));
    // Read back from the one-decimal text: 12.34 stepped up is 13.34, shown as 13.3 and stored as
    // 13.3.
    size = Val(shown);
    m_field->lostKeys.Settle({isX ? QStringLiteral("block.ovalX") : QStringLiteral("block.ovalY")});
    TextField *field = isX ? ovalX() : OvalY();
    // Blocked so that setting the text does not call the text-change handler for a value the code
    // itself set.
    const QSignalBlocker block(field);
    field->setText(shown);
}

void BlockWndw::OvalXArrows_Down(UpDownArrows *)
{
    StepOvalSize(true, false);
}

void BlockWndw::OvalXArrows_Up(UpDownArrows *)
{
    StepOvalSize(true, true);
}

void BlockWndw::OvalYArrows_Down(UpDownArrows *)
{
    StepOvalSize(false, false);
}

void BlockWndw::OvalYArrows_Up(UpDownArrows *)
{
    StepOvalSize(false, true);
}

// ---- Standard-shape library ----

void BlockWndw::StdBlock_Paint(Canvas *control, QPainter &g, const QRegion &, int number)
{
    if (!m_field)
        return;
    const int width = control->width(), height = control->height();
    const JawFrame j = Jaws();
    const int32_t hc = RoundPixel(width * 0.5), vc = RoundPixel(height * 0.5);
    // The largest distance from the opening's centre to a jaw edge, so the whole opening fits the
    // thumbnail. With edges 5, 10, 6 and 8 away, m is 10, and a 100-pixel-wide canvas gives sx = 5
    // pixels per unit.
    double m = std::max({j.cx + j.X1, j.X2 - j.cx, j.cy + j.Y2, j.Y1 - j.cy});
    // The negated test also catches NaN, not only zero and negatives.
    if (!(m > 0.0))
        m = 40.0;
    const double sx = width * 0.5 / m, sy = height * 0.5 / m;
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(QRect(0, 0, width, height), gPaleGreenC);
    // The opening is filled blue; the shape is drawn over it in white.
    g.fillRect(QRect(hc - RoundPixel(sx * (j.cx + j.X1)), vc - RoundPixel(sy * (j.cy + j.Y2)),
                     RoundPixel(sx * j.Width()), RoundPixel(sy * j.Length())),
               gBlockBlueC);
    const std::vector<double> &shape = StandardShape(number);
    QPolygon polygon;
    // The first number is the point count. The loop stops at that count or at the table's end,
    // whichever comes first, so a short table draws fewer points. Coordinates of ±1 reach half the
    // opening's width and length from the canvas centre.
    const size_t n = shape.empty() ? 0 : size_t(shape[0]);
    for (size_t i = 0; i < n && 2 * i + 2 < shape.size(); ++i)
        polygon << QPoint(hc + RoundPixel(sx * shape[2 * i + 1] * j.Width() * 0.5),
                          vc + RoundPixel(sy * shape[2 * i + 2] * j.Length() * 0.5));
    g.setPen(Qt::NoPen);
    g.setBrush(gWhiteC);
    g.drawPolygon(polygon, Qt::WindingFill);
}

bool BlockWndw::StdBlock_MouseDown(Canvas *, int32_t, int32_t, int number)
{
    if (!m_field)
        return false;
    TakeUndo();
    ApplyNormalizedShape(*m_field->block, Jaws(), StandardShape(number));
    MarkDrawn(*m_field->block);
    // A shape given in units of the opening's sides.
    AfterPolygonChange(
        FieldEdit().Sets(OutlineKeys(), JawFrameKeys(*m_field, {"X1", "X2", "Y1", "Y2"})));
    // Gives false in every case.
    return false;
}

// ---- Files ----

void BlockWndw::BlockBtn_Action(RadioButton *)
{
    // Only a change the user made, flagged by gBlockBtnDirty, is handled; the file name and block
    // type are kept, and only the mode turns to drawn.
    if (!gBlockBtnDirty)
        return;
    gBlockBtnDirty = false;
    if (!m_field)
        return;
    m_field->block->mode = BlockClass::kShapeDrawn;
    m_field->lostKeys.Settle({QStringLiteral("block.mode")});
    UpdateBlockStuff();
    Redraw();
}

void BlockWndw::MLCImportBtn_Action(CheckBox *)
{
    if (!gMLCImportDirty)
        return;
    gMLCImportDirty = false;
    // ReadMLCFileInto reads this flag and takes the file's patient name and ID, field label and
    // angles only while it is on.
    gMLCImportInfo = !gMLCImportInfo;
    UpdateBlockStuff();
}

void BlockWndw::OpenBvlBtn_Action(BevelButton *)
{
    ModesOff();
    if (!m_field)
        return;
    // The block's mode picks the kind of file: an MLC shape opens MLC files, anything else block
    // files. A cancelled dialog reads nothing, yet the screen is still refreshed.
    const bool mlc = m_field->block->mode == BlockClass::kShapeMLC;
    const FileType &type = mlc ? VekFileTypes::MLC() : VekFileTypes::BLOCK();
    FileDialogRequest request;
    request.title = mlc ? QStringLiteral("Open MLC file") : QStringLiteral("Open block file");
    request.filters = {type.DialogFilter()};
    const QString path = Messages().ChooseOpenFile(request);
    if (!path.isEmpty()) {
        if (mlc)
            ReadMLCFileInto(path);
        else
            ReadBlockFile(path);
    }
    UpdateBlockStuff();
    gCalcDosePointRadii = true;
    Redraw();
}

void BlockWndw::MLCBtn_Action(RadioButton *control)
{
    if (!gMLCBtnDirty)
        return;
    gMLCBtnDirty = false;
    // Showing the block again unselects the button while the click is still under way: that is
    // no choice of the MLC, and must not ask for a file a second time.
    if (!m_field || !control->isChecked())
        return;
    BlockClass &block = *m_field->block;
    if (block.fileName.isEmpty() || block.blockType != 1) {
        // The MLC's transmission belongs to an MLC shape: without one read (the dialog
        // cancelled, the file refused) the block stays what it was and the screen shows, never
        // the drawn block's outline under the MLC's transmission on the sheet and the doses.
        ModesOff();
        FileDialogRequest request;
        request.title = QStringLiteral("Open MLC file");
        request.filters = {VekFileTypes::MLC().DialogFilter()};
        const QString path = Messages().ChooseOpenFile(request);
        if (!path.isEmpty())
            ReadMLCFileInto(path);
    }
    // The mode turns to MLC only here, once an MLC file with type 1 and a file name has been read,
    // now or earlier.
    if (block.blockType == 1 && !block.fileName.isEmpty()) {
        block.mode = BlockClass::kShapeMLC;
        m_field->lostKeys.Settle({QStringLiteral("block.mode")});
    }
    UpdateBlockStuff();
    gCalcDosePointRadii = true;
    Redraw();
}

void BlockWndw::ReadBlockFile(const QString &path)
{
    QStringList lines;
    if (!ReadBlockFileLines(path, lines))
        return;
    NormalizedShape shape;
    QString error;
    // Either the parse or the fit test fills error; on failure the block and the undo copy are
    // left as they were.
    if (!ParseBlockFile(lines, shape, error) || !BlockFileShapeFits(shape, Jaws(), error)) {
        ShowMessage(error, path, MessageIcon::Stop);
        return;
    }
    // The undo copy is taken only once the file is known good.
    TakeUndo();
    BlockClass &block = *m_field->block;
    ApplyNormalizedShape(block, Jaws(), shape);
    block.fileName = QFileInfo(path).absoluteFilePath();
    block.blockType = 0;
    // The screen and the dose-point radii are left to the caller, which refreshes them after the
    // read.
    m_field->bufferDirty = true;
    // A block file gives its shape in units of the opening's sides.
    m_field->lostKeys.Apply(
        FieldEdit().Sets(OutlineKeys(), JawFrameKeys(*m_field, {"X1", "X2", "Y1", "Y2"})));
}

void BlockWndw::ReadMLCFileInto(const QString &path)
{
    QStringList lines;
    if (!ReadMLCFileLines(path, lines))
        return;
    QString error;
    const MLCFileHeader header = ReadMLCHeader(lines);
    int32_t fieldNumber = 0;
    // A file with fewer than two fields reads field 0 without asking.
    if (header.numFields >= 2) {
        // Closing the chooser reads nothing.
        if (!MLCWndw::ChooseField(this, header.fieldNames, fieldNumber))
            return;
    }
    MLCFieldShape shape;
    if (!ReadMLCField(lines, fieldNumber, shape, error)) {
        ShowMessage(error, path, MessageIcon::Stop);
        return;
    }

    // Changes go to a copy that reaches m_patient only at the end, so a cancel below leaves the
    // patient and the block untouched.
    EditedPatient patient = m_patient;
    if (gMLCImportInfo) {
        std::shared_ptr<PatientClass> owner;
        if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size())
            owner = gPatients[size_t(gPatientIndex)];
        // The edited name wins over the stored patient's; with neither, the name is empty.
        const QString currentName =
            patient.hasName ? patient.name : (owner ? owner->name : QString());
        const QString currentID = patient.hasID ? patient.id : (owner ? owner->id : QString());
        // A mismatch needs both sides non-empty: a file without a name, or a patient without one,
        // never prompts.
        const bool nameDiffers = !currentName.isEmpty() && !header.patientName.isEmpty() &&
                                 header.patientName != currentName;
        const bool idDiffers =
            !currentID.isEmpty() && !header.patientID.isEmpty() && header.patientID != currentID;
        bool import = true;
        if (nameDiffers || idDiffers) {
            const int answer = AskQuestion(
                QStringLiteral("The MLC file belongs to another patient?"),
                QStringLiteral("This patient: %1, ID %2.\nMLC file: %3, ID %4.\n"
                               "Take the file's name and ID, keep this patient's, or read "
                               "nothing?")
                    .arg(currentName, currentID, header.patientName, header.patientID),
                {QStringLiteral("Take File's"), QStringLiteral("Keep Patient's"),
                 QStringLiteral("Cancel")},
                1, 2);
            // An answer of 2 returns before anything changes; 0 takes the file's values, and any
            // other answer keeps the patient's.
            if (answer == 2)
                return;
            import = answer == 0;
        }
        if (import) {
            // Only non-empty values from the file replace the patient's.
            if (!header.patientName.isEmpty()) {
                patient.hasName = true;
                patient.name = header.patientName;
            }
            if (!header.patientID.isEmpty()) {
                patient.hasID = true;
                patient.id = header.patientID;
            }
        }
    }

    TakeUndo();
    BlockClass &block = *m_field->block;
    block.x = shape.x;
    block.y = shape.y;
    // The point count follows the x list read from the file.
    block.numPoints = int32_t(shape.x.size());
    block.numLeaves = shape.numLeaves;
    block.fileRev = header.fileRev;
    block.fileName = QFileInfo(path).absoluteFilePath();
    // Type 1 marks an outline read from an MLC file; MLCBtn_Action checks it before switching to
    // MLC mode.
    block.blockType = 1;
    SettleOutline(*m_field);
    if (gMLCImportInfo) {
        // Read from the file the user chose: the user's values.
        if (!shape.fieldLabel.isEmpty()) {
            m_field->fieldLabel = shape.fieldLabel;
            m_field->lostKeys.Settle({QStringLiteral("fieldName")});
        }
        if (shape.hasGantry) {
            m_field->gantryAngle = shape.gantryAngle;
            m_field->lostKeys.Settle({QStringLiteral("gantryAngle")});
        }
        if (shape.hasCollimator) {
            m_field->collimatorAngle = shape.collimatorAngle;
            m_field->lostKeys.Settle({QStringLiteral("collimatorAngle")});
        }
    }
    m_patient = patient;
    m_field->bufferDirty = true;
}

void BlockWndw::SaveBvlBtn_Action(BevelButton *)
{
    if (!m_field)
        return;
    // A block file holds at least one point, so a file of no block could never be opened
    // again: the user is told instead of being left with a file the editor refuses.
    const BlockClass &block = *m_field->block;
    // A negative count is taken as 0, and the smallest of the count and list sizes decides: 5
    // points with an empty y list counts as no block.
    if (std::min({std::max(block.numPoints, 0), int32_t(block.x.size()),
                  int32_t(block.y.size())}) == 0) {
        ShowMessage(QStringLiteral("There is no block to save."),
                    QStringLiteral("Draw a block or choose a shape first; a block file holds at "
                                   "least one point."),
                    MessageIcon::Caution);
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Save block file");
    request.fileName = QStringLiteral("Unknown.blk");
    request.filters = {VekFileTypes::BLOCK().DialogFilter()};
    const QString path = Messages().ChooseSaveFile(request);
    if (path.isEmpty())
        return;
    QString error;
    // On failure the message carries the path and the error text.
    if (!WriteFileAtomically(path, BlockFileText(*m_field->block, Jaws()), &error))
        ShowMessage(QStringLiteral("The block file \"%1\" could not be saved.").arg(path), error,
                    MessageIcon::Stop);
}

// ---- Drawing canvas ----

bool BlockWndw::BlockCanvas_MouseDown(Canvas *, int32_t x, int32_t y)
{
    // Snapshot before the press, so NoteVertexEdit can tell whether the press changed the outline.
    const BlockSnapshot before =
        m_field && m_field->block ? TakeBlockSnapshot(*m_field->block) : BlockSnapshot();
    const CanvasPressResult press = BlockCanvasPress(m_field, m_beam, Mapping(), x, y);
    NoteVertexEdit(before);
    if (press.changed)
        UpdateBlockStuff();
    // An index below 0 means no dose point was hit.
    if (press.pickedDosePoint >= 0) {
        // The pressed point becomes the selected one; the panel follows.
        UpdateDosePointMenu();
        UpdateDosePoints();
    }
    Redraw();
    return press.accepted;
}

void BlockWndw::BlockCanvas_MouseDrag(Canvas *, int32_t x, int32_t y)
{
    const BlockSnapshot before =
        m_field && m_field->block ? TakeBlockSnapshot(*m_field->block) : BlockSnapshot();
    const CanvasDragResult drag = BlockCanvasDrag(m_field, m_beam, Mapping(), x, y);
    // A moved jaw refreshes the jaw panel before the outline is compared.
    if (drag.jawMoved)
        UpdateJawStuff();
    NoteVertexEdit(before);
    if (drag.dosePointMoved && m_field) {
        // The point moves by the pointer's motion from where it was: made from its place.
        const QString prefix = QStringLiteral("dosePoint%1.").arg(m_field->dosePointIndex);
        const QStringList place{prefix + "x", prefix + "y"};
        m_field->lostKeys.Apply(FieldEdit().Sets(place, place));
        if (const std::shared_ptr<DosePointClass> point = SelectedDosePoint(*m_field)) {
            // Both text fields show the new place with signals blocked, so no text-change handler
            // fires.
            for (auto [field, value] : {std::pair{DPX(), point->x}, std::pair{DPY(), point->y}}) {
                const QSignalBlocker block(field);
                field->setText(FormatNumber(value, QStringLiteral("-##.0")));
            }
        }
    }
    if (drag.changed)
        Redraw();
}

void BlockWndw::NoteVertexEdit(const BlockSnapshot &before)
{
    if (!m_field || !m_field->block)
        return;
    const BlockSnapshot after = TakeBlockSnapshot(*m_field->block);
    // A press or drag that leaves the count and coordinates equal records nothing in the lost
    // keys.
    if (after.numPoints == before.numPoints && after.x == before.x && after.y == before.y)
        return;
    // A vertex added, moved or removed, or the polygon moved: the rest of the outline is kept,
    // so the new outline is made from the old one.
    m_field->lostKeys.Apply(FieldEdit().Sets(OutlinePointKeys(), OutlinePointKeys()));
}

void BlockWndw::BlockCanvas_MouseUp(Canvas *, int32_t x, int32_t y)
{
    const CanvasReleaseResult release = BlockCanvasRelease(x, y);
    if (release.jawReleased)
        UpdateJawStuff();
    // The released index becomes the selection only when it names a usable dose point.
    if (m_field && release.dosePointReleased >= 0 &&
        size_t(release.dosePointReleased) < UsableDosePointCount(*m_field)) {
        m_field->dosePointIndex = release.dosePointReleased;
        UpdateDosePointMenu();
        UpdateDosePoints();
    }
    UpdateBlockStuff();
    Redraw();
    // The thumbnails are drawn from the jaws, so they are repainted when the release reports them
    // stale.
    if (release.thumbnailsStale)
        for (Canvas *thumbnail : {StdBlock1(), StdBlock2(), StdBlock3(), StdBlock4(), StdBlock5(),
                                  StdBlock6(), StdBlock7(), StdBlock8()})
            thumbnail->update();
}

void BlockWndw::BlockCanvas_MouseMove(Canvas *, int32_t x, int32_t y)
{
    // Redraws only when the hover handler reports a change.
    if (BlockCanvasHover(m_field, m_beam, Mapping(), x, y))
        DrawBlockField(false);
}

void BlockWndw::BlockCanvas_MouseEnter(Canvas *)
{
    // gMouseValid tracks whether the pointer is over the canvas; the field is redrawn on entering
    // and on leaving.
    gMouseValid = true;
    DrawBlockField(false);
}

void BlockWndw::BlockCanvas_MouseExit(Canvas *)
{
    gMouseValid = false;
    DrawBlockField(false);
}

// The paint only copies the picture composed after the last change.
void BlockWndw::BlockCanvas_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    // With the memory flag set, a message replaces the picture.
    if (m_outOfMemory) {
        g.fillRect(QRect(0, 0, control->width(), control->height()), gWhiteC);
        g.setPen(gRedC);
        g.drawText(QRect(0, 0, control->width(), control->height()), Qt::AlignCenter,
                   QStringLiteral("Insufficient memory to continue"));
        return;
    }
    // Nothing is painted without a field or a composed picture.
    if (!m_field || m_picture.isNull())
        return;
    g.drawImage(QPoint(0, 0), m_picture);
}
