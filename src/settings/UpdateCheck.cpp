/*
 * Checks an update server for a newer version number. Both public checks first call
 * NetworkAvailable, a replaceable test that by default looks for a live non-loopback interface.
 * FetchFromServer then builds the address from the base URL and fetches it through GetText with a
 * clamped time-out. It splits the body into TAB-separated fields and compares field 1 with the
 * running version. The base URL and the network test live in function-local statics that tests may
 * replace.
 */
#include "settings/UpdateCheck.h"

#include "core/PrefsClass.h"
#include "core/SettingsState.h"
#include "platform/MessageGateway.h"
#include "platform/NumberParse.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

const QString kVersionInfoPath = QStringLiteral("/Vek/VersionInfo.txt");
constexpr int32_t kDefaultTimeoutSeconds = 30;
// The deadline timer counts milliseconds in an int: a longer time-out would wrap round to a
// timer that fires at once or never starts. About 24.8 days.
constexpr int32_t kLongestTimeoutSeconds = std::numeric_limits<int>::max() / 1000;
// The version-info file is a line of text; anything larger is not one.
constexpr qint64 kLargestAnswer = 64 * 1024;

QString &BaseUrlOverride()
{
    static QString baseUrl;
    return baseUrl;
}

std::function<bool()> &NetworkTest()
{
    static std::function<bool()> test;
    return test;
}

bool AnyNetworkInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    // Loopback interfaces are skipped, so a machine with only the loopback reports no network.
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

// A synchronous GET that lets the event loop run while it waits. Answers whether a whole 2xx
// answer arrived within the time-out; redirects are not followed, so only the configured
// server is ever asked.
bool GetText(const QUrl &url, int32_t timeoutSeconds, QString &body)
{
    // Manager, loop and timer live on the stack for this one request; the reply is deleted before
    // the manager goes.
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // Aborting ends the reply with an error, which quits the loop; timedOut separates this case
    // from other errors.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // Stops a download as soon as it passes 64 KiB instead of reading it all.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > kLargestAnswer)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(std::chrono::seconds(timeoutSeconds));
    // A reply that is already done has emitted finished before the connection, so the loop would
    // only end at the deadline.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();

    // Without an HTTP status the attribute reads 0, which fails the 2xx test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok =
        !timedOut && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (ok) {
        const QByteArray bytes = reply->readAll();
        // A second guard on the whole body: an oversize answer gives false and an empty body.
        ok = bytes.size() <= kLargestAnswer;
        body = ok ? QString::fromUtf8(bytes) : QString();
    }
    delete reply;
    return ok;
}

// Field n (from 1) of a TAB-separated record; a line end belongs to the field it ends.
QString Field(const QString &text, int n)
{
    // Example: for "120\tA\tB\n", field 1 is "120" and field 3 is "B\n"; a field past the last is
    // empty.
    return text.section(u'\t', n - 1, n - 1);
}

bool BeginsWithNumber(const QString &field)
{
    // Leading spaces or tabs and one plus sign may come before the digit: " +12" passes, while
    // "-5", "x1" and "" fail.
    qsizetype i = 0;
    while (i < field.size() && (field[i] == u' ' || field[i] == u'\t'))
        ++i;
    if (i < field.size() && field[i] == u'+')
        ++i;
    return i < field.size() && field[i] >= u'0' && field[i] <= u'9';
}

} // namespace

QString UpdateBaseUrl()
{
    if (!BaseUrlOverride().isEmpty())
        return BaseUrlOverride();
    return QStringLiteral(TARSEL_UPDATE_BASE_URL);
}

void SetUpdateBaseUrl(const QString &baseUrl)
{
    BaseUrlOverride() = baseUrl;
}

void SetNetworkAvailableTest(std::function<bool()> test)
{
    NetworkTest() = std::move(test);
}

namespace {

bool NetworkAvailable()
{
    return NetworkTest() ? NetworkTest()() : AnyNetworkInterfaceUp();
}

VersionInfo FetchFromServer(int32_t timeoutSeconds)
{
    VersionInfo info;
    // The running version is filled in for every outcome, failures included.
    info.runningVersion = PrefsClass::RunningVersionNumber();
    // A time-out of 0 means the default, never "wait forever".
    const int32_t seconds = timeoutSeconds > 0 ? std::min(timeoutSeconds, kLongestTimeoutSeconds)
                                               : kDefaultTimeoutSeconds;
    QString base = UpdateBaseUrl();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + kVersionInfoPath);

    QString body;
    // An invalid address never reaches the network and counts as Failed, like a refused or
    // timed-out request.
    const bool answered = url.isValid() && GetText(url, seconds, body);
    if (!answered) {
        info.status = VersionCheckStatus::Failed;
        return info;
    }
    info.field1 = Field(body, 1);
    info.field2 = Field(body, 2);
    info.field3 = Field(body, 3);
    // The fields stay filled for Unreadable, and newestVersion stays 0.
    if (!BeginsWithNumber(info.field1)) {
        info.status = VersionCheckStatus::Unreadable;
        return info;
    }
    // Example: if field 1 reads as 125, a running 124 gives Newer and a running 125 gives
    // NotNewer.
    info.newestVersion = ToInt32(Val(info.field1));
    info.status = info.runningVersion < info.newestVersion ? VersionCheckStatus::Newer
                                                           : VersionCheckStatus::NotNewer;
    return info;
}

} // namespace

VersionInfo FetchVersionInfo(int32_t timeoutSeconds)
{
    // Nothing is sent without a network, and NoNetwork keeps this apart from Failed.
    if (!NetworkAvailable()) {
        VersionInfo info;
        info.runningVersion = PrefsClass::RunningVersionNumber();
        info.status = VersionCheckStatus::NoNetwork;
        return info;
    }
    return FetchFromServer(timeoutSeconds);
}

void CheckForVersionUpdate()
{
    // Without a GUI application, such as a console run, the wait cursor is skipped.
    const bool withCursor = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!NetworkAvailable()) {
        ShowMessage(QStringLiteral("Could not check for updates due to an error while trying to "
                                   "connect to the world wide web."));
        return;
    }
    if (withCursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Without preferences the time-out 0 selects the default of 30 seconds.
    const VersionInfo info = FetchFromServer(gPrefs ? gPrefs->updatesTimeout : 0);
    if (withCursor)
        QGuiApplication::restoreOverrideCursor();
    // NotNewer, Failed and Unreadable all end silently here.
    if (info.status != VersionCheckStatus::Newer)
        return;
    // The number is quoted as received, less the line end that usually closes the file.
    QString quoted = info.field1;
    while (quoted.endsWith(u'\n') || quoted.endsWith(u'\r'))
        quoted.chop(1);
    ShowMessage(QStringLiteral("A newer version (") + quoted +
                    QStringLiteral(") of this application is available for download."),
                QStringLiteral("Please download it from the Tarsel web site."), MessageIcon::Stop);
}
