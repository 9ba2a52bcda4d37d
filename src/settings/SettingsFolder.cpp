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
    // A link to a file that was not read as this settings file (the user's own text, a device)
    // or that leads nowhere is left as it is: the settings go unsaved, as in a folder that
    // cannot be written, and the user is told which file and why.
    if (const QString refusal = NotOwnFile(path); !refusal.isEmpty()) {
        ShowMessage(QStringLiteral("Tarsel did not write ") + QDir::toNativeSeparators(path),
                    refusal.left(1).toUpper() + refusal.mid(1) +
                        QStringLiteral(". Tarsel writes its settings only into a file of its "
                                       "own and leaves this one as it is: the settings it would "
                                       "keep are not saved."),
                    MessageIcon::Caution);
        return false;
    }
    QString error;
    if (WriteFileAtomically(path, bytes, &error))
        return true;
    ShowMessage(QStringLiteral("Could not save ") + QDir::toNativeSeparators(path), error,
                MessageIcon::Stop);
    return false;
}
