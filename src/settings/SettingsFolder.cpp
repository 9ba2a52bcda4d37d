#include "settings/SettingsFolder.h"

#include "platform/AtomicFile.h"
#include "platform/Locations.h"
#include "platform/MessageGateway.h"

#include <QDir>
#include <QSet>

namespace {

// The settings files refused and named in this run (absolute paths).
QSet<QString> &NamedFiles()
{
    static QSet<QString> named;
    return named;
}

} // namespace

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
        // Named already when it was read: once a run is enough.
        if (NamedFiles().contains(path))
            return false;
        NamedFiles().insert(path);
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

void SayRefusedSettingsFile(const QString &path, const QString &text, const QString &explanation,
                            const QString &settings)
{
    NamedFiles().insert(path);
    const QString refusal = NotOwnFile(path);
    ShowMessage(text,
                explanation + (refusal.isEmpty()
                                   ? QStringLiteral(" The file is replaced when ") + settings +
                                         QStringLiteral(" are next saved.")
                                   : QStringLiteral(" Tarsel leaves the file as it is (") +
                                         refusal + QStringLiteral(") and does not keep ") +
                                         settings + QStringLiteral(" in this run.")),
                MessageIcon::Caution);
}
