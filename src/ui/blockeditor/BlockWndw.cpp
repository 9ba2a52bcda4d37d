// The block editor's life: the shared instance, the copy each showing works on, OK and Cancel,
// the form and its binding, the refresh of the panels, the colour keys, the zoom and the timer.

#include "ui/blockeditor/BlockWndw.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/FieldSizeFactors.h"
#include "blocks/BlockReadouts.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/ImportState.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/BlockClass.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldBinding.h"
#include "dosimetry/FieldRaster.h"
#include "dosimetry/FieldRules.h"
#include "dosimetry/FieldSizeProjections.h"
#include "dosimetry/SectorIntegration.h"
#include "platform/NumberFormat.h"
#include "printing/FieldEdgeLabels.h"
#include "ui/blockeditor/BlockFieldPicture.h"
#include "ui/blockeditor/EditorTimer.h"
#include "ui/commands/MainWindowLink.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/pdd/PDDWndw.h"
#include "ui/print/PreviewWndw.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <cmath>

namespace {

// Zoom slider positions: the zoom times 10, zoom 1 to 5.
constexpr int kZoomSliderMin = 10;
constexpr int kZoomSliderMax = 50;

void ShowText(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

void ShowFieldText(TextField *field, const QString &text)
{
    if (!field || field->text() == text)
        return;
    const QSignalBlocker block(field);
    field->setText(text);
}

void ShowPressed(BevelButton *button, bool pressed)
{
    if (!button)
        return;
    button->setCheckable(true);
    button->setChecked(pressed);
}

void ShowSelected(RadioButton *button, bool selected)
{
    if (!button || button->isChecked() == selected)
        return;
    const QSignalBlocker block(button);
    button->setChecked(selected);
}

} // namespace

BlockWndw::BlockWndw()
{
    setWindowTitle(QStringLiteral("Blocks"));
    KeepOnMainScreen(this, Placement::RememberInSession);
    setModal(true);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("BlockWndwContent"));
    m_content->setFixedSize(kContentWidth, kContentHeight);
    resize(kContentWidth, kContentHeight);
    setMinimumSize(64, 64);
    CreateControls();
}

BlockWndw *BlockWndw::Instance()
{
    static QPointer<BlockWndw> instance;
    if (!instance)
        instance = new BlockWndw;
    return instance;
}

void BlockWndw::CreateControls()
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/BlockWndw.form"), UserEditFlagsByName());
    FormBuilder builder(m_content, m_registry,
                        [](QWidget *window) { return new EditorTimer(window); });
    m_unbound = builder.BuildForm(form, Bindings());
    ZoomSlider()->setRange(kZoomSliderMin, kZoomSliderMax);
    ZoomSlider()->setSingleStep(1);
    ZoomSlider()->setPageStep(5);
    ZoomSlider()->SetValueQuietly(kZoomSliderMin);
    // The smallest zoom at the bottom of the vertical slider.
    for (Label *label :
         {OrientationLeft(), OrientationRight(), OrientationTop(), OrientationBottom()}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(pal);
    }
    for (BevelButton *mode : {AddBtn(), EditBtn(), DeleteBtn(), DragBtn(), RadiiBtn()})
        mode->setCheckable(true);
    Timer1()->setInterval(3000);
    Timer1()->start();
    Timer2()->setInterval(5000);
    Timer2()->start();
    EffSqFieldMenu()->Open();
    DPPopupMenu()->Open();
}

bool BlockWndw::EditCurrentField(QWidget *parent)
{
    const MainWindowLink &main = TheMainWindowLink();
    // A jaw typed in the main window belongs to the field before the editor copies it.
    main.flushPendingJaw(parent);
    BlockWndw *editor = Instance();
    if (!editor->Open())
        return false;
    if (parent && editor->parentWidget() != parent)
        editor->setParent(parent, editor->windowFlags() | Qt::Dialog);
    // Modal to the whole program: the editor's OK writes its copy of the field back, so
    // nothing else (the patient window's import, a command from another window's menu) may
    // change the field while it is open.
    editor->setWindowModality(Qt::ApplicationModal);
    const bool confirmed = editor->exec() == QDialog::Accepted;
    if (confirmed)
        editor->ApplyToCurrentField();
    editor->m_field.reset();
    editor->m_target.reset();
    if (confirmed)
        main.refreshFromModel(parent);
    return confirmed;
}

