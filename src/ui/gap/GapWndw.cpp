/*
 * Runs the gap calculator window. One window is kept in a guarded static pointer, its controls are
 * built from a form file, and each control's event is wired to the Control_Event handler of the
 * same name below. Every handler changes one side's value, field or jaw in GapValues, then
 * refreshes in a fixed order: the shown text, then Calc for the gap and result line, then
 * DrawGapPicture into the shared gGapPicture, then a repaint. Validate reloads both sides from the
 * current patient when the window opens and each time it is activated. Typed text and menu changes
 * are acted on only when their edit flag is set, while the arrows and the zoom slider act at once.
 */
#include "ui/gap/GapWndw.h"

#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/PatientState.h"
#include "document/SetupClass.h"
#include "platform/AppVersion.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "present/GapView.h"
#include "ui/gap/GapPrintout.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/Slider.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/kit/WindowPlacement.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {

// QPointer clears itself when the window is deleted on close, so Instance and Existing then see
// null instead of a dangling pointer.
QPointer<GapWndw> &TheWindow()
{
    static QPointer<GapWndw> window;
    return window;
}

// Masks for FormatNumber: the SSD shows one decimal, jaw distances and depth show two.
const QString kSSDMask = QStringLiteral("###.0");
const QString kDistanceMask = QStringLiteral("###.00");
const QString kDepthMask = QStringLiteral("##.00");

// Bounds of the arrows (cm); typed and loaded values are not bounded.
constexpr double kSSDFloor = 10.0;
constexpr double kSSDCeiling = 200.0;
constexpr double kDepthCeiling = 30.0;

// Null when there is no gSetup; the menu and validation helpers receive that null as it is.
std::shared_ptr<PatientClass> CurrentPatient()
{
    return gSetup ? gSetup->pPatient : nullptr;
}

} // namespace

// Builds the window on first use, or again after the previous one was closed; it is not shown
// here.
GapWndw *GapWndw::Instance()
{
    QPointer<GapWndw> &window = TheWindow();
    if (!window) {
        window = new GapWndw();
        // Init and Validate run only after the controls exist, so a fresh window already holds
        // loaded values.
        window->Event_Open();
    }
    return window;
}

GapWndw *GapWndw::Existing()
{
    return TheWindow();
}

// Layout must come first because it creates m_content, the widget CreateControls builds the form
// into.
GapWndw::GapWndw() : QWidget(nullptr)
{
    Layout();
    CreateControls();
}

void GapWndw::Layout()
{
    // A fixed-size document window with close and minimise only; closing discards it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kProgramName + QStringLiteral(" Gap Calculator"));
    CloseOnEscape(this);
    KeepOnMainScreen(this, Placement::RememberInSession);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("GapWndwContent"));
    m_content->setGeometry(0, 0, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, kContentHeight);
}

void GapWndw::CreateControls()
{
    // The form reader gets the address of each edit flag under the member's own name.
    const QHash<QString, bool *> flags = {
        {QStringLiteral("dDirty"), &dDirty},
        {QStringLiteral("L2Dirty"), &L2Dirty},
        {QStringLiteral("L1Dirty"), &L1Dirty},
        {QStringLiteral("SSD1Dirty"), &SSD1Dirty},
        {QStringLiteral("SSD2Dirty"), &SSD2Dirty},
        {QStringLiteral("field1Dirty"), &field1Dirty},
        {QStringLiteral("field2Dirty"), &field2Dirty},
        {QStringLiteral("jaw1Dirty"), &jaw1Dirty},
        {QStringLiteral("jaw2Dirty"), &jaw2Dirty},
    };
    const FormFile form = ReadForm(QStringLiteral(":/forms/GapWndw.form"), flags);
    FormBuilder builder(m_content, m_registry);
    m_unbound = builder.BuildForm(form, Bindings());
    // The menus' Open events run once, at construction.
    for (PopupMenu *menu : {Field1Menu(), Field2Menu(), Jaw1Menu(), Jaw2Menu()})
        if (menu->Open)
            menu->Open();
}

