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
// The Preferences folder's path without creating it (empty when the platform names none), for
// a message that names the folder which could not be created.
QString PreferencesFolderPath();

// Tarsel's data folder: everything the program writes for the user other than preferences (the
// "Vek Patients" folder, the local database, the learned lists, the planning import folder)
// lives here (QStandardPaths::AppDataLocation), never beside the program, so that a rebuild or
// an update of the program cannot touch a patient file. Created when missing; empty when it
// neither exists nor can be created. Tests point it at a temporary folder through XDG_DATA_HOME
// or SetUserDataFolder.
QString UserDataFolder();
// The data folder's path without creating it (empty when the platform names none).
QString UserDataFolderPath();
void SetUserDataFolder(const QString &folder);

// A path inside `folder` for a file name that came from a data file or a server: only the
// last component of the name is kept, so "../x" or "/etc/x" can never leave the folder.
// Empty when nothing usable is left.
QString ResolveInsideFolder(const QString &folder, const QString &name);
