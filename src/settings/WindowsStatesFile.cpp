/*
 * Loads and saves the window positions held in the shared gWindowsStates record, using a settings
 * file. Loading reads at most kWindowsStatesFileLimits bytes and decodes them big-endian into the
 * record. A refused or damaged file is reported by its path. Saving encodes the record the same
 * way but only replaces a file that is already there, so gWindowsStates must be created before
 * either call.
 */
#include "settings/WindowsStatesFile.h"

#include "core/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "platform/MessageGateway.h"
#include "settings/SettingsFolder.h"
#include "settings/WindowsStateClass.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kWindowsStatesFileName = QStringLiteral("VekWindowsStates");
}

bool LoadWindowsStates()
{
    const QString path = SettingsFilePath(kWindowsStatesFileName);
    if (path.isEmpty() || !gWindowsStates)
        return false;
    QByteArray bytes;
    QString error;
    const FileReadResult read = ReadFileWithin(path, kWindowsStatesFileLimits, bytes, error);
    if (read == FileReadResult::kRead) {
        BigEndianReader stream(bytes);
        QString problem;
        if (gWindowsStates->Read(stream, &problem)) {
            AcceptAsOwnFile(path);
        } else {
            Beep();
            SayRefusedSettingsFile(path, QString::fromLatin1(kWindowsStatesDamagedText),
                                   QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem +
                                       QStringLiteral(". The windows keep their usual places."),
                                   QStringLiteral("the places of the windows"));
        }
        return true;
    }
    if (read == FileReadResult::kTooLarge || read == FileReadResult::kNotAFile) {
        SayRefusedSettingsFile(path, QStringLiteral("The window-states file could not be read."),
                               QDir::toNativeSeparators(path) + QStringLiteral(": ") + error +
                                   QStringLiteral(". The windows keep their usual places."),
                               QStringLiteral("the places of the windows"));
        return false;
    }
    // Any other read result: an existing file that could not be opened is kept as it is, unread.
    if (QFileInfo::exists(path))
        return false;
    // No file: the record is reset to its defaults before they are written, so the new file and
    // the record agree.
    gWindowsStates->Init();
    BigEndianWriter stream;
    gWindowsStates->Write(stream);
    WriteSettingsFile(path, stream.Bytes());
    return false;
}

bool SaveWindowsStates()
{
    const QString path = SettingsFilePath(kWindowsStatesFileName);
    if (path.isEmpty() || !gWindowsStates || !QFileInfo::exists(path))
        return false;
    BigEndianWriter stream;
    gWindowsStates->Write(stream);
    return WriteSettingsFile(path, stream.Bytes());
}
