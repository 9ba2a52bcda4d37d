#include "app/AboutWndw.h"
#include "app/LaunchWndw.h"
#include "app/ShellHosts.h"
#include "core/ConstantTables.h"
#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/AppVersion.h"
#include "platform/Locations.h"
#include "platform/ScriptedAnswerer.h"
#include "settings/UpdateCheck.h"
#include "ui/commands/VekFileTypes.h"
#include "ui/kit/BevelButton.h"
#include "ui/kit/Pictures.h"
#include "ui/kit/ProgressBarWndw.h"
#include "ui/kit/ProgressWheel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Points "beside the application" at an empty temporary folder and forgets cached pictures.
class BesideSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(beside.isValid());
        saved = BesideApplicationFolder();
        SetBesideApplicationFolder(beside.path());
        ForgetPictures();
    }
    void TearDown() override
    {
        ForgetPictures();
        SetBesideApplicationFolder(saved);
    }
    QString Resource(const QString &name) const
    {
        QDir().mkpath(beside.filePath("Resources"));
        return QDir(beside.filePath("Resources")).filePath(name);
    }
    QTemporaryDir beside;
    QString saved;
};

} // namespace

using Pictures = BesideSandbox;

TEST_F(Pictures, LoadedOnceAndSharedAfterwards)
{
    QImage image(500, 225, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(Resource("VekBkg500x225.png")));

    const auto first = VekBkg500x225();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(500, 225));
    // Replacing the file during the run changes nothing: the same object comes back.
    QFile::remove(Resource("VekBkg500x225.png"));
    EXPECT_EQ(VekBkg500x225(), first);
}

