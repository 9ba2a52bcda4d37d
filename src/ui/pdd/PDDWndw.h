#pragma once

#include "present/DepthDoseGraphs.h"
#include "present/GraphFrame.h"
#include "ui/kit/FormBuilder.h"
#include "ui/pdd/PDDWndwControls.h"

#include <QHash>
#include <QMainWindow>
#include <QRegion>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPainter;
class Canvas;
class GroupBox;
class Label;
class PushButton;
class RadioButton;
class TextField;
class UpDownArrows;

// The depth-dose window: view 0 plots the dose on the current field's prescription axis
// (summed with the fields marked to mix) with a dose-at marker the user types, steps or drags;
// view 1 plots the current beam's PDD or TMR table against square field size. It prints the
// view on one page above the page footer.
//
// The graph is a frame computed when the model, the size or the view changes (after the
// calculation of each field marked to mix and of the current field); a paint only replays it.
// The dose-at depth is the field's PDDDepth, kept in the patient file: every user change of it
// marks the file changed. One window at a time, created hidden on first use; closing discards
// it and its view state.
class PDDWndw : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 520;

    static PDDWndw *Instance();
    static PDDWndw *Existing();

    // ---- View state and the last axis drawing's results ----
    int32_t mode = 0; // 0 the prescription axis, 1 the beam's tables
    bool mouseDragging = false;
    int32_t hPDDMarker = 0;
    int32_t vPDDMarker = 0;
    bool PDDDragging = false;
    int32_t hPDDDragStart = 0;
    int32_t vPDDDragStart = 0;
    int32_t hPDDSkin = 0;
    double hPDDFactor = 0.0;  // pixels per cm
    double PDDMaxDepth = 0.0; // cm
    int32_t hPDDOffset = 0;
    int32_t vPDDOffset = 0;
    int32_t plotType = 0; // 0 PDD, 1 TMR

    // ---- Control accessors ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    PDDWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR
    QObject *FindControl(const QString &name) const
    {
        return m_registry.value(name);
    }
    const QStringList &UnboundEvents() const
    {
        return m_unbound;
    }
    // The frame the canvas shows.
    const GraphFrame &Frame() const
    {
        return m_frame;
    }

    // ---- Operations ----
    // Recomputes the graph from the model and repaints the window.
    void UpdateWindow();
    // Recomputes the graph for the canvas's present size and view.
    void Draw();
    void HandleResize();
    // The scale and depth range a drag needs before any drawing: 1 px per cm over 2 cm.
    void Init();
    void UpdateBtns();
    void UpdateStuff();
    // Depth below the skin (cm) at canvas x.
    double ConvertToDepth(int32_t x) const;
    // The printed page of the present view, in points on the printable `page`: the
    // preferences' margins, the page footer, the graph above it on white. The window's marker,
    // skin, scale and depth range are left as they are.
    void DrawPrintPage(QPainter &g, const QRect &page);

    // ---- Handlers ----
    void CAXBtn_Action(RadioButton *button);
    void FSBtn_Action(RadioButton *button);
    void PDDRadioButton_Action(RadioButton *button);
    void TMRRadioButton_Action(RadioButton *button);
    void PrintBtn_Action(PushButton *button);
    void PolyFitBtn_Action(PushButton *button);
    void PDDDepth_TextChange(TextField *field);
    void PDDDepthArrows_Up(UpDownArrows *arrows);
    void PDDDepthArrows_Down(UpDownArrows *arrows);
    void PDDCanvas_Paint(Canvas *canvas, QPainter &painter, const QRegion &areas);
    bool PDDCanvas_MouseDown(Canvas *canvas, int32_t x, int32_t y);
    void PDDCanvas_MouseDrag(Canvas *canvas, int32_t x, int32_t y);
    void PDDCanvas_MouseUp(Canvas *canvas, int32_t x, int32_t y);
    void PDDCanvas_MouseExit(Canvas *canvas);
    void PlotLine_Paint(Canvas *canvas, QPainter &painter, const QRegion &areas);

    // Step of the depth arrows (cm), Control held or not, and their bounds.
    void StepDepth(UpDownArrows *arrows, bool up);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PDDWndw();
    void CreateControls();
    std::vector<FormBinding> Bindings();
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;
    GraphFrame m_frame;
};

// Calculates each field of the current patient marked to mix, then the current field, so the
// factors the summed dose reads are those of each field's own calculation; answers those
// calculations, for the graph's note line.
std::vector<SummedFieldResult> CalculateMixedFields();
