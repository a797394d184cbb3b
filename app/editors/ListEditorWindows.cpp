/*
 * Builds three list editors on BoundListEditor: frmbjgl for classes over bjgl, frmjsgl for
 * teachers over jsgl and frmkcgl for course hours over kcgl. Each constructor binds its boxes to
 * columns, sets the grid's column widths, assembles the same data, button and tip frames through
 * the shared helpers, sizes the window and loads it with requery(0). Each editor overrides
 * carryNames to hand a renamed row to NameForms. Each also overrides closeCheck to run a
 * ListChecks query on Session::db(); while duplicates or an over-full week remain, it shows a
 * prompt, reopens on the offending row and keeps the window open.
 */
#include "app/editors/ListEditorWindows.h"
#include "app/editors/ListChecks.h"
#include "app/editors/TipLabel.h"
#include "app/editors/SchoolSettings.h"
#include "core/ErrorReport.h"
#include "core/GradeList.h"
#include "core/NameForms.h"
#include "core/SchoolRoom.h"
#include "core/SchoolValues.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include <QEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace orv {

namespace {
// These are the items of the batch-add grade box; because the box is editable, other grade texts
// can still be typed.
const QStringList kGrades = {"一",   "二",   "三",     "四",     "五",     "六",     "七",     "八",     "九",
                             "高一", "高二", "高三",   "高一文", "高二文", "高三文", "高一理", "高二理", "高三理"};
const QStringList kCourses = {"语文", "数学", "英语", "物理", "化学", "政治", "生物", "历史", "地理",
                              "班会", "劳技", "微机", "音乐", "体育", "美术", "作文", "自习"};
const QString kBlankRowTip = QStringLiteral("若点添加后没有输入数据，系统将提示你“无法插入空行”。");
const QString kAddTip = QStringLiteral("点添加按钮后，将不能修改和删除数据。若要修改或删除请重新打开窗口。") + kBlankRowTip;
// After a refusal at closing the rows can be mended or deleted in place.
const QString kMendTip = QStringLiteral("现在可以修改和删除数据：请按关闭时的提示改好后再关闭窗口。"
                                        "点添加按钮后，将不能修改和删除数据。") + kBlankRowTip;

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Being editable, the box accepts text outside its items; once items are added, the first one
    // is current unless the caller changes it.
    c->setEditable(true);
    c->addItems(items);
    return c;
}

// The frame "友情提示"; its text is the editor's tip.
QGroupBox* tipFrame(QWidget* parent, QLabel*& label) {
    auto* frame = new QGroupBox(QStringLiteral("友情提示"), parent);
    auto* l = new QVBoxLayout(frame);
    label = new TipLabel(frame);
    label->setObjectName(QStringLiteral("Tip"));
    l->addWidget(label);
    return frame;
}

// The frame "信息管理": the buttons top to bottom, extras before "关闭(&C)".
QGroupBox* buttonFrame(QWidget* parent, QPushButton* const (&buttons)[8], const QList<QWidget*>& extras = {}) {
    auto* frame = new QGroupBox(QStringLiteral("信息管理"), parent);
    auto* l = new QVBoxLayout(frame);
    // The loop walks buttons[7] down to buttons[1], so button(8) sits on top and button(2) just
    // above the extras; buttons[0] goes last, under the extras.
    for (int n = 8; n >= 2; --n)
        l->addWidget(buttons[n - 1]);
    for (QWidget* w : extras)
        l->addWidget(w);
    l->addWidget(buttons[0]);
    // The stretch keeps the buttons packed at the top when the frame is taller than they need.
    l->addStretch();
    return frame;
}

// The data frame: the bound boxes above the list.
QGroupBox* dataFrame(QWidget* parent, const QString& title, const QList<QPair<QString, QWidget*>>& boxes,
                     QTableView* grid) {
    auto* frame = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(frame);
    auto* form = new QFormLayout;
    for (const auto& [label, box] : boxes)
        form->addRow(label, box);
    l->addLayout(form);
    l->addWidget(grid);
    return frame;
}

// The window's own size, grown where its controls need more at the
// program's font, so no button is squeezed.
void placeWindow(QDialog* w, int widthTwips, int heightTwips) {
    // The twips give the designed size, and the size hints can only enlarge it. The width is
    // settled first because the wrapped tip's height depends on it.
    const int width = std::max(twipsToPixels(widthTwips), w->minimumSizeHint().width());
    int height = std::max(twipsToPixels(heightTwips), w->sizeHint().height());
    if (w->layout() && w->layout()->hasHeightForWidth()) // the tip wraps to the width it gets
        height = std::max(height, w->layout()->totalHeightForWidth(width));
    w->resize(width, height);
}
} // namespace

// ---------------------------------------------------------------- frmbjgl

