#include "platform/ScriptedAnswerer.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ListBox.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextArea.h"
#include "ui/kit/TextField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A change handler that follows the user-edit protocol: it acts only while its flag is set and
// clears the flag first. `acted` counts the calls that acted, `calls` every call.
struct ConsumingHandler
{
    bool flag = false;
    int calls = 0;
    int acted = 0;
    std::function<void()> Handler()
    {
        return [this] {
            ++calls;
            if (flag) {
                flag = false;
                ++acted;
            }
        };
    }
};

void KeyClick(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
              const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void KeyClicks(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        int key = c.toUpper().unicode();
        if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        KeyClick(w, key, Qt::NoModifier, QString(c));
    }
}

void MouseEvent(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void MouseClick(QWidget *w, QPoint at)
{
    MouseEvent(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    MouseEvent(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void SendWheel(QWidget *w, int delta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent wheel(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

class ControlUserEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
    }
    void Show()
    {
        host->show();
        host->activateWindow();
        QApplication::setActiveWindow(host.get());
        QApplication::processEvents();
    }
    std::unique_ptr<QWidget> host;
};

// ---- Text fields ----

TEST_F(ControlUserEdit, EveryTypedKeyActsOnceAndCodeFillsNever)
{
    auto *field = new TextField(host.get());
    field->setGeometry(10, 10, 100, 22);
    field->SetKeyFilter(TextField::KeyFilter::Unsigned);
    ConsumingHandler h;
    field->userEditFlag = &h.flag;
    field->TextChange = h.Handler();
    Show();
    field->setFocus();

    {
        const QSignalBlocker blocker(field);
        field->setText(QStringLiteral("10"));
    }
    EXPECT_EQ(h.calls, 0);
    EXPECT_FALSE(h.flag);

    field->end(false);
    KeyClicks(field, QStringLiteral("5.5"));
    EXPECT_EQ(field->text(), QStringLiteral("105.5"));
    EXPECT_EQ(h.calls, 3);
    EXPECT_EQ(h.acted, 3);

    KeyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("105."));
    EXPECT_EQ(h.acted, 4);
    EXPECT_FALSE(h.flag);
}

TEST_F(ControlUserEdit, UndoAndRedoAreUserEditsThatKeepTheFilter)
{
    auto *field = new TextField(host.get());
    field->setGeometry(10, 10, 100, 22);
    field->SetKeyFilter(TextField::KeyFilter::Unsigned);
    ConsumingHandler h;
    field->userEditFlag = &h.flag;
    field->TextChange = h.Handler();
    Show();
    field->setFocus();
    {
        const QSignalBlocker blocker(field);
        field->setText(QStringLiteral("20"));
    }
    field->end(false);
    KeyClick(field, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    ASSERT_EQ(field->text(), QStringLiteral("207"));
    h = {false, 0, 0};

    KeyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("20"));
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 1);

    KeyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), QStringLiteral("207"));
    EXPECT_EQ(h.calls, 2);
    EXPECT_EQ(h.acted, 2);

    // Undo never brings back text the field held before code filled it, nor anything the
    // filter forbids.
    for (int i = 0; i < 4; ++i)
        KeyClick(field, Qt::Key_Z, Qt::ControlModifier);
    for (QChar c : field->text())
        EXPECT_TRUE(c.isDigit() || c == QLatin1Char('.')) << field->text().toStdString();
    EXPECT_EQ(h.calls, h.acted);
}

