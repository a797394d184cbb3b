#pragma once
// The swap engine's small school (tests/timetable) as the adjustment windows
// see it: the grade's courses, the school database in use, and mouse
// helpers.
#include "adjust/frmzdtz.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TimetableInvariant.h"
#include "tests/support/WindowHelpers.h"
#include "tests/timetable/TimetableFixture.h"
#include "timetable/SwapLog.h"
#include <QAbstractItemModel>
#include <QDialog>
#include <QTest>

namespace orv::test {

struct AdjustFixture : TimetableFixture {
    AdjustFixture() {
        struct K { const char* kcm; int kss; };
        for (const K& k : {K{"语文", 2}, K{"数学", 1}, K{"音乐", 1}, K{"英语", 1}, K{"体育", 1}, K{"美术", 1}})
            db.exec("insert into kcgl (njm,kcm,kss) values ('一',?,?)", {k.kcm, k.kss});
        Session::useSchoolDatabase();
        SwapLog::clock = [] { return QDateTime(QDate(2026, 12, 14), QTime(8, 30, 5)); };
    }
    // `cls` renamed `listed` through every table, then spelled `other` in the
    // rows of `table` alone: the database reads one class.
    void spellClassTwoWays(const QString& cls, const QString& listed, const char* table, const QString& other) {
        QVERIFY(!NameForms::renameClass(db, cls, listed));
        db.exec(QStringLiteral("update %1 set bjm=? where bjm=?").arg(QLatin1String(table)), {other, listed});
    }
};

// The adjust-by-class window, opened and shown.
inline frmzdtz* openByClassWindow() {
    auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
    w->show();
    return w;
}

// A class's lesson at a slot as "teacher course".
inline QString lessonAt(JetDb& db, const QString& cls, int xq, int jc) {
    return db.scalar("select jsm||' '||kcm from bjkb where bjm=? and xq=? and jc=?", {cls, xq, jc}).toString();
}

inline QPoint centre(TimetableGrid* g, int r, int c) { return cellCentre(g, r, c); }
inline void click(TimetableGrid* g, int r, int c, Qt::KeyboardModifiers keys = {}) {
    g->setCell(r, c);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, keys, centre(g, r, c));
    QVERIFY(settleClick(g)); // a refusal waits out the double-click time
}
inline void doubleClick(TimetableGrid* g, int r, int c) { doubleClickCell(g, r, c); }

// A back colour of a cell as the number the judging gives.
inline long backColour(TimetableGrid* g, int r, int c) { return rgbLong(g->cellBackColor(r, c)); }

} // namespace orv::test
