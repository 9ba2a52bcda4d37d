/*
 * Tests the saving, loading and checking of the print set-up string held in gPrintSettings and
 * gPS. Each test runs in a SettingsSandbox, which supplies ReadBytes, WriteBytes, PrefsPath and
 * the answers log of reported messages. Saving writes the string to the VekPrint file, and loading
 * reads it back, leaving gPrintSettings alone when there is nothing usable. ValidatePrinter builds
 * a set-up through a replaceable page-setup dialog runner only when gPS is empty.
 */
#include "settings/PrintSettingsFile.h"
#include "core/SettingsState.h"

#include "SettingsSandbox.h"

#include <QFileInfo>

namespace {

// The set-up string of a fresh printer set-up: US Letter (8.5 x 11 in = 215.9 x 279.4 mm),
// portrait, no margins, the default printer.
const QByteArray kDefaultSetup = "TarselPageSetup 1\n"
                                 "paper=Letter\n"
                                 "width=215.9\n"
                                 "height=279.4\n"
                                 "orientation=portrait\n"
                                 "margins=0,0,0,0\n"
                                 "printer=\n";

class PrintSettingsFile : public SettingsSandbox
{
};

TEST_F(PrintSettingsFile, DefaultSetupIsSavedByteForByte)
{
    gPrintSettings = gPS->SetupString();
    ASSERT_TRUE(SavePrintSettings(false));
    EXPECT_EQ(ReadBytes("VekPrint"), kDefaultSetup);
    EXPECT_TRUE(answers->messages.empty());
}

TEST_F(PrintSettingsFile, ShorterStringReplacesTheWholeFile)
{
    QByteArray longSetup = kDefaultSetup;
    longSetup.chop(1);
    // Drops the final newline, pads with 'p' to 499 bytes and restores the newline, so the file is
    // exactly 500 bytes; a leftover tail past the 300-byte string would show if the save did not
    // truncate.
    longSetup += QByteArray(500 - longSetup.size() - 1, 'p') + "\n";
    ASSERT_EQ(longSetup.size(), 500);
    WriteBytes("VekPrint", longSetup);

    QByteArray shortSetup = kDefaultSetup;
    shortSetup.chop(1);
    shortSetup += QByteArray(300 - shortSetup.size() - 1, 'q') + "\n";
    ASSERT_EQ(shortSetup.size(), 300);
    gPrintSettings = QString::fromUtf8(shortSetup);
    // With true the save reports the file path in one message, while the false save in the first
    // test reports nothing.
    ASSERT_TRUE(SavePrintSettings(true));
    EXPECT_EQ(ReadBytes("VekPrint"), shortSetup);
    EXPECT_EQ(answers->Texts(),
              QStringList{QString("Print settings have been saved in ") + PrefsPath("VekPrint")});

    gPrintSettings.clear();
    ASSERT_TRUE(LoadPrintSettings());
    EXPECT_EQ(gPrintSettings.toUtf8(), shortSetup);
}

TEST_F(PrintSettingsFile, NothingToLoadLeavesTheSettingsAlone)
{
    gPrintSettings = "unchanged";
    EXPECT_FALSE(LoadPrintSettings()); // no file
    WriteBytes("VekPrint", QByteArray());
    EXPECT_FALSE(LoadPrintSettings()); // empty file
    EXPECT_TRUE(answers->messages.empty());
    // Nine bytes starting with two control bytes make a non-empty file that is not a set-up
    // string; of the three failures, only this one is reported.
    WriteBytes("VekPrint", QByteArray("\x00\x01garbage", 9));
    EXPECT_FALSE(LoadPrintSettings()); // no set-up string: reported
    EXPECT_EQ(answers->messages.size(), 1u);
    EXPECT_EQ(gPrintSettings, QString("unchanged"));
}

TEST_F(PrintSettingsFile, NoPreferencesFolder)
{
    MakePreferencesFolderUnavailable();
    gPrintSettings = QString::fromUtf8(kDefaultSetup);
    EXPECT_FALSE(LoadPrintSettings());
    EXPECT_TRUE(answers->messages.empty());
    EXPECT_FALSE(SavePrintSettings(false));
    EXPECT_EQ(answers->Texts(), QStringList{"The print settings could not be saved."});
    EXPECT_TRUE(answers->messages.front().explanation.startsWith(
        QStringLiteral("The Preferences folder \"")))
        << answers->messages.front().explanation.toStdString();
}

TEST_F(PrintSettingsFile, ValidatePrinterMakesASetupOnlyWhenThereIsNone)
{
    int dialogs = 0;
    bool confirm = true;
    SetPageSetupDialogRunner([&](PrinterSetup &setup) {
        ++dialogs;
        setup.pageLayout.setOrientation(QPageLayout::Landscape);
        return confirm;
    });
    const auto present = gPS;
    gPrintSettings = "kept";
    ValidatePrinter();
    EXPECT_EQ(gPS, present);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(gPrintSettings, QString("kept"));

    // With gPS empty the dialog runs; a cancelled dialog still leaves a set-up in gPS but keeps
    // gPrintSettings.
    gPS.reset();
    confirm = false;
    ValidatePrinter();
    ASSERT_TRUE(gPS);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(gPrintSettings, QString("kept"));

    gPS.reset();
    confirm = true;
    // Confirming stores the landscape layout set by the runner in gPrintSettings.
    ValidatePrinter();
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(gPrintSettings.contains("orientation=landscape\n"));
    // Clears the runner so no later call reaches this lambda's references to locals that no longer
    // exist.
    SetPageSetupDialogRunner(nullptr);
}

} // namespace
