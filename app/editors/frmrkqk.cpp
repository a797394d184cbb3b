#include "app/editors/frmrkqk.h"
#include "app/editors/Assignments.h"
#include "app/editors/SchoolSettings.h"
#include "app/exports/AssignmentListExport.h"
#include "core/ClerkMarks.h"
#include "core/ExchangeWorkbook.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "exchange/KeptNameList.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "platform/CurrentRowDrive.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace orv {

namespace {
const QString kRecordSource = QStringLiteral("select jsm,bjm,kcm,kss,id from rkqk  ");
const QStringList kSortColumns = {QStringLiteral("jsm"), QStringLiteral("bjm"), QStringLiteral("kcm"),
                                  QStringLiteral("kss")};
// Clicks on the grid's column heads since the program started: odd sorts descending.
qint16 g_headClicks = 0;

QString overWeekText(const QString& name, const QString& what, int lessons, int T) {
    return name + what + QString::number(lessons) + QStringLiteral("节，超过了学校周总课时") + QString::number(T) +
           QStringLiteral("节。请调整……");
}

// Everyone over the week in one box: a broken import can put hundreds there.
void showOverWeek(const QList<Assignments::Total>& over, const QString& what, int T) {
    if (over.isEmpty())
        return;
    QStringList lines;
    for (const Assignments::Total& t : over)
        lines << overWeekText(t.name, what, t.lessons, T);
    Prompt::message(screenfulOf(lines).join(QLatin1Char('\n')), PromptIcon::Information);
}

// The lessons of the timetable that stand now (a teacher named).
int lessonsStanding(JetDb& db) {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from bjkb where " ORV_TEACHER_LESSON_SQL("jsm") " and jsm<>''")).toInt();
}

// The offer of a trial run. The run makes a new timetable: a school scheduled
// already is told that its timetable goes, how many lessons stand in it and
// which of the clerk's marks in it will not stay.
QString trialRunOffer(JetDb& db) {
    const QString checked = QStringLiteral("您输入的数据经系统检查符合要求！");
    const QString offer = QStringLiteral("是否想看看电脑全自动试排？");
    const int standing = lessonsStanding(db);
    const QString lead = standing > 0 ? QStringLiteral("试排将删除原来的课表（已排%1节课），").arg(standing)
                                      : QStringLiteral("试排将删除原来的课表，");
    QStringList dropped = ClerkMarks::read(db).newTimetableDrops(lead);
    if (dropped.isEmpty() && standing > 0)
        dropped << QStringLiteral("试排将删除原来的课表，已排的%1节课不再保留。").arg(standing);
    if (dropped.isEmpty())
        return checked + offer;
    return (QStringList{checked} + dropped + QStringList{offer}).join(QLatin1Char('\n'));
}

QListWidget* listBox(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    l->setFont(f);
    return l;
}
} // namespace

