#include "settings/SettingsFolder.h"

#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>

QString SettingsFilePath(const QString &fileName)
{
    const QString folder = PreferencesFolder();
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    return QDir(folder).absoluteFilePath(fileName);
}

bool WriteSettingsFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (WriteFileAtomically(path, bytes, &error))
        return true;
    ShowMessage(QStringLiteral("Could not save ") + QDir::toNativeSeparators(path), error,
                MessageIcon::Stop);
    return false;
}
