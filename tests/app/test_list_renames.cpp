// A class, teacher or course renamed in its list keeps every lesson,
// assignment, rule and mark under the new name; a rename onto a name the
// file holds already is refused; and no path takes a name the timetables
// read as a marker.
#include "tests/support/TestPrelude.h"
#include "app/editors/Frmrkxx.h"
#include "core/TextRoutines.h"
#include "tests/app/ListRenameDrives.h"
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

using Kind = ListedKind;

// The lessons of the file: placed, left to place, assigned.
QString lessonTotals(JetDb& db) {
    return QString("%1 placed, %2 left, %3 assigned, %4 assignments")
        .arg(db.scalar("select count(*) from bjkb where jsm not in ('null',' ')").toInt())
        .arg(db.scalar("select ifnull(sum(kss),0) from rktmp").toInt())
        .arg(db.scalar("select ifnull(sum(kss),0) from rkqk").toInt())
        .arg(db.scalar("select count(*) from rkqk").toInt());
}

// The marks' names with one name replaced, as the ledger reads them.
QStringList markNames(const ClerkMarks& marks, const QString& from = {}, const QString& to = {}) {
    QStringList out;
    for (int k = 0; k <= int(ClerkMarks::Kind::UnwrittenCell); ++k)
        for (const ClerkMarks::Mark& m : marks.marks(ClerkMarks::Kind(k)))
            out << (from.isEmpty() ? m.name : QString(m.name).replace(from, to));
    out.sort();
    return out;
}

// 导出总课表, then 导入总课表 of the sheet unchanged; the success message.
QString masterRoundTrip(MarkedSchool& school, ScriptedPrompt& prompt) {
    school.folder.makeWorkbooks();
    orvane main;
    school.use();
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    ExportMasterTimetable({}, nullptr);
    DesktopShell::setOpenHandler({});
    auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
    prompt.onDialog([](QDialog*) { return int(QDialog::Accepted); });
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    for (QCheckBox* box : w->Check1)
        box->setChecked(true);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    settleDeletes();
    return prompt.lastText();
}

const QStringList kMarkers{"null", "NULL", "Null", " nuLL ", "空课"};

// The refusal of a marker given where `where` says, in the words every path shares.
QString markerText(const QString& where, const QString& marker) {
    const QString name = marker.trimmed();
    return name == "空课" ? QString("%1“%2”是课表中表示空课的标记，不能用作班级、教师或课程的名称").arg(where, name)
                          : QString("%1“%2”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称").arg(where, name);
}

} // namespace

Q_DECLARE_METATYPE(orv::test::ListedKind)

