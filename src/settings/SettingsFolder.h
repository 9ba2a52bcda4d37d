#pragma once

#include <QString>

// The path of a settings file in the user's Preferences folder (created when missing), or empty
// when there is no such folder and none can be created.
QString SettingsFilePath(const QString &fileName);

// Writes a settings file whole and atomically (the old file survives any failure); on failure
// shows a message naming the file and answers false. A link in the file's place is written
// through only when this run read the file it leads to and accepted it (AcceptAsOwnFile);
// otherwise, and for a link that leads nowhere or to a device, a pipe or a folder, nothing is
// written and a message names the file and why.
bool WriteSettingsFile(const QString &path, const QByteArray &bytes);
