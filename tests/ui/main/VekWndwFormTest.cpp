#include "core/EditFlags.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "document/PatientClass.h"
#include "document/SetupClass.h"
#include "platform/ScriptedAnswerer.h"
#include "support/FormControls.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Canvas.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/GroupBox.h"
#include "ui/kit/Label.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupArrow.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressWheel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"
#include "ui/kit/UpDownArrows.h"
#include "ui/main/FieldSizeTimerClass.h"
#include "ui/main/VekWndw.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextStream>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The caption, text or items a control shows.
QString ShownText(QObject *o)
{
    if (auto *c = qobject_cast<QLabel *>(o))
        return c->text();
    if (auto *c = qobject_cast<QLineEdit *>(o))
        return c->text();
    if (auto *c = qobject_cast<QAbstractButton *>(o))
        return c->text();
    if (auto *c = qobject_cast<QGroupBox *>(o))
        return c->title();
    return QString();
}

QStringList ShownItems(QObject *o, int &selected)
{
    QStringList items;
    selected = -1;
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        selected = c->currentIndex();
    } else if (auto *c = qobject_cast<TabPanel *>(o)) {
        for (int i = 0; i < c->Tabs()->count(); ++i)
            items << c->Tabs()->tabText(i);
        selected = c->Value();
    } else if (auto *c = qobject_cast<ListBox *>(o)) {
        items = c->Headings();
    }
    return items;
}

class MainWindowForm : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The window's own tests read it over no patient and no beam data; other suites of
        // this program leave theirs behind.
        gPatients.clear();
        gPatientIndex = 0;
        gSetup.reset();
        gMachines.clear();
        window = new VekWndw;
        window->show();
        QApplication::processEvents();
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    void SetUp() override { ResetEditFlags(); }

    static VekWndw *window;
};

VekWndw *MainWindowForm::window = nullptr;

FormFile ReadMainForm(VekWndw *window)
{
    return ReadForm(QStringLiteral(":/forms/VekWndw.form"), window->FormFlags());
}

// The window-absolute rectangle of a control.
QRect WindowRect(VekWndw *window, QWidget *w)
{
    return QRect(w->mapTo(window->Content(), QPoint(0, 0)), w->size());
}

// The builder puts every control of the form file where its row says: kind, rectangle, parent
// and page, text, items, visibility, help tag, font by pixel size, user-edit flag.
TEST_F(MainWindowForm, EveryControlStandsWhereItsFormFilePutsIt)
{
    // A window as built, before it opens and fills its controls from the patient.
    VekWndw built;
    VekWndw *window = &built;
    const FormFile form = ReadMainForm(window);
    ASSERT_EQ(form.rows.size(), 183u);
    EXPECT_EQ(window->ControlCount(), 183);
    for (const ControlSpec &row : form.rows) {
        SCOPED_TRACE(row.name.toStdString());
        QObject *o = window->FindControl(row.name);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(HasKind(o, row.kind));
        if (row.kind == ControlKind::Timer)
            continue;
        auto *w = qobject_cast<QWidget *>(o);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(WindowRect(window, w), row.rect);

        // Parent and page: a control of a tab panel lies on the layer of its page.
        QWidget *expectedParent = window->Content();
        if (!row.parent.isEmpty())
            expectedParent = qobject_cast<QWidget *>(window->FindControl(row.parent));
        ASSERT_NE(expectedParent, nullptr);
        if (auto *panel = qobject_cast<TabPanel *>(expectedParent))
            expectedParent = panel->Page(row.page - 1);
        EXPECT_EQ(w->parentWidget(), expectedParent);

        EXPECT_EQ(ShownText(o), row.text);
        int selected = -1;
        EXPECT_EQ(ShownItems(o, selected), row.items);
        if (!row.items.isEmpty() && row.kind != ControlKind::ListBox) {
            EXPECT_EQ(selected, row.selected);
        }
        EXPECT_EQ(!w->isHidden(), row.visible);
        EXPECT_EQ(w->toolTip(), row.help);
        EXPECT_EQ(UserEditFlagOf(o), row.userEditFlag);
        if (row.textSize > 0) {
            EXPECT_EQ(w->font().pixelSize(), row.textSize);
            EXPECT_EQ(w->font().bold(), row.bold);
        } else if (row.textSize == 0) {
            EXPECT_EQ(w->font().pointSizeF(), QApplication::font().pointSizeF());
            EXPECT_FALSE(w->font().bold());
        }
    }
}

