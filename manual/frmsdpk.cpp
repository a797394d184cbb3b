// Manual scheduling by class: controls, loading, class and grade lists,
// course box, status grid and closing.
#include "manual/frmsdpk.h"
#include "manual/AssistedPlacement.h"
#include "manual/ClassPlacement.h"
#include "manual/Frmrsdpk.h"
#include "core/GradeList.h"
#include "core/GridSetup.h"
#include "core/ListShuttle.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/GridFill.h"
#include "platform/NameBoxes.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "scheduling/rules/RuleChoices.h"
#include "scheduling/run/frmjdt.h"
#include "timetable/CellPainting.h"
#include "platform/Named.h"
#include "platform/CurrentRowDrive.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace orv {

frmsdpk::frmsdpk(const Settings& settings, QWidget* parent)
    : ManualWindow(parent), m_settings(settings), m_engine(*this) {
    setWindowTitle(QStringLiteral("按班手动排课"));
    buildControls();
    load();
    keepClassNamesWhole();
    stackBackupFrame();
    keepEntriesWhole({List4}, List4);
    // The queues and the frames on the right no wider than they need: the
    // two weeks take the room (giveWeeksTheirRoom may wrap the queues).
    for (QListWidget* queue : {List5, List6})
        queue->setFixedWidth(std::max(LongestEntryWidth(*List5), LongestEntryWidth(*List6)));
    // The grades ask a few lines: the courses under them take the rest.
    int gradeLines = 2 * List6->frameWidth();
    for (int i = 0; i < std::max(1, List6->count()); ++i)
        gradeLines += List6->sizeHintForRow(std::min(i, List6->count() - 1));
    List6->setMaximumHeight(gradeLines);
    readBackupList();
    m_rightColumn->setMaximumWidth(m_rightColumn->minimumSizeHint().width());
    keepOrderNumbersWhole();
    // A restore or an import lets go of the status grid's query before the
    // file is replaced; afterwards every list and grid reads the new file.
    m_release = std::make_unique<DatabaseReleaseHook>([this] { Adodc1->clear(); }, [this] {
        m_fileReplaced = true;
        const auto readAgain = [this] {
            if (m_fileReplaced && !runInProgress())
                reload();
        };
        QMetaObject::invokeMethod(this, readAgain, Qt::QueuedConnection);
    });
}

frmsdpk::~frmsdpk() = default;

