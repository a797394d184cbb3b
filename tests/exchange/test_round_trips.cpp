#include "tests/support/TestPrelude.h"
#include "app/Windows.h"
#include "app/editors/Frmrkxx.h"
#include "app/exports/AssignmentListExport.h"
#include "app/imports/AssignmentImportWindow.h"
#include "app/imports/frmdrzkb1.h"
#include "app/orvane.h"
#include "bench/BenchSchool.h"
#include "core/ClerkMarks.h"
#include "core/DesktopShell.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include "platform/WindowRegistry.h"
#include "reports/MasterTimetableOutputs.h"
#include "tests/support/MarkedSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// Every table of the file, each row as its values quoted by their SQL type
// (a NULL is not '', 5 is not '5'). The timetables leave out the random
// order key, which every write draws afresh, and are sorted; the other
// tables stand in their order. kktmp, the scratch counts an import fills
// afresh from the timetable, is left out.
QStringList typedTables(JetDb& db) {
    QStringList out;
    const Recordset tables = db.query("select name from sqlite_master where type='table' and name not like 'sqlite_%'"
                                      " and name<>'kktmp' order by name");
    for (const QVariantList& t : tables.rows()) {
        const QString table = t[0].toString();
        const bool timetable = table == "bjkb" || table == "jskb";
        QStringList columns;
        const Recordset info = db.query(QString("pragma table_info(%1)").arg(table));
        for (const QVariantList& c : info.rows())
            if (!(timetable && c[1].toString() == "rom"))
                columns << QString("quote(%1)").arg(c[1].toString());
        QStringList rows = bench::queryRows(db, QString("select %1 from %2 order by rowid").arg(columns.join("||'|'||"), table));
        if (timetable)
            rows.sort();
        for (QString& r : rows)
            r.prepend(table + ": ");
        out << rows;
    }
    return out;
}

// The differences of two dumps, for a failure message that shows them.
QString differences(const QStringList& before, const QStringList& after) {
    QStringList gone, come;
    for (const QString& r : before)
        if (!after.contains(r))
            gone << r;
    for (const QString& r : after)
        if (!before.contains(r))
            come << r;
    return QString("gone: %1\nnew: %2").arg(gone.mid(0, 8).join("\n"), come.mid(0, 8).join("\n"));
}

// The demonstration school with the clerk's marks: 36 locked lessons, a
// class's empty lesson, a locked free cell, three teachers' blocked periods
// (按人手动排课's 空课) and a ban. With `shared`, two teachers share a course
// in one class: two of 王丽华's lessons of her first assignment go to a
// teacher free at their periods, who gets an assignment of two lessons.
void markDemonstrationSchool(JetDb& db, bool shared) {
    if (shared) {
        const QVariantList a = db.query("select Id,jsm,bjm,kcm from rkqk where kss>=4 order by Id limit 1").row(0);
        const QVariant other =
            db.scalar("select t.jsm from jskb t join bjkb b on b.xq=t.xq and b.jc=t.jc where b.bjm=? and b.jsm=?"
                      " and b.kcm=? and t.bjm='null' and t.jsm<>? group by t.jsm having count(*)>=2 order by t.jsm"
                      " limit 1",
                      {a[2], a[1], a[3], a[1]});
        QVERIFY(other.isValid());
        const Recordset free =
            db.query("select b.xq,b.jc from bjkb b join jskb t on t.xq=b.xq and t.jc=b.jc and t.jsm=? and t.bjm='null'"
                     " where b.bjm=? and b.jsm=? and b.kcm=? order by b.rowid limit 2",
                     {other, a[2], a[1], a[3]});
        for (const QVariantList& s : free.rows()) {
            db.exec("update bjkb set jsm=? where bjm=? and jsm=? and xq=? and jc=?", {other, a[2], a[1], s[0], s[1]});
            db.exec("update jskb set bjm='null', kcm=' ', zt=0 where jsm=? and bjm=? and xq=? and jc=?",
                    {a[1], a[2], s[0], s[1]});
            db.exec("update jskb set bjm=?, kcm=? where jsm=? and bjm='null' and xq=? and jc=?",
                    {a[2], a[3], other, s[0], s[1]});
        }
        db.exec("update rkqk set kss=kss-2 where Id=?", {a[0]});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,2)", {other, a[2], a[3]});
        db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,0 from rkqk where Id=(select max(Id) from rkqk)");
    }
    db.exec("update bjkb set zt=1 where rowid in (select rowid from bjkb where jsm<>'null' and jsm<>' '"
            " order by rowid limit 36)");
    db.exec("update jskb set zt=1 where exists (select 1 from bjkb b where b.zt=1 and b.jsm=jskb.jsm"
            " and b.bjm=jskb.bjm and b.xq=jskb.xq and b.jc=jskb.jc)");
    db.exec("update jskb set bjm='', zt=1 where rowid in (select min(rowid) from jskb where bjm='null'"
            " group by jsm order by jsm limit 3)");
    db.exec("update bjkb set zt=1 where rowid=(select max(rowid) from bjkb where jsm='null')");
    db.exec("update bjkb set jsm=' ', kcm='自习' where rowid=(select min(rowid) from bjkb where jsm='null')");
    db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',3,2,'体育')");
}

