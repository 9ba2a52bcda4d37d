#include "planimport/FtpSession.h"

#include "planimport/FtpAddress.h"
#include "platform/AtomicFile.h"
#include "platform/FileLimits.h"
#include "platform/Locations.h"
#include "platform/QuotedInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <curl/curl.h>

const QString FtpSession::kFilesDone = QStringLiteral("File Transfer Complete.");
const QString FtpSession::kListDone = QStringLiteral("The file list has been transferred.");

namespace {

void InitCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

CURLM *Multi(void *p)
{
    return static_cast<CURLM *>(p);
}

CURL *Easy(void *p)
{
    return static_cast<CURL *>(p);
}

} // namespace

// The C callbacks of libcurl, with libcurl's own parameter types, handing over to the session.
struct FtpCurlGlue
{
    static size_t Write(char *data, size_t size, size_t count, void *self)
    {
        auto *session = static_cast<FtpSession *>(self);
        const size_t bytes = size * count;
        if (session->m_currentBytes + qint64(bytes) > FtpSession::kMaxFileBytes) {
            session->m_tooLarge = true;
            return 0; // libcurl ends the transfer with a write error
        }
        if (session->m_listingRequest) {
            session->m_listing.append(data, qsizetype(bytes));
            session->m_currentBytes = session->m_listing.size();
            return bytes;
        }
        // Straight to the disk: a plan folder of many large files never sits in memory, and a
        // full disk is found at the write that hits it.
        QFile *file = session->m_file.get();
        if (!file) {
            session->m_writeError = QStringLiteral("not open");
            return 0;
        }
        // A disk that fills up part-way through a write takes some of the bytes and reports no
        // error; only the next write meets the refusal and its reason ("No space left on
        // device"), so the rest is written until it is all taken or refused.
        qint64 written = 0;
        while (written < qint64(bytes)) {
            const qint64 now = file->write(data + written, qint64(bytes) - written);
            if (now <= 0)
                break;
            written += now;
        }
        if (written != qint64(bytes)) {
            session->m_writeError = file->error() != QFileDevice::NoError
                                        ? file->errorString()
                                        : QStringLiteral("the disk took only part of the data");
            return 0;
        }
        session->m_currentBytes += qint64(bytes);
        return bytes;
    }

    static int Debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        static_cast<FtpSession *>(self)->ReportDebug(int(type), QByteArray(data, qsizetype(size)));
        return 0;
    }

    static int Progress(void *self, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
    {
        auto *session = static_cast<FtpSession *>(self);
        static_cast<void>(now);
        // libcurl asks many times a second; a report goes out only when bytes have arrived.
        if (session->m_currentBytes != session->m_reportedBytes) {
            session->m_reportedBytes = session->m_currentBytes;
            emit session->progress(session->m_currentBytes);
        }
        return 0;
    }
};

FtpSession::FtpSession(QObject *parent) : QObject(parent)
{
    InitCurlOnce();
    // libcurl is driven from the event loop: each tick lets it do whatever its sockets allow,
    // without blocking, so a socket event can never be missed.
    m_curlTimer.setSingleShot(false);
    m_curlTimer.setInterval(kDriveMs);
    connect(&m_curlTimer, &QTimer::timeout, this, &FtpSession::TimerFired);
}

FtpSession::~FtpSession()
{
    Cleanup();
}

void FtpSession::SetLoginInfo(const QString &address, const QString &user, const QString &password)
{
    m_address = address;
    m_user = user;
    m_password = password;
}

void FtpSession::SetServerDirectoryPathName(const QString &folder)
{
    m_serverFolder = folder;
}

void FtpSession::SetLocalDirectoryPathName(const QString &path)
{
    m_localFolder = path;
}

void FtpSession::AddFileName(const QString &name)
{
    m_files << name;
}

