// The print margins live in one place: margins confirmed in Page Setup are the ones printed,
// shown in the Preferences and kept at the next start.

#include "PrefsTestSupport.h"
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
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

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

    // Quit (the print settings saved, the preferences not) and start again: the settings files
    // read anew into fresh records.
    static void Restart()
    {
        gPrintSettings = gPS->SetupString();
        ASSERT_TRUE(SavePrintSettings(false));
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gSavePrefs = std::make_shared<PrefsClass>();
        gSavePrefs->Init();
        gPS = std::make_shared<PrinterSetup>();
        gPrintSettings.clear();
        ASSERT_TRUE(LoadPreferences());
        ASSERT_TRUE(LoadPrintSettings());
        gPS->SetSetupString(gPrintSettings);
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