// What was typed in a field for one thing (a field, a dose point, a patient) is no undo of
// another: once the field shows another, Ctrl+Z changes nothing until the user types again,
// also where the text stayed the same. Shown for the same thing again, the field keeps it. A
// thing freed and another made after it are two, wherever the second lies.
TEST_F(ControlUserEdit, UndoReachesOnlyWhatWasTypedForTheThingShown)
{
    auto *field = new TextField(host.get());
    field->setGeometry(10, 10, 100, 22);
    ConsumingHandler h;
    field->userEditFlag = &h.flag;
    field->TextChange = h.Handler();
    Show();
    field->setFocus();
    const auto first = std::make_shared<int>(1);
    const auto second = std::make_shared<int>(2);
    const auto typeThenShow = [&](const std::shared_ptr<const void> &shown) {
        field->ShowOwner(first);
        field->end(false);
        KeyClicks(field, QStringLiteral("45"));
        field->ShowOwner(shown);
        h = {false, 0, 0};
        KeyClick(field, Qt::Key_Z, Qt::ControlModifier);
    };
    struct Case
    {
        const char *shown;
        std::shared_ptr<const void> owner;
        bool undoes;
    } const cases[] = {{"the same thing", first, true},
                       {"another thing", second, false},
                       {"nothing", nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        {
            const QSignalBlocker blocker(field);
            field->setText(QStringLiteral("1"));
        }
        typeThenShow(c.owner);
        EXPECT_EQ(field->text(), c.undoes ? QStringLiteral("1") : QStringLiteral("145"));
        EXPECT_EQ(h.acted, c.undoes ? 1 : 0);
    }

    // The thing shown freed, another made (perhaps where it lay): what was typed for the first
    // is gone.
    auto gone = std::make_shared<int>(3);
    field->ShowOwner(gone);
    KeyClicks(field, QStringLiteral("7"));
    const QString typed = field->text();
    gone.reset();
    const auto next = std::make_shared<int>(4);
    field->ShowOwner(next);
    KeyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), typed);
}

TEST_F(ControlUserEdit, PasteAndDropGoThroughFilterAndFlag)
{
    auto *field = new TextField(host.get());
    field->setGeometry(10, 10, 100, 22);
    field->SetKeyFilter(TextField::KeyFilter::Signed);
    ConsumingHandler h;
    field->userEditFlag = &h.flag;
    field->TextChange = h.Handler();
    Show();
    field->setFocus();

    struct Case
    {
        const char *clip;
        const char *result;
    } const cases[] = {{"-4.5", "-4.5"}, {"4e5", ""}, {"12 ", ""}, {"7", "7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clip);
        {
            const QSignalBlocker blocker(field);
            field->clear();
        }
        h = {false, 0, 0};
        QApplication::clipboard()->setText(QLatin1String(c.clip));
        KeyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), QLatin1String(c.result));
        const int changes = QString(QLatin1String(c.result)).isEmpty() ? 0 : 1;
        EXPECT_EQ(h.calls, changes);
        EXPECT_EQ(h.acted, changes);
    }

    // An input method commits text without key events: the filter still holds.
    {
        const QSignalBlocker blocker(field);
        field->setText(QStringLiteral("1"));
    }
    h = {false, 0, 0};
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("x"));
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    EXPECT_EQ(h.calls, 0);
    commit.setCommitString(QStringLiteral("2"));
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(h.acted, 1);

    // The context menu's "Insert Unicode control character" inserts through insert().
    h = {false, 0, 0};
    field->insert(QString(QChar(0x200E)));
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(h.calls, 0);

    // Dropped text.
    for (const char *dropped : {"abc", "3"}) {
        SCOPED_TRACE(dropped);
        {
            const QSignalBlocker blocker(field);
            field->clear();
        }
        h = {false, 0, 0};
        QMimeData data;
        data.setText(QLatin1String(dropped));
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        const bool passes = QLatin1String(dropped) == QLatin1String("3");
        EXPECT_EQ(field->text(), passes ? QStringLiteral("3") : QString());
        EXPECT_EQ(h.acted, passes ? 1 : 0);
        EXPECT_EQ(h.calls, h.acted);
    }
}

// A text of `bytes` UTF-8 bytes: "é" takes two, "a" one.
QString TextOfBytes(int bytes)
{
    return QString(bytes / 2, QChar(0xE9)) + QString(bytes % 2, QLatin1Char('a'));
}

