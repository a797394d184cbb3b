#include "netserver/JointServer.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "netserver/RequestDispatcher.h"
#include "netserver/ServerTexts.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace orv {

namespace {
int g_loginCount = 0;
// Bytes taken from a socket while its requests wait: the rest stays with TCP.
constexpr qint64 ReadChunk = 16 * 1024;
// How long requests wait before they look again at a transaction or a release.
constexpr int RetryMs = 5;
// Replies a connection may leave unread before its next request waits for them to go out.
constexpr qint64 MaxUnsent = 1024 * 1024;
// Work one turn of the event loop may do before the window gets its turn.
constexpr qint64 TurnBudgetMs = 10;
// A refused newcomer gets this long to take its refusal before it is cut off.
constexpr int RefusalGraceMs = 1000;

// A teacher may sit idle for hours; a peer that vanished (cable pulled,
// computer off) is found by TCP keep-alive: probed after a minute of
// silence, given up after six unanswered probes ten seconds apart.
void keepAlive(QTcpSocket* socket) {
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_LINUX
    const int fd = int(socket->socketDescriptor());
    const int idle = 60, interval = 10, count = 6;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
}
} // namespace

struct JointServer::Connection {
    int channel = 0;
    QTcpSocket* socket = nullptr;
    QHostAddress peer;
    quint64 order = 0; // of acceptance
    net::RequestFramer framer;
    QString name;          // the name of its log-in, empty before one
    bool scheduled = false;
    bool closing = false;
    bool blocked = false; // its client does not read its replies
    bool pastGrace = false; // it had time to send its log-in
    RequestDispatcher::ClientView view; // what its client last read of a class
};

JointServer::JointServer(QObject* parent)
    : QObject(parent),
      m_server(this), // the connections' sockets and their deadlines are among our children
      m_releaseHook([this] { m_released = true; },
                    [this] {
                        m_released = false;
                        postPump();
                    }) {
    connect(&m_server, &QTcpServer::newConnection, this, &JointServer::accept);
}

JointServer::~JointServer() { stop(); }

int JointServer::loginCount() { return g_loginCount; }

bool JointServer::listen(const QHostAddress& address, quint16 port) {
    // A staff room's teachers starting at once all find a place in the queue
    // of connections not yet taken, rather than waiting out a retry of TCP.
    m_server.setListenBacklogSize(m_admission.maxConnections);
    return m_server.listen(address, port);
}

void JointServer::stop() {
    m_server.close();
    m_ready.clear();
    while (!m_connections.empty()) {
        auto it = m_connections.begin();
        std::unique_ptr<Connection> c = std::move(it->second);
        m_connections.erase(it);
        c->socket->disconnect(this);
        c->socket->abort();
        c->socket->deleteLater();
    }
}

int JointServer::freeChannel() const {
    int channel = 1;
    for (const auto& [taken, c] : m_connections) {
        if (taken != channel)
            break;
        ++channel;
    }
    return channel;
}

bool JointServer::isWaiting(const Connection& c) {
    return c.pastGrace && c.name.isEmpty() && !c.closing && !c.framer.holdsAnswerable();
}

int JointServer::waitingCount() const {
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const auto& entry) { return isWaiting(*entry.second); }));
}

JointServer::Connection* JointServer::oldestWaiting(const std::optional<QHostAddress>& peer) const {
    Connection* oldest = nullptr;
    for (const auto& [channel, c] : m_connections)
        if (isWaiting(*c) && (!peer || c->peer == *peer) && (!oldest || c->order < oldest->order))
            oldest = c.get();
    return oldest;
}

JointServer::Connection* JointServer::displacedBy(const QHostAddress& peer) const {
    int waiting = 0, waitingHere = 0;
    for (const auto& [channel, c] : m_connections) {
        if (!isWaiting(*c))
            continue;
        ++waiting;
        waitingHere += c->peer == peer ? 1 : 0;
    }
    if (waitingHere > m_admission.maxWaitingPerAddress)
        return oldestWaiting(peer);
    if (waiting > m_admission.maxWaiting)
        return oldestWaiting(std::nullopt);
    return nullptr;
}

