/*
 * Finds the planning import folder in the user's data folder, makes it when needed, and parses the
 * three plan files into their global trees through one shared loader. Each public loader hands
 * LoadPlanFile the preference field that names its file, a fallback name, and its own global tree
 * and valid flag. A tree is therefore parsed once and reused until its flag is cleared.
 * LoadPinnaclePlanTrees runs the three loaders and copies out only the trees that loaded.
 */
#include "planimport/PinnaclePlanFiles.h"

#include "core/ImportState.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "planimport/FtpStatusSink.h"
#include "planimport/PinnacleElementList.h"
#include "planimport/PinnacleFileSyntax.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>

namespace {

bool LoadPlanFile(QString PrefsClass::*nameField, const char *defaultName,
                  std::shared_ptr<PinnacleElementList> &tree, bool &valid)
{
    // A set flag alone is not enough: the tree must exist as well, or the file is parsed again.
    if (valid && tree)
        return true;
    // When gPrefs is null, the fixed default name takes the place of the preference.
    const QString name = gPrefs ? (*gPrefs).*nameField : QString::fromLatin1(defaultName);
    const QString path = ResolveInsideFolder(PinnacleFolder(), name);
    // An empty resolved path ends the load with false and no message.
    if (path.isEmpty())
        return false;
    // The tree is made on first use and kept afterwards, so the reader fills the same list object
    // on every later parse.
    if (!tree)
        tree = std::make_shared<PinnacleElementList>();
    QString error;
    if (!ParsePinnacleFile(path, *tree, error)) {
        // An empty error stands for an unreadable or stopped file and is left silent; only a
        // refusal that carries a reason reaches the user.
        if (!error.isEmpty())
            ShowMessage(error, QString(), MessageIcon::Caution);
        return false;
    }
    valid = true;
    return true;
}

} // namespace

QString PinnacleFolder()
{
    return QDir(UserDataFolderPath()).filePath(QStringLiteral("VekPinnacle"));
}

bool CreatePinnacleFolder()
{
    const QString folder = PinnacleFolder();
    if (QFileInfo(folder).isDir())
        return true;
    // Success counts only when a folder stands at the path afterwards, whatever mkpath reports.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return false;
    LogTransferLine(QStringLiteral("Planning-server files are kept in ") +
                    QDir::toNativeSeparators(folder));
    return true;
}

bool LoadPinnaclePlanTrialFile()
{
    return LoadPlanFile(&PrefsClass::pinnaclePlanTrialFilename, "plan.Trial", gPinnaclePlanFile,
                        gPinnaclePlanValid);
}

bool LoadPinnacleSetupFile()
{
    return LoadPlanFile(&PrefsClass::pinnaclePlanSetupFilename, "plan.PatientSetup",
                        gPinnacleSetupFile, gPinnacleSetupValid);
}

bool LoadPinnaclePlanInfoFile()
{
    return LoadPlanFile(&PrefsClass::pinnaclePlanInfoFilename, "plan.PlanInfo",
                        gPinnaclePlanInfoFile, gPinnaclePlanInfoValid);
}

PinnaclePlanTrees LoadPinnaclePlanTrees()
{
    // In the mapping's order: plan info, patient setup, then the trial.
    PinnaclePlanTrees trees;
    // A loader that fails leaves its member null, even when its global tree still holds an earlier
    // parse.
    if (LoadPinnaclePlanInfoFile())
        trees.planInfo = gPinnaclePlanInfoFile;
    if (LoadPinnacleSetupFile())
        trees.setup = gPinnacleSetupFile;
    if (LoadPinnaclePlanTrialFile())
        trees.trial = gPinnaclePlanFile;
    return trees;
}
