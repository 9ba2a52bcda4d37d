#include "ui/isodose/IsodoseWndw.h"

#include "beamdata/BeamAccessors.h"
#include "beamdata/BeamDataLookups.h"
#include "core/BeamClass.h"
#include "core/Colors.h"
#include "core/DrawingState.h"
#include "core/EditFlags.h"
#include "core/JawCode.h"
#include "core/ModifierClass.h"
#include "core/PatientState.h"
#include "document/CurrentSelection.h"
#include "document/FieldClass.h"
#include "document/FieldInvalidation.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "dosimetry/DoseMatrix.h"
#include "platform/AppVersion.h"
#include "platform/MessageGateway.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"
#include "present/GraphNotes.h"
#include "ui/commands/CommandRouter.h"
#include "ui/commands/MainWindowLink.h"
#include "ui/isodose/IsodoseLevels.h"
#include "ui/isodose/IsodosePicture.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/CloseOnEscape.h"
#include "ui/kit/ControlFill.h"
#include "ui/kit/Label.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TextField.h"
#include "ui/kit/WindowPlacement.h"
#include "ui/kit/WorkProgress.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>

namespace {

QPointer<IsodoseWndw> &TheWindow()
{
    static QPointer<IsodoseWndw> window;
    return window;
}

// The main window whose "Isodose" command shows this window.
QPointer<QWidget> &TheMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// A thick-end factor typed in the window, for one physical wedge of one beam. It outlives the
// window for the session and changes no beam data.
struct TypedThickEnd
{
    std::weak_ptr<BeamClass> beam;
    QString wedgeName;
    double factor = 0.0;
};

std::vector<TypedThickEnd> &TypedThickEnds()
{
    static std::vector<TypedThickEnd> typed;
    return typed;
}

std::shared_ptr<FieldClass> CurrentField()
{
    std::shared_ptr<FieldClass> field;
    GetCurrentField(field);
    return field;
}

} // namespace

IsodoseWndw::IsodoseWndw()
{
    Layout();
    CreateControls();
    Event_Open();
}

