/*
 * Shows the calculation sheet of the current field in a single preview window and lets the user
 * pick the field, zoom its diagram, set up the page and print. Instance keeps the window in a
 * guarded static pointer, and PreviewContent paints gSetup through PrintPreview whenever the
 * content area is repainted. The slider writes the field's printZoom, capped by GetMaxZoom, and
 * ShowZoom writes it back to the slider without re-entering that handler. The field menu sets the
 * patient's fieldIndex, then lets the main window show that field, or reloads gSetup when there is
 * no main window. Print, page-setup and menu commands reach this window through handlers
 * registered on the CommandRouter.
 */
#include "ui/print/PreviewWndw.h"

#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "core/SettingsState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/FieldBinding.h"
#include "platform/AppVersion.h"
#include "platform/PrinterSetup.h"
#include "printing/CalcSheet.h"
#include "settings/PrintSettingsFile.h"
#include "settings/WindowsStateClass.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MainWindowLink.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/FormFile.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/print/PrintCommands.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace {

// The zoom slider: value v stands for a diagram zoom of v x 0.1.
constexpr int kZoomMin = 10;
// Slider values 10 to 50 stand for zooms 1.0 to 5.0; SliderValue clamps to the same bounds.
constexpr int kZoomMax = 50;
// In content coordinates, inside the 52-pixel top band above the sheet.
const QRect kZoomSliderRect(205, 16, 100, 20);
// The window's size before it is fitted to the page, pixels.
constexpr int kInitialWidth = 541;
constexpr int kInitialHeight = 600;

// The QPointer turns null once the window deletes itself on close, so the next Instance call
// builds a new window.
QPointer<PreviewWndw> &Live()
{
    static QPointer<PreviewWndw> window;
    return window;
}

// Null when never set or when the main window is gone; fieldMenu_Change then reloads gSetup itself
// instead of going through the main window.
QPointer<QWidget> &MainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The content area; its paint draws the sheet under the controls.
class PreviewContent : public QWidget
{
public:
    explicit PreviewContent(PreviewWndw *window) : QWidget(window), m_window(window) {}

protected:
    // Every repaint draws the current gSetup and then clears gPreviewDirty.
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_window->PrintPreview(g, gSetup);
        gPreviewDirty = false;
    }
    // Keeps the buttons pinned to the bottom and right edges as the content area changes size.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_window->HandleResize();
    }

private:
    PreviewWndw *m_window;
};

// Scales by 10, clamps, then truncates: 2.37 gives 23, 7.0 gives 50, and a NaN or infinite zoom
// gives 10.
int SliderValue(double zoom)
{
    if (!std::isfinite(zoom))
        return kZoomMin;
    return int(std::clamp(zoom * 10.0, double(kZoomMin), double(kZoomMax)));
}

} // namespace

PreviewWndw *PreviewWndw::Instance()
{
    if (!Live()) {
        // WA_DeleteOnClose ties the window's life to the close box; Event_Open fits the new window
        // to the printer page before it is first shown.
        Live() = new PreviewWndw;
        Live()->setAttribute(Qt::WA_DeleteOnClose);
        Live()->Event_Open();
    }
    return Live();
}

PreviewWndw *PreviewWndw::Existing()
{
    return Live();
}

void PreviewWndw::SetMainWindow(QWidget *window)
{
    MainWindow() = window;
}