bool BlockWndw::Open()
{
    std::shared_ptr<FieldClass> current;
    if (!GetCurrentField(current) || !gSetup || !gSetup->pBeam)
        return false;
    m_beam = gSetup->pBeam;
    m_target = current;
    m_field = DeepCopyField(*current);
    m_field->pBeam = m_beam;
    // The oval's boxes show this copy: what was typed in them for an earlier one (another
    // field, or this field before) is no undo of it. The dose-point boxes follow their point.
    for (TextField *box : {ovalX(), OvalY()})
        box->ShowOwner(m_field);
    if (!(m_field->zoom >= 1.0))
        m_field->zoom = 1.0;
    m_field->invZoom = 1.0 / m_field->zoom;
    m_patient = EditedPatient();
    // A unit without an MLC offers only the drawn block, so the editor shows "Draw manually":
    // the copy is what it shows, and OK makes the MLC shape a drawn block of its stored
    // material and thickness. Cancel leaves the field as it was.
    if (!GetBeamHasMLC(m_beam) && m_field->block && m_field->block->mode == BlockClass::kShapeMLC) {
        m_field->block->mode = BlockClass::kShapeDrawn;
        m_field->lostKeys.Settle({QStringLiteral("block.mode")});
    }
    m_undo = BlockSnapshot();
    m_undoLost = m_field->lostKeys;
    ModesOff();
    ResetEditFlags();
    // The jaw names of the selected beam.
    X1Name()->setText(GetJawX1name(m_beam));
    X2Name()->setText(GetJawX2name(m_beam));
    Y1Name()->setText(GetJawY1name(m_beam));
    Y2Name()->setText(GetJawY2name(m_beam));
    HBBX1Btn()->setText(GetJawX1name(m_beam));
    HBBX2Btn()->setText(GetJawX2name(m_beam));
    HBBY1Btn()->setText(GetJawY1name(m_beam));
    HBBY2Btn()->setText(GetJawY2name(m_beam));
    gBlockWndwValid = true;
    m_picture = QImage();
    m_transparentRaster = QImage();
    UpdateDosePointMenu();
    UpdateDosePoints();
    DrawBlockField();
    UpdateJawStuff();
    UpdateBlockStuff();
    return true;
}

void BlockWndw::ApplyToCurrentField()
{
    const std::shared_ptr<FieldClass> target = m_target.lock();
    if (!target || !m_field)
        return;
    std::shared_ptr<PatientClass> owner;
    if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size())
        owner = gPatients[size_t(gPatientIndex)];
    ApplyEditedField(*target, *m_field, owner.get(), m_patient);
    // An edit like any other: the jaws may have moved in the editor and the field's rules
    // follow them. What the user set was settled in the copy by the gesture that set it.
    MarkFieldEdited(target);
}

void BlockWndw::OKBtn_Action(PushButton *)
{
    accept();
}

void BlockWndw::CancelBtn_Action(PushButton *)
{
    ModesOff();
    reject();
}

