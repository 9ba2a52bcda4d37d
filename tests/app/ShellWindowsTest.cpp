/*
 * Tests the start-up window and the About window through their singletons and the shell's progress
 * helpers. Each launch test destroys the window first and last, so every test builds a fresh one
 * and leaves none behind. The launch tests count paint events with a filter installed only after
 * the first show has been painted, so that only the paints a call causes are seen. The About tests
 * swap in fresh preferences, point the update check at a local server or at a closed port, and
 * restore the network hook, the update address and the preferences afterwards.
 */
#include "app/AboutWndw.h"
#include "app/LaunchWndw.h"
#include "app/ShellHosts.h"
#include "core/ConstantTables.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/AppVersion.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/UpdateCheck.h"
#include "support/PaintCounting.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/ProgressWheel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

TEST(LaunchWindow, IsBuiltHiddenWithItsControls)
{
    // Destroying first makes Instance() build the window anew instead of reusing one another test
    // left.
    LaunchWndw::DestroyInstance();
    EXPECT_FALSE(LaunchWndw::ExistsAndVisible());
    LaunchWndw *launch = LaunchWndw::Instance();
    EXPECT_FALSE(launch->isVisible());
    EXPECT_EQ(launch->windowTitle(), "Tarsel");
    EXPECT_EQ(launch->size(), QSize(500, 225));
    // Equal minimum and maximum sizes keep the window at 500 by 225.
    EXPECT_EQ(launch->minimumSize(), launch->maximumSize()); // not resizable
    EXPECT_FALSE(launch->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(launch->Message()->text(), "Loading");
    EXPECT_EQ(launch->Message()->geometry(), QRect(32, 115, 436, 24));
    EXPECT_TRUE(launch->FilePath()->text().isEmpty());
    EXPECT_TRUE(launch->FilePath()->wordWrap());
    EXPECT_FALSE(launch->StaticText1()->text().isEmpty());
    // isVisibleTo(launch) asks whether the wheel would show with the window, so it holds even
    // while the window itself is hidden.
    EXPECT_FALSE(launch->ProgressWheel1()->isVisibleTo(launch));
    EXPECT_FALSE(launch->ProgressBar1()->isVisibleTo(launch));
    EXPECT_EQ(launch->ProgressBar1()->maximum(), 100);
    EXPECT_EQ(launch->LaunchTimer()->interval(), 250);
    EXPECT_TRUE(launch->LaunchTimer()->isActive());
    // The user cannot close it.
    launch->show();
    // close() returns false when the window turns the close down, and the window stays on screen.
    EXPECT_FALSE(launch->close());
    EXPECT_TRUE(launch->isVisible());
    LaunchWndw::DestroyInstance();
}

// A full redraw paints the window once, at once (the start-up gives the event loop no other
// chance to paint it).
TEST(LaunchWindow, FullRedrawPaintsTheWindowOnce)
{
    LaunchWndw::DestroyInstance();
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->show();
    QCoreApplication::processEvents();
    // The filter goes on after processEvents, so the paints from showing the window are not
    // counted.
    painting::PaintCounter counter;
    launch->installEventFilter(&counter);
    launch->Message()->setText(QStringLiteral("Loading checksums"));
    launch->FullRedraw();
    // The paint must happen inside FullRedraw itself: no events are processed between the call and
    // the check.
    EXPECT_EQ(counter.paints, 1);
    launch->removeEventFilter(&counter);
    LaunchWndw::DestroyInstance();
}

// The beam-data scan names every file in the label, but the window is redrawn for them at most
// once every 50 ms: the first path at once, then the newest one once 50 ms have passed.
TEST(LaunchWindow, FilePathIsRedrawnAtMostEveryFiftyMilliseconds)
{
    LaunchWndw::DestroyInstance();
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->show();
    QCoreApplication::processEvents();
    painting::PaintCounter counter;
    launch->installEventFilter(&counter);
    qint64 now = 1000;
    // The clock is the lambda, which reads `now`, so each case sets the time in milliseconds by
    // hand.
    LaunchBeamDataProgress progress([&now]() { return now; });
    // Traced: 1000 is the first path and is painted; 1010 and 1049 come 10 and 49 ms after it and
    // are not; 1050 is 50 ms after 1000 and is painted; 1120 is 70 ms after 1050 and is painted;
    // 1130 is only 10 ms later and is not.
    const struct
    {
        qint64 at; // ms
        const char *path;
        bool redrawn;
    } cases[] = {
        {1000, "Unit 1/Photon 6 MV.txt", true}, {1010, "Unit 1/Photon 10 MV.txt", false},
        {1049, "Unit 1/Electron.txt", false},   {1050, "Unit 2/Photon 6 MV.txt", true},
        {1120, "Unit 2/Wedges.txt", true},      {1130, "Unit 2/Cones.txt", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        now = c.at;
        const int before = counter.paints;
        progress.ShowFilePath(QString::fromLatin1(c.path));
        // The label takes every path, even one that is not redrawn, so the next redraw shows the
        // newest.
        EXPECT_EQ(launch->FilePath()->text(), QString::fromLatin1(c.path));
        EXPECT_EQ(counter.paints > before, c.redrawn);
    }
    launch->removeEventFilter(&counter);
    LaunchWndw::DestroyInstance();
}

// The beam-data scan's count moves the launch window's bar, which is painted with the window's
// next redraw rather than at once for each file; a count the bar already shows marks nothing.
TEST(LaunchWindow, BarValueIsPaintedWithTheNextRedraw)
{
    LaunchWndw::DestroyInstance();
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->show();
    // The bar is shown before processEvents, so the paint from its first appearance is done before
    // counting starts.
    ShellProgressIndicators indicators([]() -> QWidget * { return nullptr; });
    indicators.SetLaunchBarVisible(true);
    QCoreApplication::processEvents();
    QProgressBar *bar = launch->ProgressBar1();
    painting::PaintCounter counter;
    bar->installEventFilter(&counter);
    const struct
    {
        int32_t value;
        int shown;
        bool marked;
    } cases[] = {
        {5, 5, true}, {6, 6, true}, {6, 6, false}, {250, 100, true}, {300, 100, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        counter.paints = 0;
        indicators.SetLaunchBarValue(c.value);
        EXPECT_EQ(bar->value(), c.shown);
        // Setting the value paints nothing at once; the paint waits for UpdateWindow.
        EXPECT_EQ(counter.paints, 0);
        launch->UpdateWindow();
        EXPECT_EQ(counter.paints, c.marked ? 1 : 0);
    }
    bar->removeEventFilter(&counter);
    LaunchWndw::DestroyInstance();
}

namespace {

class AboutWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's preferences are a fresh, initialised object, so the shared ones are untouched
        // and come back in TearDown.
        savedPrefs = gPrefs;
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gPrefs->updatesTimeout = 2;
    }
    void TearDown() override
    {
        // Deleting the singleton, made here if the test made none, gives the next test a new
        // window. Clearing the network hook and the update address returns both to their defaults.
        delete AboutWndw::Instance();
        SetNetworkAvailableTest(nullptr);
        SetUpdateBaseUrl(QString());
        gPrefs = savedPrefs;
    }
    ScriptedAnswerer::Scope answers;
    std::shared_ptr<PrefsClass> savedPrefs;
};

// A server on 127.0.0.1 that answers every request with `body`.
struct OneAnswerServer
{
    explicit OneAnswerServer(const QByteArray &body)
    {
        // Listening without a port takes any free one, which Url() reports.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, body]() {
            QTcpSocket *socket = server.nextPendingConnection();
            // The reply goes out at the first data of a request, whatever it holds, with a
            // Content-Length equal to the body's size, and the connection is closed after it.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body]() {
                socket->readAll();
                socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
    }
    QString Url() const { return "http://127.0.0.1:" + QString::number(server.serverPort()); }
    QTcpServer server;
};

} // namespace

TEST_F(AboutWindow, OpensWithTheVersionAndEmptyFields)
{
    AboutWndw *about = AboutWndw::Instance();
    EXPECT_EQ(about->windowTitle(), "About Tarsel");
    EXPECT_EQ(about->Version()->text(), "Version " + gVersion);
    EXPECT_TRUE(about->fileName.isEmpty());
    EXPECT_TRUE(about->pathName.isEmpty());
    EXPECT_EQ(about->URLBtn3()->text(), "Check for updates");
    EXPECT_FALSE(about->ProgressWheel1()->isVisibleTo(about));
}

// The version and the credits are read on the plain part of the backdrop: each label holds its
// whole text, every credit on a line of its own, and no label lies on the banner or its line.
TEST_F(AboutWindow, VersionAndCreditsFitOnThePlainBackdrop)
{
    const QImage backdrop(
        QStringLiteral(TARSEL_FIXTURES_DIR "/../../data/Resources/VekBkg500x225.png"));
    ASSERT_EQ(backdrop.size(), QSize(500, 225));
    // The bottom-right pixel is taken as the plain colour of the backdrop.
    const QRgb plain = backdrop.pixel(499, 224);
    AboutWndw *about = AboutWndw::Instance();
    for (QLabel *label : {about->Version(), about->StaticText2()}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect area = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        // The bounding rectangle, wrapped to the label's area and alignment, is the room the whole
        // text needs, so the area must contain it.
        const QRect needed =
            metrics.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text());
        EXPECT_TRUE(area.contains(needed)) << needed.height() << " in " << area.height();
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), area.width()) << line.toStdString();
        const QRect onWindow = label->geometry();
        ASSERT_TRUE(backdrop.rect().contains(onWindow));
        int covered = 0;
        // Every pixel under the label that differs from the plain colour counts, and the count
        // must be zero.
        for (int y = onWindow.top(); y <= onWindow.bottom(); ++y)
            for (int x = onWindow.left(); x <= onWindow.right(); ++x)
                covered += backdrop.pixel(x, y) != plain;
        EXPECT_EQ(covered, 0);
    }
}