TEST_F(ControlUserEdit, ByteLimitRefusesTypedAndPastedTextOverIt)
{
    auto *field = new TextField(host.get());
    field->setGeometry(10, 10, 100, 22);
    field->SetMaxBytes(255);
    ConsumingHandler h;
    field->userEditFlag = &h.flag;
    field->TextChange = h.Handler();
    Show();
    field->setFocus();

    struct Case
    {
        int before;       // bytes already in the field, set by code
        const char *what; // how the user adds one more character
        QString added;
        bool takes;
    } const cases[] = {
        {254, "typed a", QStringLiteral("a"), true},
        {255, "typed a", QStringLiteral("a"), false},
        {253, "typed é", QString(QChar(0xE9)), true},
        {254, "typed é", QString(QChar(0xE9)), false},
        {0, "pasted 255 bytes", TextOfBytes(255), true},
        {0, "pasted 256 bytes", TextOfBytes(256), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + c.what);
        {
            const QSignalBlocker blocker(field);
            field->setText(TextOfBytes(c.before));
        }
        field->end(false);
        h = {false, 0, 0};
        if (c.added.size() == 1) {
            KeyClick(field, Qt::Key_A, Qt::NoModifier, c.added);
        } else {
            QApplication::clipboard()->setText(c.added);
            KeyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        const QString expected = c.takes ? TextOfBytes(c.before) + c.added : TextOfBytes(c.before);
        EXPECT_EQ(field->text(), expected);
        EXPECT_EQ(h.acted, c.takes ? 1 : 0);
    }
    // Code is not limited.
    field->setText(TextOfBytes(300));
    EXPECT_EQ(field->text().toUtf8().size(), 300);
}

// Return and Escape in a numeric field reach the dialog's default and cancel buttons.
TEST(TextFieldCommands, ReturnAndEscapeReachTheDialog)
{
    QDialog dialog;
    auto *field = new TextField(&dialog);
    field->SetKeyFilter(TextField::KeyFilter::Unsigned);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 40);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    dialog.show();
    field->setFocus();
    QApplication::processEvents();

    KeyClick(field, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(dialog.isVisible());
    KeyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(field->text().isEmpty());
}

// ---- Text areas ----

TEST_F(ControlUserEdit, TextAreaFlagsUserEditsOnlyAndKeepsItsLimits)
{
    auto *area = new TextArea(host.get());
    area->setGeometry(10, 10, 300, 54);
    area->SetMaxBytes(255);
    area->SetLineBreaksAllowed(false);
    ConsumingHandler h;
    area->userEditFlag = &h.flag;
    area->TextChange = h.Handler();
    Show();
    area->setFocus();

    // Set by code: the handler runs without the flag; with signals blocked it does not run.
    area->SetText(QStringLiteral("/data"));
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 0);
    {
        const QSignalBlocker blocker(area);
        area->SetText(QStringLiteral("/home"));
    }
    EXPECT_EQ(h.calls, 1);
    EXPECT_FALSE(h.flag);

    // Typed: every key acts once; Return adds no line.
    area->moveCursor(QTextCursor::End);
    h = {false, 0, 0};
    KeyClicks(area, QStringLiteral("/x"));
    KeyClick(area, Qt::Key_Return);
    EXPECT_EQ(area->Text(), QStringLiteral("/home/x"));
    EXPECT_EQ(h.calls, 2);
    EXPECT_EQ(h.acted, 2);

    // Undo is a user edit.
    h = {false, 0, 0};
    KeyClick(area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(area->Text(), QStringLiteral("/home/x"));
    EXPECT_EQ(h.calls, h.acted);
    EXPECT_GE(h.acted, 1);

    // Pasted: a line break or a text over the limit is refused whole.
    struct Case
    {
        const char *what;
        QString clip;
        bool takes;
    } const cases[] = {
        {"plain", QStringLiteral("/tmp/a"), true},
        {"line break", QStringLiteral("/tmp\n/a"), false},
        {"carriage return", QStringLiteral("/tmp\r"), false},
        {"255 bytes", TextOfBytes(255), true},
        {"256 bytes", TextOfBytes(256), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        area->SetText(QString());
        h = {false, 0, 0};
        QApplication::clipboard()->setText(c.clip);
        KeyClick(area, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(area->Text(), c.takes ? c.clip : QString());
        EXPECT_EQ(h.acted, c.takes ? 1 : 0);
    }
    // A typed key that would pass the limit is dropped.
    area->SetText(TextOfBytes(255));
    area->moveCursor(QTextCursor::End);
    h = {false, 0, 0};
    KeyClick(area, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(area->Text(), TextOfBytes(255));
    EXPECT_EQ(h.calls, 0);
}

// ---- Pop-up menus ----

class PopupMenuUserEdit : public ControlUserEdit
{
protected:
    void SetUp() override
    {
        ControlUserEdit::SetUp();
        menu = new PopupMenu(host.get());
        menu->setGeometry(10, 10, 150, 22);
        menu->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                        QStringLiteral("Delta")});
        menu->setCurrentIndex(0);
        menu->userEditFlag = &h.flag;
        menu->Change = h.Handler();
        Show();
        menu->setFocus();
    }
    PopupMenu *menu = nullptr;
    ConsumingHandler h;
};

TEST_F(PopupMenuUserEdit, KeyboardAndWheelChoicesActOnce)
{
    struct Step
    {
        const char *what;
        std::function<void(PopupMenu *)> gesture;
        int index;
    } const steps[] = {
        {"Down", [](PopupMenu *m) { KeyClick(m, Qt::Key_Down); }, 1},
        {"End", [](PopupMenu *m) { KeyClick(m, Qt::Key_End); }, 3},
        {"Up", [](PopupMenu *m) { KeyClick(m, Qt::Key_Up); }, 2},
        {"Home", [](PopupMenu *m) { KeyClick(m, Qt::Key_Home); }, 0},
        {"letter", [](PopupMenu *m) { KeyClicks(m, QStringLiteral("g")); }, 2},
        {"wheel down", [](PopupMenu *m) { SendWheel(m, -120); }, 3},
        {"wheel up", [](PopupMenu *m) { SendWheel(m, 120); }, 2},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        h = {false, 0, 0};
        s.gesture(menu);
        EXPECT_EQ(menu->currentIndex(), s.index);
        EXPECT_EQ(h.calls, 1);
        EXPECT_EQ(h.acted, 1);
    }
    // Code never sets the flag.
    h = {false, 0, 0};
    menu->setCurrentIndex(1);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 0);
}

TEST_F(PopupMenuUserEdit, ChoiceInTheOpenListActsOnce)
{
    // By keyboard in the open list.
    menu->showPopup();
    QAbstractItemView *view = menu->view();
    ASSERT_TRUE(view->isVisible());
    KeyClick(view, Qt::Key_Down);
    KeyClick(view, Qt::Key_Down);
    KeyClick(view, Qt::Key_Return);
    EXPECT_EQ(menu->currentIndex(), 2);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 1);

    // By mouse in the open list.
    h = {false, 0, 0};
    menu->showPopup();
    ASSERT_TRUE(view->isVisible());
    const QRect item = view->visualRect(menu->model()->index(3, 0));
    MouseClick(view->viewport(), item.center());
    EXPECT_EQ(menu->currentIndex(), 3);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 1);

    // Closing the list without a choice, then a change by code, sets nothing.
    h = {false, 0, 0};
    menu->showPopup();
    KeyClick(view, Qt::Key_Escape);
    QApplication::processEvents();
    menu->setCurrentIndex(0);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 0);
}

