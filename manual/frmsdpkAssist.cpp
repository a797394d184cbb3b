// Manual scheduling by class: empty lessons, the position-and-order table,
// the computer-assisted placement and template scheduling.
#include "core/ChangeStamp.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "manual/AssistedPlacement.h"
#include "timetable/EmptyLessons.h"
#include "manual/ManualWords.h"
#include "manual/TemplateSearch.h"
#include "manual/frmsdpk.h"
#include "scheduling/RunReading.h"
#include "platform/EventYield.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "platform/CurrentRowDrive.h"
#include "core/MarkerNames.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQueryModel>
#include <QVBoxLayout>
#include <utility>

namespace orv {

namespace {
using ManualWords::kTitle;
using ManualWords::kWhite;
const QColor kRed(255, 0, 0);
const QColor kGrey(200, 200, 200);
// The demonstration tables hold up to eleven periods of seven days.
constexpr int kLargestDemoNumber = 7 * 11;

bool anyTicked(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}
} // namespace

// The window as the assisted placement's host: the CTRL+click over the
// chosen classes of the ticked grades.
class WindowAssistHost : public AssistedHost {
public:
    explicit WindowAssistHost(frmsdpk& w) : m_w(w) {}
    void markFullSlots(OrderTable&) override { m_w.MarkFullSlotsNow(); }
    void chooseClassesAndCourse(const QString& course) override {
        if (m_w.m_reads)
            m_w.m_reads->forget();
        m_w.List3->clear();
        for (int i = 0; i < m_w.List6->count() && i < m_w.List4->count(); ++i)
            if (m_w.List6->item(i)->checkState() == Qt::Checked) {
                m_w.List4->setCurrentRow(i);
                emit m_w.List4->itemClicked(m_w.List4->item(i));
            }
        m_w.Combo1->setCurrentIndex(m_w.Combo1->findText(course));
        m_w.ChooseCourse();
        taken.append({frmsdpk::itemTexts(m_w.List3), course});
    }
    void courseTakenUp(int entry, bool last) override {
        m_w.List5->item(entry)->setCheckState(Qt::Unchecked);
        m_w.List5->setCurrentRow(entry);
        if (last)
            m_w.AssistedRunning = false;
    }
    bool courseDone() override { return m_w.CourseLeftEmpty(); }
    bool placeAt(int p, int d) override { return m_w.ctrlClickAt(p, d); }
    void yieldNow() override { m_w.yieldToEvents(0); }

