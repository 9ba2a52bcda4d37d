#pragma once

// One FTP request to the planning server: fetch some files of one server folder, or list one
// server folder. The session runs on the main thread's event loop through libcurl's multi
// interface, driven by a short timer of the event loop (never a thread, never a blocking wait), and
// logs in once for all its files.
//
// A fetch streams each file, as it arrives, into a staging folder inside the local folder (no
// file is held in memory), and only when every file has arrived moves the whole set into the
// local folder under the last component of each name; a failure or Stop while fetching, writing
// (full disk, a name the disk refuses) or moving leaves every older copy as it was. The password
// goes to libcurl as the log-in secret only: never into the address, and the reports show the
// password command as "PASS" alone.
//
// Reports: status (a step), response (a command sent or a reply received), progress (bytes of
// the current file), then exactly one of succeeded ("File Transfer Complete." or "The file list
// has been transferred.") or failed (what went wrong, with the server's last answer). Delete a
// session with deleteLater(), or at once from outside its reports (it then ends without a final
// report, nothing written); never from inside one of its own reports.

#include "planimport/FtpListing.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class QFile;
class QTemporaryDir;

class FtpSession : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Running, Succeeded, Failed };

    // Success texts of a fetch and of a listing.
    static const QString kFilesDone;
    static const QString kListDone;
    // The time-out, seconds of silence or of a slower trickle, used when the preference holds 0
    // or less.
    static constexpr int32_t kDefaultTimeoutSeconds = 15;
    // A transfer slower than this for the whole time-out has failed: a planning file of a few
    // hundred kilobytes then takes minutes, on a link that moves megabytes a second. Bytes per
    // second.
    static constexpr long kMinimumBytesPerSecond = 1024;
    // A planning file larger than this is not a plan (the reader refuses it too), and a folder
    // listing larger than this no planning server gives; the transfer stops rather than hold it
    // in memory. Bytes.
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;
    // How often the event loop lets libcurl move the transfer on, ms.
    static constexpr int kDriveMs = 10;

    explicit FtpSession(QObject *parent = nullptr);
    ~FtpSession() override;

    // The host ("host[:port]", checked when the request starts), the account and its password.
    void SetLoginInfo(const QString &address, const QString &user, const QString &password);
    // The server folder; relative to the account's log-in folder unless it starts with "/".
    void SetServerDirectoryPathName(const QString &folder);
    // The local folder the fetched files are written into; it must exist.
    void SetLocalDirectoryPathName(const QString &path);
    void AddFileName(const QString &name);
    // Seconds without a byte from the server before the request fails; 0 or less gives
    // kDefaultTimeoutSeconds, so a request never waits for ever.
    void SetTimeoutSeconds(int32_t seconds);

    // Start the request and return at once. A request that cannot start (no address, a name
    // that cannot be sent, no local folder, no file named) still ends with one failed report,
    // delivered from the event loop.
    void StartGetFile();
    void StartGetDirList();
    // Ends a running request with the report "Stopped."; nothing is written.
    void Stop();

    State GetState() const { return m_state; }
    // The listing as received, and its entries.
    QByteArray DirectoryFileList() const { return m_listing; }
    std::vector<FtpListEntry> DirectoryEntries() const { return ParseDirList(m_listing); }
    // The file being fetched (or the folder being listed) and its bytes so far.
    QString CurrentName() const;
    qint64 CurrentBytes() const { return m_currentBytes; }
    // The text of the final report; empty while running.
    QString ResultText() const { return m_result; }
    // True when a failed fetch changed a file of the local folder: only when the old set could
    // not be put back after a failed move (the report then names what was left where).
    bool LocalFilesChanged() const { return m_localChanged; }

signals:
    void status(const QString &text);
    void response(const QString &text);
    void progress(qint64 bytes);
    void succeeded(const QString &text);
    void failed(const QString &text);

private:
    void Start(bool listing);
    bool StartTransfer(int index);
    void Fail(const QString &text);
    void Finish();
    void Cleanup();
    void TimerFired();
    void CheckDone();
    void FinishStop();
    void ReportDebug(int type, const QByteArray &data);
    bool OpenStagedFile(int index);
    bool CloseStagedFile();
    bool MoveStagedFilesIn(QString &error);

    friend struct FtpCurlGlue;

    QString m_address;
    QString m_user;
    QString m_password;
    QString m_serverFolder;
    QString m_localFolder;
    QStringList m_files;
    int32_t m_timeoutSeconds = kDefaultTimeoutSeconds;

    State m_state = State::Idle;
    bool m_listingRequest = false;
    QString m_host;
    int m_index = -1;                         // file being fetched
    std::unique_ptr<QTemporaryDir> m_staging; // the fetched files until all have arrived
    std::unique_ptr<QFile> m_file;            // the file being written into m_staging
    QString m_writeError;                     // why the last write to disk failed
    bool m_localChanged = false;
    QByteArray m_listing;
    qint64 m_currentBytes = 0;
    qint64 m_reportedBytes = 0;
    bool m_tooLarge = false;
    QString m_lastReply;
    QString m_result;
    char m_errorBuffer[256] = {};

    void *m_multi = nullptr;
    void *m_easy = nullptr;
    QTimer m_curlTimer;
};
