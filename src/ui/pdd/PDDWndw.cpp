/*
 * Shows one depth-dose window, created on first request and rebuilt from a form whose controls are
 * looked up by name. Each activation, resize or control change recomputes a GraphFrame in Draw:
 * mode 0 plots the central-axis depth dose of the current setup together with its mixed fields,
 * mode 1 plots beam data of the chosen plotType, and any other mode plots an empty frame. The
 * canvas only paints the stored frame. Draw also copies the frame's marker, skin position, scale
 * and maximum depth into members the mouse handlers use to turn a dragged x into a depth. The text
 * box, the arrows and the drag all write the current field's PDDDepth and mark it written, and
 * printing draws the same frame inside the page margins.
 */
#include "ui/pdd/PDDWndw.h"

#include "core/Colors.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "document/ValueWrites.h"
#include "dosimetry/CalcMU.h"
#include "platform/AppVersion.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "present/DepthDoseGraphs.h"
#include "printing/CalcSheet.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/print/PrintCommands.h"

#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <cmath>

namespace {

QPointer<PDDWndw> &TheWindow()
{
    // A QPointer clears itself when the window is deleted on close (WA_DeleteOnClose), so the next
    // Instance builds a fresh window and Existing returns null meanwhile.
    static QPointer<PDDWndw> window;
    return window;
}

// Every depth shown in the box goes through this mask, whether it comes from the field, the arrows
// or a drag.
const QString kDepthMask = QStringLiteral("-##.0");

// Bounds of the depth arrows (cm below the skin); a typed depth is kept as typed.
constexpr double kDepthCeiling = 50.0;

// A press within this many pixels of the marker's x starts a drag, at any height.
constexpr int kGrabDistance = 4;

} // namespace

// Computes and stores MU for each mixed field of the current patient, then for the setup's own
// field last, and returns each result with its field index.
std::vector<SummedFieldResult> CalculateMixedFields()
{
    std::vector<SummedFieldResult> results;
    // With no valid patient index or no setup, the result is empty.
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() || !gSetup)
        return results;
    const auto &patient = gPatients[size_t(gPatientIndex)];
    for (size_t i = 0; i < patient->field.size(); ++i) {
        const auto &field = patient->field[i];
        // The setup's field is skipped here so that it appears once, at the end, with gSetup's
        // machine and beam rather than a setup rebuilt for it.
        if (!field || !field->mix || field == gSetup->pField)
            continue;
        SetupClass setup;
        // Each other mixed field is calculated with the machine and beam of its own setup, filled
        // in for index i.
        GetCurrentSetup(gPatientIndex, int32_t(i), setup);
        results.push_back({int32_t(i), CalcAndStoreMU(field, setup.pMachine, setup.pBeam)});
    }
    if (gSetup->pField && gSetup->pBeam)
        results.push_back({gSetup->pField->index,
                           CalcAndStoreMU(gSetup->pField, gSetup->pMachine, gSetup->pBeam)});
    return results;
}

PDDWndw *PDDWndw::Instance()
{
    QPointer<PDDWndw> &window = TheWindow();
    if (!window)
        window = new PDDWndw();
    return window;
}

PDDWndw *PDDWndw::Existing()
{
    return TheWindow();
}

PDDWndw::PDDWndw() : QMainWindow(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kProgramName + QStringLiteral(" Depth Dose"));
    CloseOnEscape(this);
    KeepOnMainScreen(this, Placement::RememberInSession);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    MenuBar0().InstallOn(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("PDDWndwContent"));
    setCentralWidget(m_content);
    // Below this the layout's margins would leave the canvas no room.
    setMinimumSize(120, 140);
    CreateControls();
    // The menu bar's height is added so that the central content gets the full design height.
    resize(kDesignWidth, kDesignHeight + (menuBar() ? menuBar()->sizeHint().height() : 0));
    // The Open event: the scales a drag needs, the buttons, the depth and the graph.
    Init();
    UpdateBtns();
    UpdateStuff();
    UpdateWindow();
}

void PDDWndw::CreateControls()
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/PDDWndw.form"), UserEditFlagsByName());
    FormBuilder builder(m_content, m_registry);
    m_unbound = builder.BuildForm(form, Bindings());
    QPalette palette = PDDDepth()->palette();
    // Draws the depth text in blue.
    palette.setColor(QPalette::Text, QColor(64, 64, 255));
    PDDDepth()->setPalette(palette);
}