std::vector<FormBinding> GapWndw::Bindings()
{
    // Each entry ties one control's event to the handler named Control_Event; the menus' Open
    // handlers listed here are the ones CreateControls runs once.
    return {
        TARSEL_ON(GapWndw, GapCanvas, Paint),      TARSEL_ON(GapWndw, PrintBtn, Action),
        TARSEL_ON(GapWndw, SSD1Field, TextChange), TARSEL_ON(GapWndw, L1Field, TextChange),
        TARSEL_ON(GapWndw, dField, TextChange),    TARSEL_ON(GapWndw, SSD2Field, TextChange),
        TARSEL_ON(GapWndw, L2Field, TextChange),   TARSEL_ON(GapWndw, SSD1Arrows, Up),
        TARSEL_ON(GapWndw, SSD1Arrows, Down),      TARSEL_ON(GapWndw, SSD2Arrows, Up),
        TARSEL_ON(GapWndw, SSD2Arrows, Down),      TARSEL_ON(GapWndw, L1Arrows, Up),
        TARSEL_ON(GapWndw, L1Arrows, Down),        TARSEL_ON(GapWndw, L2Arrows, Up),
        TARSEL_ON(GapWndw, L2Arrows, Down),        TARSEL_ON(GapWndw, dArrows, Up),
        TARSEL_ON(GapWndw, dArrows, Down),         TARSEL_ON(GapWndw, Field1Menu, Open),
        TARSEL_ON(GapWndw, Field1Menu, Change),    TARSEL_ON(GapWndw, Field2Menu, Open),
        TARSEL_ON(GapWndw, Field2Menu, Change),    TARSEL_ON(GapWndw, Jaw1Menu, Open),
        TARSEL_ON(GapWndw, Jaw1Menu, Change),      TARSEL_ON(GapWndw, Jaw2Menu, Open),
        TARSEL_ON(GapWndw, Jaw2Menu, Change),      TARSEL_ON(GapWndw, ZoomSlider, ValueChanged),
    };
}

// Every accessor looks its control up by name at each call; nothing is cached.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *GapWndw::Name() const                                                                    \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
// Expands to one accessor per entry of GAPWNDW_CONTROLS; qobject_cast gives null when the named
// control is missing or is of another kind.
GAPWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

bool GapWndw::event(QEvent *event)
{
    // Qt handles the event first; an activation then re-reads the patient through Validate, and
    // the base result is returned unchanged.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return handled;
}

// ---- Life cycle and refresh ----

void GapWndw::Event_Open()
{
    Init();
    Validate();
}

void GapWndw::Event_Activate()
{
    Validate();
}

void GapWndw::Init()
{
    // The picture is a global made once at the canvas's size, so a window built after one was
    // closed reuses it.
    if (!gGapPicture) {
        const Canvas *canvas = GapCanvas();
        gGapPicture =
            std::make_shared<QImage>(canvas->width(), canvas->height(), QImage::Format_ARGB32);
    }
    InitValues();
    dDirty = L2Dirty = L1Dirty = SSD1Dirty = SSD2Dirty = false;
    field1Dirty = field2Dirty = false;
    // Slider positions are percent, truncated: a zoomFactor of 0.755 sets position 75.
    ZoomSlider()->SetValueQuietly(int(zoomFactor * 100.0));
    // Row 0 of each field menu is shown until Validate picks the row of the loaded field.
    ShowRow(Field1Menu(), 0);
    ShowRow(Field2Menu(), 0);
}

void GapWndw::Validate()
{
    // The menus are refilled from the current patient before the indexes are checked against it;
    // the name-based row that BuildFieldMenu returns is not used here.
    BuildFieldMenu(Field1Menu(), field1Name);
    BuildFieldMenu(Field2Menu(), field2Name);
    // Menu rows sit one above field indexes: field index 2 shows row 3, and row r gives index r -
    // 1 in the Change handlers.
    field1Index = ValidateFieldMenu(Field1Menu(), field1Index);
    field2Index = ValidateFieldMenu(Field2Menu(), field2Index);
    // Jaw indexes start at 1 and menu rows at 0, so jaw index 2 shows row 1.
    BuildJawMenu(Jaw1Menu(), 1);
    ShowRow(Jaw1Menu(), jaw1Index - 1);
    BuildJawMenu(Jaw2Menu(), 2);
    ShowRow(Jaw2Menu(), jaw2Index - 1);
    // Selecting loads each side's values; only after that are they shown, the gap computed and the
    // picture drawn from them.
    SelectField1();
    SelectField2();
    UpdateFields();
    Calc();
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateWindow();
}