IsodoseWndw *IsodoseWndw::Instance()
{
    QPointer<IsodoseWndw> &window = TheWindow();
    if (!window) {
        window = new IsodoseWndw;
        // Closing discards the window; the next request builds a new one.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

IsodoseWndw *IsodoseWndw::Existing()
{
    return TheWindow();
}

std::optional<double> IsodoseWndw::ThickEndFactorFor(const std::shared_ptr<BeamClass> &beam,
                                                     const QString &wedgeName)
{
    if (!beam)
        return std::nullopt;
    for (const TypedThickEnd &t : TypedThickEnds())
        if (t.beam.lock() == beam && t.wedgeName == wedgeName)
            return t.factor;
    return std::nullopt;
}

// ---- Form ----

void IsodoseWndw::Layout()
{
    // A fixed-size document window with close and minimise buttons, hidden when built.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle(kProgramName + QStringLiteral(" Isodose"));
    CloseOnEscape(this);
    KeepOnMainScreen(this, Placement::RememberInSession);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("IsodoseWndwContent"));
    m_content->setGeometry(0, 0, kContentWidth, kContentHeight);
    setFixedSize(kContentWidth, kContentHeight);
}

std::vector<std::pair<const char *, bool *>> IsodoseWndw::OwnFlags()
{
    return {
        {"matrixResDirty", &matrixResDirty},
        {"wedgeFactorDirty", &wedgeFactorDirty},
        {"bevDirty", &bevDirty},
        {"xPlaneDirty", &xPlaneDirty},
        {"isodoseDirty", &isodoseDirty},
        {"isodoseEnableDirty", &isodoseEnableDirty},
        {"intensityDirty", &intensityDirty},
        {"gridDirty", &gridDirty},
        {"showIsodoseLinesDirty", &showIsodoseLinesDirty},
        {"yPlaneDirty", &yPlaneDirty},
    };
}

QHash<QString, bool *> IsodoseWndw::FormFlags()
{
    QHash<QString, bool *> flags;
    for (const auto &[name, flag] : OwnFlags())
        flags.insert(QLatin1String(name), flag);
    return flags;
}

void IsodoseWndw::CreateControls()
{
    const FormFile form = ReadForm(QStringLiteral(":/forms/IsodoseWndw.form"), FormFlags());
    FormBuilder builder(m_content, m_registry);
    m_unbound = builder.BuildForm(form, Bindings());
    // The picture is copied whole at every paint; it needs no erased background.
    IsodoseCanvas()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A cause runs over several lines, read from the top, red as the invalid MU is drawn.
    NoteLine()->setWordWrap(true);
    NoteLine()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = NoteLine()->palette();
    palette.setColor(QPalette::WindowText, gBrightRedC);
    NoteLine()->setPalette(palette);
    for (int k = 0; k < kShownIsodoseLevels; ++k)
        if (auto *swatch = Control<Canvas>(QStringLiteral("IsodoseColor%1").arg(k)))
            swatch->setCursor(Qt::PointingHandCursor);
}

std::vector<FormBinding> IsodoseWndw::Bindings()
{
    std::vector<FormBinding> bindings = {
        TARSEL_ON(IsodoseWndw, CalcDoseBtn, Action),
        TARSEL_ON(IsodoseWndw, IsodoseCanvas, Paint),
        TARSEL_ON(IsodoseWndw, WedgeThickField, TextChange),
        TARSEL_ON(IsodoseWndw, MatrixResCheckBox, Action),
        TARSEL_ON(IsodoseWndw, XPlaneBtn, Action),
        TARSEL_ON(IsodoseWndw, YPlaneBtn, Action),
        TARSEL_ON(IsodoseWndw, BEVPlaneBtn, Action),
        TARSEL_ON(IsodoseWndw, GridCheckBox, Action),
        TARSEL_ON(IsodoseWndw, IntensityCheckBox, Action),
        TARSEL_ON(IsodoseWndw, IsodoseCheckBox, Action),
    };
#define TARSEL_BIND_LEVEL(N)                                                                       \
    bindings.push_back(TARSEL_ON(IsodoseWndw, Isodose##N, TextChange));                            \
    bindings.push_back(TARSEL_ON(IsodoseWndw, IsodoseEnable##N, Action));                          \
    bindings.push_back(TARSEL_ON(IsodoseWndw, IsodoseColor##N, Paint));                            \
    bindings.push_back(TARSEL_ON(IsodoseWndw, IsodoseColor##N, MouseDown));
    ISODOSEWNDW_LEVEL_ROWS(TARSEL_BIND_LEVEL)
#undef TARSEL_BIND_LEVEL
    return bindings;
}

// Every accessor looks its control up by name at each call; nothing is cached.
#define TARSEL_ACCESSOR(Type, Name)                                                                \
    Type *IsodoseWndw::Name() const                                                                \
    {                                                                                              \
        return Control<Type>(QStringLiteral(#Name));                                               \
    }
ISODOSEWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

// ---- Window events ----

bool IsodoseWndw::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(e);
}

void IsodoseWndw::Event_Open()
{
    Init();
    DrawIsodosePicture();
    UpdateDoses();
    UpdateWindow();
}

void IsodoseWndw::Event_Activate()
{
    UpdateWedgeFactor();
}

// ---- Own methods ----

void IsodoseWndw::Init()
{
    for (const auto &[name, flag] : OwnFlags())
        *flag = false;
    // The picture outlives the window: a later window draws into the same one.
    if (!gIsodosePicture)
        gIsodosePicture = std::make_shared<QImage>(IsodoseCanvas()->width(),
                                                   IsodoseCanvas()->height(), QImage::Format_RGB32);
    UpdateBtns();
    UpdateIsodoses();
    UpdateWedgeFactor();
}

namespace {

IsodoseLevels PatientLevels()
{
    IsodoseLevels levels;
    for (int32_t k = 0; k < kShownIsodoseLevels; ++k)
        levels[size_t(k)] = {GetIsodoseValue(k), GetIsodoseEnable(k), GetIsodoseColor(k)};
    return levels;
}

IsodoseDisplay Switches(const std::shared_ptr<FieldClass> &field)
{
    const double isocentre = field && field->pBeam ? GetBeamIsocenter(field->pBeam) : 0.0;
    return {gPlotGrid, gPlotIntensity, gPlotIsodoseLines, isocentre};
}

} // namespace

void IsodoseWndw::DrawIsodosePicture()
{
    if (!gIsodosePicture)
        return;
    const IsodoseLevels levels = PatientLevels();
    const std::shared_ptr<FieldClass> field = CurrentField();
    const IsodoseDisplay display = Switches(field);
    ::DrawIsodosePicture(*gIsodosePicture, field, levels, display);
    m_drawnInputs = IsodosePictureInputsOf(*gIsodosePicture, field, levels, display);
    m_drawnSerial = gIsodosePicture->cacheKey();
}

bool IsodoseWndw::RedrawIsodosePictureIfChanged()
{
    if (!gIsodosePicture)
        return false;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (m_drawnInputs && m_drawnSerial == gIsodosePicture->cacheKey() &&
        *m_drawnInputs ==
            IsodosePictureInputsOf(*gIsodosePicture, field, PatientLevels(), Switches(field)))
        return false;
    DrawIsodosePicture();
    return true;
}

void IsodoseWndw::UpdateWindow()
{
    update();
}

void IsodoseWndw::UpdateWedgeFactor()
{
    const std::shared_ptr<BeamClass> beam = gSetup ? gSetup->pBeam : nullptr;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (!beam || !field)
        return;
    const int32_t i = GetWedgeIndex(beam, field->wedgeName);
    if (i < 0 || size_t(i) >= beam->modifiers.size() || !beam->modifiers[size_t(i)])
        return;
    const double factor = ThickEndFactorFor(beam, field->wedgeName)
                              .value_or(beam->modifiers[size_t(i)]->thickEndfactor);
    const QSignalBlocker block(WedgeThickField());
    WedgeThickField()->setText(FormatNumber(factor, QStringLiteral("#.0000")));
}

void IsodoseWndw::UpdateBtns()
{
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (!field)
        return;
    // A box already showing its value is left alone, so it is not repainted.
    auto setChecked = [](QAbstractButton *button, bool on) { ShowChecked(button, on); };
    setChecked(MatrixResCheckBox(), field->matrixHiRes);
    // Radio buttons of one group: turn the chosen one on last, so none is left on twice.
    setChecked(BEVPlaneBtn(), field->plotMode == kPlotBEV);
    setChecked(XPlaneBtn(), field->plotMode == kPlotCrossPlane);
    setChecked(YPlaneBtn(), field->plotMode == kPlotInPlane);
    setChecked(GridCheckBox(), gPlotGrid);
    setChecked(IntensityCheckBox(), gPlotIntensity);
    setChecked(IsodoseCheckBox(), gPlotIsodoseLines);
    for (int32_t k = 0; k < kShownIsodoseLevels; ++k)
        if (auto *box = Control<CheckBox>(QStringLiteral("IsodoseEnable%1").arg(k)))
            setChecked(box, GetIsodoseEnable(k));
}

void IsodoseWndw::UpdateIsodoses()
{
    // The levels are the patient's: a box forgets what was typed for another patient.
    const std::shared_ptr<const void> patient =
        gSetup && gSetup->pPatient ? gSetup->pPatient->showing : nullptr;
    for (int32_t k = 0; k < kShownIsodoseLevels; ++k) {
        if (auto *field = Control<TextField>(QStringLiteral("Isodose%1").arg(k))) {
            field->ShowOwner(patient);
            ShowText(field, FormatNumber(GetIsodoseValue(k), QStringLiteral("####.000")));
        }
    }
}

void IsodoseWndw::UpdateDoses()
{
    UpdateNote();
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (!field)
        return;
    for (int32_t k = 0; k < kShownIsodoseLevels; ++k) {
        auto *label = Control<Label>(QStringLiteral("Dose%1").arg(k));
        if (!label)
            continue;
        // A matrix that no longer matches its field has no doses to show.
        QString text;
        if (field->DoseMatrixValid) {
            text = FormatNumber(field->MaxDose * GetIsodoseValue(k), QStringLiteral("###.00"));
            if (k == 0)
                text += QStringLiteral(" cGy");
        }
        label->setText(text);
    }
}

void IsodoseWndw::UpdateNote()
{
    const std::shared_ptr<FieldClass> field = CurrentField();
    QString note;
    // The matrix keeps the causes of the calculation it was computed with; an edit of the field
    // makes the matrix, and so its note, out of date.
    if (field && field->DoseMatrixValid && !field->DoseMatrixWarnings.isEmpty()) {
        const std::shared_ptr<BeamClass> beam = gSetup ? gSetup->pBeam : nullptr;
        note = InvalidMUNote(field->DoseMatrixWarnings.first(),
                             beam && beam->subType == BeamClass::kSubTypeCobalt60);
    }
    NoteLine()->setText(note);
}

void IsodoseWndw::UpdateIsodosePicture()
{
    DrawIsodosePicture();
    UpdateDoses();
    // The event loop paints the canvas once, from the picture just drawn.
    IsodoseCanvas()->update();
}

void IsodoseWndw::Validate()
{
    UpdateBtns();
    UpdateIsodoses();
    // The picture is drawn and painted again only when what it shows changed: after an edit of
    // the field it follows the field's new outline, and a refresh that changed nothing it
    // shows leaves it as it is.
    if (RedrawIsodosePictureIfChanged())
        IsodoseCanvas()->update();
    UpdateDoses();
    // The levels' colours belong to the patient: a swatch follows a change of patient.
    for (int32_t k = 0; k < kShownIsodoseLevels; ++k) {
        const QColor colour = GetIsodoseColor(k);
        if (m_swatchColours[size_t(k)] == colour)
            continue;
        m_swatchColours[size_t(k)] = colour;
        if (auto *swatch = Control<Canvas>(QStringLiteral("IsodoseColor%1").arg(k)))
            swatch->update();
    }
}

bool IsodoseWndw::CalcDoseMatrix(const std::shared_ptr<FieldClass> &field)
{
    if (!field)
        return false;
    // While the matrix is computed, only the progress window takes input: the other windows
    // keep painting but no click or key can change the model meanwhile.
    WorkProgress progress(QStringLiteral("Calculating dose matrix"), false, true);
    DoseMatrixOptions options;
    options.thickEndFactor = ThickEndFactorFor(gSetup ? gSetup->pBeam : nullptr, field->wedgeName);
    options.progress = [&progress](int32_t row, int32_t rows) {
        return progress.Report(row, rows - 1,
                               QStringLiteral("row %1 of %2").arg(row + 1).arg(rows));
    };
    const DoseMatrixOutcome outcome = ::CalcDoseMatrix(field, gSetup ? gSetup->pMachine : nullptr,
                                                       gSetup ? gSetup->pBeam : nullptr, options);
    return outcome == DoseMatrixOutcome::Computed;
}

void IsodoseWndw::SelectIsodoseColor(int32_t k)
{
    const QColor chosen =
        Messages().ChooseColor({QStringLiteral("Select a color"), GetIsodoseColor(k)});
    // A cancelled picker keeps the colour; the picture is redrawn either way.
    if (chosen.isValid())
        SetIsodoseColor(k, QColor(chosen.red(), chosen.green(), chosen.blue()));
    UpdateIsodosePicture();
}

// ---- Handlers ----

void IsodoseWndw::CalcDoseBtn_Action(PushButton *)
{
    // A jaw typed in the main window and not yet validated is validated first: its timer must
    // not change the field while the matrix is being computed.
    if (gFieldSizeChanged != JawCode::None)
        TheMainWindowLink().flushPendingJaw(TheMainWindow().data());
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (!field)
        return;
    // The dose engine integrates photon scatter; an electron field has no matrix to show, and
    // the button says so rather than doing nothing.
    if (field->modality != FieldClass::kModalityPhoton) {
        ShowMessage(kPhotonOnlyMessage);
        return;
    }
    field->DoseMatrixValid = false;
    CalcDoseMatrix(field);
    // The canvas is a child of the window: updating the window alone left the new picture
    // unpainted until some other change repainted the canvas.
    UpdateIsodosePicture();
    UpdateWindow();
}

void IsodoseWndw::IsodoseCanvas_Paint(Canvas *, QPainter &g, const QRegion &)
{
    if (gIsodosePicture)
        g.drawImage(0, 0, *gIsodosePicture);
}

void IsodoseWndw::WedgeThickField_TextChange(TextField *control)
{
    if (!TakeFlag(wedgeFactorDirty))
        return;
    const std::shared_ptr<BeamClass> beam = gSetup ? gSetup->pBeam : nullptr;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (!beam || !field || GetWedgeIndex(beam, field->wedgeName) < 0)
        return;
    const double factor = Val(control->text());
    auto &typed = TypedThickEnds();
    std::erase_if(typed, [&](const TypedThickEnd &t) {
        return t.beam.expired() || (t.beam.lock() == beam && t.wedgeName == field->wedgeName);
    });
    typed.push_back({beam, field->wedgeName, factor});
    // The matrix shown was computed with the old factor.
    InvalidateDosimetry(field);
    UpdateIsodosePicture();
}

void IsodoseWndw::PlaneOrResolutionChanged(const std::shared_ptr<FieldClass> &field)
{
    InvalidateDosimetry(field);
    UpdateBtns();
    UpdateIsodosePicture();
}

void IsodoseWndw::MatrixResCheckBox_Action(CheckBox *)
{
    if (!TakeFlag(matrixResDirty))
        return;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (!field)
        return;
    // Not kept in the patient file: no save is due.
    field->matrixHiRes = !field->matrixHiRes;
    PlaneOrResolutionChanged(field);
}

namespace {

// The plane is kept in the patient file.
bool SetPlane(const std::shared_ptr<FieldClass> &field, int32_t plotMode)
{
    if (!field)
        return false;
    if (field->plotMode != plotMode) {
        field->plotMode = plotMode;
        gPatientFileDirty = true;
    }
    return true;
}

} // namespace

void IsodoseWndw::XPlaneBtn_Action(RadioButton *)
{
    if (!TakeFlag(xPlaneDirty))
        return;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (SetPlane(field, kPlotCrossPlane))
        PlaneOrResolutionChanged(field);
}

void IsodoseWndw::YPlaneBtn_Action(RadioButton *)
{
    if (!TakeFlag(yPlaneDirty))
        return;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (SetPlane(field, kPlotInPlane))
        PlaneOrResolutionChanged(field);
}

void IsodoseWndw::BEVPlaneBtn_Action(RadioButton *)
{
    if (!TakeFlag(bevDirty))
        return;
    const std::shared_ptr<FieldClass> field = CurrentField();
    if (SetPlane(field, kPlotBEV))
        PlaneOrResolutionChanged(field);
}

void IsodoseWndw::GridCheckBox_Action(CheckBox *)
{
    if (!TakeFlag(gridDirty))
        return;
    gPlotGrid = !gPlotGrid;
    UpdateBtns();
    UpdateIsodosePicture();
}

void IsodoseWndw::IntensityCheckBox_Action(CheckBox *)
{
    if (!TakeFlag(intensityDirty))
        return;
    gPlotIntensity = !gPlotIntensity;
    UpdateBtns();
    UpdateIsodosePicture();
}

void IsodoseWndw::IsodoseCheckBox_Action(CheckBox *)
{
    if (!TakeFlag(showIsodoseLinesDirty))
        return;
    gPlotIsodoseLines = !gPlotIsodoseLines;
    UpdateBtns();
    UpdateIsodosePicture();
}

void IsodoseWndw::LevelTyped(int32_t k, TextField *control)
{
    if (!TakeFlag(isodoseDirty))
        return;
    // Stored as typed, without a range; the text keeps its form.
    SetIsodoseValue(k, Val(control->text()));
    UpdateIsodosePicture();
}

void IsodoseWndw::LevelSwitched(int32_t k, CheckBox *control)
{
    if (!TakeFlag(isodoseEnableDirty))
        return;
    SetIsodoseEnable(k, control->isChecked());
    UpdateIsodosePicture();
}

void IsodoseWndw::PaintSwatch(int32_t k, Canvas *swatch, QPainter &g)
{
    g.fillRect(swatch->rect(), GetIsodoseColor(k));
}

#define TARSEL_LEVEL_HANDLERS(N)                                                                   \
    void IsodoseWndw::Isodose##N##_TextChange(TextField *control)                                  \
    {                                                                                              \
        LevelTyped(N, control);                                                                    \
    }                                                                                              \
    void IsodoseWndw::IsodoseEnable##N##_Action(CheckBox *control)                                 \
    {                                                                                              \
        LevelSwitched(N, control);                                                                 \
    }                                                                                              \
    void IsodoseWndw::IsodoseColor##N##_Paint(Canvas *control, QPainter &g, const QRegion &)       \
    {                                                                                              \
        PaintSwatch(N, control, g);                                                                \
    }                                                                                              \
    bool IsodoseWndw::IsodoseColor##N##_MouseDown(Canvas *control, int32_t, int32_t)               \
    {                                                                                              \
        SelectIsodoseColor(N);                                                                     \
        control->update();                                                                         \
        return false;                                                                              \
    }
ISODOSEWNDW_LEVEL_ROWS(TARSEL_LEVEL_HANDLERS)
#undef TARSEL_LEVEL_HANDLERS

// ---- Entry points of the main window ----

void RegisterIsodoseCommand(QWidget *mainWindow)
{
    TheMainWindow() = mainWindow;
    CommandRouter::Instance().RegisterWindowHandler(
        mainWindow, QStringLiteral("UtilitiesIsodose"), [] {
            IsodoseWndw *window = IsodoseWndw::Instance();
            window->show();
            window->raise();
            window->activateWindow();
            return false;
        });
}

void ValidateIsodoseWndwIfVisible()
{
    if (IsodoseWndw *window = IsodoseWndw::Existing(); window && window->isVisible())
        window->Validate();
}

void SaveIsodoseScreenshots(const QString &folder)
{
    const std::shared_ptr<FieldClass> field = CurrentField();
    IsodoseWndw *window = IsodoseWndw::Instance();
    window->show();
    window->raise();
    const auto save = [&](const QString &name) {
        QCoreApplication::processEvents();
        window->grab().save(QDir(folder).filePath(name));
    };
    if (field) {
        // Each plane of the current field, computed as the button does; the field's own plane
        // and the wash switch are put back afterwards.
        const int32_t plotMode = field->plotMode;
        const bool intensity = gPlotIntensity;
        const struct
        {
            int32_t plotMode;
            bool intensity;
            const char *name;
        } shots[] = {
            {kPlotBEV, false, "isodose-bev.png"},
            {kPlotCrossPlane, false, "isodose-cross.png"},
            {kPlotInPlane, true, "isodose-in-wash.png"},
        };
        for (const auto &shot : shots) {
            field->plotMode = shot.plotMode;
            gPlotIntensity = shot.intensity;
            window->UpdateBtns();
            window->CalcDoseBtn_Action(window->CalcDoseBtn());
            save(QString::fromLatin1(shot.name));
        }
        field->plotMode = plotMode;
        gPlotIntensity = intensity;
        InvalidateDosimetry(field);
    } else {
        save(QStringLiteral("isodose.png"));
    }
    window->close();
}
