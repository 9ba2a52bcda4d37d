#pragma once

#include "ui/isodose/IsodoseLevels.h"
#include "ui/isodose/IsodosePicture.h"
#include "ui/isodose/IsodoseWndwControls.h"
#include "ui/kit/FormBuilder.h"

#include <QColor>
#include <QHash>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BeamClass;
class FieldClass;
class QPainter;
class Canvas;
class CheckBox;
class Label;
class PushButton;
class RadioButton;
class TextField;

// The isodose window, "Tarsel Isodose": the current field's dose over one plane (cross plane, in
// plane or beam's-eye view) as a 400 x 400 picture with a grey wash, a 1 cm grid and up to 13
// isodose lines, with the choice of plane and resolution, the display switches, the patient's
// 13 levels (value, on/off, colour, dose), the wedge thick-end factor used by this window's
// matrix and a note line that says, in red, when the MU the doses rest on is invalid and why.
// A fixed 640 x 552 window built from its form file.
//
// The window owns no dose data: the matrix, its plane and resolution belong to the current
// field, the levels to the current patient, the switches and the picture (gIsodosePicture) to
// the program. The picture is drawn outside paint events; painting copies it. A matrix is
// computed only by "Calculate dose matrix", under the progress window, which offers Stop.
//
// User edits: each input control sets its flag from a user-only gesture just before its change
// handler runs, and the handler acts only while the flag is set; fills block signals. A level,
// colour, on/off or plane edit marks the patient file changed; a plane or resolution change
// invalidates the field's matrix, and the dose labels are empty while it is invalid.
class IsodoseWndw : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 640;
    // The controls end at 495; the note line under them takes three lines of its cause.
    static constexpr int kContentHeight = 552;

    // The one isodose window, built hidden on the first request (its Open sequence runs then).
    static IsodoseWndw *Instance();
    // The window when one exists, else null; builds nothing.
    static IsodoseWndw *Existing();

    // The thick-end factor typed for the physical wedge `wedgeName` of `beam` in this session,
    // used by the isodose matrices only; none when nothing was typed for that wedge.
    static std::optional<double> ThickEndFactorFor(const std::shared_ptr<BeamClass> &beam,
                                                   const QString &wedgeName);

    // ---- User-edit flags ----
    bool matrixResDirty = false;
    bool wedgeFactorDirty = false;
    bool bevDirty = false;
    bool xPlaneDirty = false;
    bool isodoseDirty = false;
    bool isodoseEnableDirty = false;
    bool intensityDirty = false;
    bool gridDirty = false;
    bool showIsodoseLinesDirty = false;
    bool yPlaneDirty = false;

    // ---- Form ----
    void Layout();
    void CreateControls();
    QHash<QString, bool *> FormFlags();
    QWidget *Content() const { return m_content; }
    QObject *FindControl(const QString &name) const { return m_registry.value(name); }
    int ControlCount() const { return int(m_registry.size()); }
    const QStringList &UnboundEvents() const { return m_unbound; }

#define TARSEL_DECLARE_ACCESSOR(Type, Name) Type *Name() const;
    ISODOSEWNDW_CONTROLS(TARSEL_DECLARE_ACCESSOR)
#undef TARSEL_DECLARE_ACCESSOR

    // ---- Control handlers ----
    void CalcDoseBtn_Action(PushButton *control);
    void IsodoseCanvas_Paint(Canvas *control, QPainter &g, const QRegion &region);
    void WedgeThickField_TextChange(TextField *control);
    void MatrixResCheckBox_Action(CheckBox *control);
    void XPlaneBtn_Action(RadioButton *control);
    void YPlaneBtn_Action(RadioButton *control);
    void BEVPlaneBtn_Action(RadioButton *control);
    void GridCheckBox_Action(CheckBox *control);
    void IntensityCheckBox_Action(CheckBox *control);
    void IsodoseCheckBox_Action(CheckBox *control);
