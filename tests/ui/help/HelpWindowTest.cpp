#include "core/SettingsState.h"
#include "platform/Locations.h"
#include "ui/commands/MenuBars.h"
#include "ui/help/HelpClass.h"
#include "ui/help/VekHelpWndw.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

class HelpWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(beside.isValid());
        saved = BesideApplicationFolder();
        SetBesideApplicationFolder(beside.path());
        savedHelp = gVekHelp;
    }
    void TearDown() override
    {
        delete VekHelpWndw::Instance();
        gVekHelp = savedHelp;
        SetBesideApplicationFolder(saved);
    }
    void WriteHelp(const QByteArray &bytes)
    {
        QFile file(beside.filePath("VekHelp.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // As the start-up does it.
    void LoadHelp()
    {
        gVekHelp = std::make_shared<HelpClass>();
        gVekHelp->Init();
        gVekHelp->Load("VekHelp.txt");
    }

    QTemporaryDir beside;
    QString saved;
    std::shared_ptr<HelpClass> savedHelp;
};

} // namespace

TEST_F(HelpWindow, ShowsTheHelpTextAsPlainText)
{
    WriteHelp("Tarsel help\n<b>not bold</b>\nZ\xc3\xbcrich\n");
    LoadHelp();
    ASSERT_TRUE(gVekHelp->valid);

    VekHelpWndw::ShowHelp();
    VekHelpWndw *window = VekHelpWndw::Instance();

    EXPECT_EQ(window->HelpField()->toPlainText(),
              QString::fromUtf8("Tarsel help\n<b>not bold</b>\nZürich\n"));
    EXPECT_TRUE(window->HelpField()->isReadOnly());
    EXPECT_EQ(window->windowTitle(), "Tarsel Help");
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->menuBar()->objectName(), "MenuBar0");
    // Pressing Help again brings the same window forward.
    VekHelpWndw::ShowHelp();
    EXPECT_EQ(VekHelpWndw::Instance(), window);
}

TEST_F(HelpWindow, MissingFileShowsItsNameAndNotFound)
{
    LoadHelp(); // no file beside the application
    EXPECT_FALSE(gVekHelp->valid);
    EXPECT_EQ(gVekHelp->fileName, "VekHelp.txt");
    EXPECT_TRUE(gVekHelp->text.isEmpty());

    EXPECT_EQ(VekHelpWndw::Instance()->HelpField()->toPlainText(), "VekHelp.txt not found.");
}

TEST_F(HelpWindow, EmptyFileIsValidAndShowsNothing)
{
    WriteHelp("");
    LoadHelp();
    EXPECT_TRUE(gVekHelp->valid);
    EXPECT_EQ(VekHelpWndw::Instance()->HelpField()->toPlainText(), "");
}

TEST_F(HelpWindow, ReopeningShowsTheSameTextWithoutReadingTheFile)
{
    WriteHelp("first");
    LoadHelp();
    VekHelpWndw::ShowHelp();
    VekHelpWndw::Instance()->close(); // destroyed on close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WriteHelp("second");

    EXPECT_EQ(VekHelpWndw::Instance()->HelpField()->toPlainText(), "first");
}

TEST_F(HelpWindow, TextAreaKeepsTwentyPixelMargins)
{
    LoadHelp();
    VekHelpWndw *window = VekHelpWndw::Instance();
    window->show();
    for (const QSize size : {QSize(300, 300), QSize(64, 64), QSize(500, 420)}) {
        window->centralWidget()->resize(size);
        window->centralWidget()->layout()->activate();
        EXPECT_EQ(window->HelpField()->geometry(),
                  QRect(20, 20, size.width() - 40, size.height() - 40));
    }
}
