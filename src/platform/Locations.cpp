/*
 * Answers the folders Tarsel reads and writes: beside the program, Preferences and the user data
 * folder. An override set through a setter replaces the platform's answer while it is not empty,
 * and setting an empty string brings the platform's back. The Path functions only name a folder;
 * the others also create it and answer empty when that fails.
 */
#include "platform/Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {
QString &BesideOverride()
{
    static QString folder;
    return folder;
}

QString &DataOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString BesideApplicationFolder()
{
    if (!BesideOverride().isEmpty())
        return BesideOverride();
    return QCoreApplication::applicationDirPath();
}

void SetBesideApplicationFolder(const QString &folder)
{
    BesideOverride() = folder;
}

QString PreferencesFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString PreferencesFolder()
{
    const QString folder = PreferencesFolderPath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

QString UserDataFolderPath()
{
    if (!DataOverride().isEmpty())
        return DataOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void SetUserDataFolder(const QString &folder)
{
    DataOverride() = folder;
}

QString UserDataFolder()
{
    const QString folder = UserDataFolderPath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

QString ResolveInsideFolder(const QString &folder, const QString &name)
{
    QString leaf = name;
    // Backslashes count as separators too, so "..\\x" leaves "x"; a name ending in a separator
    // leaves nothing and is refused.
    leaf.replace(u'\\', u'/');
    leaf = leaf.section(u'/', -1);
    if (leaf.isEmpty() || leaf == u"." || leaf == u"..")
        return QString();
    return QDir(folder).filePath(leaf);
}