void frmsdpk::buildControls() {
    m_rowsFit = new QTimer(this);
    m_rowsFit->setSingleShot(true);
    m_rowsFit->setInterval(0);
    connect(m_rowsFit, &QTimer::timeout, this, &frmsdpk::fitClassWeekRows);
    buildGridFrames();
    m_classPoints = Mg->font().pointSizeF();
    // Columns shared anew change the height the class's periods need.
    connect(Mg->horizontalHeader(), &QHeaderView::sectionResized, m_rowsFit, qOverload<>(&QTimer::start));

    buildChoiceFrame(QStringLiteral("班级选择"), &List4);
    buildCourseFrame();
    QFont big = Combo1->font();
    big.setPointSizeF(14);
    Combo1->setFont(big);
    buildStatusView();

    Frame9 = named(new QGroupBox(QStringLiteral("排课选项"), this), "Frame9");
    Check3 = named(new QCheckBox(QStringLiteral("注意课时平衡"), Frame9), "Check3");
    Check2 = named(new QCheckBox(QStringLiteral("删除排成功班级"), Frame9), "Check2");
    Check4 = named(new QCheckBox(QStringLiteral("排课时自动锁定"), Frame9), "Check4");
    Check5 = named(new QCheckBox(QStringLiteral("不提示约束条件"), Frame9), "Check5");
    Check1 = named(new QCheckBox(QStringLiteral("自动打开课表"), Frame9), "Check1");
    Check6 = named(new QCheckBox(QStringLiteral("电脑全程辅助"), Frame9), "Check6");
    Check3->setChecked(true);
    Check5->setChecked(true);
    Check1->hide();
    Check6->hide();
    auto* f9 = new QVBoxLayout(Frame9);
    for (QCheckBox* c : {Check3, Check2, Check4, Check5})
        f9->addWidget(c);

    buildModeFrame(true, true, QStringLiteral("Frmrsdpk"));

    Frame4 = named(new QGroupBox(QStringLiteral("操作"), this), "Frame4");
    Command16 = named(new QPushButton(QStringLiteral("电脑辅助排课"), Frame4), "Command16");
    Command8 = named(new QPushButton(QStringLiteral("设置约束条件"), Frame4), "Command8");
    Command1 = named(new QPushButton(QStringLiteral("电脑继续排课"), Frame4), "Command1");
    Command15 = named(new QPushButton(QStringLiteral("清空顺序"), Frame4), "Command15");
    Command9 = named(new QPushButton(QStringLiteral("打开个人课表"), Frame4), "Command9");
    Command6 = named(new QPushButton(QStringLiteral("保存结果退出"), Frame4), "Command6");
    auto* f4 = new QVBoxLayout(Frame4);
    for (QPushButton* b : {Command16, Command8, Command1, Command15, Command9, Command6})
        f4->addWidget(b);
    for (QPushButton* b : {Command15, Command9, Command6})
        b->hide();

    buildHintFrame(QStringLiteral("●先选择班级和课程，再按住CTRL单击课表空白处，即可手动排课！手动预排越多，"
                                  "课表越符合你的期望！需要调整的地方越少！"),
                   QStringLiteral("●当前状态显示选中的班级和课程剩余课时数。每手动安排一节，"
                                  "当前状态都会显示变化情况。"),
                   QStringLiteral("●手动排好后，觉得位置不好，可以双击课表预览表选中课程，根据颜色提示调整"
                                  "课程位置。绿色表示可以调整。红色表示自己的课，也可以调整。灰色表示锁定，"
                                  "可右击解锁后调整。青色表示选中的课调来违反约束，蓝色表示这里的课调去违反"
                                  "约束。画斜线、标有“预留”的是锁定的空节，不能排课或调入。"),
                   QStringLiteral("●可以把空课、班会、团队活动、语文、数学、英语、连堂课等先手动预排。遵循先特殊"
                                  "后一般，先主科后副科的原则，想排哪儿就点哪。无需担心冲突，电脑会自动处理。"));
    buildRecordFrame();

    buildAssistFrames();
    buildGuide();

    // The window and every frame hold their controls with a slim margin at
    // the sides: the frames on the right and the step guide keep their
    // widths, the two weeks take the rest.
    const auto slimSides = [](QLayout* layout) {
        constexpr int slimMargin = 3; // pixels between an edge and what it holds
        QMargins margins = layout->contentsMargins();
        margins.setLeft(slimMargin);
        margins.setRight(slimMargin);
        layout->setContentsMargins(margins);
    };
    for (QGroupBox* frame : findChildren<QGroupBox*>())
        if (frame->layout())
            slimSides(frame->layout());
    // The queues, one over the other as wide as their longest entries, and
    // the order table, as wide as its numbers, each beside one of the two
    // weeks (giveWeeksTheirRoom). Each week takes the rest of its row.
    // Frames side by side close together: the weeks beside them keep the room.
    constexpr int besideGap = 4;
    auto* left = new QVBoxLayout;
    m_classRow = new QHBoxLayout;
    m_classRow->setSpacing(besideGap);
    m_classRow->addWidget(Frame6, 1);
    m_classRow->addWidget(Frame13);
    left->addLayout(m_classRow, 1);
    m_previewRow = new QHBoxLayout;
    m_previewRow->setSpacing(besideGap);
    m_previewRow->addWidget(Frame8, 1);
    m_queues = new QWidget(this);
    auto* queues = new QVBoxLayout(m_queues);
    queues->setContentsMargins(0, 0, 0, 0);
    queues->addWidget(Frame15);
    queues->addWidget(Frame14, 1);
    m_previewRow->addWidget(m_queues);
    left->addLayout(m_previewRow, 1);
    m_rightColumn = new QWidget(this);
    auto* right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    // The frames close together: the status keeps two whole rows on a screen of 768 pixels.
    right->setSpacing(2);
    right->addWidget(Frame2);
    right->addWidget(Frame3);
    right->addWidget(Frame7);
    auto* options = new QHBoxLayout;
    options->addWidget(Frame9);
    options->addWidget(Frame10);
    options->addWidget(Frame4);
    right->addLayout(options);
    auto* files = new QHBoxLayout;
    files->addWidget(Frame11);
    files->addWidget(Frame12);
    right->addLayout(files);
    right->addWidget(Frame5, 1);
    auto* all = new QHBoxLayout(this);
    slimSides(all);
    all->setSpacing(besideGap);
    all->addLayout(left, 1);
    all->addWidget(m_rightColumn);
    // The guide keeps its drawn size where the window is tall enough, is
    // squeezed into a lower one (fitGuide) and scrolls below its floor.
    auto* guide = new QScrollArea(this);
    guide->setFrameShape(QFrame::NoFrame);
    guide->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    guide->setWidget(Frame16);
    guide->viewport()->installEventFilter(this);
    guide->setFixedWidth(Frame16->width() + guide->verticalScrollBar()->sizeHint().width());
    guide->setMaximumHeight(Frame16->height());
    all->addWidget(guide);
    // Wider and taller than its first design, so that the two weeks show
    // their names whole and the hints have room on a screen that allows it;
    // a smaller screen shrinks the window to fit.
    resize(twipsToPixels(21000), twipsToPixels(12900));

    m_shuttle = new ListShuttle(List2, List3, QStringLiteral("请选取择要添加的班级！"),
                                QStringLiteral("请选择要删除的班级！"), this);
    m_shuttle->connectButtons(Command2, Command3, Command4, Command5);
    const auto afterAdding = [this] {
        ShowCourseRemaining();
        PreviewTeacherOfClassCourse(selectedText(List2), Combo1->currentText());
    };
    connect(m_shuttle, &ListShuttle::added, this, afterAdding);
    connect(m_shuttle, &ListShuttle::addedAll, this, afterAdding);
    connect(m_shuttle, &ListShuttle::removeTried, this, [this] {
        ShowCourseRemaining();
        PreviewTeacherOfClassCourse(selectedText(List3), Combo1->currentText());
    });
    connect(m_shuttle, &ListShuttle::removedAll, this, [this] { ShowCourseRemaining(); });
    DriveByCurrentRow(List2, [this](int) { chooseClass(List2); });
    DriveByCurrentRow(List3, [this](int) {
        chooseClass(List3);
        ShowClassRemaining();
    });
    // A grade adds its classes to the chosen ones: only a click does that, not a key passing over it.
    connect(List4, &QListWidget::itemClicked, this, [this] { gradeClicked(); });
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { ChooseCourse(); });
    Combo1->installEventFilter(this);
    Frame3->installEventFilter(this);
    connect(DataGrid1, &QTableView::clicked, this, [this] { ShowClassRemaining(); });
    connect(Command7, &QPushButton::clicked, this, [this] { runPlacement(); });
    connect(Command8, &QPushButton::clicked, this, [] { WindowRegistry::showModal(QStringLiteral("frmxztj")); });
    connect(Command1, &QPushButton::clicked, this, &frmsdpk::HandOverToScheduler);
    buildMenus();
}

