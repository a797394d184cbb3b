// Load benchmark of the network scheduling server: the real JointServer on
// this program's main thread, 50 protocol clients on a second thread that log
// in one right after another over loopback, all from 127.0.0.1 as teachers
// behind one staff room's router, and each send 200 requests along the client
// program's chains (classes, teachers, timetables, rating, swaps, deletions
// and placements, locks). Runs on a copy of the demonstration school and on
// a scheduled generated school of 60 classes.
//
//   bench_netserver                 both schools
//   bench_netserver --classes N     a generated school of N classes only
//
// On the demonstration school it also times a log-in while 300 idle sockets
// are open.
#include "bench/BenchSchool.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "netserver/JointServer.h"
#include "netserver/protocol/ClientConnection.h"
#include "netserver/protocol/Payloads.h"
#include "scheduling/TimetableAudit.h"
#include "tools/makedb/DatabaseFiles.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <ctime>

using namespace orv;
using net::JointReply;
using net::JointRequest;

namespace {

// 50 clients × 200 requests gives 10 000 counted requests in the load phase, not counting the
// log-ins.
constexpr int Clients = 50;
constexpr int RequestsPerClient = 200;
// This is the number of swap-candidate requests timed in the lone phase after the load ends.
constexpr int LoneRequests = 20;
// The load ends early when no reply has come for StalledMs (a stalled server:
// what waits then is lost); a server still answering, however slowly, runs
// on to LoadCapMs, and what is left then is unfinished, not lost.
constexpr int StalledMs = 20000;
// 900 000 ms is 15 minutes.
constexpr int LoadCapMs = 900000;

// Figures are filled on the client thread and read by runLoad only after that thread has stopped.
struct Figures {
    // Keys are the request words, log-in included. A vector exists only once a time has been
    // pushed to it, so it is never empty.
    QMap<QString, std::vector<double>> latency; // ms per word
    std::vector<double> lone;                   // ms of lone gljsb requests
    int requests = 0, lost = 0, unparsable = 0, wrongWord = 0;
    int unfinished = 0; // requests not sent when the cap came with answers still coming
    // The watch sets at most one of stalled and capped before it finishes the run.
    bool stalled = false, capped = false;
    double seconds = 0;
};

// One simulated client program: one request in flight, the next chosen from the replies.
struct Sim {
    // The connection is created with the driver as its parent.
    net::ClientConnection* conn = nullptr;
    QString name;
    std::mt19937 rng;
    // sent counts replies to requests other than the log-in. step is the position in the chain
    // walked by next(), and cycle counts passes through step 10.
    int sent = 0, step = 0, cycle = 0;
    QString word;
    QElapsedTimer clock;
    bool waiting = false, done = false;
    // These stay zero until the school-shape reply is read. Timetables and swap candidates are
    // parsed with them.
    int periods = 0, days = 0;
    QStringList classes, teachers, teacherClasses;
    QString cls, teacher;
    QList<net::TimetableCell> cells; // the class's week as last read
    QStringList statuses;
    struct Lesson { QString teacher, course; int p = 0, d = 0; };
    // armed is the lesson whose swap candidates were asked for. removed is the lesson deleted at
    // step 10 so that step 11 can place it back.
    std::optional<Lesson> armed, removed;

    // Every caller checks that the list is not empty before calling this.
    template <class T> const T& pick(const QList<T>& list) {
        return list[std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(rng)];
    }
    // A lesson of the class's week that is not locked.
    std::optional<Lesson> someLesson() {
        // Cells run period by period, so index i is period i / days + 1 and day i % days + 1. With
        // 5 days, i = 7 is period 2, day 3.
        QList<Lesson> lessons;
        for (qsizetype i = 0; i < cells.size(); ++i)
            if (!cells[i].other.isEmpty() && cells[i].lock == "0")
                lessons.append({cells[i].other, cells[i].course, int(i / days) + 1, int(i % days) + 1});
        // Returns nothing when the week has no teacher-filled unlocked cell, which lets the chain
        // skip the steps that need one.
        if (lessons.isEmpty())
            return std::nullopt;
        return pick(lessons);
    }
};

// The driver runs all its clients on the thread it is moved to. Its members are touched only there
// until finish has run.
class LoadDriver : public QObject {
public:
    LoadDriver(QStringList names, quint16 port) : m_names(std::move(names)), m_port(port) {}
    Figures figures;
    // Called once, from finish, on the driver's thread.
    std::function<void()> finished;