void JointServer::takeInWaiting() {
    std::vector<int> channels;
    for (const auto& [channel, c] : m_connections)
        if (isWaiting(*c))
            channels.push_back(channel);
    // Reading may find a client gone, which drops its connection.
    for (const int channel : channels)
        if (auto it = m_connections.find(channel); it != m_connections.end())
            it->second->socket->waitForReadyRead(0);
}

void JointServer::graceEnded(const QHostAddress& peer) {
    takeInWaiting();
    // The server has room: these waited too long for their log-in.
    while (Connection* out = displacedBy(peer))
        refuse(detach(out->channel), ServerText::LoginTooLate);
    // A newcomer kept waiting for a place may find one now.
    postAccept();
}

JointServer::Room JointServer::makeRoom() {
    if (connectionCount() < m_admission.maxConnections)
        return Room::Free;
    takeInWaiting();
    if (connectionCount() < m_admission.maxConnections)
        return Room::Free;
    if (Connection* out = oldestWaiting(std::nullopt)) {
        refuse(detach(out->channel), ServerText::ServerFull);
        return Room::Free;
    }
    const bool inGrace = std::any_of(m_connections.begin(), m_connections.end(), [](const auto& entry) {
        const Connection& c = *entry.second;
        return !c.pastGrace && c.name.isEmpty() && !c.closing;
    });
    return inGrace ? Room::Later : Room::None;
}

void JointServer::postAccept() {
    if (m_acceptPosted || !m_server.hasPendingConnections())
        return;
    m_acceptPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_acceptPosted = false;
        accept();
    });
}

void JointServer::refuse(QTcpSocket* socket, const QString& reason) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // What it sent is never served: read it, so the close is an orderly one.
    socket->waitForReadyRead(0);
    socket->readAll();
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(net::formatReply({net::Word::Refusal, reason}).toUtf8());
        socket->flush();
        socket->disconnectFromHost();
    }
    QTimer::singleShot(RefusalGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void JointServer::accept() {
    while (m_server.hasPendingConnections()) {
        const Room room = makeRoom();
        // The rest of the queue waits for a connection to leave or to come past its grace.
        if (room == Room::Later)
            return;
        QTcpSocket* socket = m_server.nextPendingConnection();
        if (room == Room::None) {
            refuse(socket, ServerText::ServerFull);
            continue;
        }
        auto c = std::make_unique<Connection>();
        c->channel = freeChannel();
        c->socket = socket;
        c->peer = socket->peerAddress();
        c->order = ++m_accepted;
        socket->setReadBufferSize(ReadChunk);
        keepAlive(socket);
        const int channel = c->channel;
        QTimer::singleShot(m_admission.loginGraceMs, socket, [this, channel, socket] {
            auto it = m_connections.find(channel);
            if (it != m_connections.end() && it->second->socket == socket) {
                it->second->pastGrace = true;
                const QHostAddress peer = it->second->peer; // the connection itself may give way
                graceEnded(peer);
            }
        });
        // A coarse timer, which a plain single shot of seconds is, may fire 5%
        // early: a log-in sent within the deadline the teacher is given is served.
        auto* deadline = new QTimer(socket);
        deadline->setObjectName(QStringLiteral("loginDeadline"));
        deadline->setTimerType(Qt::PreciseTimer);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, channel, socket] {
            auto it = m_connections.find(channel);
            if (it != m_connections.end() && it->second->socket == socket && it->second->name.isEmpty())
                refuse(detach(channel), ServerText::LoginTooLate);
        });
        deadline->start(m_admission.loginDeadlineMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, channel] {
            if (auto it = m_connections.find(channel); it != m_connections.end())
                readFrom(*it->second);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, channel] { drop(channel); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, channel] {
            auto it = m_connections.find(channel);
            if (it != m_connections.end() && it->second->blocked && it->second->socket->bytesToWrite() <= MaxUnsent) {
                it->second->blocked = false;
                scheduleServe(*it->second);
            }
        });
        m_connections.emplace(channel, std::move(c));
        readFrom(*m_connections.at(channel));
    }
}

void JointServer::readFrom(Connection& c) {
    if (c.closing)
        return;
    if (c.framer.pending() < ReadChunk)
        c.framer.feed(c.socket->read(ReadChunk));
    scheduleServe(c);
}

void JointServer::scheduleServe(Connection& c) {
    if (c.scheduled || c.closing)
        return;
    c.scheduled = true;
    m_ready.push_back(c.channel);
    postPump();
}

