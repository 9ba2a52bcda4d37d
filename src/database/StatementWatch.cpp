#include "database/StatementWatch.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <chrono>
#include <libpq-fe.h>
#include <sys/socket.h>

namespace {

// The socket of an open PostgreSQL connection, or -1 for any other connection.
int ServerSocket(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return -1;
    const QVariant handle = db.driver()->handle();
    // The driver hands out libpq's connection, registered under its struct's name.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return -1;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return -1;
    return PQsocket(connection);
}

} // namespace

StatementWatch::StatementWatch(const QSqlDatabase &db)
{
    m_clock.start();
    const int socket = ServerSocket(db);
    if (socket < 0)
        return;
    const auto limit =
        std::chrono::seconds(ConnectionTimeOutSeconds(db) + kServerAnswerGraceSeconds);
    // The guard only waits; the connection itself is used on the main thread alone. Shutting
    // the socket down (not closing it) leaves the descriptor to libpq, which then sees the end
    // of the connection in the call that waits and returns with an error.
    m_guard = std::thread([this, socket, limit] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stopped.wait_for(lock, limit, [this] { return m_stop; }))
            return;
        m_cutOff = true;
        ::shutdown(socket, SHUT_RDWR);
    });
}

StatementWatch::~StatementWatch()
{
    Stop();
}

void StatementWatch::Stop()
{
    if (m_waitedMs < 0)
        m_waitedMs = m_clock.elapsed();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    if (m_guard.joinable())
        m_guard.join();
}

StatementWait StatementWatch::Wait() const
{
    return {m_waitedMs >= 0 ? m_waitedMs : m_clock.elapsed(), m_cutOff.load()};
}
