#pragma once

#include <QByteArray>
#include <QString>

// The path of a settings file in the user's Preferences folder (created when missing), or empty
// when there is no such folder and none can be created.
QString SettingsFilePath(const QString &fileName);

// Writes a settings file whole and atomically (the old file survives any failure); on failure
// shows a message naming the file and answers false. A link in the file's place is written
// through only when this run read the file it leads to and accepted it (AcceptAsOwnFile);
// otherwise, and for a link that leads nowhere or to a device, a pipe or a folder, nothing is
// written and a message names the file and why, unless SayRefusedSettingsFile has already
// named it in this run.
bool WriteSettingsFile(const QString &path, const QByteArray &bytes);

// Says that the settings file at `path` was refused as it was read (`text` the message's first
// line, `explanation` the path, the cause and what follows), and adds what its save will do: a
// file that Tarsel may write is replaced by the next save; one it may not (a link to what it did
// not read as its own, a pipe, a device) is left as it is, and its settings are not kept in this
// run. The file is then named once a run: a refused write of it says nothing more.
void SayRefusedSettingsFile(const QString &path, const QString &text, const QString &explanation,
                            const QString &settings);
