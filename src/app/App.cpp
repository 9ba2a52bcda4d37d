#include "app/App.h"

#include "app/AboutWndw.h"
#include "app/LaunchWndw.h"
#include "core/EditFlags.h"
#include "core/PatientState.h"
#include "platform/InstanceLock.h"
#include "ui/commands/CommandRouter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMainWindow>
#include <QSessionManager>
#include <QThread>

namespace {
App *gApp = nullptr;
} // namespace

App::App(AppServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    gApp = this;
    if (qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, &App::Event_Close);
        // Nothing else asks about unsaved work when the desktop session ends.
        connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            if (!gPatientFileDirty)
                return;
            const bool mayInteract = manager.allowsInteraction();
            const bool mayEnd = SessionMayEnd(mayInteract);
            if (mayInteract)
                manager.release();
            if (!mayEnd)
                manager.cancel();
        });
    }
    BindMenuHandlers();
}

App::~App()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The handlers call this object; none may outlive it.
    for (const char *name : {"FileAbout", "FileNew", "FilePrefs", "CalculatorsGap", "FileQuit"})
        CommandRouter::Instance().RemoveAppHandler(QString::fromLatin1(name));
    // Nor may the windows its start-up built: hidden ones hold what this program showed in
    // them (the transfer log's text, the preview's menu commands, the lists of the planning
    // server) and links into its main window.
    if (m_opened && m_services.destroySecondaryWindows)
        m_services.destroySecondaryWindows();
    if (gApp == this)
        gApp = nullptr;
}

App *App::Current()
{
    return gApp;
}

void App::Init()
{
    quitting = false;
    if (m_services.localDatabaseExists && m_services.localDatabaseExists() &&
        m_services.closeLocalDatabase)
        m_services.closeLocalDatabase();
    if (qApp)
        QApplication::setQuitOnLastWindowClosed(true);
}

// The four application-level commands and Quit, bound by item name before the open event.
void App::BindMenuHandlers()
{
    CommandRouter &router = CommandRouter::Instance();
    router.RegisterAppHandler(QStringLiteral("FileAbout"),
                              [this]() { return _FileAbout_Action(); });
    router.RegisterAppHandler(QStringLiteral("FileNew"), [this]() { return _FileNew_Action(); });
    router.RegisterAppHandler(QStringLiteral("FilePrefs"),
                              [this]() { return _FilePrefs_Action(); });
    router.RegisterAppHandler(QStringLiteral("CalculatorsGap"),
                              [this]() { return _CalculatorsGap_Action(); });
    router.RegisterAppHandler(QStringLiteral("FileQuit"), [this]() { return _FileQuit_Action(); });
}

bool App::_FileAbout_Action()
{
    AboutWndw::ShowAbout();
    return false;
}

bool App::_FileNew_Action()
{
    if (m_services.doFileNew)
        m_services.doFileNew();
    return false;
}

bool App::_FilePrefs_Action()
{
    if (m_services.showPreferences) {
        m_services.showPreferences();
        // Without an apply routine the flag stays for the main window's activation.
        if (gPrefsDirty && m_services.applyPreferencesToMainWindow) {
            gPrefsDirty = false;
            m_services.applyPreferencesToMainWindow();
        }
    }
    return false;
}

bool App::_CalculatorsGap_Action()
{
    if (m_services.showGapCalculator)
        m_services.showGapCalculator();
    return false;
}

void App::Event_OpenDocument(const QString &path)
{
    if (m_services.openDocument && m_mainWindow)
        m_services.openDocument(path);
}

bool App::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::FileOpen) {
        Event_OpenDocument(static_cast<QFileOpenEvent *>(event)->file());
        return true;
    }
    if (event->type() == QEvent::Close && m_mainWindow && watched == m_mainWindow.data()) {
        if (MainWindow_CancelClose(m_appQuitting)) {
            m_appQuitting = false;
            event->ignore();
            return true;
        }
        MainWindow_Close();
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void App::MyDelay(int32_t ticks)
{
    // A tick is 1/60 s; the wait ends at the first reading past start + ticks.
    QElapsedTimer clock;
    clock.start();
    const qint64 startTick = 0;
    auto tick = [&clock]() { return clock.elapsed() * 60 / 1000; };
    while (tick() <= startTick + ticks) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void App::Debug(const QString &text)
{
    if (!LaunchWndw::ExistsAndVisible())
        return;
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->Message()->setText(text);
    launch->FullRedraw();
}