frmrkqk::frmrkqk(QWidget* parent) : BoundListEditor(QStringLiteral("rkqk"), kRecordSource, parent) {
    setWindowTitle(QStringLiteral("任课信息管理"));
    setColumns({{QStringLiteral("教师名"), 1000},
                {QStringLiteral("班级名"), 1000},
                {QStringLiteral("课程名"), 900},
                {QStringLiteral("课时数"), 600},
                {QString(), 1}});
    setDeleteStyle(DeleteStyle::StoreThenDelete);

    m_classes = listBox(this, "List3");
    m_courses = listBox(this, "List2");
    m_teachers = listBox(this, "List1");
    m_teachers->setViewMode(QListView::ListMode);
    m_teachers->setFlow(QListView::TopToBottom);
    m_teachers->setWrapping(true);
    m_teachers->setToolTip(QStringLiteral("双击教师名可以快速添加"));
    DriveByCurrentRow(m_classes, [this](int row) { showCoursesOf(row); });
    connect(m_teachers, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { addAssignment(m_teachers->row(i)); });
    auto* command9 = new QPushButton(QStringLiteral("清除非法字符"), this);
    command9->setObjectName(QStringLiteral("Command9"));
    command9->hide();
    connect(command9, &QPushButton::clicked, this, [this] {
        normaliseNames();
        requery(0);
    });

    // No "修改(&U)" here: its place holds "查看任课表"; "添加(&A)" stays hidden.
    button(4)->hide();
    button(3)->disconnect(this);
    button(3)->setText(QStringLiteral("查看任课表"));
    connect(button(3), &QPushButton::clicked, this, [] { WindowRegistry::show(QStringLiteral("Frmrkxx")); });
    auto* command10 = new QPushButton(QStringLiteral("导出到Excel"), this);
    command10->setObjectName(QStringLiteral("Command10"));
    command10->setAutoDefault(false);
    connect(command10, &QPushButton::clicked, this, &frmrkqk::exportToWorkbook);

    auto* choose = new QGroupBox(QStringLiteral("选择信息"), this);
    auto* chooseLayout = new QHBoxLayout(choose);
    chooseLayout->addWidget(m_classes, 1);
    chooseLayout->addWidget(m_courses, 1);
    chooseLayout->addWidget(m_teachers, 3);

    auto* data = new QGroupBox(QStringLiteral("任课信息"), this);
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->addWidget(DataGrid1);

    auto* manage = new QGroupBox(QStringLiteral("信息管理"), this);
    auto* manageLayout = new QHBoxLayout(manage);
    for (QPushButton* b : {button(8), button(7), button(6), button(5), button(2)})
        manageLayout->addWidget(b);
    manageLayout->addWidget(command10);
    manageLayout->addWidget(button(3));
    manageLayout->addWidget(button(1));
    manageLayout->addWidget(button(4));

    auto* tip = new QGroupBox(QStringLiteral("友情提示"), this);
    auto* tipLayout = new QVBoxLayout(tip);
    auto* hint = new QLabel(tip);
    hint->setObjectName(QStringLiteral("Label2"));
    m_hint = hint;
    hint->setWordWrap(true);
    const QString more = QStringLiteral("单击列头可以排序。导出到Excel,可以将任课信息导出，方便下学年使用。");
    setTip(hint,
           QStringLiteral("双击教师名可以添加数据。添加数据后，将不能修改和删除数据。若要修改或删除请重新打开窗口。") + more,
           QStringLiteral("现在可以删除数据：请按关闭时的提示改好后再关闭窗口。双击教师名可以添加数据。添加数据后，将不能删除数据。")
               + more);
    m_status = new QLabel(tip);
    m_status->setObjectName(QStringLiteral("Label3"));
    m_status->hide();
    m_bar = new QProgressBar(tip);
    m_bar->setObjectName(QStringLiteral("jdt"));
    m_bar->hide();
    tipLayout->addWidget(hint);
    tipLayout->addWidget(m_status);
    tipLayout->addWidget(m_bar);

    auto* main = new QVBoxLayout(this);
    main->addWidget(choose, 2);
    main->addWidget(data, 3);
    main->addWidget(manage);
    main->addWidget(tip);
    resize(twipsToPixels(10575), twipsToPixels(9000));

    // Loading: the lists as activation fills them. Names are in their one form
    // since they entered the file; opening the window changes nothing.
    refresh();
}