// The marked demonstration school open in the program, with the exchange
// workbook in its folder and its tables read before the trips.
struct RoundTrip {
    TestFolder folder;
    ScriptedPrompt::Scope prompt;
    orvane main;
    JetDb db;
    QStringList before;
    explicit RoundTrip(bool shared) : db(open(folder, shared)), before(typedTables(db)) {}
    static JetDb open(const TestFolder& folder, bool shared) {
        folder.makeWorkbooks();
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        markDemonstrationSchool(db, shared);
        return db;
    }
    // Empty when every table is as it was before the trips.
    QString changedAfter(int trip) {
        const QStringList after = typedTables(db);
        return after == before ? QString() : QString("trip %1\n").arg(trip) + differences(before, after);
    }
};

// One trip of the 总课表: exported, then read back through the import
// window with the sheets `tick` accepts ticked. False when a window is missing.
bool masterTrip(ScriptedPrompt& prompt, const std::function<bool(const QString&)>& tick) {
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    const bool exported = ExportMasterTimetable({}, nullptr);
    DesktopShell::setOpenHandler({});
    auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
    if (!exported || !w)
        return false;
    prompt.onDialog([](QDialog*) { return int(QDialog::Accepted); });
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    for (QCheckBox* box : w->Check1)
        box->setChecked(tick(box->text()));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    test::settleDeletes();
    return !WindowRegistry::isLoaded("frmdrzkb1");
}

// One trip of the assignments: exported from 任课信息管理's list ("frmdr")
// or 教师任课表's matrix ("Frmdr1"), then read back through that import
// window, the school's week kept and the editor's trial run declined.
// The editor's offer of a trial run on a school whose timetable stands: its
// lessons counted and the clerk's marks named, for the run's new timetable
// keeps none of them.
QString trialRunOffer(JetDb& db) {
    QStringList held;
    for (const ClerkMarks::Mark& m : ClerkMarks::read(db).timetableMarks())
        held << m.name;
    const int standing = db.scalar("select count(*) from bjkb where jsm<>'null' and jsm<>' ' and jsm<>''").toInt();
    const QString checked = "您输入的数据经系统检查符合要求！\n", offer = "\n是否想看看电脑全自动试排？";
    if (held.isEmpty())
        return checked + QString("试排将删除原来的课表，已排的%1节课不再保留。").arg(standing) + offer;
    return checked + QString("试排将删除原来的课表（已排%1节课），下边%2项不再保留：\n").arg(standing).arg(held.size())
           + held.join('\n') + offer;
}

bool assignmentTrip(JetDb& db, ScriptedPrompt& prompt, const QString& window) {
    if (window == "frmdr") {
        if (!ExportAssignmentList(db, ExchangeWorkbook::path(), {}))
            return false;
    } else {
        auto* editor = qobject_cast<Frmrkxx*>(WindowRegistry::show("Frmrkxx"));
        if (!editor)
            return false;
        prompt.answerYes();
        editor->dc->trigger();
        editor->close();
    }
    auto* w = qobject_cast<AssignmentImportWindow*>(WindowRegistry::show(window));
    if (!w)
        return false;
    prompt.onDialog([](QDialog*) { return int(QDialog::Rejected); });
    prompt.answerNo(); // no trial run from the editor
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    test::closeAllWindowsQuietly();
    test::settleDeletes();
    return true;
}

} // namespace

class TestRoundTrips : public QObject {
    Q_OBJECT
private slots:
    void init() {
        registerWindows();
        WindowRegistry::registerWindow("frmxxxx", [] { // the settings editor stands in
            auto* d = new QDialog;
            d->setObjectName("frmxxxx");
            return d;
        });
    }
    void cleanup() { test::closeAllWindowsQuietly(); }

