#pragma once
#include "netserver/protocol/JointReply.h"
#include "netserver/protocol/JointRequest.h"
#include "netserver/protocol/ReplyFramer.h"
#include <QObject>
#include <QTcpSocket>
#include <optional>

namespace orv::net {

// The client's end of one connection to the server: sends requests and
// delivers each whole reply once, however TCP cut or joined it. It holds at
// most a read buffer's worth of unread bytes (TCP holds the server back while
// a receiver is busy, say with a message box open), and once it is closed or
// connected anew it delivers nothing more of the old connection.
class ClientConnection : public QObject {
    Q_OBJECT
public:
    explicit ClientConnection(QObject* parent = nullptr);

    void connectToServer(const QString& host, quint16 port = JointPort);
    void close();
    bool isConnected() const;
    QTcpSocket& socket() { return m_socket; }

    // Sends a request; false (nothing sent) when not connected or when the
    // request cannot be written (see formatRequest).
    bool send(const JointRequest& request);

    // For a client on a thread of its own (tests, benchmark): sends and waits
    // up to timeoutMs for the next reply. Nothing on timeout, malformed reply
    // or disconnection.
    std::optional<JointReply> request(const JointRequest& request, int timeoutMs);

    // Handles bytes as if they had just arrived on the connection (the
    // reply-handling fuzz target feeds the receiver this way).
    void take(const QByteArray& bytes);

    // Bytes the socket holds before it leaves the rest to TCP.
    static constexpr qint64 ReadBufferSize = 64 * 1024;

signals:
    void connected();
    void disconnected();
    void replyReceived(const orv::net::JointReply& reply);
    // The received text was not a reply of ours; what was held is dropped.
    void malformedReply();
    void failed(const QString& reason);

private:
    void readReplies();

    QTcpSocket m_socket;
    ReplyFramer m_framer;
    QList<JointReply> m_waiting; // replies taken while request() waits
    bool m_collecting = false;
    bool m_malformed = false;
};

} // namespace orv::net
