// A swap target keeps its word wherever it is shown: every window that
// colours a picked lesson's targets, and the server that rates them for the
// network client. For every lesson of the marked classes and teachers and
// every cell of its week, the promise is read as the user reads it (the
// cell's colour; the rating word the client colours by), then the swap is
// asked for as the user asks (a click, the questions answered Yes; the
// server request). A target shown as possible is swapped and leaves both
// timetables sound; one shown as refused is refused in words and nothing is
// written. A success is undone before the next target is tried.
#include "tests/support/TestPrelude.h"
#include "tests/app/WritePathDrives.h"
#include "adjust/QueryResultWindows.h"
#include "adjust/frmsdtz.h"
#include "core/SchoolShape.h"
#include "netserver/protocol/JointRequest.h"
#include "netserver/protocol/Payloads.h"
#include "platform/Twips.h"
#include "timetable/SwapJudge.h"
#include "tests/support/TestShard.h"

using namespace orv;
using namespace orv::test;

// Named, not anonymous: the test's lambdas capture these types, which a
// batched (unity) build would otherwise warn about.
namespace swap_promises {

// What a target promises, as the user reads it.
enum class Promise {
    Swap,    // red or green (a client's Vlu, Vlulu): the swap is made
    Forced,  // a rule's colour: made only after the rules' question, else refused
    Refused, // white, the lock's grey (a client's other words): refused in words
    Own,     // the picked lesson itself: nothing happens
};

Promise promiseOfColour(const QColor& c) {
    const long rgb = rgbLong(c);
    using namespace SwapColours;
    if (rgb == kSameTeacher || rgb == kFree)
        return Promise::Swap;
    if (rgb == kRefusedHere || rgb == kRefusedPick || rgb == kRefusedBoth)
        return Promise::Forced;
    return Promise::Refused;
}

// What a click or request brought: the boxes shown (a question answered Yes
// unless it offers a lock), or the server's answer as one message.
struct Outcome {
    QStringList questions, messages;
    bool otherClass = false; // the window went to another class (the teacher grid's own click)
};

// One place that shows a pick's targets, driven as its user drives it.
struct Surface {
    QString name;
    std::function<void(const QString& cls)> show;
    std::function<bool(int p, int d)> pick; // true when the lesson is armed
    std::function<Promise(int p, int d)> promise;
    std::function<Outcome(int p, int d)> ask;
    std::function<bool()> armed;  // the pick still stands
    bool rearmEachTarget = false; // its colours last until the next click only
    bool takesEveryPick = false;  // else it shares the picks with the other windows
};

// The answers a swap's boxes get: Yes to the swap or the rules' question, No
// to the lock offered afterwards.
template <class Click> Outcome clicked(Click click) {
    ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
    prompt->answerYes();
    prompt->answerNo();
    click();
    Outcome out;
    for (const Shown& s : prompt->shown())
        (s.kind == Shown::Question ? out.questions : out.messages) << s.text;
    return out;
}

template <class Window>
Surface windowSurface(const QString& name, std::function<Window*(const QString&)> show,
                      TimetableGrid* Window::*targets = &Window::Mg) {
    auto shown = std::make_shared<Window*>(nullptr);
    return {name,
            [=](const QString& cls) { *shown = show(cls); },
            [=](int p, int d) {
                Window* w = *shown;
                doubleClickCell(w->Mg, p, d);
                return w->engine().pickActive() && w->engine().pickedPeriod() == p && w->engine().pickedDay() == d;
            },
            [=](int p, int d) {
                Window* w = *shown;
                if (w->engine().pickedPeriod() == p && w->engine().pickedDay() == d)
                    return Promise::Own;
                return promiseOfColour(((*w).*targets)->cellBackColor(p, d));
            },
            [=](int p, int d) {
                Window* w = *shown;
                const QString cls = w->engine().shownClass();
                Outcome out = clicked([&] {
                    clickCell(w->*targets, p, d);
                    // A refusal the click foresees waits out the double-click time.
                    if (!settleClick(w->*targets))
                        qWarning("the refused click never settled");
                });
                out.otherClass = w->engine().shownClass() != cls;
                return out;
            },
            [=] { return (*shown)->engine().pickActive(); }};
}

// The network client's view of the server: the class as it reads it, the
// ratings of the lesson it arms, the swap it asks for.
struct ClientSide {
    JetDb db;
    RequestDispatcher::ClientView view;
    QString cls;
    QList<net::TimetableCell> week;
    QList<net::SwapStatus> ratings;
    int periods = 0, days = 0, armedP = 0, armedD = 0;

