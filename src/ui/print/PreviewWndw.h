#pragma once

// The print preview: the calculation sheet of the current field on screen, drawn by the same
// routine that prints it, in a window sized to the printer page. The user picks the field (it
// becomes the main window's current field too), sets the diagram's zoom (the field's
// printZoom, 1.0 to 5.0), sets up the page, prints the field or all included fields.
//
// One window for the whole program, created hidden; Close hides it, the close box destroys it
// (a later use makes a new one).

#include "ui/kit/FormBuilder.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

class Label;
class PopupMenu;
class PushButton;
class QSlider;
class SetupClass;

class PreviewWndw : public QMainWindow
{
    Q_OBJECT
public:
    // Bands above and below the sheet, pixels: the field and zoom controls, the buttons.
    static constexpr int kTopBand = 52;
    static constexpr int kBandsHeight = 104;
    // The buttons' top above the window's bottom edge; the Close button's gap to the right edge.
    static constexpr int kButtonsFromBottom = 36;
    static constexpr int kCloseFromRight = 16;
    // A fitted window stays this far inside the screen's available area.
    static constexpr int kScreenMargin = 32;

    // The one preview window, created hidden (its open event fits it to the page) on first use.
    static PreviewWndw *Instance();
    // The live window, or null when none exists (nothing is created).
    static PreviewWndw *Existing();

    // The main window whose field and tab follow the preview's field choice.
    static void SetMainWindow(QWidget *window);

    PushButton *CloseBtn() const;
    PushButton *PageSetupBtn() const;
    PushButton *PrintBtn() const;
    PushButton *PrintAllBtn() const;
    Label *FieldMenuTitle() const;
    PopupMenu *fieldMenu() const;
    Label *StaticText1() const;
    QSlider *ZoomSlider() const { return m_zoom; }
    QWidget *Content() const { return m_content; }

    // Repaints the whole sheet now.
    void UpdateWindow();
    // With a current field: the slider shows its zoom, the field pop-up its row; then repaints.
    void UpdateControls();
    // Fits the window to the printable page of gPS (at most the screen's available area less
    // 32 pixels each way), re-lays the buttons and repaints. Does nothing without a set-up.
    void AdjustToPrinter();
    // Moves the four buttons to the bottom edge and the Close button to the right edge.
    void HandleResize();
    // Paints the sheet of the set-up into `g`: the zoom is held at the field's largest fitting
    // zoom, the field is calculated, and the sheet fills (0, 52, width, height - 104) of the
    // content.
    void PrintPreview(QPainter &g, const std::shared_ptr<SetupClass> &setup);

    // ---- Handlers ----
    void CloseBtn_Action(PushButton *control);
    void PageSetupBtn_Action(PushButton *control);
    void PrintBtn_Action(PushButton *control);
    void PrintAllBtn_Action(PushButton *control);
    void fieldMenu_Change(PopupMenu *control);
    void fieldMenu_Open(PopupMenu *control);
    void ZoomSlider_ValueChanged(int value);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    PreviewWndw();
    void Event_Open();
    void PageSetup();
    // Sets the slider from a zoom (fraction dropped) without running its handler.
    void ShowZoom(double zoom);
    template <class T> T *Control(const QString &name) const
    {
        return qobject_cast<T *>(m_registry.value(name));
    }

    QWidget *m_content = nullptr;
    QSlider *m_zoom = nullptr;
    QHash<QString, QObject *> m_registry;
};

// Repaints the preview when it exists and is visible (after every change of the main window).
void RefreshVisiblePreview();