TEST_F(AboutWindow, CheckOutcomesEachEndInOneMessage)
{
    // The body is tab-separated: a version number, a file name and a path. 999 is above the
    // current version, and the file name becomes about->fileName.
    OneAnswerServer newer("999\tTarsel-9.9.9.zip\t/downloads/\n");
    struct Case
    {
        const char *label;
        std::function<void()> arrange;
        QString message;
        MessageIcon icon;
        QString fileName;
    };
    QTcpServer closed;
    // Listening and then closing leaves a port with nobody on it, so the request there fails,
    // which is the "no answer" case.
    closed.listen(QHostAddress::LocalHost);
    const QString closedUrl = "http://127.0.0.1:" + QString::number(closed.serverPort());
    closed.close();
    const Case cases[] = {
        {"no network", []() { SetNetworkAvailableTest([]() { return false; }); },
         "This application has detected an error while trying to connect to the world wide web. "
         "Please check your settings and try again.",
         MessageIcon::Note, ""},
        {"newer",
         [&]() {
             SetNetworkAvailableTest([]() { return true; });
             SetUpdateBaseUrl(newer.Url());
         },
         "A newer version (999) of this application is available for download", MessageIcon::Stop,
         "Tarsel-9.9.9.zip"},
        {"no answer",
         [&]() {
             SetNetworkAvailableTest([]() { return true; });
             SetUpdateBaseUrl(closedUrl);
         },
         "Could not check for updates", MessageIcon::Caution, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Clearing the messages lets each case count only its own.
        answers->messages.clear();
        c.arrange();
        AboutWndw *about = AboutWndw::Instance();
        about->CheckVersion();
        // Each outcome shows exactly one message, and the wheel is hidden again once the check
        // ends.
        ASSERT_EQ(answers->messages.size(), 1u);
        EXPECT_EQ(answers->messages[0].text, c.message);
        EXPECT_EQ(answers->messages[0].icon, c.icon);
        EXPECT_EQ(about->fileName, c.fileName);
        EXPECT_FALSE(about->ProgressWheel1()->isVisibleTo(about));
    }
}

TEST_F(AboutWindow, SameVersionIsUpToDate)
{
    const AppVersion v = CurrentAppVersion();
    // The version is written as major times 100 plus minor times 10 plus bug fix, so 1.2.3 gives
    // 123, matching the current version.
    OneAnswerServer server(QByteArray::number(v.major * 100 + v.minor * 10 + v.bugFix) +
                           "\tx.zip\t/p/\n");
    SetNetworkAvailableTest([]() { return true; });
    SetUpdateBaseUrl(server.Url());
    AboutWndw::Instance()->CheckVersion();
    EXPECT_EQ(answers->Texts(), QStringList{"Your version is up-to-date"});
    // The third field of the answer becomes pathName.
    EXPECT_EQ(AboutWndw::Instance()->pathName, "/p/");
}