    net::JointReply serve(const net::JointRequest& r) { return RequestDispatcher::serve(db, r, &view); }
    const net::TimetableCell& at(int p, int d) const { return week[(p - 1) * days + d - 1]; }
};

Surface serverSurface(JetDb db) {
    auto c = std::make_shared<ClientSide>(ClientSide{db, {}, {}, {}, {}});
    const std::optional<net::SchoolShapeWire> shape = net::parseShape(c->serve(net::Request::schoolShape()).payload);
    c->periods = shape->periods;
    c->days = shape->days;
    return {"server",
            [c](const QString& cls) {
                c->cls = cls;
                c->week = *net::parseTimetable(c->serve(net::Request::classTimetable(cls)).payload, c->periods, c->days);
            },
            [c](int p, int d) {
                // The client arms only an unlocked lesson.
                const net::TimetableCell& cell = c->at(p, d);
                if (cell.course.isEmpty() || cell.lock != u'0')
                    return false;
                const net::JointReply r = c->serve(net::Request::swapCandidates(cell.other, c->cls, cell.course, d, p));
                if (r.word == net::Word::Refusal) // an empty lesson has no teacher to rate for
                    return false;
                const auto rated = net::parseSwapCandidates(r.payload, c->periods, c->days);
                c->ratings.clear();
                for (const QString& word : rated->statuses)
                    c->ratings << *net::parseSwapStatus(word);
                c->armedP = p;
                c->armedD = d;
                return true;
            },
            [c](int p, int d) {
                switch (c->ratings[(p - 1) * c->days + d - 1]) {
                case net::SwapStatus::Vren: return Promise::Own;
                case net::SwapStatus::Vlu:
                case net::SwapStatus::Vlulu: return Promise::Swap;
                default: return Promise::Refused;
                }
            },
            [c](int p, int d) {
                const net::TimetableCell& target = c->at(p, d);
                const net::TimetableCell& armed = c->at(c->armedP, c->armedD);
                const QString answer = c->serve(net::Request::swap(target.other, target.course, c->cls, p, d, c->armedP,
                                                                   c->armedD, armed.course, armed.other))
                                           .payload;
                Outcome out;
                if (answer != ServerText::Swapped)
                    out.messages << answer;
                return out;
            },
            [] { return true; },
            false,
            true};
}

// A pick: a class's cell.
struct Pick {
    QString cls;
    int p = 0, d = 0;
};

// A lesson standing at each mark of the school, or beside it.
QList<Pick> picksOf(JetDb& db, const SchoolMarks& m) {
    QList<Pick> out;
    const auto first = [&](const QString& sql, const QVariantList& params) {
        const Recordset rs = db.query("select bjm,jc,xq from bjkb where " + sql + " order by xq,jc,rowid limit 1", params);
        QVERIFY2(!rs.isEmpty(), qPrintable(sql));
        out.append({rs.row(0)[0].toString(), rs.row(0)[1].toInt(), rs.row(0)[2].toInt()});
    };
    const QString lesson = "jsm not in ('null',' ')";
    first("bjm=? and zt=1 and " + lesson, {m.lockedClass});
    first("bjm=? and zt=0 and " + lesson, {m.lockedClass}); // locked targets
    for (const QString& slot : combinedSlots(db)) { // a combined class's lesson
        const QStringList at = slot.split('|');
        first("jsm=? and xq=? and jc=?", {at[0], at[1], at[2]});
    }
    first("bjm=? and jsm=? and kcm=?", {m.sharedClass, m.sharedTeachers.value(1), m.sharedCourse});
    first("bjm=? and jsm=' '", {m.emptyClass});
    first("bjm=? and " + lesson, {m.emptyClass}); // an empty target
    // Beside the first reserved period.
    first("bjm=? and " + lesson + " and exists (select 1 from bjkb r where r.bjm=bjkb.bjm and r.jsm='null' and r.zt=1"
          " and r.xq=bjkb.xq and abs(r.jc-bjkb.jc)=1)",
          {m.reservedClass});
    first("jsm=?", {m.blockedTeacher}); // targets where he is blocked
    return out;
}

// A class's lesson at a slot as "teacher|course".
QString lessonAt(JetDb& db, const QString& cls, int p, int d) {
    const Recordset rs = db.query("select jsm,kcm from bjkb where bjm=? and xq=? and jc=? order by rowid", {cls, d, p});
    return rs.isEmpty() ? QString() : rs.row(0)[0].toString() + u'|' + rs.row(0)[1].toString();
}

// Why an outcome breaks its promise; empty when it keeps it.
QString faultOf(Promise promised, const Outcome& out, int written, bool swapped, const QString& unsound) {
    const QString said = out.messages.join(" / ");
    // Not written: a word says why, or the teacher's week went to the class
    // of the lesson clicked, which is what a click on it does.
    const bool rulesAsked = !out.questions.isEmpty() && out.questions.first().contains("约束条件");
    switch (promised) {
    case Promise::Own: return written ? "the picked lesson itself wrote" : QString();
    case Promise::Swap:
        if (!written)
            return "promised, not swapped: " + said;
        if (rulesAsked)
            return "promised, but the rules were asked";
        break;
    case Promise::Forced:
        if (!written)
            return said.isEmpty() && !out.otherClass ? "a rule's colour, refused without a word" : QString();
        if (!rulesAsked)
            return "a rule's colour, swapped without the rules' question";
        break;
    case Promise::Refused:
        if (written)
            return "refused, but written";
        if (said.isEmpty() && !out.otherClass)
            return "refused without a word";
        return out.questions.isEmpty() ? QString() : "refused after a question: " + out.questions.join(" / ");
    }
    if (!swapped)
        return "written, but the picked lesson is not at the target";
    return unsound.isEmpty() ? QString() : "unsound: " + unsound;
}

// Every place that shows a pick's targets, in a fixed order (a row names
// one by its place in this list).
QList<Surface> surfacesOf(JetDb& db) {
    const auto frmsdtzClass = [](const QString& cls) {
        auto* w = WindowRegistry::get<frmsdtz>("frmsdtz");
        w->show();
        const int row = int(listTexts(w->List1).indexOf(cls));
        w->List1->setCurrentRow(row);
        emit w->List1->itemClicked(w->List1->item(row));
        return w;
    };
    return {
        windowSurface<frmkc>("排后管理", managementWindow),
        windowSurface<frmsdpk>("按班手动排课", [](const QString& cls) { return manualWindow(cls, {}); }),
        windowSurface<frmzdtz>("按班调整",
                               [](const QString& cls) {
                                   auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
                                   w->show();
                                   w->sj(frmzdtz::fh(cls));
                                   return w;
                               }),
        windowSurface<frmsdtz>("按人调整", frmsdtzClass),
        [&] {
            Surface teacherWeek = windowSurface<frmsdtz>("按人调整, the teacher's week", frmsdtzClass, &frmsdtz::Mg1);
            teacherWeek.rearmEachTarget = true;
            return teacherWeek;
        }(),
        windowSurface<frmcxjg>("查询结果",
                               [db](const QString& cls) mutable {
                                   db.exec("delete from cxjg");
                                   db.exec("insert into cxjg select * from bjkb where bjm=? order by xq,jc limit 1", {cls});
                                   frmcxjg::showResult({cls}, 2, true);
                                   auto* w = qobject_cast<frmcxjg*>(WindowRegistry::loaded("frmcxjg"));
                                   w->ShowTimetableAt(0);
                                   return w;
                               }),
        serverSurface(db),
    };
}

} // namespace swap_promises