std::vector<FormBinding> PDDWndw::Bindings()
{
    return {
        TARSEL_ON(PDDWndw, CAXBtn, Action),         TARSEL_ON(PDDWndw, FSBtn, Action),
        TARSEL_ON(PDDWndw, PrintBtn, Action),       TARSEL_ON(PDDWndw, PDDDepth, TextChange),
        TARSEL_ON(PDDWndw, PDDDepthArrows, Up),     TARSEL_ON(PDDWndw, PDDDepthArrows, Down),
        TARSEL_ON(PDDWndw, PDDCanvas, Paint),       TARSEL_ON(PDDWndw, PDDCanvas, MouseDown),
        TARSEL_ON(PDDWndw, PDDCanvas, MouseDrag),   TARSEL_ON(PDDWndw, PDDCanvas, MouseUp),
        TARSEL_ON(PDDWndw, PDDCanvas, MouseExit),   TARSEL_ON(PDDWndw, PolyFitBtn, Action),
        TARSEL_ON(PDDWndw, PDDRadioButton, Action), TARSEL_ON(PDDWndw, TMRRadioButton, Action),
        TARSEL_ON(PDDWndw, PlotLine, Paint),
    };
}

// Defines one accessor for each control in PDDWNDW_CONTROLS, each looking the control up by its
// own name.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *PDDWndw::Name() const                                                                    \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
PDDWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

bool PDDWndw::event(QEvent *event)
{
    // The base class handles the event first; on activation the buttons, depth and graph are then
    // refreshed from the current setup as it is at that moment.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        UpdateBtns();
        UpdateStuff();
        UpdateWindow();
    }
    return handled;
}

void PDDWndw::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Layout comes before Draw, because Draw sizes the frame from the canvas's new width and
    // height.
    HandleResize();
    Draw();
}

// ---- Operations ----

void PDDWndw::UpdateWindow()
{
    Draw();
    update();
    PDDCanvas()->update();
}

void PDDWndw::Draw()
{
    Canvas *canvas = PDDCanvas();
    if (!canvas)
        return;
    // The frame is computed in canvas coordinates, with its origin at the canvas's top-left
    // corner.
    const QRect rect(0, 0, canvas->width(), canvas->height());
    SystemTextMeasure measure;
    if (mode == 0) {
        const std::vector<SummedFieldResult> results = CalculateMixedFields();
        m_frame = AxisDepthDoseFrame(gSetup, rect, gWhiteC, measure, results);
        // The drag members change only when the frame reports written results; otherwise they keep
        // their earlier values.
        if (m_frame.resultsWritten) {
            hPDDMarker = m_frame.results.markerX;
            vPDDMarker = m_frame.results.markerY;
            hPDDSkin = m_frame.results.skinX;
            hPDDFactor = m_frame.results.pxPerCm;
            PDDMaxDepth = m_frame.results.maxDepth;
        }
    } else if (mode == 1) {
        m_frame = BeamDataFrame(plotType, gSetup, rect, gBrightGrayC, measure);
        // In beam-data mode the marker sits at 0,0, and the scale and maximum depth are left as
        // they were.
        hPDDMarker = 0;
        vPDDMarker = 0;
    } else {
        m_frame = GraphFrame();
    }
}

void PDDWndw::HandleResize()
{
    const int W = m_content->width();
    const int H = m_content->height();
    // The canvas never gets a negative size in a very small window.
    PDDCanvas()->resize(std::max(W - 40, 0), std::max(H - 100, 0));
    auto top = [](QWidget *w, int y) { w->move(w->x(), y); };
    // With H of 300, the group box and its row start at 230 and the second row starts at 260.
    top(PlotGroupBox(), H - 70);
    // The plot-type buttons lie in the group box: their window top H - 40 is 30 below the box.
    top(PDDRadioButton(), 30);
    top(TMRRadioButton(), 30);
    top(CAXBtn(), H - 70);
    top(FSBtn(), H - 40);
    top(PlotLine(), H - 30);
    top(PrintBtn(), H - 40);
    top(PolyFitBtn(), H - 70);
    top(PDDDepth(), H - 40);
    top(PDDDepthArrows(), H - 40);
    top(PDDDepthLabel1(), H - 40);
    top(PDDDepthLabel2(), H - 40);
}

void PDDWndw::Init()
{
    // These defaults hold until the first mode-0 Draw writes real results: 1 pixel per cm and a 2
    // cm range.
    hPDDFactor = 1.0;
    PDDMaxDepth = 2.0;
}

void PDDWndw::UpdateBtns()
{
    ShowChecked(CAXBtn(), mode == 0);
    ShowChecked(FSBtn(), mode == 1);
    ShowChecked(PDDRadioButton(), plotType == 0);
    ShowChecked(TMRRadioButton(), plotType == 1);
}

