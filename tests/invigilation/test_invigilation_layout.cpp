// The planner "监考设置" on a 1366 x 768 screen with the 120 rooms of a large
// school: its buttons stand still while 电脑安排 runs, the list beside the
// grid takes only the width it needs, and a long room name wraps within the
// room column instead of pushing the exams out of view.
#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "core/Session.h"
#include "invigilation/Frmjksz.h"
#include "platform/TimetableGrid.h"
#include "tests/invigilation/PlannerDriver.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowFit.h"
#include "tests/support/WindowHelpers.h"
#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>

using namespace orv;
using namespace orv::test;

namespace {

// The 120 classes and their teachers as rooms and invigilators, the planner
// open on them with six exams, shown and laid out.
struct LargeSchoolPlanner {
    ProgramFont face;
    TestFolder folder;
    ScriptedPrompt::Scope prompt;
    Frmjksz* w = nullptr;
    LargeSchoolPlanner() {
        {
            JetDb db = folder.school();
            bench::makeSchool(db, 120);
        }
        Session::useSchoolDatabase();
        registerInvigilationWindows();
        w = openPlanner();
        for (const char* subject : {"语文", "数学", "英语", "物理", "化学", "生物"})
            add(w, 1, subject);
        settle();
    }
    void settle() const {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::sendPostedEvents();
        w->layout()->activate();
    }
};

// The exam columns standing whole in the grid's view.
int examsInView(const TimetableGrid* g) {
    int n = 0;
    for (int c = 1; c < g->cols(); ++c)
        n += g->columnViewportPosition(c) >= 0 &&
             g->columnViewportPosition(c) + g->columnWidth(c) <= g->viewport()->width();
    return n;
}

} // namespace

class TestInvigilationLayout : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeAllWindowsQuietly(); }

    // Each button of 监考安排 stands where it stood before 电脑安排: a click
    // aimed at 双人监考 after a run still lands on 双人监考.
    void theButtonsStandStillThroughTheAssignment() {
        LargeSchoolPlanner s;
        Frmjksz* w = s.w;
        const QSize size = w->size();
        QList<QPushButton*> buttons{w->Command6, w->Command7, w->Command8, w->Command5, w->Command3, w->Command4};
        QList<QPoint> centres;
        for (QPushButton* b : buttons)
            centres << b->mapTo(w, b->rect().center());
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        QCOMPARE(s.prompt->shown().size(), 0);
        s.settle();
        QCOMPARE(w->size(), size);
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(w->childAt(centres[i]), buttons[i]);
        QWidget* aimed = w->childAt(centres[3]);
        QTest::mouseClick(aimed, Qt::LeftButton, {}, aimed->mapFrom(w, centres[3]));
        QCOMPARE(w->Command5->text(), QString("单人监考"));
        QVERIFY2(layoutFaults(w).isEmpty(), qPrintable(layoutFaults(w).join("; ")));
    }

    // The list takes the width of its columns and its scroll bar, no more,
    // in single and in double supervision; the grid has the rest.
    void theListTakesOnlyTheWidthItNeeds() {
        LargeSchoolPlanner s;
        Frmjksz* w = s.w;
        for (const char* mode : {"single", "double"}) {
            w->Command3->click();
            s.settle();
            const int need = w->Mg1->horizontalHeader()->length() + w->Mg1->verticalScrollBar()->sizeHint().width() +
                             2 * w->Mg1->frameWidth();
            QVERIFY2(w->Mg1->width() <= need, qPrintable(QString("%1: %2 > %3").arg(mode).arg(w->Mg1->width()).arg(need)));
            QVERIFY2(w->Mg1->width() >= need - 1, mode); // and the names stand whole
            QVERIFY(!w->Mg1->horizontalScrollBar()->isVisible());
            QVERIFY2(cutCells(w->Mg1).isEmpty(), qPrintable(cutCells(w->Mg1).join("; ")));
            const int gridFrame = w->findChild<QGroupBox*>("Frame1")->width();
            QVERIFY2(gridFrame > w->findChild<QGroupBox*>("Frame5")->width(), mode);
            w->Command5->click(); // to double supervision
        }
        QVERIFY(fitsTheScreen(w));
        QVERIFY2(clippedControls(w).isEmpty(), qPrintable(clippedControls(w).join("; ")));
    }

    // A room name wider than a third of the grid's view wraps within that
    // third, whole on its lines; the exams keep the rest of the view.
    void aLongRoomNameWrapsBesideTheExams() {
        LargeSchoolPlanner s;
        Frmjksz* w = s.w;
        w->Command3->click();
        const QString name = "高三(12)班实验楼三楼东侧大阶梯教室（物理化学合用）";
        type(w, 4, 0, name);
        w->gridClick(5, 1);
        s.settle();
        QCOMPARE(w->mg->textMatrix(4, 0), name);
        TimetableGrid* g = w->mg;
        QVERIFY(g->fontMetrics().horizontalAdvance(name) > g->viewport()->width() / 3); // long for this font
        QVERIFY2(g->columnWidth(0) <= g->viewport()->width() / 3,
                 qPrintable(QString("%1 in %2").arg(g->columnWidth(0)).arg(g->viewport()->width())));
        QVERIFY(g->rowHeight(4) > g->rowHeight(5));
        QVERIFY2(cutCells(g).isEmpty(), qPrintable(cutCells(g).join("; ")));
        QVERIFY(examsInView(g) >= 2);
        // Short names keep one line and the column its width when the long one goes.
        QCOMPARE(g->rowHeight(5), g->verticalHeader()->defaultSectionSize());
        type(w, 4, 0, "7年级(2)班");
        w->gridClick(5, 1);
        s.settle();
        QCOMPARE(g->rowHeight(4), g->verticalHeader()->defaultSectionSize());
        QVERIFY(g->columnWidth(0) < g->viewport()->width() / 3);
        QVERIFY2(cutCells(g).isEmpty(), qPrintable(cutCells(g).join("; ")));
    }
};

int main(int argc, char** argv) {
    return runOnTheSmallestScreen(argc, argv, [&] {
        TestInvigilationLayout test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "test_invigilation_layout.moc"