void frmrkqk::normaliseNames() {
    try {
        JetDb db = Session::db();
        NameForms::mendAndTell(db);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

void frmrkqk::refresh() {
    BoundListEditor::refresh();
    fillClassList();
    m_teachers->clear();
    try {
        JetDb db = boundDb();
        Recordset rs = db.query(QStringLiteral("select jsm,id from jsgl order by jsm collate PINYIN"));
        for (; !rs.eof(); rs.moveNext())
            if (!rs.text(QStringLiteral("jsm")).isEmpty())
                m_teachers->addItem(rs.text(QStringLiteral("jsm")));
        // Every name whole: each list at least as wide as its longest name,
        // the course list as every grade's longest, so it keeps its width
        // whichever class is chosen; the window grows where they need it.
        m_classes->setMinimumWidth(LongestEntryWidth(*m_classes));
        m_courses->setMinimumWidth(LongestEntryWidth(*m_courses, Assignments::allCourses(db)));
        m_teachers->setMinimumWidth(LongestEntryWidth(*m_teachers));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

void frmrkqk::fillClassList() {
    m_classes->clear();
    m_courses->clear();
    try {
        JetDb db = boundDb();
        Recordset rs = db.query(QStringLiteral("select bjm ,id from bjgl order by bjm collate PINYIN"));
        for (; !rs.eof(); rs.moveNext())
            if (!rs.text(QStringLiteral("bjm")).isEmpty())
                m_classes->addItem(rs.text(QStringLiteral("bjm")));
    } catch (const DbError& e) {
        reportDbError(e.message());
        return;
    }
    if (m_classes->count() > 0)
        selectClass(0);
}

void frmrkqk::selectClass(int row) {
    if (row >= 0 && row < m_classes->count())
        ChooseRow(m_classes, row);
}

void frmrkqk::showCoursesOf(int row) {
    m_courses->clear();
    try {
        JetDb db = boundDb();
        m_courses->addItems(Assignments::coursesOfClass(db, m_classes->item(row)->text()));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    if (m_courses->count() > 0)
        m_courses->setCurrentRow(0);
}

void frmrkqk::addAssignment(int teacherRow) {
    button(2)->setEnabled(false); // until the window is loaded again
    showTip(Tip::Opened);
    QListWidgetItem* courseItem = m_courses->currentItem();
    if (!courseItem) {
        Prompt::message(QStringLiteral("请选择课程名！"), PromptIcon::Information);
        return;
    }
    const QString course = courseItem->text();
    QListWidgetItem* classItem = m_classes->currentItem();
    QListWidgetItem* teacherItem = m_teachers->item(teacherRow);
    const QString className = classItem ? classItem->text() : QString();
    const QString teacher = teacherItem ? teacherItem->text() : QString();
    try {
        JetDb db = boundDb();
        if (teacherItem && classItem && Assignments::listed(db, teacher, className, course)) {
            Prompt::message(Assignments::listedText(teacher, className, course), PromptIcon::Information);
            return;
        }
        const int T = WeekLessonsOrZero(db);
        // -1: the course has no weekly count in the class's grade.
        const int lessons = classItem ? Assignments::courseLessons(db, className, course).value_or(-1) : -1;
        // The lessons about to be added count, so the add that would take a
        // teacher over the week is the one refused. The guard reads the table
        // the add writes: the one the window was loaded on.
        const auto over = Assignments::CheckTeacherTotals(db, T, teacherItem ? teacher : QString(), qMax(lessons, 0));
        showOverWeek(over, QStringLiteral("老师的总课时是"), T);
        if (!over.isEmpty())
            return;
        bool yes = false;
        if (teacherItem && classItem)
            yes = Prompt::question(QStringLiteral("是否真的添加") + teacher + QStringLiteral("老师的") + className + course +
                                       QStringLiteral("?"),
                                   PromptIcon::Information);
        if (yes) {
            if (lessons >= 0) {
                Assignments::add(db, teacher, className, course, lessons);
                requery(rowCount());
            }
        } else if (!classItem) {
            Prompt::message(QStringLiteral("请选择班级"), PromptIcon::Information);
            return;
        }
    } catch (const DbError& e) {
        reportDbError(e.message());
        return;
    }
    // On to the next class (the last class stays selected).
    const int next = m_classes->currentRow() + 1;
    if (next < m_classes->count())
        selectClass(next);
}

void frmrkqk::headerClicked(int column) {
    ++g_headClicks;
    if (column >= 0 && column < kSortColumns.size())
        setRecordSource(QStringLiteral("select jsm,bjm,kcm,kss,id from rkqk order by ") + kSortColumns[column] +
                        (column < 3 ? QStringLiteral(" collate PINYIN") : QString()) + // names as a Chinese clerk reads them
                        (g_headClicks % 2 == 0 ? QStringLiteral(" ") : QStringLiteral(" desc")));
    requery(0);
}

void frmrkqk::exportToWorkbook() {
    if (m_exporting)
        return;
    m_exporting = true;
    QPointer<frmrkqk> self(this);
    ExportProgress view = ExportProgress::withBar(m_bar);
    view.hint = [self](bool v) { if (self) self->m_hint->setVisible(v); };
    view.status = [self](const QString& t, bool v) {
        if (!self)
            return;
        self->m_status->setText(t);
        self->m_status->setVisible(v);
    };
    try {
        JetDb db = Session::db();
        ExportAssignmentList(db, ExchangeWorkbook::path(), view);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    if (self)
        m_exporting = false;
}

void frmrkqk::closeEvent(QCloseEvent* e) {
    // The export yields while it writes: the window stays until it has finished.
    if (m_exporting) {
        e->ignore();
        return;
    }
    BoundListEditor::closeEvent(e);
}

bool frmrkqk::deleteIncompleteAndCheckClasses() {
    JetDb db = Session::db();
    const int n = Assignments::DeleteIncompleteAssignments(db);
    if (n > 0) {
        requery(currentRow());
        Prompt::message(QStringLiteral("任课信息中，班级名、教师名或课程名不能为空白。系统已自动删除") + QString::number(n) +
                            QStringLiteral("条不符合要求的记录。"),
                        PromptIcon::Information);
    }
    const int T = WeekLessonsOrZero(db);
    const auto over = Assignments::CheckClassTotals(db, T);
    showOverWeek(over, QStringLiteral("的总课时是"), T);
    if (over.isEmpty())
        return true;
    // The clerk mends the class here, on its latest assignment, the one most
    // likely to have taken it over the week.
    reopenOnLatest(QStringLiteral("bjm"), over.first().name);
    return false;
}

bool frmrkqk::completenessCheck(const QSet<QString>& sharedAsHeld) {
    m_bar->show();
    JetDb db = Session::db();
    const Assignments::Completeness c = Assignments::CheckAssignmentCompleteness(db);
    if (c.classCount == 0)
        return false;
    m_bar->setMinimum(0);
    m_bar->setMaximum(c.classCount);
    m_bar->setValue(0);
    // The courses without a teacher are asked about together, where the first stands.
    bool missingAsked = false;
    for (const Assignments::Gap& gap : c.gaps) {
        m_bar->setValue(gap.classIndex);
        if (gap.count == 0) {
            if (std::exchange(missingAsked, true))
                continue;
            if (Prompt::question(Assignments::MissingTeachersQuestion(c.gaps), PromptIcon::Information)) {
                m_bar->hide();
                return true; // the editor stays open for the missing assignment
            }
        } else if (!sharedAsHeld.contains(heldKey({gap.className, gap.course})) &&
                   Prompt::question(gap.className + gap.course + QStringLiteral("老师安排了") + QString::number(gap.count) +
                                        QStringLiteral("个，是否删掉多余的？"),
                                    PromptIcon::Information)) {
            m_bar->hide();
            // Loaded afresh, so "删除(&D)" serves again for the surplus row;
            // a fresh grid shows the rows in table order again.
            setRecordSource(kRecordSource);
            reopen(0, Tip::Mending);
            refresh();
            return true;
        }
    }
    m_bar->setValue(c.classCount);
    if (Prompt::question(trialRunOffer(db), PromptIcon::Information, QStringLiteral("ORVANE"))) {
        m_offerClosed = true;
        close();
        if (QWidget* w = WindowRegistry::show(QStringLiteral("frmjdt")))
            QMetaObject::invokeMethod(w, "zjpk");
    }
    return false;
}

void frmrkqk::runChecks(const QSet<QString>& sharedAsHeld) {
    QPointer<frmrkqk> self(this);
    m_offerClosed = false;
    bool stay = false;
    try {
        stay = !deleteIncompleteAndCheckClasses() || completenessCheck(sharedAsHeld);
    } catch (const DbError& e) {
        if (self)
            reportDbError(e.message());
        return;
    }
    if (self && !stay && !m_offerClosed)
        close();
}

void frmrkqk::jcdr() { runChecks(); }

void frmrkqk::jcdr(const QSet<QString>& sharedAsHeld) { runChecks(sharedAsHeld); }

bool frmrkqk::closeCheck() {
    if (rowCount() == 0)
        return true;
    runChecks();
    return false; // the checks closed the window themselves where they should
}

} // namespace orv
