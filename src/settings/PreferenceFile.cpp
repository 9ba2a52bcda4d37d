#include "settings/PreferenceFile.h"

#include "core/Globals.h"
#include "core/PrefsClass.h"
#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "platform/MessageGateway.h"
#include "settings/SecretStore.h"
#include "settings/SettingsFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPreferenceFileName = QStringLiteral("VekPrefs");

void ReportUnreadable(const QString &path, const QString &problem)
{
    ShowMessage(QStringLiteral("The preference file could not be read."),
                QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem,
                MessageIcon::Caution);
}

} // namespace

bool LoadPreferences()
{
    const QString path = SettingsFilePath(kPreferenceFileName);
    if (path.isEmpty() || !QFileInfo::exists(path) || !gPrefs)
        return false;
    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(path, bytes, &error)) {
        ReportUnreadable(path, error);
        return false;
    }
    // Read into a record of its own, which starts from the live one so that the settings the
    // file does not hold keep their values; the live record is replaced only once the file
    // was accepted, so a refused file changes no preference.
    PrefsClass parsed(*gPrefs);
    BigEndianReader stream(bytes);
    QString problem;
    if (!parsed.Read(stream, &problem)) {
        ReportUnreadable(path, problem);
        return false;
    }
    if (const auto password = Secrets().Retrieve(kPinnaclePasswordSecret))
        parsed.pinnaclePassword = *password;
    *gPrefs = parsed;
    return true;
}

bool SavePreferences(bool confirm)
{
    const QString path = SettingsFilePath(kPreferenceFileName);
    if (path.isEmpty() || !gPrefs)
        return false;
    // The record keeps its own version unless the file was written: a failed save must not
    // claim the running version for contents that are not on disk.
    PrefsClass written(*gPrefs);
    BigEndianWriter stream;
    written.Write(stream);
    if (!WriteSettingsFile(path, stream.Bytes()))
        return false;
    gPrefs->version = written.version;
    Secrets().Store(kPinnaclePasswordSecret, gPrefs->pinnaclePassword);
    if (confirm)
        ShowMessage(QStringLiteral("Preference settings have been saved in ") +
                    QDir::toNativeSeparators(path));
    return true;
}