void PDDWndw::UpdateStuff()
{
    // The depth is the current field's: a depth typed for another field is no undo of it.
    PDDDepth()->ShowOwner(gSetup && gSetup->pField ? gSetup->pField->showing : nullptr);
    if (gSetup && gSetup->pField)
        ShowText(PDDDepth(), FormatNumber(gSetup->pField->PDDDepth, kDepthMask));
}

double PDDWndw::ConvertToDepth(int32_t x) const
{
    // For example, with the skin at x 50 and 10 px per cm, x 85 gives 3.5 cm, and any x left of
    // the skin gives a negative depth.
    return double(x - hPDDSkin) / hPDDFactor;
}

// ---- Handlers ----

void PDDWndw::CAXBtn_Action(RadioButton *button)
{
    // The same action also arrives for a button being unchecked; only the checked one sets the
    // mode.
    if (!button->isChecked())
        return;
    mode = 0;
    UpdateBtns();
    UpdateWindow();
}

void PDDWndw::FSBtn_Action(RadioButton *button)
{
    if (!button->isChecked())
        return;
    mode = 1;
    UpdateBtns();
    UpdateWindow();
}

void PDDWndw::PDDRadioButton_Action(RadioButton *button)
{
    if (!button->isChecked())
        return;
    plotType = 0;
    UpdateBtns();
    UpdateWindow();
}

void PDDWndw::TMRRadioButton_Action(RadioButton *button)
{
    if (!button->isChecked())
        return;
    plotType = 1;
    UpdateBtns();
    UpdateWindow();
}

void PDDWndw::DrawPrintPage(QPainter &g, const QRect &page)
{
    // Points per inch of the page, and inches per cm.
    constexpr double kPointsPerInch = 72.0;
    constexpr double kInchPerCm = 0.3937;
    // Without preferences the margins are 0. A 2.54 cm margin gives 2.54 × 0.3937 × 72 ≈ 71.99
    // points, which int truncates to 71.
    const double lm = gPrefs ? gPrefs->leftMargin : 0.0;
    const double rm = gPrefs ? gPrefs->rightMargin : 0.0;
    const double tm = gPrefs ? gPrefs->topMargin : 0.0;
    const double bm = gPrefs ? gPrefs->bottomMargin : 0.0;
    const int left = page.left() + int(lm * kInchPerCm * kPointsPerInch);
    const int right = page.left() + int(page.width() - rm * kInchPerCm * kPointsPerInch);
    const int top = page.top() + int(tm * kInchPerCm * kPointsPerInch);
    const int bottom = page.top() + int(page.height() - bm * kInchPerCm * kPointsPerInch);
    const int x0 = left + 4, y0 = top + 4, x1 = right - 4, y1 = bottom - 4;
    g.fillRect(page, gWhiteC);
    // The footer is drawn first, and its top becomes the bottom of the graph body.
    const int footerTop = DrawPageFooter(gSetup, g, x0, y0, x1, y1);
    const QRect body(x0, y0, x1 - x0, footerTop - y0);
    SystemTextMeasure measure;
    GraphFrame frame;
    // Any mode other than 0 or 1 prints an empty frame, as on screen.
    if (mode == 0) {
        const std::vector<SummedFieldResult> results = CalculateMixedFields();
        frame = AxisDepthDoseFrame(gSetup, body, gWhiteC, measure, results);
    } else if (mode == 1) {
        frame = BeamDataFrame(plotType, gSetup, body, gWhiteC, measure);
    }
    PaintGraphFrame(g, frame);
}

void PDDWndw::PrintBtn_Action(PushButton *)
{
    // Without a machine and beam in the setup there is nothing to print, and the button does
    // nothing.
    if (!gSetup || !gSetup->pMachine || !gSetup->pBeam)
        return;
    PrintPage(this, [this](QPainter &g, const QRect &page) { DrawPrintPage(g, page); });
}

void PDDWndw::PolyFitBtn_Action(PushButton *)
{
    ShowMessage(QStringLiteral("This is a debugging tool and is disabled in this release"));
}

void PDDWndw::PDDDepth_TextChange(TextField *field)
{
    // Only a change made while gPDDDepthDirty is set writes the field. StepDepth sets the flag
    // before its own call; the text UpdateStuff shows through ShowText does not set it.
    if (!TakeFlag(gPDDDepthDirty))
        return;
    std::shared_ptr<FieldClass> current;
    if (!GetCurrentField(current))
        return;
    const double depth = Val(field->text());
    // A number the field cannot hold (typed digits beyond any depth) is not stored.
    if (!std::isfinite(depth))
        return;
    current->PDDDepth = depth;
    MarkFieldWritten(*current);
    UpdateWindow();
}