    void start() {
        m_total.start();
        m_lastReply.start();
        // Once a second, the watch ends the load if it has stalled or reached the cap.
        auto* watch = new QTimer(this);
        watch->setInterval(1000);
        connect(watch, &QTimer::timeout, this, [this, watch] {
            if (m_finished)
                return watch->stop();
            // The stall check comes first, so a run past the cap with no recent reply is reported
            // as stalled.
            if (m_lastReply.elapsed() >= StalledMs)
                figures.stalled = true;
            else if (m_total.elapsed() >= LoadCapMs)
                figures.capped = true;
            else
                return;
            watch->stop();
            finish();
        });
        watch->start();
        // The 50 clients are built up front, but only client 0 connects here. Each later client
        // connects from the log-in handler of the one before it.
        for (int i = 0; i < Clients; ++i) {
            auto s = std::make_unique<Sim>();
            s->conn = new net::ClientConnection(this);
            // Names are reused in turn when there are fewer teachers than clients.
            s->name = m_names[i % m_names.size()];
            // Seeds 1000 + i make each client's choices the same from one run to the next.
            s->rng.seed(1000 + i);
            Sim* sim = s.get();
            connect(s->conn, &net::ClientConnection::connected, this, [this, sim, i] {
                send(*sim, net::Request::login(sim->name));
                // Flushing pushes the log-in out before the next client's connection is started.
                sim->conn->socket().flush();
                if (i + 1 < Clients)
                    connectClient(i + 1);
            });
            connect(s->conn, &net::ClientConnection::replyReceived, this, [this, sim](const JointReply& r) { received(*sim, r); });
            // A malformed reply is only counted. The client stays waiting and sends nothing more.
            connect(s->conn, &net::ClientConnection::malformedReply, this, [this] { ++figures.unparsable; });
            m_sims.push_back(std::move(s));
        }
        connectClient(0);
    }

private:
    // The teachers share one address, as behind a staff room's router, and
    // each connects the moment the one before has sent its log-in.
    void connectClient(int i) { m_sims[i]->conn->connectToServer(QStringLiteral("127.0.0.1"), m_port); }

    // Records the request word and starts the clock that received() reads for the latency.
    void send(Sim& s, const JointRequest& r) {
        s.word = r.word;
        s.waiting = true;
        s.clock.start();
        s.conn->send(r);
    }

    void received(Sim& s, const JointReply& r) {
        // Every reply resets the stall clock, even one that arrives with no request in flight.
        m_lastReply.restart();
        if (!s.waiting) {
            ++figures.wrongWord;
            return;
        }
        s.waiting = false;
        const double ms = double(s.clock.nsecsElapsed()) / 1e6;
        // After the load, replies are timed as lone requests and drive the next lone request
        // instead of the chain.
        if (m_lone) {
            figures.lone.push_back(ms);
            return loneNext();
        }
        // The time is recorded under the word that was sent, even when the reply carries another
        // word.
        figures.latency[s.word].push_back(ms);
        if (r.word != s.word)
            ++figures.wrongWord;
        else if (!read(s, r))
            ++figures.unparsable;
        // The log-in is not counted, so each client sends 201 requests in all.
        if (s.word != net::Word::Login)
            ++s.sent;
        if (s.sent >= RequestsPerClient) {
            s.done = true;
            return checkDone();
        }
        send(s, next(s));
    }

