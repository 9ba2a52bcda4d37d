// Tab moves the keyboard focus through the main window in the order the user reads it: the
// patient panel, the field prescription, the field configuration (its left column top to bottom,
// then the modality page) and the command buttons last.

#include "ui/kit/CheckBox.h"
#include "ui/kit/TabPanel.h"
#include "ui/main/VekWndw.h"

#include "MainWindowTestSupport.h"

#include <QApplication>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every control of the window that can take the focus by Tab, in visual order, written by hand
// from the window as drawn. "ModalityTabPanel" stands for the panel's page tabs.
const QStringList kVisualOrder = {
    // Patient
    "patientName", "patientID", "doctor",
    // Field prescription: the top row, then the four panels under the field list left to right
    "fieldMenu", "fieldName", "TPSEnableBtn", "RxTPSMU", "RxDose", "RxIsodoseBtn", "RxIsodose",
    "RxDmaxBtn", "RxDepthBtn", "RxPhysDepth", "RxCalcDepth", "RxDepthSyncBtn", "RxCentralRayBtn",
    "RxOffAxisBtn", "RxOffAxisX", "RxOffAxisY",
    // Field configuration, left column: unit and position, then its panels top to bottom
    "LinacMenu", "POrientationMenu", "PSADBtn", "PSSDBtn", "PSSDField", "PBolus", "PSymBtn",
    "PAsymBtn", "PFieldLock", "PX1", "PX2", "PY1", "PY2", "PFSatIsoBtn", "PFSatSSDBtn",
    "PFSatDistBtn", "PFSatDistField", "PGantryField", "PCollimatorField", "PTableField",
    "PRateMenu", "PUserFactorField",
    // Field configuration, the modality page shown
    "ModalityTabPanel", "PEnergyMenu", "PEqFieldBtn", "PBlocksMenu", "PBlockThickness",
    "PWedgeMenu", "PWedgeOrientationMenu", "PDynamicMenu", "PEDWAngleMenu", "PTraysMenu",
    "PMiscMenu", "EEnergyMenu", "EConeMenu", "ECutoutMenu", "EMiscMenu",
    // Commands, left to right
    "PageSetupButton", "PreviewBtn", "PrintButton", "PrintAllBtn", "PDDBtn", "HelpButton",
    "OpenButton", "SaveButton"};

class MainWindowFocusOrder : public MainWindowTest
{
protected:
    QString NameOf(QWidget *w) const
    {
        if (!w)
            return QStringLiteral("(none)");
        if (w == window->ModalityTabPanel()->Tabs())
            return QStringLiteral("ModalityTabPanel");
        return w->objectName();
    }
    QWidget *Control(const QString &name) const
    {
        if (name == QLatin1String("ModalityTabPanel"))
            return window->ModalityTabPanel()->Tabs();
        return qobject_cast<QWidget *>(window->FindControl(name));
    }

    // Whether Tab passes over a radio button: a group of exclusive radio buttons is one stop,
    // at its first enabled button, and the arrow keys move within the group.
    bool PassedOver(QWidget *w) const
    {
        auto *radio = qobject_cast<QRadioButton *>(w);
        if (!radio || !radio->autoExclusive())
            return false;
        for (const QString &name : kVisualOrder) {
            auto *earlier = qobject_cast<QRadioButton *>(Control(name));
            if (earlier == radio)
                return false;
            if (earlier && earlier->autoExclusive() && earlier->isEnabled() &&
                earlier->parentWidget() == radio->parentWidget())
                return true;
        }
        return false;
    }

    // The controls of the visual order that the user can reach now: shown and enabled.
    QStringList Reachable() const
    {
        QStringList names;
        for (const QString &name : kVisualOrder) {
            QWidget *w = Control(name);
            EXPECT_NE(w, nullptr) << name.toStdString();
            if (w && w->isVisible() && w->isEnabled() && !PassedOver(w))
                names << name;
        }
        return names;
    }

    // Presses Tab (or Shift+Tab) from the patient's name until the focus is back on it, and
    // names every control the focus stopped on.
    QStringList Walk(bool backwards)
    {
        window->patientName()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), window->patientName());
        QStringList names{NameOf(window->patientName())};
        for (int press = 0; press < 200; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *focus = QApplication::focusWidget();
            if (focus == window->patientName())
                break;
            names << NameOf(focus);
        }
        return names;
    }

    static int IndexIn(const QStringList &walk, const char *name)
    {
        return int(walk.indexOf(QLatin1String(name)));
    }
};