void JointServer::postPump(int delayMs) {
    if (m_pumpPosted)
        return;
    m_pumpPosted = true;
    QPointer<JointServer> self(this);
    QTimer::singleShot(delayMs, this, [self] {
        if (self)
            self->pump();
    });
}

bool JointServer::databaseBusy() const {
    if (m_released)
        return true;
    try {
        return Session::db().transactionDepth() > 0;
    } catch (const std::exception&) {
        return false; // the request itself will fail and say so
    }
}

void JointServer::pump() {
    m_pumpPosted = false;
    if (m_ready.empty())
        return;
    if (databaseBusy()) {
        postPump(RetryMs);
        return;
    }
    QElapsedTimer turn;
    turn.start();
    // Connections scheduled while this turn runs wait for the next one.
    for (size_t due = m_ready.size(); due > 0 && !m_ready.empty() && turn.elapsed() < TurnBudgetMs; --due) {
        const int channel = m_ready.front();
        m_ready.pop_front();
        if (auto it = m_connections.find(channel); it != m_connections.end()) {
            it->second->scheduled = false;
            serveOne(*it->second);
        }
    }
    if (!m_ready.empty())
        postPump();
}

void JointServer::serveOne(Connection& c) {
    if (c.closing)
        return;
    if (c.socket->bytesToWrite() > MaxUnsent) {
        c.blocked = true;
        return;
    }
    const int channel = c.channel;
    net::JointRequest request;
    switch (c.framer.next(request)) {
    case net::RequestFramer::Status::Incomplete:
        // Bytes TCP still holds for us (the framer was full) come in now.
        if (c.socket->bytesAvailable() > 0)
            readFrom(c);
        return;
    case net::RequestFramer::Status::Unrecognised:
        refuseAndClose(c, ServerText::NotRecognised);
        return;
    case net::RequestFramer::Status::Ready:
        break;
    }
    if (request.word == net::Word::Login) {
        send(c, login(c, request.fields));
    } else if (c.name.isEmpty()) {
        send(c, {net::Word::Refusal, ServerText::LoginFirst});
    } else {
        JetDb db = Session::db();
        send(c, RequestDispatcher::serve(db, request, &c.view));
    }
    // Sending may have found the client gone.
    if (m_connections.count(channel))
        readFrom(c);
}

net::JointReply JointServer::login(Connection& c, const QStringList& fields) {
    // The name in the form the file keeps, whatever client sends it.
    const QString name = NameForms::nameForm(fields.value(0));
    if (name.isEmpty())
        return {net::Word::Refusal, ServerText::BadFields};
    // A teacher so named (in a file older than the refusal) would be taken for every free cell.
    if (const auto marker = NameForms::markerRefusal(QStringLiteral("教师名"), name))
        return {net::Word::Login, *marker + QStringLiteral("！")};
    bool known = false;
    try {
        JetDb db = Session::db();
        known = RequestDispatcher::isTeacher(db, name);
    } catch (const std::exception&) {
        return {net::Word::Refusal, ServerText::Failed};
    }
    if (!known)
        return {net::Word::Login, ServerText::UnknownTeacher};
    ++g_loginCount;
    c.name = name;
    emit loggedIn(c.channel, name, c.socket->peerAddress().toString());
    return {net::Word::Login, ServerText::Welcome};
}

void JointServer::send(Connection& c, const net::JointReply& reply) {
    if (c.socket->state() == QAbstractSocket::ConnectedState)
        c.socket->write(net::formatReply(reply).toUtf8());
}

void JointServer::refuseAndClose(Connection& c, const QString& text) {
    send(c, {net::Word::Refusal, text});
    c.closing = true;
    c.socket->disconnectFromHost(); // after the refusal has gone out
}

void JointServer::drop(int channel) {
    if (QTcpSocket* socket = detach(channel))
        socket->deleteLater();
}

QTcpSocket* JointServer::detach(int channel) {
    auto it = m_connections.find(channel);
    if (it == m_connections.end())
        return nullptr;
    std::unique_ptr<Connection> c = std::move(it->second);
    m_connections.erase(it);
    c->socket->disconnect(this);
    emit connectionClosed(channel, c->name);
    // A newcomer kept waiting for a place finds this one.
    postAccept();
    return c->socket;
}

} // namespace orv