    // Takes in what the client program keeps from a reply; false when it cannot be read.
    bool read(Sim& s, const JointReply& r) {
        const QString& w = r.word;
        // A log-in reply is accepted only when it matches this greeting text exactly.
        if (w == net::Word::Login)
            return r.payload == QStringLiteral("欢迎使用orvanevidezi客户端！");
        // The periods and days read here are needed to parse every later timetable and candidate
        // list.
        if (w == net::Word::SchoolShape) {
            const auto shape = net::parseShape(r.payload);
            if (shape) {
                s.periods = shape->periods;
                s.days = shape->days;
            }
            return bool(shape);
        }
        if (w == net::Word::AllClasses || w == net::Word::TeachersOfClass || w == net::Word::ClassesOfTeacher) {
            const auto list = net::parseList(r.payload);
            if (list)
                (w == net::Word::AllClasses ? s.classes : w == net::Word::TeachersOfClass ? s.teachers : s.teacherClasses) = *list;
            return bool(list);
        }
        if (w == net::Word::RemainingLessons)
            return bool(net::parseRemaining(r.payload));
        // All three timetable replies are checked as parseable, but only the class timetable is
        // kept for choosing lessons.
        if (w == net::Word::ClassTimetable || w == net::Word::ClassGrid || w == net::Word::TeacherTimetable) {
            const auto cells = net::parseTimetable(r.payload, s.periods, s.days);
            if (cells && w == net::Word::ClassTimetable)
                s.cells = *cells;
            return bool(cells);
        }
        if (w == net::Word::SwapCandidates) {
            const auto c = net::parseSwapCandidates(r.payload, s.periods, s.days);
            if (c)
                s.statuses = c->statuses;
            // The reply must hold one status per slot, for example 8 × 5 = 40.
            return c && c->statuses.size() == qsizetype(s.periods) * s.days;
        }
        // Write replies only need a non-empty payload.
        return !r.payload.isEmpty(); // the result texts of the writes
    }

    // The next request along the client program's chains.
    JointRequest next(Sim& s) {
        // A step that cannot be done now uses continue, and the loop moves on to the next step.
        // Steps 0 and 1 run once; steps 2 to 12 then repeat.
        for (;;) {
            const int step = s.step++;
            switch (step) {
            case 0: return net::Request::schoolShape();
            case 1: return net::Request::allClasses();
            case 2:
                if (s.classes.isEmpty())
                    return net::Request::allClasses();
                s.cls = s.pick(s.classes);
                return net::Request::teachersOfClass(s.cls);
            case 3: return net::Request::classTimetable(s.cls);
            case 4:
                // A class with no teachers sends the chain back to step 2 to pick another class.
                if (s.teachers.isEmpty()) { s.step = 2; continue; }
                s.teacher = s.pick(s.teachers);
                return net::Request::remainingLessons(s.teacher, s.cls);
            case 5: return net::Request::classesOfTeacher(s.teacher);
            case 6: return net::Request::teacherTimetable(s.teacher);
            case 7:
                if (s.teacherClasses.isEmpty()) continue;
                return net::Request::classGrid(s.pick(s.teacherClasses));
            case 8:
                s.armed = s.someLesson();
                // Clearing the statuses means step 9 only uses the candidates returned for this
                // armed lesson.
                s.statuses.clear();
                if (!s.armed) continue;
                return net::Request::swapCandidates(s.armed->teacher, s.cls, s.armed->course, s.armed->d, s.armed->p);
            case 9: {
                QList<int> targets;
                // The loop is bounded by both lists, so a status list longer than the week is
                // never indexed past its end.
                for (qsizetype i = 0; i < s.statuses.size() && i < s.cells.size(); ++i)
                    if (s.statuses[i] == "Vlu" || s.statuses[i] == "Vlulu")
                        targets << int(i);
                if (!s.armed || targets.isEmpty()) continue;
                const int i = s.pick(targets);
                const net::TimetableCell& t = s.cells[i];
                // The target slot is turned back into period and day from its index, in the same
                // way as in someLesson.
                return net::Request::swap(t.other, t.course, s.cls, i / s.days + 1, i % s.days + 1, s.armed->p,
                                          s.armed->d, s.armed->course, s.armed->teacher);
            }
            case 10:
                ++s.cycle;
                // On every third cycle a lesson is removed, and step 11 places it back in the same
                // slot.
                if (s.cycle % 3 == 0 && (s.removed = s.someLesson()))
                    return net::Request::remove(s.cls, s.removed->course, s.removed->teacher, s.removed->p, s.removed->d);
                s.removed.reset();
                continue;
            case 11:
                if (!s.removed) continue;
                return net::Request::place(s.cls, s.removed->teacher, s.removed->course, s.removed->d, s.removed->p);
            case 12:
                // A lock is sent on cycles 1, 6, 11 and so on.
                if (s.cycle % 5 == 1) {
                    if (const auto l = s.someLesson())
                        return net::Request::lock(s.cls, l->course, l->teacher, l->p, l->d);
                }
                continue;
            default:
                // After step 12 the chain returns to step 2. Clients stop only when 200 requests
                // have been counted.
                s.step = 2;
                continue;
            }
        }
    }