// A menu is hidden when the page of its tab panel is turned away; the refresh that follows in
// the same turn sets it by code and must not pass for the user's choice.
TEST_F(PopupMenuUserEdit, HidingTheMenuIsNoUserGesture)
{
    menu->hide();
    menu->setCurrentIndex(2);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.acted, 0);
    menu->show();
    menu->setCurrentIndex(1);
    EXPECT_EQ(h.calls, 2);
    EXPECT_EQ(h.acted, 0);
}

// ---- Check boxes and radio buttons ----

TEST_F(ControlUserEdit, CheckBoxByMouseAndSpaceActsOnce)
{
    auto *box = new CheckBox(host.get());
    box->setText(QStringLiteral("Lock"));
    box->setGeometry(10, 10, 100, 20);
    ConsumingHandler h;
    box->userEditFlag = &h.flag;
    box->Action = h.Handler();
    Show();
    box->setFocus();

    MouseClick(box, QPoint(8, 10));
    EXPECT_TRUE(box->isChecked());
    KeyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(h.calls, 2);
    EXPECT_EQ(h.acted, 2);
    box->setChecked(true);
    EXPECT_EQ(h.calls, 3);
    EXPECT_EQ(h.acted, 2);
}

// Two radio buttons sharing one flag: the click on the unselected one reaches its own handler
// with the flag set; the button being cleared sees no flag, so it cannot take the user's
// choice for the opposite one.
TEST_F(ControlUserEdit, RadioPairSharingAFlagGivesTheChoiceToTheChosenButton)
{
    bool flag = false;
    auto *sad = new RadioButton(host.get());
    auto *ssd = new RadioButton(host.get());
    sad->setGeometry(10, 10, 80, 20);
    ssd->setGeometry(10, 40, 80, 20);
    sad->userEditFlag = &flag;
    ssd->userEditFlag = &flag;
    std::vector<std::pair<QString, bool>> acted; // button, its value when it acted
    auto handler = [&](RadioButton *b, const char *name) {
        return [&, b, name] {
            if (!flag)
                return;
            flag = false;
            acted.emplace_back(QLatin1String(name), b->isChecked());
        };
    };
    sad->Action = handler(sad, "SAD");
    ssd->Action = handler(ssd, "SSD");
    sad->setChecked(true);
    Show();
    EXPECT_TRUE(acted.empty());

    MouseClick(ssd, QPoint(8, 10));
    ASSERT_EQ(acted.size(), 1u);
    EXPECT_EQ(acted[0], std::make_pair(QStringLiteral("SSD"), true));
    EXPECT_FALSE(flag);

    // Keyboard: focus on SAD, space chooses it.
    sad->setFocus();
    KeyClick(sad, Qt::Key_Space);
    ASSERT_EQ(acted.size(), 2u);
    EXPECT_EQ(acted[1], std::make_pair(QStringLiteral("SAD"), true));
}