void frmsdpk::keepClassNamesWhole() {
    wrapLongNames({List2, List3}, List2);
    for (QComboBox* box : {Combo1, Combo4, Combo5})
        OpenListWhole(box);
    const QStringList names = itemTexts(List2);
    const QStringList ordinary = OrdinaryNames(names);
    if (ordinary.size() == names.size())
        return;
    // The class lists and the template's boxes take the room the buttons
    // beside them spare, as narrow as their words; a box the class it shows
    // first too, where that is at most half as wide again. A longer name
    // shows its start in a closed box.
    for (QComboBox* box : {Combo4, Combo5}) {
        const int ordinaryWidth = NameBoxWidth(box, ordinary);
        box->setMinimumWidth(std::max(ordinaryWidth, std::min(NameBoxWidth(box, {box->currentText()}),
                                                              ordinaryWidth * 3 / 2)));
        ShowNameStarts(box);
    }
    for (QPushButton* b : {Command2, Command3, Command4, Command5})
        narrowToText(b);
}

void frmsdpk::narrowToText(QPushButton* b) {
    const QStyle* style = b->style();
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text())
                       + 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                              + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b)));
}

void frmsdpk::resizeEvent(QResizeEvent* e) {
    ManualWindow::resizeEvent(e);
    giveWeeksTheirRoom();
}

bool frmsdpk::eventFilter(QObject* obj, QEvent* e) {
    if (guideEvent(obj, e))
        return true;
    if (File1 && obj == File1->viewport() && e->type() == QEvent::Resize)
        wrapBackupEntries();
    if ((obj == Combo1 && e->type() == QEvent::FocusIn) || (obj == Frame3 && e->type() == QEvent::MouseButtonPress))
        ChooseCourse();
    return ManualWindow::eventFilter(obj, e);
}

void frmsdpk::load() {
    TemplateRunning = false;
    shapeClassGrid();
    // Every period and day in view where the room allows, each course whole.
    FillGridView(*Mg, GridRows::GrowToTexts, GridCols::ByTexts);
    readLists();
}

