// What the windows save is what the next start reads: a quit and a start through the real
// start-up and shut-down, after the gestures that save the preferences (Save Preferences, the
// Preferences' fields) and the page (Page Setup), read every value back, with no box.

#include "AppTestSupport.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/PrinterSetup.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "support/Gestures.h"
#include "ui/kit/PagePanel.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/prefs/PrefNumberFields.h"
#include "ui/prefs/PrefWndw1.h"
#include "ui/print/PrintCommands.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <map>
#include <optional>

using namespace gestures;

namespace {

class PreferencesAtNextStart : public AppSandbox
{
protected:
    void TearDown() override
    {
        delete PrefWndw1::Existing();
        AppSandbox::TearDown();
    }

    // File > Page Setup: `paper` in `orientation` with margins `mm` (left, top, right, bottom),
    // OK: what the dialog's OK applies. False when the margins were refused.
    static bool PageSetup(const QPageSize &paper, QPageLayout::Orientation orientation,
                          const QMarginsF &mm)
    {
        QPageLayout chosen(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
        chosen.setMode(QPageLayout::FullPageMode);
        chosen.setMargins(mm);
        return ConfirmPageSetup(chosen, gPS->printerName);
    }

    // Types `text` into the Preferences' field `control` on its own pane, then leaves it.
    static void TypeInto(PrefWndw1 &prefs, const QString &control, const QString &text)
    {
        auto *field = qobject_cast<TextField *>(prefs.FindControl(control));
        ASSERT_NE(field, nullptr) << control.toStdString();
        for (int page = 0; page < PrefWndw1::kPaneCount; ++page)
            if (prefs.PagePanel1()->Page(page)->isAncestorOf(field))
                prefs.PagePanel1()->SetValue(page);
        Type(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Quit as the user quits (the Quit command, then the application's close), then start
    // again.
    void QuitAndStart()
    {
        delete PrefWndw1::Existing();
        CommandRouter::Instance().Dispatch(QStringLiteral("FileQuit"), mainWindow);
        app->Event_Close();
        delete mainWindow.data();
        answers->messages.clear();
        answers->questions.clear();
        RunStartup();
    }

    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every message shown, text and explanation, one a line, for a failure's report.
    std::string Shown()
    {
        QStringList shown;
        for (const MessageRequest &m : answers->messages)
            shown << m.text + QStringLiteral(" / ") + m.explanation;
        return shown.join(u'\n').toStdString();
    }
};

// Each gesture saves a page Page Setup accepts, or margins the Preferences accept on the page in
// use; the quit and the next start read the clinic name saved before, the margins and the page
// back whole, with no box. The first row is the clinic's report: "Clinic One" saved, A4
// landscape with 7.5 cm left and right (29.7 - 15 = 14.7 cm of room); the next start refused
// the whole preference file, judging the margins on the default page (Letter portrait, 21.59 cm
// wide), and the clinic name was "". Then the accepted cases of the Page Setup's own table, and
// papers wider or higher than Letter portrait, smaller ones, and a margin typed in the
// Preferences after the Page Setup.
TEST_F(PreferencesAtNextStart, EverySavedPageAndMarginsAreReadBackWhole)
{
    struct Case
    {
        const char *name;
        QPageSize paper;
        QPageLayout::Orientation orientation;
        QMarginsF mm;           // left, top, right, bottom, chosen in Page Setup
        const char *typedLeft;  // then typed as the left margin in the Preferences (cm)
        PageMarginsCm readBack; // the margins of the next start, cm
    } const cases[] = {
        {"the clinic's A4 landscape, 7.5 cm left and right",
         QPageSize(QPageSize::A4),
         QPageLayout::Landscape,
         {75, 5, 75, 5},
         nullptr,
         {7.5, 0.5, 7.5, 0.5}},
        {"A4, 1.5 cm left and right",
         QPageSize(QPageSize::A4),
         QPageLayout::Portrait,
         {15, 5, 15, 5},
         nullptr,
         {1.5, 0.5, 1.5, 0.5}},
        {"A4, 1.5 cm top and bottom",
         QPageSize(QPageSize::A4),
         QPageLayout::Portrait,
         {5, 15, 5, 15},
         nullptr,
         {0.5, 1.5, 0.5, 1.5}},
        // 21.0 - 2 x 6.83 = 7.34 cm: the sheet's room exactly.
        {"A4, the sheet's room left",
         QPageSize(QPageSize::A4),
         QPageLayout::Portrait,
         {68.3, 5, 68.3, 5},
         nullptr,
         {6.83, 0.5, 6.83, 0.5}},
        // 29.7 - 20 = 9.7 cm across; Letter portrait would leave 1.59.
        {"A4 landscape, 10 cm left and right",
         QPageSize(QPageSize::A4),
         QPageLayout::Landscape,
         {100, 5, 100, 5},
         nullptr,
         {10.0, 0.5, 10.0, 0.5}},
        {"A3, 10 cm left and right",
         QPageSize(QPageSize::A3),
         QPageLayout::Portrait,
         {100, 5, 100, 5},
         nullptr,
         {10.0, 0.5, 10.0, 0.5}},
        // Legal is 35.56 cm high: 35.56 - 22 = 13.56; Letter would leave 27.94 - 22 = 5.94.
        {"Legal, 11 cm top and bottom",
         QPageSize(QPageSize::Legal),
         QPageLayout::Portrait,
         {5, 110, 5, 110},
         nullptr,
         {0.5, 11.0, 0.5, 11.0}},
        // Letter landscape is 27.94 cm wide: 27.94 - 18 = 9.94; portrait would leave 3.59.
        {"Letter landscape, 9 cm left and right",
         QPageSize(QPageSize::Letter),
         QPageLayout::Landscape,
         {90, 5, 90, 5},
         nullptr,
         {9.0, 0.5, 9.0, 0.5}},
        {"A5, 1 cm every side",
         QPageSize(QPageSize::A5),
         QPageLayout::Portrait,
         {10, 10, 10, 10},
         nullptr,
         {1.0, 1.0, 1.0, 1.0}},
        // A paper the default 0.5 cm margins leave 7.0 cm of: only its own margins fit it.
        {"8 x 8 cm, no margins",
         QPageSize(QSizeF(80, 80), QPageSize::Millimeter),
         QPageLayout::Portrait,
         {0, 0, 0, 0},
         nullptr,
         {0.0, 0.0, 0.0, 0.0}},
        // The Preferences judge a typed margin on the page in use: 29.7 - 10 - 7.5 = 12.2 cm.
        {"A4 landscape, then 10 cm left typed in the Preferences",
         QPageSize(QPageSize::A4),
         QPageLayout::Landscape,
         {75, 5, 75, 5},
         "10",
         {10.0, 0.5, 7.5, 0.5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(PrefsPath(QStringLiteral("VekPrefs")));
        QFile::remove(PrefsPath(QStringLiteral("VekPrint")));
        RunStartup();
        RunPreferences(nullptr, [](PrefWndw1 &prefs) {
            Type(prefs.clinicName(), QStringLiteral("Clinic One"));
            Click(prefs.SavePrefsBtn());
        });
        ASSERT_TRUE(PageSetup(c.paper, c.orientation, c.mm));
        if (c.typedLeft)
            RunPreferences(nullptr, [&c](PrefWndw1 &prefs) {
                TypeInto(prefs, QStringLiteral("LeftMargin"), QString::fromLatin1(c.typedLeft));
                Click(prefs.SavePrefsBtn());
            });

        QuitAndStart();

        EXPECT_TRUE(answers->messages.empty()) << Shown();
        EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
        EXPECT_DOUBLE_EQ(gPrefs->leftMargin, c.readBack.left);
        EXPECT_DOUBLE_EQ(gPrefs->topMargin, c.readBack.top);
        EXPECT_DOUBLE_EQ(gPrefs->rightMargin, c.readBack.right);
        EXPECT_DOUBLE_EQ(gPrefs->bottomMargin, c.readBack.bottom);
        EXPECT_TRUE(gPS->pageLayout.pageSize().isEquivalentTo(c.paper));
        EXPECT_EQ(gPS->pageLayout.orientation(), c.orientation);
    }
}

// Every number the Preferences' fields keep in the preference file, typed and saved on A4
// landscape with 7.5 cm left and right, comes back at the next start, with the clinic name and
// no box. The database time-out is not kept in the preference file.
TEST_F(PreferencesAtNextStart, EveryPreferenceFieldTypedIsReadBack)
{
    RunStartup();
    ASSERT_TRUE(PageSetup(QPageSize(QPageSize::A4), QPageLayout::Landscape, {75, 5, 75, 5}));
    struct Typed
    {
        const PrefNumberField *field;
        QString text;
        double value;
    };
    std::vector<Typed> typed;
    int n = 0;
    for (const PrefNumberField &field : PrefNumberFields()) {
        if (field.control == QStringLiteral("databaseTimeout"))
            continue;
        ++n;
        // A value in the field's range that no default has. The margins leave 29.7 - 7.25 -
        // 7.75 = 14.7 cm across A4 landscape, and would leave 6.59 cm on Letter portrait.
        const std::map<QString, double> margins = {{QStringLiteral("LeftMargin"), 7.25},
                                                   {QStringLiteral("TopMargin"), 2.25},
                                                   {QStringLiteral("RightMargin"), 7.75},
                                                   {QStringLiteral("BottomMargin"), 1.75}};
        const double value = margins.count(field.control) ? margins.at(field.control)
                             : field.control.startsWith(QStringLiteral("Isodose")) ? 0.3 + 0.01 * n
                             : field.whole                                         ? 2.0 + n
                                                                                   : 2.5 + n;
        typed.push_back({&field, QString::number(value), value});
    }
    RunPreferences(nullptr, [&typed](PrefWndw1 &prefs) {
        Type(prefs.clinicName(), QStringLiteral("Clinic One"));
        for (const Typed &t : typed)
            TypeInto(prefs, t.field->control, t.text);
        Click(prefs.SavePrefsBtn());
    });

    QuitAndStart();

    EXPECT_TRUE(answers->messages.empty()) << Shown();
    EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
    for (const Typed &t : typed)
        EXPECT_DOUBLE_EQ(t.field->get(*gPrefs), t.value) << t.field->control.toStdString();
    EXPECT_TRUE(gPS->pageLayout.pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    EXPECT_EQ(gPS->pageLayout.orientation(), QPageLayout::Landscape);
}

// A preference file whose margins leave no room on the page they print on (a file written
// where the print settings file was lost, or by a program that judged them on another paper)
// costs the margins, not the file: the start reads the clinic name and the planning server's
// address and login, uses the default margins and says so; the next Save Preferences writes
// them, and the start after it shows no box. Before, the whole file was refused, and that Save
// wrote the defaults over the clinic name, the address and the login.
TEST_F(PreferencesAtNextStart, MarginsWithoutRoomCostTheMarginsNotTheFile)
{
    RunStartup();
    gPrefs->clinicName = QStringLiteral("Clinic One");
    gPrefs->pinnacleAddress = QStringLiteral("planning.clinic.test");
    gPrefs->pinnacleLogin = QStringLiteral("planner");
    gPrefs->leftMargin = gPrefs->rightMargin = 7.5;
    ASSERT_TRUE(SavePreferences(false));
    QFile::remove(PrefsPath(QStringLiteral("VekPrint")));
    const QByteArray before = Bytes(PrefsPath(QStringLiteral("VekPrefs")));
    app->Event_Close();
    QFile::remove(PrefsPath(QStringLiteral("VekPrint")));
    answers->messages.clear();
    RunStartup();

    ASSERT_EQ(answers->messages.size(), 1u) << Shown();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The page margins of the preference file were not used."));
    EXPECT_EQ(answers->messages[0].explanation,
              PrefsPath(QStringLiteral("VekPrefs")) +
                  QStringLiteral(": the left and right margins (7.5 cm each) leave no room on "
                                 "the page (21.59 cm wide): the calculation sheet needs 7.34 cm "
                                 "between them. The default margins are used: left 0.5 cm, top "
                                 "0.5 cm, right 0.5 cm, bottom 0.5 cm. Every other preference was "
                                 "read from the file, which keeps its margins until the "
                                 "preferences or the page set-up are next saved."));
    EXPECT_EQ(answers->messages[0].icon, MessageIcon::Caution);
    EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
    EXPECT_EQ(gPrefs->pinnacleAddress, QStringLiteral("planning.clinic.test"));
    EXPECT_EQ(gPrefs->pinnacleLogin, QStringLiteral("planner"));
    EXPECT_EQ(gPrefs->leftMargin, 0.5);
    EXPECT_EQ(gPrefs->rightMargin, 0.5);
    EXPECT_EQ(Bytes(PrefsPath(QStringLiteral("VekPrefs"))), before);

    RunPreferences(nullptr, [](PrefWndw1 &prefs) { Click(prefs.SavePrefsBtn()); });
    EXPECT_TRUE(answers->questions.empty());
    QuitAndStart();
    EXPECT_TRUE(answers->messages.empty()) << Shown();
    EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
    EXPECT_EQ(gPrefs->pinnacleLogin, QStringLiteral("planner"));
    EXPECT_EQ(gPrefs->leftMargin, 0.5);
}

// A preference file the start refuses (damaged, written by a newer program, far too large)
// still holds what the user saved: the box says so, and Save Preferences asks before writing
// over it. "Keep File", the default, writes nothing, and the next start refuses the same file
// again; "Replace" writes the preferences in use, and the start after it reads them with no
// box. Before, the box did not say what would become of the file, and the Save wrote the
// defaults over it without a question.
TEST_F(PreferencesAtNextStart, RefusedFileIsWrittenOverOnlyWhenTheUserSaysSo)
{
    struct Case
    {
        const char *name;
        QByteArray bytes; // the file the start refuses
        QString cause;    // as the box and the question give it
    } const cases[] = {
        {"cut short", QByteArray("\x00\x00", 2), "the file is too short to hold a version number"},
        // 0x0000006C = 108: the layout before the oldest one read (109).
        {"too old", QByteArray("\x00\x00\x00\x6C", 4) + QByteArray(800, '\0'),
         "the file's version 108 is too old to be read"},
        // 0x0000270F = 9999.
        {"written by a newer program", QByteArray("\x00\x00\x27\x0F", 4) + QByteArray(800, '\0'),
         "the file's version 9999 is newer than the version 120 this program writes"},
        {"far too large", QByteArray(70 << 10, 'x'),
         "the file is larger than 64 KiB, far larger than a preference file can be"},
    };
    // A first start makes the files a start reads besides the preferences.
    RunStartup();
    app->Event_Close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(PrefsPath(QStringLiteral("VekPrint")));
        WriteText(PrefsPath(QStringLiteral("VekPrefs")), c.bytes);
        const QString explanation =
            PrefsPath(QStringLiteral("VekPrefs")) + QStringLiteral(": ") + c.cause +
            QStringLiteral(". This run starts from the default preferences. The file is left as "
                           "it is: Save Preferences asks before writing over it.");
        answers->messages.clear();
        answers->questions.clear();
        RunStartup();
        ASSERT_EQ(answers->messages.size(), 1u) << Shown();
        EXPECT_EQ(answers->messages[0].text,
                  QStringLiteral("The preference file could not be read."));
        EXPECT_EQ(answers->messages[0].explanation, explanation);

        // Save Preferences, Keep File: nothing written, and the next start says the same.
        answers->messages.clear();
        RunPreferences(nullptr, [](PrefWndw1 &prefs) {
            Type(prefs.clinicName(), QStringLiteral("Clinic One"));
            Click(prefs.SavePrefsBtn());
        });
        ASSERT_EQ(answers->questions.size(), 1u);
        const QuestionRequest &asked = answers->questions[0];
        EXPECT_EQ(asked.text,
                  QStringLiteral("Write over the preference file that could not be read?"));
        EXPECT_EQ(asked.explanation,
                  PrefsPath(QStringLiteral("VekPrefs")) + QStringLiteral(" could not be read (") +
                      c.cause +
                      QStringLiteral("), so this run did not take the preferences it holds. "
                                     "Replace writes the preferences in use over it, and what "
                                     "the file held is lost. Keep File saves nothing and leaves "
                                     "the file as it is."));
        EXPECT_EQ(asked.buttons, (QStringList{"Keep File", "Replace"}));
        EXPECT_EQ(asked.defaultButton, 0);
        EXPECT_EQ(asked.cancelButton, 0);
        EXPECT_TRUE(answers->messages.empty()) << Shown();
        EXPECT_EQ(Bytes(PrefsPath(QStringLiteral("VekPrefs"))), c.bytes);
        QuitAndStart();
        ASSERT_EQ(answers->messages.size(), 1u) << Shown();
        EXPECT_EQ(answers->messages[0].explanation, explanation);
        EXPECT_EQ(Bytes(PrefsPath(QStringLiteral("VekPrefs"))), c.bytes);

        // Save Preferences, Replace: written, and read back at the next start.
        answers->questionAnswers = {1};
        RunPreferences(nullptr, [](PrefWndw1 &prefs) {
            Type(prefs.clinicName(), QStringLiteral("Clinic One"));
            Click(prefs.SavePrefsBtn());
        });
        EXPECT_EQ(answers->questions.size(), 1u);
        QuitAndStart();
        EXPECT_TRUE(answers->messages.empty()) << Shown();
        EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
        // A file read whole is written over without a question.
        RunPreferences(nullptr, [](PrefWndw1 &prefs) { Click(prefs.SavePrefsBtn()); });
        EXPECT_TRUE(answers->questions.empty());
    }
}

// The Preferences' Reload refuses a file as the start does, keeping the preferences in use, and
// Save Preferences then asks too; a Page Setup leaves the refused file as it is and says that its
// margins last this run. A file that becomes readable again is read by the next Reload and
// written over without a question.
TEST_F(PreferencesAtNextStart, FileRefusedAtAReloadIsWrittenOverOnlyWhenTheUserSaysSo)
{
    RunStartup();
    const QString path = PrefsPath(QStringLiteral("VekPrefs"));
    const QByteArray saved = Bytes(path);
    const QByteArray damaged("\x00\x00", 2);
    WriteText(path, damaged);
    answers->messages.clear();
    RunPreferences(nullptr, [](PrefWndw1 &prefs) {
        Type(prefs.clinicName(), QStringLiteral("Clinic One"));
        Click(prefs.ReloadPrefsBtn());
        Click(prefs.SavePrefsBtn());
    });
    ASSERT_EQ(answers->messages.size(), 1u) << Shown();
    EXPECT_EQ(answers->messages[0].explanation,
              path + QStringLiteral(": the file is too short to hold a version number. The "
                                    "preferences in use stay as they were. The file is left as it "
                                    "is: Save Preferences asks before writing over it."));
    ASSERT_EQ(answers->questions.size(), 1u);
    EXPECT_EQ(Bytes(path), damaged);

    // Page Setup reads the file before it keeps the margins in it: refused, left as it is.
    answers->messages.clear();
    EXPECT_TRUE(
        PageSetup(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(75, 5, 75, 5)));
    ASSERT_EQ(answers->messages.size(), 1u) << Shown();
    EXPECT_EQ(answers->messages[0].text,
              QStringLiteral("The page margins could not be kept for the next start."));
    EXPECT_EQ(Bytes(path), damaged);

    // The file the user puts back is read and written over without a question.
    WriteText(path, saved);
    answers->messages.clear();
    answers->questions.clear();
    RunPreferences(nullptr, [](PrefWndw1 &prefs) {
        Click(prefs.ReloadPrefsBtn());
        Type(prefs.clinicName(), QStringLiteral("Clinic One"));
        Click(prefs.SavePrefsBtn());
    });
    EXPECT_TRUE(answers->questions.empty());
    QuitAndStart();
    EXPECT_TRUE(answers->messages.empty()) << Shown();
    EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
}

// The Preferences' Reload judges the file's margins on the page in use, as the start does: a
// file whose 7.5 cm left and right leave no room on A4 portrait (21.0 cm wide) gives its other
// settings and the default margins, and says so; on A4 landscape the same file is read whole.
TEST_F(PreferencesAtNextStart, ReloadJudgesTheFilesMarginsOnThePageInUse)
{
    RunStartup();
    gPrefs->clinicName = QStringLiteral("Clinic One");
    gPrefs->leftMargin = gPrefs->rightMargin = 7.5;
    ASSERT_TRUE(SavePreferences(false));
    struct Case
    {
        const char *name;
        QPageLayout::Orientation orientation;
        double readLeft; // cm
        QString shown;   // the box's explanation; empty: no box
    } const cases[] = {
        {"A4 portrait", QPageLayout::Portrait, 0.5,
         PrefsPath(QStringLiteral("VekPrefs")) +
             QStringLiteral(": the left and right margins (7.5 cm each) leave no room on the page "
                            "(21.0 cm wide): the calculation sheet needs 7.34 cm between them. The "
                            "default margins are used: left 0.5 cm, top 0.5 cm, right 0.5 cm, "
                            "bottom 0.5 cm. Every other preference was read from the file, which "
                            "keeps its margins until the preferences or the page set-up are next "
                            "saved.")},
        {"A4 landscape", QPageLayout::Landscape, 7.5, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPS->pageLayout = QPageLayout(QPageSize(QPageSize::A4), c.orientation, QMarginsF());
        gPrefs->Init();
        answers->messages.clear();
        RunPreferences(nullptr, [](PrefWndw1 &prefs) { Click(prefs.ReloadPrefsBtn()); });
        EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
        EXPECT_EQ(gPrefs->leftMargin, c.readLeft);
        EXPECT_EQ(gPrefs->rightMargin, c.readLeft);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(answers->messages.empty()) << Shown();
        } else {
            ASSERT_EQ(answers->messages.size(), 1u) << Shown();
            EXPECT_EQ(answers->messages[0].text,
                      QStringLiteral("The page margins of the preference file were not used."));
            EXPECT_EQ(answers->messages[0].explanation, c.shown);
        }
    }
}

// Margins that leave no usable page never come into use from the settings files either, and
// they cost the margins, not the file: the preference file's other settings are read, the
// default margins (0.5 cm) are used and a box says so, the file left as it is. They are judged
// on the paper the print settings file gives (the default page, Letter portrait, without one):
// 15 cm left and right fit A3 landscape. A paper that even the default margins leave no room on
// gives way to the default page. Before, the whole preference file was refused, judged on
// Letter portrait whatever the print settings said, and the clinic name was lost with it.
TEST_F(PreferencesAtNextStart, SettingsFilesWithMarginsThatLeaveNoUsablePageCostTheMargins)
{
    // A first start makes the settings folder and the data folder; each case's start is a later
    // one, which says nothing of its own.
    RunStartup();
    const QString prefs = PrefsPath(QStringLiteral("VekPrefs"));
    const QString print = PrefsPath(QStringLiteral("VekPrint"));
    const QString needs = QStringLiteral(" the calculation sheet needs 7.34 cm between them.");
    const QString defaultsUsed =
        QStringLiteral(" The default margins are used: left 0.5 cm, top 0.5 cm, right 0.5 cm, "
                       "bottom 0.5 cm. Every other preference was read from the file, which keeps "
                       "its margins until the preferences or the page set-up are next saved.");
    const auto paper = [](double widthMm, double heightMm, QPageLayout::Orientation o) {
        return QPageLayout(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter), o,
                           QMarginsF(), QPageLayout::Millimeter);
    };
    const QPageLayout letter = PrinterSetup().pageLayout;
    struct Case
    {
        const char *name;
        std::optional<QPageLayout> printed; // the print settings file's page; none: no file
        double leftAndRight;                // the preference file's left and right margins, cm
        double readLeft;                    // the left margin in use after the start, cm
        bool pageKept;                      // the file's page is the one in use
        QStringList shown;                  // the boxes' texts and explanations
    } const cases[] = {
        {"15 cm on Letter, no print settings file",
         std::nullopt,
         15.0,
         0.5,
         true,
         {"The page margins of the preference file were not used.",
          prefs +
              ": the left and right margins (15.0 cm each) leave no room on the page (21.59 "
              "cm wide):" +
              needs + defaultsUsed}},
        // A3 landscape is 42.0 cm wide: 42.0 - 30 = 12.0 cm of room.
        {"15 cm on A3 landscape",
         QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()),
         15.0,
         15.0,
         true,
         {}},
        // 10 x 10 cm: 1.5 cm margins leave 7.0 cm, the default ones 9.0.
        {"1.5 cm on a 10 cm paper",
         paper(100, 100, QPageLayout::Portrait),
         1.5,
         0.5,
         true,
         {"The page margins of the preference file were not used.",
          prefs +
              ": the left and right margins (1.5 cm each) leave no room on the page (10.0 cm "
              "wide):" +
              needs + defaultsUsed}},
        // 8 x 8 cm: even the default margins leave 7.0 cm; the default page then.
        {"1.5 cm on an 8 cm paper",
         paper(80, 80, QPageLayout::Portrait),
         1.5,
         0.5,
         false,
         {"The page margins of the preference file were not used.",
          prefs +
              ": the left and right margins (1.5 cm each) leave no room on the page (8.0 cm "
              "wide):" +
              needs +
              " The top and bottom margins (0.5 cm each) leave no room on the page (8.0 cm "
              "high):" +
              needs + defaultsUsed,
          "The print settings file could not be used.",
          print +
              ": the left and right margins (0.5 cm each) leave no room on the page (8.0 cm "
              "wide):" +
              needs +
              " The top and bottom margins (0.5 cm each) leave no room on the page (8.0 cm "
              "high):" +
              needs +
              " The default page set-up is used. The file is replaced when the print settings "
              "are next saved."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs->Init();
        gPrefs->clinicName = QStringLiteral("Clinic One");
        gPrefs->leftMargin = gPrefs->rightMargin = c.leftAndRight;
        ASSERT_TRUE(SavePreferences(false));
        QFile::remove(print);
        if (c.printed) {
            PrinterSetup setup;
            setup.pageLayout = *c.printed;
            gPrintSettings = setup.SetupString();
            ASSERT_TRUE(SavePrintSettings(false));
        }
        const QByteArray before = Bytes(prefs);
        ASSERT_FALSE(before.isEmpty());
        answers->messages.clear();

        RunStartup();

        EXPECT_TRUE(gPrefsLoaded);
        EXPECT_EQ(gPSLoaded, c.printed.has_value());
        EXPECT_EQ(gPrefs->clinicName, QStringLiteral("Clinic One"));
        EXPECT_EQ(gPrefs->leftMargin, c.readLeft);
        EXPECT_EQ(gPrefs->rightMargin, c.readLeft);
        EXPECT_EQ(gPrefs->topMargin, 0.5);
        const QPageLayout expected = c.printed && c.pageKept ? *c.printed : letter;
        EXPECT_TRUE(gPS->pageLayout.pageSize().isEquivalentTo(expected.pageSize()));
        EXPECT_EQ(gPS->pageLayout.orientation(), expected.orientation());
        QStringList shown;
        for (const auto &m : answers->messages)
            shown << m.text << m.explanation;
        EXPECT_EQ(shown.join(u'\n').toStdString(), c.shown.join(u'\n').toStdString());
        // The preference file is left as it is.
        EXPECT_EQ(Bytes(prefs), before);
    }
}

} // namespace
