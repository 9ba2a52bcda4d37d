/*
 * Keeps the printer set-up string in a file in the Preferences folder and checks it against the
 * preference margins. Saving writes gPrintSettings whole through WriteSettingsFile. Loading reads
 * the file within its limits, tries the text on a scratch PrinterSetup, and only then replaces
 * gPrintSettings and accepts the file as its own. KeepPageWithRoom runs after both settings files
 * are read, and puts gPS back to a default page when the margins leave no room on its paper.
 * ValidatePrinter creates gPS on first need and runs the page-setup dialog through the runner the
 * printing layer installed.
 */
#include "settings/PrintSettingsFile.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"
#include "platform/PrinterSetup.h"
#include "settings/SettingsFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPrintSettingsFileName = QStringLiteral("VekPrint");

// A function-local static, so the runner exists on first use whatever the order of start-up; it
// stays empty until SetPageSetupDialogRunner installs one.
PageSetupDialogRunner &Runner()
{
    static PageSetupDialogRunner runner;
    return runner;
}

} // namespace

void SetPageSetupDialogRunner(PageSetupDialogRunner runner)
{
    Runner() = std::move(runner);
}

bool SavePrintSettings(bool showMessage)
{
    const QString path = SettingsFilePath(kPrintSettingsFileName);
    if (path.isEmpty()) {
        ShowMessage(QStringLiteral("The print settings could not be saved."),
                    QStringLiteral("The Preferences folder \"") +
                        QDir::toNativeSeparators(PreferencesFolderPath()) +
                        QStringLiteral("\" does not exist and could not be created."),
                    MessageIcon::Caution);
        return false;
    }
    if (!WriteSettingsFile(path, gPrintSettings.toUtf8()))
        return false;
    if (showMessage)
        ShowMessage(QStringLiteral("Print settings have been saved in ") +
                    QDir::toNativeSeparators(path));
    return true;
}

bool LoadPrintSettings()
{
    const QString path = SettingsFilePath(kPrintSettingsFileName);
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    QString error;
    const FileReadResult read = ReadFileWithin(path, kPrintSettingsFileLimits, bytes, error);
    // Only these two results are reported; the file is refused unread and the set-up string keeps
    // its value.
    if (read == FileReadResult::kTooLarge || read == FileReadResult::kNotAFile) {
        SayRefusedSettingsFile(path, QStringLiteral("The print settings file could not be read."),
                               QDir::toNativeSeparators(path) + QStringLiteral(": ") + error +
                                   QStringLiteral(". The default page set-up is used."),
                               QStringLiteral("the print settings"));
        return false;
    }
    // Any other result than kRead, or a file with no bytes, returns false without a message and
    // leaves the string unchanged.
    if (read != FileReadResult::kRead || bytes.isEmpty())
        return false;
    const QString text = QString::fromUtf8(bytes);
    // Tried on a scratch set-up, so a file that holds no set-up string changes nothing.
    PrinterSetup trial;
    if (!trial.SetSetupString(text)) {
        SayRefusedSettingsFile(path, QStringLiteral("The print settings file could not be read."),
                               QDir::toNativeSeparators(path) +
                                   QStringLiteral(": it holds no printer set-up. The default page "
                                                  "set-up is used."),
                               QStringLiteral("the print settings"));
        return false;
    }
    gPrintSettings = text;
    // Reached only when the text parsed as a set-up, so only such a file is accepted.
    AcceptAsOwnFile(path);
    return true;
}

QPageLayout PageInUse()
{
    // Without a printer set-up, a freshly built PrinterSetup supplies the default page.
    return gPS ? gPS->pageLayout : PrinterSetup().pageLayout;
}

std::optional<QString> PreferenceMarginsLeaveNoRoom(const PrefsClass &prefs,
                                                    const QPageLayout &page)
{
    return MarginsLeaveNoRoom(
        {prefs.leftMargin, prefs.topMargin, prefs.rightMargin, prefs.bottomMargin}, page);
}

bool KeepPageWithRoom()
{
    // With no preference record or no set-up there is nothing to judge, so the paper counts as
    // kept.
    if (!gPrefs || !gPS)
        return true;
    const auto noRoom = PreferenceMarginsLeaveNoRoom(*gPrefs, gPS->pageLayout);
    if (!noRoom)
        return true;
    // The margins in use are the ones the preference file gave, or the default ones where it
    // gave none that fit: a paper that leaves them no room would print a crushed sheet.
    PrinterSetup fallback;
    // Only the printer name survives the reset; every other field returns to the PrinterSetup
    // defaults. The string is rebuilt from it, so a later save writes the reset set-up.
    fallback.printerName = gPS->printerName;
    *gPS = fallback;
    gPrintSettings = gPS->SetupString();
    const QString path = SettingsFilePath(kPrintSettingsFileName);
    SayRefusedSettingsFile(path, QStringLiteral("The print settings file could not be used."),
                           QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                               AsCause(*noRoom) +
                               QStringLiteral(" The default page set-up is used."),
                           QStringLiteral("the print settings"));
    return false;
}

void ValidatePrinter()
{
    // An existing set-up is left as it is, so the dialog runs only when one is created here.
    if (gPS)
        return;
    gPS = std::make_shared<PrinterSetup>();
    // Without an installed runner, or when the user cancels, gPS keeps its defaults and
    // gPrintSettings is unchanged.
    if (Runner() && Runner()(*gPS))
        gPrintSettings = gPS->SetupString();
}