void FtpSession::SetTimeoutSeconds(int32_t seconds)
{
    m_timeoutSeconds = seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

void FtpSession::StartGetFile()
{
    Start(false);
}

void FtpSession::StartGetDirList()
{
    Start(true);
}

QString FtpSession::CurrentName() const
{
    if (m_listingRequest || m_index < 0 || m_index >= m_files.size())
        return m_serverFolder;
    return m_files.at(m_index);
}

void FtpSession::Start(bool listing)
{
    if (m_state != State::Idle)
        return;
    m_state = State::Running;
    m_listingRequest = listing;
    QString error;
    const auto host = ParseFtpHost(m_address, error);
    if (!host) {
        Fail(error);
        return;
    }
    m_host = *host;
    if (!listing) {
        if (m_files.isEmpty()) {
            Fail(QStringLiteral("No file was named for the transfer."));
            return;
        }
        const QFileInfo local(m_localFolder);
        if (!local.isDir()) {
            Fail(
                QStringLiteral("The destination folder \"%1\" does not exist.").arg(m_localFolder));
            return;
        }
        // Every name is checked before anything is sent: a name whose last component is not the
        // whole name would be written somewhere other than where the server keeps it.
        for (const QString &name : std::as_const(m_files)) {
            if (ResolveInsideFolder(m_localFolder, name).isEmpty() || name.contains(u'/') ||
                name.contains(u'\\') || !BuildFtpUrl(m_host, m_serverFolder, name, error)) {
                Fail(error.isEmpty() ? QStringLiteral("The file name \"%1\" cannot be used.")
                                           .arg(QuoteInput(name))
                                     : error);
                return;
            }
        }
        // A name asked for twice is fetched once.
        m_files.removeDuplicates();
        // Inside the local folder, so that moving the set in is a rename on one disk.
        m_staging = std::make_unique<QTemporaryDir>(
            QDir(m_localFolder).filePath(QStringLiteral(".tarsel-fetch-XXXXXX")));
        if (!m_staging->isValid()) {
            Fail(QStringLiteral("No staging folder could be made in \"%1\": %2")
                     .arg(m_localFolder, m_staging->errorString()));
            return;
        }
    } else if (!BuildFtpUrl(m_host, m_serverFolder, QString(), error)) {
        Fail(error);
        return;
    }

    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy) {
        Fail(QStringLiteral("The FTP client could not be started."));
        return;
    }

    CURL *easy = Easy(m_easy);
    const QByteArray user = m_user.toLatin1();
    const QByteArray password = m_password.toLatin1();
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    // The default server folder climbs out of the log-in folder ("../../"); libcurl would
    // otherwise squash those segments.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    // Binary transfers keep the bytes as the server holds them; they are read as Latin-1.
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
    const long timeout = long(m_timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Silence or a trickle, not total duration: a transfer that stays below the minimum rate
    // for `timeout` seconds fails. A server that sends a byte now and then is never silent, and
    // would hold the progress window until the user stopped it.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kMinimumBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &FtpCurlGlue::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &FtpCurlGlue::Debug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &FtpCurlGlue::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer);

    emit status(QStringLiteral("Connecting to %1").arg(m_host));
    if (StartTransfer(0))
        m_curlTimer.start();
}

bool FtpSession::StartTransfer(int index)
{
    QString error;
    const auto url = BuildFtpUrl(m_host, m_serverFolder,
                                 m_listingRequest ? QString() : m_files.at(index), error);
    if (!url) {
        Fail(error);
        return false;
    }
    m_index = index;
    m_currentBytes = 0;
    m_reportedBytes = 0;
    m_errorBuffer[0] = '\0';
    if (!m_listingRequest && !OpenStagedFile(index))
        return false;
    emit status(m_listingRequest ? QStringLiteral("Listing %1").arg(m_serverFolder)
                                 : QStringLiteral("Fetching %1").arg(m_files.at(index)));
    CURL *easy = Easy(m_easy);
    // libcurl copies the address.
    curl_easy_setopt(easy, CURLOPT_URL, url->constData());
    if (curl_multi_add_handle(Multi(m_multi), easy) != CURLM_OK) {
        Fail(QStringLiteral("The FTP client could not start the transfer."));
        return false;
    }
    return true;
}

void FtpSession::TimerFired()
{
    if (m_state != State::Running || !m_multi)
        return;
    int running = 0;
    curl_multi_perform(Multi(m_multi), &running);
    CheckDone();
}

void FtpSession::CheckDone()
{
    int left = 0;
    while (m_state == State::Running && m_multi) {
        CURLMsg *message = curl_multi_info_read(Multi(m_multi), &left);
        if (!message)
            break;
        if (message->msg != CURLMSG_DONE)
            continue;
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(Multi(m_multi), Easy(m_easy));
        if (code != CURLE_OK) {
            QString text;
            if (m_tooLarge && m_listingRequest)
                text = QStringLiteral("The listing of \"%1\" is larger than %2 MiB, larger than "
                                      "the listing of a planning-server folder can be.")
                           .arg(QuoteInput(CurrentName()))
                           .arg(kMaxFileBytes >> 20);
            else if (m_tooLarge)
                text = QStringLiteral("\"%1\" is larger than a planning file can be.")
                           .arg(QuoteInput(CurrentName()));
            else if (!m_writeError.isEmpty())
                text = QStringLiteral("\"%1\" could not be written to the disk: %2. No local "
                                      "file was changed.")
                           .arg(ResolveInsideFolder(m_localFolder, CurrentName()), m_writeError);
            else
                text = QStringLiteral("The transfer of \"%1\" failed: %2")
                           .arg(QuoteInput(CurrentName()),
                                m_errorBuffer[0] ? QString::fromLatin1(m_errorBuffer)
                                                 : QString::fromLatin1(curl_easy_strerror(code)));
            if (!m_lastReply.isEmpty() && m_writeError.isEmpty())
                text +=
                    QStringLiteral("\nThe server's last answer: %1").arg(QuoteInput(m_lastReply));
            Fail(text);
            return;
        }
        if (!m_listingRequest && !CloseStagedFile()) {
            Fail(QStringLiteral("\"%1\" could not be written to the disk: %2. No local file was "
                                "changed.")
                     .arg(ResolveInsideFolder(m_localFolder, CurrentName()), m_writeError));
            return;
        }
        if (!m_listingRequest && m_index + 1 < m_files.size()) {
            StartTransfer(m_index + 1);
            continue;
        }
        Finish();
        return;
    }
}

void FtpSession::Finish()
{
    if (!m_listingRequest) {
        // Every file has arrived; only now does any old copy get replaced.
        QString error;
        if (!MoveStagedFilesIn(error)) {
            Fail(error);
            return;
        }
    }
    Cleanup();
    m_state = State::Succeeded;
    m_result = m_listingRequest ? kListDone : kFilesDone;
    emit succeeded(m_result);
}

bool FtpSession::OpenStagedFile(int index)
{
    m_file.reset();
    m_writeError.clear();
    const QString path = ResolveInsideFolder(m_staging->path(), m_files.at(index));
    auto file = std::make_unique<QFile>(path);
    // Unbuffered, so a full disk or a refused name shows at the write that meets it.
    if (path.isEmpty() ||
        !file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        Fail(QStringLiteral("\"%1\" could not be written to the disk: %2. No local file was "
                            "changed.")
                 .arg(ResolveInsideFolder(m_localFolder, m_files.at(index)),
                      path.isEmpty() ? QStringLiteral("the name cannot be used")
                                     : file->errorString()));
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool FtpSession::CloseStagedFile()
{
    if (!m_file)
        return false;
    const bool flushed = m_file->flush();
    m_file->close();
    if (!flushed || m_file->error() != QFileDevice::NoError) {
        m_writeError = m_file->errorString();
        return false;
    }
    m_file.reset();
    return true;
}

bool FtpSession::MoveStagedFilesIn(QString &error)
{
    const QString kept = QStringLiteral(" No local file was changed.");
    // A folder, a named pipe or a device standing where a file goes is never moved or removed:
    // the user put it there. It is named for what it is. A link is replaced, never followed.
    for (const QString &name : std::as_const(m_files)) {
        const QString target = ResolveInsideFolder(m_localFolder, name);
        const QString kind = NonRegularEntryKind(target);
        if (!kind.isEmpty() && kind != QLatin1String("a link")) {
            error = QStringLiteral("\"%1\" is %2, so the fetched file cannot take its place.")
                        .arg(target, kind) +
                    kept;
            return false;
        }
    }
    QTemporaryDir aside(QDir(m_localFolder).filePath(QStringLiteral(".tarsel-old-XXXXXX")));
    if (!aside.isValid()) {
        error = QStringLiteral("No folder for the old copies could be made in \"%1\": %2")
                    .arg(m_localFolder, aside.errorString()) +
                kept;
        return false;
    }
    std::vector<int> movedAside;
    std::vector<int> movedIn;
    // Puts the old set back; answers the files that could not be restored.
    const auto restore = [&]() {
        QStringList lost;
        for (int i : movedIn)
            QFile::remove(ResolveInsideFolder(m_localFolder, m_files.at(i)));
        for (int i : movedAside) {
            const QString target = ResolveInsideFolder(m_localFolder, m_files.at(i));
            if (!QFile::rename(ResolveInsideFolder(aside.path(), m_files.at(i)), target))
                lost << target;
        }
        return lost;
    };
    const auto fail = [&](const QString &what) {
        error = what;
        const QStringList lost = restore();
        if (lost.isEmpty()) {
            error += kept;
            return false;
        }
        m_localChanged = true;
        aside.setAutoRemove(false);
        error += QStringLiteral("\nThe old copies of %1 could not be put back; they are in "
                                "\"%2\".")
                     .arg(lost.join(QStringLiteral(", ")), aside.path());
        return false;
    };
    for (int i = 0; i < m_files.size(); ++i) {
        const QString target = ResolveInsideFolder(m_localFolder, m_files.at(i));
        const QFileInfo info(target);
        if (!info.exists() && !info.isSymLink())
            continue;
        QFile old(target);
        if (!old.rename(ResolveInsideFolder(aside.path(), m_files.at(i))))
            return fail(QStringLiteral("The old copy \"%1\" could not be moved aside: %2")
                            .arg(target, old.errorString()));
        movedAside.push_back(i);
    }
    for (int i = 0; i < m_files.size(); ++i) {
        const QString target = ResolveInsideFolder(m_localFolder, m_files.at(i));
        QFile fetched(ResolveInsideFolder(m_staging->path(), m_files.at(i)));
        if (!fetched.rename(target))
            return fail(QStringLiteral("\"%1\" could not be put in place: %2")
                            .arg(target, fetched.errorString()));
        movedIn.push_back(i);
    }
    return true;
}

void FtpSession::Fail(const QString &text)
{
    Cleanup();
    m_state = State::Failed;
    m_result = text;
    // A request refused before it started still reports from the event loop, so the caller
    // has connected its reports by then.
    QMetaObject::invokeMethod(
        this, [this, text]() { emit failed(text); }, Qt::QueuedConnection);
}

void FtpSession::Stop()
{
    if (m_state != State::Running)
        return;
    // Stop may be pressed while libcurl is calling out; the handles are released from the
    // event loop instead.
    QMetaObject::invokeMethod(this, &FtpSession::FinishStop, Qt::QueuedConnection);
}

void FtpSession::FinishStop()
{
    if (m_state != State::Running)
        return;
    Fail(QStringLiteral("Stopped."));
}

void FtpSession::Cleanup()
{
    m_curlTimer.stop();
    if (m_multi && m_easy)
        curl_multi_remove_handle(Multi(m_multi), Easy(m_easy));
    if (m_easy)
        curl_easy_cleanup(Easy(m_easy));
    if (m_multi)
        curl_multi_cleanup(Multi(m_multi));
    m_easy = nullptr;
    m_multi = nullptr;
    // What was staged goes with the staging folder; the local folder keeps its old set.
    m_file.reset();
    m_staging.reset();
    // The password is needed no longer.
    m_password.fill(u'\0');
    m_password.clear();
}

void FtpSession::ReportDebug(int type, const QByteArray &data)
{
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return;
    const QString text = QString::fromLatin1(data);
    for (QString line :
         text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        if (type == CURLINFO_TEXT) {
            emit status(line);
            continue;
        }
        if (type == CURLINFO_HEADER_OUT &&
            line.startsWith(QStringLiteral("PASS"), Qt::CaseInsensitive))
            line = QStringLiteral("PASS");
        if (type == CURLINFO_HEADER_IN)
            m_lastReply = line;
        emit response(line);
    }
}