void BlockWndw::keyPressEvent(QKeyEvent *event)
{
    // Return does not dismiss the editor: only OK does. Escape is Cancel: the copy is dropped.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        CancelBtn_Action(nullptr);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void BlockWndw::mousePressEvent(QMouseEvent *event)
{
    // A press on the window outside the drawing area ends the editing mode.
    const QPoint p = m_content->mapFrom(this, event->position().toPoint());
    const QRect canvas = BlockCanvas()->geometry();
    const bool outside = p.x() < canvas.left() || p.y() < canvas.top() ||
                         canvas.left() + canvas.width() < p.x() ||
                         canvas.top() + canvas.height() < p.y();
    if ((gAddingBlock || gEditingBlock || gDeletingBlock || gDraggingBlock) && outside) {
        ModesOff();
        UpdateBlockStuff();
        Redraw();
    }
    QDialog::mousePressEvent(event);
}

JawFrame BlockWndw::Jaws() const
{
    return JawFrameAtIsocenter(m_field, GetBeamIsocenter(m_beam));
}

BlockCanvasMapping BlockWndw::Mapping() const
{
    return BlockCanvasMapping::For(BlockCanvas()->width(), BlockCanvas()->height(),
                                   m_field ? m_field->zoom : 1.0, m_beam);
}

void BlockWndw::Redraw()
{
    DrawBlockField();
}

void BlockWndw::DrawBlockField(bool rasterise)
{
    if (!m_field || !m_beam)
        return;
    FieldClass &f = *m_field;
    f.pBeam = m_beam;
    // A pending dose-point request needs the rays of points the copy has; without points it
    // stays pending, as the drawing has nothing to serve.
    if (rasterise || f.bufferDirty || !f.buffer || (gCalcDosePointRadii && f.numDosePoints > 0)) {
        DrawField(m_field);
        m_transparentRaster = f.buffer ? WhiteMadeTransparent(*f.buffer) : QImage();
    }
    ZoomSlider()->SetValueQuietly(int(f.zoom * 10.0));

    double maxWidth = 40.0, maxLength = 40.0;
    GetMaxField(m_beam, maxWidth, maxLength);
    BlockFieldFrameInput in;
    in.pictureWidth = BlockCanvas()->width();
    in.pictureHeight = BlockCanvas()->height();
    in.zoom = f.zoom;
    in.maxFieldWidth = maxWidth;
    in.maxFieldLength = maxLength;
    CalcFSatIso(m_field, GetBeamIsocenter(m_beam), in.isoX1, in.isoX2, in.isoY1, in.isoY2);
    CalcFieldCentrum(in.isoX1, in.isoX2, in.isoY1, in.isoY2, in.fieldCentreX, in.fieldCentreY);
    in.axisMode = f.axisMode;
    in.RxOffAxisX = f.RxOffAxisX;
    in.RxOffAxisY = f.RxOffAxisY;
    const BlockFieldFrame frame = ComputeBlockFieldFrame(in);

    if (m_picture.size() != QSize(frame.pictureWidth, frame.pictureHeight))
        m_picture = QImage(frame.pictureWidth, frame.pictureHeight, QImage::Format_RGB32);
    m_outOfMemory = m_picture.isNull();
    if (m_outOfMemory) {
        // Shown as a note in the canvas, never as a message box from a drawing.
        BlockCanvas()->update();
        return;
    }
    gcx = frame.gcx;
    gcy = frame.gcy;
    ComposeBlockFieldPicture(m_picture, frame, m_transparentRaster, m_field, m_beam,
                             gPrefs ? gPrefs->proximity : 1.5);
    BlockCanvas()->update();
    FillReadouts();
    gPreviewDirty = true;
}

void BlockWndw::FillReadouts()
{
    FieldClass &f = *m_field;
    if (f.numDosePoints > 0 && gCalcDosePointRadii) {
        gCalcDosePointRadii = false;
        for (size_t i = 0; i < UsableDosePointCount(f); ++i)
            DPCalcEffectiveFieldTAR(m_field, m_beam, f.dosePoint[i]);
    }
    const BlockReadouts r = ComputeBlockReadouts(f);
    if (r.hasDosePoint)
        ShowText(DPEffectiveField(), r.dosePointEffectiveField);
    {
        // The rays just cast say which points lie beyond the jaws: their rows say so.
        PopupMenu *menu = DPPopupMenu();
        const QSignalBlocker blocker(menu);
        const QStringList rows = DosePointMenuRows(m_field, m_beam);
        if (rows.size() == menu->count()) {
            for (int i = 0; i < menu->count(); ++i)
                if (menu->itemText(i) != rows[i])
                    menu->setItemText(i, rows[i]);
        }
    }
    ShowText(GeometricField(), r.geometricField);
    {
        // Rebuilt by code: the menu's Change finds its flag clear and writes nothing.
        PopupMenu *menu = EffSqFieldMenu();
        const QSignalBlocker blocker(menu);
        QStringList rows;
        for (int i = 0; i < menu->count(); ++i)
            rows << menu->itemText(i);
        if (rows != r.candidateRows) {
            menu->clear();
            menu->addItems(r.candidateRows);
        }
        menu->setCurrentIndex(r.selectedRow);
    }
    ShowText(EffectiveField(), r.effectiveField);
    ShowText(OpenArea(), r.openArea);
    ShowText(BlockedArea(), r.blockedArea);
    ShowText(PctBlocked(), r.pctBlocked);
    ShowText(PolyText(), r.polyText);
}

void BlockWndw::UpdateJawStuff()
{
    if (!m_field)
        return;
    double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
    CalcFSatIso(m_field, GetBeamIsocenter(m_beam), X1, X2, Y1, Y2);
    ShowText(JawsLabel(), JawsText(X1, X2, Y1, Y2));
}

void BlockWndw::UpdateBlockStuff()
{
    if (!m_field || !m_field->block)
        return;
    BlockClass &block = *m_field->block;
    ShowText(OrientationTop(), GetFieldTopLabel(*m_field));
    ShowText(OrientationBottom(), GetFieldBottomLabel(*m_field));
    // OrientationLeft stands at the canvas's right edge, beside the X2 jaw's name.
    ShowText(OrientationLeft(), GetFieldRightLabel(*m_field, m_beam));
    ShowText(OrientationRight(), GetFieldLeftLabel(*m_field, m_beam));
    ShowText(FileName(), block.fileName);
    ShowSelected(EqFieldGeomBtn(), block.effFieldMode == BlockClass::kEffFieldGeometric);
    ShowSelected(EqFieldScatterBtn(), block.effFieldMode == BlockClass::kEffFieldScatter);
    {
        const QSignalBlocker blocker(MLCImportBtn());
        MLCImportBtn()->setChecked(gMLCImportInfo);
    }
    if (GetBeamHasMLC(m_beam)) {
        MLCBtn()->setEnabled(true);
        ShowSelected(MLCBtn(), block.mode == BlockClass::kShapeMLC);
        ShowSelected(BlockBtn(), block.mode != BlockClass::kShapeMLC);
        ShowText(MLCFileType(), GetBeamMLCFileType(m_beam) + " (" + block.fileRev + ")");
    } else {
        // The copy holds a drawn block (Open made it one): an MLC shape becomes one only when
        // the user confirms with OK.
        MLCBtn()->setEnabled(false);
        ShowSelected(MLCBtn(), false);
        ShowSelected(BlockBtn(), true);
        ShowText(MLCFileType(), QStringLiteral("MLC not available"));
    }
    ShowText(PolyText(), PolygonText(block.numPoints));
    ShowText(OpenArea(), FormatNumber(JawOpeningArea(*m_field), QStringLiteral("##.00")));
    ShowText(BlockedArea(), FormatNumber(block.area, QStringLiteral("##.00")));
    ShowText(PctBlocked(), FormatNumber(block.pctBlocked, QStringLiteral("##.00")));
    ShowFieldText(ovalX(), FormatNumber(block.ovalX, QStringLiteral("##.0")));
    ShowFieldText(OvalY(), FormatNumber(block.ovalY, QStringLiteral("##.0")));
    ShowPressed(RadiiBtn(), block.showRadii);
    ShowPressed(AddBtn(), gAddingBlock);
    ShowPressed(EditBtn(), gEditingBlock);
    ShowPressed(DeleteBtn(), gDeletingBlock);
    ShowPressed(DragBtn(), gDraggingBlock);
    const bool drawn = block.mode == BlockClass::kShapeDrawn;
    for (BevelButton *button :
         {AddBtn(), EditBtn(), DeleteBtn(), DragBtn(), RotateBtn(), MirrorHBtn(), MirrorVBtn()})
        button->setEnabled(drawn);
    UndoBtn()->setEnabled(!m_undo.Empty());
    ZoomSlider()->SetValueQuietly(int(m_field->zoom * 10.0));
}

void BlockWndw::ZoomSlider_ValueChanged(Slider *control)
{
    if (!m_field)
        return;
    double zoom = control->value() * 0.1;
    const double maxZoom = GetMaxZoom(m_field);
    if (zoom > maxZoom) {
        zoom = maxZoom;
        control->SetValueQuietly(int(zoom * 10.0));
    }
    m_field->zoom = zoom;
    m_field->invZoom = 1.0 / zoom;
    // The raster is drawn at its own fixed scale; a zoom only shows another part of it.
    DrawBlockField(false);
}

void BlockWndw::Timer1_Action(QTimer *)
{
    if (!gBlockTimerDirty)
        return;
    gBlockTimerDirty = false;
    // A typed name changes only the label: the raster stands.
    DrawBlockField(false);
}

void BlockWndw::Timer2_Action(QTimer *)
{
    if (!gPreviewDirty)
        return;
    const PreviewWndw *preview = PreviewWndw::Existing();
    const PDDWndw *pdd = PDDWndw::Existing();
    if (!(preview && preview->isVisible()) && !(pdd && pdd->isVisible()))
        return;
    const MainWindowLink &main = TheMainWindowLink();
    if (!main.isMainWindow(parentWidget()))
        return;
    // Served once: without this the summary would be redone every tick while the depth-dose
    // window is shown and the preview is not.
    gPreviewDirty = false;
    main.refreshFromModel(parentWidget());
}

void BlockWndw::PaintKey(Canvas *control, QPainter &g, const QColor &swatch, const QString &caption)
{
    QFont font = control->font();
    font.setPixelSize(10);
    g.setFont(font);
    const QFontMetrics metrics(font);
    const int side = metrics.height() + 2;
    g.fillRect(QRect(0, 0, side, side), swatch);
    g.setPen(gBlackC);
    g.drawRect(QRect(0, 0, side - 1, side - 1));
    g.drawText(QPoint(metrics.height() + 8, metrics.ascent() + 2), caption);
}

void BlockWndw::Key1_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    PaintKey(control, g, gBlockBlueC, QStringLiteral("Blocked"));
}