    // The classes and course of each course the run took up, in turn.
    QVector<std::pair<QStringList, QString>> taken;

private:
    frmsdpk& m_w;
};

void frmsdpk::buildAssistFrames() {
    const auto button = [](const char* text, const char* name, QWidget* parent) {
        auto* b = new QPushButton(QString::fromUtf8(text), parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // The assisted run moves through the chosen classes and adds a record
    // for every placement: rows of one line each, measured once, not per move.
    for (QListWidget* list : {List1, List3})
        list->setUniformItemSizes(true);
    Frame11 = new QGroupBox(QStringLiteral("模仿排课"), this);
    Frame11->setObjectName(QStringLiteral("Frame11"));
    Combo4 = new QComboBox(Frame11);
    Combo4->setObjectName(QStringLiteral("Combo4"));
    Combo5 = new QComboBox(Frame11);
    Combo5->setObjectName(QStringLiteral("Combo5"));
    for (QComboBox* c : {Combo4, Combo5}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    Command10 = button("确定", "Command10", Frame11);
    auto* f11 = new QGridLayout(Frame11);
    f11->addWidget(new QLabel(QStringLiteral("模仿"), Frame11), 0, 0);
    f11->addWidget(Combo4, 0, 1);
    f11->addWidget(new QLabel(QStringLiteral("预排"), Frame11), 1, 0);
    f11->addWidget(Combo5, 1, 1);
    f11->addWidget(Command10, 2, 1);

    Frame12 = new QGroupBox(QStringLiteral("备份文件"), this);
    Frame12->setObjectName(QStringLiteral("Frame12"));
    File1 = new QListWidget(Frame12);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setMinimumHeight(3 * File1->fontMetrics().lineSpacing());
    File1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the entries wrap to the list's width
    File1->viewport()->installEventFilter(this);
    Command14 = button("备份", "Command14", Frame12);
    Command11 = button("恢复", "Command11", Frame12);
    Command12 = button("删除", "Command12", Frame12);
    // The buttons one over the other beside the list: the frames on the
    // right stay narrow, leaving the room to the two weeks.
    auto* f12 = new QHBoxLayout(Frame12);
    f12->addWidget(File1);
    auto* f12b = new QVBoxLayout;
    for (QPushButton* b : {Command14, Command11, Command12})
        f12b->addWidget(b);
    f12->addLayout(f12b);

    Frame13 = new QGroupBox(QStringLiteral("位置和顺序"), this);
    Frame13->setObjectName(QStringLiteral("Frame13"));
    wzhsx->setParent(Frame13);
    wzhsx->setToolTip(QStringLiteral("单击设置顺序，双击删除顺序！"));
    // The small table shares its frame's room among its rows and columns.
    wzhsx->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    wzhsx->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    (new QVBoxLayout(Frame13))->addWidget(wzhsx);
    Command17 = button("", "Command17", Frame13);
    Command17->hide();
    Frame14 = new QGroupBox(QStringLiteral("课程排队"), this);
    Frame14->setObjectName(QStringLiteral("Frame14"));
    List5 = new QListWidget(Frame14);
    List5->setObjectName(QStringLiteral("List5"));
    (new QVBoxLayout(Frame14))->addWidget(List5);
    Frame15 = new QGroupBox(QStringLiteral("年级排队"), this);
    Frame15->setObjectName(QStringLiteral("Frame15"));
    List6 = new QListWidget(Frame15);
    List6->setObjectName(QStringLiteral("List6"));
    (new QVBoxLayout(Frame15))->addWidget(List6);
    PaintBackground(wzhsx, kWhite);

    QFont bold = Command16->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Command16->setFont(bold);

    connect(Combo4, qOverload<int>(&QComboBox::activated), this, [this] { templateUnfinished(); });
    connect(Combo5, qOverload<int>(&QComboBox::activated), this, [this] { targetFinished(); });
    connect(Command10, &QPushButton::clicked, this, [this] { TemplateRun(); });
    connect(Command14, &QPushButton::clicked, this, [this] { BackUpDatabase(); });
    connect(Command11, &QPushButton::clicked, this, [this] { RestoreBackup(); });
    connect(Command12, &QPushButton::clicked, this, [this] { DeleteBackup(); });
    connect(Command15, &QPushButton::clicked, this, [this] { ClearOrder(); });
    connect(Command16, &QPushButton::clicked, this, [this] { AssistedPlacement(); });
    connect(Command17, &QPushButton::clicked, this, [this] { MarkFullSlotsNow(); });
    connect(wzhsx, &TimetableGrid::cellPressed, this, [this](int r, int c, Qt::MouseButton button, Qt::KeyboardModifiers) {
        if (button != Qt::LeftButton)
            return;
        wzhsx->setCell(r, c);
        m_order.number(r, c);
        paintOrder();
    });
    connect(wzhsx, &TimetableGrid::cellDoubleClicked2, this, [this](int r, int c) {
        wzhsx->setCell(r, c);
        m_order.takeOut(r, c);
        paintOrder();
    });
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        Text1->hide();
        ApplyEmptyLessonRename();
        Mg->setEnabled(true);
    });
    Text1->setToolTip(QStringLiteral("按回车键换名！"));
}

// ---- empty lessons ---------------------------------------------------------

void frmsdpk::openRenameBox() {
    const QRect cell = Mg->cellRect(Mg->row(), Mg->col());
    Text1->setGeometry(QRect(Mg->mapTo(Frame6, cell.topLeft()), cell.size()));
    Text1->clear();
    QFont f = Text1->font();
    f.setPointSize(11);
    Text1->setFont(f);
    Text1->show();
    Text1->raise();
    Mg->setEnabled(false);
    Text1->setFocus();
    Prompt::message(QStringLiteral("输入空课名称后，请按回车键！"), PromptIcon::Information, kTitle);
}

namespace {
bool isEmptyLesson(const TimetableCells& cells, int p, int d) {
    return cells.contains(p, d) && cells.at(p, d).teacher == SlotMarkers::kEmptyLessonTeacher;
}
} // namespace

void frmsdpk::eachEmptyLesson(const std::function<void(int p, int d)>& operation) {
    // The clerk right-clicked the empty lesson of the class in the grid: that
    // class's is acted on, and the chosen classes' with it only when it is one of them.
    const auto empty = [this](int p, int d) { return isEmptyLesson(m_engine.cells(), p, d); };
    if (!itemTexts(List3).contains(m_engine.shownClass())) {
        const int p = Mg->row();
        const int d = Mg->col();
        if (empty(p, d))
            operation(p, d);
        return;
    }
    eachChosenCell(operation, empty);
}

void frmsdpk::ApplyEmptyLessonRename() {
    if (const auto refusal = EmptyLessonNameRefusal(Text1->text())) {
        Prompt::message(*refusal, PromptIcon::Warning, kTitle);
        return;
    }
    eachEmptyLesson([this](int p, int d) { RenameEmptyLesson(p, d); });
}

void frmsdpk::RenameEmptyLesson(int p, int d) {
    const QString cls = m_engine.cells().at(p, d).cls;
    JetDb db = Session::db();
    orv::RenameEmptyLesson(db, cls, d, p, Text1->text());
    LoadClassGrid(cls);
    logo(db, QString(), cls);
}

void frmsdpk::clearEmptyLessons() {
    eachEmptyLesson([this](int p, int d) { ClearEmptyLesson(p, d); });
}

void frmsdpk::ClearEmptyLesson(int p, int d) {
    const QString cls = m_engine.cells().at(p, d).cls;
    JetDb db = Session::db();
    orv::ClearEmptyLesson(db, cls, d, p);
    LoadClassGrid(cls);
    logo(db, QString(), cls);
}

// ---- the position-and-order table --------------------------------------------

void frmsdpk::paintOrder() {
    wzhsx->setRows(m_order.periods() + 1);
    wzhsx->setCols(m_order.days() + 1);
    for (int p = 1; p <= m_order.periods(); ++p)
        wzhsx->setTextMatrix(p, 0, QString::number(p));
    for (int d = 1; d <= m_order.days(); ++d)
        wzhsx->setTextMatrix(0, d, WeekdayName(d));
    for (int p = 1; p <= m_order.periods(); ++p)
        for (int d = 1; d <= m_order.days(); ++d) {
            const int n = m_order.at(p, d);
            wzhsx->setTextMatrix(p, d, n ? QString::number(n) : QString());
            wzhsx->setCellBackColor(p, d, m_order.isFull(p, d) ? kGrey : kWhite);
        }
}

void frmsdpk::keepOrderNumbersWhole() {
    // A demonstration closes up only its first gap, so its numbers may pass
    // the count of the week's cells: every cell makes room for the larger.
    const int largest = std::max(m_order.periods() * m_order.days(), kLargestDemoNumber);
    const int digits = int(QString::number(largest).size());
    const QFontMetrics metrics(wzhsx->font());
    int widest = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        widest = std::max(widest, metrics.horizontalAdvance(QString(digits, digit)));
    for (int d = 1; d <= m_order.days(); ++d)
        widest = std::max(widest, metrics.horizontalAdvance(WeekdayName(d)));
    const int margin = 2 * (wzhsx->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, wzhsx) + 1) + 2;
    const int frame = 2 * wzhsx->frameWidth();
    wzhsx->setMinimumSize(wzhsx->cols() * (widest + margin) + frame, wzhsx->rows() * (metrics.height() + 2) + frame);
    wzhsx->setMaximumWidth(wzhsx->minimumWidth()); // the class's week beside it takes the rest
}

void frmsdpk::ClearOrder() {
    m_order.clear();
    PaintBackground(wzhsx, kWhite);
    // Draws the class again and with it the table's headings.
    if (List2->count() > 0)
        ChooseRow(List2, List2->currentItem() ? List2->currentRow() : 0);
    else
        chooseClass(List2);
    paintOrder();
}

void frmsdpk::MarkFullSlotsNow() {
    QStringList classes;
    for (int i = 0; i < List2->count(); ++i)
        classes << List2->item(i)->text();
    JetDb db = Session::db();
    if (m_reads) // the run's weeks, current with its placements
        MarkFullSlots(m_reads->weeks(db), classes, m_order);
    else
        MarkFullSlots(db, classes, m_order);
    paintOrder();
}

void frmsdpk::setAssisting(bool on) {
    m_assisting = on;
    for (QWidget* w : std::initializer_list<QWidget*>{Command16, Command1, Command10, Command14, Command11, Command12,
                                                      wzhsx, List5, List6, List3, Combo1, Combo4, Combo5})
        w->setEnabled(!on);
    for (QLabel* word : Label19)
        word->setEnabled(!on);
    backup->setEnabled(!on);
    rest->setEnabled(!on);
}

bool frmsdpk::CourseLeftEmpty() {
    if (!m_courseLeftStale || !m_reads)
        return Adodc1->rowCount() == 0;
    JetDb db = Session::db();
    return !m_reads->anyLeft(db, itemTexts(List3), Combo1->currentText());
}

void frmsdpk::paintWeeks(bool on) {
    Mg->setUpdatesEnabled(on);
    wzhsx->setUpdatesEnabled(on);
}

void frmsdpk::yieldToEvents(int classesTried) {
    m_runTried += classesTried;
    if (m_yieldClock.isValid() && m_yieldClock.elapsed() < m_settings.yieldEveryMs)
        return;
    const bool drew = drawRunClass();
    // The weeks change at every slot (the current cell, the order's red
    // cell): they are painted with the views, not at every frame.
    if (drew)
        paintWeeks(true);
    if (m_commits)
        m_commits->outside([] { yieldToEventLoop(); });
    else
        yieldToEventLoop();
    if (drew)
        paintWeeks(false);
    m_yieldClock.start();
    endIfProgramEnding();
}

// The run's choices reach the lists and views at its first frame and then
// once per `triedPerDraw` classes tried: drawing a week (its texts, the widths
// and heights they ask, the paint) at every frame of the event loop would
// cost more than the placements themselves. The counts of the lessons left
// are drawn with them; the notice that the course is placed comes once, when
// the run has ended and the window is laid out again.
bool frmsdpk::drawRunClass(bool runEnded) {
    if (!runEnded && m_runDrawnAt >= 0 && m_runTried - m_runDrawnAt < m_settings.triedPerDraw)
        return false;
    m_runDrawnAt = m_runTried;
    if (!m_runChosen.isEmpty()) {
        ChosenClass = std::exchange(m_runChosen, QString());
        Frame6->setTitle(ChosenClass + QStringLiteral("课表预览"));
        const QList<QListWidgetItem*> rows = List3->findItems(ChosenClass, Qt::MatchExactly);
        if (!rows.isEmpty()) {
            const QSignalBlocker quiet(List3);
            List3->setCurrentItem(rows.first());
        }
    }
    if (const int failed = std::exchange(m_runFailedRecord, -1); failed >= 0 && failed < List1->count())
        List1->setCurrentRow(failed);
    if (!m_runResult.isEmpty())
        showResult(std::exchange(m_runResult, QString()), true);
    if (!m_runClass.isEmpty()) {
        const QString cls = std::exchange(m_runClass, QString());
        LoadClassGrid(cls);
        PreviewTeacherOfClassCourse(cls, Combo1->currentText());
    }
    if (runEnded || m_courseLeftStale) {
        m_courseLeftStale = false;
        ShowCourseRemaining(false, false);
    }
    return true;
}

bool frmsdpk::ctrlClickAt(int p, int d) {
    wzhsx->setCell(p, d);
    wzhsx->setCellBackColor(p, d, kRed);
    Mg->setCell(p, d);
    GridModifierClick(Qt::LeftButton, Qt::ControlModifier);
    wzhsx->setCellBackColor(p, d, m_order.isFull(p, d) ? kGrey : kWhite);
    return List3->count() > 0;
}

void frmsdpk::AssistedPlacement() {
    if (m_assisting)
        return;
    const auto refuse = [](QWidget* w, const QString& text) {
        PaintBackground(w, kRed);
        Prompt::message(text, PromptIcon::Information, kTitle);
        PaintBackground(w, kWhite);
    };
    if (!anyTicked(List6))
        return refuse(List6, QStringLiteral("请选择要安排的年级！"));
    if (!anyTicked(List5))
        return refuse(List5, QStringLiteral("请选择要安排的课程！"));
    if (m_order.isEmpty())
        return refuse(wzhsx, QStringLiteral("位置和顺序表还是空的，请点击确定排课的位置和顺序！"));
    if (RunRefusedOverMarkerNames())
        return;
    if (!Prompt::question(QStringLiteral("电脑辅助排课越多，排出的课越符合你的期望！是否真的电脑辅助排课？"),
                          PromptIcon::Information, kTitle))
        return;
    AssistedRunning = true;
    PlacedCount = 0;
    FailedCount = 0;
    setAssisting(true);
    const auto done = qScopeGuard([this] {
        AssistedRunning = false;
        setAssisting(false);
    });
    QVector<QueuedCourse> queue;
    for (int i = 0; i < List5->count(); ++i)
        queue.append({List5->item(i)->text(), List5->item(i)->checkState() == Qt::Checked});
    WindowAssistHost host(*this);
    AssistedEnd end = AssistedEnd::Finished;
    QString failure;
    std::optional<RunRefused> refused;
    std::optional<RunReading> before;
    {
        // The run draws the weeks now and then: their texts only. Measuring them
        // and sharing the room out again at every draw would cost more than the
        // placements; that is done once, when the run ends.
        const GridSharingHeld sharing({Mg, Mg1});
        m_roomHeld = true;
        paintWeeks(false);
        const auto laidOut = qScopeGuard([this] {
            paintWeeks(true);
            m_roomHeld = false;
            if (std::exchange(m_roomAsked, false))
                giveWeeksTheirRoom();
        });
        try {
            {
                JetDb db = Session::db();
                before = RunReading::read(db);
            }
            FrameCommits commits(Session::db());
            CommitsBeforePrompts committedFirst(commits);
            AssistedReads reads(commits);
            m_commits = &commits;
            m_reads = &reads;
            m_runTried = 0;
            m_runDrawnAt = -1;
            const auto detach = qScopeGuard([this] {
                m_commits = nullptr;
                m_reads = nullptr;
                m_runChosen.clear();
                m_runClass.clear();
                m_runFailedRecord = -1;
                m_runResult.clear();
                m_courseLeftStale = false;
            });
            JetDb refusing = Session::db();
            end = RunAssistedPlacement(refusing, host, m_order, queue);
            drawRunClass(true);
            JetDb db = Session::db();
            // Its own words, and what the two readings show that they do not say.
            const QString own = AssistedResult(PlacedCount, LessonsLeftOf(db, host.taken));
            showResult(before->differenceTo(RunReading::read(db)).appendedTo(own), true);
            setColumnWidths();
        } catch (const RunRefused& e) {
            refused = e;
        } catch (const DbError& e) {
            failure = e.message();
        } catch (const ProgramEnding&) {
            // The program ends: the placements made so far stay, nothing more is said.
            return;
        }
    }
    // What the run ended with is said over the window laid out as it left it.
    if (refused)
        return ShowRunRefusal(*refused);
    if (!failure.isNull()) {
        // The placements made so far stay; the clerk learns the run did not finish.
        Prompt::message(QStringLiteral("电脑辅助排课没有完成：") + failure, PromptIcon::Critical, kTitle);
        return;
    }
    tellWhenCoursePlaced();
    if (end == AssistedEnd::NoClassLeft)
        Prompt::message(QStringLiteral("已删除排成功的班，请重新选择！"), PromptIcon::Information, kTitle);
}

// ---- template scheduling --------------------------------------------------------

int frmsdpk::RemainingLessons() {
    JetDb db = Session::db();
    return db.scalar(QStringLiteral("select sum(kss) from rktmp where bjm=? and kcm=?"),
                     {Combo5->currentText(), Combo1->currentText()})
        .toInt();
}

bool frmsdpk::templateUnfinished() {
    JetDb db = Session::db();
    const QString name = Combo4->currentText();
    if (!db.scalar(QStringLiteral("select bjm from rktmp where bjm=? and kss>0"), {name}).isValid())
        return false;
    Prompt::message(name + QStringLiteral("的课表还没排好。请先手动预排一个班，然后再选中作为模版！"),
                    PromptIcon::Information, QStringLiteral("ORVANE"));
    return true;
}

bool frmsdpk::targetFinished() {
    JetDb db = Session::db();
    const QString name = Combo5->currentText();
    if (db.scalar(QStringLiteral("select bjm from rktmp where bjm=? and kss > 0"), {name}).isValid())
        return false;
    Prompt::message(name + QStringLiteral("的课表已全部排好！"), PromptIcon::Information, QStringLiteral("ORVANE"));
    return true;
}

void frmsdpk::PlaceForChosenClasses() { runPlacement(RunForm::Template); }

void frmsdpk::TemplateRun() {
    // The run places neither locked nor balanced nor drops classes; the
    // options stay unticked afterwards, also when the run is refused.
    for (QCheckBox* c : {Check1, Check2, Check3, Check4})
        c->setChecked(false);
    TemplateRunning = true;
    TemplateRefusals.clear();
    const auto done = qScopeGuard([this] { TemplateRunning = false; });
    if (templateUnfinished() || targetFinished())
        return;
    const QString target = Combo5->currentText();
    const QString model = Combo4->currentText();
    JetDb db = Session::db();
    const RunReading before = RunReading::read(db);
    Recordset lessons;
    try {
        lessons = TemplateLessons(db, model);
    } catch (const RunRefused& e) {
        return ShowRunRefusal(e);
    }
    const int days = m_engine.cells().days();
    const int periods = m_engine.cells().periods();
    for (const QVariantList& row : lessons.rows()) {
        const int x = row.value(0).toInt();
        const int p = row.value(1).toInt();
        const QString course = row.value(2).toString();
        // The model's week may spell the course in another letter case than
        // the box, which offers it as the assignments do.
        QStringList offered;
        for (int i = 0; i < Combo1->count(); ++i)
            offered << Combo1->itemText(i);
        const int entry = course.trimmed().isEmpty() ? -1 : int(indexOfText(offered, course));
        if (entry < 0 || x < 1 || x > days || p < 1 || p > periods)
            continue; // a free cell, or a course the window does not offer: nothing to place
        List3->clear();
        List3->addItem(target);
        Combo2->setCurrentText(QString::number(x));
        Combo3->setCurrentText(QString::number(p));
        Combo1->setCurrentIndex(entry);
        repaint();
        const int before = RemainingLessons();
        SearchTemplateSlots(
            x, p, days, periods,
            [&](int day, int period) {
                Combo2->setCurrentText(QString::number(day));
                Combo3->setCurrentText(QString::number(period));
                PlaceForChosenClasses();
                return RemainingLessons() != before;
            },
            [&](int day, int period) {
                if (m_engine.shownClass() != target)
                    LoadClassGrid(target);
                return m_engine.cells().contains(period, day)
                       && m_engine.cells().at(period, day).text.trimmed().isEmpty();
            });
    }
    List3->clear();
    List3->addItem(target);
    {
        const QSignalBlocker quiet(List3); // the target is drawn already
        List3->setCurrentRow(0);
    }
    const int left = ShowClassRemaining();
    QString own = left == 0 ? QStringLiteral("电脑模仿排课完成！")
                            : QStringLiteral("电脑模仿排课完成！还有") + QString::number(left)
                                  + QStringLiteral("门课电脑没排好，请手动调整一下并预排！");
    if (!TemplateRefusals.isEmpty())
        own += QStringLiteral("\r\n下列安排没有成功：\r\n") + screenfulOf(TemplateRefusals).join(QStringLiteral("\r\n"));
    // Its own words, and what the two readings show that they do not say.
    Prompt::message(before.differenceTo(RunReading::read(db)).appendedTo(own), PromptIcon::Information, kTitle);
    TemplateRunning = false;
    ShowClassRemaining();
}

} // namespace orv
