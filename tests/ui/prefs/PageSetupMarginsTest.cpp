// The print margins live in one place: margins confirmed in Page Setup are the ones printed,
// shown in the Preferences and kept at the next start.

#include "PrefsTestSupport.h"
#include "app/App.h"
#include "app/LaunchWndw.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/PrinterSetup.h"
#include "platform/ScriptedAnswerer.h"
#include "printing/CalcSheet.h"
#include "settings/PreferenceFile.h"
#include "settings/PrintSettingsFile.h"
#include "settings/SettingsFolder.h"
#include "support/Gestures.h"
#include "support/TestWorld.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/TextField.h"
#include "ui/prefs/PrefWndw1.h"
#include "ui/print/PrintCommands.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace gestures;

namespace {

// Letter in points, as the printer set-up's page.
const QRect kLetter(0, 0, 612, 792);

// The sample world with a preference file of the defaults (as the first start writes it) and
// the default printer set-up.
class PrintMargins : public SampleWorldTest
{
protected:
    void SetUp() override
    {
        SampleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        savedPS = gPS;
        gPS = std::make_shared<PrinterSetup>();
        ASSERT_TRUE(SavePreferences(false));
    }
    void TearDown() override
    {
        delete PrefWndw1::Existing();
        gPS = savedPS;
        gPrintSettings.clear();
        SampleWorldTest::TearDown();
    }

    void InPreferences(const std::function<void(PrefWndw1 &)> &script)
    {
        RunPreferences(nullptr, script);
    }

    // Page Setup with the left margin `mm` (25 mm unless said), OK: what the dialog's OK
    // applies.
    static void PageSetupLeftMargin25mm(double mm = 25.0)
    {
        QPageLayout chosen = LayoutWithPreferenceMargins(gPS->pageLayout);
        chosen.setLeftMargin(mm);
        TakeMarginsIntoPreferences(chosen);
        gPS->pageLayout = LayoutWithPreferenceMargins(chosen);
        gPrintSettings = gPS->SetupString();
    }

    // Quit (the print settings saved, the preferences not) and start again: the start's own
    // steps that read the settings files, in the start's order, into fresh records.
    static void Restart()
    {
        gPrintSettings = gPS->SetupString();
        ASSERT_TRUE(SavePrintSettings(false));
        gPS = std::make_shared<PrinterSetup>();
        gPrintSettings.clear();
        gPSLoaded = gPrefsLoaded = false;
        AppServices services = DefaultAppServices();
        services.installSecretStore = nullptr; // the test's secret store stays in use
        App app(services);
        const QStringList reading = {QStringLiteral("Create preference records"),
                                     QStringLiteral("Print settings"),
                                     QStringLiteral("Preferences")};
        QStringList ran;
        for (const StartupStep &step : app.StartupSteps())
            if (reading.contains(step.name)) {
                step.run();
                ran << step.name;
            }
        // The launch window the steps write their texts into ends with this start.
        LaunchWndw::DestroyInstance();
        ASSERT_EQ(ran.size(), reading.size()) << ran.join(u',').toStdString();
        ASSERT_TRUE(gPSLoaded);
        ASSERT_TRUE(gPrefsLoaded);
    }

