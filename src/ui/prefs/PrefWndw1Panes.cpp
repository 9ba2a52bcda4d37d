// The handlers of the panes' inputs: each stores the user's edit in gPrefs at once.

#include "ui/prefs/PrefWndw1.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/MessageGateway.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"
#include "ui/prefs/PrefFill.h"
#include "ui/prefs/PrefNumberFields.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace {

// How often a refusal waits for the mouse button that left its field to be released, ms.
constexpr int kMouseReleaseWaitMs = 20;

} // namespace

// ---- Numbers ----

void PrefWndw1::NumberTyped(const QString &control, TextField *field)
{
    // Only noted: every text on the way to the number the user means ("2000" on the way to
    // "20000") would otherwise be stored as it appears.
    if (FindPrefNumberField(control) && TakeFlag(field->userEditFlag))
        m_typedNumbers.insert(control);
}

void PrefWndw1::NumberLeft(const QString &control, TextField *field)
{
    if (!m_typedNumbers.contains(control) || m_returningToNumber)
        return;
    // Only a move to another control of this window leaves the field: a message, another
    // program or a context menu takes the focus for a while, and the typing goes on after it.
    QWidget *to = QApplication::focusWidget();
    if (!to || to == field || to->window() != this || QApplication::activePopupWidget())
        return;
    if (StoreTypedNumber(control))
        return;
    // Said once the focus change is over: a message box opened inside it would take the mouse
    // click that moved the focus.
    m_leftNumber = control;
    QTimer::singleShot(0, this, [this]() { SayLeftNumberRefused(); });
}

bool PrefWndw1::StoreTypedNumber(const QString &control)
{
    const PrefNumberField *entry = FindPrefNumberField(control);
    const TextField *field = Control<TextField>(control);
    if (!entry || !field || !gPrefs)
        return true;
    const std::optional<double> value = AcceptedNumber(*entry, field->text());
    if (!value)
        return false;
    // The text stays as typed ("2.50" stays "2.50") until the field is filled again.
    entry->set(*gPrefs, *value);
    m_typedNumbers.remove(control);
    return true;
}

void PrefWndw1::RefuseTypedNumber(const QString &control)
{
    const PrefNumberField *entry = FindPrefNumberField(control);
    TextField *field = Control<TextField>(control);
    if (!entry || !field || !gPrefs)
        return;
    const RefusedPrefNumber refusal = RefusalOf(*entry, field->text(), *gPrefs);
    ShowMessage(refusal.text, refusal.explanation, MessageIcon::Caution);
    // Back to the field, on its pane, with the refused text selected for retyping.
    for (int pane = 0; pane < kPaneCount; ++pane) {
        const QWidget *page = PagePanel1()->Page(pane);
        if (page && page->isAncestorOf(field)) {
            gPrefsListIndex = pane;
            ShowPane(ListBox1(), PagePanel1(), pane);
        }
    }
    m_returningToNumber = true;
    // The message box had the keyboard; it goes back to this window, whichever window the
    // system would activate after the box.
    activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    m_returningToNumber = false;
}

void PrefWndw1::SayLeftNumberRefused()
{
    // A click that left the field acts first: OK and Save Preferences then say the refusal
    // themselves, Cancel, Init and Reload fill the field again.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(kMouseReleaseWaitMs, this, [this]() { SayLeftNumberRefused(); });
        return;
    }
    const QString control = std::exchange(m_leftNumber, QString());
    if (control.isEmpty() || !isVisible() || !m_typedNumbers.contains(control))
        return;
    RefuseTypedNumber(control);
}

#define TARSEL_NUMBER_HANDLERS(Name)                                                               \
    void PrefWndw1::Name##_TextChange(TextField *field)                                            \
    {                                                                                              \
        NumberTyped(QStringLiteral(#Name), field);                                                 \
    }                                                                                              \
    void PrefWndw1::Name##_LostFocus(TextField *field)                                             \
    {                                                                                              \
        NumberLeft(QStringLiteral(#Name), field);                                                  \
    }
PREFWNDW1_NUMBER_FIELDS(TARSEL_NUMBER_HANDLERS)
#undef TARSEL_NUMBER_HANDLERS

// ---- Names and other texts ----

void PrefWndw1::NameTyped(TextField *field, QString PrefsClass::*stored)
{
    // Stored whole and unchanged: an empty name too.
    if (gPrefs && TakeFlag(field->userEditFlag))
        (*gPrefs).*stored = field->text();
}

void PrefWndw1::unusedName_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::unusedName);
}

void PrefWndw1::jawX1name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::jawX1name);
}

void PrefWndw1::jawX2name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::jawX2name);
}

void PrefWndw1::jawY1name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::jawY1name);
}

void PrefWndw1::jawY2name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::jawY2name);
}

void PrefWndw1::jawXname_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::jawXname);
}

void PrefWndw1::jawYname_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::jawYname);
}

void PrefWndw1::wedgeX1name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::wedgeX1name);
}