TEST_F(Pictures, MissingOrUnreadableFileGivesNothingAndIsTriedAgain)
{
    EXPECT_FALSE(VekLogo32x32()); // no resources folder
    QFile junk(Resource("VekLogo32x32.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_FALSE(VekLogo32x32());
    QImage logo(32, 32, QImage::Format_ARGB32);
    logo.fill(Qt::red);
    QFile::remove(Resource("VekLogo32x32.png"));
    ASSERT_TRUE(logo.save(Resource("VekLogo32x32.png")));
    ASSERT_TRUE(VekLogo32x32());
    EXPECT_EQ(VekLogo32x32()->size(), QSize(32, 32));
    EXPECT_FALSE(VekResultBkg172x56());
}

TEST(ShippedPictures, HaveTheSizesTheirNamesCarry)
{
    const QDir resources(QStringLiteral(TARSEL_FIXTURES_DIR "/../../data/Resources"));
    const struct
    {
        const char *file;
        QSize size;
    } cases[] = {{"VekBkg500x225.png", {500, 225}},
                 {"VekResultBkg172x56.png", {172, 56}},
                 {"VekLogo32x32.png", {32, 32}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(QImage(resources.filePath(c.file)).size(), c.size);
    }
}

TEST(LaunchWindow, IsBuiltHiddenWithItsControls)
{
    LaunchWndw::DestroyInstance();
    EXPECT_FALSE(LaunchWndw::ExistsAndVisible());
    LaunchWndw *launch = LaunchWndw::Instance();
    EXPECT_FALSE(launch->isVisible());
    EXPECT_EQ(launch->windowTitle(), "Tarsel");
    EXPECT_EQ(launch->size(), QSize(500, 225));
    EXPECT_EQ(launch->minimumSize(), launch->maximumSize()); // not resizable
    EXPECT_FALSE(launch->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(launch->Message()->text(), "Loading");
    EXPECT_EQ(launch->Message()->geometry(), QRect(32, 115, 436, 24));
    EXPECT_TRUE(launch->FilePath()->text().isEmpty());
    EXPECT_TRUE(launch->FilePath()->wordWrap());
    EXPECT_FALSE(launch->StaticText1()->text().isEmpty());
    EXPECT_FALSE(launch->ProgressWheel1()->isVisibleTo(launch));
    EXPECT_FALSE(launch->ProgressBar1()->isVisibleTo(launch));
    EXPECT_EQ(launch->ProgressBar1()->maximum(), 100);
    EXPECT_EQ(launch->LaunchTimer()->interval(), 250);
    EXPECT_TRUE(launch->LaunchTimer()->isActive());
    // The user cannot close it.
    launch->show();
    EXPECT_FALSE(launch->close());
    EXPECT_TRUE(launch->isVisible());
    LaunchWndw::DestroyInstance();
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A full redraw paints the window once, at once (the start-up gives the event loop no other
// chance to paint it).
TEST(LaunchWindow, FullRedrawPaintsTheWindowOnce)
{
    LaunchWndw::DestroyInstance();
    LaunchWndw *launch = LaunchWndw::Instance();
    launch->show();
    QCoreApplication::processEvents();
    PaintCounter counter;
    launch->installEventFilter(&counter);
    launch->Message()->setText(QStringLiteral("Loading checksums"));
    launch->FullRedraw();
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
    PaintCounter counter;
    launch->installEventFilter(&counter);
    qint64 now = 1000;
    LaunchBeamDataProgress progress([&now]() { return now; });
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
        EXPECT_EQ(launch->FilePath()->text(), QString::fromLatin1(c.path));
        EXPECT_EQ(counter.paints > before, c.redrawn);
    }
    launch->removeEventFilter(&counter);
    LaunchWndw::DestroyInstance();
}

TEST(ProgressWindow, CreatedHiddenAndReused)
{
    ProgressBarWndw *window = ProgressBarWndw::Instance();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tarsel Progress");
    EXPECT_EQ(window->size(), QSize(340, 113));
    EXPECT_TRUE(window->Message()->text().isEmpty());
    EXPECT_FALSE(window->Comment()->isVisibleTo(window));
    EXPECT_EQ(window->ProgressBar1()->value(), 0);
    EXPECT_EQ(window->ProgressBar1()->maximum(), 100);
    EXPECT_EQ(window->ProgressBar1()->geometry(), QRect(70, 73, 200, 20));
    EXPECT_EQ(ProgressBarWndw::Instance(), window);
}

namespace {

class AboutWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedPrefs = gPrefs;
        gPrefs = std::make_shared<PrefsClass>();
        gPrefs->Init();
        gPrefs->updatesTimeout = 2;
    }
    void TearDown() override
    {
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
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, body]() {
            QTcpSocket *socket = server.nextPendingConnection();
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
    const QRgb plain = backdrop.pixel(499, 224);
    AboutWndw *about = AboutWndw::Instance();
    for (QLabel *label : {about->Version(), about->StaticText2()}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect area = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const QRect needed =
            metrics.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text());
        EXPECT_TRUE(area.contains(needed)) << needed.height() << " in " << area.height();
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            EXPECT_LE(metrics.horizontalAdvance(line), area.width()) << line.toStdString();
        const QRect onWindow = label->geometry();
        ASSERT_TRUE(backdrop.rect().contains(onWindow));
        int covered = 0;
        for (int y = onWindow.top(); y <= onWindow.bottom(); ++y)
            for (int x = onWindow.left(); x <= onWindow.right(); ++x)
                covered += backdrop.pixel(x, y) != plain;
        EXPECT_EQ(covered, 0);
    }
}

TEST_F(AboutWindow, CheckOutcomesEachEndInOneMessage)
{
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
        answers->messages.clear();
        c.arrange();
        AboutWndw *about = AboutWndw::Instance();
        about->CheckVersion();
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
    OneAnswerServer server(QByteArray::number(v.major * 100 + v.minor * 10 + v.bugFix) +
                           "\tx.zip\t/p/\n");
    SetNetworkAvailableTest([]() { return true; });
    SetUpdateBaseUrl(server.Url());
    AboutWndw::Instance()->CheckVersion();
    EXPECT_EQ(answers->Texts(), QStringList{"Your version is up-to-date"});
    EXPECT_EQ(AboutWndw::Instance()->pathName, "/p/");
}

TEST(FileTypes, FourTypesWithTheirExtensions)
{
    VekFileTypes::Init();
    const QList<FileType> all = VekFileTypes::All();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].name, "text/plain");
    EXPECT_EQ(all[3].name, "text/patient");
    EXPECT_EQ(VekFileTypes::BLOCK().DialogFilter(), "text/block (*.blk *.blok *.block)");
    EXPECT_EQ(VekFileTypes::MLC().DialogFilter(), "text/mlc (*.mlc)");
    for (const FileType &type : all) {
        EXPECT_EQ(type.macType, "TEXT");
        EXPECT_EQ(type.macCreator, all[0].macCreator);
    }
    const struct
    {
        const char *path;
        bool block, mlc, text;
    } cases[] = {{"a/b/Unknown.blk", true, false, false}, {"x.BLOK", true, false, false},
                 {"x.block", true, false, false},         {"leaves.mlc", false, true, false},
                 {"beam.txt", false, false, true},        {"beam.text", false, false, true},
                 {"noext", false, false, false},          {"x.blk.bak", false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(VekFileTypes::BLOCK().Matches(c.path), c.block);
        EXPECT_EQ(VekFileTypes::MLC().Matches(c.path), c.mlc);
        EXPECT_EQ(all[0].Matches(c.path), c.text);
    }
}