    void checkDone() {
        if (std::all_of(m_sims.begin(), m_sims.end(), [](const auto& s) { return s->done; })) {
            // The load time is taken here, so it excludes the lone phase.
            figures.seconds = double(m_total.nsecsElapsed()) / 1e9;
            // A lone client rates one lesson while nothing else runs.
            m_lone = true;
            loneNext();
        }
    }

    void loneNext() {
        // The lone phase reuses the first client and the lesson it last armed. With no armed
        // lesson, it finishes at once.
        Sim& s = *m_sims.front();
        if (int(figures.lone.size()) >= LoneRequests || !s.armed)
            return finish();
        send(s, net::Request::swapCandidates(s.armed->teacher, s.cls, s.armed->course, s.armed->d, s.armed->p));
    }

    // finish can be reached from both the watch and the lone phase. The flag makes the second call
    // do nothing.
    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        if (figures.seconds == 0)
            figures.seconds = double(m_total.nsecsElapsed()) / 1e9;
        for (const auto& s : m_sims) {
            figures.requests += s->sent;
            // Requests a client never sent count as unfinished when the cap ended the run and as
            // lost otherwise. Clients that finished add nothing.
            const int left = s->done ? 0 : RequestsPerClient - s->sent;
            (figures.capped ? figures.unfinished : figures.lost) += left;
            s->conn->close();
        }
        // runLoad's callback queues a quit for the main event loop.
        finished();
    }

    QStringList m_names;
    quint16 m_port;
    std::vector<std::unique_ptr<Sim>> m_sims;
    QElapsedTimer m_total, m_lastReply;
    bool m_lone = false, m_finished = false;
};