PreviewWndw::PreviewWndw()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(kProgramName + QStringLiteral(" Print Preview"));
    // Escape acts like the Close button: the window is hidden, not destroyed.
    CloseOnEscape(this, [this] { CloseBtn_Action(nullptr); });
    KeepOnMainScreen(this, Placement::KeepPosition);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    m_content = new PreviewContent(this);
    m_content->setObjectName(QStringLiteral("PreviewWndwContent"));
    setCentralWidget(m_content);
    MenuBar2().InstallOn(this);
    const FormFile form =
        ReadForm(QStringLiteral(":/forms/PreviewWndw.form"), UserEditFlagsByName());
    // The builder puts each named control in m_registry, where the accessors below look it up.
    FormBuilder builder(m_content, m_registry);
    builder.BuildForm(
        form,
        {TARSEL_ON(PreviewWndw, CloseBtn, Action), TARSEL_ON(PreviewWndw, PageSetupBtn, Action),
         TARSEL_ON(PreviewWndw, PrintBtn, Action), TARSEL_ON(PreviewWndw, PrintAllBtn, Action),
         TARSEL_ON(PreviewWndw, fieldMenu, Change), TARSEL_ON(PreviewWndw, fieldMenu, Open)});
    // The form kit has no slider kind; the slider is placed here with the form's geometry.
    m_zoom = new QSlider(Qt::Horizontal, m_content);
    m_zoom->setObjectName(QStringLiteral("ZoomSlider"));
    m_zoom->setGeometry(kZoomSliderRect);
    m_zoom->setRange(kZoomMin, kZoomMax);
    // Set before the connection below, so this first value stores no zoom in any field.
    m_zoom->setValue(kZoomMin);
    m_zoom->setSingleStep(1);
    // A page step of 5 moves the zoom by 0.5.
    m_zoom->setPageStep(5);
    m_zoom->setTracking(true);
    m_zoom->setTickPosition(QSlider::NoTicks);
    connect(m_zoom, &QSlider::valueChanged, this, [this](int v) { ZoomSlider_ValueChanged(v); });
    QWidget::setTabOrder(StaticText1(), m_zoom);
    // Fills the field pop-up at once through its Open handler, with rows 1 to 16.
    if (fieldMenu() && fieldMenu()->Open)
        fieldMenu()->Open();

    CommandRouter &router = CommandRouter::Instance();
    router.RegisterWindowHandler(this, QStringLiteral("FilePageSetup"), [this]() {
        PageSetup();
        return false;
    });
    router.RegisterWindowHandler(this, QStringLiteral("FilePrint"), [this]() {
        PrintBtn_Action(PrintBtn());
        return false;
    });
    router.RegisterWindowHandler(this, QStringLiteral("FilePrintAllIncluded"), [this]() {
        PrintAllIncluded(this);
        return false;
    });
    // About and Preferences: nothing of the preview's own; the application's handlers act.
    router.RegisterWindowHandler(this, QStringLiteral("FilePrefs"), []() { return false; });
    router.RegisterWindowHandler(this, QStringLiteral("FileAbout"), []() { return false; });
    // A provisional size only; AdjustToPrinter replaces it once a printer set-up exists.
    resize(kInitialWidth, kInitialHeight);
}

// Each accessor returns null when the registry has no control of that name or its type differs,
// because qobject_cast yields null.
#define PREVIEW_ACCESSOR(Type, Name)                                                               \
    Type *PreviewWndw::Name() const                                                                \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
PREVIEW_ACCESSOR(PushButton, CloseBtn)
PREVIEW_ACCESSOR(PushButton, PageSetupBtn)
PREVIEW_ACCESSOR(PushButton, PrintBtn)
PREVIEW_ACCESSOR(PushButton, PrintAllBtn)
PREVIEW_ACCESSOR(Label, FieldMenuTitle)
PREVIEW_ACCESSOR(PopupMenu, fieldMenu)
PREVIEW_ACCESSOR(Label, StaticText1)
#undef PREVIEW_ACCESSOR

void PreviewWndw::Event_Open()
{
    ValidatePrinter();
    AdjustToPrinter();
}

void PreviewWndw::UpdateWindow()
{
    // Syncs the pop-up row only for a valid, non-null current patient; the repaint happens either
    // way.
    if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size() &&
        gPatients[size_t(gPatientIndex)])
        ShowRow(fieldMenu(), gPatients[size_t(gPatientIndex)]->fieldIndex);
    m_content->update();
}

void PreviewWndw::UpdateControls()
{
    std::shared_ptr<FieldClass> field;
    // Without a current field, nothing is updated, not even the repaint.
    if (!GetCurrentField(field))
        return;
    ShowZoom(std::min(field->printZoom, GetMaxZoom(field)));
    if (gPatientIndex >= 0 && size_t(gPatientIndex) < gPatients.size() &&
        gPatients[size_t(gPatientIndex)])
        ShowRow(fieldMenu(), gPatients[size_t(gPatientIndex)]->fieldIndex);
    UpdateWindow();
}

void PreviewWndw::AdjustToPrinter()
{
    if (!gPS)
        return;
    // Page points are used as pixels one to one. For example, a 540 by 720 page gives a window of
    // 540 by 824 once the 104 pixels of bands are added, before the screen limit applies.
    const QSizeF page = PrintablePagePoints().size();
    int w = int(page.width());
    int h = int(page.height()) + kBandsHeight;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        w = std::min(w, area.width() - kScreenMargin);
        h = std::min(h, area.height() - kScreenMargin);
    }
    // The content area takes the page; the menu bar (inside the window on most platforms) is
    // added above it.
    const int menuHeight =
        menuBar() && !menuBar()->isNativeMenuBar() ? menuBar()->sizeHint().height() : 0;
    resize(w, h + menuHeight);
    HandleResize();
    UpdateWindow();
}

void PreviewWndw::HandleResize()
{
    // For example, with content 600 pixels high, each button's top goes to y 564, 36 above the
    // bottom edge.
    const int height = m_content->height();
    for (PushButton *button : {PageSetupBtn(), PrintBtn(), PrintAllBtn(), CloseBtn()})
        if (button)
            button->move(button->x(), height - kButtonsFromBottom);
    if (CloseBtn())
        CloseBtn()->move(m_content->width() - CloseBtn()->width() - kCloseFromRight,
                         CloseBtn()->y());
}