void frmsdpk::shapeClassGrid() {
    // Rows share the grid's height less 100 twips, columns its width; column
    // 0 is 1000 twips wide.
    SetupTimetableGrid(*Mg, -100, 0);
    Mg->setColWidthTwips(0, kClassHeadingTwips);
}

void frmsdpk::hideEvent(QHideEvent* e) {
    ManualWindow::hideEvent(e);
    if (!e->spontaneous())
        m_readOnShow = true;
}

void frmsdpk::showEvent(QShowEvent* e) {
    ManualWindow::showEvent(e);
    if (m_readOnShow && !e->spontaneous() && !runInProgress()) {
        m_readOnShow = false;
        reload();
    }
}

void frmsdpk::reload() {
    m_fileReplaced = false;
    const QStringList chosen = itemTexts(List3);
    const QString course = Combo1->currentText();
    const QString shown = ChosenClass;
    const QString model = Combo4->currentText(), target = Combo5->currentText();
    const auto ticked = [](const QListWidget* queue) {
        QStringList texts;
        for (int i = 0; i < queue->count(); ++i)
            if (queue->item(i)->checkState() == Qt::Checked)
                texts << queue->item(i)->text();
        return texts;
    };
    const QStringList courses = ticked(List5), grades = ticked(List6);
    m_engine.dropPick();
    for (QListWidget* list : {List2, List3, List4, List5, List6}) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    for (QComboBox* box : {Combo1, Combo2, Combo3, Combo4, Combo5})
        box->clear();
    shapeClassGrid(); // the status grid let go of its rows before the file was replaced
    readLists();
    wrapLongNames({List2, List3}, List2);

    // What the clerk chose stays chosen where the file still has it.
    const QStringList classes = itemTexts(List2);
    for (const QString& cls : chosen)
        if (classes.contains(cls))
            List3->addItem(cls);
    if (const int at = Combo1->findText(course); at >= 0)
        Combo1->setCurrentIndex(at);
    for (const auto& [queue, texts] : {std::pair{List5, courses}, std::pair{List6, grades}})
        for (int i = 0; i < queue->count(); ++i)
            if (texts.contains(queue->item(i)->text()))
                queue->item(i)->setCheckState(Qt::Checked);
    for (const auto& [box, text] : {std::pair{Combo4, model}, std::pair{Combo5, target}})
        if (const int at = box->findText(text); at >= 0)
            box->setCurrentIndex(at);
    // The class shown before, else the first, drawn with the course's teacher.
    if (!classes.isEmpty())
        ChooseRow(List2, int(std::max<qsizetype>(0, classes.indexOf(shown))));
    ShowCourseRemaining(true, false);
}

void frmsdpk::readLists() {
    try {
        JetDb db = Session::db();
        ShowClass(QStringLiteral("0"));
        if (frmjdt::kg == -1)
            Command6->setText(QStringLiteral("选择没排成功的老师的课调整"));

        const Recordset classes =
            db.query(QStringLiteral("select bjm from rktmp group by bjm order by bjm collate PINYIN"));
        QStringList names;
        for (const QVariantList& r : classes.rows())
            names << r.value(0).toString();
        if (names.isEmpty())
            return;
        const QStringList grades = PickableGrades(names);
        AddGradeEntries(*List4, grades);
        AddGradeEntries(*List6, grades);
        for (const QString& name : names) {
            List2->addItem(name);
            Combo4->addItem(name);
            Combo5->addItem(name);
        }

        Combo1->addItem(SlotMarkers::kEmptyLessonCourse);
        const Recordset courses = db.query(QStringLiteral("select kss, kcm from rktmp order by kss desc, rowid"));
        for (const QVariantList& r : courses.rows()) {
            const QString kcm = r.value(1).toString();
            if (CourseInBox(kcm) != 0) {
                Combo1->addItem(kcm);
                List5->addItem(kcm);
            }
        }
        Combo1->setCurrentIndex(Combo1->count() > 1 ? 1 : 0);
        for (QListWidget* queue : {List5, List6})
            for (int i = 0; i < queue->count(); ++i) {
                queue->item(i)->setFlags(queue->item(i)->flags() | Qt::ItemIsUserCheckable);
                queue->item(i)->setCheckState(Qt::Unchecked);
            }

        if (const std::optional<SchoolShape> shape = fillDayAndPeriodBoxes(db))
            LessonsPerWeek = shape->lessonsPerWeek();
        rebuildEmptyLessonTotals(db, QStringLiteral("bjm"));
        for (QComboBox* c : {Combo2, Combo3, Combo4, Combo5})
            c->setCurrentIndex(c->count() ? 0 : -1);
    } catch (const DbError&) {
        // The loading ends at the step that failed; the window shows what was done.
        return;
    }
    if (List2->count() > 0)
        ChooseRow(List2, 0);
    else
        chooseClass(List2);
}