frmbjgl::frmbjgl(QWidget* parent)
    : BoundListEditor(QStringLiteral("bjgl"), QStringLiteral("select id,bjm,bzr from bjgl"), parent) {
    setWindowTitle(QStringLiteral("班级信息管理"));
    auto* text1 = lineEdit(this, "Text1");
    m_text2 = lineEdit(this, "Text2");
    m_text2->installEventFilter(this);
    bindBox(QStringLiteral("bjm"), text1, BoxKind::ClassName, QStringLiteral("班级名"));
    bindBox(QStringLiteral("bzr"), m_text2, BoxKind::OptionalName, QStringLiteral("班主任"));
    // The first column, the id from the query, gets a width of 1 so it is all but hidden; both
    // name columns get 1400.
    setColumns({{QString(), 1}, {QStringLiteral("班级"), 1400}, {QStringLiteral("班主任"), 1400}});
    setRoll(SchoolRoom::Roll::Classes);

    auto* batch = new QGroupBox(QStringLiteral("批量添加"), this);
    auto* batchLayout = new QFormLayout(batch);
    m_grade = comboBox(batch, "Combo1", kGrades);
    m_grade->setCurrentIndex(0);
    m_count = lineEdit(batch, "Text3");
    // The count box starts with a single blank, the same text batchAdd puts back after a
    // successful add.
    m_count->setText(QStringLiteral(" "));
    auto* command9 = new QPushButton(QStringLiteral("批量添加"), batch);
    command9->setObjectName(QStringLiteral("Command9"));
    // With autoDefault off, this button does not become the dialog's default, so Enter in a box
    // does not press it.
    command9->setAutoDefault(false);
    batchLayout->addRow(QStringLiteral("年级："), m_grade);
    batchLayout->addRow(QStringLiteral("班数："), m_count);
    batchLayout->addRow(command9);
    connect(command9, &QPushButton::clicked, this, &frmbjgl::batchAdd);

    QPushButton* const buttons[8] = {button(1), button(2), button(3), button(4),
                                     button(5), button(6), button(7), button(8)};
    auto* right = new QVBoxLayout;
    right->addWidget(buttonFrame(this, buttons));
    right->addWidget(batch);
    auto* top = new QHBoxLayout;
    top->addWidget(dataFrame(this, QStringLiteral("班级信息"),
                             {{QStringLiteral("班级*："), text1}, {QStringLiteral("班主任："), m_text2}}, DataGrid1));
    top->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    QLabel* tip = nullptr;
    main->addWidget(tipFrame(this, tip));
    const QString forms = QStringLiteral("全角的括号和数字保存时自动改为半角的，例：“初一（１）班”保存为“初一(1)班”。尽量使用批量添加。");
    // The note on full-width forms is put in front of both shared tips, for the adding state and
    // the mending state alike.
    setTip(tip, forms + kAddTip, forms + kMendTip);
    placeWindow(this, 5925, 7095);
    requery(0);
}

// Checks run in order: the count, its range of 1 to kMaxBatchClasses, the length of the longest
// name, storing any typed row, then the room left in the roll. Only when all of them pass does one
// transaction add the classes.
void frmbjgl::batchAdd() {
    const auto n = ListChecks::batchCount(m_count->text());
    if (!n)
        return; // no number: nothing happens
    // batchCount maps huge numbers to INT_MAX or INT_MIN, so a text such as "1e12" is refused here
    // as out of range.
    if (*n < 1 || *n > ListChecks::kMaxBatchClasses) {
        Prompt::message(QStringLiteral("班数必须是1到%1之间的整数！").arg(ListChecks::kMaxBatchClasses),
                        PromptIcon::Warning, QStringLiteral("orvane"));
        return;
    }
    // The n-th name carries the number with the most digits, so it is the one whose length is
    // checked; for n = 12 that is the name ending in (12)班.
    const QString longest = ListChecks::gradeClassName(m_grade->currentText(), *n);
    if (!SchoolValues::nameFits(longest)) {
        Prompt::message(SchoolValues::longNameText(longest), PromptIcon::Warning, QStringLiteral("orvane"));
        return;
    }
    // A typed row is stored before the grade is added, not lost to the reloading.
    if (!storePending(false))
        return;
    try {
        JetDb db = boundDb();
        const int room = SchoolRoom::room(db, SchoolRoom::Roll::Classes);
        // For example, with room 3 and n 5, the prompt names grade(4)班, the first class that would
        // not fit, and nothing is added.
        if (*n > room) {
            const QString first = ListChecks::gradeClassName(m_grade->currentText(), room + 1);
            Prompt::message(SchoolRoom::fullText(SchoolRoom::Roll::Classes, first), PromptIcon::Warning,
                            QStringLiteral("orvane"));
            return;
        }
        // A DbError from this insert or from the room query is reported, and the window is then
        // left without reloading.
        ListChecks::addGradeClasses(db, m_grade->currentText(), *n);
    } catch (const DbError& e) {
        reportDbError(e.message());
        return;
    }
    reopen(-1, Tip::Opened);
    // Loaded afresh, the batch boxes start again (so a second click adds nothing).
    m_grade->setCurrentIndex(0);
    m_count->setText(QStringLiteral(" "));
}

