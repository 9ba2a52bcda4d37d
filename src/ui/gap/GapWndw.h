#pragma once

#include "dosimetry/GapCalculator.h"
#include "ui/gap/GapWndwControls.h"
#include "ui/kit/FormBuilder.h"

#include <QHash>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <vector>

class QPainter;
class Canvas;
class GroupBox;
class Label;
class PopupMenu;
class PushButton;
class Slider;
class TextField;
class UpDownArrows;

// The gap calculator: the skin gap between two abutting photon fields, each side loaded from a
// field of the current patient or typed, with a cross-section of the two fields and a one-page
// printout. It reads the patient and never writes it.
//
// One window at a time: Instance() builds it hidden on first use (its Open event runs Init and
// Validate); closing it discards it, and the next use starts again from Init. While it is
// visible, every summary refresh of the main window and every activation runs Validate, which
// reloads each side that has a photon field.
class GapWndw : public QWidget, public GapValues
{
    Q_OBJECT
public:
    static constexpr int kContentWidth = 680;
    static constexpr int kContentHeight = 480;

    // The window, built hidden on first use.
    static GapWndw *Instance();
    // The window when it exists, else null.
    static GapWndw *Existing();

    // ---- User-edit flags ----
    bool dDirty = false;
    bool L2Dirty = false;
    bool L1Dirty = false;
    bool SSD1Dirty = false;
    bool SSD2Dirty = false;
    bool field1Dirty = false;
    bool field2Dirty = false;
    bool jaw1Dirty = false;
    bool jaw2Dirty = false;

    // ---- Control accessors ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    GAPWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

    QObject *FindControl(const QString &name) const
    {
        return m_registry.value(name);
    }
    const QStringList &UnboundEvents() const
    {
        return m_unbound;
    }

    // ---- Life cycle and refresh ----
    void Event_Open();
    void Event_Activate();
    void Init();
    // Re-reads both sides from the current patient and redraws: menus, loads, fields, the
    // gap and the picture. Acts as no user choice.
    void Validate();
    void UpdateFields();
    void UpdateField1();
    void UpdateField2();
    void UpdateJunction();
    // The shares, the gap and the result line (red when a side's SSD left its share out).
    void Calc();
    void UpdateWindow();
    void UpdateGraph();

    // ---- Menus ----
    int32_t BuildFieldMenu(PopupMenu *menu, const QString &name);
    int32_t ValidateFieldMenu(PopupMenu *menu, int32_t index);
    void BuildJawMenu(PopupMenu *menu, int side);

    // ---- Handlers ----
    void GapCanvas_Paint(Canvas *canvas, QPainter &painter, const QRegion &areas);
    void PrintBtn_Action(PushButton *button);
    void SSD1Field_TextChange(TextField *field);
    void L1Field_TextChange(TextField *field);
    void dField_TextChange(TextField *field);
    void SSD2Field_TextChange(TextField *field);
    void L2Field_TextChange(TextField *field);
    void SSD1Arrows_Up(UpDownArrows *arrows);
    void SSD1Arrows_Down(UpDownArrows *arrows);
    void SSD2Arrows_Up(UpDownArrows *arrows);
    void SSD2Arrows_Down(UpDownArrows *arrows);
    void L1Arrows_Up(UpDownArrows *arrows);
    void L1Arrows_Down(UpDownArrows *arrows);
    void L2Arrows_Up(UpDownArrows *arrows);
    void L2Arrows_Down(UpDownArrows *arrows);
    void dArrows_Up(UpDownArrows *arrows);
    void dArrows_Down(UpDownArrows *arrows);
    void Field1Menu_Open(PopupMenu *menu);
    void Field1Menu_Change(PopupMenu *menu);
    void Field2Menu_Open(PopupMenu *menu);
    void Field2Menu_Change(PopupMenu *menu);
    void Jaw1Menu_Open(PopupMenu *menu);
    void Jaw1Menu_Change(PopupMenu *menu);
    void Jaw2Menu_Open(PopupMenu *menu);
    void Jaw2Menu_Change(PopupMenu *menu);
    void ZoomSlider_ValueChanged(Slider *slider);

protected:
    bool event(QEvent *event) override;

private:
    GapWndw();
    void Layout();
    void CreateControls();
    std::vector<FormBinding> Bindings();
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    // A typed value of a side: stored when the field's flag is set, then the gap and the
    // picture follow. `name` is the value's in GapValues::unchosen: it is the user's now.
    void TypedValue(TextField *field, bool &flag, double &value, const QString &name);
    // One arrow step of a value shown in `field` with `mask`; the shown (rounded) value is
    // stored, as if typed.
    void StepValue(UpDownArrows *arrows, bool up, TextField *field, double &value, double floor,
                   double ceiling, const QString &mask, const QString &name);
    // The distance arrows move the proximal and the distal jaw of a side together.
    void StepDistances(UpDownArrows *arrows, bool up, int side);
    void Redraw();

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;
};