void BlockWndw::Key2_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    PaintKey(control, g, gWhiteC, QStringLiteral("Unblocked"));
}

void BlockWndw::Key3_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    PaintKey(control, g, gPaleGreenC, QStringLiteral("Blocked by jaws"));
}

void BlockWndw::Key4_Paint(Canvas *control, QPainter &g, const QRegion &)
{
    PaintKey(control, g, gPaleBrassC, QStringLiteral("Under wedge"));
}

// Every accessor looks its control up by name at each call; nothing is cached.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *BlockWndw::Name() const                                                                  \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
BLOCKWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

std::vector<FormBinding> BlockWndw::Bindings()
{
    return {
        TARSEL_ON(BlockWndw, StdBlock1, Paint),
        TARSEL_ON(BlockWndw, StdBlock1, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock2, Paint),
        TARSEL_ON(BlockWndw, StdBlock2, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock3, Paint),
        TARSEL_ON(BlockWndw, StdBlock3, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock4, Paint),
        TARSEL_ON(BlockWndw, StdBlock4, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock5, Paint),
        TARSEL_ON(BlockWndw, StdBlock5, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock6, Paint),
        TARSEL_ON(BlockWndw, StdBlock6, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock7, Paint),
        TARSEL_ON(BlockWndw, StdBlock7, MouseDown),
        TARSEL_ON(BlockWndw, StdBlock8, Paint),
        TARSEL_ON(BlockWndw, StdBlock8, MouseDown),
        TARSEL_ON(BlockWndw, OpenBvlBtn, Action),
        TARSEL_ON(BlockWndw, SaveBvlBtn, Action),
        TARSEL_ON(BlockWndw, BlockBtn, Action),
        TARSEL_ON(BlockWndw, MLCBtn, Action),
        TARSEL_ON(BlockWndw, MLCImportBtn, Action),
        TARSEL_ON(BlockWndw, AddBtn, Action),
        TARSEL_ON(BlockWndw, DragBtn, Action),
        TARSEL_ON(BlockWndw, DeleteBtn, Action),
        TARSEL_ON(BlockWndw, ClearBtn, Action),
        TARSEL_ON(BlockWndw, EditBtn, Action),
        TARSEL_ON(BlockWndw, UndoBtn, Action),
        TARSEL_ON(BlockWndw, MirrorHBtn, Action),
        TARSEL_ON(BlockWndw, MirrorVBtn, Action),
        TARSEL_ON(BlockWndw, RotateBtn, Action),
        TARSEL_ON(BlockWndw, HBBY2Btn, Action),
        TARSEL_ON(BlockWndw, HBBX1Btn, Action),
        TARSEL_ON(BlockWndw, HBBX2Btn, Action),
        TARSEL_ON(BlockWndw, HBBY1Btn, Action),
        TARSEL_ON(BlockWndw, CircleBtn, Action),
        TARSEL_ON(BlockWndw, EllipseBtn, Action),
        TARSEL_ON(BlockWndw, RectBtn, Action),
        TARSEL_ON(BlockWndw, RadiiBtn, Action),
        TARSEL_ON(BlockWndw, ovalX, TextChange),
        TARSEL_ON(BlockWndw, OvalXArrows, Down),
        TARSEL_ON(BlockWndw, OvalXArrows, Up),
        TARSEL_ON(BlockWndw, OvalY, TextChange),
        TARSEL_ON(BlockWndw, OvalYArrows, Down),
        TARSEL_ON(BlockWndw, OvalYArrows, Up),
        TARSEL_ON(BlockWndw, BlockCanvas, Paint),
        TARSEL_ON(BlockWndw, BlockCanvas, MouseDown),
        TARSEL_ON(BlockWndw, BlockCanvas, MouseDrag),
        TARSEL_ON(BlockWndw, BlockCanvas, MouseUp),
        TARSEL_ON(BlockWndw, BlockCanvas, MouseMove),
        TARSEL_ON(BlockWndw, BlockCanvas, MouseEnter),
        TARSEL_ON(BlockWndw, BlockCanvas, MouseExit),
        TARSEL_ON(BlockWndw, OKBtn, Action),
        TARSEL_ON(BlockWndw, CancelBtn, Action),
        TARSEL_ON(BlockWndw, Key1, Paint),
        TARSEL_ON(BlockWndw, Key2, Paint),
        TARSEL_ON(BlockWndw, Key3, Paint),
        TARSEL_ON(BlockWndw, Key4, Paint),
        BindHandler(
            this, QStringLiteral("Timer1"), QStringLiteral("Action"), &BlockWndw::Timer1_Action,
            [](QTimer * c) -> auto & { return static_cast<EditorTimer *>(c)->Action; }),
        BindHandler(
            this, QStringLiteral("Timer2"), QStringLiteral("Action"), &BlockWndw::Timer2_Action,
            [](QTimer * c) -> auto & { return static_cast<EditorTimer *>(c)->Action; }),
        TARSEL_ON(BlockWndw, ZoomSlider, ValueChanged),
        TARSEL_ON(BlockWndw, EffSqFieldMenu, Change),
        TARSEL_ON(BlockWndw, EffSqFieldMenu, Open),
        TARSEL_ON(BlockWndw, EqFieldGeomBtn, Action),
        TARSEL_ON(BlockWndw, EqFieldScatterBtn, Action),
        TARSEL_ON(BlockWndw, DPAddBtn, Action),
        TARSEL_ON(BlockWndw, DPDeleteBtn, Action),
        TARSEL_ON(BlockWndw, DPPopupMenu, Change),
        TARSEL_ON(BlockWndw, DPPopupMenu, Open),
        TARSEL_ON(BlockWndw, DPName, TextChange),
        TARSEL_ON(BlockWndw, DPCalcDepth, TextChange),
        TARSEL_ON(BlockWndw, DPSSD, TextChange),
        TARSEL_ON(BlockWndw, DPX, TextChange),
        TARSEL_ON(BlockWndw, DPY, TextChange),
        TARSEL_ON(BlockWndw, DPPhysDepth, TextChange),
        TARSEL_ON(BlockWndw, DPColor, Paint),
        TARSEL_ON(BlockWndw, DPColor, MouseDown),
        TARSEL_ON(BlockWndw, DPPickBtn, Action),
        TARSEL_ON(BlockWndw, DPRadiiBtn, Action),
    };
}