std::optional<QString> frmbjgl::carryNames(JetDb& db, int row, const QVariantList& values) {
    // Passes the row's stored class name and the first of the new values to
    // NameForms::renameClass, and returns its answer unchanged; the bjm box is bound first.
    return NameForms::renameClass(db, value(row, QStringLiteral("bjm")).toString(), values.value(0).toString());
}

bool frmbjgl::eventFilter(QObject* watched, QEvent* event) {
    // A click into the head-teacher box selects its whole text.
    if (watched == m_text2 && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        QTimer::singleShot(0, m_text2, &QLineEdit::selectAll);
    // The event is still passed on, so the box and BoundListEditor handle it as usual.
    return BoundListEditor::eventFilter(watched, event);
}

bool frmbjgl::closeCheck() {
    try {
        JetDb db = Session::db();
        if (const QStringList names = ListChecks::duplicateClassNames(db); !names.isEmpty()) {
            // The duplicated names are joined with no separator in front of the message.
            Prompt::message(names.join(QString()) + QStringLiteral("，班级名重复。请删除！"));
            // reopenOnLatest is given the earliest duplicate in PINYIN order, and closing is
            // refused.
            reopenOnLatest(QStringLiteral("bjm"), names.first());
            return false;
        }
        return true;
    } catch (const DbError& e) {
        reportDbError(e.message());
        // A database error also keeps the window open once the error is reported.
        return false;
    }
}

// ---------------------------------------------------------------- frmjsgl

frmjsgl::frmjsgl(QWidget* parent)
    : BoundListEditor(QStringLiteral("jsgl"), QStringLiteral("select id,jsm,xb from jsgl order by jsm collate PINYIN"), parent) {
    setWindowTitle(QStringLiteral("教师信息管理"));
    auto* text1 = lineEdit(this, "Text1");
    auto* combo2 = comboBox(this, "Combo2", {QStringLiteral("男"), QStringLiteral("女")});
    // Index -1 makes the sex box start empty rather than on its first item.
    combo2->setCurrentIndex(-1);
    bindBox(QStringLiteral("jsm"), text1, BoxKind::Name, QStringLiteral("教师名"));
    bindBox(QStringLiteral("xb"), combo2, BoxKind::Text);
    setColumns({{QString(), 1}, {QStringLiteral("教师名"), 0}, {QStringLiteral("性别"), 1050}});
    setRoll(SchoolRoom::Roll::Teachers);
    setDeleteStyle(DeleteStyle::StoreThenDelete);
    setAddFocus(text1);

    QPushButton* const buttons[8] = {button(1), button(2), button(3), button(4),
                                     button(5), button(6), button(7), button(8)};
    auto* top = new QHBoxLayout;
    top->addWidget(dataFrame(this, QStringLiteral("教师信息"),
                             {{QStringLiteral("* 姓名："), text1}, {QStringLiteral("性别："), combo2}}, DataGrid1));
    top->addWidget(buttonFrame(this, buttons));
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    QLabel* tip = nullptr;
    main->addWidget(tipFrame(this, tip));
    setTip(tip, kAddTip, kMendTip);
    placeWindow(this, 6375, 5895);
    requery(0);
}

std::optional<QString> frmjsgl::carryNames(JetDb& db, int row, const QVariantList& values) {
    return NameForms::renameTeacher(db, value(row, QStringLiteral("jsm")).toString(), values.value(0).toString());
}

bool frmjsgl::closeCheck() {
    try {
        JetDb db = Session::db();
        if (const auto dup = ListChecks::firstDuplicateTeacher(db)) {
            // For example, a name entered 3 times gives "共添加了3个，请删掉2个。", which asks to delete all
            // but one.
            Prompt::message(dup->name + QStringLiteral("共添加了") + QString::number(dup->count) +
                            QStringLiteral("个，请删掉") + QString::number(dup->count - 1) + QStringLiteral("个。"));
            reopenOnLatest(QStringLiteral("jsm"), dup->name);
            return false;
        }
        return true;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
}

// ---------------------------------------------------------------- frmkcgl

frmkcgl::frmkcgl(QWidget* parent)
    : BoundListEditor(QStringLiteral("kcgl"), QStringLiteral("select id,njm,kcm,kss from kcgl"), parent) {
    setWindowTitle(QStringLiteral("课程信息管理"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The grade box starts with no items; offerSchoolGrades fills it before the first requery and
    // again on every refresh.
    m_grades = comboBox(this, "Combo1", {});
    auto* combo2 = comboBox(this, "Combo2", kCourses);
    auto* text3 = lineEdit(this, "Text3");
    bindBox(QStringLiteral("njm"), m_grades, BoxKind::GradeName, QStringLiteral("年级")); // a grade begins its classes' names
    bindBox(QStringLiteral("kcm"), combo2, BoxKind::Name, QStringLiteral("课程名"));
    bindBox(QStringLiteral("kss"), text3, BoxKind::LessonCount);
    setColumns({{QString(), 1}, {QStringLiteral("年级名"), 1600}, {QStringLiteral("课程名"), 0},
                {QStringLiteral("课时数"), 0}});
    setDeleteStyle(DeleteStyle::StoreDeleteNext);

    auto* command9 = new QPushButton(QStringLiteral("查看课时表"), this);
    command9->setObjectName(QStringLiteral("Command9"));
    command9->setAutoDefault(false);
    // The lambda opens the window registered as "Frmkcxx" and uses nothing from this editor's
    // current row.
    connect(command9, &QPushButton::clicked, this, [] { WindowRegistry::show(QStringLiteral("Frmkcxx")); });

    QPushButton* const buttons[8] = {button(1), button(2), button(3), button(4),
                                     button(5), button(6), button(7), button(8)};
    auto* top = new QHBoxLayout;
    top->addWidget(dataFrame(this, QStringLiteral("课程信息"),
                             {{QStringLiteral("年级："), m_grades},
                              {QStringLiteral("课程："), combo2},
                              {QStringLiteral("课时："), text3}},
                             DataGrid1));
    // The view button is passed as an extra, so it sits directly above button(1) in the button
    // frame.
    top->addWidget(buttonFrame(this, buttons, {command9}));
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    QLabel* tip = nullptr;
    main->addWidget(tipFrame(this, tip));
    setTip(tip, kAddTip, kMendTip);
    placeWindow(this, 8100, 6015);
    offerSchoolGrades();
    requery(0);
}

void frmkcgl::refresh() {
    // The offered grades are re-read from the database before the base class's refresh runs.
    offerSchoolGrades();
    BoundListEditor::refresh();
}

// The grade box offers the grades the school's classes begin with; what it
// shows stays.
void frmkcgl::offerSchoolGrades() {
    QStringList grades;
    try {
        JetDb db = boundDb();
        grades = SchoolGrades(db);
    } catch (const DbError& e) {
        reportDbError(e.message());
        // After a database error the box keeps its old items and its text.
        return;
    }
    const QString shown = m_grades->currentText();
    m_grades->clear();
    m_grades->addItems(grades);
    // clear() would drop the shown text, so it is saved first and restored even when it is not
    // among the new items, which the editable box allows.
    m_grades->setCurrentText(shown);
}

// A course renamed within its grade; a row moved to another grade renames nothing.
std::optional<QString> frmkcgl::carryNames(JetDb& db, int row, const QVariantList& values) {
    const QString grade = values.value(0).toString();
    // Only the stored grade goes through classForm; the new grade in values[0] is compared as
    // given. For example, a stored "高一" against a new "高一" renames kcm to values[1] within that
    // grade, while against "高二" nothing is renamed.
    if (NameForms::classForm(value(row, QStringLiteral("njm")).toString()) != grade)
        return std::nullopt;
    return NameForms::renameCourse(db, grade, value(row, QStringLiteral("kcm")).toString(), values.value(1).toString());
}

bool frmkcgl::closeCheck() {
    QList<ListChecks::NameCount> over;
    int T = 0;
    try {
        JetDb db = Session::db();
        // With T of 0, every grade whose lessons sum to more than 0 counts as over the week.
        T = WeekLessonsOrZero(db);
        over = ListChecks::gradesOverWeek(db, T);
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
    // Each over-full grade gets its own message, and each message is followed by showing Frmkcxx.
    for (const auto& grade : over) {
        Prompt::message(grade.name + QStringLiteral("年级的总课时是") + QString::number(grade.count) +
                            QStringLiteral("节，超过了学校周总课时") + QString::number(T) +
                            QStringLiteral("节。请调整……"),
                        PromptIcon::Information);
        // The matrix editor is where the week is corrected.
        WindowRegistry::show(QStringLiteral("Frmkcxx"));
    }
    // The window reopens on the first such grade in PINYIN order, and closing is refused.
    if (!over.isEmpty())
        reopenOnLatest(QStringLiteral("njm"), over.first().name);
    return over.isEmpty();
}

} // namespace orv
