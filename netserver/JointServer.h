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
// yet has `loginDeadlineMs` to log in (then it is told its log-in came too
// late and closed), and the first `loginGraceMs` of it to
// itself: however many come at once, a staff room behind one router included,
// no newcomer pushes out a connection before its log-in could arrive. Past its
// grace, one that has sent no whole request is waiting: waiting connections
// have caps of their own, in all and per remote address, so idle sockets never
// shut teachers out; one whose log-in has arrived is past those caps and is
// answered. Logged-in teachers count against `maxConnections` and stay however
// long they sit idle.
struct JointAdmission {
    int maxConnections = 256;
    int maxWaiting = 32;
    int maxWaitingPerAddress = 8;
    int loginDeadlineMs = 5000;
    int loginGraceMs = 500;
};

// The network scheduling server: listens on the UI thread, keeps one object
// per connection, serves a connection only after its own log-in and answers
// every request on the connection that carried it. Requests are served one
// per connection per turn of the event loop, never inside another window's
// open transaction and never while the database file is released.
// A connection whose grace ends beyond a cap pushes out the oldest waiting
// connection (of its own address, when that address is beyond its cap); that
// one is told its log-in came too late and closed. When every place is taken,
// a newcomer waits in the listening queue until a connection leaves or one
// past its grace gives way (told the server is full); only when every place
// is held by a teacher or a request is the newcomer refused as full.
class JointServer : public QObject {
    Q_OBJECT
public:
    explicit JointServer(QObject* parent = nullptr);
    ~JointServer() override;

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    QAbstractSocket::SocketError serverError() const { return m_server.serverError(); }
    quint16 port() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening(); }
    // Stops listening and closes every connection.
    void stop();
    int connectionCount() const { return int(m_connections.size()); }
    // Connections past their grace that have not logged in yet and hold no whole request.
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
    // Takes in the connections of the listening queue for as long as there
    // is room for them.
    void accept();
    // A later turn of the event loop takes in the queue again.
    void postAccept();
    enum class Room { Free, Later, None };
    // Whether a newcomer finds a place now, after a later event (a connection
    // leaves or comes past its grace), or never: every place is held by a
    // teacher or a request. A place a waiting connection gives way is Free.
    Room makeRoom();
    // A connection's grace ended: the caps on waiting connections hold again.
    void graceEnded(const QHostAddress& peer);
    // The waiting connection to push out to bring `peer` and all within the caps; none when they are.
    Connection* displacedBy(const QHostAddress& peer) const;
    static bool isWaiting(const Connection& c);
    // The waiting connection accepted first, of `peer` only when it is given.
    Connection* oldestWaiting(const std::optional<QHostAddress>& peer) const;
    // Reads what has arrived on the waiting connections, so that a request
    // already here is not taken for silence.
    void takeInWaiting();
    // Tells the other end why it is put out, then closes the socket.
    void refuse(QTcpSocket* socket, const QString& reason);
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
    // Takes a connection out of ours and hands back its socket.
    QTcpSocket* detach(int channel);
    int freeChannel() const;
    bool databaseBusy() const;

    QTcpServer m_server;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::deque<int> m_ready; // channels with bytes to serve, in turn
    JointAdmission m_admission;
    quint64 m_accepted = 0; // connections accepted so far: their order of arrival
    bool m_pumpPosted = false;
    bool m_acceptPosted = false;
    bool m_released = false;
    DatabaseReleaseHook m_releaseHook;
};

} // namespace orv
