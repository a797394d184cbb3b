/*
 * Drives the three bound list editors for classes (frmbjgl), teachers (frmjsgl) and courses
 * (frmkcgl) through their boxes, buttons and grid, as a clerk would, then checks the school
 * database with SQL and the prompts that a ScriptedPrompt scope records. Each test makes a fresh
 * TestFolder, points the session at its school database, opens a prompt scope and opens an editor
 * through WindowRegistry. The helpers in the anonymous namespace find children by object name,
 * read the first column of a query as strings, seed the week settings, and build refusal texts
 * that end with how to leave a row. init registers a plain widget under Frmkcxx before every test,
 * and cleanup closes whatever windows remain, so windows from one test or data row do not carry
 * into the next.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/BoundListEditor.h"
#include "app/editors/EditorWindows.h"
#include "app/editors/ListEditorWindows.h"
#include "bench/BenchSchool.h"
#include "core/SchoolValues.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowFit.h"
#include "tests/support/WindowHelpers.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;
using test::settleDeletes;

namespace {
// registerEditorWindows runs on every open because init registers only Frmkcxx and a test may open
// several editors in turn. The window is shown before it is returned so that clicks, key presses
// and activation reach it.
template <class T> T* openEditor(const char* name) {
    registerEditorWindows();
    auto* w = WindowRegistry::get<T>(QString::fromLatin1(name));
    w->show();
    return w;
}
// Children are looked up by object name and type. A name that is missing, or that belongs to
// another widget type, gives null; boxValue and typeInto rely on this to tell a line box from a
// list box.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
void click(QWidget* w, const char* name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QComboBox* combo(QWidget* w, const char* name) { return w->findChild<QComboBox*>(QString::fromLatin1(name)); }
// Pending deletes are settled first, so that isLoaded reflects a close that was clicked just
// before the question is asked.
bool loaded(const char* name) {
    settleDeletes();
    return WindowRegistry::isLoaded(QString::fromLatin1(name));
}
// Reads the first field of every row, in the query's order. A null reads as the literal <null>, so
// a list compare tells a null from an empty text.
QStringList column(JetDb db, const QString& sql) {
    QStringList out;
    for (Recordset rs = db.query(sql); !rs.eof(); rs.moveNext())
        out << (rs.value(0).isNull() ? QStringLiteral("<null>") : rs.value(0).toString());
    return out;
}
// Replaces every row of xxxx with one row: days go to zskts, periods to swkss, and the other two
// counts are zero. The tests treat the weekly total as days times periods; setWeek(db, 5, 7) gives
// the 35 in the course editor's over-week message.
void setWeek(JetDb db, int days, int periods) {
    db.exec("delete from xxxx");
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('s',?,?,0,0)", {days, periods});
}
// Filled by arg in this order: grade, that grade's sum of kss, then the week total. For example,
// two courses of 20 for grade 七 in a 5×7 week give arg("七").arg(40).arg(35).
const QString kOverWeek = QStringLiteral("%1年级的总课时是%2节，超过了学校周总课时%3节。请调整……");
// What a bound box (line or list box) shows, and typing into it.
QString boxValue(QWidget* w, const QString& name) {
    // A line box takes precedence over a list box with the same name. The list box's current text
    // is read only when no QLineEdit carries the name.
    QLineEdit* line = box(w, qPrintable(name));
    return line ? line->text() : combo(w, qPrintable(name))->currentText();
}
// For an editable QComboBox, setCurrentText puts the text into its edit line even when no item
// matches, so a typed course or grade name reaches the editor as it would from the keyboard.
void typeInto(QWidget* w, const QString& name, const QString& t) {
    if (QLineEdit* line = box(w, qPrintable(name)))
        line->setText(t);
    else
        combo(w, qPrintable(name))->setCurrentText(t);
}
// A refusal of an edited row, and of a new one, says how to leave it.
QString refusedEdit(const QString& why) {
    // The reason comes first, then a newline, then the shared tail from the editor headers telling
    // how to leave an edited row.
    return why + "\n" + kLetGoEditedRow;
}
// With an empty reason this yields only the newline and the new-row tail. aRefusalLetsTheClerkGo
// uses that form with endsWith when the reason itself is not compared.
QString refusedNew(const QString& why) {
    return why + "\n" + kLetGoNewRow;
}
} // namespace

// Each private slot is a Qt Test function, run in declaration order. A slot with a _data twin runs
// once per newRow or addRow and reads its columns with QFETCH; init and cleanup run around every
// run, data rows included.
class TestEditorLists : public QObject {
    Q_OBJECT
private slots:
    // The factory returns a new plain QWidget on each call, so isLoaded("Frmkcxx") shows whether
    // the course editor asked for it. gradeTotalsMustFitTheWeek registers an empty factory for the
    // row where that window must be unavailable.
    void init() {
        // The course-hours matrix editor is another window; a stand-in records that it opened.
        WindowRegistry::registerWindow("Frmkcxx", [] { return new QWidget; });
    }
    // Runs even after a failed QCOMPARE has left a test part way through, so an editor left open
    // does not keep its database or state into the next run.
    void cleanup() {
        test::closeAllWindowsQuietly(); // whatever closing still says is not this test's
    }

    // Batch add with Combo1, Text3 and Command9. A blank count adds nothing. A count of 3 for 高一
    // writes 高一(1)班 to 高一(3)班 with bzr 未填 and makes the last one current. The same batch again
    // doubles the rows to 6; Command9 accepts the repeats, and only Command1's close check refuses
    // them.
    void batchAddWritesAGradeAndTheCloseCheckFindsDuplicates() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        QCOMPARE(combo(w, "Combo1")->currentText(), QString("一"));
        // Text3 starts as a single blank, not as an empty text. Clicking Command9 with it writes
        // no row and, as the later empty prompt list shows, no message either.
        QCOMPARE(box(w, "Text3")->text(), QString(" "));
        click(w, "Command9"); // the initial blank count does nothing
        QCOMPARE(w->rowCount(), 0);

        combo(w, "Combo1")->setCurrentText("高一");
        box(w, "Text3")->setText("3");
        click(w, "Command4"); // after "添加(&A)" the batch add loads the window afresh
        // Command2 is disabled while a new row is being added. The reload that the batch add
        // performs is what enables it again.
        QVERIFY(!button(w, "Command2")->isEnabled());
        click(w, "Command9");
        JetDb db = folder.school();
        QCOMPARE(column(db, "select bjm from bjgl order by Id"), (QStringList{"高一(1)班", "高一(2)班", "高一(3)班"}));
        QCOMPARE(column(db, "select distinct bzr from bjgl"), QStringList{"未填"});
        // currentRow is zero-based, so 2 is the third generated class, the one Text1 shows.
        QCOMPARE(w->currentRow(), 2);
        QCOMPARE(box(w, "Text1")->text(), QString("高一(3)班"));
        QVERIFY(button(w, "Command2")->isEnabled());
        QVERIFY(button(w, "Command3")->isEnabled());

        click(w, "Command1"); // unique names: closes
        QVERIFY(!loaded("frmbjgl"));
        QVERIFY(prompt->shown().isEmpty());

        w = openEditor<frmbjgl>("frmbjgl");
        combo(w, "Combo1")->setCurrentText("高一");
        box(w, "Text3")->setText("3");
        click(w, "Command9");
        // The three stored rows plus three more with the same names make 6.
        QCOMPARE(w->rowCount(), 6);
        click(w, "Command1");
        QVERIFY(loaded("frmbjgl"));
        // The three repeated names are joined with no separator, each named once, before a single
        // sentence. Icon None and the title orvane are what this duplicate notice uses.
        QCOMPARE(prompt->texts(), QStringList{"高一(1)班高一(2)班高一(3)班，班级名重复。请删除！"});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::None);
        QCOMPARE(prompt->shown().last().title, QString("orvane"));
    }

    // Each row gives the grade typed into Combo1 and the count typed into Text3. names is what
    // bjgl then holds in Id order, and message is the one prompt expected, or empty for none. 2.5
    // gives two classes, so a fraction is rounded half to even; abc adds nothing and says nothing.
    void batchCountsAreWholeNumbers_data() {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message"); // a count out of range says the range
        const QString range = "班数必须是1到99之间的整数！";
        QTest::newRow("empty grade") << "" << "2" << QStringList{"(1)班", "(2)班"} << "";
        QTest::newRow("half to even") << "七" << "2.5" << QStringList{"七(1)班", "七(2)班"} << "";
        QTest::newRow("largest") << "七" << "99" << QStringList{} << "";
        QTest::newRow("no number") << "七" << "abc" << QStringList{} << "";
        QTest::newRow("zero") << "七" << "0" << QStringList{} << range;
        QTest::newRow("negative") << "七" << "-1" << QStringList{} << range;
        QTest::newRow("one over") << "七" << "100" << QStringList{} << range;
        // 70000 is past the range of a 16-bit integer; it still gets the range message. So does
        // 1e9.
        QTest::newRow("past 16 bits") << "七" << "70000" << QStringList{} << range;
        QTest::newRow("exponent") << "七" << "1e9" << QStringList{} << range;
        QTest::newRow("typed grade with quote") << "O'高%" << "1" << QStringList{"O'高%(1)班"} << "";
        // The leading blank and the full-width digit in the grade are normalized before the names
        // are built, so " 高１" gives 高1(1)班 and 高1(2)班.
        QTest::newRow("grade in its form") << " 高１" << "2" << QStringList{"高1(1)班", "高1(2)班"} << "";
        QTest::newRow("full-width count") << "七" << "２" << QStringList{"七(1)班", "七(2)班"} << "";
        // U+3000 is the ideographic space and U+200B the zero-width space. Both are dropped around
        // the full-width １, so the count reads as 1.
        QTest::newRow("full-width count with blanks") << "七" << QString::fromUtf16(u"\u3000１\u200B")
                                                      << QStringList{"七(1)班"} << "";
        QTest::newRow("full-width zero") << "七" << "０" << QStringList{} << range;
        // 28 characters of grade plus (1)班 make 32, the longest name the editors store, as the
        // limit test below uses. (10)班 makes 33, refused whole, with longNameText quoting that
        // name.
        const QString grade28(28, u'七');
        QTest::newRow("longest class name") << grade28 << "1" << QStringList{grade28 + "(1)班"} << "";
        QTest::newRow("class name past the limit") << grade28 << "10" << QStringList{}
                                                   << SchoolValues::longNameText(grade28 + "(10)班");
    }
    void batchCountsAreWholeNumbers() {
        QFETCH(QString, grade);
        QFETCH(QString, count);
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        combo(w, "Combo1")->setCurrentText(grade);
        box(w, "Text3")->setText(count);
        click(w, "Command9");
        // For the 99 row the expected names list is empty, so the row count is compared instead.
        // Every other row compares the names in Id order, which here is the order of insertion.
        if (count == "99")
            QCOMPARE(folder.school().scalar("select count(*) from bjgl").toInt(), 99);
        else
            QCOMPARE(column(folder.school(), "select bjm from bjgl order by Id"), names);
        // Every row expects at most one prompt: none for a stored or ignored count, otherwise the
        // range text or the length refusal.
        QCOMPARE(prompt->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // A name past the limit is refused whole with the limit; one at the limit
    // is stored. Every name is stored in the file's one form of it: a class or
    // grade with ASCII digits and brackets, any name without blanks around it.
    void namesAreRefusedPastTheLimitAndStoredInTheirForm_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Each row types into one box of one editor and names the column the value lands in. The
        // seeds below put exactly one row in each table, so that single row is the one edited and
        // the queries need no order.
        QTest::newRow("class") << "frmbjgl" << "Text1" << "select bjm from bjgl" << "初二(１０)班 " << "初二(10)班";
        QTest::newRow("class, brackets") << "frmbjgl" << "Text1" << "select bjm from bjgl" << " 初一（2）班" << "初一(2)班";
        QTest::newRow("head teacher") << "frmbjgl" << "Text2" << "select bzr from bjgl" << " 甲 " << "甲";
        QTest::newRow("teacher") << "frmjsgl" << "Text1" << "select jsm from jsgl" << "王芳 " << "王芳";
        // For frmkcgl, Combo1 maps to njm and Combo2 to kcm, so the course editor's grade and
        // course are list boxes that are typed into.
        QTest::newRow("grade") << "frmkcgl" << "Combo1" << "select njm from kcgl" << "高１ " << "高1";
        QTest::newRow("course") << "frmkcgl" << "Combo2" << "select kcm from kcgl" << " 语文" << "语文";
        // Characters no one sees go wherever they stand; the joiners of Indic and Persian names stay inside.
        QTest::newRow("teacher, invisible characters") << "frmjsgl" << "Text1" << "select jsm from jsgl"
                                                       << QString::fromUtf16(u"\uFEFFZ\u200Be\u2060d") << "Zed";
        QTest::newRow("class, invisible character") << "frmbjgl" << "Text1" << "select bjm from bjgl"
                                                    << QString::fromUtf16(u"初一\u200B（１）班") << "初一(1)班";
        // U+200C is the zero-width non-joiner and U+200D the zero-width joiner. The leading
        // non-joiner and the trailing joiner are dropped, while the joiner between क् and ष is
        // kept.
        QTest::newRow("course, joiners") << "frmkcgl" << "Combo2" << "select kcm from kcgl"
                                         << QString::fromUtf16(u"\u200Cक्\u200Dष\u200D") << QString::fromUtf16(u"क्\u200Dष");
    }
    // Three Command3 edits of the current first row. A 33-character name is refused with the
    // column unchanged, 32 characters are stored silently, and then the typed value is stored in
    // its normalized form.
    void namesAreRefusedPastTheLimitAndStoredInTheirForm() {
        QFETCH(QString, editor);
        QFETCH(QString, boxName);
        QFETCH(QString, query);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲')");
        db.exec("insert into jsgl (jsm) values ('甲')");
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',6)");
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        QWidget* w = WindowRegistry::show(editor);
        QVERIFY(w);
        // The single row's value before any edit; the refused 33-character name must leave it
        // exactly as it was.
        const QString before = column(db, query).value(0);
        auto type = [&](const QString& text) {
            // Unlike boxValue, this looks for a list box first. Each typing is followed by
            // Command3, which stores the current row.
            if (auto* c = combo(w, boxName.toLatin1().constData()))
                c->setCurrentText(text);
            else
                box(w, boxName.toLatin1().constData())->setText(text);
            click(w, "Command3");
        };
        const QString longest(32, u'名');
        type(longest + "名");
        // longNameText takes the refused name itself, so the message quotes all 33 characters,
        // followed by the edited-row tail.
        QCOMPARE(prompt->texts(), QStringList{refusedEdit(SchoolValues::longNameText(longest + "名"))});
        QCOMPARE(column(db, query), QStringList{before});
        // Cleared so that the next compare sees only the prompts from the 32-character edit, and
        // there must be none.
        prompt->clear();
        type(longest);
        QCOMPARE(prompt->texts(), QStringList{});
        QCOMPARE(column(db, query), QStringList{longest});
        type(typed);
        QCOMPARE(column(db, query), QStringList{stored});
        QVERIFY(prompt->shown().isEmpty());
    }

    // Moves with the navigation buttons first. The results show Command5 going to the last row and
    // Command8 to the first. Then Command3 edits, Command2 deletes and Command4 adds, each checked
    // against bjgl.
    void rowsAreAddedEditedAndDeletedThroughTheBoxes() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲'),('一(2)班','乙'),('一(3)班','丙')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        QCOMPARE(w->currentRow(), 0);
        QCOMPARE(box(w, "Text1")->text(), QString("一(1)班"));
        click(w, "Command7"); // "向上" on the first row
        // Up from row 0 and down from the last row leave currentRow where it was; the list does
        // not wrap.
        QCOMPARE(w->currentRow(), 0);
        click(w, "Command5");
        QCOMPARE(w->currentRow(), 2);
        click(w, "Command6"); // "向下" on the last row
        QCOMPARE(w->currentRow(), 2);
        // Command8 goes to row 0 and Command6 then moves down to row 1, whose bzr is 乙.
        click(w, "Command8");
        click(w, "Command6");
        QCOMPARE(box(w, "Text2")->text(), QString("乙"));

        // "修改(&U)" stores the current row as typed.
        box(w, "Text2")->setText("O'Neil 50%　（全角）");
        click(w, "Command3");
        QCOMPARE(column(db, "select bzr from bjgl where bjm='一(2)班'"), QStringList{"O'Neil 50%　（全角）"});

        // "删除(&D)" deletes at once, without a question; the next row becomes current.
        click(w, "Command2");
        QCOMPARE(column(db, "select bjm from bjgl order by Id"), (QStringList{"一(1)班", "一(3)班"}));
        // After the delete, the row that followed the deleted one is current and fills the boxes.
        QCOMPARE(box(w, "Text1")->text(), QString("一(3)班"));

        // "添加(&A)": a new row, stored when another row is made current.
        click(w, "Command4");
        // During an add, Command3 and Command2 are disabled, so the blank row cannot be edited or
        // deleted as if it were stored.
        QVERIFY(!button(w, "Command3")->isEnabled());
        QVERIFY(!button(w, "Command2")->isEnabled());
        QCOMPARE(box(w, "Text1")->text(), QString());
        box(w, "Text1")->setText("二'(1)%班");
        // Moving to the first row stores the new row before the move. It gets the highest Id, and
        // its bzr is null because Text2 was left empty.
        click(w, "Command8");
        QCOMPARE(column(db, "select bjm from bjgl order by Id"), (QStringList{"一(1)班", "一(3)班", "二'(1)%班"}));
        QCOMPARE(column(db, "select count(*) from bjgl where bzr is null"),
                 QStringList{"1"});
        QCOMPARE(w->currentRow(), 0);
        QVERIFY(prompt->shown().isEmpty());

        // A blank new row cannot be stored: silent at once (a second "添加(&A)" too),
        // the data layer's words on leaving it.
        click(w, "Command4");
        QVERIFY(prompt->shown().isEmpty());
        click(w, "Command4");
        QVERIFY(prompt->shown().isEmpty());
        // Only leaving the blank row brings up the data layer's 无法插入空行. The row count stays at 3.
        click(w, "Command6");
        QCOMPARE(prompt->texts(), QStringList{"无法插入空行"});
        QCOMPARE(w->rowCount(), 3);
        QVERIFY(!button(w, "Command2")->isEnabled()); // until the window is opened again
    }

    // Text2 is typed on the current row, and then Command9 runs. The bzr edit is stored before the
    // batch, and the window reloads, resetting Combo1 to 一 and Text3 to a blank. A batch run
    // during an add also keeps the new row: 三(1)班 goes in without bzr, then 一(1)班 under the reset
    // grade. The repeated name is accepted here.
    void theBatchAddKeepsWhatWasTypedAndLoadsTheWindowAfresh() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        box(w, "Text2")->setText("乙");
        combo(w, "Combo1")->setCurrentText("二");
        box(w, "Text3")->setText("1");
        click(w, "Command9");
        // Loaded afresh: the batch boxes start again, so a second click adds nothing.
        QCOMPARE(combo(w, "Combo1")->currentText(), QString("一"));
        QCOMPARE(box(w, "Text3")->text(), QString(" "));
        click(w, "Command9");
        click(w, "Command4");
        box(w, "Text1")->setText("三(1)班");
        box(w, "Text3")->setText("1");
        click(w, "Command9");
        // ifnull turns a null bzr into an empty text. Without it, the concatenation for the row
        // added without a head teacher would be null.
        QCOMPARE(column(db, "select bjm||'/'||ifnull(bzr,'') from bjgl order by Id"),
                 (QStringList{"一(1)班/乙", "二(1)班/未填", "三(1)班/", "一(1)班/未填"}));
        QVERIFY(prompt->shown().isEmpty());
    }

    // The first row is renamed Young and then row 1 is clicked. The edit is stored first, and
    // because the list is ordered by name the rows shift. Still, the clicked teacher Baker becomes
    // current, not whichever row now sits at index 1.
    void aClickedRowBecomesCurrentAfterAnEditReordersTheList() {
        TestFolder folder;
        Session::useSchoolDatabase();
        folder.school().exec("insert into jsgl (jsm) values ('Adams'),('Baker'),('Clark')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmjsgl>("frmjsgl");
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        box(w, "Text1")->setText("Young"); // the first row now sorts last
        // clicked is emitted directly with the index of row 1, column 1, so no mouse geometry is
        // involved.
        emit grid->clicked(grid->model()->index(1, 1));
        QCOMPARE(box(w, "Text1")->text(), QString("Baker"));
        QCOMPARE(column(folder.school(), "select jsm from jsgl order by Id"), (QStringList{"Young", "Baker", "Clark"}));
    }

    // A key press in the grid moves the editor's current row, and Command2 deletes the row the
    // grid shows. After the table is dropped, a click that must first store the typed 丁 fails: one
    // prompt, and currentRow, the grid's index and Text2 all stay on row 1.
    void theRowMovedToInTheListIsTheCurrentRow() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲'),('一(2)班','乙'),('一(3)班','丙')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        auto* grid = w->findChild<QTableView*>("DataGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        // Queued events are processed so that anything the key press posts has been handled before
        // the grid and the editor are read.
        QCoreApplication::processEvents();
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(w->currentRow(), 1);
        QCOMPARE(box(w, "Text1")->text(), QString("一(2)班"));
        click(w, "Command2"); // deletes the row the list shows as current
        QCOMPARE(column(db, "select bjm from bjgl order by Id"), (QStringList{"一(1)班", "一(3)班"}));

        // A move whose store fails leaves the list on the row the boxes show.
        db.exec("drop table bjgl");
        box(w, "Text2")->setText("丁");
        emit grid->clicked(grid->model()->index(0, 1));
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(w->currentRow(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(box(w, "Text2")->text(), QString("丁"));
    }

    // After Session::setConn switches to the demo database and refresh rereads the list, the
    // editor still shows the school's two rows. The delete and the batch both land in the school
    // file, and the demo rows stay exactly as they were.
    void anEditorKeepsTheDatabaseItWasOpenedOn() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb school = folder.school();
        JetDb demo = folder.demo();
        school.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲'),('一(2)班','乙')");
        const QString demoRows = "select Id||bjm||ifnull(bzr,'') from bjgl order by Id";
        const QStringList demoBefore = column(demo, demoRows);
        // The demo file must hold more than two bjgl rows, so a rowCount of 2 after refresh can
        // only be the school's list.
        QVERIFY(demoBefore.size() > 2);
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        box(w, "Text2")->setText("丙");
        Session::setConn(Session::demoConn()); // the clerk switches to the demonstration school
        w->refresh();                          // and comes back to the editor
        QCOMPARE(w->rowCount(), 2);
        click(w, "Command2");
        combo(w, "Combo1")->setCurrentText("九");
        box(w, "Text3")->setText("1");
        click(w, "Command9");
        QCOMPARE(column(school, "select bjm||bzr from bjgl order by Id"), (QStringList{"一(2)班乙", "九(1)班未填"}));
        QCOMPARE(column(demo, demoRows), demoBefore);
        QVERIFY(prompt->shown().isEmpty());
    }

    void escapeStoresATypedEditAsTheCloseBoxDoes_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Esc") << true;
    }
    // Both the close box and Esc go through closing, which stores the typed 一(9)班 into the only
    // row and lets the window go, since the name is unique.
    void escapeStoresATypedEditAsTheCloseBoxDoes() {
        QFETCH(bool, escape);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        box(w, "Text1")->setText("一(9)班");
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        QVERIFY(!loaded("frmbjgl"));
        QCOMPARE(column(db, "select bjm from bjgl order by Id"), QStringList{"一(9)班"});
    }

    // On a new school the list is empty and no row is current: a name typed
    // into the box is a new row, stored by "添加(&A)" and by "关闭(&C)" alike.
    void aNameTypedIntoAnEmptyListIsStored_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        // addRow formats the tag with %s, giving tags such as "classes Command4" for each editor
        // and button.
        for (const char* clicked : {"Command4", "Command1"}) {
            QTest::addRow("classes %s", clicked) << "frmbjgl" << clicked << "初一(1)班" << "select bjm from bjgl";
            QTest::addRow("teachers %s", clicked) << "frmjsgl" << clicked << "张伟" << "select jsm from jsgl";
        }
    }
    void aNameTypedIntoAnEmptyListIsStored() {
        QFETCH(QString, editor);
        QFETCH(QString, clicked);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = qobject_cast<BoundListEditor*>(WindowRegistry::show(editor));
        // A currentRow below zero is how the editor reports that no row is current. A rowCount of
        // 0 confirms that the table starts empty.
        QVERIFY(w && w->rowCount() == 0 && w->currentRow() < 0);
        box(w, "Text1")->setText(name);
        click(w, qPrintable(clicked));
        QCOMPARE(column(db, stored), QStringList{name});
        if (clicked == "Command4") { // the stored row is listed, a blank new row waits
            QCOMPARE(w->rowCount(), 1);
            // addingRow reports the blank row that Command4 opened after storing the typed name;
            // its name box is empty.
            QVERIFY(w->addingRow() && box(w, "Text1")->text().isEmpty());
        } else {
            QVERIFY(!loaded(qPrintable(editor)));
        }
        QVERIFY(prompt->shown().isEmpty());
    }

    // The class editor's tip tells what becomes of full-width brackets, and
    // its example is what the editor stores.
    void theClassTipsExampleIsWhatIsStored() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        ScriptedPrompt::Scope prompt;
        QWidget* w = openEditor<QWidget>("frmbjgl");
        QString tip;
        // Only the group box titled 友情提示 is read, and findChild takes the first label inside it.
        // If no such box exists, tip stays empty and the regex check fails with the empty tip
        // printed.
        for (QGroupBox* f : w->findChildren<QGroupBox*>())
            if (f->title() == "友情提示")
                tip = f->findChild<QLabel*>()->text();
        // Group 1 is the text before 保存为, the form as typed; group 2 is the text after it, the
        // form as stored. The tip must not contain 不能用, and the typed form must contain a
        // full-width bracket.
        const QRegularExpressionMatch example = QRegularExpression("“([^”]+)”保存为“([^”]+)”").match(tip);
        QVERIFY2(example.hasMatch() && !tip.contains("不能用"), qPrintable(tip));
        QVERIFY(example.captured(1).contains("（"));
        box(w, "Text1")->setText(example.captured(1));
        // On the empty list, Command1 stores the typed name as a new row, so bjm is compared with
        // the tip's stored form.
        click(w, "Command1");
        QCOMPARE(column(db, "select bjm from bjgl"), QStringList{example.captured(2)});
    }

    // Command1 during an add stores the new row before closing, so both names are in the table
    // once the window is gone.
    void editsAreStoredWhenTheWindowCloses() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        click(w, "Command4");
        box(w, "Text1")->setText("一(2)班");
        click(w, "Command1");
        QVERIFY(!loaded("frmbjgl"));
        QCOMPARE(column(db, "select bjm from bjgl order by Id"), (QStringList{"一(1)班", "一(2)班"}));
    }

    // Rows inserted behind the editor appear only after refresh. refresh also makes row 0 current,
    // even though Command5 was clicked on the empty list.
    void theListIsReadAgainOnRefresh() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        folder.school().exec("insert into bjgl (bjm) values ('一(1)班'),('一(2)班')");
        click(w, "Command5");
        w->refresh();
        QCOMPARE(w->rowCount(), 2);
        QCOMPARE(w->currentRow(), 0);
    }

    // No refresh is called here. Activating the editor again after another window had been active
    // is what makes the two rows inserted meanwhile appear, with row 0 current. other is a stack
    // widget, destroyed when the test ends.
    void returningFromAnotherWindowReadsTheListAgain() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        w->activateWindow();
        // If the window never becomes active the test fails here, instead of comparing a list that
        // was never read again.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        folder.school().exec("insert into bjgl (bjm) values ('一(1)班'),('一(2)班')");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->rowCount(), 2);
        QCOMPARE(w->currentRow(), 0);
    }

    // A store or a delete that fails, or that finds its row deleted meanwhile by another window, says so.
    void failedStoresAndDeletesAreShown() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into bjgl (bjm,bzr) values ('一(1)班','甲'),('一(2)班','乙'),('一(3)班','丁')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmbjgl>("frmbjgl");
        // The edit of a row deleted meanwhile is not stored, and the list shows the rows the table holds.
        db.exec("delete from bjgl where bjm='一(1)班'");
        box(w, "Text2")->setText("丙");
        // Moving away from the edited row triggers its store. The row is already gone, so the edit
        // is refused with that message and the list is read again: two rows, with the boxes on
        // 一(2)班 and its stored bzr.
        click(w, "Command6");
        QCOMPARE(prompt->texts(), QStringList{"这一行已不在表中，所作的修改没有保存。"});
        QCOMPARE(w->rowCount(), 2);
        QCOMPARE(box(w, "Text1")->text(), QString("一(2)班"));
        QCOMPARE(box(w, "Text2")->text(), QString("乙"));
        QCOMPARE(column(db, "select bzr from bjgl order by Id"), (QStringList{"乙", "丁"}));
        db.exec("delete from bjgl where bjm='一(2)班'");
        // Deleting a row that was removed meanwhile deletes nothing. The message says so, and the
        // reread list has one row.
        click(w, "Command2");
        QCOMPARE(prompt->lastText(), QString("这一行已不在表中，没有删除任何数据。"));
        QCOMPARE(w->rowCount(), 1);
        prompt->clear();

        // With bjgl dropped, the store and the delete both fail at the database. Each shows a
        // Critical prompt whose text includes the table name, the typed text stays, and the window
        // stays open.
        db.exec("drop table bjgl");
        box(w, "Text2")->setText("乙");
        click(w, "Command3");
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Critical);
        QVERIFY(prompt->lastText().contains("bjgl"));
        QCOMPARE(box(w, "Text2")->text(), QString("乙")); // what was typed stays
        click(w, "Command2");
        QCOMPARE(prompt->shown().size(), 2);
        QVERIFY(prompt->lastText().contains("bjgl"));
        QVERIFY(loaded("frmbjgl"));
    }

    // A name empty once trimmed (blanks, zero-width ones too) is no name:
    // "添加(&A)", "修改(&U)" and "关闭(&C)" refuse the row, naming it, and it
    // stays in the boxes to be mended; a row without a name that the table
    // already holds (an older file) is refused at closing, made current, and
    // the tip says that it can be mended or deleted now.
    void aRowWithoutANameIsNeverStored_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("boxes");     // the name box first
        QTest::addColumn<QStringList>("blankName"); // a new row typed with a name of blanks
        QTest::addColumn<QString>("mended");        // the name it gets then
        QTest::addColumn<QString>("atAdding");
        QTest::addColumn<QString>("atModifying");   // of the first row
        QTest::addColumn<QString>("nameless");      // a row an older file holds
        QTest::addColumn<int>("namelessRow");
        QTest::addColumn<QString>("atClosing");
        // U+200B, U+2060 and U+FEFF are all zero-width, so names made of them are empty once
        // trimmed.
        const QString zw = "\u200B", wj = "\u2060\uFEFF";
        // For classes, the planted row is the third in the list, hence namelessRow 2 and 第3行 in
        // the one-based message. For teachers, the planted row has a null name and comes first in
        // the name order, hence row 0 and 第1行.
        QTest::newRow("班级信息") << "frmbjgl" << QStringList{"Text1", "Text2"} << QStringList{"   ", "王明"} << "七(2)班"
                              << "新添加的一行的班级名不能为空，请输入班级名，无法保存。"
                              << "第1行“七(1)班”的班级名不能为空，请输入班级名，无法保存。"
                              << "insert into bjgl (bjm,bzr) values (' ' || char(8203),'李')" << 2
                              << "第3行的班级名不能为空，请输入班级名，或删除这一行。";
        QTest::newRow("教师信息") << "frmjsgl" << QStringList{"Text1", "Combo2"} << QStringList{zw, "女"} << "赵六"
                              << "新添加的一行的教师名不能为空，请输入教师名，无法保存。"
                              << "第1行“张三”的教师名不能为空，请输入教师名，无法保存。"
                              << "insert into jsgl (xb) values ('男')" << 0
                              << "第1行的教师名不能为空，请输入教师名，或删除这一行。";
        QTest::newRow("课程信息") << "frmkcgl" << QStringList{"Combo2", "Combo1", "Text3"} << QStringList{wj, "七", "2"}
                              << "数学" << "新添加的一行的课程名不能为空，请选择或输入课程名，无法保存。"
                              << "第1行“七 语文”的课程名不能为空，请选择或输入课程名，无法保存。"
                              << "insert into kcgl (njm,kcm,kss) values ('七','',2)" << 2
                              << "第3行“七”的课程名不能为空，请选择或输入课程名，或删除这一行。";
    }
    // Three phases per editor. First, a new row with a blank name is refused by the second
    // Command4, mended, and closed. Next, row 1 is edited to blanks, refused by Command3, and put
    // back. Last, a nameless row is planted in the table; Command1 refuses it and makes it
    // current, and it is finally deleted.
    void aRowWithoutANameIsNeverStored() {
        QFETCH(QString, window);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, blankName);
        QFETCH(QString, mended);
        QFETCH(QString, atAdding);
        QFETCH(QString, atModifying);
        QFETCH(QString, nameless);
        QFETCH(int, namelessRow);
        QFETCH(QString, atClosing);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        setWeek(db, 5, 7);
        db.exec("insert into bjgl (bjm,bzr) values ('七(1)班','未填')");
        db.exec("insert into jsgl (jsm,xb) values ('张三','男')");
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',5)");
        // mid(3) drops the first three characters, so frmbjgl, frmjsgl and frmkcgl give bjgl, jsgl
        // and kcgl.
        const QString table = window.mid(3);
        // Compares the rows of select * in Id order, so a change to any column shows up, not only
        // to the name.
        const auto rows = [&] { return bench::queryRows(db, "select * from " + table + " order by Id"); };
        const QStringList before = rows();
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<BoundListEditor>(window);
        w->show();
        // The Tip label is looked up on each call because its text changes after a refusal at
        // closing. A missing label gives an empty string.
        const auto tip = [&] {
            const QLabel* label = w->findChild<QLabel*>("Tip");
            return label ? label->text() : QString();
        };
        // The tip as the window opened. It is compared later to show that Command4 brings this
        // text back.
        const QString opened = tip();
        const auto text = [&](int i) { return boxValue(w, boxes[i]); };
        const auto setText = [&](int i, const QString& t) { typeInto(w, boxes[i], t); };

        click(w, "Command4");
        for (int i = 0; i < boxes.size(); ++i)
            setText(i, blankName[i]);
        click(w, "Command4"); // a second "添加(&A)" stores the first row
        QCOMPARE(prompt->texts(), QStringList{refusedNew(atAdding)});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Warning);
        QVERIFY(loaded(qPrintable(window)));
        QCOMPARE(rows(), before);
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(text(i), blankName[i]); // the row waits to be mended
        setText(0, mended);
        // The mended name lets Command1 store the new row and close, so the table holds the seeded
        // row and this one.
        click(w, "Command1");
        QVERIFY(!loaded(qPrintable(window)));
        QCOMPARE(rows().size(), 2);

        w = WindowRegistry::get<BoundListEditor>(window);
        w->show();
        const QStringList stored = rows();
        const QString name = text(0);
        // An ideographic space and a zero-width non-joiner are empty once trimmed, so Command3
        // refuses the edit of row 1 and the stored rows stay as they were.
        setText(0, "\u3000" + QString(QChar(0x200C)));
        click(w, "Command3");
        QCOMPARE(prompt->lastText(), refusedEdit(atModifying));
        QCOMPARE(rows(), stored);
        // The name is restored so that the later Command1 is refused only because of the planted
        // row.
        setText(0, name);

        // The planted row is written directly, not through the editor. It holds a name of blanks,
        // a null or an empty text, which Command1 then refuses by its one-based row number.
        db.exec(nameless);
        w->refresh();
        click(w, "Command1");
        QCOMPARE(prompt->lastText(), atClosing);
        QVERIFY(loaded(qPrintable(window)));
        QCOMPARE(w->currentRow(), namelessRow);
        QVERIFY2(tip().contains("现在可以修改和删除数据：请按关闭时的提示改好后再关闭窗口。"), qPrintable(tip()));
        QVERIFY(!tip().contains("若要修改或删除请重新打开窗口"));
        click(w, "Command4"); // "添加(&A)" locks the edits again, as the tip said before
        QCOMPARE(tip(), opened);
        setText(0, QString());
        click(w, "Command1"); // the blank new row is given up; the nameless one is refused again
        QCOMPARE(prompt->lastText(), atClosing);
        QCOMPARE(w->currentRow(), namelessRow);
        QVERIFY(button(w, "Command2")->isEnabled());
        // While the refused nameless row is current, Command2 is enabled. Deleting that row lets
        // the next Command1 close, leaving the table as the first phase left it.
        click(w, "Command2");
        click(w, "Command1");
        QVERIFY(!loaded(qPrintable(window)));
        QCOMPARE(rows(), stored);
        // Four prompts in all: the refusal on adding, the refusal on editing, and the two refusals
        // at closing.
        QCOMPARE(prompt->shown().size(), 4);
    }

    // Seeded with 张三 three times and 王五 twice. Command1 names one duplicate at a time, with how
    // many copies there are and how many to delete. Either name may come first. After Ids 3 and 5
    // go, only 王五 is repeated; after Id 4 goes, the window closes.
    void theTeacherEditorNamesTheFirstDuplicate() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into jsgl (jsm,xb) values ('王五','男'),('张三','男'),('张三','男'),('王五','女'),('张三','女')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmjsgl>("frmjsgl");
        QCOMPARE(box(w, "Text1")->text(), w->value(0, "jsm").toString()); // ordered by name
        click(w, "Command1");
        QVERIFY(loaded("frmjsgl"));
        QCOMPARE(prompt->shown().size(), 1);
        const QString first = prompt->lastText();
        QVERIFY(first == "张三共添加了3个，请删掉2个。" || first == "王五共添加了2个，请删掉1个。");
        QCOMPARE(prompt->shown().last().icon, PromptIcon::None);

        // Delete until the names are unique; each attempt names the next duplicate.
        db.exec("delete from jsgl where Id in (3,5)");
        // refresh rereads the list after the deletes made behind the editor. The delete of Id 4
        // that follows has no refresh, and the close still succeeds.
        w->refresh();
        click(w, "Command1");
        QCOMPARE(prompt->lastText(), QString("王五共添加了2个，请删掉1个。"));
        QVERIFY(loaded("frmjsgl"));
        db.exec("delete from jsgl where Id=4");
        click(w, "Command1");
        QVERIFY(!loaded("frmjsgl"));
        QCOMPARE(prompt->shown().size(), 2);
    }

    // A row entered twice after "添加(&A)" and caught at "关闭(&C)": the
    // clerk clicks the surplus row in the list and deletes it, and the window
    // closes. The course-hours editor's grade over the week is mended alike.
    void aRowRefusedAtClosingCanBeDeleted_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("教师信息") << "frmjsgl" << QStringList{"Text1"} << QStringList{"Janecy"}
                              << QStringList{"Janecy"} << "Janecy共添加了2个，请删掉1个。";
        // Two spellings that differ only by a character no one sees are one teacher.
        QTest::newRow("教师信息, invisible character") << "frmjsgl" << QStringList{"Text1"} << QStringList{"Zed"}
                                                   << QStringList{QString::fromUtf16(u"Z\u200Bed")}
                                                   << "Zed共添加了2个，请删掉1个。";
        QTest::newRow("班级信息") << "frmbjgl" << QStringList{"Text1"} << QStringList{"高一(1)班"}
                              << QStringList{"高一(1)班"} << "高一(1)班，班级名重复。请删除！";
        // Two courses of 20 for grade 七 make 40 against a week of 5×7 = 35, so the refusal is
        // kOverWeek with 七, 40 and 35.
        QTest::newRow("课程信息") << "frmkcgl" << QStringList{"Combo1", "Combo2", "Text3"}
                              << QStringList{"七", "语文", "20"} << QStringList{"七", "数学", "20"}
                              << kOverWeek.arg("七").arg(40).arg(35);
    }
    // Two rows are typed through Command4; the second Command4 stores the first. Command1 then
    // stores the second and refuses. The test checks that the buttons keep their places and
    // heights as the tip grows, then clicks the row with the highest id, deletes it and closes.
    void aRowRefusedAtClosingCanBeDeleted() {
        QFETCH(QString, window);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, text);
        TestFolder folder;
        test::ProgramFont font; // the tip wraps as the clerk sees it
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        setWeek(db, 5, 7);
        db.exec("insert into bjgl (bjm) values ('七(1)班')"); // the grade the course editor offers
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<BoundListEditor>(window);
        w->show();
        const auto type = [&](const QStringList& values) {
            click(w, "Command4"); // "添加(&A)" (a second one stores the first row)
            for (int i = 0; i < boxes.size(); ++i) {
                if (QLineEdit* line = box(w, qPrintable(boxes[i])))
                    line->setText(values[i]);
                else
                    combo(w, qPrintable(boxes[i]))->setCurrentText(values[i]);
            }
        };
        type(first);
        type(second);
        // bjgl already holds the seeded 七(1)班, so the class editor lists three rows after the two
        // typed ones. The teacher and course tables start empty.
        const int rows = window == "frmbjgl" ? 3 : 2;
        // The longer tip the refusal brings moves no button, and none is
        // squeezed below the height it asks, before or after.
        QStringList squeezed;
        // Posted layout requests are sent first, so a tip that has reflowed has also moved its
        // neighbours. Then each button's rectangle is recorded in window coordinates, and any
        // visible button lower than its sizeHint is added to squeezed.
        const auto buttons = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QRect> out;
            for (const QPushButton* b : w->findChildren<QPushButton*>()) {
                out << QRect(b->mapTo(w, QPoint()), b->size());
                if (b->isVisibleTo(w) && b->height() < b->sizeHint().height())
                    squeezed << b->text();
            }
            return out;
        };
        // Waits until the window is on screen, so the first geometry reading is of the laid-out
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QList<QRect> placed = buttons();
        click(w, "Command1");
        QCOMPARE(prompt->texts(), QStringList{text});
        // The two lists follow the same findChildren order, since no buttons are added between the
        // readings, so they compare position by position.
        QCOMPARE(buttons(), placed);
        QCOMPARE(squeezed, QStringList());
        QCOMPARE(w->rowCount(), rows);
        QVERIFY(loaded(qPrintable(window)));
        // The tip says what the window allows now.
        const QLabel* tip = w->findChild<QLabel*>("Tip");
        QVERIFY(tip);
        QVERIFY2(tip->text().endsWith("现在可以修改和删除数据：请按关闭时的提示改好后再关闭窗口。点添加按钮后，将不能修改和删除数据。"
                                      "若点添加后没有输入数据，系统将提示你“无法插入空行”。"),
                 qPrintable(tip->text()));

        // The row added last, clicked in the list, goes.
        int latest = 0;
        // The newest row is found by its id, not by its position, because the list's order need
        // not put it last.
        for (int r = 0; r < w->rowCount(); ++r)
            if (w->value(r, "id").toInt() > w->value(latest, "id").toInt())
                latest = r;
        QTableView* list = w->findChild<QTableView*>("DataGrid1");
        // A real mouse click at the centre of the row's cell in column 1 goes through the grid's
        // own click handling, rather than an emitted signal.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(latest, 1)).center());
        QCOMPARE(w->currentRow(), latest);
        click(w, "Command2");
        QCOMPARE(w->rowCount(), rows - 1);
        click(w, "Command1");
        QVERIFY(!loaded(qPrintable(window)));
        // Still a single prompt: removing the surplus row clears the duplicate, or in the course
        // case leaves 七 at 20 of 35, so the second Command1 closes without another refusal.
        QCOMPARE(prompt->texts(), QStringList{text});
    }

    // A name already listed, added again with 添加 and caught at 关闭: 删除
    // serves again at once, and the surplus row goes.
    void aListedNameAddedAgainCanBeDeletedAfterClosingRefuses_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("text");
        QTest::newRow("教师信息") << "frmjsgl" << "insert into jsgl (jsm,xb) values ('张三','男')"
                              << "张三共添加了2个，请删掉1个。";
        // The class is retyped with full-width brackets and a full-width digit. It matches the
        // listed 四年级(3)班 only after normalization, and the close check still finds the duplicate.
        QTest::newRow("班级信息") << "frmbjgl" << "insert into bjgl (bjm,bzr) values ('四年级(3)班','未填')"
                              << "四年级(3)班，班级名重复。请删除！";
    }
    void aListedNameAddedAgainCanBeDeletedAfterClosingRefuses() {
        QFETCH(QString, window);
        QFETCH(QString, listed);
        QFETCH(QString, text);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec(listed);
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<BoundListEditor>(window);
        w->show();
        // The listed row is current on opening. Its name is read from Text1 and, for teachers,
        // typed again unchanged into the new row.
        const QString name = box(w, "Text1")->text();
        click(w, "Command4");
        QVERIFY(!button(w, "Command2")->isEnabled());
        box(w, "Text1")->setText(window == "frmbjgl" ? QString("四年级（３）班") : name);
        click(w, "Command1");
        QCOMPARE(prompt->texts(), QStringList{text});
        QVERIFY(loaded(qPrintable(window)));
        QCOMPARE(w->rowCount(), 2);
        QVERIFY(button(w, "Command2")->isEnabled());
        // After the refusal, the row just added is current. It has Id 2 because the table held
        // only Id 1, and Command2 is enabled for it.
        QCOMPARE(w->value(w->currentRow(), "id").toInt(), 2); // the row just added
        click(w, "Command2");
        QCOMPARE(w->rowCount(), 1);
        click(w, "Command1");
        QVERIFY(!loaded(qPrintable(window)));
    }

    // A refused 修改 keeps the typed text to be mended and says how to leave
    // it; the same text offered again (a click on another row, 关闭) lets the
    // clerk go, the row as stored. A refused new row is given up alike.
    void aRefusalLetsTheClerkGo_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("refusal"); // of the first row's edit
        QTest::newRow("班级信息, a taken name") << "frmbjgl" << "Text1" << "七(2)班"
                                          << "班级名“七(2)班”已经有了，不能把“七(1)班”改成“七(2)班”，没有保存任何修改。";
        QTest::newRow("班级信息, full-width brackets") << "frmbjgl" << "Text1" << "七（２）班"
                                                 << "班级名“七(2)班”已经有了，不能把“七(1)班”改成“七(2)班”，没有保存任何修改。";
        // The teachers are listed by name: 李四 first.
        QTest::newRow("教师信息, a taken name") << "frmjsgl" << "Text1" << "张三"
                                          << "教师名“张三”已经有了，不能把“李四”改成“张三”，没有保存任何修改。";
        // 空课 is refused as a teacher or course name because it is the timetable's mark for a free
        // lesson. The message gives the row's one-based number and its current name.
        QTest::newRow("教师信息, 空课") << "frmjsgl" << "Text1" << "空课"
                                    << "第1行“李四”的教师名“空课”是课表中表示空课的标记，不能用作班级、教师或课程的名称，无法保存。";
        QTest::newRow("课程信息, 空课") << "frmkcgl" << "Combo2" << "空课"
                                    << "第1行“七 语文”的课程名“空课”是课表中表示空课的标记，不能用作班级、教师或课程的名称，无法保存。";
    }
    // Three phases. An edit refused by Command3, after which the clerk clicks other rows. An edit
    // refused by Command1, after which a second Command1 closes. A new row refused by Command1,
    // after which a second Command1 gives it up. After each phase the table equals its snapshot.
    void aRefusalLetsTheClerkGo() {
        QFETCH(QString, window);
        QFETCH(QString, boxName);
        QFETCH(QString, refused);
        QFETCH(QString, refusal);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        setWeek(db, 5, 7);
        db.exec("insert into bjgl (bjm,bzr) values ('七(1)班','未填'),('七(2)班','未填')");
        db.exec("insert into jsgl (jsm,xb) values ('张三','男'),('李四','女')");
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',5),('七','数学',5)");
        const QString table = window.mid(3);
        const auto rows = [&] { return bench::queryRows(db, "select * from " + table + " order by Id"); };
        const QStringList before = rows();
        ScriptedPrompt::Scope prompt;
        registerEditorWindows();
        auto* w = WindowRegistry::get<BoundListEditor>(window);
        w->show();
        const auto text = [&] { return boxValue(w, boxName); };
        const auto setText = [&](const QString& t) { typeInto(w, boxName, t); };
        QTableView* list = w->findChild<QTableView*>("DataGrid1");
        const auto clickRow = [&](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
        };
        const QString stored = text();

        setText(refused);
        click(w, "Command3");
        QCOMPARE(prompt->texts(), QStringList{refusedEdit(refusal)});
        QCOMPARE(text(), refused); // kept to be mended
        clickRow(1); // unchanged: the row goes back as stored and the click is served
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(w->currentRow(), 1);
        // Back on row 0, the boxes show the stored value, so the refused text was dropped when the
        // row was left.
        clickRow(0);
        QCOMPARE(text(), stored);
        QCOMPARE(rows(), before);

        // Refused at 关闭, the second 关闭 closes with the row as stored.
        setText(refused);
        click(w, "Command1");
        QCOMPARE(prompt->lastText(), refusedEdit(refusal));
        QVERIFY(loaded(qPrintable(window)));
        click(w, "Command1");
        QVERIFY(!loaded(qPrintable(window)));
        QCOMPARE(prompt->shown().size(), 2);
        QCOMPARE(rows(), before);

        // A new row refused: the second 关闭 gives it up.
        w = WindowRegistry::get<BoundListEditor>(window);
        w->show();
        click(w, "Command4");
        // The course editor's new row is given a grade and a count, which a new course row needs,
        // as the grade and range tests show.
        if (window == "frmkcgl") {
            combo(w, "Combo1")->setCurrentText("七");
            box(w, "Text3")->setText("2");
        }
        // The text null is refused as a name in all three editors. The test checks only the
        // refusal's opening and tail. The same text marks freed timetable cells in the deletion
        // test.
        setText("null");
        click(w, "Command1");
        QVERIFY(prompt->lastText().startsWith("新添加的一行的"));
        QVERIFY(prompt->lastText().endsWith(refusedNew({})));
        QVERIFY(loaded(qPrintable(window)));
        click(w, "Command1");
        QVERIFY(!loaded(qPrintable(window)));
        QCOMPARE(prompt->shown().size(), 3);
        QCOMPARE(rows(), before);
    }

    // A class or teacher the timetable still uses is deleted only after the
    // question counts what goes with it; 否 changes nothing, 是 leaves nothing
    // that names it: its lessons freed on both timetables, its assignments,
    // rules and head-teacher role gone.
    void deletingWhatTheTimetableUsesAsksFirst_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("naming"); // counts what still names it
        QTest::addColumn<QString>("stays");  // the lesson of another class and teacher
        // For the class, bjkb holds 3 lessons of 七(1)班, rkqk holds 2 assignments, xztj holds 1
        // rule, and the head teacher is 甲. naming sums every table that can still hold the name as
        // bjm, and it must be 0 after 是.
        QTest::newRow("class") << "frmbjgl" << "bjm" << "七(1)班"
                               << "七(1)班在课表中已排3节课（星期一第1节张三老师的语文、星期一第2节张三老师的语文、星期一第3节李四老师的数学），"
                                  "有2条任课信息（张三的语文、李四的数学）、1条排课规则，班主任是甲。删除后这些都一并删除。是否继续？"
                               << "select (select count(*) from bjkb where bjm=?1)+(select count(*) from jskb where bjm=?1)"
                                  "+(select count(*) from rkqk where bjm=?1)+(select count(*) from rktmp where bjm=?1)"
                                  "+(select count(*) from xztj where bjm=?1)"
                               << "select jsm from jskb where bjm='七(2)班' and xq=1 and jc=1";
        // 李四's lessons are listed by day and period, so 七(2)班 at period 2 comes before 七(1)班 at
        // period 3. Because 李四 is also bzr of 七(2)班, naming counts bjgl.bzr too.
        QTest::newRow("teacher") << "frmjsgl" << "jsm" << "李四"
                                 << "李四老师在课表中已排2节课（星期一第2节七(2)班的数学、星期一第3节七(1)班的数学），有2条任课信息"
                                    "（七(1)班数学、七(2)班数学）、1条排课规则，是七(2)班的班主任。删除后这些都一并删除。是否继续？"
                                 << "select (select count(*) from bjkb where jsm=?1)+(select count(*) from jskb where jsm=?1)"
                                    "+(select count(*) from rkqk where jsm=?1)+(select count(*) from rktmp where jsm=?1)"
                                    "+(select count(*) from xztjjs where jsm=?1)+(select count(*) from bjgl where bzr=?1)"
                                 << "select bjm from jskb where jsm='张三' and xq=1 and jc=1";
    }
    // Two rounds on fresh editors over the same database. After 否, everything must equal the
    // snapshot. After 是, nothing may name the deleted item, and the stays lesson, another
    // teacher's or class's lesson at day 1, period 1, must keep its value.
    void deletingWhatTheTimetableUsesAsksFirst() {
        QFETCH(QString, editor);
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, question);
        QFETCH(QString, naming);
        QFETCH(QString, stays);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        setWeek(db, 5, 6);
        db.exec("insert into bjgl (bjm,bzr) values ('七(1)班','甲'),('七(2)班','李四')");
        db.exec("insert into jsgl (jsm) values ('张三'),('李四')");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张三','七(1)班','语文',2),('李四','七(1)班','数学',1),"
                "('李四','七(2)班','数学',1),('张三','七(2)班','语文',1)");
        db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('张三','七(1)班','语文',0),('李四','七(1)班','数学',0),"
                "('李四','七(2)班','数学',0),('张三','七(2)班','语文',0)");
        // bjkb and jskb get the same five lessons. 李四's lesson at period 3 of 七(1)班 has zt 1, yet
        // the checks at the end expect every freed cell to have zt 0.
        db.exec("insert into bjkb (jsm,bjm,kcm,xq,jc,zt) values ('张三','七(1)班','语文',1,1,0),('张三','七(1)班','语文',1,2,0),"
                "('李四','七(1)班','数学',1,3,1),('张三','七(2)班','语文',1,1,0),('李四','七(2)班','数学',1,2,0)");
        db.exec("insert into jskb (jsm,bjm,kcm,xq,jc,zt) values ('张三','七(1)班','语文',1,1,0),('张三','七(1)班','语文',1,2,0),"
                "('李四','七(1)班','数学',1,3,1),('张三','七(2)班','语文',1,1,0),('李四','七(2)班','数学',1,2,0)");
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('七(1)班',1,6,'语文')");
        db.exec("insert into xztjjs (jsm,bjm,kss) values ('李四','班级不限',2)");
        // A snapshot of all eight tables, row by row, with their counts, plus concatenations of
        // both timetables and of the head teachers. It is compared after the 否 round.
        const auto everything = [&] {
            QStringList out;
            for (const char* t : {"bjgl", "jsgl", "rkqk", "rktmp", "bjkb", "jskb", "xztj", "xztjjs"})
                out << column(db, QString("select * from %1").arg(t)) << column(db, QString("select count(*) from %1").arg(t));
            for (const char* sql : {"select group_concat(jsm||bjm||ifnull(kcm,'')||xq||jc||zt) from bjkb",
                                    "select group_concat(jsm||bjm||ifnull(kcm,'')||xq||jc||zt) from jskb",
                                    "select group_concat(ifnull(bzr,'-')) from bjgl"})
                out << column(db, sql);
            return out;
        };
        const QStringList before = everything();
        const QString staying = db.scalar(stays).toString();
        // The prompt scope is opened per round, so texts() holds only that round's question.
        for (const bool yes : {false, true}) {
            ScriptedPrompt::Scope prompt;
            auto* w = openEditor<BoundListEditor>(editor.toLatin1().constData());
            for (int r = 0; r < w->rowCount(); ++r)
                if (w->value(r, field).toString() == name)
                    w->selectRow(r);
            // The answer is scripted before the click, because the question is asked during
            // Command2.
            yes ? prompt->answerYes() : prompt->answerNo();
            click(w, "Command2");
            QCOMPARE(prompt->texts(), QStringList{question});
            w->close();
            QVERIFY(!loaded(editor.toLatin1().constData()));
            if (!yes)
                QCOMPARE(everything(), before);
        }
        // The name is bound once as ?1 and used in every subquery.
        QCOMPARE(db.scalar(naming, {name}).toInt(), 0);
        QCOMPARE(db.scalar(stays).toString(), staying);
        // A class whose head teacher went holds "未填", as every class without one does.
        QCOMPARE(column(db, "select group_concat(bjm||ifnull(bzr,'NULL')) from bjgl"),
                 editor == "frmbjgl" ? QStringList{"七(2)班李四"} : QStringList{"七(1)班甲,七(2)班未填"});
        // The freed cells hold the free marker, unlocked.
        QCOMPARE(db.scalar("select count(*) from bjkb where jsm='null' and (kcm<>' ' or zt<>0)").toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from jskb where bjm='null' and (kcm<>' ' or zt<>0)").toInt(), 0);
    }

    // A teacher of seven lessons and assignments: the question names the first five of each and
    // counts the rest.
    void aDeleteNamesAFewAndCountsTheRest() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        setWeek(db, 5, 6);
        db.exec("insert into jsgl (jsm) values ('张三')");
        // Class c gets day 1, period c for c up to 6, and class 7 gets day 2, period 1. In
        // day-then-period order, 七(7)班 comes last and falls among the counted rest.
        for (int c = 1; c <= 7; ++c) {
            const QString cls = QString("七(%1)班").arg(c);
            const int xq = c <= 6 ? 1 : 2, jc = c <= 6 ? c : 1;
            db.exec("insert into bjgl (bjm,bzr) values (?,'未填')", {cls});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张三',?,'语文',1)", {cls});
            db.exec("insert into rktmp (jsm,bjm,kcm,kss) values ('张三',?,'语文',0)", {cls});
            for (const char* t : {"bjkb", "jskb"})
                db.exec(QString("insert into %1 (jsm,bjm,kcm,xq,jc,zt) values ('张三',?,'语文',?,?,0)").arg(t),
                        {cls, xq, jc});
        }
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<BoundListEditor>("frmjsgl");
        w->selectRow(0);
        prompt->answerNo();
        click(w, "Command2");
        // Seven lessons and seven assignments: the first five of each are named, and the remaining
        // 2 are counted. No rule or head-teacher clause appears, since the teacher has neither.
        QCOMPARE(prompt->texts(),
                 QStringList{"张三老师在课表中已排7节课（星期一第1节七(1)班的语文、星期一第2节七(2)班的语文、星期一第3节七(3)班的语文、"
                             "星期一第4节七(4)班的语文、星期一第5节七(5)班的语文，另有2节），有7条任课信息（七(1)班语文、七(2)班语文、"
                             "七(3)班语文、七(4)班语文、七(5)班语文，另有2条）。删除后这些都一并删除。是否继续？"});
        w->close();
    }

    // A generated class's head teacher "未填" is no one: the question names
    // no head teacher for it, while a real one is named (above).
    void aPlaceholderHeadTeacherIsNamedByNoQuestion() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        // bzr holds 未填, and the expected question has no head-teacher clause. With no lessons or
        // rules seeded, only the one assignment is counted.
        db.exec("insert into bjgl (bjm,bzr) values ('七(1)班','未填')");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('张三','七(1)班','语文',2)");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<BoundListEditor>("frmbjgl");
        w->selectRow(0);
        prompt->answerNo();
        click(w, "Command2");
        QCOMPARE(prompt->texts(), QStringList{"七(1)班有1条任课信息（张三的语文）。删除后这些都一并删除。是否继续？"});
        w->close();
    }

    // Command1 during an add stores the new teacher and closes, with xb taken from Combo2.
    void theTeacherEditorStoresSexAndName() {
        TestFolder folder;
        Session::useSchoolDatabase();
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmjsgl>("frmjsgl");
        click(w, "Command4");
        // A full-width capital O followed by an ASCII quote.
        box(w, "Text1")->setText("Ｏ'Hara");
        combo(w, "Combo2")->setCurrentText("女");
        click(w, "Command1");
        QVERIFY(!loaded("frmjsgl"));
        // A full-width letter is stored as the half-width one it looks like.
        Recordset rs = folder.school().query("select jsm,xb from jsgl where jsm=?", {"O'Hara"});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("xb"), QString("女"));
    }

    void gradeTotalsMustFitTheWeek_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QStringList>("texts");
        // Grade 七 holds 30 lessons and grade 八 31.
        QTest::newRow("week of 31") << 5 << 7 << QStringList{};
        // 5×6 = 30, so 七 fits and 八's 31 does not. The second text is the unavailable notice,
        // because this row removes the Frmkcxx factory.
        QTest::newRow("week of 30: one over")
            << 5 << 6 << QStringList{kOverWeek.arg("八").arg(31).arg(30), WindowRegistry::unavailableText()};
        // 1×29 = 29 puts both grades over, with one message each in grade order.
        QTest::newRow("week of 29: both over")
            << 1 << 29 << QStringList{kOverWeek.arg("七").arg(30).arg(29), kOverWeek.arg("八").arg(31).arg(29)};
        // days 0 skips setWeek, so no week row is written, and both grades are reported over a
        // total of 0.
        QTest::newRow("no settings") << 0 << 0
                                     << QStringList{kOverWeek.arg("七").arg(30).arg(0), kOverWeek.arg("八").arg(31).arg(0)};
    }
    void gradeTotalsMustFitTheWeek() {
        QFETCH(int, days);
        QFETCH(int, periods);
        QFETCH(QStringList, texts);
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        if (days > 0)
            setWeek(db, days, periods);
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',20),('八','语文',20),('七','数学',10),('八','数学',11)");
        // 九 has a null kss, so it has no sum and gets no message.
        db.exec("insert into kcgl (njm,kcm) values ('九','语文')"); // a grade without counts has no sum
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmkcgl>("frmkcgl");
        // The row expecting the unavailable notice is recognized by its second text. Registering
        // Frmkcxx with an empty factory makes the course editor's attempt to open that window
        // bring up the notice.
        if (texts.size() > 1 && texts[1] == WindowRegistry::unavailableText()) {
            // Without the matrix editor in the program its notice follows.
            WindowRegistry::registerWindow("Frmkcxx", {});
        }
        click(w, "Command1");
        QCOMPARE(prompt->texts(), texts);
        // The editor stays loaded exactly when a message was shown.
        QCOMPARE(loaded("frmkcgl"), !texts.isEmpty());
        if (!texts.isEmpty()) {
            QCOMPARE(prompt->shown().first().icon, PromptIcon::Information);
            QCOMPARE(prompt->shown().first().title, QString("orvane"));
        }
        // In the rows with two over-week messages, the QWidget registered in init is opened as
        // Frmkcxx.
        if (texts.size() == 2 && texts[1] != WindowRegistry::unavailableText())
            QVERIFY(WindowRegistry::isLoaded("Frmkcxx")); // opened for the correction
    }

    // Text3 holds kss. Text that is not a number, such as 七 or nan, is refused with a Critical
    // prompt and leaves 6. 7 is stored. Each value in the list below is refused with the range
    // message quoting what was typed.
    void theCourseEditorStoresNumbersAndRefusesOtherText() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',6),('七','数学',5),('七','英语',4)");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmkcgl>("frmkcgl");
        QCOMPARE(box(w, "Text3")->text(), QString("6"));
        box(w, "Text3")->setText("七");
        click(w, "Command3");
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Critical);
        box(w, "Text3")->setText("nan");
        click(w, "Command3");
        QCOMPARE(prompt->shown().size(), 2);
        QCOMPARE(column(db, "select kss from kcgl where kcm='语文'"), QStringList{"6"});
        box(w, "Text3")->setText("7");
        click(w, "Command3");
        QCOMPARE(column(db, "select kss from kcgl where kcm='语文'"), QStringList{"7"});
        // A number out of range is refused with the range; the stored count stays.
        for (const char* outside : {"-1", "0", "2.5", "100", "99999", "1e1", ".5e1"}) {
            prompt->clear();
            box(w, "Text3")->setText(outside);
            click(w, "Command3");
            QCOMPARE(prompt->texts(),
                     QStringList{refusedEdit(QStringLiteral("课时必须是1到99之间的整数，“%1”不在此范围内，无法保存。").arg(outside))});
            QCOMPARE(column(db, "select kss from kcgl where kcm='语文'"), QStringList{"7"});
        }
        prompt->clear();
        // Text3 is set back to 7 so that the move that follows has nothing new to store.
        box(w, "Text3")->setText("7");

        // "删除(&D)" makes the next row current.
        click(w, "Command6");
        click(w, "Command2");
        QCOMPARE(column(db, "select kcm from kcgl order by Id"), (QStringList{"语文", "英语"}));
        QCOMPARE(combo(w, "Combo2")->currentText(), QString("英语"));

        click(w, "Command4");
        combo(w, "Combo1")->setCurrentText("八");
        combo(w, "Combo2")->setCurrentText("物理");
        box(w, "Text3")->setText("3");
        // Leaving the new row with Command8 stores 八, 物理, 3. The prompt list has been empty since
        // the last clear.
        click(w, "Command8");
        QCOMPARE(column(db, "select njm||kcm||kss from kcgl order by Id"), (QStringList{"七语文7", "七英语4", "八物理3"}));
        QCOMPARE(prompt->shown().size(), 0); // nothing since the range checks

        // A row without its weekly lessons is refused with the reason, not stored.
        click(w, "Command4");
        combo(w, "Combo1")->setCurrentText("八");
        combo(w, "Combo2")->setCurrentText("化学");
        click(w, "Command8");
        QCOMPARE(prompt->texts(), QStringList{refusedNew("课时必须是1到99之间的整数，不能为空，无法保存。")});
        QCOMPARE(column(db, "select count(*) from kcgl"), QStringList{"3"});
    }

    // The editors keep the school's limits of the imports: 1,000 classes and
    // 3,000 teachers, refused in the imports' words.
    void theEditorsKeepTheSchoolsLimits() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        {
            // The thousands of inserts run in one transaction, committed before any editor opens.
            Transaction tx(db);
            for (int i = 1; i < 3000; ++i)
                db.exec("insert into jsgl (jsm) values (?)", {QString("师%1").arg(i)});
            for (int i = 1; i < 999; ++i)
                db.exec("insert into bjgl (bjm) values (?)", {QString("七(%1)班").arg(i)});
            tx.commit();
        }
        ScriptedPrompt::Scope prompt;
        auto* teachers = openEditor<frmjsgl>("frmjsgl");
        for (const char* name : {"新甲", "新乙"}) {
            click(teachers, "Command4");
            box(teachers, "Text1")->setText(name);
            click(teachers, "Command8");
        }
        QCOMPARE(prompt->texts(), QStringList{"“新乙”超出了允许的教师数（最多3000），无法保存。"});
        QCOMPARE(column(db, "select count(*) from jsgl"), QStringList{"3000"});
        teachers->close();

        prompt->clear();
        auto* classes = openEditor<frmbjgl>("frmbjgl");
        combo(classes, "Combo1")->setCurrentText("八");
        box(classes, "Text3")->setText("3");
        click(classes, "Command9");
        QCOMPARE(prompt->texts(), QStringList{"“八(3)班”超出了允许的班级数（最多1000），无法保存。"});
        QCOMPARE(column(db, "select count(*) from bjgl"), QStringList{"998"});
        box(classes, "Text3")->setText("2");
        click(classes, "Command9");
        QCOMPARE(column(db, "select count(*) from bjgl"), QStringList{"1000"});
        prompt->clear();
        click(classes, "Command4");
        box(classes, "Text1")->setText("九(1)班");
        click(classes, "Command8");
        QCOMPARE(prompt->texts(), QStringList{"“九(1)班”超出了允许的班级数（最多1000），无法保存。"});
        QCOMPARE(column(db, "select count(*) from bjgl"), QStringList{"1000"});
    }

    // At the limit a refused new row is given up: the refusal comes once,
    // 批量添加 gives its own answer and 关闭 closes.
    void aRowRefusedAtTheLimitIsGivenUp() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        {
            Transaction tx(db);
            // Exactly 3,000 teachers and 1,000 classes, so any new row is past the limit.
            for (int i = 1; i <= 3000; ++i)
                db.exec("insert into jsgl (jsm) values (?)", {QString("师%1").arg(i)});
            for (int i = 1; i <= 1000; ++i)
                db.exec("insert into bjgl (bjm) values (?)", {QString("七(%1)班").arg(i)});
            tx.commit();
        }
        ScriptedPrompt::Scope prompt;
        // 添加, a name, 添加 again: refused once, and the row given up.
        const auto addPastTheLimit = [&](BoundListEditor* w, const QString& name, const QString& refusal) {
            click(w, "Command4");
            box(w, "Text1")->setText(name);
            click(w, "Command4");
            QCOMPARE(prompt->texts(), QStringList{refusal});
            // After the refusal the row is given up: no add is in progress, and Command2 is
            // enabled again.
            QVERIFY(!w->addingRow());
            QVERIFY(button(w, "Command2")->isEnabled());
            prompt->clear();
        };
        // Closing right after the refusal must show no further prompt, since the given-up row is
        // not refused a second time.
        const auto closes = [&](QWidget* w, const char* name) {
            click(w, "Command1");
            QVERIFY(!loaded(name));
            QVERIFY(prompt->shown().isEmpty());
        };
        auto* classes = openEditor<frmbjgl>("frmbjgl");
        addPastTheLimit(classes, "九(1)班", "“九(1)班”超出了允许的班级数（最多1000），无法保存。");
        combo(classes, "Combo1")->setCurrentText("八");
        box(classes, "Text3")->setText("1");
        click(classes, "Command9");
        QCOMPARE(prompt->texts(), QStringList{"“八(1)班”超出了允许的班级数（最多1000），无法保存。"});
        prompt->clear();
        closes(classes, "frmbjgl");
        // like '七(%' counts only the seeded classes. All 1,000 are there, and nothing was added.
        QCOMPARE(column(db, "select count(*) from bjgl where bjm like '七(%'"), QStringList{"1000"});

        auto* teachers = openEditor<frmjsgl>("frmjsgl");
        addPastTheLimit(teachers, "新甲", "“新甲”超出了允许的教师数（最多3000），无法保存。");
        closes(teachers, "frmjsgl");
        QCOMPARE(column(db, "select count(*) from jsgl where jsm like '师%'"), QStringList{"3000"});
    }

    // A course needs its grade; the grade box offers the grades of the
    // school's classes, in the school's order.
    void aCourseNeedsAGradeOfTheSchool() {
        TestFolder folder;
        Session::useSchoolDatabase();
        JetDb db = folder.school();
        // The classes are inserted out of order, and one grade appears twice. Combo1 offers each
        // grade once, in the order 一年级, 二年级, 十年级, not in the order of insertion.
        db.exec("insert into bjgl (bjm) values ('二年级(1)班'),('十年级(1)班'),('一年级(2)班'),('一年级(1)班')");
        ScriptedPrompt::Scope prompt;
        auto* w = openEditor<frmkcgl>("frmkcgl");
        QStringList offered;
        for (int i = 0; i < combo(w, "Combo1")->count(); ++i)
            offered << combo(w, "Combo1")->itemText(i);
        QCOMPARE(offered, QStringList({"一年级", "二年级", "十年级"}));

        click(w, "Command4");
        combo(w, "Combo2")->setCurrentText("语文");
        box(w, "Text3")->setText("5");
        click(w, "Command8");
        // Leaving the new row with Command8 without a grade is refused as a Warning, and nothing
        // is stored.
        QCOMPARE(prompt->texts(), QStringList{refusedNew("新添加的一行的年级不能为空，请选择或输入年级，无法保存。")});
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Warning);
        QCOMPARE(column(db, "select count(*) from kcgl"), QStringList{"0"});
        // Once the first offered grade is chosen, leaving the row again stores it. The prompt
        // count stays at the one refusal.
        combo(w, "Combo1")->setCurrentIndex(0);
        click(w, "Command8");
        QCOMPARE(column(db, "select njm||kcm||kss from kcgl"), QStringList{"一年级语文5"});
        QCOMPARE(prompt->shown().size(), 1);
    }
};

QTEST_MAIN(TestEditorLists)
#include "test_editor_lists.moc"