// The window's focus chain holds every control that takes the focus by Tab, hidden page and
// disabled controls included, once each and in the visual order.
TEST_F(MainWindowFocusOrder, FocusChainHoldsEveryTabStopInVisualOrder)
{
    QStringList chain;
    QWidget *start = window->Content();
    QWidget *w = start->nextInFocusChain();
    for (int guard = 0; w != start && guard < 10000; ++guard) {
        // The tab bar's own scroll buttons belong to the bar, not to the form.
        QTabBar *bar = window->ModalityTabPanel()->Tabs();
        const bool partOfBar = w != bar && bar->isAncestorOf(w);
        if ((w->focusPolicy() & Qt::TabFocus) && window->Content()->isAncestorOf(w) && !partOfBar) {
            const QString name = NameOf(w);
            if (Control(name) == w)
                chain << name;
            else
                ADD_FAILURE() << "a tab stop that is no control of the form: "
                              << w->metaObject()->className() << " in "
                              << NameOf(w->parentWidget()).toStdString();
        }
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(chain, kVisualOrder) << chain.join(' ').toStdString();
}

// On the photon page: the whole walk, forwards and backwards, against the visual order, and the
// places a user notices first.
TEST_F(MainWindowFocusOrder, TabFollowsTheVisualOrderOnThePhotonPage)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(window->ModalityTabPanel()->Value(), 0);
    // The TPS MU field takes input once its check box is on.
    Click(window->TPSEnableBtn());
    QApplication::processEvents();
    const QStringList expected = Reachable();
    for (const char *name : {"TPSEnableBtn", "RxTPSMU", "LinacMenu", "POrientationMenu",
                             "PEnergyMenu", "PRateMenu", "PageSetupButton", "SaveButton"})
        ASSERT_TRUE(expected.contains(QLatin1String(name))) << name;

    const QStringList forwards = Walk(false);
    EXPECT_EQ(forwards, expected) << forwards.join(' ').toStdString() << "\n"
                                  << expected.join(' ').toStdString();

    // The TPS MU check box and field lead on to the prescription, never to the commands.
    EXPECT_EQ(forwards.value(IndexIn(forwards, "TPSEnableBtn") + 1), QStringLiteral("RxTPSMU"));
    EXPECT_EQ(forwards.value(IndexIn(forwards, "RxTPSMU") + 1), QStringLiteral("RxDose"));
    // The unit and position come first in the field configuration, before the energy and the
    // dose rate.
    EXPECT_EQ(forwards.value(IndexIn(forwards, "RxOffAxisY") + 1), QStringLiteral("LinacMenu"));
    EXPECT_LT(IndexIn(forwards, "POrientationMenu"), IndexIn(forwards, "PRateMenu"));
    EXPECT_LT(IndexIn(forwards, "POrientationMenu"), IndexIn(forwards, "PEnergyMenu"));
    // The dose rate precedes the factor typed beside it; Save, the rightmost button, is last.
    EXPECT_EQ(forwards.value(IndexIn(forwards, "PRateMenu") + 1),
              QStringLiteral("PUserFactorField"));
    EXPECT_EQ(forwards.last(), QStringLiteral("SaveButton"));

    QStringList backwards = Walk(true);
    std::reverse(backwards.begin() + 1, backwards.end());
    EXPECT_EQ(backwards, expected) << backwards.join(' ').toStdString();
}

// On the electron page the page's own menus follow its tabs, and the walk skips the hidden
// photon page.
TEST_F(MainWindowFocusOrder, TabFollowsTheVisualOrderOnTheElectronPage)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TabPanel *tabs = window->ModalityTabPanel();
    QTest::mouseClick(tabs->Tabs(), Qt::LeftButton, Qt::NoModifier,
                      tabs->Tabs()->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_EQ(tabs->Value(), 1);
    const QStringList expected = Reachable();
    ASSERT_TRUE(expected.contains(QStringLiteral("EEnergyMenu")));
    ASSERT_FALSE(expected.contains(QStringLiteral("PEnergyMenu")));

    const QStringList forwards = Walk(false);
    EXPECT_EQ(forwards, expected) << forwards.join(' ').toStdString() << "\n"
                                  << expected.join(' ').toStdString();
    EXPECT_EQ(forwards.value(IndexIn(forwards, "ModalityTabPanel") + 1),
              QStringLiteral("EEnergyMenu"));
    EXPECT_EQ(forwards.last(), QStringLiteral("SaveButton"));
}

} // namespace
