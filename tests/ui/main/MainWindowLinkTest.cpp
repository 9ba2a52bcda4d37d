// The link through which the windows the main window opens call back into it: it reaches the
// main window it is handed and nothing else.

#include "ui/commands/MainWindowLink.h"
#include "MainWindowTestSupport.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RadioButton.h"
#include "ui/kit/TabPanel.h"
#include "ui/kit/TextField.h"

namespace {

using MainWindowLinkTest = MainWindowTest;

// The main window is known as such and its modality panel is the one it shows; any other
// widget, or none, is not the main window and has no panel.
TEST_F(MainWindowLinkTest, KnowsTheMainWindowAndNothingElse)
{
    const MainWindowLink &link = TheMainWindowLink();
    QWidget other;
    EXPECT_TRUE(link.isMainWindow(window.get()));
    EXPECT_EQ(link.modalityTabPanel(window.get()), window->ModalityTabPanel());
    for (QWidget *notMain : {&other, static_cast<QWidget *>(nullptr)}) {
        EXPECT_FALSE(link.isMainWindow(notMain));
        EXPECT_EQ(link.modalityTabPanel(notMain), nullptr);
    }
}

// A jaw typed into the main window and left pending is validated for its field when another
// window asks through the link; asked with another widget, the jaw stays pending.
TEST_F(MainWindowLinkTest, FlushesAPendingTypedJawOnlyForTheMainWindow)
{
    ChooseRow(window->LinacMenu(), QStringLiteral("Sample Linac"));
    Click(window->PAsymBtn());
    Type(window->PX1(), QStringLiteral("30"));        // beyond the sample linac's X1 limit
    const double limit = gSetup->pBeam->X1upperLimit; // isocentre plane; fsMode 0
    ASSERT_LT(limit, 30.0);
    ASSERT_NE(gFieldSizeChanged, 0);

    const MainWindowLink &link = TheMainWindowLink();
    QWidget other;
    link.flushPendingJaw(&other);
    EXPECT_DOUBLE_EQ(Field().X1, 30.0);
    EXPECT_NE(gFieldSizeChanged, 0);

    link.flushPendingJaw(window.get());
    EXPECT_DOUBLE_EQ(Field().X1, limit);
    EXPECT_EQ(gFieldSizeChanged, 0);
}

} // namespace
