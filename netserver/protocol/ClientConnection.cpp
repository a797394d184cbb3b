/*
 * Wraps one QTcpSocket for the client. send() writes a formatted request. Each readyRead drains
 * the socket into a ReplyFramer, whose whole replies are emitted as replyReceived, or queued in
 * m_waiting while request() blocks for its answer. close() resets the framer before aborting the
 * socket, so no byte of an old connection is framed together with a new one's.
 */
#include "netserver/protocol/ClientConnection.h"
#include <QDeadlineTimer>

namespace orv::net {

ClientConnection::ClientConnection(QObject* parent) : QObject(parent), m_socket(this) {
    m_socket.setReadBufferSize(ReadBufferSize);
    connect(&m_socket, &QTcpSocket::connected, this, &ClientConnection::connected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &ClientConnection::disconnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &ClientConnection::readReplies);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { emit failed(m_socket.errorString()); });
}

void ClientConnection::connectToServer(const QString& host, quint16 port) {
    // Closing first empties the framer, so a half-received reply of the previous connection is not
    // joined to the new connection's text.
    close();
    m_socket.connectToHost(host, port);
}

void ClientConnection::close() {
    m_framer = ReplyFramer();
    m_socket.abort();
}

bool ClientConnection::isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

bool ClientConnection::send(const JointRequest& request) {
    const std::optional<QString> text = formatRequest(request);
    // A request that cannot be formatted is refused even while connected, and nothing is written
    // then.
    if (!text || !isConnected())
        return false;
    m_socket.write(text->toUtf8());
    return true;
}

void ClientConnection::readReplies() {
    // Bytes that came in while a receiver was busy raise no second signal: read on while the socket holds any.
    do
        take(m_socket.read(ReadBufferSize));
    while (m_socket.bytesAvailable() > 0);
}

void ClientConnection::take(const QByteArray& bytes) {
    m_framer.feed(bytes);
    // A receiver may close the connection (a refused log-in): close() empties the
    // framer, so what followed on that connection is not handled.
    for (;;) {
        JointReply reply;
        switch (m_framer.next(reply)) {
        case ReplyFramer::Status::Incomplete:
            return;
        case ReplyFramer::Status::Malformed:
            // This lets a waiting request() stop at once instead of running out its timeout; the
            // framer has already dropped everything it held, including the bytes that followed in
            // this chunk.
            m_malformed = true;
            emit malformedReply();
            return;
        case ReplyFramer::Status::Ready:
            if (m_collecting)
                m_waiting.append(reply);
            else
                emit replyReceived(reply);
            break;
        }
    }
}

std::optional<JointReply> ClientConnection::request(const JointRequest& request, int timeoutMs) {
    if (!send(request))
        return std::nullopt;
    // While collecting, take() queues replies instead of emitting them, so the answer reaches this
    // caller. m_malformed is cleared so that an earlier bad reply does not end this wait.
    m_collecting = true;
    m_malformed = false;
    const QDeadlineTimer deadline(timeoutMs);
    while (m_waiting.isEmpty() && !m_malformed && isConnected() && !deadline.hasExpired()) {
        // The wait is clamped to at least 1 ms, so a deadline that has just been reached is never
        // passed as 0 or as a negative value.
        m_socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))); // reads through readyRead
    }
    m_collecting = false;
    // This is empty after a timeout, a malformed reply or a dropped connection; otherwise the
    // oldest queued reply is taken as the answer.
    if (m_waiting.isEmpty())
        return std::nullopt;
    return m_waiting.takeFirst();
}

} // namespace orv::net
