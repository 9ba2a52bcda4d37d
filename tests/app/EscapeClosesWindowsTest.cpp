// Escape closes the secondary windows that have no Cancel of their own, as their close box
// does.

#include "app/AboutWndw.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "support/TestWorld.h"
#include "ui/gap/GapWndw.h"
#include "ui/help/VekHelpWndw.h"
#include "ui/pinnacle/FTPStatusWndw.h"
#include "ui/pinnacle/PinnacleFileWndw.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

class EscapeClosesWindows : public SampleWorldTest
{
protected:
    void TearDown() override
    {
        delete GapWndw::Existing();
        delete FTPStatusWndw::Existing();
        delete PinnacleFileWndw::Existing();
        if (about)
            delete about.data();
        if (help)
            delete help.data();
        SampleWorldTest::TearDown();
    }
    // The pointer goes null once the window is deleted, so TearDown deletes it only if Escape left
    // it alive, and never twice.
    QPointer<AboutWndw> about;
    QPointer<VekHelpWndw> help;
};

TEST_F(EscapeClosesWindows, EscapeClosesEachWindow)
{
    struct Case
    {
        const char *name;
        // Builds or fetches the window under test; the capturing cases also record it in the
        // fixture so TearDown can reach it.
        std::function<QWidget *()> open;
    } const cases[] = {
        {"gap calculator", [] { return static_cast<QWidget *>(GapWndw::Instance()); }},
        {"about window",
         [this] {
             about = AboutWndw::Instance();
             return static_cast<QWidget *>(about.data());
         }},
        {"FTP status",
         [] {
             // The log shows itself only while the preference asks for it.
             gPrefs->showFTPStatus = true;
             return static_cast<QWidget *>(FTPStatusWndw::Instance());
         }},
        {"help window",
         [this] {
             help = VekHelpWndw::Instance();
             return static_cast<QWidget *>(help.data());
         }},
        {"planning-file inspector",
         [] { return static_cast<QWidget *>(PinnacleFileWndw::Instance()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Held through QPointer because Escape may delete the window rather than hide it, and a
        // deleted window must not be touched after the key.
        QPointer<QWidget> window(c.open());
        ASSERT_TRUE(window);
        window->show();
        window->raise();
        window->activateWindow();
        // Waiting for activation makes the focus lookup below see this window, not one left from
        // an earlier case.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The key goes where the user's keyboard goes: the control that has the focus.
        QWidget *focus = QApplication::focusWidget();
        // If the focus lies in another window or nowhere, the key is sent to the window itself.
        QTest::keyClick(focus && focus->window() == window ? focus : window.data(), Qt::Key_Escape);
        QApplication::processEvents();
        // Deleted or merely hidden both count as closed, as a close box may do either.
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
}

} // namespace