using namespace swap_promises;

// One row per place, pick and day of targets, so a busy machine finishes
// each well inside a test function's time limit; the school is built once
// and every try on it is undone.
class TestSwapPromises : public QObject {
    Q_OBJECT
    std::unique_ptr<MarkedSchool> m_school;
    QSet<QString> m_combined;
    QList<CombinedLesson> m_combinedLessons;
    QList<Pick> m_picks;
    int m_rows = 0, m_rowsRun = 0, m_swaps = 0, m_refusals = 0;

private slots:
    void initTestCase() {
        m_school = std::make_unique<MarkedSchool>(MarkedSchool::Demonstration);
        JetDb db = m_school->db();
        m_combined = combinedSlots(db);
        m_combinedLessons = CombinedLessons(db);
        QVERIFY(integrityFaults(db, m_combined).isEmpty());
        m_picks = picksOf(db, m_school->marks);
    }
    void cleanup() { closeAllWindowsQuietly(); }
    void cleanupTestCase() {
        // The sample reaches both outcomes everywhere it looks (when every row ran).
        if (m_rowsRun == m_rows)
            QVERIFY(m_swaps > 0 && m_refusals > 0);
    }

    void everyTargetKeepsItsPromise_data() {
        QTest::addColumn<int>("surface");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("day");
        JetDb db = m_school->db();
        const QList<Surface> surfaces = surfacesOf(db);
        const int days = SchoolShape::read(db)->days();
        TestShard shard = TestShard::fromEnvironment();
        for (int k = 0; k < surfaces.size(); ++k)
            for (int i = 0; i < m_picks.size(); ++i) {
                // The windows share the picks between them; the server takes every one.
                if (!surfaces[k].takesEveryPick && (i + k) % 2)
                    continue;
                const Pick& pick = m_picks[i];
                for (int d = 1; d <= days; ++d) {
                    if (!shard.takesNext())
                        continue;
                    QTest::addRow("%s: %s %d,%d #%d, targets on day %d", qPrintable(surfaces[k].name),
                                  qPrintable(pick.cls), pick.d, pick.p, i, d)
                        << k << i << d;
                    ++m_rows;
                }
            }
    }