void GapWndw::UpdateFields()
{
    UpdateField1();
    UpdateField2();
    UpdateJunction();
}

void GapWndw::UpdateField1()
{
    // The L field shows only the proximal jaw distance; the distal one is kept but not shown.
    ShowText(SSD1Field(), FormatNumber(SSD1, kSSDMask));
    ShowText(L1Field(), FormatNumber(field1ProximalJaw, kDistanceMask));
}

void GapWndw::UpdateField2()
{
    ShowText(SSD2Field(), FormatNumber(SSD2, kSSDMask));
    ShowText(L2Field(), FormatNumber(field2ProximalJaw, kDistanceMask));
}

void GapWndw::UpdateJunction()
{
    ShowText(dField(), FormatNumber(d, kDepthMask));
}

void GapWndw::Calc()
{
    // GapValues computes the shares and the gap first, and the label, group title and colour below
    // all read its results.
    GapValues::Calc();
    Label *line = GapField();
    line->setText(GapResultLine(*this));
    // Under bolus on an SSD set-up the figure lies on the bolus surface, not on the skin.
    GroupBox1()->setTitle(QStringLiteral("Gap at ") + GapSurfaceText(*this));
    // A side whose SSD is not above 0 adds no share, a side's field lost a value the gap
    // reads, a side at "none" holds a field's values: the line is no gap to set up.
    QPalette palette = line->palette();
    palette.setColor(
        QPalette::WindowText,
        ResultIncomplete() || ResultRestsOnLostValues() || ResultHasNoField() ? gRedC : gBlackC);
    line->setPalette(palette);
}

// Both mark what changed for the next paint: a change paints once, however many marks it
// makes.
void GapWndw::UpdateWindow()
{
    update();
}

void GapWndw::UpdateGraph()
{
    // Only the canvas repaints; the controls and the result line are left as they are.
    GapCanvas()->update();
}

// Recomputes and redraws after one value changed; unlike Validate it reloads nothing from the
// patient and repaints only the canvas.
void GapWndw::Redraw()
{
    Calc();
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateGraph();
}

// ---- Menus ----

int32_t GapWndw::BuildFieldMenu(PopupMenu *menu, const QString &name)
{
    const auto patient = CurrentPatient();
    FillMenu(menu, GapFieldMenuRows(patient), menu->currentIndex());
    // Gives the menu row of the field called name for the current patient; the Open handlers show
    // that row, Validate ignores it.
    return GapFieldMenuRowOf(patient, name);
}

int32_t GapWndw::ValidateFieldMenu(PopupMenu *menu, int32_t index)
{
    // GapValidFieldIndex replaces an index the current patient no longer has; the menu shows the
    // result one row down, and the caller stores it.
    const int32_t valid = GapValidFieldIndex(CurrentPatient(), index);
    ShowRow(menu, valid + 1);
    return valid;
}

void GapWndw::BuildJawMenu(PopupMenu *menu, int side)
{
    // The rows name the jaws of the side's beam, so this must run after any change of that side's
    // field.
    FillMenu(menu, GapJawMenuRows(JawBeam(side)), menu->currentIndex());
}

// ---- Handlers ----

void GapWndw::GapCanvas_Paint(Canvas *, QPainter &painter, const QRegion &)
{
    // Without a picture the canvas is left unpainted; otherwise the image, made at the canvas's
    // size, is drawn unscaled from its corner.
    if (!gGapPicture)
        return;
    // White is the canvas's transparent colour: the window's background shows through.
    painter.drawImage(0, 0, WhiteMadeTransparent(*gGapPicture));
}

void GapWndw::PrintBtn_Action(PushButton *)
{
    // The window serves both as the GapValues to print and as the print dialog's parent.
    PrintGapSheet(*this, this);
}

