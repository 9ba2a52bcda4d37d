#pragma once

#include "app/App.h"
#include "app/LaunchWndw.h"
#include "beamdata/BeamDataProgress.h"
#include "core/MachineClass.h"
#include "core/PatientState.h"
#include "core/TreatmentUnitsState.h"
#include "database/DatabaseConnection.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/ProgressDisplay.h"
#include "settings/SecretStore.h"
#include "settings/WindowsStateClass.h"
#include "support/TestWorld.h"
#include "ui/commands/CommandRouter.h"
#include "ui/main/VekWndw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each test gets an empty Preferences folder, an empty data home (the user's data folder is
// Tarsel's folder inside it, as in the program), an empty folder "beside the application", a
// recorder for messages, a session-only secret store and a plain stand-in for the main window;
// the start-up's services are the real ones except the keychain, the main window and (unless a
// test says otherwise) the beam data. Every step and launch text is recorded in `trace`.
class AppSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.IsValid());
        SetSecretStore(std::make_shared<SessionSecretStore>());
        gPatients.clear();
        gPatientIndex = -1;
        gMachines.clear();
        gPatientFileDirty = false;
        CommandRouter::Instance().Clear();

        services = DefaultAppServices();
        services.installSecretStore = [this]() { trace << "keychain"; };
        services.mainWindow = [this]() -> QMainWindow * {
            if (!mainWindow) {
                mainWindow = new QMainWindow;
                mainWindow->resize(400, 300);
                mainWindow->show();
            }
            return mainWindow;
        };
        // One unit stands in for the beam data unless a test loads the real folder.
        services.loadBeamData = [this](std::vector<std::shared_ptr<MachineClass>> &machines) {
            trace << "load beam data";
            machines.push_back(std::make_shared<MachineClass>());
        };
        services.checkForVersionUpdate = [this]() { trace << "update check"; };
        services.trace = [this](const QString &event) { trace << event; };
    }

    void TearDown() override
    {
        app.reset();
        delete mainWindow.data();
        // The services the sandbox keeps real (a document opened, a save, File > New, the
        // preferences applied) reach the program's own main window and so make it beside the
        // stand-in: it ends with the test, as the stand-in does.
        QList<QPointer<VekWndw>> made;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<VekWndw *>(window))
                made << main;
        for (const QPointer<VekWndw> &main : made)
            delete main.data();
        LaunchWndw::DestroyInstance();
        CloseLocalDatabase();
        SetLaunchMessageSink(nullptr);
        SetProgressIndicators(nullptr);
        SetBeamDataProgress(nullptr);
        SetWindowsStateHost(nullptr);
        SetSecretStore(nullptr);
        CommandRouter::Instance().Clear();
        gPatients.clear();
        gMachines.clear();
    }

    // Runs the whole start-up with the services as the test left them.
    void RunStartup()
    {
        // An earlier program of the test ends first, releasing the user's instance lock.
        app.reset();
        app = std::make_unique<App>(services);
        app->Event_Open();
    }

    // The launch texts recorded, in order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const QString &event : trace)
            if (event.startsWith(QStringLiteral("text ")))
                texts << event.mid(5);
        return texts;
    }

    // The step names recorded, in order.
    QStringList Steps() const
    {
        QStringList steps;
        for (const QString &event : trace)
            if (event.startsWith(QStringLiteral("step ")))
                steps << event.mid(5);
        return steps;
    }

    // A file in the Preferences folder: Tarsel's own folder inside the configuration folder,
    // which the start-up creates.
    QString PrefsPath(const QString &name) const
    {
        return QDir(folders.ConfigHome()).filePath(QStringLiteral("Tarsel/") + name);
    }
    QString BesidePath(const QString &name) const
    {
        return QDir(folders.BesideFolder()).filePath(name);
    }
    // A file in the user's data folder: Tarsel's own folder inside the data home.
    QString DataPath(const QString &name) const
    {
        return QDir(folders.DataHome()).filePath(QStringLiteral("Tarsel/") + name);
    }

    static qint64 FileSize(const QString &path)
    {
        QFile file(path);
        return file.exists() ? file.size() : -1;
    }

    static void WriteText(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The configuration home, the data home and the folder beside the application, all empty.
    UserFolders folders{UserFolders::Beside::Own};
    ScriptedAnswerer::Scope answers;
    AppServices services;
    QStringList trace;
    std::unique_ptr<App> app;
    QPointer<QMainWindow> mainWindow;
};