class TestListRenames : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeAllWindowsQuietly(); }

    // Renamed through the window on a scheduled school holding every mark:
    // no table names the old name, each names the new one as often, the
    // marks are the same with the new name, the timetables stay sound; an
    // unchanged 总课表 round trip afterwards keeps every lesson.
    void aRenameCarriesThroughEveryTable_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("roundTrip");
        QTest::newRow("the class with locked lessons") << Kind::Class << true;
        QTest::newRow("the teacher with blocked periods") << Kind::Teacher << true;
        QTest::newRow("a course of a grade") << Kind::Course << false;
    }
    void aRenameCarriesThroughEveryTable() {
        QFETCH(Kind, kind);
        QFETCH(bool, roundTrip);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        QString from = kind == Kind::Class ? school.marks.lockedClass : school.marks.blockedTeacher, grade;
        if (kind == Kind::Course) {
            grade = GradeOfClass(school.marks.lockedClass);
            from = db.scalar("select kcm from rkqk where bjm=? order by rowid", {school.marks.lockedClass}).toString();
        }
        const QString to = from + (kind == Kind::Course ? "课" : "甲");
        const QStringList uses = nameUses(db, columnsOf(kind), from, grade);
        QVERIFY(uses.size() >= (kind == Kind::Teacher ? 5 : 4)); // the list, both timetables, the assignments, …
        QVERIFY(nameUses(db, columnsOf(kind), to).isEmpty());
        const ClerkMarks before = ClerkMarks::read(db);
        const QSet<QString> combined = combinedSlots(db);
        const QString totals = lessonTotals(db);
        const auto otherGrades = [&] { return db.scalar("select count(*) from kcgl where kcm=? and njm<>?", {from, grade}).toInt(); };
        const int elsewhere = otherGrades();
        {
            ScriptedPrompt::Scope prompt; // no question: the clerk asked for it
            renameInList(kind, from, grade, to);
            QCOMPARE(prompt->texts(), QStringList());
            closeAllWindowsQuietly();
        }
        QCOMPARE(nameUses(db, columnsOf(kind), from, grade), QStringList());
        QCOMPARE(nameUses(db, columnsOf(kind), to, grade), uses);
        QCOMPARE(lessonTotals(db), totals);
        QCOMPARE(integrityFaults(db, combined), QString());
        if (kind != Kind::Course)
            QCOMPARE(markNames(ClerkMarks::read(db)), markNames(before, from, to));
        else // the course of the other grades keeps its name
            QCOMPARE(otherGrades(), elsewhere);
        if (!roundTrip)
            return;
        const QString column = kind == Kind::Class ? "bjm" : "jsm";
        const QStringList lessons{"bjkb." + column, "jskb." + column, "rkqk." + column};
        const QStringList carried = nameUses(db, lessons, to);
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        QVERIFY(masterRoundTrip(school, *prompt).startsWith("总课表导入成功！"));
        QCOMPARE(lessonTotals(db), totals);
        QCOMPARE(nameUses(db, lessons, to), carried);
        QCOMPARE(nameUses(db, columnsOf(kind), from), QStringList());
    }

    // A rename onto a name the file holds is refused in words, nothing written;
    // a name only changing its letter case is the same name and is stored.
    void aRenameOntoAHeldNameIsRefused_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("other"); // the row whose name is taken
        QTest::addColumn<QString>("message");
        QTest::newRow("class") << Kind::Class << 1 << "班级名“%2”已经有了，不能把“%1”改成“%2”，没有保存任何修改。";
        QTest::newRow("teacher") << Kind::Teacher << 1 << "教师名“%2”已经有了，不能把“%1”改成“%2”，没有保存任何修改。";
        QTest::newRow("course of the grade") << Kind::Course << 1 << "%3年级已经有课程“%2”，不能把“%1”改成“%2”，没有保存任何修改。";
    }
    void aRenameOntoAHeldNameIsRefused() {
        QFETCH(Kind, kind);
        QFETCH(int, other);
        QFETCH(QString, message);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString grade = GradeOfClass(school.marks.lockedClass);
        const QStringList names = kind == Kind::Class   ? db.query("select bjm from bjgl order by rowid").columnTexts()
                                  : kind == Kind::Teacher ? db.query("select jsm from jsgl order by rowid").columnTexts()
                                                          : db.query("select kcm from kcgl where njm=? order by rowid", {grade}).columnTexts();
        const QString from = names[0], to = names[other];
        const QStringList fromUses = nameUses(db, columnsOf(kind), from), toUses = nameUses(db, columnsOf(kind), to);
        const QStringList marks = markNames(ClerkMarks::read(db));
        ScriptedPrompt::Scope prompt;
        BoundListEditor* w = renameInList(kind, from, grade, to);
        QCOMPARE(prompt->texts(), QStringList(message.arg(from, to, grade) + "\n" + kLetGoEditedRow));
        QCOMPARE(nameUses(db, columnsOf(kind), from), fromUses);
        QCOMPARE(nameUses(db, columnsOf(kind), to), toUses);
        QCOMPARE(markNames(ClerkMarks::read(db)), marks);
        w->hide(); // the typed name is no row to store
    }

    // A file holding an empty lesson of a blank name (an older 空课换名 stored
    // one) is opened, exported and imported unchanged: every lesson stays,
    // the empty lesson too, under the name the grids show for it.
    void aBlankNamedEmptyLessonSurvivesARoundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  ";
        QTest::newRow("a zero-width space") << "\u200B";
    }
    void aBlankNamedEmptyLessonSurvivesARoundTrip() {
        QFETCH(QString, name);
        MarkedSchool school{MarkedSchool::Demonstration};
        {
            JetDb db = school.db();
            QCOMPARE(db.exec("update bjkb set kcm=? where bjm=? and jsm=' '", {name, school.marks.emptyClass}), 1);
        }
        Session::setConn(Session::demoConn()); // the clerk opens the file again
        JetDb db = school.db();
        const auto emptyLessons = [&] {
            return db.query("select bjm, xq, jc from bjkb where jsm=' ' order by bjm, xq, jc").rows();
        };
        const QString totals = lessonTotals(db);
        const auto before = emptyLessons();
        QCOMPARE(before.size(), 1);
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        QVERIFY(masterRoundTrip(school, *prompt).startsWith("总课表导入成功！"));
        QCOMPARE(lessonTotals(db), totals);
        QCOMPARE(emptyLessons(), before);
        QCOMPARE(db.scalar("select kcm from bjkb where jsm=' '").toString(), QString("空课"));
    }

    // Every path a name enters by refuses a marker, naming the row or cell,
    // and writes nothing.
    void markerNamesAreRefusedWhereNamesEnter_data() {
        QTest::addColumn<QString>("marker");
        for (const QString& m : kMarkers)
            QTest::newRow(qPrintable("“" + m + "”")) << m;
    }
    void markerNamesAreRefusedWhereNamesEnter() {
        QFETCH(QString, marker);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString cls = school.marks.lockedClass;
        const QString grade = GradeOfClass(cls);
        const QString teacher = db.scalar("select jsm from jsgl order by rowid").toString();
        const QStringList before = markNames(ClerkMarks::read(db));
        const QString totals = lessonTotals(db);
        const auto rows = [&db](const char* table) { return db.scalar(QString("select count(*) from %1").arg(table)).toInt(); };
        const int classes = rows("bjgl"), teachers = rows("jsgl"), courses = rows("kcgl");
        const QString clsRow = QString("第1行“%1”").arg(cls);
        ScriptedPrompt::Scope prompt;
        QStringList expected;

        addListRow("frmbjgl", {{"Text1", marker}});
        expected << markerText("新添加的一行的班级名", marker) + "，无法保存。\n" + kLetGoNewRow;
        closeAllWindowsQuietly();
        BoundListEditor* w = listEditorAt("frmbjgl", "bjm", cls);
        w->findChild<QLineEdit*>("Text2")->setText(marker);
        press(w, "Command3");
        expected << markerText(clsRow + "的班主任", marker) + "，无法保存。\n" + kLetGoEditedRow;
        closeAllWindowsQuietly();
        w = listEditorAt("frmjsgl", "jsm", teacher);
        const int teacherRow = w->currentRow() + 1;
        w->findChild<QLineEdit*>("Text1")->setText(marker);
        press(w, "Command3");
        expected << markerText(QString("第%1行“%2”的教师名").arg(teacherRow).arg(teacher), marker) + "，无法保存。\n" + kLetGoEditedRow;
        closeAllWindowsQuietly();
        addListRow("frmkcgl", {{"Combo1", grade}, {"Combo2", marker}, {"Text3", "1"}});
        expected << markerText("新添加的一行的课程名", marker) + "，无法保存。\n" + kLetGoNewRow;
        closeAllWindowsQuietly();

        // The assignment matrix: a teacher typed into the class's first course.
        auto* m = qobject_cast<Frmrkxx*>(WindowRegistry::show("Frmrkxx"));
        m->Mg->setCell(1, 1);
        emit m->Mg->cellDoubleClicked2(1, 1);
        m->Text1->setText(marker);
        QTest::keyClick(m->Text1, Qt::Key_Return);
        expected << markerText(m->Mg->textMatrix(1, 0) + m->Mg->textMatrix(0, 1) + "的教师名", marker) + "，无法保存。";
        closeAllWindowsQuietly();

        // 排后管理's 换名 of the class's first course to the marker.
        frmkc* k = managementWindow(cls);
        k->Command9->click();
        k->Combo5->setEditText(marker);
        k->Command10->click();
        expected << markerText("新教师姓名", marker) + "！";
        closeAllWindowsQuietly();

        QCOMPARE(prompt->texts(), expected);
        QCOMPARE(rows("bjgl"), classes);
        QCOMPARE(rows("jsgl"), teachers);
        QCOMPARE(rows("kcgl"), courses);
        QCOMPARE(lessonTotals(db), totals);
        QCOMPARE(markNames(ClerkMarks::read(db)), before);
        QCOMPARE(nameUses(db, classColumns() + teacherColumns() + courseColumns(), marker.trimmed(), grade)
                     .filter(QRegularExpression("^(bjgl|jsgl|rkqk|kcgl)")),
                 QStringList());
    }
};

QTEST_MAIN(TestListRenames)
#include "test_list_renames.moc"