// Processor time of the calling thread in ms. Here it is called from the timer on the server's
// thread.
double threadCpuMs() {
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The one-minute load average, or 0 when it cannot be read.
double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

// Sorts a copy and picks index round(q × (n − 1)). With n = 20 and q = 0.95, 18.05 + 0.5 truncates
// to 18.
double percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

// Every locked slot of both timetables.
QSet<QString> locks(JetDb& db) {
    QSet<QString> out;
    for (const char* t : {"bjkb", "jskb"}) {
        // The class table is keyed by bjm and the teacher table by jsm.
        const QString owner = QString(t) == "bjkb" ? "bjm" : "jsm";
        const Recordset rs = db.query(QStringLiteral("select %1,xq,jc from %2 where zt=1").arg(owner, t));
        for (const QVariantList& r : rs.rows())
            out.insert(QString(t) + '|' + r.value(0).toString() + '|' + r.value(1).toString() + '|' + r.value(2).toString());
    }
    return out;
}

void printAudit(const char* when, const TimetableAudit& a) {
    std::printf("  audit %s: assigned=%d placed=%d left=%d placed+left=%d teacher_clashes=%d mirror_mismatches=%d\n", when,
                a.lessonsAssigned, a.lessonsPlaced, a.lessonsLeft, a.lessonsPlaced + a.lessonsLeft, a.teacherClashes,
                a.mirrorMismatches);
}

int runLoad(const QString& label) {
    JetDb db = Session::db();
    const int classes = db.scalar("select count(*) from (select distinct bjm from rkqk)").toInt();
    // A few locked lessons that must stay where they are.
    db.exec("update bjkb set zt=1 where rowid in (select rowid from bjkb where jsm<>" ORV_FREE_SLOT_SQL " order by rowid limit 20)");
    // The same 20 lessons are locked in the teacher table, so both tables hold matching locks.
    db.exec("update jskb set zt=1 where exists (select 1 from bjkb b where b.zt=1 and b.jsm=jskb.jsm and b.bjm=jskb.bjm"
            " and b.xq=jskb.xq and b.jc=jskb.jc)");
    const TimetableAudit before = TimetableAudit::of(db);
    const QSet<QString> locksBefore = locks(db);
    QStringList names;
    // The clients log in under the teachers that appear in rkqk.
    const Recordset teachers = db.query("select distinct jsm from rkqk");
    for (const QVariantList& r : teachers.rows())
        names << r.value(0).toString();

    JointServer server;
    // Port 0 lets the system pick a free port, which the driver then reads from server.port().
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "bench_netserver: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The server thread's responsiveness: the longest gap between two ticks of
    // a 10 ms timer, and the most processor time the thread used between two
    // ticks (a gap longer than that is time the thread was not running).
    QElapsedTimer tick;
    double longestGap = 0, mostBusy = 0, cpuAtTick = threadCpuMs();
    QTimer timer;
    timer.setInterval(10);
    // The timer fires on the main thread, where the server runs. A long gap with little processor
    // time means that thread was not scheduled.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const double cpu = threadCpuMs();
        longestGap = std::max(longestGap, double(tick.nsecsElapsed()) / 1e6);
        mostBusy = std::max(mostBusy, cpu - cpuAtTick);
        cpuAtTick = cpu;
        tick.start();
    });
    tick.start();
    timer.start();

    QThread clientThread;
    LoadDriver driver(names, server.port());
    // The driver must be on the client thread before start, so its connections and timers are
    // created there. The invokeMethod call below queues start to that thread.
    driver.moveToThread(&clientThread);
    QEventLoop loop;
    driver.finished = [&] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); };
    clientThread.start();
    QMetaObject::invokeMethod(&driver, [&] { driver.start(); });
    // This loop runs the server's events until the driver's finished callback queues a quit.
    loop.exec();
    timer.stop();
    // The driver is moved back, blocking, while its thread still runs. The driver and its
    // connections are then destroyed on the main thread when the function returns.
    QMetaObject::invokeMethod(&driver, [&] { driver.moveToThread(QCoreApplication::instance()->thread()); }, Qt::BlockingQueuedConnection);
    clientThread.quit();
    clientThread.wait();
    server.stop();

    const Figures& f = driver.figures;
    const TimetableAudit after = TimetableAudit::of(db);
    const QSet<QString> locksAfter = locks(db);
    int locksMoved = 0;
    // Only locks that disappeared are counted; new locks do not count.
    for (const QString& l : locksBefore)
        locksMoved += locksAfter.contains(l) ? 0 : 1;
    std::printf("%s: classes=%d clients=%d requests=%d seconds=%.2f requests_per_s=%.0f\n", qPrintable(label), classes,
                Clients, f.requests, f.seconds, f.seconds > 0 ? f.requests / f.seconds : 0.0);
    for (auto it = f.latency.begin(); it != f.latency.end(); ++it)
        std::printf("  %-8s n=%5zu p50_ms=%7.2f p95_ms=%7.2f max_ms=%7.2f\n", qPrintable(it.key()), it.value().size(),
                    percentile(it.value(), 0.5), percentile(it.value(), 0.95),
                    *std::max_element(it.value().begin(), it.value().end()));
    std::printf("  lone gljsb: n=%zu p50_ms=%.2f max_ms=%.2f\n", f.lone.size(), percentile(f.lone, 0.5),
                f.lone.empty() ? 0.0 : *std::max_element(f.lone.begin(), f.lone.end()));
    std::printf("  lost=%d unparsable=%d wrong_word=%d ended=%s unfinished=%d\n", f.lost, f.unparsable, f.wrongWord,
                f.stalled  ? "stalled (no reply for 20 s)"
                : f.capped ? "at the cap, answers still coming (slow)"
                           : "complete",
                f.unfinished);
    printAudit("before", before);
    printAudit("after ", after);
    std::printf("  locks_before=%lld locks_after=%lld locks_moved=%d\n", qlonglong(locksBefore.size()),
                qlonglong(locksAfter.size()), locksMoved);
    std::printf("  timer: longest_gap_ms=%.1f most_server_cpu_between_ticks_ms=%.1f (load average %.1f)\n", longestGap,
                mostBusy, loadAverage());
    std::fflush(stdout);
    // A run passes only with no lost, unfinished, unreadable or mismatched replies, no clashes, no
    // moved locks, and every assigned lesson either placed or left.
    const bool sound = f.lost == 0 && f.unfinished == 0 && f.unparsable == 0 && f.wrongWord == 0 && after.teacherClashes == 0
                       && after.mirrorMismatches == 0 && locksMoved == 0
                       && after.lessonsPlaced + after.lessonsLeft == after.lessonsAssigned;
    return sound ? 0 : 1;
}