void PrefWndw1::wedgeX2name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::wedgeX2name);
}

void PrefWndw1::wedgeY1name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::wedgeY1name);
}

void PrefWndw1::wedgeY2name_TextChange(TextField *field)
{
    NameTyped(field, &PrefsClass::wedgeY2name);
}

// ---- Folders ----

void PrefWndw1::beamDataFolder_TextChange(TextArea *area)
{
    if (gPrefs && TakeFlag(area->userEditFlag))
        gPrefs->beamDataFolder = area->Text();
}

void PrefWndw1::patientFolder_TextChange(TextArea *area)
{
    if (gPrefs && TakeFlag(area->userEditFlag))
        gPrefs->patientFolder = area->Text();
}

void PrefWndw1::ChooseFolder(QString PrefsClass::*stored, TextArea *area)
{
    const QString chosen = Messages().ChooseFolder(FileDialogRequest());
    if (chosen.isEmpty() || !gPrefs)
        return;
    const QString folder = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    if (folder.toUtf8().size() > kStoredTextBytes) {
        ShowMessage(QStringLiteral("This folder's path is too long to be kept in the preferences."),
                    folder, MessageIcon::Caution);
        return;
    }
    (*gPrefs).*stored = folder;
    FillText(area, folder);
}

void PrefWndw1::beamDataBrowseBtn_Action(PushButton *)
{
    ChooseFolder(&PrefsClass::beamDataFolder, beamDataFolder());
}

void PrefWndw1::patientBrowseBtn_Action(PushButton *)
{
    ChooseFolder(&PrefsClass::patientFolder, patientFolder());
}

// ---- Check boxes: each stores the state the user gave the box ----

void PrefWndw1::UpdatesCheckbox_Action(CheckBox *box)
{
    if (gPrefs && TakeFlag(box->userEditFlag))
        gPrefs->checkForUpdates = box->isChecked();
}

void PrefWndw1::autoDeleteCheckbox_Action(CheckBox *box)
{
    if (!gPrefs || !TakeFlag(box->userEditFlag))
        return;
    gPrefs->autoDelete = box->isChecked();
    UpdatePrefsBtns();
}

void PrefWndw1::machineShowAltNames_Action(CheckBox *box)
{
    if (!gPrefs || !TakeFlag(box->userEditFlag))
        return;
    gPrefs->showAltNames = box->isChecked();
    UpdatePrefsBtns();
}

// ---- Isodose rows ----

void PrefWndw1::IsodoseEnableClicked(int level, CheckBox *box)
{
    const size_t i = size_t(level);
    if (gPrefs && TakeFlag(box->userEditFlag) && i < gPrefs->isodoseEnable.size())
        gPrefs->isodoseEnable[i] = box->isChecked();
}

void PrefWndw1::PaintSwatch(int level, Canvas *swatch, QPainter &painter)
{
    const size_t i = size_t(level);
    if (gPrefs && i < gPrefs->isodoseColors.size())
        painter.fillRect(swatch->rect(), gPrefs->isodoseColors[i]);
}

void PrefWndw1::ChooseSwatchColor(int level, Canvas *swatch)
{
    const size_t i = size_t(level);
    if (!gPrefs || i >= gPrefs->isodoseColors.size())
        return;
    const QColor chosen =
        Messages().ChooseColor({QStringLiteral("Select a color"), gPrefs->isodoseColors[i]});
    // A cancelled picker keeps the colour; the swatch is redrawn either way.
    if (chosen.isValid())
        gPrefs->isodoseColors[i] = QColor(chosen.red(), chosen.green(), chosen.blue());
    swatch->update();
}

#define TARSEL_ISODOSE_HANDLERS(N)                                                                 \
    void PrefWndw1::Isodose##N##_TextChange(TextField *field)                                      \
    {                                                                                              \
        NumberTyped(QStringLiteral("Isodose" #N), field);                                          \
    }                                                                                              \
    void PrefWndw1::Isodose##N##_LostFocus(TextField *field)                                       \
    {                                                                                              \
        NumberLeft(QStringLiteral("Isodose" #N), field);                                           \
    }                                                                                              \
    void PrefWndw1::IsodoseEnable##N##_Action(CheckBox *box)                                       \
    {                                                                                              \
        IsodoseEnableClicked(N, box);                                                              \
    }                                                                                              \
    void PrefWndw1::IsodoseColor##N##_Paint(Canvas *swatch, QPainter &painter, const QRegion &)    \
    {                                                                                              \
        PaintSwatch(N, swatch, painter);                                                           \
    }                                                                                              \
    bool PrefWndw1::IsodoseColor##N##_MouseDown(Canvas *swatch, int32_t, int32_t)                  \
    {                                                                                              \
        ChooseSwatchColor(N, swatch);                                                              \
        return false;                                                                              \
    }
PREFWNDW1_ISODOSE_ROWS(TARSEL_ISODOSE_HANDLERS)
#undef TARSEL_ISODOSE_HANDLERS
