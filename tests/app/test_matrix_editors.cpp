/*
 * Drives the two matrix editor windows through Qt Test: Frmkcxx shows kcgl as a grid with grades
 * across and courses down, and Frmrkxx shows rkqk with courses across and classes down. Each test
 * fills a fresh school database through School, queues answers in a ScriptedPrompt, opens the
 * window by name, then clicks, double-clicks and types into the cell editor Text1 over the grid.
 * It then compares the grid texts, the prompt texts and the table rows read back with SQL. Answers
 * must be queued before the action that asks, and scriptedExactly checks that none was left over
 * and none was missing.
 */
#include "tests/support/TestPrelude.h"
#include "app/editors/EditorWindows.h"
#include "app/editors/Frmkcxx.h"
#include "app/editors/Frmrkxx.h"
#include "app/exports/AssignmentMatrixExport.h"
#include "exchange/AssignmentImport.h"
#include "app/exports/AssignmentListExport.h"
#include "core/ExchangeWorkbook.h"
#include "platform/workbook/Workbook.h"
#include "core/SchoolValues.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::Shown;
using test::TestFolder;

namespace {

// The message the course-hours editor shows for a count it refuses, such as "", "2.5", "-1" or
// "100" in the data below.
const QString kWrongCount = QStringLiteral("请输入正确的课时数！");
// Back colours the tests expect: red on a cell fed by more than one table row, such as (七, 语文)
// holding both 4 and 5, and white otherwise.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// Registers the editor windows before each lookup, so a test may open a window first. Yields null
// when the name gives no window of type T or the window never becomes active, so every caller
// checks with QVERIFY before touching it.
template <class T> T* open(const char* name) {
    registerEditorWindows();
    auto* w = qobject_cast<T*>(WindowRegistry::show(QString::fromLatin1(name)));
    if (w && QTest::qWaitForWindowActive(w))
        return w;
    return nullptr;
}

// The grid's texts, one line a row, cells separated by "|".
QStringList gridTexts(const TimetableGrid* g) {
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c)
            cells << g->textMatrix(r, c);
        out << cells.join('|');
    }
    return out;
}

// Text of the first column of each result row, in query order; an empty list when the query
// returns nothing.
QStringList rows(JetDb db, const QString& sql) {
    QStringList out;
    for (Recordset rs = db.query(sql); !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}
// One "grade/course/count" line per kcgl row in rowid order; a null count ends in "/", so
// ('七','语文',5) gives "七/语文/5" and a null one gives "七/语文/".
QStringList courseHours(JetDb db) { return rows(db, "select njm||'/'||kcm||'/'||ifnull(kss,'') from kcgl order by rowid"); }
// Same shape for rkqk: ('七(1)班','语文','A',4) gives "七(1)班/语文/A/4". New rows go to the end, so the
// tests also see the order of deletes and inserts.
QStringList assignments(JetDb db) {
    return rows(db, "select bjm||'/'||kcm||'/'||jsm||'/'||ifnull(kss,'') from rkqk order by rowid");
}

// Clicks the centre of a cell in viewport coordinates; in these tests a click on another cell also
// ends a running edit.
void clickCell(MatrixEditor* w, int r, int c) {
    QTest::mouseClick(w->Mg->viewport(), Qt::LeftButton, {}, test::cellCentre(w->Mg, r, c));
}
// Opens the cell editor over a cell as a double-click does and types.
bool startEdit(MatrixEditor* w, int r, int c, const QString& text) {
    // Fails unless the double-click showed the box holding the cell's current text with all of it
    // selected. The totals-row test relies on that false result to prove that no box opened.
    test::doubleClickCell(w->Mg, r, c);
    if (!w->Text1->isVisible() || w->Text1->text() != w->Mg->textMatrix(r, c) || w->Text1->selectedText() != w->Text1->text())
        return false;
    // Replaces the text without key events, so only the later Return, Tab or click ends the edit.
    w->Text1->setText(text);
    return true;
}

// Types into a cell and ends the edit with Enter.
bool enter(MatrixEditor* w, int r, int c, const QString& text) {
    if (!startEdit(w, r, c, text))
        return false;
    QTest::keyClick(w->Text1, Qt::Key_Return);
    // True only when the box is hidden after Return; per the totals-row test, Return hides it even
    // when the count is refused.
    return !w->Text1->isVisible();
}

// Catches both an extra prompt, which finds no answer, and a missing one, which leaves an answer
// unused.
bool scriptedExactly(ScriptedPrompt& p) { return p.scriptUsedUp() && p.unanswered() == 0; }

// Answers like the scripted prompt, but first takes the focus away from
// whatever holds it, as a real message box does.
class FocusTakingPrompt : public ScriptedPrompt {
public:
    // Clears focus first, so a focus-out on the cell editor fires while the message is up.
    void message(const QString& text, PromptIcon icon, const QString& title) override {
        takeFocus();
        ScriptedPrompt::message(text, icon, title);
    }
    // Same as message, for yes/no questions; the answer comes from the queued script.
    bool question(const QString& text, PromptIcon icon, const QString& title) override {
        takeFocus();
        return ScriptedPrompt::question(text, icon, title);
    }

private:
    // Drops the focus of whatever widget holds it, the cell editor during an edit, so the test can
    // check that the write-back still runs once.
    static void takeFocus() {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
    }
};

// A fresh school database in use, filled by the statements given.
struct School {
    // Declared before db because db's initializer reads folder, and members are built in
    // declaration order.
    TestFolder folder;
    JetDb db = folder.school();
    explicit School(std::initializer_list<const char*> fill = {}) {
        // Makes the session use the school database before the fill statements run; they run in
        // the order given.
        Session::useSchoolDatabase();
        for (const char* sql : fill)
            db.exec(sql);
    }
};

// kcgl for the write-back cases: grades 七 and 八, courses 语文 and 数学;
// (语文, 七) holds 5, (语文, 八) is empty.
const char* const kCourseHours = "insert into kcgl (njm,kcm,kss) values ('七','语文',5),('八','数学',4)";

} // namespace

