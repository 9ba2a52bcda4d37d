#pragma once

#include "database/DatabaseConnection.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class QSqlDatabase;

// One wait for the database (a statement, a commit, the reading of an answer), watched from the
// moment it is made until Stop or its end. It measures how long the program waited, so a message
// says the time really waited. On a connection to the SQL server it also bounds the wait on the
// program's side: the server cancels a statement itself after the database time-out
// (statement_timeout), but a server process that has stopped running (suspended, hung, its machine
// frozen) answers nothing while its computer's network stack still acknowledges every packet, so
// neither the server's time-out nor the TCP time-outs end the wait. When the wait outlasts the
// connection's time-out and kServerAnswerGraceSeconds, the program's end of the connection is shut
// down: the waiting call returns at once with an error, the connection is unusable, and the caller
// reports the failure like any other. On the local file the wait is only measured (SQLite bounds
// its own wait with its busy time-out).
class StatementWatch
{
public:
    // Time allowed beyond the database time-out for the server's own cancellation to arrive, so
    // a server that is alive answers with its own reason. Seconds.
    static constexpr int kServerAnswerGraceSeconds = 2;

    explicit StatementWatch(const QSqlDatabase &db);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    // Ends the watch; what Wait answers afterwards is final.
    void Stop();
    StatementWait Wait() const;

private:
    QElapsedTimer m_clock;
    qint64 m_waitedMs = -1;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::atomic<bool> m_cutOff{false};
    std::thread m_guard;
};