// A teacher's log-in while 300 sockets from 30 loopback addresses sit idle
// (never sending) on a server with its usual caps, grace and deadline: more
// sockets than it holds, so the log-in waits for the first grace to end.
int runIdleFlood() {
    constexpr int Idle = 300, PerAddress = 10, Batch = 20;
    JetDb db = Session::db();
    // The log-in uses the first teacher that jsgl returns.
    const QString name = db.scalar("select top 1 jsm from jsgl").toString();
    JointServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    // Runs events until the condition holds or ms passes, and returns the condition's final value.
    auto spin = [](const std::function<bool()>& done, int ms) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < Idle; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i / PerAddress)));
        s->connectToHost(QStringLiteral("127.0.0.1"), server.port());
        idle.push_back(std::move(s));
        // After each batch of 20, waits up to 5 s until no socket is still connecting.
        if ((i + 1) % Batch == 0)
            spin([&] { return std::none_of(idle.begin(), idle.end(), [](const auto& s) {
                          return s->state() == QAbstractSocket::ConnectingState;
                      }); },
                 5000);
    }
    const int open = int(std::count_if(idle.begin(), idle.end(), [](const auto& s) {
        return s->state() == QAbstractSocket::ConnectedState;
    }));
    net::ClientConnection teacher;
    std::optional<JointReply> answer;
    QObject::connect(&teacher, &net::ClientConnection::replyReceived, [&](const JointReply& r) { answer = r; });
    QObject::connect(&teacher, &net::ClientConnection::connected, [&] { teacher.send(net::Request::login(name)); });
    QElapsedTimer clock;
    clock.start();
    teacher.connectToServer(QStringLiteral("127.0.0.1"), server.port());
    const int deadline = server.admission().loginDeadlineMs;
    // Waits one second past the server's log-in deadline before the log-in counts as not answered.
    const bool answered = spin([&] { return answer.has_value(); }, deadline + 1000);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("idle sockets: %d opened, %d still open, %d waiting on the server (cap %d, %d per address); "
                "a log-in %s in %.1f ms (grace %d ms, deadline %d ms)\n",
                Idle, open, server.waitingCount(), server.admission().maxWaiting,
                server.admission().maxWaitingPerAddress, answered ? "answered" : "NOT answered", ms,
                server.admission().loginGraceMs, deadline);
    std::fflush(stdout);
    server.stop();
    // Succeeds only if a reply came and it carries the log-in word.
    return answered && answer->word == net::Word::Login ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int classes = 60;
    bool demo = true;
    // --classes N runs only the generated school and skips the demonstration school.
    if (args.size() == 2 && args[0] == "--classes") {
        classes = args[1].toInt();
        demo = false;
    }
    QTemporaryDir dir;
    // The temporary folder is the program folder, so both databases are created inside it.
    Session::setProgramFolder(dir.path());
    int failed = 0;
    try {
        if (demo) {
            DatabaseFiles::createDemoDatabase(Session::demoDbPath());
            Session::setConn(Session::demoConn());
            failed += runLoad(QStringLiteral("demonstration school"));
            failed += runIdleFlood();
        }
        // The generated school is created and filled after the demonstration runs, then becomes
        // the session database for its own load run.
        DatabaseFiles::createSchoolDatabase(Session::schoolDbPath());
        Session::useSchoolDatabase();
        {
            JetDb db = Session::db();
            bench::makeScheduledSchool(db, classes);
        }
        failed += runLoad(QStringLiteral("generated school"));
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_netserver: %s\n", e.what());
        return 1;
    }
    return failed ? 1 : 0;
}