void GapWndw::TypedValue(TextField *field, bool &flag, double &value, const QString &name)
{
    // A text change is taken only when TakeFlag reports the side's flag set; otherwise nothing is
    // stored or redrawn.
    if (!TakeFlag(flag))
        return;
    // The text is stored as parsed, with no bounds: an SSD of 250 is kept even though the arrows
    // stop at 200.
    value = Val(field->text());
    SetByUser(name);
    Redraw();
}

void GapWndw::SSD1Field_TextChange(TextField *field)
{
    TypedValue(field, SSD1Dirty, SSD1, QStringLiteral("S1 SSD"));
}
void GapWndw::L1Field_TextChange(TextField *field)
{
    TypedValue(field, L1Dirty, field1ProximalJaw, QStringLiteral("S1 distance"));
}
void GapWndw::dField_TextChange(TextField *field)
{
    TypedValue(field, dDirty, d, QStringLiteral("junction depth"));
}
void GapWndw::SSD2Field_TextChange(TextField *field)
{
    TypedValue(field, SSD2Dirty, SSD2, QStringLiteral("S2 SSD"));
}
void GapWndw::L2Field_TextChange(TextField *field)
{
    TypedValue(field, L2Dirty, field2ProximalJaw, QStringLiteral("S2 distance"));
}

void GapWndw::StepValue(UpDownArrows *arrows, bool up, TextField *field, double &value,
                        double floor, double ceiling, const QString &mask, const QString &name)
{
    // A held Control key is passed on to GapArrowStep; null arrows count as not held.
    SetByUser(name);
    value = GapArrowStep(value, up, arrows && arrows->ControlHeld(), floor, ceiling);
    // The value shown is the value kept, as if it had been typed: rounded to the mask.
    ShowText(field, FormatNumber(value, mask));
    // Reading back the shown text brings the stored value to the mask: 99.96 with ###.0 shows and
    // stores 100.0.
    value = Val(field->text());
    Redraw();
}

void GapWndw::StepDistances(UpDownArrows *arrows, bool up, int side)
{
    const bool controlHeld = arrows && arrows->ControlHeld();
    SetByUser(side == 1 ? QStringLiteral("S1 distance") : QStringLiteral("S2 distance"));
    double &proximal = side == 1 ? field1ProximalJaw : field2ProximalJaw;
    double &distal = side == 1 ? field1DistalJaw : field2DistalJaw;
    // The upper bound comes from the side's beam and its max1 or max2, and the floor is 0 for both
    // jaws.
    const double ceiling = GapDistanceCeiling(side == 1 ? pBeam1 : pBeam2, side == 1 ? max1 : max2);
    proximal = GapArrowStep(proximal, up, controlHeld, 0.0, ceiling);
    // Both jaws are stepped in the same direction within the same bounds, so either one can stop
    // at a bound on its own.
    distal = GapArrowStep(distal, up, controlHeld, 0.0, ceiling);
    TextField *field = side == 1 ? L1Field() : L2Field();
    ShowText(field, FormatNumber(proximal, kDistanceMask));
    // Only the proximal distance is shown and read back rounded; the distal keeps its unrounded
    // stepped value.
    proximal = Val(field->text());
    Redraw();
}