void PDDWndw::StepDepth(UpDownArrows *arrows, bool up)
{
    std::shared_ptr<FieldClass> current;
    if (!GetCurrentField(current))
        return;
    // Holding Control steps by 0.5 instead of 0.1. For example, 0.05 stepped down gives -0.05,
    // which is clamped to 0.
    const double step = arrows && arrows->ControlHeld() ? 0.5 : 0.1;
    double depth = current->PDDDepth + (up ? step : -step);
    // The clamp applies only in the direction of the step, so a typed depth above 50 stays as
    // typed until it is stepped down.
    if (!up && depth < 0.0)
        depth = 0.0;
    if (up && depth > kDepthCeiling)
        depth = kDepthCeiling;
    // The shown (rounded) value is the value kept, as if typed: the file is marked changed.
    ShowText(PDDDepth(), FormatNumber(depth, kDepthMask));
    gPDDDepthDirty = true;
    PDDDepth_TextChange(PDDDepth());
}

void PDDWndw::PDDDepthArrows_Up(UpDownArrows *arrows)
{
    StepDepth(arrows, true);
}
void PDDWndw::PDDDepthArrows_Down(UpDownArrows *arrows)
{
    StepDepth(arrows, false);
}

void PDDWndw::PDDCanvas_Paint(Canvas *, QPainter &painter, const QRegion &)
{
    PaintGraphFrame(painter, m_frame);
}

bool PDDWndw::PDDCanvas_MouseDown(Canvas *, int32_t x, int32_t y)
{
    // This is set on every press, even one that misses the marker.
    mouseDragging = true;
    const int32_t dx = x - hPDDMarker;
    const int32_t dy = y - vPDDMarker;
    // Only horizontal distance decides a grab; the vertical offset is recorded but the drag uses
    // only x.
    if (std::abs(dx) > kGrabDistance)
        return false;
    PDDDragging = true;
    hPDDDragStart = hPDDMarker;
    vPDDDragStart = vPDDMarker;
    // The grab offset keeps the marker from jumping under the cursor: the depth follows the point
    // that was grabbed.
    hPDDOffset = dx;
    vPDDOffset = dy;
    return true;
}

void PDDWndw::PDDCanvas_MouseDrag(Canvas *, int32_t x, int32_t)
{
    mouseDragging = true;
    std::shared_ptr<FieldClass> current;
    // Without a depth scale a pixel names no depth.
    if (!PDDDragging || !GetCurrentField(current) || !(hPDDFactor > 0.0) ||
        std::abs(x - hPDDMarker) >= 800)
        return;
    const double bolus = current->bolus;
    // For example, with skin 50, 10 px/cm and offset 2, x 87 gives 3.5 cm. With 1 cm bolus and a
    // 20 cm maximum, the depth stays between -1 and 19.
    double depth = ConvertToDepth(x - hPDDOffset);
    if (depth < -bolus)
        depth = -bolus;
    if (depth > PDDMaxDepth - bolus)
        depth = PDDMaxDepth - bolus;
    if (!std::isfinite(depth))
        return;
    // The depth is truncated toward zero to tenths, so 3.57 becomes 3.5 and -0.57 becomes -0.5.
    depth = std::trunc(depth * 10.0) * 0.1;
    current->PDDDepth = depth;
    // The dose-at depth is stored in the patient file: the move is a change to save, and
    // another writer of the depth the box shows.
    MarkFieldWritten(*current);
    // Redrawing moves the marker to the stored, truncated depth, and UpdateStuff shows that depth
    // in the box.
    Draw();
    PDDCanvas()->update();
    UpdateStuff();
}

void PDDWndw::PDDCanvas_MouseUp(Canvas *, int32_t, int32_t)
{
    mouseDragging = false;
    PDDDragging = false;
}

void PDDWndw::PDDCanvas_MouseExit(Canvas *)
{
    // On leaving the canvas the frame is recomputed and repainted.
    Draw();
    PDDCanvas()->update();
}

void PDDWndw::PlotLine_Paint(Canvas *canvas, QPainter &painter, const QRegion &)
{
    painter.setPen(gBlackC);
    // Draws a one-pixel rule along the top edge of the PlotLine canvas.
    painter.drawLine(0, 0, canvas->width(), 0);
}