#define TARSEL_DECLARE_LEVEL_HANDLERS(N)                                                           \
    void Isodose##N##_TextChange(TextField *control);                                              \
    void IsodoseEnable##N##_Action(CheckBox *control);                                             \
    void IsodoseColor##N##_Paint(Canvas *control, QPainter &g, const QRegion &region);             \
    bool IsodoseColor##N##_MouseDown(Canvas *control, int32_t x, int32_t y);
    ISODOSEWNDW_LEVEL_ROWS(TARSEL_DECLARE_LEVEL_HANDLERS)
#undef TARSEL_DECLARE_LEVEL_HANDLERS

    // ---- Window events ----
    void Event_Open();
    void Event_Activate();

    // ---- Own methods ----
    // Clears the flags, creates gIsodosePicture once (the canvas's size) and fills the controls.
    void Init();
    // Redraws gIsodosePicture from the current field, the patient's levels and the switches.
    void DrawIsodosePicture();
    // Redraws gIsodosePicture only when what it shows changed since this window last drew it,
    // or when something else drew into it since; true when it was redrawn.
    bool RedrawIsodosePictureIfChanged();
    // Asks for the whole window to be repainted.
    void UpdateWindow();
    // Shows the current wedge's thick-end factor ("#.0000": the one typed here, else the beam's).
    void UpdateWedgeFactor();
    // Sets the resolution box, the plane buttons, the switches and the level boxes.
    void UpdateBtns();
    // Computes the field's matrix under the progress window, with Stop; true when it completed.
    bool CalcDoseMatrix(const std::shared_ptr<FieldClass> &field);
    // Writes the 13 level values ("####.000").
    void UpdateIsodoses();
    // Redraws the picture, the dose labels and the canvas at once.
    void UpdateIsodosePicture();
    // Dose labels: MaxDose x level ("###.00", " cGy" after the first); empty while the current
    // field's matrix is not valid. Then the note line.
    void UpdateDoses();
    // The note line: while the current field's matrix is valid and the MU it was computed with
    // is not, "MU invalid: " and the first cause (InvalidMUNote); else empty.
    void UpdateNote();
    // After every refresh of the main window while this window is visible: buttons, levels,
    // picture, colour swatches and dose labels follow the current selection; no matrix is
    // computed. Only what changed is marked for the next paint.
    void Validate();
    // The colour picker of level k ("Select a color"); the picture is redrawn either way.
    void SelectIsodoseColor(int32_t k);

protected:
    bool event(QEvent *event) override;

private:
    IsodoseWndw();
    std::vector<FormBinding> Bindings();
    std::vector<std::pair<const char *, bool *>> OwnFlags();
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    void LevelTyped(int32_t k, TextField *control);
    void LevelSwitched(int32_t k, CheckBox *control);
    void PaintSwatch(int32_t k, Canvas *swatch, QPainter &g);
    // The current field after a plane or resolution change: the old matrix no longer applies.
    void PlaneOrResolutionChanged(const std::shared_ptr<FieldClass> &field);

    // What this window last drew into gIsodosePicture, and the picture's serial right after.
    std::optional<IsodosePictureInputs> m_drawnInputs;
    qint64 m_drawnSerial = 0;
    // The colour each level's swatch was last marked to show.
    std::array<QColor, kShownIsodoseLevels> m_swatchColours;

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;
};

// Registers the main window's "Isodose" command (Utilities menu), which shows the isodose
// window, as a handler of `mainWindow`: the item is enabled while the main window is the front
// window.
void RegisterIsodoseCommand(QWidget *mainWindow);
// What "Calculate dose matrix" says for a field that is not a photon field.
inline const QString kPhotonOnlyMessage =
    QStringLiteral("Dose matrices are computed for photon fields only.");

// The main window's refresh after every edit calls this: when the isodose window exists and is
// visible, its Validate.
void ValidateIsodoseWndwIfVisible();

// With TARSEL_SCREENSHOT_DIR set: opens the isodose window, computes and saves each plane of the
// current field into `folder` (isodose-bev.png, isodose-cross.png, isodose-in-wash.png; without a
// field isodose.png) and closes the window again.
void SaveIsodoseScreenshots(const QString &folder);
