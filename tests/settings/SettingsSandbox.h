#pragma once

#include "core/Colors.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/Locations.h"
#include "platform/PrinterSetup.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/SecretStore.h"
#include "settings/WindowsStateClass.h"
#include "support/TestWorld.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

// Each test gets its own empty configuration folder, a recorder for messages, a session-only
// secret store (never a real keychain) and fresh settings globals; all are restored afterwards.
class SettingsSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.IsValid());
        secrets = std::make_shared<SessionSecretStore>();
        SetSecretStore(secrets);
        savedPrefs = gPrefs;
        savedWindowsStates = gWindowsStates;
        savedPS = gPS;
        savedPrintSettings = gPrintSettings;
        InitColors();
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gWindowsStates = std::make_shared<WindowsStateClass>();
        gWindowsStates->Init();
        gPS = std::make_shared<PrinterSetup>();
        gPrintSettings.clear();
    }

    void TearDown() override
    {
        gPrefs = savedPrefs;
        gWindowsStates = savedWindowsStates;
        gPS = savedPS;
        gPrintSettings = savedPrintSettings;
        SetSecretStore(nullptr);
    }

    // Leaves the program without a Preferences folder: the configuration folder is a plain
    // file, under which no folder can be created.
    void MakePreferencesFolderUnavailable()
    {
        QFile blocker(QDir(folders.ConfigHome()).filePath("plain"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    }

    // A file in the Preferences folder: Tarsel's own folder inside the configuration folder.
    QString PrefsPath(const QString &name) const
    {
        return QDir(folders.ConfigHome()).filePath(QStringLiteral("Tarsel/") + name);
    }

    void WriteBytes(const QString &name, const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir(folders.ConfigHome()).mkpath(QStringLiteral("Tarsel")));
        QFile file(PrefsPath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray ReadBytes(const QString &name) const
    {
        QFile file(PrefsPath(name));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    // Empty configuration and data homes; the configuration home made unavailable comes back.
    UserFolders folders;
    ScriptedAnswerer::Scope answers;
    std::shared_ptr<SessionSecretStore> secrets;

private:
    std::shared_ptr<PrefsClass> savedPrefs;
    std::shared_ptr<WindowsStateClass> savedWindowsStates;
    std::shared_ptr<PrinterSetup> savedPS;
    QString savedPrintSettings;
};

// Big-endian bytes worked out independently of the program's writer, for expected files.
struct ExpectedBytes
{
    QByteArray bytes;
    void Int32(int32_t v)
    {
        const auto u = uint32_t(v);
        for (int s = 24; s >= 0; s -= 8)
            bytes.append(char((u >> s) & 0xFF));
    }
    void Double(double v)
    {
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int s = 56; s >= 0; s -= 8)
            bytes.append(char((u >> s) & 0xFF));
    }
    void Flag(bool v) { bytes.append(char(v ? 1 : 0)); }
    void PString(const QByteArray &utf8)
    {
        bytes.append(char(uchar(utf8.size())));
        bytes.append(utf8);
    }
};