    ScriptedAnswerer::Scope answers;

private:
    std::shared_ptr<PrinterSetup> savedPS;
};

// 25 mm is 2.5 cm; the sheet's left edge is 2.5 x 0.3937 x 72 = 70.87 points from the paper's,
// drawn at 70 (the edge drops its fraction); the default 0.5 cm gives 14.17, drawn at 14.
constexpr int kLeft25mm = 70;

// Page Setup, 25 mm, OK: the Preferences then show 2.5 and Save Preferences keeps it; the next
// start prints with it. Before, the window still showed ".5" over the 2.5 it saved.
TEST_F(PrintMargins, PageSetupMarginsAreShownSavedAndPrintedAtTheNextStart)
{
    InPreferences(
        [](PrefWndw1 &prefs) { EXPECT_EQ(prefs.LeftMargin()->text(), QStringLiteral(".5")); });
    ASSERT_EQ(PageInsideMargins(kLetter).left(), 14);
    PageSetupLeftMargin25mm();
    EXPECT_EQ(gPrefs->leftMargin, 2.5);
    EXPECT_EQ(PageInsideMargins(kLetter).left(), kLeft25mm);

    InPreferences([](PrefWndw1 &prefs) {
        EXPECT_EQ(prefs.LeftMargin()->text(), QStringLiteral("2.5"));
        EXPECT_EQ(prefs.TopMargin()->text(), QStringLiteral(".5"));
        Click(prefs.SavePrefsBtn());
    });
    EXPECT_EQ(gPrefs->leftMargin, 2.5);

    Restart();
    EXPECT_EQ(gPrefs->leftMargin, 2.5);
    EXPECT_EQ(gPrefs->topMargin, 0.5);
    EXPECT_EQ(PageInsideMargins(kLetter).left(), kLeft25mm);
    EXPECT_EQ(LayoutWithPreferenceMargins(gPS->pageLayout).margins(QPageLayout::Millimeter).left(),
              25.0);
}

// Page Setup, 25 mm, OK, and quit without Save Preferences: the next start prints and shows
// 2.5 cm, and nothing else the user left unsaved in the Preferences is kept by the Page Setup.
// Before, the next start printed with 0.5 cm while the print settings file held 25 mm.
TEST_F(PrintMargins, PageSetupMarginsAreKeptWithoutSavePreferences)
{
    InPreferences([](PrefWndw1 &prefs) {
        Type(prefs.gantryAngle(), QStringLiteral("90"));
        Click(prefs.OKBtn());
    });
    ASSERT_EQ(gPrefs->gantryAngle, 90);
    PageSetupLeftMargin25mm();

    Restart();
    EXPECT_EQ(gPrefs->leftMargin, 2.5);
    EXPECT_EQ(gPrefs->gantryAngle, 180);
    EXPECT_EQ(PageInsideMargins(kLetter).left(), kLeft25mm);
    InPreferences(
        [](PrefWndw1 &prefs) { EXPECT_EQ(prefs.LeftMargin()->text(), QStringLiteral("2.5")); });
}

// Page Setup 25.5 mm, OK: the Preferences show the margin in use to the hundredth of a cm the
// file keeps, 2.55. Before, they showed "2.6", a margin no printout used.
TEST_F(PrintMargins, PreferencesShowThePageSetupMarginToTheHundredth)
{
    PageSetupLeftMargin25mm(25.5);
    EXPECT_DOUBLE_EQ(gPrefs->leftMargin, 2.55);
    InPreferences([](PrefWndw1 &prefs) {
        EXPECT_EQ(prefs.LeftMargin()->text(), QStringLiteral("2.55"));
        EXPECT_EQ(prefs.TopMargin()->text(), QStringLiteral(".5"));
    });
    EXPECT_DOUBLE_EQ(gPrefs->leftMargin, 2.55);
}

// Page Setup, OK, with margins that leave no usable page (15 cm typed for 1.5): refused with a
// sentence naming the margins and the page, and the margins in use, the page set-up and the
// preference file stay as they were; margins that leave the sheet its room are taken. The sheet
// needs 208 points, 7.34 cm, across and down. Before, 15 cm left and right on A4 were taken
// without a word and printed a sheet crushed to nothing.
TEST_F(PrintMargins, PageSetupRefusesMarginsThatLeaveNoUsablePage)
{
    const QString needs = QStringLiteral(" the calculation sheet needs 7.34 cm between them.");
    struct Case
    {
        const char *name;
        QPageLayout::Orientation orientation;
        QMarginsF mm;    // left, top, right, bottom, as chosen in the dialog
        QString refusal; // the message; empty when the margins are taken
    } const cases[] = {
        {"15 cm left and right on A4",
         QPageLayout::Portrait,
         {150, 5, 150, 5},
         "The left and right margins (15.0 cm each) leave no room on the page (21.0 cm wide):" +
             needs},
        {"1.5 cm left and right on A4", QPageLayout::Portrait, {15, 5, 15, 5}, ""},
        {"15 cm left, 1.5 cm right",
         QPageLayout::Portrait,
         {150, 5, 15, 5},
         "The left and right margins (15.0 cm and 1.5 cm) leave no room on the page (21.0 cm "
         "wide):" +
             needs},
        {"15 cm top and bottom",
         QPageLayout::Portrait,
         {5, 150, 5, 150},
         "The top and bottom margins (15.0 cm each) leave no room on the page (29.7 cm high):" +
             needs},
        {"1.5 cm top and bottom", QPageLayout::Portrait, {5, 15, 5, 15}, ""},
        {"15 cm every side",
         QPageLayout::Portrait,
         {150, 150, 150, 150},
         "The left and right margins (15.0 cm each) leave no room on the page (21.0 cm wide):" +
             needs +
             " The top and bottom margins (15.0 cm each) leave no room on the page (29.7 cm "
             "high):" +
             needs},
        // 21.0 - 2 x 6.83 = 7.34 cm: the sheet's room, taken; 7.32 cm is refused.
        {"the sheet's room left", QPageLayout::Portrait, {68.3, 5, 68.3, 5}, ""},
        {"a little less",
         QPageLayout::Portrait,
         {68.4, 5, 68.4, 5},
         "The left and right margins (6.84 cm each) leave no room on the page (21.0 cm wide):" +
             needs},
        // Landscape: the page is 29.7 cm wide and 21.0 cm high.
        {"15 cm left and right, landscape",
         QPageLayout::Landscape,
         {150, 5, 150, 5},
         "The left and right margins (15.0 cm each) leave no room on the page (29.7 cm wide):" +
             needs},
        {"10 cm left and right, landscape", QPageLayout::Landscape, {100, 5, 100, 5}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrefs->leftMargin = gPrefs->topMargin = gPrefs->rightMargin = gPrefs->bottomMargin = 0.5;
        ASSERT_TRUE(SavePreferences(false));
        gPS->pageLayout = QPageLayout(QPageSize(QPageSize::A4), c.orientation, QMarginsF(),
                                      QPageLayout::Millimeter);
        gPrintSettings = gPS->SetupString();
        const QString setupBefore = gPrintSettings;
        answers->messages.clear();

        // What the dialog's OK applies.
        QPageLayout chosen = LayoutWithPreferenceMargins(gPS->pageLayout);
        chosen.setMargins(c.mm);
        const bool taken = ApplyPageSetup(*gPS, chosen, gPS->printerName);

        EXPECT_EQ(taken, c.refusal.isEmpty());
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'|').toStdString();
            EXPECT_DOUBLE_EQ(gPrefs->leftMargin, c.mm.left() / 10.0);
            EXPECT_DOUBLE_EQ(gPrefs->bottomMargin, c.mm.bottom() / 10.0);
            continue;
        }
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text, c.refusal);
        EXPECT_EQ(answers->messages[0].explanation,
                  QStringLiteral("The margins in use stay as they were: left 0.5 cm, top 0.5 cm, "
                                 "right 0.5 cm, bottom 0.5 cm."));
        EXPECT_EQ(gPrefs->leftMargin, 0.5);
        EXPECT_EQ(gPrefs->topMargin, 0.5);
        EXPECT_EQ(gPrefs->rightMargin, 0.5);
        EXPECT_EQ(gPrefs->bottomMargin, 0.5);
        EXPECT_EQ(gPS->SetupString(), setupBefore);
        EXPECT_EQ(PageInsideMargins(kLetter).left(), 14);
        // The next start prints with the margins in use.
        Restart();
        EXPECT_EQ(gPrefs->leftMargin, 0.5);
        EXPECT_EQ(gPrefs->topMargin, 0.5);
    }
}

