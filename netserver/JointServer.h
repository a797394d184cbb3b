#pragma once
#include "core/DatabaseRelease.h"
#include "netserver/protocol/JointReply.h"
#include "netserver/protocol/RequestFramer.h"
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <deque>
#include <memory>
#include <optional>

class QTcpSocket;

namespace orv {

// How many connections the server holds. A connection that has not logged in
// yet waits: it has `loginDeadlineMs` to log in, and waiting connections have
// a cap of their own, in all and per remote address, so idle sockets never
// shut teachers out. Logged-in teachers count against `maxConnections` and
// stay however long they sit idle.
struct JointAdmission {
    int maxConnections = 256;
    int maxWaiting = 32;
    int maxWaitingPerAddress = 8;
    int loginDeadlineMs = 5000;
};

// The network scheduling server: listens on the UI thread, keeps one object
// per connection, serves a connection only after its own log-in and answers
// every request on the connection that carried it. Requests are served one
// per connection per turn of the event loop, never inside another window's
// open transaction and never while the database file is released.
// A newcomer beyond a cap takes the place of the oldest waiting connection
// (of its own address, when that address is at its cap); only when every
// connection has logged in is the newcomer refused, with a reason.
class JointServer : public QObject {
    Q_OBJECT
public:
    explicit JointServer(QObject* parent = nullptr);
    ~JointServer() override;

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening(); }
    // Stops listening and closes every connection.
    void stop();
    int connectionCount() const { return int(m_connections.size()); }
    // Connections that have not logged in yet.
    int waitingCount() const;
    void setAdmission(const JointAdmission& admission) { m_admission = admission; }
    const JointAdmission& admission() const { return m_admission; }

    // Successful log-ins since the program started, over every opening of the window.
    static int loginCount();

signals:
    void loggedIn(int channel, const QString& name, const QString& address);
    // A connection went away; `name` is empty when it never logged in.
    void connectionClosed(int channel, const QString& name);

private:
    struct Connection;
    void accept();
    // Makes room for a newcomer from `peer`; false when every connection has logged in.
    bool admit(const QHostAddress& peer);
    // The waiting connection accepted first, of `peer` only when it is given.
    Connection* oldestWaiting(const std::optional<QHostAddress>& peer) const;
    void refuseNewcomer(QTcpSocket* socket);
    void readFrom(Connection& c);
    // Serves the waiting connections one request each, in turn, for as long
    // as one turn of the event loop may take; the rest wait for the next turn.
    void pump();
    void postPump(int delayMs = 0);
    void serveOne(Connection& c);
    void scheduleServe(Connection& c);
    net::JointReply login(Connection& c, const QStringList& fields);
    void refuseAndClose(Connection& c, const QString& text);
    void send(Connection& c, const net::JointReply& reply);
    void drop(int channel);
    // Closes a connection of ours at once (a waiting one that is pushed out or past its deadline).
    void release(int channel);
    int freeChannel() const;
    bool databaseBusy() const;

    QTcpServer m_server;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::deque<int> m_ready; // channels with bytes to serve, in turn
    JointAdmission m_admission;
    quint64 m_accepted = 0; // connections accepted so far: their order of arrival
    bool m_pumpPosted = false;
    bool m_released = false;
    DatabaseReleaseHook m_releaseHook;
};

} // namespace orv