// ---- Tab panel ----

TEST_F(ControlUserEdit, TabPanelByMouseKeyAndWheelActsOnce)
{
    auto *panel = new TabPanel(host.get());
    panel->setGeometry(10, 10, 300, 200);
    panel->SetPages({QStringLiteral("Photon"), QStringLiteral("Electron")});
    ConsumingHandler h;
    panel->userEditFlag = &h.flag;
    panel->Change = h.Handler();
    Show();
    QTabBar *tabs = panel->Tabs();

    MouseClick(tabs, tabs->tabRect(1).center());
    EXPECT_EQ(panel->Value(), 1);
    KeyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(panel->Value(), 0);
    SendWheel(tabs, -120);
    EXPECT_EQ(panel->Value(), 1);
    EXPECT_EQ(h.calls, 3);
    EXPECT_EQ(h.acted, 3);
    panel->SetValue(0);
    EXPECT_EQ(h.calls, 4);
    EXPECT_EQ(h.acted, 3);
}

// The selected radio button clicked or given the space key again, the tab of the page on show
// clicked and the row on show chosen again in a menu's open list change nothing; a control that
// chooses its shown value (choosesShownValue) still reports them as the user's choice, which a
// window needs to tell a value the user set from one it only shows. Code that selects the
// selected one again never acts.
TEST_F(ControlUserEdit, ChoosingTheShownValueAgainActsOnlyWhereAsked)
{
    struct Case
    {
        const char *what;
        bool choosesShownValue;
        int acted; // by the two gestures
    };
    const Case cases[] = {{"as before", false, 0}, {"choosing the shown value", true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto *sad = new RadioButton(host.get());
        auto *ssd = new RadioButton(host.get());
        sad->setGeometry(10, 10, 80, 20);
        ssd->setGeometry(10, 40, 80, 20);
        ConsumingHandler radio;
        sad->userEditFlag = &radio.flag;
        sad->choosesShownValue = c.choosesShownValue;
        sad->setChecked(true);
        sad->Action = radio.Handler();

        auto *panel = new TabPanel(host.get());
        panel->setGeometry(100, 10, 280, 200);
        panel->SetPages({QStringLiteral("Photon"), QStringLiteral("Electron")});
        ConsumingHandler tab;
        panel->userEditFlag = &tab.flag;
        panel->choosesShownValue = c.choosesShownValue;
        panel->Change = tab.Handler();

        auto *menu = new PopupMenu(host.get());
        menu->setGeometry(10, 70, 80, 22);
        menu->addItems({QStringLiteral("Left"), QStringLiteral("Right")});
        ConsumingHandler row;
        menu->userEditFlag = &row.flag;
        menu->choosesShownValue = c.choosesShownValue;
        menu->Change = row.Handler();
        Show();

        MouseClick(sad, QPoint(8, 10));
        sad->setFocus();
        KeyClick(sad, Qt::Key_Space);
        EXPECT_TRUE(sad->isChecked());
        EXPECT_FALSE(ssd->isChecked());
        QTabBar *tabs = panel->Tabs();
        MouseClick(tabs, tabs->tabRect(0).center());
        MouseClick(tabs, tabs->tabRect(0).center());
        EXPECT_EQ(panel->Value(), 0);
        for (int i = 0; i < 2; ++i) {
            menu->showPopup();
            QAbstractItemView *view = menu->view();
            ASSERT_TRUE(view->isVisible());
            MouseClick(view->viewport(), view->visualRect(menu->model()->index(0, 0)).center());
            QApplication::processEvents();
        }
        EXPECT_EQ(menu->currentIndex(), 0);
        EXPECT_EQ(radio.acted, c.acted);
        EXPECT_EQ(tab.acted, c.acted);
        EXPECT_EQ(row.acted, c.acted);

        // By code: nothing is the user's.
        sad->setChecked(true);
        panel->SetValue(0);
        menu->setCurrentIndex(0);
        EXPECT_EQ(radio.acted, c.acted);
        EXPECT_EQ(tab.acted, c.acted);
        EXPECT_EQ(row.acted, c.acted);
        EXPECT_FALSE(radio.flag);
        EXPECT_FALSE(tab.flag);
        EXPECT_FALSE(row.flag);
        // A new row is chosen once, as before.
        KeyClick(menu, Qt::Key_Down);
        EXPECT_EQ(row.acted, c.acted + 1);
        EXPECT_EQ(row.calls, c.acted + 1);
        delete sad;
        delete ssd;
        delete panel;
        delete menu;
    }
}

// ---- List box ----

class ListBoxUserEdit : public ControlUserEdit
{
protected:
    void SetUp() override
    {
        ControlUserEdit::SetUp();
        list = new ListBox(host.get());
        list->setGeometry(10, 10, 300, 120);
        list->SetInitialValue(QStringLiteral("Field#\tBeam\tPrint"));
        list->SetColumnType(2, ListBox::ColumnType::CheckBox);
        for (int r = 1; r <= 4; ++r)
            list->AddRow(QString::number(r));
        list->userEditFlag = &h.flag;
        list->Change = h.Handler();
        list->CellAction = [this](int32_t row, int32_t column) {
            cellActions.push_back({row, column, h.flag});
            h.flag = false;
        };
        Show();
        list->setFocus();
    }
    QPoint CellCentre(int row, int column) const
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }
    struct CellCall
    {
        int row, column;
        bool flag;
    };
    ListBox *list = nullptr;
    ConsumingHandler h;
    std::vector<CellCall> cellActions;
};