// Rows of the layout tables, transcribed by hand from the window's layout description (not
// from the form file): name, kind, window rectangle, tab index, text, text size, help tag.
TEST_F(MainWindowForm, SampleRowsMatchTheLayoutTables)
{
    struct Row
    {
        const char *name;
        ControlKind kind;
        QRect rect;
        int tab;
        const char *text;
        int size; // pixels; -1 for none
        bool bold;
    } const rows[] = {
        {"PAnglesGroupBox",
         ControlKind::GroupBox,
         {17, 554, 468, 52},
         55,
         "Machine angles  ",
         12,
         true},
        {"PSAD", ControlKind::Label, {450, 316, 40, 15}, 104, "100.0", 10, false},
        {"StaticText8", ControlKind::Label, {390, 316, 55, 15}, 103, "SAD =", 10, false},
        {"Co60DoseRate", ControlKind::Label, {450, 356, 40, 15}, 106, "           ", 10, false},
        {"GroupBox4", ControlKind::GroupBox, {308, 376, 177, 52}, 52, "Bolus ", 12, true},
        {"StaticText83", ControlKind::Label, {17, 344, 60, 20}, 59, "Position:", 12, false},
        {"PEnergyPicture", ControlKind::Canvas, {308, 316, 70, 50}, 110, "", -1, false},
        {"PAnglesInitBtn", ControlKind::BevelButton, {427, 577, 50, 22}, 99, "Std.", 12, false},
        {"PGantryField", ControlKind::TextField, {80, 577, 40, 22}, 91, "", 12, false},
        {"PTableField", ControlKind::TextField, {356, 577, 40, 22}, 97, "", 12, false},
        {"RxResultGroupBox", ControlKind::GroupBox, {696, 201, 190, 82}, 24, "Result ", 12, true},
        {"RxResultCanvas", ControlKind::Canvas, {703, 223, 176, 52}, 50, "", -1, false},
        {"RxCentralRayBtn",
         ControlKind::RadioButton,
         {474, 224, 90, 20},
         41,
         "Central ray ",
         12,
         false},
        {"RxStaticText19", ControlKind::Label, {563, 236, 40, 15}, 48, "X (cm)", 10, false},
        {"RxOffAxisX", ControlKind::TextField, {563, 254, 40, 22}, 43, "", 12, false},
    };
    const FormFile form = ReadMainForm(window);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const ControlSpec *row = form.Find(QLatin1String(r.name));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, r.kind);
        EXPECT_EQ(row->rect, r.rect);
        EXPECT_EQ(row->tabOrder, r.tab);
        EXPECT_EQ(row->text, QLatin1String(r.text));
        EXPECT_EQ(row->textSize, r.size);
        EXPECT_EQ(row->bold, r.bold);
    }
    const ControlSpec *orientation = form.Find(QStringLiteral("POrientationMenu"));
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->items, (QStringList{"Head first supine", "Head first prone",
                                               "Feet first supine", "Feet first prone", "Other"}));
    EXPECT_EQ(orientation->selected, 0);
    const ControlSpec *offAxis = form.Find(QStringLiteral("RxOffAxisX"));
    EXPECT_EQ(offAxis->background, QColor(255, 238, 238));
    EXPECT_EQ(offAxis->help, QStringLiteral("Enter the distance of the prescription (Rx) point "
                                            "from the central ray in the X direction."));
    EXPECT_EQ(form.Find(QStringLiteral("RxStaticText19"))->alignment, Qt::AlignHCenter);
}

