// The gap calculator is built when the user first asks for it, not when the main window opens:
// built late it shows what one built at the start shows once opened, and while it is shown the
// main window's refresh keeps it up to date.

#include "core/DrawingState.h"
#include "ui/gap/GapWndw.h"
#include "ui/kit/Label.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TextField.h"
#include "ui/main/MainWindowTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>

namespace {

class GapWindowOnDemand : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // A calculator left by another suite would stand for one built at the start.
        delete GapWndw::Existing();
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        delete GapWndw::Existing();
        MainWindowTest::TearDown();
    }

    // Opened as the Calculators menu opens it.
    static GapWndw *Open()
    {
        GapWndw *gap = GapWndw::Instance();
        gap->show();
        gap->raise();
        gap->activateWindow();
        QApplication::processEvents();
        return gap;
    }

    // Everything the calculator shows: each menu's rows and choice, each field's and label's
    // text, and its picture.
    struct Shown
    {
        QStringList texts;
        QImage picture;
    };
    static Shown WhatItShows(GapWndw *gap)
    {
        Shown shown;
        for (const PopupMenu *menu : gap->findChildren<PopupMenu *>()) {
            QStringList rows;
            for (int i = 0; i < menu->count(); ++i)
                rows << menu->itemText(i);
            shown.texts << menu->objectName() + u'=' + rows.join(u'|') + u'@' +
                               QString::number(menu->currentIndex());
        }
        for (const TextField *field : gap->findChildren<TextField *>())
            shown.texts << field->objectName() + u'=' + field->text();
        for (const Label *label : gap->findChildren<Label *>())
            shown.texts << label->objectName() + u'=' + label->text();
        shown.texts.sort();
        if (gGapPicture)
            shown.picture = gGapPicture->copy();
        return shown;
    }
};

TEST_F(GapWindowOnDemand, OpeningAndRefreshingTheMainWindowBuildsNoCalculator)
{
    EXPECT_EQ(GapWndw::Existing(), nullptr);
    TypeOpenSixMVField(QStringLiteral("12"));
    window->RefreshFromModel();
    EXPECT_EQ(GapWndw::Existing(), nullptr);
}

// The user edits the first field after the start, then opens the calculator: one built late
// shows exactly what one built hidden at the start shows, menus, numbers, result line and
// picture.
TEST_F(GapWindowOnDemand, BuiltLateItShowsWhatOneBuiltAtTheStartShows)
{
    // As the start-up used to build it: hidden, right after the main window opened.
    GapWndw::Instance()->hide();
    TypeOpenSixMVField(QStringLiteral("12"));
    const Shown early = WhatItShows(Open());
    ASSERT_FALSE(early.texts.isEmpty());
    ASSERT_FALSE(early.picture.isNull());

    delete GapWndw::Existing();
    const Shown late = WhatItShows(Open());
    EXPECT_EQ(late.texts, early.texts);
    EXPECT_TRUE(late.picture == early.picture);
}

// Once shown, the calculator follows the main window: a side loaded from the first field takes
// the SSD typed into the main window.
TEST_F(GapWindowOnDemand, ShownItFollowsTheMainWindowsRefresh)
{
    TypeOpenSixMVField(QStringLiteral("12"));
    GapWndw *gap = Open();
    ChooseRow(gap->Field1Menu(), 1);
    EXPECT_EQ(gap->SSD1Field()->text(), QStringLiteral("100.0"));
    Type(window->PSSDField(), QStringLiteral("95"));
    EXPECT_EQ(gap->SSD1Field()->text(), QStringLiteral("95.0"));
}

} // namespace
