#include "app/AppTestSupport.h"
#include "core/EditFlags.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "ui/commands/MenuBars.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/prefs/PrefWndw1.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

void TypeOver(TextField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// File > "Preferences..." in the running program: the one preferences window opens over the
// main window, modal to the whole program, and what OK applies reaches the main window as the
// command returns.
TEST_F(AppSandbox, PreferencesItemOpensTheWindowOnTheMainWindow)
{
    RunStartup();
    ASSERT_TRUE(mainWindow);
    gPrefsDirty = false;
    bool sawWindow = false;
    QTimer::singleShot(0, [this, &sawWindow]() {
        PrefWndw1 *prefs = PrefWndw1::Existing();
        ASSERT_TRUE(prefs);
        sawWindow = prefs->isVisible() && prefs->isModal();
        EXPECT_EQ(prefs->parentWidget(), mainWindow.data());
        EXPECT_EQ(prefs->windowModality(), Qt::ApplicationModal);
        TypeOver(prefs->gantryAngle(), QStringLiteral("90"));
        prefs->OKBtn()->click();
    });
    QAction *item = MenuBar1().Item(QStringLiteral("FilePrefs"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Preferences..."));
    item->trigger();
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(gPrefs->gantryAngle, 90);
    // The command applied the change to the main window and consumed the flag.
    EXPECT_FALSE(gPrefsDirty);

    // Quitting runs the window's close processing, which also tells the main window.
    gPrefsDirty = false;
    EXPECT_FALSE(app->MainWindow_CancelClose(true));
    EXPECT_TRUE(gPrefsDirty);
    EXPECT_EQ(gPrefs->gantryAngle, 90);
}

} // namespace
