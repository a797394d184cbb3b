/*
 * Walks a new school through the editor windows in order (school record, classes, teachers,
 * courses, then assignments), each opened by name from the window registry and driven through
 * child controls found by object name. After each editor's final button, the test checks that the
 * window unloaded and that the shared school database holds the expected rows. The scheduling
 * window is replaced by a recorder, so the test can count how often it is invoked. Confirmation
 * prompts are answered from a script queued before the action that raises them.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/EditorWindows.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using test::settleDeletes;

// Stands in for the scheduling window: records that a run was asked for.
class RecordingScheduler : public QWidget {
    Q_OBJECT
public:
    // Static, so it is shared by every instance the registry creates and is never reset; the end
    // of the test expects exactly one call.
    static inline int runs = 0;
    // Q_INVOKABLE exposes this to the meta-object system, so it can be called by name without the
    // caller knowing this type.
    Q_INVOKABLE void zjpk() { ++runs; }
};

namespace {
QWidget* open(const char* name) { return WindowRegistry::show(QString::fromLatin1(name)); }
bool loaded(const char* name) {
    // Settles pending deletes first, so a window that just closed itself is not still reported as
    // loaded.
    settleDeletes();
    return WindowRegistry::isLoaded(QString::fromLatin1(name));
}
void click(QWidget* w, const char* name) {
    QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}
void type(QWidget* w, const char* name, const QString& text) {
    // Tries a line edit with that name first and falls back to a combo box; setCurrentText on a
    // combo sets its text or selects the matching item.
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(name)))
        e->setText(text);
    else
        w->findChild<QComboBox*>(QString::fromLatin1(name))->setCurrentText(text);
}
QListWidget* list(QWidget* w, const char* name) { return w->findChild<QListWidget*>(QString::fromLatin1(name)); }
void pick(QListWidget* l, const QString& text, bool doubleClick = false) {
    // value(0) yields null when no row matches exactly.
    QListWidgetItem* item = l->findItems(text, Qt::MatchExactly).value(0);
    // The current item is set before the signal is emitted, so a handler that reads currentItem
    // sees the picked row.
    l->setCurrentItem(item);
    if (doubleClick)
        emit l->itemDoubleClicked(item);
    else
        emit l->itemClicked(item);
}
QStringList rows(JetDb db, const QString& sql) {
    QStringList out;
    // Collects only the first column, as text, from each row until eof.
    for (Recordset rs = db.query(sql); !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}
} // namespace

class TestEditorNewSchool : public QObject {
    Q_OBJECT
private slots:
    void aClerkEntersANewSchoolThroughTheEditors() {
        TestFolder folder;
        Session::useSchoolDatabase();
        registerEditorWindows();
        WindowRegistry::registerWindow("frmjdt", [] { return new RecordingScheduler; });
        ScriptedPrompt::Scope prompt;
        JetDb db = folder.school();

        QWidget* w = open("frmxxxx");
        type(w, "txtFields", "新学校");
        type(w, "z", "5");
        type(w, "s", "4");
        type(w, "x", "2");
        click(w, "Command1");
        QVERIFY(!loaded("frmxxxx"));
        // The typed 5, 4 and 2 appear in order, followed by 0 for the last column, which is never
        // typed.
        QCOMPARE(rows(db, "select xxm||zskts||swkss||xwkss||wskss from xxxx"), QStringList{"新学校5420"});

        w = open("frmbjgl");
        type(w, "Combo1", "七");
        type(w, "Text3", "2");
        click(w, "Command9");
        click(w, "Command1");
        QVERIFY(!loaded("frmbjgl"));

        w = open("frmjsgl");
        click(w, "Command4");
        type(w, "Text1", "张老师");
        click(w, "Command4");
        type(w, "Text1", "李老师");
        type(w, "Combo2", "女");
        click(w, "Command1");
        QVERIFY(!loaded("frmjsgl"));
        // ifnull turns the missing value for the first teacher into '', which gives "张老师/".
        QCOMPARE(rows(db, "select jsm||'/'||ifnull(xb,'') from jsgl order by Id"), (QStringList{"张老师/", "李老师/女"}));

        w = open("frmkcgl");
        for (const auto& [course, kss] : {std::pair{"语文", "15"}, std::pair{"数学", "15"}}) {
            click(w, "Command4");
            type(w, "Combo1", "七");
            type(w, "Combo2", course);
            type(w, "Text3", kss);
        }
        click(w, "Command1");
        QVERIFY(!loaded("frmkcgl"));
        QCOMPARE(rows(db, "select njm||kcm||kss from kcgl order by Id"), (QStringList{"七语文15", "七数学15"}));

        w = open("frmrkqk");
        for (const char* cls : {"七(1)班", "七(2)班"}) {
            for (const auto& [course, teacher] : {std::pair{"语文", "张老师"}, std::pair{"数学", "李老师"}}) {
                // Each pass records one assignment, so 2 classes × 2 courses gives the four rows
                // below. Each row also carries the 15 entered on the course editor.
                pick(list(w, "List3"), cls);
                pick(list(w, "List2"), course);
                // The answer is queued before the double-click, because that double-click asks for
                // confirmation.
                prompt->answerYes();
                pick(list(w, "List1"), teacher, true);
            }
        }
        QCOMPARE(rows(db, "select jsm||bjm||kcm||kss from rkqk order by Id"),
                 (QStringList{"张老师七(1)班语文15", "李老师七(1)班数学15", "张老师七(2)班语文15", "李老师七(2)班数学15"}));
        // Answering yes to the closing question is what leads to the single scheduler run.
        prompt->answerYes();
        click(w, "Command1");
        QVERIFY(!loaded("frmrkqk"));
        QCOMPARE(prompt->lastText(), QString("您输入的数据经系统检查符合要求！是否想看看电脑全自动试排？"));
        QCOMPARE(RecordingScheduler::runs, 1);
        QVERIFY(prompt->scriptUsedUp());
        // Every scripted answer was consumed, and no prompt appeared without a scripted answer.
        QCOMPARE(prompt->unanswered(), 0);
        WindowRegistry::unloadAll();
        settleDeletes();
    }
};

QTEST_MAIN(TestEditorNewSchool)
#include "test_editor_new_school.moc"