    void everyTargetKeepsItsPromise() {
        QFETCH(int, surface);
        QFETCH(int, pick);
        QFETCH(int, day);
        ++m_rowsRun;
        JetDb db = m_school->db();
        ScriptedPrompt::Scope quiet(ScriptedPrompt::Scope::Quiet);
        const QList<Surface> surfaces = surfacesOf(db);
        const Surface& s = surfaces[surface];
        const Pick& at = m_picks[pick];
        const std::optional<SchoolShape> week = SchoolShape::read(db);
        QStringList breaches;

        qint64 changesBefore = 0;
        const auto arm = [&] {
            s.show(at.cls);
            changesBefore = db.changesMade();
            return s.pick(at.p, at.d);
        };
        if (!arm()) {
            QVERIFY2(db.changesMade() == changesBefore, qPrintable(s.name + ": a refused pick wrote"));
            return;
        }
        const QString picked = lessonAt(db, at.cls, at.p, at.d);
        const int d = day;
        for (int p = 1; p <= week->periodsPerDay(); ++p) {
            if ((s.rearmEachTarget || !s.armed()) && !arm()) {
                breaches << s.name + ": the lesson can no longer be picked";
                continue;
            }
            const Promise promised = s.promise(p, d);
            const QString there = lessonAt(db, at.cls, p, d);
            bool written = false;
            QString fault;
            {
                // Each try is undone: the swap's own transaction is a level of this one.
                Transaction trial(db);
                const qint64 rowsBefore = db.changesMade();
                const Outcome out = s.ask(p, d);
                written = db.changesMade() != rowsBefore;
                // A combined lesson moves whole or not at all.
                const QString unsound = written ? integrityFaults(db, m_combined + combinedKeptWhole(db, m_combinedLessons)) : QString();
                fault = faultOf(promised, out, written, lessonAt(db, at.cls, p, d) == picked, unsound);
            }
            if (!fault.isEmpty())
                breaches << QStringLiteral("%1: %2 %3 at %4,%5 → %6 at %7,%8: %9")
                                .arg(s.name, at.cls, picked)
                                .arg(at.d)
                                .arg(at.p)
                                .arg(there)
                                .arg(d)
                                .arg(p)
                                .arg(fault);
            (written ? m_swaps : m_refusals)++;
            if (written && !arm())
                breaches << s.name + ": the lesson can no longer be picked";
        }
        for (const QString& b : breaches)
            qWarning().noquote() << b;
        QVERIFY2(breaches.isEmpty(), qPrintable(QString("%1 targets broke their promise").arg(breaches.size())));
    }
};

QTEST_MAIN(TestSwapPromises)
#include "test_swap_promises.moc"
