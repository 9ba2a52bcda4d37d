#pragma once

#include "ui/kit/FormBuilder.h"
#include "ui/main/VekWndwControls.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QTimer;
class BevelButton;
class Canvas;
class CheckBox;
class GroupBox;
class Label;
class ListBox;
class PopupArrow;
class PopupMenu;
class ProgressWheel;
class PushButton;
class RadioButton;
class TabPanel;
class TextField;
class UpDownArrows;

// The main calculation window: a fixed 986 x 710 content area holding 182 controls and the
// 2-second field-size timer, built from its form file.
//
// Controls are reached only through the accessors, which look them up by name at every call.
// The window's own state is its nine user-edit flags; the controls' other flags are globals.
class VekWndw : public QMainWindow
{
    Q_OBJECT
public:
    // Width and height of the content area, pixels.
    static constexpr int kContentWidth = 986;
    static constexpr int kContentHeight = 710;

    VekWndw();

    // The one live main window, created (and shown) on the first request.
    static VekWndw *Instance();

    // ---- User-edit flags owned by the window ----
    bool patientNameDirty = false;
    bool PFSatDirty = false;
    bool EFSatDirty = false; // set by no control
    bool doctorNameDirty = false;
    bool fieldLabelPopupDirty = false;
    bool doctorPopupDirty = false;
    bool EDWAngleDirty = false;
    bool patientDisclosureDirty = false;
    bool tpsEnableDirty = false;

    // ---- Form ----
    void Layout();
    // Builds the controls from the window's form file and binds the handlers.
    void CreateControls();
    // The user-edit flags the form file may name: the globals and the window's own nine.
    QHash<QString, bool *> FormFlags();

    // The widget in which window coordinates are measured.
    QWidget *Content() const { return m_content; }
    // The control registered under `name`, or null.
    QObject *FindControl(const QString &name) const { return m_registry.value(name); }
    int ControlCount() const { return int(m_registry.size()); }

    // Makes columns 3 and 4 of the field list check-box columns, sets its column widths and
    // fills it with 16 rows numbered "1" to "16".
    void InitFieldRxList();

    // ---- Control accessors: one per entry of the window's control list ----
#define TARSEL_ACCESSOR(Type, Name) Type *Name() const;
    VEKWNDW_CONTROLS(TARSEL_ACCESSOR)
#undef TARSEL_ACCESSOR

    // The events the form lists that no handler is bound to yet, as "Control.Event".
    const QStringList &UnboundEvents() const
    {
        return m_unbound;
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }
    void RunControlOpenEvents();

    // The binding of each control's events to this window's handlers, by control name.
    std::vector<FormBinding> Bindings();

    QWidget *m_content = nullptr;
    QHash<QString, QObject *> m_registry;
    QStringList m_unbound;
    bool m_opened = false;
};
