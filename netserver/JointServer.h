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

class QTcpSocket;

namespace orv {

// The network scheduling server: listens on the UI thread, keeps one object
// per connection, serves a connection only after its own log-in and answers
// every request on the connection that carried it. Requests are served one
// per connection per turn of the event loop, never inside another window's
// open transaction and never while the database file is released.
class JointServer : public QObject {
    Q_OBJECT
public:
    // Connections served at once; further ones are closed at once.
    static constexpr int MaxConnections = 256;

    explicit JointServer(QObject* parent = nullptr);
    ~JointServer() override;

    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return m_server.errorString(); }
    quint16 port() const { return m_server.serverPort(); }
    bool isListening() const { return m_server.isListening(); }
    // Stops listening and closes every connection.
    void stop();
    int connectionCount() const { return int(m_connections.size()); }

    // Successful log-ins since the program started, over every opening of the window.
    static int loginCount();

signals:
    void loggedIn(int channel, const QString& name, const QString& address);
    // A connection went away; `name` is empty when it never logged in.
    void connectionClosed(int channel, const QString& name);

private:
    struct Connection;
    void accept();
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
    int freeChannel() const;
    bool databaseBusy() const;

    QTcpServer m_server;
    std::map<int, std::unique_ptr<Connection>> m_connections;
    std::deque<int> m_ready; // channels with bytes to serve, in turn
    bool m_pumpPosted = false;
    bool m_released = false;
    DatabaseReleaseHook m_releaseHook;
};

} // namespace orv