// Siblings never overlap, except the pairs the layout itself overlaps.
TEST_F(MainWindowForm, SiblingsDoNotOverlap)
{
    const FormFile form = ReadMainForm(window);
    QStringList overlaps;
    for (size_t i = 0; i < form.rows.size(); ++i)
        for (size_t j = i + 1; j < form.rows.size(); ++j) {
            const ControlSpec &a = form.rows[i], &b = form.rows[j];
            if (a.kind == ControlKind::Timer || a.parent != b.parent || a.page != b.page)
                continue;
            if (a.rect.intersects(b.rect))
                overlaps << a.name + QLatin1Char('/') + b.name;
        }
    // The layout overlaps the tray and misc pictures by one pixel row, the central-ray button
    // and the X heading by one pixel column, and lays the block-thickness arrows on the photon
    // page over the block group's frame.
    EXPECT_EQ(overlaps, (QStringList{QStringLiteral("PTrayPicture/PMiscPicture"),
                                     QStringLiteral("BlockGroupBox/PBlockThickArrows"),
                                     QStringLiteral("RxCentralRayBtn/RxStaticText19")}))
        << overlaps.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainWindowForm, WindowIsFixedAndTitled)
{
    EXPECT_EQ(window->Content()->size(), QSize(986, 710));
    EXPECT_EQ(window->Content()->minimumSize(), window->Content()->maximumSize());
    EXPECT_EQ(window->windowHandle()->title(), QStringLiteral("Tarsel"));
    // Every event the form lists is bound when the form is built (the print and patient
    // buttons too), so a clean start says nothing about handlers.
    EXPECT_TRUE(window->UnboundEvents().isEmpty())
        << window->UnboundEvents().join(' ').toStdString();
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowFullscreenButtonHint);
}

// On an SSD set-up with bolus the SSD is measured to the bolus surface: both buttons that speak
// of the surface say so where the user points at them (the SSD button said only "skin surface").
TEST_F(MainWindowForm, TheSetupButtonsSayTheSSDReachesTheBolusSurface)
{
    for (QWidget *button :
         std::initializer_list<QWidget *>{window->PSSDBtn(), window->PFSatSSDBtn()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->toolTip().contains(QStringLiteral("bolus surface")))
            << button->toolTip().toStdString();
    }
}