void PreviewWndw::PrintPreview(QPainter &g, const std::shared_ptr<SetupClass> &setup)
{
    const int W = m_content->width();
    const int H = m_content->height();
    if (!setup)
        return;
    // The diagram zoom computed here is replaced below, and a stored zoom of zero or less is taken
    // as 1.0.
    SheetValues values = CalculateSheet(setup);
    // A zoom at which a jaw would leave the diagram is drawn at the largest that fits; the field
    // keeps its stored zoom until the user moves the slider (a paint writes nothing).
    if (setup->pField)
        values.diagramZoom =
            std::min(setup->pField->printZoom > 0.0 ? setup->pField->printZoom : 1.0,
                     GetMaxZoom(setup->pField));
    // The sheet takes the content height less both bands, so it ends 52 pixels above the bottom,
    // clear of the buttons.
    DrawPage(setup, g, QRect(0, kTopBand, W, H - kBandsHeight), values);
}

void PreviewWndw::ShowZoom(double zoom)
{
    // Blocking valueChanged keeps a displayed zoom from being stored back into the field.
    const QSignalBlocker block(m_zoom);
    m_zoom->setValue(SliderValue(zoom));
}

void PreviewWndw::ZoomSlider_ValueChanged(int value)
{
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    // For example, slider value 23 gives 2.3; if the cap is 2.0, the field stores 2.0 and the
    // slider moves back to 20.
    field->printZoom = value * 0.1;
    const double cap = GetMaxZoom(field);
    if (field->printZoom > cap) {
        field->printZoom = cap;
        ShowZoom(field->printZoom);
    }
    UpdateWindow();
}

void PreviewWndw::fieldMenu_Open(PopupMenu *control)
{
    QStringList rows;
    for (int n = 1; n <= 16; ++n)
        rows << QString::number(n);
    // Row index 0 is field 1, which matches the index later stored in fieldIndex.
    FillMenu(control, rows, 0);
}

void PreviewWndw::fieldMenu_Change(PopupMenu *control)
{
    if (!TakeFlag(gFieldDirty))
        return;
    if (gPatientIndex < 0 || size_t(gPatientIndex) >= gPatients.size() ||
        !gPatients[size_t(gPatientIndex)])
        return;
    QWidget *main = MainWindow();
    const MainWindowLink &link = TheMainWindowLink();
    // Runs before fieldIndex changes, while the field being left is still current.
    if (main)
        link.flushPendingJaw(main);
    gPatients[size_t(gPatientIndex)]->fieldIndex = control->currentIndex();
    std::shared_ptr<FieldClass> field;
    if (!GetCurrentField(field))
        return;
    TabPanel *modalityPanel = main ? link.modalityTabPanel(main) : nullptr;
    if (modalityPanel) {
        // Only modalities 0 and 1 switch the main window's tab; the switch is flagged in
        // gModalityDirty.
        if ((field->modality == 0 || field->modality == 1) &&
            modalityPanel->Value() != field->modality) {
            ShowPage(modalityPanel, field->modality);
            gModalityDirty = true;
        }
        link.showCurrentField(main);
    } else {
        // Without a main window, the set-up is reloaded here and the print menu follows the new
        // field.
        GetCurrentSetup(gPatientIndex, -1, *gSetup);
        UpdateFilePrintMenu(gPatients[size_t(gPatientIndex)]->fieldIndex);
    }
    UpdateControls();
}

void PreviewWndw::PageSetup()
{
    DoFilePageSetup(this);
    // The window is refitted to the new page only while it is shown; a hidden window keeps its
    // size.
    if (isVisible())
        AdjustToPrinter();
}

void PreviewWndw::CloseBtn_Action(PushButton *)
{
    // Hiding keeps the object, so Instance and Existing keep returning this same window.
    hide();
}

void PreviewWndw::PageSetupBtn_Action(PushButton *)
{
    PageSetup();
}

void PreviewWndw::PrintBtn_Action(PushButton *)
{
    DoPrint(this, gSetup, 0);
}

void PreviewWndw::PrintAllBtn_Action(PushButton *)
{
    PrintAllIncluded(this);
}

void PreviewWndw::closeEvent(QCloseEvent *event)
{
    if (gWindowsStates) {
        // The position is saved before the base close, after which WA_DeleteOnClose destroys the
        // window.
        gWindowsStates->PreviewWndwTop = y();
        gWindowsStates->PreviewWndwLeft = x();
    }
    QMainWindow::closeEvent(event);
}

void PreviewWndw::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Becoming active refreshes the slider and field menu, so changes made in another window show
    // here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateControls();
}

void RefreshVisiblePreview()
{
    // Never creates a window; a hidden or destroyed preview is left as it is.
    if (PreviewWndw *preview = PreviewWndw::Existing(); preview && preview->isVisible())
        preview->UpdateWindow();
}
