// Every list that drives a window's timetable (or, in the assignments
// editor, its course list) follows its current row when keys move it.
#include "tests/support/TestPrelude.h"
#include "adjust/ConflictQueries.h"
#include "adjust/QueryResultWindows.h"
#include "app/Windows.h"
#include "app/editors/Assignments.h"
#include "core/Session.h"
#include "platform/CurrentRowDrive.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// What the window shows for the name its list chose.
using Shown = std::function<QString(QWidget*)>;

// Each Shown helper looks its widget up by object name only when called, so it reads the label
// after the window has reacted to the new row.
Shown labelText(const char* name) {
    return [name](QWidget* w) { return w->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
}
Shown frameTitle(const char* name) {
    return [name](QWidget* w) { return w->findChild<QGroupBox*>(QString::fromLatin1(name))->title(); };
}
// Joins the list's items with commas, the same separator coursesOf uses, so the two strings can be
// compared whole.
Shown listTexts(const char* name) {
    return [name](QWidget* w) {
        QStringList texts;
        auto* list = w->findChild<QListWidget*>(QString::fromLatin1(name));
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts.join(',');
    };
}

// The courses the assignments editor offers a class.
QString coursesOf(const QString& cls) {
    // Reads through the session's connection, so it sees the demonstration file the test row
    // opened.
    JetDb db = Session::db();
    return Assignments::coursesOfClass(db, cls).join(',');
}

} // namespace

// Declaring the metatype lets the data rows carry a Shown through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Shown)

class TestListCurrentRow : public QObject {
    Q_OBJECT
private slots:
    // Closing every window after each row lets the next row's WindowRegistry::show open a fresh
    // window on its own file.
    void cleanup() { test::closeAllWindowsQuietly(); }

    void theGridFollowsTheKeys_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("first");     // the row it starts from (the check lists begin with "全部选择")
        QTest::addColumn<QString>("source"); // a list whose names the clerk adds to it first
        QTest::addColumn<Shown>("shown");
        QTest::newRow("排后管理 classes") << "frmkc" << "List1" << 0 << "" << labelText("Label1");
        QTest::newRow("class timetable") << "frmbjkb" << "List1" << 1 << "" << labelText("Label1");
        QTest::newRow("teacher timetable") << "frmgrkb" << "List1" << 1 << "" << labelText("Label1");
        QTest::newRow("class-teacher table") << "frmbjjs" << "List1" << 1 << "" << labelText("Label1");
        QTest::newRow("teacher-class table") << "frmjsbj" << "List1" << 1 << "" << labelText("Label1");
        QTest::newRow("adjust by teacher, classes") << "frmsdtz" << "List1" << 0 << "" << frameTitle("FramePeriods");
        QTest::newRow("adjust by teacher, teachers") << "frmsdtz" << "List2" << 0 << "" << labelText("Label8");
        QTest::newRow("query result classes") << "frmcxjg" << "List1" << 0 << "" << labelText("Label1");
        QTest::newRow("query result teachers") << "Frmcxjgjs" << "List1" << 0 << "" << labelText("Label1");
        QTest::newRow("manual by class, classes") << "frmsdpk" << "List2" << 0 << "" << frameTitle("Frame6");
        // List3 starts empty here; the test copies names from the List2 column into it before
        // pressing keys.
        QTest::newRow("manual by class, chosen") << "frmsdpk" << "List3" << 0 << "List2" << frameTitle("Frame6");
        QTest::newRow("manual by teacher, teachers") << "Frmrsdpk" << "List2" << 0 << "" << frameTitle("Frame6");
        QTest::newRow("manual by teacher, chosen") << "Frmrsdpk" << "List3" << 0 << "List2" << frameTitle("Frame6");
        QTest::newRow("assignments' classes") << "frmrkqk" << "List3" << 0 << "" << listTexts("List2");
    }

    void theGridFollowsTheKeys() {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(int, first);
        QFETCH(QString, source);
        QFETCH(Shown, shown);
        TestFolder folder;
        // A quiet prompt scope keeps message boxes from stopping the key presses, and the
        // demonstration connection fills the lists with names.
        ScriptedPrompt::Scope prompt{ScriptedPrompt::Scope::Quiet};
        Session::setConn(Session::demoConn());
        registerWindows();
        // The query result windows show only what they are handed, so a result is computed and
        // passed in before the window is shown.
        if (window == "frmcxjg" || window == "Frmcxjgjs") {
            JetDb db = Session::db();
            const QStringList classes = ConflictQueries::courseAtPeriod(db, "语文", 1);
            if (window == "frmcxjg")
                frmcxjg::showResult(classes, 0, true);
            else
                Frmcxjgjs::showResult(ConflictQueries::resultTeachers(db));
        }
        QWidget* w = WindowRegistry::show(window);
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        auto* names = w->findChild<QListWidget*>(list);
        if (!source.isEmpty()) {
            auto* from = w->findChild<QListWidget*>(source);
            // At most four names are copied, so the copied list can hold up to four rows.
            for (int i = 0; i < from->count() && i < 4; ++i)
                names->addItem(from->item(i)->text());
        }
        // At least first + 3 rows make the three keys land on distinct rows: with first 1 and four
        // rows, Down gives 2, End gives 3 and Up gives 2 again.
        QVERIFY(names && names->count() >= first + 3);
        names->setFocus();
        // ChooseRow puts the list on its starting row, the first check list row past "全部选择" where
        // first is 1.
        ChooseRow(names, first);
        // Each key press must move the current row and, with it, what the window shows; only the
        // assignments editor is compared exactly, the others need the name to appear somewhere in
        // the text.
        const auto follows = [&](Qt::Key key, int row) {
            QTest::keyClick(names, key);
            QCOMPARE(names->currentRow(), row);
            const QString name = names->currentItem()->text();
            const QString now = shown(w);
            if (window == "frmrkqk")
                QCOMPARE(now, coursesOf(name));
            else
                QVERIFY2(now.contains(name), qPrintable(name + " / " + now));
        };
        // Down, End and Up cover a single step, a jump to the last row, and a step back from it.
        follows(Qt::Key_Down, first + 1);
        follows(Qt::Key_End, names->count() - 1);
        follows(Qt::Key_Up, names->count() - 2);
    }
};

QTEST_MAIN(TestListCurrentRow)
#include "test_list_current_row.moc"