TEST_F(ListBoxUserEdit, RowChosenByMouseKeyOrDragActsOnce)
{
    MouseClick(list->viewport(), CellCentre(0, 1));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(h.acted, h.calls);
    EXPECT_GE(h.acted, 1);

    h = {false, 0, 0};
    KeyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(h.acted, h.calls);
    EXPECT_GE(h.acted, 1);

    // Dragging the pressed mouse down to another row moves the selection with it.
    h = {false, 0, 0};
    MouseEvent(list->viewport(), QEvent::MouseButtonPress, CellCentre(1, 1), Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, CellCentre(3, 1),
                     list->viewport()->mapToGlobal(CellCentre(3, 1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    MouseEvent(list->viewport(), QEvent::MouseButtonRelease, CellCentre(3, 1), Qt::NoButton);
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 3);
    EXPECT_EQ(h.acted, h.calls);

    // Code changes the selection without the flag.
    h = {false, 0, 0};
    list->selectRow(0);
    EXPECT_GE(h.calls, 1);
    EXPECT_EQ(h.acted, 0);
}

TEST_F(ListBoxUserEdit, CheckBoxCellClickReachesCellActionWithTheFlag)
{
    // On the row already selected, and on another row.
    list->selectRow(0);
    h = {false, 0, 0};
    for (int row : {0, 2}) {
        SCOPED_TRACE(row);
        cellActions.clear();
        MouseClick(list->viewport(), CellCentre(row, 2));
        EXPECT_TRUE(list->CellCheck(row, 2));
        ASSERT_EQ(cellActions.size(), 1u);
        EXPECT_EQ(cellActions[0].row, row);
        EXPECT_EQ(cellActions[0].column, 2);
        EXPECT_TRUE(cellActions[0].flag);
        EXPECT_EQ(h.acted, h.calls);
        EXPECT_FALSE(h.flag);
    }
}

} // namespace
