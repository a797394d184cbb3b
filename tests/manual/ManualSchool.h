#pragma once
// The small school and the grid gestures the manual windows' tests share.
#include "core/Session.h"
#include "manual/frmsdpk.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/SlotTables.h"
#include "scheduling/run/frmjdt.h"
#include "scheduling/rules/RuleWindows.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TimetableInvariant.h"
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <optional>

namespace orv::test {

inline const QString A1 = "一(1)班", A2 = "一(2)班", B1 = "二(1)班";

// Two days of four periods; 张 teaches 语文 in every class, 李 数学 in 一年级, 王 英语 in 二(1)班.
inline void school(JetDb db) {
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('小学校',2,2,2,0)");
    struct R { const char* jsm; QString bjm; const char* kcm; int kss; };
    const R rows[] = {{"张", A1, "语文", 2}, {"李", A1, "数学", 3}, {"张", A2, "语文", 2},
                      {"李", A2, "数学", 1}, {"王", B1, "英语", 1}, {"张", B1, "语文", 1}};
    for (const R& r : rows)
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {r.jsm, r.bjm, r.kcm, r.kss});
    // Listed, as every school lists what it assigns.
    for (const char* t : {"张", "李", "王"})
        db.exec("insert into jsgl (jsm) values (?)", {QString::fromUtf8(t)});
    for (const QString& c : {A1, A2, B1})
        db.exec("insert into bjgl (bjm) values (?)", {c});
    RunProgress quiet;
    SlotTables::PrepareSlots(db, quiet, 1);
    Session::useSchoolDatabase();
}

// A temporary folder holding the small school, the session open on it.
struct SmallSchool {
    TestFolder folder;
    JetDb db = folder.school();
    std::optional<TimetableInvariant> invariant;
    SmallSchool() {
        school(db);
        invariant.emplace(db);
    }
    // Every flow on the school ends with the tables sound (some rebuild the
    // tables or the assignments: the counts are checked where a flow writes).
    ~SmallSchool() {
        const QString fault = TimetableInvariant::unsound(db);
        if (!fault.isEmpty())
            QTest::qFail(qPrintable(fault), __FILE__, __LINE__);
    }
    SmallSchool(const SmallSchool&) = delete;
    SmallSchool& operator=(const SmallSchool&) = delete;
    // What the windows' writes broke in the tables since the school was set up (locks may change).
    QString broken() { return invariant->broken(TimetableInvariant::Locks::MayChange); }
};

// The manual windows and the windows they open.
inline void registerManualTestWindows() {
    registerManualWindows();
    registerSchedulingWindows();
    registerRuleWindows();
}

inline int left(JetDb db, const QString& bjm, const QString& kcm) {
    return db.scalar("select kss from rktmp where bjm=? and kcm=?", {bjm, kcm}).toInt();
}

inline QPoint centre(TimetableGrid* g, int r, int c) { return g->visualRect(g->model()->index(r, c)).center(); }
inline void click(TimetableGrid* g, int r, int c, Qt::KeyboardModifiers keys = {},
                  Qt::MouseButton b = Qt::LeftButton) {
    g->setCell(r, c);
    QTest::mouseClick(g->viewport(), b, keys, centre(g, r, c));
}

inline frmsdpk* open() {
    auto* w = WindowRegistry::get<frmsdpk>("frmsdpk");
    w->show();
    return w;
}

inline void choose(frmsdpk* w, const QStringList& classes, const QString& course) {
    w->List3->clear();
    w->List3->addItems(classes);
    w->Combo1->setCurrentText(course);
}

inline QString cell(JetDb db, const QString& bjm, int xq, int jc, const char* field = "jsm") {
    return db.scalar(QStringLiteral("select %1 from bjkb where bjm=? and xq=? and jc=?").arg(field), {bjm, xq, jc})
        .toString();
}

} // namespace orv::test