TEST_F(MainWindowForm, FieldSizeTimerTicksEveryTwoSecondsForItsWindow)
{
    EXPECT_EQ(window->ModalityTabPanel()->Value(), 0);
    QTimer *timer = window->FieldSizeTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_NE(qobject_cast<FieldSizeTimerClass *>(timer), nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(static_cast<FieldSizeTimerClass *>(timer)->Window(), window);
}

TEST_F(MainWindowForm, WindowOwnedFlagsStartFalse)
{
    VekWndw fresh;
    for (bool flag : {fresh.patientNameDirty, fresh.PFSatDirty, fresh.EFSatDirty,
                      fresh.doctorNameDirty, fresh.fieldLabelPopupDirty, fresh.doctorPopupDirty,
                      fresh.EDWAngleDirty, fresh.patientDisclosureDirty, fresh.tpsEnableDirty})
        EXPECT_FALSE(flag);
}

TEST(FieldSizeTimerClass, KeepsIndexAndWindow)
{
    FieldSizeTimerClass timer;
    EXPECT_EQ(timer.Window(), nullptr);
    timer._SetIndex(4);
    EXPECT_EQ(timer._Index(), 4);
    QWidget owner;
    timer._SetWindow(&owner);
    EXPECT_EQ(timer.Window(), &owner);
}

// The window chains the focus in visual order (FocusOrderTest walks it with real Tab presses);
// the builder's chaining by tab numbers is tested on a form of its own.
TEST_F(MainWindowForm, ArrowsCanvasesAndBevelButtonsTakeNoFocus)
{
    // Arrows, canvases and bevel buttons never take the focus: X1 tabs straight to X2.
    EXPECT_EQ(window->PX1()->nextInFocusChain(), window->PX2());
    EXPECT_EQ(window->PFSX1arrows()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->EGraphCanvas()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window->PBlockShapeBtn()->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowForm, FieldListHasItsColumnsAndWidths)
{
    ListBox *list = window->FieldRxList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->columnCount(), 17);
    EXPECT_EQ(list->font().pixelSize(), 10);

    window->InitFieldRxList();
    ASSERT_EQ(list->rowCount(), 16);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(list->item(15, 0)->text(), QStringLiteral("16"));
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(list->GetColumnType(c),
                  c == 3 || c == 4 ? ListBox::ColumnType::CheckBox : ListBox::ColumnType::Text)
            << c;
    const int fixed[] = {50, 90, -1, 40, 30, 45, 45, 45, 45, 50, 45, 50, 90, 65, 50, 50, 65};
    int sum = 0;
    for (int c = 0; c < 17; ++c) {
        if (fixed[c] >= 0) {
            EXPECT_EQ(list->columnWidth(c), fixed[c]) << c;
            sum += fixed[c];
        }
    }
    // The "*" column ("Label") takes what the others leave of the list's inner width.
    EXPECT_EQ(list->columnWidth(2), list->viewport()->width() - sum);
}

TEST_F(MainWindowForm, RadioGroupsAreIndependent)
{
    window->PSADBtn()->click();
    window->PSymBtn()->click();
    window->PFSatIsoBtn()->click();
    EXPECT_TRUE(window->PSADBtn()->isChecked());
    EXPECT_TRUE(window->PSymBtn()->isChecked());
    EXPECT_TRUE(window->PFSatIsoBtn()->isChecked());

    window->PSSDBtn()->click();
    EXPECT_FALSE(window->PSADBtn()->isChecked());
    EXPECT_TRUE(window->PSSDBtn()->isChecked());
    EXPECT_TRUE(window->PSymBtn()->isChecked());
    EXPECT_TRUE(window->PFSatIsoBtn()->isChecked());

    window->PFSatDistBtn()->click();
    EXPECT_FALSE(window->PFSatIsoBtn()->isChecked());
    EXPECT_TRUE(window->PSSDBtn()->isChecked());
    EXPECT_TRUE(window->PSymBtn()->isChecked());
}

// Records, at each call of a control's change handler, whether its user-edit flag was set.
struct HandlerProbe
{
    int calls = 0;
    bool flagAtLastCall = false;
};

void SendKey(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

TEST_F(MainWindowForm, TextFieldSetsItsFlagOnlyForUserEdits)
{
    TextField *field = window->PX1();
    HandlerProbe probe;
    const auto saved = field->TextChange;
    field->TextChange = [&] {
        ++probe.calls;
        probe.flagAtLastCall = gFSX1Dirty;
    };

    { // Filled by code with signals blocked: no handler, no flag.
        const QSignalBlocker blocker(field);
        field->setText(QStringLiteral("10.0"));
    }
    EXPECT_EQ(probe.calls, 0);
    EXPECT_FALSE(gFSX1Dirty);

    // Filled by code without blocking: the handler runs but sees no flag.
    field->setText(QStringLiteral("12.0"));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.flagAtLastCall);
    EXPECT_FALSE(gFSX1Dirty);

    // Typed: the flag is set before the handler runs.
    field->setFocus();
    field->end(false);
    SendKey(field, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(field->text(), QStringLiteral("12.05"));
    EXPECT_EQ(probe.calls, 2);
    EXPECT_TRUE(probe.flagAtLastCall);

    // Pasted: the same.
    gFSX1Dirty = false;
    field->clear();
    gFSX1Dirty = false;
    QApplication::clipboard()->setText(QStringLiteral("-3.5"));
    field->paste();
    EXPECT_EQ(field->text(), QStringLiteral("-3.5"));
    EXPECT_TRUE(probe.flagAtLastCall);
    field->TextChange = saved;
}

TEST_F(MainWindowForm, NumericFieldsFilterKeysAndPastes)
{
    ScriptedAnswerer::Scope answers;
    struct Case
    {
        const char *field;
        int key;
        const char *text;
        bool passes;
        int beeps;
    } const cases[] = {
        {"PX1", Qt::Key_Minus, "-", true, 0},        // signed field takes the sign
        {"PX1", Qt::Key_A, "a", false, 1},           // signed field beeps on a letter
        {"PSSDField", Qt::Key_Minus, "-", false, 0}, // unsigned field drops the sign silently
        {"PSSDField", Qt::Key_Period, ".", true, 0},
        {"RxDose", Qt::Key_X, "x", false, 0},
        {"RxOffAxisY", Qt::Key_Space, " ", false, 1},
        {"fieldName", Qt::Key_A, "a", true, 0}, // a label field takes any key
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        auto *field = qobject_cast<TextField *>(window->FindControl(QLatin1String(c.field)));
        ASSERT_NE(field, nullptr);
        {
            const QSignalBlocker blocker(field);
            field->clear();
        }
        answers->beeps = 0;
        SendKey(field, c.key, QLatin1String(c.text));
        EXPECT_EQ(field->text(), c.passes ? QLatin1String(c.text) : QString());
        EXPECT_EQ(answers->beeps, c.beeps);
    }
    // A paste holding a forbidden character is refused whole.
    TextField *dose = window->RxDose();
    {
        const QSignalBlocker blocker(dose);
        dose->setText(QStringLiteral("200"));
    }
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    dose->selectAll();
    dose->paste();
    EXPECT_EQ(dose->text(), QStringLiteral("200"));
}

TEST_F(MainWindowForm, KeyboardChoiceInMenuSetsFlagCodeChoiceDoesNot)
{
    PopupMenu *menu = window->POrientationMenu();
    HandlerProbe probe;
    const auto saved = menu->Change;
    menu->Change = [&] {
        ++probe.calls;
        probe.flagAtLastCall = gPatientOrientationDirty;
    };
    menu->setCurrentIndex(2);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.flagAtLastCall);

    SendKey(menu, Qt::Key_Down);
    EXPECT_EQ(menu->currentIndex(), 3);
    EXPECT_EQ(probe.calls, 2);
    EXPECT_TRUE(probe.flagAtLastCall);
    menu->Change = saved;
    const QSignalBlocker blocker(menu);
    menu->setCurrentIndex(0);
}

TEST_F(MainWindowForm, ClickSetsFlagOfCheckBoxAndTabPanel)
{
    CheckBox *lock = window->PFieldLock();
    HandlerProbe probe;
    const auto saved = lock->Action;
    lock->Action = [&] {
        ++probe.calls;
        probe.flagAtLastCall = gFieldLockDirty;
    };
    lock->setChecked(true);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_FALSE(probe.flagAtLastCall);
    lock->click();
    EXPECT_FALSE(lock->isChecked());
    EXPECT_EQ(probe.calls, 2);
    EXPECT_TRUE(probe.flagAtLastCall);
    lock->Action = saved;

    // The tab panel set by code switches the page but sets no flag.
    TabPanel *panel = window->ModalityTabPanel();
    HandlerProbe tabProbe;
    const auto savedTab = panel->Change;
    panel->Change = [&] {
        ++tabProbe.calls;
        tabProbe.flagAtLastCall = gModalityDirty;
    };
    panel->SetValue(1);
    EXPECT_FALSE(tabProbe.flagAtLastCall);
    EXPECT_TRUE(window->EEnergyMenu()->isVisible());
    EXPECT_FALSE(window->PEnergyMenu()->isVisible());
    EXPECT_FALSE(window->PBlockThickArrows()->isVisible());
    // A keyboard choice of the page sets it.
    SendKey(panel->Tabs(), Qt::Key_Left);
    EXPECT_EQ(panel->Value(), 0);
    EXPECT_TRUE(tabProbe.flagAtLastCall);
    EXPECT_TRUE(window->PBlockThickArrows()->isVisible());
    panel->Change = savedTab;
}

} // namespace

namespace {

// Every menu item the window's code names is in its menu bar, with the text the bar gives it.
TEST_F(MainWindowForm, EveryMenuItemAccessorFindsItsItem)
{
#define CHECK_ITEM(Name) EXPECT_NE(window->Name(), nullptr) << #Name;
    VEKWNDW_MENU_ITEMS(CHECK_ITEM)
#undef CHECK_ITEM
    EXPECT_EQ(window->EditOpposefield()->text(), QStringLiteral("Oppose field"));
    EXPECT_TRUE(window->UntitledMenu1()->isSeparator());
    EXPECT_TRUE(window->FilePrint()->text().startsWith(QStringLiteral("Print Field #")));
}

} // namespace
