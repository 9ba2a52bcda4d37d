#include "settings/WindowsStatesFile.h"

#include "core/SettingsState.h"
#include "platform/AtomicFile.h"
#include "platform/BigEndianStream.h"
#include "settings/SettingsFolder.h"
#include "settings/WindowsStateClass.h"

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
    if (ReadWholeFile(path, bytes)) {
        BigEndianReader stream(bytes);
        gWindowsStates->Read(stream);
        return true;
    }
    if (QFileInfo::exists(path))
        return false;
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