class TestMatrixEditors : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, so each test opens its window afresh.
    void cleanup() { test::closeAllWindowsQuietly(); }

    void theCourseMatrixRunsDoubledPairsTogetherAndGroupsCaseVariants() {
        // 九 comes first by insertion though it sorts after 七.
        School school({"insert into kcgl (njm,kcm,kss) values ('九','数学',6),('七','语文',4),('七','语文',5),"
                       "('七','数学',3),('Gx','Art',2),('gx','art',1),('七','art',2)"});
        // Grades become columns in first-insertion order, so 九 leads although it was stored after
        // 七 in no sorted sense. Courses become rows, and 'gx'/'art' fall in with 'Gx'/'Art'.
        // Totals: 九 6, 七 4+5+3+2 = 14, Gx 2+1 = 3.
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("课程信息表"));
        // A doubled pair shows its counts side by side: (七, 语文) reads "45" and (Gx, Art) reads
        // "21".
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|九|七|Gx", "数学|6|3|", "语文||45|", "Art||2|21", "合计|6|14|3"}));
        // Only the two doubled cells are red; (Art, 七) has one row and (语文, 九) has none.
        QCOMPARE(w->Mg->cellBackColor(2, 2), kRed);
        QCOMPARE(w->Mg->cellBackColor(3, 3), kRed);
        QCOMPARE(w->Mg->cellBackColor(3, 2), kWhite);
        QCOMPARE(w->Mg->cellBackColor(2, 1), kWhite);
        // Fewer than 20 rows and 10 columns: they share the grid.
        QCOMPARE(w->Mg->rowHeight(0), w->Mg->rowHeight(3));
        QCOMPARE(w->Mg->rowHeight(4), w->Mg->rowHeight(3));
        QCOMPARE(w->Mg->columnWidth(0), w->Mg->columnWidth(3));

        // The status line quotes the cell's text, so a doubled cell reads "45" there.
        clickCell(w, 2, 2);
        QCOMPARE(w->statusText(), QString("七年级语文每周45节。（设为0删除，双击修改！）"));
        clickCell(w, 2, 1);
        QCOMPARE(w->statusText(), QString("九年级没有安排语文！（双击修改！)"));
        clickCell(w, 4, 1); // the totals row has no status line
        // A click on the heading row also leaves the status line as it was.
        clickCell(w, 0, 1);
        QCOMPARE(w->statusText(), QString("九年级没有安排语文！（双击修改！)"));
        // Clicking only reads cells; no prompt may open.
        QVERIFY(prompt->shown().isEmpty());
    }

    // Each window with the message it shows when its table is empty.
    void emptyTablesOpenEmptyMatrices_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("text");
        QTest::newRow("course hours") << "Frmkcxx" << "还没有添加课时信息！";
        QTest::newRow("assignments") << "Frmrkxx" << "还没有添加任课信息！";
    }
    void emptyTablesOpenEmptyMatrices() {
        QFETCH(QString, window);
        QFETCH(QString, text);
        School school;
        ScriptedPrompt::Scope prompt;
        auto* w = open<MatrixEditor>(qPrintable(window));
        QVERIFY(w);
        // The empty-table message is the only prompt, shown before the window is used.
        QCOMPARE(prompt->texts(), QStringList{text});
        QCOMPARE(prompt->shown().first().icon, PromptIcon::Information);
        QCOMPARE(prompt->shown().first().title, QString("ORVANE"));
        // An empty table still gives a grid of one cell.
        QCOMPARE(w->Mg->rows(), 1);
        QCOMPARE(w->Mg->cols(), 1);
        test::doubleClickCell(w->Mg, 0, 0);
        QVERIFY(!w->Text1->isVisible()); // nothing to edit
    }

    // In each pair of rows both counts grow together, so the data show the step from shared to
    // default sizes, not which count alone causes it. The course matrix shares at 8 grades and 18
    // courses but not at 9 and 19. The assignment matrix shares at 10 courses and 21 classes but
    // not at 11 and 22.
    void rowsAndColumnsShareTheGridUpToABound_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("rowHeads");
        QTest::addColumn<int>("colHeads");
        QTest::addColumn<bool>("equalCols");
        QTest::addColumn<bool>("equalRows");
        QTest::newRow("8 grades, 18 courses") << "Frmkcxx" << 18 << 8 << true << true;
        QTest::newRow("9 grades, 19 courses") << "Frmkcxx" << 19 << 9 << false << false;
        QTest::newRow("10 courses, 21 classes") << "Frmrkxx" << 21 << 10 << true << true;
        QTest::newRow("11 courses, 22 classes") << "Frmrkxx" << 22 << 11 << false << false;
    }
    void rowsAndColumnsShareTheGridUpToABound() {
        QFETCH(QString, window);
        QFETCH(int, rowHeads);
        QFETCH(int, colHeads);
        QFETCH(bool, equalCols);
        QFETCH(bool, equalRows);
        School school;
        JetDb db = school.db;
        const bool courses = window == "Frmkcxx";
        for (int r = 0; r < rowHeads; ++r)
            for (int c = 0; c < colHeads; ++c) {
                // In kcgl the column name is the grade (njm) and the row name the course (kcm); in
                // rkqk the row is the class and the column the course. Each pair holds one lesson.
                const QString row = QString("r%1").arg(r), col = QString("c%1").arg(c);
                if (courses)
                    db.exec("insert into kcgl (njm,kcm,kss) values (?,?,1)", {col, row});
                else
                    db.exec("insert into rkqk (bjm,kcm,jsm,kss) values (?,?,'t',1)", {row, col});
            }
        ScriptedPrompt::Scope prompt;
        auto* w = open<MatrixEditor>(qPrintable(window));
        QVERIFY(w);
        TimetableGrid* g = w->Mg;
        // Subtracted in twips from the grid's size before splitting it: 300 across for both
        // windows, 320 down for the course matrix and 300 for the assignment matrix.
        const int margin = 300, heightMargin = courses ? 320 : 300;
        // The "+ 1" counts the heading column. With a grid 9300 twips wide and 8 grade columns,
        // each of the 9 columns gets (9300 − 300) / 9 = 1000 twips, rounded and then turned into
        // pixels.
        const int width = twipsToPixels(std::nearbyint(double(g->widthTwips() - margin) / (colHeads + 1)));
        const int height = twipsToPixels(std::nearbyint(double(g->heightTwips() - heightMargin) / (rowHeads + 1)));
        const int defaultWidth = g->horizontalHeader()->defaultSectionSize();
        // Without sharing, course rows are 300 twips high and assignment rows keep the header's
        // default size.
        const int otherHeight = courses ? twipsToPixels(300) : g->verticalHeader()->defaultSectionSize();
        // "<=" includes the heading column, which gets the same share.
        for (int c = 0; c <= colHeads; ++c)
            QCOMPARE(g->columnWidth(c), equalCols ? width : defaultWidth);
        for (int r = 0; r < g->rows(); ++r)
            QCOMPARE(g->rowHeight(r), equalRows ? height : otherHeight);
    }

    // A name longer than the shared width widens its column; the others keep their share.
    void aLongNameShowsWhole() {
        // Ten courses for one class stay within the assignment matrix's bound, so the columns
        // start from a shared width. 物理 is the fourth course stored, so its teacher stands in
        // column 4.
        School school;
        JetDb db = school.db;
        const QString longName = "欧阳晓明物理老师125";
        for (const char* course : {"语文", "数学", "英语", "物理", "化学", "生物", "历史", "体育", "政治", "地理"})
            db.exec("insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班',?,?,1)",
                    {course, QString(course) == "物理" ? longName : "甲"});
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        const TimetableGrid* g = w->Mg;
        const int shared = g->columnWidth(1);
        // The column holding the long name is widened past the name's width, while column 1 keeps
        // a share narrower than it.
        QVERIFY(g->columnWidth(4) > g->fontMetrics().horizontalAdvance(longName));
        QVERIFY(shared < g->fontMetrics().horizontalAdvance(longName));
        QCOMPARE(g->textMatrix(1, 4), longName);
    }

    // The edit box over a cell whose column is as wide as its name shows the name whole.
    void theEditBoxShowsTheNameWhole() {
        School school;
        const QString name = "文教师001";
        for (const char* course : {"语文", "数学", "英语", "物理", "化学", "生物", "历史", "体育", "政治", "地理"})
            school.db.exec("insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班',?,?,1)", {course, name});
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        QVERIFY(startEdit(w, 1, 1, name));
        // Whole: from its start to its end the cursor moves the text's width, with no scrolling.
        const auto cursor = [w] { return w->Text1->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
        w->Text1->setCursorPosition(0);
        const int start = cursor().center().x();
        w->Text1->end(false);
        const int end = cursor().center().x();
        const int width = w->Text1->fontMetrics().horizontalAdvance(name);
        // A move within 1 px of the text width means nothing scrolled, and the end cursor inside
        // the box means the last character shows.
        QVERIFY2(std::abs(end - start - width) <= 1 && cursor().right() < w->Text1->width(),
                 qPrintable(QString("the cursor moves %1 px over a name of %2 px in a box of %3 px")
                                .arg(end - start).arg(width).arg(w->Text1->width())));
    }

    void theLayoutFollowsTheWindowUnlessItIsTooSmall() {
        School school({"insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',4)"});
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        // Gives the window a known client size; the expected geometry below is built from 600 ×
        // 400.
        w->resize(600, 400);
        const int menu = w->findChild<QMenuBar*>()->height();
        // Height below the menu bar, in twips.
        const int innerHeight = pixelsToTwips(400 - menu);
        // Grid inset 40 twips from the left and below the menu, 100 twips narrower than the window
        // and 300 twips shorter than the area below the menu.
        const QRect grid(twipsToPixels(40), menu + twipsToPixels(40), twipsToPixels(pixelsToTwips(600) - 100),
                         twipsToPixels(innerHeight - 300));
        QCOMPARE(w->Mg->geometry(), grid);
        // A strip 300 twips high across the full width at the bottom.
        QCOMPARE(w->Sb1->geometry(), QRect(0, 400 - twipsToPixels(300), 600, twipsToPixels(300)));
        // Same left edge and width as the grid, starting 20 twips below its bottom and 220 twips
        // high.
        QCOMPARE(w->jdt->geometry(), QRect(twipsToPixels(40), menu + twipsToPixels(innerHeight - 300 + 20), grid.width(),
                                           twipsToPixels(300 - 80)));
        w->resize(4, 4); // too small (minimised): left as it was
        QCOMPARE(w->Mg->geometry(), grid);
    }

    // Cases for the (七, 语文) cell holding 5 ("filled") and the empty (八, 语文) cell. Counts 1 to 99
    // are asked about and stored, 0 asks for a delete, and everything else is refused. 100 is
    // refused while 99 passes, " 99 " is trimmed, and a full-width "４" is stored as "4".
    void aTypedCountIsCheckedThenStored_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("answer"); // -1 no question, 0 No, 1 Yes
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("boxKept");
        const QStringList before{"七/语文/5", "八/数学/4"};
        for (bool filled : {true, false}) {
            const char* where = filled ? "filled" : "empty";
            const QString old = filled ? "5" : "";
            // Refused with kWrongCount: no question, the table and cell keep their values, and the
            // box stays open with the focus.
            for (const char* refused : {"", "2.5", "-1", "100"})
                QTest::addRow("%s %s", where, refused) << refused << filled << -1 << kWrongCount << before << old << true;
            // Text that is not a number ends the edit with no message and puts the cell's old text
            // back.
            QTest::addRow("%s abc", where) << "abc" << filled << -1 << "" << before << old << false;
            // "0" asks the delete question; No keeps the box open over the unchanged cell.
            QTest::addRow("%s 0 no", where) << "0" << filled << 0 << "" << before << old << true;
        }
        QTest::newRow("filled 0 yes") << "0" << true << 1 << "七年级不安排语文？" << QStringList{"八/数学/4"} << "" << false;
        QTest::newRow("filled 99 yes") << " 99 " << true << 1 << "是否真的将七年级语文设为99节？"
                                       << QStringList{"七/语文/99", "八/数学/4"} << "99" << false;
        QTest::newRow("filled full-width yes") << "４" << true << 1 << "是否真的将七年级语文设为４节？"
                                               << QStringList{"七/语文/4", "八/数学/4"} << "4" << false;
        QTest::newRow("filled 5 no") << "5" << true << 0 << "是否真的将七年级语文设为5节？" << before << "5" << false;
        // Deleting an empty cell still asks, and Yes leaves the table as it was.
        QTest::newRow("empty 0 yes") << "0" << false << 1 << "八年级不安排语文？" << before << "" << false;
        QTest::newRow("empty 5 yes") << "5" << false << 1 << "是否真的将八年级语文设为5节？"
                                     << QStringList{"七/语文/5", "八/数学/4", "八/语文/5"} << "5" << false;
        QTest::newRow("empty 99 no") << "99" << false << 0 << "是否真的将八年级语文设为99节？" << before << "" << false;
    }
    void aTypedCountIsCheckedThenStored() {
        QFETCH(QString, text);
        QFETCH(bool, filled);
        QFETCH(int, answer);
        QFETCH(QString, shown);
        QFETCH(QStringList, table);
        QFETCH(QString, cell);
        QFETCH(bool, boxKept);
        School school({kCourseHours});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        // Grades 七 and 八 across, courses 语文 and 数学 down, totals in row 3: column 1 is the filled
        // cell and column 2 the empty one.
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|七|八", "语文|5|", "数学||4", "合计|5|4"}));
        const int col = filled ? 1 : 2;
        QVERIFY(startEdit(w, 1, col, text));
        // Queued before the click that ends the edit, since the question comes during that click.
        if (answer >= 0)
            answer ? prompt->answerYes() : prompt->answerNo();
        if (shown.isEmpty() && answer == 0) // "0" with No: the delete question of the cell
            shown = (filled ? QString("七") : QString("八")) + "年级不安排语文？";
        clickCell(w, 2, 1); // another cell ends the edit before it becomes current
        QCOMPARE(prompt->texts(), shown.isEmpty() ? QStringList{} : QStringList{shown});
        if (!shown.isEmpty()) {
            // Messages from an edit carry the lower-case title, unlike the empty-table message.
            QCOMPARE(prompt->shown().first().title, QString("orvane"));
            // Questions use the question icon and refusals the information icon.
            QCOMPARE(prompt->shown().first().icon, answer >= 0 ? PromptIcon::Question : PromptIcon::Information);
        }
        QCOMPARE(courseHours(db), table);
        QCOMPARE(w->Mg->textMatrix(1, col), cell);
        QCOMPARE(w->Text1->isVisible(), boxKept);
        // A refused value keeps the box open, the focus in it and the current row at 1, with the
        // typed text trimmed.
        if (boxKept) {
            QVERIFY(w->Text1->hasFocus());
            QCOMPARE(w->Mg->row(), 1); // the click did not move the current cell
            QCOMPARE(w->Text1->text(), text.trimmed());
        } else {
            QCOMPARE(w->Mg->row(), 2);
        }
        // The totals follow the table.
        const QString total = rows(db, "select ifnull(sum(kss),'') from kcgl where njm='七'").value(0);
        QCOMPARE(w->Mg->textMatrix(3, 1), total);
        QVERIFY(scriptedExactly(*prompt));
    }

    void enterHidesTheBoxForGoodAndTheTotalsRowIsReadOnly() {
        School school({kCourseHours});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        // Return on an empty box: refused with kWrongCount, yet the box hides (enter returned
        // true) and the cell keeps 5.
        QVERIFY(enter(w, 1, 1, ""));
        QCOMPARE(prompt->texts(), QStringList{kWrongCount});
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("5"));

        // A double-click on a total opens no box and asks nothing.
        QVERIFY(!startEdit(w, 3, 1, "9"));
        QVERIFY(!w->Text1->isVisible());
        QCOMPARE(prompt->texts(), QStringList{kWrongCount});
        QCOMPARE(courseHours(db), (QStringList{"七/语文/5", "八/数学/4"}));
        // The total still reads 5, the one stored row for 七.
        QCOMPARE(w->Mg->textMatrix(3, 1), QString("5"));
        QVERIFY(scriptedExactly(*prompt));
    }

    void namesWithQuotesAndCaseVariantsAreStoredAsShown() {
        // Names hold a quote and come in two letter cases, so the editor must neither break its
        // SQL on the quote nor treat the case variants as two pairs.
        School school({"insert into kcgl (njm,kcm,kss) values ('O''高','Art',2),('o''高','art',3),('O''高','x''y',1)"});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        // One column for O'高 and o'高 under the first spelling; Art and art give one row reading
        // "23" from counts 2 and 3, and the total is 2+3+1 = 6.
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|O'高", "Art|23", "x'y|1", "合计|6"}));
        prompt->answerYes();
        QVERIFY(enter(w, 1, 1, "7"));
        prompt->answerYes();
        QVERIFY(enter(w, 2, 1, "0"));
        // Yes to 7 sets both case-variant rows, and 0 deletes the x'y row, leaving 7+7.
        QCOMPARE(courseHours(db), (QStringList{"O'高/Art/7", "o'高/art/7"}));
        // The cell shows 7 while the total counts both rows: 14.
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|O'高", "Art|7", "x'y|", "合计|14"}));
        QCOMPARE(w->Mg->cellBackColor(1, 1), kWhite);
        QVERIFY(scriptedExactly(*prompt));
    }

    void aDatabaseErrorDuringTheEditIsShown() {
        School school({kCourseHours});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        // The table goes after the window has read it, so the write-back after Yes fails.
        db.exec("drop table kcgl");
        prompt->answerYes();
        QVERIFY(enter(w, 1, 1, "6"));
        // The question, then a critical message naming the table; the cell keeps its old 5.
        QCOMPARE(prompt->shown().size(), 2);
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Critical);
        QVERIFY(prompt->lastText().contains("kcgl"));
        QCOMPARE(w->Mg->textMatrix(1, 1), QString("5"));
        QVERIFY(scriptedExactly(*prompt));
    }

    void anEditWritesBackOnceWhileItsPromptsTakeTheFocus() {
        School school({kCourseHours});
        JetDb db = school.db;
        auto owned = std::make_unique<FocusTakingPrompt>();
        FocusTakingPrompt& prompt = *owned;
        // Every prompt in this test goes through the focus-taking backend; the old backend is put
        // back at the end.
        auto previous = Prompt::setBackend(std::move(owned));
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        // An empty count typed into the empty (八, 语文) cell; nothing ends the edit yet.
        QVERIFY(startEdit(w, 1, 2, ""));
        QVERIFY(w->Text1->hasFocus());
        // A switch to another window and back leaves the edit running.
        QLineEdit other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(prompt.shown().isEmpty());
        QVERIFY(w->Text1->hasFocus());

        QTest::keyClick(w->Text1, Qt::Key_Tab); // leaving the box by the keyboard ends the edit too
        QCOMPARE(prompt.texts(), QStringList{kWrongCount});
        QVERIFY(w->Text1->isVisible());
        QVERIFY(w->Text1->hasFocus()); // back in the box after the message
        w->Text1->setText("5");
        prompt.answerYes();
        QTest::keyClick(w->Text1, Qt::Key_Return); // hides the box before it writes back
        // One refusal and one question only: the focus the prompts take does not start a second
        // write-back.
        QCOMPARE(prompt.texts(), (QStringList{kWrongCount, "是否真的将八年级语文设为5节？"}));
        QCOMPARE(courseHours(db), (QStringList{"七/语文/5", "八/数学/4", "八/语文/5"}));
        QVERIFY(!w->Text1->isVisible());
        QVERIFY(scriptedExactly(prompt));
        Prompt::setBackend(std::move(previous));
    }

    void theAssignmentMatrixShowsTeachersAndCounts() {
        School school({"insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',4),('七(1)班','语文','B',5),"
                "('七(2)班','数学','C',3),('X(1)','Art','D',2),('x(1)','ART','E',1)"});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("教师任课表"));
        // Two teachers of one pair are joined with "、", and classes and courses in two letter
        // cases share one row and one column.
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|语文|数学|Art", "七(1)班|A、B||", "七(2)班||C|", "X(1)|||D、E"}));
        // The doubled (七(1)班, 语文) pair is red; a single assignment stays white.
        QCOMPARE(w->Mg->cellBackColor(1, 1), kRed);
        QCOMPARE(w->Mg->cellBackColor(2, 2), kWhite);
        QCOMPARE(w->LessonCountTable(1, 1), 5); // the row read last
        // (X(1), Art) holds the count of the 'x(1)','ART' row, the one read last.
        QCOMPARE(w->LessonCountTable(3, 3), 1);
        // A cell with no assignment counts 0.
        QCOMPARE(w->LessonCountTable(1, 2), 0);
        // The matrix the window shows is there without the grid.
        QCOMPARE(w->matrix().text(1, 1), QString("A、B"));
        QCOMPARE(w->matrix().count(2, 2), 3);
        clickCell(w, 1, 1);
        // The status line quotes the teachers and the count 5 of the row read last.
        QCOMPARE(w->statusText(), QString("七(1)班语文老师A、B，每周5节。（双击修改，设为空删除！）"));
        clickCell(w, 2, 1);
        QCOMPARE(w->statusText(), QString("七(2)班语文没有安排老师！（双击修改！)"));

        // "导出到Excel表格" asks first; No exports nothing.
        prompt->answerNo();
        w->dc->trigger();
        // The action asks before any export; with No nothing else is shown and its label is
        // unchanged.
        QCOMPARE(prompt->texts(), QStringList{"是否真的将任课信息导出到“输入方法一表”中？"});
        QCOMPARE(w->dc->text(), QString("导出到Excel表格"));
    }

    void assignmentEditsChangeEveryRowOfThePair() {
        // kcgl gives 七/数学 two counts (6 first), 七/英语 none, and 语文 under an empty grade; the
        // refusals and counts below follow from these rows.
        School school({"insert into kcgl (njm,kcm,kss) values ('七','数学',6),('七','数学',2),('七','英语',null),('','语文',3)"});
        JetDb db = school.db;
        db.exec("insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',4),('七(1)班','语文','B',4),"
                "('实验班','数学','D',4),('实验班','英语','E',3),('七(1)班','体育','H',2)");
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        // Courses across in first-insertion order of rkqk, classes down.
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|语文|数学|英语|体育", "七(1)班|A、B|||H", "实验班||D|E|"}));
        auto yes = [&](int r, int c, const QString& text) {
            prompt->answerYes();
            return enter(w, r, c, text);
        };
        // A new teacher goes into both rows of the doubled pair; the count stays.
        QVERIFY(yes(1, 1, " O'Neil "));
        QCOMPARE(w->Mg->cellBackColor(1, 1), kWhite);
        QCOMPARE(w->LessonCountTable(1, 1), 4);
        // An add takes its count from the grade's first kcgl row.
        QVERIFY(yes(1, 2, "F"));
        clickCell(w, 1, 2);
        QCOMPARE(w->statusText(), QString("七(1)班数学老师F，每周6节。（双击修改，设为空删除！）"));
        // Refused: a kcgl row without a count, a class without a grade.
        QVERIFY(yes(1, 3, "G"));
        // 实验班 is matched under the empty grade name, where kcgl has no 体育, so this add is refused
        // too.
        QVERIFY(yes(2, 4, "G"));
        // A class without a grade finds a course under the empty grade name.
        QVERIFY(yes(2, 1, "K"));
        // Emptying: No keeps the box, Yes deletes every row of the pair.
        QVERIFY(startEdit(w, 1, 1, ""));
        prompt->answerNo();
        clickCell(w, 2, 1);
        QVERIFY(w->Text1->isVisible());
        prompt->answerYes();
        clickCell(w, 2, 1);
        QVERIFY(!w->Text1->isVisible());
        QCOMPARE(w->LessonCountTable(1, 1), 0);
        // Emptying an empty cell asks and deletes nothing.
        QVERIFY(yes(1, 3, ""));

        const QString refusal = "这儿不能添加老师！因为%1年级没有安排%2课！真要添加，可以打开课程信息表设置课时。";
        // Each add or delete asks first; a refusal follows its question and names the grade, "七"
        // for 七(1)班 and an empty one for 实验班.
        QCOMPARE(prompt->texts(), (QStringList{"是否真的将七(1)班语文老师设为O'Neil？", "是否真的将七(1)班数学老师设为F？",
                                               "是否真的将七(1)班英语老师设为G？", refusal.arg("七", "英语"),
                                               "是否真的将实验班体育老师设为G？", refusal.arg("", "体育"),
                                               "是否真的将实验班语文老师设为K？", "七(1)班语文不安排老师？",
                                               "七(1)班语文不安排老师？", "七(1)班英语不安排老师？"}));
        // Each prompt in this test carries the lower-case title, with an icon that matches its
        // kind.
        for (const Shown& s : prompt->shown()) {
            QCOMPARE(s.title, QString("orvane"));
            QCOMPARE(s.icon, s.kind == Shown::Question ? PromptIcon::Question : PromptIcon::Information);
        }
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|语文|数学|英语|体育", "七(1)班||F||H", "实验班|K|D|E|"}));
        // Deletes remove rows and adds append, so the new 数学 and 语文 rows come last by rowid.
        QCOMPARE(assignments(db), (QStringList{"实验班/数学/D/4", "实验班/英语/E/3", "七(1)班/体育/H/2", "七(1)班/数学/F/6",
                                               "实验班/语文/K/3"}));
        QVERIFY(scriptedExactly(*prompt));
    }

    // Lessons that stand in the timetable follow their assignment: a new
    // teacher takes them where he is free, the one at a slot where he is busy
    // goes back to wait (the question names the lock it loses), and none stays under the teacher who gave the course;
    // an emptied cell asks before it takes its lessons off the timetable.
    void assignmentEditsCarryTheLessonsThatStand() {
        // 七(1)班 has 语文 by A at Monday slots 1 and 2, the second with zt 1 as the lock the question
        // names. B teaches 七(2)班 数学 at slot 2 and has a row at slot 1 with 'null' as class, a slot
        // the new teacher can take.
        School school({"insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('s',5,4,2,0)",
                       "insert into kcgl (njm,kcm,kss) values ('七','语文',2),('七','数学',1)",
                       "insert into bjgl (bjm) values ('七(1)班'),('七(2)班')", "insert into jsgl (jsm) values ('A'),('B')",
                       "insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',2),('七(2)班','数学','B',1)",
                       "insert into bjkb (jsm,bjm,kcm,xq,jc,zt) values ('A','七(1)班','语文',1,1,0),('A','七(1)班','语文',1,2,1),"
                       "('B','七(2)班','数学',1,2,0)",
                       "insert into jskb (jsm,bjm,kcm,xq,jc,zt) values ('A','七(1)班','语文',1,1,0),('A','七(1)班','语文',1,2,1),"
                       "('B','null',' ',1,1,0),('B','七(2)班','数学',1,2,0)"});
        JetDb db = school.db;
        // Snapshot of bjkb, jskb, rktmp and rkqk as text, so the test can show that No changes
        // none of them.
        const auto timetable = [&] {
            return rows(db, "select group_concat(x, ';') from (select jsm||bjm||kcm||xq||jc||zt as x from bjkb order by rowid)")
                   + rows(db, "select group_concat(x, ';') from (select jsm||bjm||kcm||xq||jc||zt as x from jskb order by rowid)")
                   + rows(db, "select group_concat(x, ';') from (select jsm||bjm||kcm||kss as x from rktmp order by rowid)")
                   + assignments(db);
        };
        const QStringList before = timetable();
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|语文|数学", "七(1)班|A|", "七(2)班||B"}));
        const QString handOver = "是否真的将七(1)班语文老师设为B？\n课表中已排的1节七(1)班语文课交给B老师上。\n"
                                 "B老师星期一第2节在七(2)班上数学课，七(1)班语文的这节课从课表中取下，等待重新安排，"
                                 "七(1)班星期一第2节锁定的A的语文不再保留。";
        prompt->answerNo();
        QVERIFY(enter(w, 1, 1, "B"));
        QCOMPARE(timetable(), before);
        prompt->answerYes();
        // With Yes, A's two lessons go to B: slot 1 where B is free, slot 2 back to waiting.
        QVERIFY(enter(w, 1, 1, "B"));
        // Slot 1 now holds B's 语文; slot 2 is emptied to 'null', ' ' with zt 0, so the lock is
        // gone.
        QCOMPARE(rows(db, "select jsm||kcm||zt from bjkb where bjm='七(1)班' order by xq,jc"), (QStringList{"B语文0", "null 0"}));
        // B's timetable gains slot 1 in 七(1)班 and keeps slot 2 in 七(2)班.
        QCOMPARE(rows(db, "select xq||jc||bjm||kcm||zt from jskb where jsm='B' order by xq,jc"),
                 (QStringList{"11七(1)班语文0", "12七(2)班数学0"}));
        // A keeps no lesson with a real class.
        QCOMPARE(rows(db, "select count(*) from jskb where jsm='A' and bjm<>'null'"), QStringList{"0"});
        // The lesson taken off slot 2 waits in rktmp under B, one lesson.
        QCOMPARE(rows(db, "select jsm||kss from rktmp where bjm='七(1)班' and kcm='语文'"), QStringList{"B1"});
        // The assignment moves to B with its count of 2 kept.
        QCOMPARE(assignments(db), (QStringList{"七(1)班/语文/B/2", "七(2)班/数学/B/1"}));
        QCOMPARE(w->statusText(), QString("七(1)班语文老师B，每周2节。（双击修改，设为空删除！）"));

        // The emptied cell: the assignment's question, then the lesson's; 否 keeps it, 是 frees it.
        const QString lessonGoes = "七(2)班数学（B）在课表中已排1节课，删除后这节课也从课表中删除。是否继续？";
        // Each pass answers Yes to the assignment's question; the first answers No to the lesson's
        // and keeps everything, the second answers Yes.
        for (const bool yes : {false, true}) {
            prompt->answerYes();
            yes ? prompt->answerYes() : prompt->answerNo();
            QVERIFY(enter(w, 2, 2, ""));
        }
        // The freed slot reads 'null', ' ' in both timetables, and the assignment is gone.
        QCOMPARE(rows(db, "select jsm||kcm from bjkb where bjm='七(2)班'"), QStringList{"null "});
        QCOMPARE(rows(db, "select bjm||kcm from jskb where jsm='B' and xq=1 and jc=2"), QStringList{"null "});
        QCOMPARE(assignments(db), QStringList{"七(1)班/语文/B/2"});
        QCOMPARE(prompt->texts(), (QStringList{handOver, handOver, "七(2)班数学不安排老师？", lessonGoes,
                                               "七(2)班数学不安排老师？", lessonGoes}));
        QVERIFY(scriptedExactly(*prompt));
    }

    // The assignment spells its teacher "B", the class timetable "b": the
    // database reads one teacher, whom the emptied cell's question names once.
    void anEmptiedCellNamesATeacherSpelledInTwoLetterCasesOnce() {
        School school({"insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('s',5,4,2,0)",
                       "insert into kcgl (njm,kcm,kss) values ('七','数学',1)", "insert into bjgl (bjm) values ('七(2)班')",
                       "insert into jsgl (jsm) values ('B')", "insert into rkqk (bjm,kcm,jsm,kss) values ('七(2)班','数学','B',1)",
                       "insert into bjkb (jsm,bjm,kcm,xq,jc,zt) values ('b','七(2)班','数学',1,2,0)",
                       "insert into jskb (jsm,bjm,kcm,xq,jc,zt) values ('B','七(2)班','数学',1,2,0)"});
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        // Yes to the assignment's question and No to the lesson's, so nothing is deleted.
        prompt->answerYes();
        prompt->answerNo();
        QVERIFY(enter(w, 1, 1, ""));
        // 'b' and 'B' are read as one teacher, named once, with one lesson counted.
        QCOMPARE(prompt->texts(), (QStringList{"七(2)班数学不安排老师？",
                                               "七(2)班数学（B）在课表中已排1节课，删除后这节课也从课表中删除。是否继续？"}));
    }

    // A grade's course set to 0 in the course-hours matrix while its lessons
    // stand: the course's question, then what goes with it; 否 keeps the box.
    void aCourseOfAGradeWithLessonsAsksBeforeItGoes() {
        School school({"insert into kcgl (njm,kcm,kss) values ('七','语文',1)",
                       "insert into bjgl (bjm) values ('七(1)班')", "insert into jsgl (jsm) values ('A')",
                       "insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',1)",
                       "insert into bjkb (jsm,bjm,kcm,xq,jc,zt) values ('A','七(1)班','语文',1,1,0)",
                       "insert into jskb (jsm,bjm,kcm,xq,jc,zt) values ('A','七(1)班','语文',1,1,0)"});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmkcxx>("Frmkcxx");
        QVERIFY(w);
        // Counts for the question: one lesson in the timetable and one rkqk row for 七/语文.
        const QString goes = "七年级的语文在课表中已排1节课，有1条任课信息。删除后这些都一并删除。是否继续？";
        prompt->answerYes();
        prompt->answerNo();
        // No to the second question keeps kcgl and the lesson, as checked next.
        QVERIFY(enter(w, 1, 1, "0"));
        QCOMPARE(courseHours(db), QStringList{"七/语文/1"});
        QCOMPARE(rows(db, "select count(*) from bjkb where jsm='A'"), QStringList{"1"});
        prompt->answerYes();
        prompt->answerYes();
        // Yes twice removes the kcgl row, the assignment and the lesson.
        QVERIFY(enter(w, 1, 1, "0"));
        QCOMPARE(prompt->texts(), (QStringList{"七年级不安排语文？", goes, "七年级不安排语文？", goes}));
        QCOMPARE(courseHours(db), QStringList());
        QCOMPARE(assignments(db), QStringList());
        // The lesson's slot stays in both timetables with 'null' as teacher in bjkb and as class
        // in jskb.
        QCOMPARE(rows(db, "select jsm||bjm from bjkb union all select jsm||bjm from jskb"), (QStringList{"null七(1)班", "Anull"}));
    }

    // A teacher name past the limit is refused whole; the box stays for a shorter one.
    void aTeacherNamePastTheLimitIsRefused() {
        School school({"insert into kcgl (njm,kcm,kss) values ('七','语文',4)"});
        JetDb db = school.db;
        db.exec("insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',4),('七(2)班','语文','B',4)");
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        // 32 characters pass; one more is refused whole.
        const QString longest(32, u'师');
        QVERIFY(startEdit(w, 1, 1, longest + "师"));
        clickCell(w, 2, 1);
        // The refusal text comes from SchoolValues, and no question is asked before it.
        QCOMPARE(prompt->texts(), QStringList{SchoolValues::longNameText(longest + "师")});
        QVERIFY(w->Text1->isVisible());
        QCOMPARE(assignments(db), (QStringList{"七(1)班/语文/A/4", "七(2)班/语文/B/4"}));
        // Starts a new record, so the next comparison sees only the prompts that follow.
        prompt->clear();
        prompt->answerYes();
        w->Text1->setText(longest);
        // The same click that refused the long name now ends the edit with the 32-character name
        // and asks.
        clickCell(w, 2, 1);
        QCOMPARE(prompt->texts(), QStringList{"是否真的将七(1)班语文老师设为" + longest + "？"});
        QCOMPARE(assignments(db), (QStringList{"七(1)班/语文/" + longest + "/4", "七(2)班/语文/B/4"}));
    }

    // Several teachers of one cell stand apart, "、" between them, an Arabic
    // name in its own direction; the classes follow the school's order
    // whatever order they were assigned in. The export lists them in that
    // order, a teacher a row, and its import reads back every assignment.
    void theAssignmentMatrixKeepsNamesApartInTheSchoolsOrder() {
        School school({"insert into rkqk (bjm,kcm,jsm,kss) values ('二年级(10)班','数学','董明辉',4),"
                       "('一年级(10)班','语文','ياسر',5),('二年级(10)班','数学','袁晓明',2),"
                       "('一年级(10)班','语文','حاسب',1),('二年级(9)班','语文','Li',3),('一年级(2)班','数学','Ann',6)"});
        // Prepares the folder's workbooks, so the export below has a workbook at
        // ExchangeWorkbook::path().
        school.folder.makeWorkbooks();
        JetDb db = school.db;
        const QStringList assigned = assignments(db);
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        // Each Arabic name is wrapped in U+2068 and U+2069, the Unicode first-strong isolate and
        // its closing mark, so it keeps its own direction next to "、".
        const QString arabic = QString(QChar(0x2068)) + "ياسر" + QChar(0x2069) + "、" + QChar(0x2068) + "حاسب" + QChar(0x2069);
        // Classes follow numeric order, 一年级(2)班 before 一年级(10)班 and 二年级(9)班 before 二年级(10)班, not
        // the order of insertion or of the strings; 数学 comes first because the first row stored is
        // 数学.
        QCOMPARE(gridTexts(w->Mg), (QStringList{"|数学|语文", "一年级(2)班|Ann|", "一年级(10)班||" + arabic,
                                               "二年级(9)班||Li", "二年级(10)班|董明辉、袁晓明|"}));
        clickCell(w, 4, 1);
        // The count shown is 2, from the doubled pair's row read last.
        QCOMPARE(w->statusText(), QString("二年级(10)班数学老师董明辉、袁晓明，每周2节。（双击修改，设为空删除！）"));

        prompt->answerYes();
        w->dc->trigger();
        QCOMPARE(prompt->texts(), (QStringList{"是否真的将任课信息导出到“输入方法一表”中？",
                                               AssignmentsExportedText(ExchangeWorkbook::path(), "输入方法一")}));
        Workbook book = Workbook::load(ExchangeWorkbook::path());
        QStringList sheetClasses;
        // Sheet rows 3 to 8 hold the six assignments, one teacher a row, with the class in column
        // 1.
        for (int r = 3; r <= 8; ++r)
            sheetClasses << book.sheet("输入方法一").text(r, 1);
        QCOMPARE(sheetClasses, (QStringList{"一年级(2)班", "一年级(10)班", "一年级(10)班", "二年级(9)班", "二年级(10)班",
                                            "二年级(10)班"}));
        db.exec("delete from rkqk");
        QVERIFY(ImportAssignments(db, ExchangeWorkbook::path(), AssignmentLayout::Matrix, {}));
        // 4 classes, 6 assignments and 4+5+2+1+3+6 = 21 lessons, as stored at the start.
        QCOMPARE(prompt->texts().last(), QString("排课信息导入成功！共4个班、6条任课、21节课。"));
        QStringList readBack = assignments(db);
        // Both lists are sorted, so only the set of rows read back has to match, not their order.
        readBack.sort();
        QStringList expected = assigned;
        expected.sort();
        QCOMPARE(readBack, expected);
    }

    // A pair two teachers share, given to one teacher, is one assignment of
    // his holding the lessons of both.
    void theAssignmentMatrixGivesADoubledPairOneRow() {
        School school({"insert into rkqk (bjm,kcm,jsm,kss) values ('七(1)班','语文','A',4),('七(1)班','语文','B',5)"});
        JetDb db = school.db;
        ScriptedPrompt::Scope prompt;
        auto* w = open<Frmrkxx>("Frmrkxx");
        QVERIFY(w);
        prompt->answerYes();
        QVERIFY(enter(w, 1, 1, "Z"));
        // The doubled pair given to Z becomes one row holding 4+5 = 9 lessons.
        QCOMPARE(assignments(db), (QStringList{"七(1)班/语文/Z/9"}));
        QVERIFY(scriptedExactly(*prompt));
    }
};

// Builds the application object and runs each private slot as a test; the moc include gives the
// class defined in this .cpp its meta-object.
QTEST_MAIN(TestMatrixEditors)
#include "test_matrix_editors.moc"
