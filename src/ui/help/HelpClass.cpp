/*
 * Reads the named help file beside the application into text, whole and as UTF-8, and sets valid
 * only after a complete read without error.
 */
#include "ui/help/HelpClass.h"

#include "platform/Locations.h"

#include <QFile>
#include <QFileInfo>

void HelpClass::Load(const QString &name)
{
    // Kept first, so a failed load still has a name to report.
    fileName = name;
    const QString folder = BesideApplicationFolder();
    if (folder.isEmpty())
        return;
    const QString path = ResolveInsideFolder(folder, name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    text = QString::fromUtf8(bytes);
    valid = true;
}

void HelpClass::Init()
{
    valid = false;
    text.clear();
    fileName.clear();
}
