#include "core/SettingsState.h"
#include "platform/Locations.h"
#include "ui/commands/MenuBars.h"
#include "ui/help/HelpClass.h"
#include "ui/help/VekHelpWndw.h"

#include <QCoreApplication>
#include <QDir>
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

namespace {

// The clauses of the help text's section `heading` (from its heading line to the next blank
// line), split at the ends of sentences and at semicolons.
QStringList SectionClauses(const QString &text, const QString &heading)
{
    QStringList clauses;
    bool inSection = false;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (!inSection) {
            inSection = line == heading;
            continue;
        }
        if (line.isEmpty())
            break;
        for (const QString &sentence : line.split(QStringLiteral(". ")))
            clauses << sentence.split(QStringLiteral("; "));
    }
    return clauses;
}

// The folders that the README's section "Where the user's files live" names in backquotes.
QStringList ReadmeFolders(const QString &readme)
{
    const qsizetype start = readme.indexOf(QStringLiteral("## Where the user's files live"));
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);
    // Between backquotes: every second piece of the section split at them.
    const QStringList pieces = section.split(QLatin1Char('`'));
    QStringList folders;
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        if (pieces[i].startsWith(QStringLiteral("~/")))
            folders << pieces[i];
    return folders;
}

} // namespace

// The bundled help's FILES section sends the user where the files are, as the README's "Where
// the user's files live" does: what Tarsel keeps for the user (patient files, lists, the local
// database, the planning-server files) in the user's data folder, the settings in the user's
// configuration folder, and only the bundled beam data beside the program.
TEST_F(HelpWindow, BundledHelpNamesTheFoldersWhereTheUsersFilesLive)
{
    const QDir source(QStringLiteral(TARSEL_FIXTURES_DIR "/../.."));
    SetBesideApplicationFolder(source.absoluteFilePath(QStringLiteral("data")));
    LoadHelp();
    ASSERT_TRUE(gVekHelp->valid);
    const QStringList clauses = SectionClauses(gVekHelp->text, QStringLiteral("FILES"));
    ASSERT_FALSE(clauses.isEmpty());
    const QString files = clauses.join(QLatin1Char('\n'));

    QFile readmeFile(source.absoluteFilePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
    const QStringList readmeFolders = ReadmeFolders(QString::fromUtf8(readmeFile.readAll()));
    EXPECT_EQ(readmeFolders, (QStringList{"~/.config/Tarsel", "~/.local/share/Tarsel"}));
    for (const QString &folder : readmeFolders)
        EXPECT_TRUE(files.contains(folder)) << folder.toStdString();

    struct Case
    {
        const char *file;   // as the help quotes it
        const char *folder; // where the clause naming it must say it lives
    };
    const Case cases[] = {
        {"\"Vek Patients\"", "in your data folder"},
        {"\"VekStaff\"", "in your data folder"},
        {"\"VekData\"", "in your data folder"},
        {"\"VekDatabase.sqlite\"", "in your data folder"},
        {"\"VekPinnacle\"", "in your data folder"},
        {"\"VekPrefs\"", "(~/.config/Tarsel on Linux)"},
        {"\"VekChecksums\"", "(~/.config/Tarsel on Linux)"},
        {"\"Vek Beam Data\"", "beside the program"},
        {"Your data folder is", "(~/.local/share/Tarsel on Linux)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList naming = clauses.filter(QString::fromUtf8(c.file));
        ASSERT_EQ(naming.size(), 1) << files.toStdString();
        EXPECT_TRUE(naming[0].contains(QString::fromUtf8(c.folder))) << naming[0].toStdString();
    }
    // Only the bundled beam data stay beside the program.
    for (const QString &clause : clauses.filter(QStringLiteral("beside the program")))
        EXPECT_TRUE(clause.contains(QStringLiteral("\"Vek Beam Data\""))) << clause.toStdString();
}
