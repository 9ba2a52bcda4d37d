#pragma once

#include <QString>

// "Beside the application": the folder of the running program, where the build puts the
// bundled beam data, help file and staff lists. Tests point it at a temporary folder.
QString BesideApplicationFolder();
void SetBesideApplicationFolder(const QString &folder);

// The application's name. The program and the test programs give it to the application
// object, so the user's configuration folder holds a folder of Tarsel's own under this name.
inline const QString kApplicationName = QStringLiteral("Tarsel");

// The user's Preferences folder, where the settings files live: Tarsel's own folder under the
// user's configuration folder (QStandardPaths::AppConfigLocation), created when missing. Empty
// when the folder neither exists nor can be created. Tests point it at a temporary folder
// through XDG_CONFIG_HOME.
QString PreferencesFolder();

// A path inside `folder` for a file name that came from a data file or a server: only the
// last component of the name is kept, so "../x" or "/etc/x" can never leave the folder.
// Empty when nothing usable is left.
QString ResolveInsideFolder(const QString &folder, const QString &name);