void GapWndw::SSD1Arrows_Up(UpDownArrows *a)
{
    StepValue(a, true, SSD1Field(), SSD1, kSSDFloor, kSSDCeiling, kSSDMask,
              QStringLiteral("S1 SSD"));
}
void GapWndw::SSD1Arrows_Down(UpDownArrows *a)
{
    StepValue(a, false, SSD1Field(), SSD1, kSSDFloor, kSSDCeiling, kSSDMask,
              QStringLiteral("S1 SSD"));
}
void GapWndw::SSD2Arrows_Up(UpDownArrows *a)
{
    StepValue(a, true, SSD2Field(), SSD2, kSSDFloor, kSSDCeiling, kSSDMask,
              QStringLiteral("S2 SSD"));
}
void GapWndw::SSD2Arrows_Down(UpDownArrows *a)
{
    StepValue(a, false, SSD2Field(), SSD2, kSSDFloor, kSSDCeiling, kSSDMask,
              QStringLiteral("S2 SSD"));
}
void GapWndw::dArrows_Up(UpDownArrows *a)
{
    StepValue(a, true, dField(), d, 0.0, kDepthCeiling, kDistanceMask,
              QStringLiteral("junction depth"));
}
void GapWndw::dArrows_Down(UpDownArrows *a)
{
    StepValue(a, false, dField(), d, 0.0, kDepthCeiling, kDistanceMask,
              QStringLiteral("junction depth"));
}
void GapWndw::L1Arrows_Up(UpDownArrows *a)
{
    StepDistances(a, true, 1);
}
void GapWndw::L1Arrows_Down(UpDownArrows *a)
{
    StepDistances(a, false, 1);
}
void GapWndw::L2Arrows_Up(UpDownArrows *a)
{
    StepDistances(a, true, 2);
}
void GapWndw::L2Arrows_Down(UpDownArrows *a)
{
    StepDistances(a, false, 2);
}

void GapWndw::Field1Menu_Open(PopupMenu *menu)
{
    // Shows the row of the side's named field as the current patient has it now.
    ShowRow(menu, BuildFieldMenu(menu, field1Name));
}

void GapWndw::Field2Menu_Open(PopupMenu *menu)
{
    ShowRow(menu, BuildFieldMenu(menu, field2Name));
}

void GapWndw::Field1Menu_Change(PopupMenu *menu)
{
    // As with typed values, a menu change is acted on only when its flag was set.
    if (!TakeFlag(field1Dirty))
        return;
    // Row r stands for field index r - 1; what is stored is the validated index, not the raw row.
    field1Index = ValidateFieldMenu(menu, menu->currentIndex() - 1);
    // The side is loaded from the chosen field before its values are shown and its jaw menu is
    // rebuilt.
    SelectField1();
    UpdateField1();
    UpdateJunction();
    // The jaw names follow the side's field.
    BuildJawMenu(Jaw1Menu(), 1);
    ShowRow(Jaw1Menu(), jaw1Index - 1);
    Calc();
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateWindow();
}

void GapWndw::Field2Menu_Change(PopupMenu *menu)
{
    if (!TakeFlag(field2Dirty))
        return;
    field2Index = ValidateFieldMenu(menu, menu->currentIndex() - 1);
    SelectField2();
    UpdateField2();
    BuildJawMenu(Jaw2Menu(), 2);
    ShowRow(Jaw2Menu(), jaw2Index - 1);
    Calc();
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateWindow();
}

void GapWndw::Jaw1Menu_Open(PopupMenu *menu)
{
    BuildJawMenu(menu, 1);
    ShowRow(menu, jaw1Index - 1);
}

void GapWndw::Jaw2Menu_Open(PopupMenu *menu)
{
    BuildJawMenu(menu, 2);
    ShowRow(menu, jaw2Index - 1);
}

void GapWndw::Jaw1Menu_Change(PopupMenu *menu)
{
    if (!TakeFlag(jaw1Dirty))
        return;
    // Rows start at 0 and jaw indexes at 1, so row 0 stores jaw 1.
    jaw1Index = menu->currentIndex() + 1;
    // The side is reloaded so its values follow the chosen jaw.
    SelectField1();
    UpdateField1();
    UpdateJunction();
    Calc();
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateWindow();
}

void GapWndw::Jaw2Menu_Change(PopupMenu *menu)
{
    if (!TakeFlag(jaw2Dirty))
        return;
    jaw2Index = menu->currentIndex() + 1;
    SelectField2();
    UpdateField2();
    UpdateJunction();
    Calc();
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateWindow();
}

void GapWndw::ZoomSlider_ValueChanged(Slider *slider)
{
    // The slider is in percent: position 150 gives a zoom factor of 1.5.
    zoomFactor = slider->value() * 0.01;
    // Zoom changes only the drawing: the picture is redrawn and the canvas repainted, with no
    // Calc.
    DrawGapPicture(gGapPicture.get(), *this);
    UpdateGraph();
}
