#pragma once

#include <QString>

// The path of a settings file in the user's Preferences folder (created when missing), or empty
// when there is no such folder and none can be created.
QString SettingsFilePath(const QString &fileName);

// Writes a settings file whole and atomically (the old file survives any failure); on failure
// shows a message naming the file and answers false.
bool WriteSettingsFile(const QString &path, const QByteArray &bytes);