// A preference file whose password slot holds the planning-server password in clear, as the
// layout allows: every save of the file keeps the password, in the secret store, so the next
// start uses it; where no keychain can keep it, the user is told. Before, Page Setup's margin
// save emptied the slot without a word (the next start used the built-in account's password),
// and Save Preferences without a keychain did the same.
TEST_F(PrintMargins, EverySaveOfThePreferenceFileKeepsAPasswordItHeldInClear)
{
    const QString clear = QStringLiteral("Clear-s3cret");
    const QString note =
        QStringLiteral("The planning-server password is kept only until Tarsel quits.");
    struct Case
    {
        const char *name;
        bool keychain;               // the secret store keeps secrets across restarts
        const char *stored;          // the store's password before the start; nullptr: none
        bool pageSetup;              // the save: Page Setup's margins, or Save Preferences
        const char *usedAtNextStart; // nullptr: not checked (no keychain keeps anything)
    } const cases[] = {
        {"Page Setup, keychain", true, nullptr, true, "Clear-s3cret"},
        {"Page Setup, keychain holding another", true, "Stored-s3cret", true, "Stored-s3cret"},
        {"Page Setup, no keychain", false, nullptr, true, nullptr},
        {"Save Preferences, keychain", true, nullptr, false, "Clear-s3cret"},
        {"Save Preferences, no keychain", false, nullptr, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file the program saves, with the byte of its empty password slot (right after
        // the login's text) replaced by the password in clear.
        SetSecretStore(nullptr);
        gPrefs->Init();
        gPrefs->pinnacleLogin = QStringLiteral("planner-login");
        ASSERT_TRUE(SavePreferences(false));
        const QString path = SettingsFilePath(QStringLiteral("VekPrefs"));
        QByteArray bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        const QByteArray login = QByteArray(1, char(13)) + "planner-login";
        const qsizetype slot = bytes.indexOf(login + QByteArray(1, '\0')) + login.size();
        ASSERT_GT(slot, login.size());
        bytes.replace(slot, 1, QByteArray(1, char(clear.size())) + clear.toUtf8());
        ASSERT_TRUE(WriteFileAtomically(path, bytes));
        auto secrets = std::make_shared<RecordingSecretStore>();
        secrets->keeps = c.keychain;
        if (c.stored)
            secrets->stored[kPinnaclePasswordSecret] = QString::fromLatin1(c.stored);
        SetSecretStore(secrets);
        // The start that reads it.
        Restart();
        answers->messages.clear();

        if (c.pageSetup) {
            PageSetupLeftMargin25mm();
        } else {
            ASSERT_TRUE(SavePreferences(false));
        }
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        EXPECT_FALSE(bytes.contains(clear.toUtf8()));
        if (c.keychain) {
            EXPECT_TRUE(answers->messages.empty()) << answers->Texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(answers->messages.size(), 1u);
            EXPECT_EQ(answers->messages[0].text, note);
            // Kept for this run at least.
            EXPECT_EQ(secrets->Retrieve(kPinnaclePasswordSecret), std::optional<QString>(clear));
        }
        if (c.usedAtNextStart) {
            Restart();
            EXPECT_EQ(PlanningServerPassword(), QString::fromLatin1(c.usedAtNextStart));
            if (c.pageSetup)
                EXPECT_EQ(gPrefs->leftMargin, 2.5);
        }
    }
    SetSecretStore(nullptr);
}

} // namespace