void frmsdpk::chooseClass(QListWidget* list) {
    const QString cls = selectedText(list);
    LoadClassGrid(cls);
    PreviewTeacherOfClassCourse(cls, Combo1->currentText());
    Frame6->setTitle(cls + QStringLiteral("课表预览"));
    ChosenClass = cls;
}

void frmsdpk::gradeClicked() {
    const QListWidgetItem* item = List4->currentItem();
    if (!item)
        return;
    const QString grade = GradeOfEntry(*item);
    JetDb db = Session::db();
    // The assisted run clicks every ticked grade for every course: read once.
    const QStringList classes =
        m_reads ? m_reads->classesOfGrade(db, grade) : RuleChoices(db).scheduledClassesOfGrade(grade);
    if (classes.isEmpty())
        return;
    const QString& first = classes.first();
    if (m_assisting) {
        m_runClass = first; // drawn at the next frame, as the classes placed are
    } else {
        LoadClassGrid(first);
        PreviewTeacherOfClassCourse(first, Combo1->currentText());
    }
    Frame6->setTitle(first + QStringLiteral("课表预览"));
    ChosenClass = first;
    for (const QString& cls : classes) {
        for (int i = List3->count() - 1; i >= 0; --i)
            if (List3->item(i)->text() == cls)
                RemoveRowQuietly(List3, i);
        List3->addItem(cls);
    }
}

int frmsdpk::CourseInBox(const QString& course) const {
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i) == course)
            return 0;
    return -1;
}

void frmsdpk::ChooseCourse() {
    if (List3->count() == 0)
        Prompt::message(QStringLiteral("请选择要排课的班级！"), PromptIcon::Information, QStringLiteral("orvane"));
    if (m_assisting) {
        m_courseLeftStale = true; // the run shows the course's lessons left at its next frame
        return;
    }
    ShowCourseRemaining();
    PreviewTeacherOfClassCourse(selectedText(List3), Combo1->currentText());
}

void frmsdpk::ShowCourseRemaining(bool fitColumns, bool tellWhenPlaced) {
    if (List3->count() == 0)
        return;
    try {
        showCourseLeft(QStringLiteral("bjm"), QStringLiteral("rowid"));
    } catch (const DbError&) {
        return; // the view keeps what it showed
    }
    if (fitColumns)
        setColumnWidths();
    if (tellWhenPlaced)
        tellWhenCoursePlaced();
}

void frmsdpk::tellWhenCoursePlaced() {
    if (List3->count() == 0 || Combo1->currentText() == SlotMarkers::kEmptyLessonCourse || AssistedRunning
        || TemplateRunning || Adodc1->rowCount() != 0)
        return;
    const QStringList chosen = itemTexts(List3);
    try {
        if (LackCourse(chosen, Combo1->currentText()))
            return tellCourseMissing(int(chosen.size()), Combo1->currentText());
    } catch (const DbError&) {
        return;
    }
    tellCoursePlaced(Combo1->currentText());
}

bool frmsdpk::LackCourse(const QStringList& classes, const QString& course) {
    JetDb db = Session::db();
    for (const QString& cls : classes)
        if (LessonsLeft(db, cls, course))
            return false;
    return !classes.isEmpty();
}

void frmsdpk::tellCourseMissing(int classes, const QString& course) {
    Prompt::message((classes == 1 ? QStringLiteral("本班没有") : QStringLiteral("所选班级都没有")) + course
                        + QStringLiteral("这门课,请重新选择课程！"),
                    PromptIcon::Information, QStringLiteral("orvane"));
}

int frmsdpk::ShowClassRemaining() {
    if (List3->count() == 0)
        return 0;
    try {
        showStatus(QStringLiteral("kss>0 and bjm=?"), {selectedText(List3)}, QStringLiteral("kss, rowid"));
    } catch (const DbError&) {
        return 0;
    }
    setColumnWidths();
    return Adodc1->rowCount();
}

void registerManualWindows() {
    WindowRegistry::registerWindow(QStringLiteral("frmsdpk"), [] {
        return new frmsdpk(WindowRegistry::settings<frmsdpk::Settings>(QStringLiteral("frmsdpk")));
    });
    registerTeacherManualWindow();
}

} // namespace orv