    // The 总课表 exported and read back unchanged through the import window,
    // two and three times over, leaves every table as it was, value for
    // value and type for type: the locks, the blocked periods (their class
    // '', never NULL, so the second trip still finds them), the reserved
    // cell, the empty lesson, the week's split, the lists in their order, and
    // each grade's one count of a course, a course two teachers share in one
    // class included.
    void masterTimetableRoundTrips_data() {
        QTest::addColumn<bool>("shared");
        QTest::newRow("demonstration school") << false;
        QTest::newRow("a course shared in one class") << true;
    }
    void masterTimetableRoundTrips() {
        QFETCH(bool, shared);
        RoundTrip school(shared);
        JetDb& db = school.db;
        ScriptedPrompt::Scope& prompt = school.prompt;
        QCOMPARE(db.scalar("select count(*) from jskb where bjm=''").toInt(), 3);
        for (int trip = 1; trip <= 3; ++trip) {
            QVERIFY(masterTrip(*prompt, [](const QString& sheet) { return sheet == "总课表"; }));
            QCOMPARE(prompt->texts(),
                     QStringList({ShowWorkbook::handedOverText(ExchangeWorkbook::path(), true), "frmxxxx",
                                  QString("总课表导入成功！共18个班、%1条任课、576节课，另有1节空课，每周5天、每天8节。"
                                          "原来锁定的36节课仍然锁定。教师的3节空课和1个锁定的空节仍然保留。")
                                      .arg(shared ? 205 : 204)}));
            prompt->clear();
            const QString changed = school.changedAfter(trip);
            QVERIFY2(changed.isEmpty(), qPrintable(changed));
        }
    }

    // The assignments exported and read back unchanged through 输入方法二's
    // and 输入方法一's windows, two and three times over, leave every table
    // as it was; both carry a course two teachers share in a class (the
    // matrix in a second row of the class), and the grade keeps its one
    // count of it.
    void assignmentRoundTrips_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("shared");
        QTest::newRow("list, demonstration school") << "frmdr" << false;
        QTest::newRow("list, a course shared in one class") << "frmdr" << true;
        QTest::newRow("matrix, demonstration school") << "Frmdr1" << false;
        QTest::newRow("matrix, a course shared in one class") << "Frmdr1" << true;
    }
    void assignmentRoundTrips() {
        QFETCH(QString, window);
        QFETCH(bool, shared);
        RoundTrip school(shared);
        JetDb& db = school.db;
        ScriptedPrompt::Scope& prompt = school.prompt;
        for (int trip = 1; trip <= 3; ++trip) {
            const QString offer = trialRunOffer(db);
            QVERIFY(offer.contains("下边41项不再保留"));
            QVERIFY(assignmentTrip(db, *prompt, window));
            // The shared course stands as the school held it: nothing to ask.
            QStringList expected{AssignmentsExportedText(ExchangeWorkbook::path(), window == "Frmdr1" ? "输入方法一" : "输入方法二"),
                                 "frmxxxx",
                                 QString("排课信息导入成功！共18个班、%1条任课、576节课。").arg(shared ? 205 : 204),
                                 offer};
            if (window == "Frmdr1")
                expected.prepend("是否真的将任课信息导出到“输入方法一表”中？");
            QCOMPARE(prompt->texts(), expected);
            prompt->clear();
            const QString changed = school.changedAfter(trip);
            QVERIFY2(changed.isEmpty(), qPrintable(changed));
        }
    }

    // Where the school already holds what a sheet says, an unchanged trip
    // asks nothing, three times over: a teacher teaching two classes at once
    // (combined classes) is no clash for the 总课表, and a course two
    // teachers share in a class needs no mending after 导入任课. Only the
    // editor's offer of a trial run remains.
    void unchangedRoundTripsAskNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("总课表") << "frmdrzkb1";
        QTest::newRow("list") << "frmdr";
        QTest::newRow("matrix") << "Frmdr1";
    }
    void unchangedRoundTripsAskNothing() {
        QFETCH(QString, window);
        ScriptedPrompt::Scope prompt;
        orvane main;
        test::MarkedSchool school(test::MarkedSchool::Demonstration);
        school.folder.makeWorkbooks();
        JetDb db = school.db();
        QVERIFY(!school.marks.combinedTeacher.isEmpty() && school.marks.sharedTeachers.size() == 2);
        QStringList offer;
        if (window != "frmdrzkb1")
            offer << trialRunOffer(db);
        if (window == "Frmdr1")
            offer.prepend("是否真的将任课信息导出到“输入方法一表”中？");
        for (int trip = 1; trip <= 3; ++trip) {
            QVERIFY(window == "frmdrzkb1" ? masterTrip(*prompt, [](const QString&) { return true; })
                                          : assignmentTrip(db, *prompt, window));
            QStringList asked;
            for (const test::Shown& s : prompt->shown())
                if (s.kind == test::Shown::Question)
                    asked << s.text;
            QCOMPARE(asked, offer);
            QCOMPARE(prompt->texts().filter("导入成功！").size(), 1);
            prompt->clear();
        }
    }
};

QTEST_MAIN(TestRoundTrips)
#include "test_round_trips.moc"
