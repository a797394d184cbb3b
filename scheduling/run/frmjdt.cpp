#include "scheduling/run/frmjdt.h"
#include "core/BlankGrids.h"
#include "core/ClerkMarks.h"
#include "core/ErrorReport.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "platform/EventYield.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include "scheduling/RuleCheck.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/run/ClassResetDialog.h"
#include "scheduling/run/RuleOptimiser.h"
#include "platform/Named.h"
#include "core/MarkerNames.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace orv {

int frmjdt::kg = 0;

namespace {
const QString kModeTexts[5] = {
    QString(),
    QStringLiteral("执行此操作将删除您已排好的旧课表。是否继续？"),
    QStringLiteral("因上次没排成功，执行此操作继续排课。是否继续？"),
    QStringLiteral("执行此操作将删除部分班级的课表重排。是否继续？"),
    QStringLiteral("执行此操作将增加新的班级并保留您已排好的课表。是否继续？"),
};
// Once the classes are chosen, the run goes on as "排课未成功继续排" does,
// but the window says what it does for them, not that the last run failed.
const QString kRescheduleRunText = QStringLiteral("将为删除了课表的班级重新排课，其他班级的课表保持不变。");
const QString kAddClassesRunText = QStringLiteral("将为新增加的班级排课，原已排好的课表保持不变。");
const QString kManualByClass = QStringLiteral("frmsdpk");
const QString kManualByTeacher = QStringLiteral("Frmrsdpk");

const QString kThisWindow = QStringLiteral("frmjdt");

// From a rebuild of the slot tables ("删除旧课表重排") until the run on them
// starts: that run is a whole new one, free to move any unlocked lesson.
// Every other run builds on the timetable it finds, also the one after a
// hand-over: what the clerk placed by hand or by 电脑辅助排课 meanwhile is his.
bool s_newTimetable = false;

void unloadIfLoaded(const QString& name) {
    if (WindowRegistry::isLoaded(name))
        WindowRegistry::unload(name);
}

// False once another window unloaded this one (it lives on until its slot returns).
bool stillLoaded(const QWidget* w) { return WindowRegistry::loaded(kThisWindow) == w; }
} // namespace

// Shows a run's progress in the window and lets the event loop run now and
// then, so the window and the rest of the program stay responsive. A run
// reports tens of thousands of values; they are only recorded, and the last
// ones drawn once a frame, just before the event loop paints them.
class frmjdt::Progress : public RunProgress {
public:
    explicit Progress(frmjdt& w) : m_w(w), m_pace(w.m_settings.yieldEveryMs) {}
    ~Progress() override { draw(); }
    void status(const QString& text) override { m_status = text; }
    void outer(int value, int maximum) override { m_outer = {value, maximum}; }
    void inner(int value, int maximum) override { m_inner = {value, maximum}; }
    void showInner(bool visible) override { m_innerShown = visible; }
    bool yieldDue() override { return m_pace.due(); }
    void yieldNow() override {
        m_pace.yield([this] { draw(); });
        endIfProgramEnding();
    }
    bool stopRequested() override { return m_w.m_stopAsked; }

private:
    struct Bar {
        int value, maximum;
    };
    void draw() {
        if (m_status) {
            m_w.Label1->setText(*m_status);
            m_w.Label1->show(); // hidden over 课程优化 until its first phase text
            m_status.reset();
        }
        if (m_innerShown) {
            m_w.pb2->setVisible(*m_innerShown);
            m_innerShown.reset();
        }
        setBar(m_w.Bar, m_outer);
        setBar(m_w.pb2, m_inner);
    }
    static void setBar(QProgressBar* bar, std::optional<Bar>& shown) {
        if (!shown)
            return;
        const int maximum = std::max(1, shown->maximum);
        bar->setRange(0, maximum);
        bar->setValue(std::clamp(shown->value, 0, maximum));
        shown.reset();
    }
    frmjdt& m_w;
    FramePace m_pace;
    std::optional<QString> m_status;
    std::optional<bool> m_innerShown;
    std::optional<Bar> m_outer, m_inner;
};

frmjdt::frmjdt(const Settings& settings, QWidget* parent) : QDialog(parent), m_settings(settings) {
    setWindowTitle(QStringLiteral("ORVANE"));
    buildControls();
    load();
}

frmjdt::~frmjdt() = default;

void frmjdt::buildControls() {
    Frame1 = named(new QGroupBox(QStringLiteral("排课方式"), this), "Frame1");
    Option1 = named(new QRadioButton(QStringLiteral("删除旧课表重排"), Frame1), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("排课未成功继续排"), Frame1), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("删除部分班级重排"), Frame1), "Option3");
    Option4 = named(new QRadioButton(QStringLiteral("保留原课表增加班级"), Frame1), "Option4");
    Check1 = named(new QCheckBox(QStringLiteral("按教师排课表"), Frame1), "Check1");
    auto* f1 = new QVBoxLayout(Frame1);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Option4, Check1})
        f1->addWidget(w);

    Frame2 = named(new QGroupBox(QStringLiteral("算法"), this), "Frame2");
    Option5 = named(new QRadioButton(QStringLiteral("算法一"), Frame2), "Option5");
    Option6 = named(new QRadioButton(QStringLiteral("算法二"), Frame2), "Option6");
    Option7 = named(new QRadioButton(QStringLiteral("算法三"), Frame2), "Option7");
    auto* f2 = new QVBoxLayout(Frame2);
    for (QWidget* w : std::initializer_list<QWidget*>{Option5, Option6, Option7})
        f2->addWidget(w);

    Label2 = named(new QLabel(QStringLiteral("正在排课，请稍候……"), this), "Label2");
    QFont banner(QStringLiteral("黑体"));
    banner.setPointSizeF(26.25);
    banner.setBold(true);
    Label2->setFont(banner);
    Label2->setStyleSheet(QStringLiteral("color: red;"));
    Label2->setAlignment(Qt::AlignCenter);

    Label1 = named(new QLabel(QStringLiteral("执行此操作将删除您已排好的课表。是否继续？"), this), "Label1");
    Label1->setWordWrap(true);
    Command1 = named(new QPushButton(QStringLiteral("继续"), this), "Command1");
    Bar = named(new QProgressBar(this), "Bar");
    pb2 = named(new QProgressBar(this), "pb2");
    Command2 = named(new QPushButton(this), "Command2");

    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame1);
    frames->addWidget(Frame2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addLayout(frames);
    layout->addWidget(Label1);
    layout->addWidget(Command1);
    layout->addWidget(Bar);
    layout->addWidget(pb2);

    for (QWidget* w : std::initializer_list<QWidget*>{Bar, pb2, Label2, Command2})
        w->hide();

    const QRadioButton* modes[] = {Option1, Option2, Option3, Option4};
    for (int i = 0; i < 4; ++i)
        connect(modes[i], &QRadioButton::clicked, this, [this, i] { modeChosen(i + 1); });
    connect(Command1, &QPushButton::clicked, this, &frmjdt::continueClicked);
    connect(Command2, &QPushButton::clicked, this, &frmjdt::reset);
}

void frmjdt::load() {
    kg = 0;
    Option1->setChecked(true);
    Check1->setChecked(true);
    Option5->setChecked(true);
    // Without school settings the counts stay 0; the menu then asks for them.
    try {
        JetDb db = Session::db();
        if (const auto shape = SchoolShape::read(db)) {
            m_periods = shape->periodsPerDay();
            m_days = shape->days();
        }
    } catch (const DbError&) {
    }
}

int frmjdt::mode() const {
    if (Option2->isChecked()) return 2;
    if (Option3->isChecked()) return 3;
    if (Option4->isChecked()) return 4;
    return 1;
}

SchedulerOptions frmjdt::options() const {
    SchedulerOptions o;
    o.byTeacher = Check1->isChecked();
    o.algorithm = Option6->isChecked() ? Algorithm::Two : Option7->isChecked() ? Algorithm::Three : Algorithm::One;
    o.buildsOnTimetable = !s_newTimetable;
    return o;
}

void frmjdt::chooseMode(int option) {
    QRadioButton* modes[] = {Option1, Option2, Option3, Option4};
    modes[option - 1]->setChecked(true);
    modeChosen(option);
}

void frmjdt::modeChosen(int option) {
    if (option == 3) {
        JetDb db = Session::db();
        if (db.query(QStringLiteral("select * from rktmp")).isEmpty()) {
            Prompt::message(QStringLiteral("还没有排好的课表，不能执行此操作！"), PromptIcon::Information,
                            QStringLiteral("orvane"));
            chooseMode(1);
            return;
        }
    }
    Label1->setText(kModeTexts[option]);
}

bool frmjdt::guarded(const std::function<void()>& step) {
    if (m_running)
        return false;
    m_running = true;
    m_stopAsked = false;
    Command1->setEnabled(false);
    bool ok = true;
    QString failure, refusal;
    try {
        step();
    } catch (const SchedulerBusy&) {
        ok = false; // another window's run is going; this one does not start
    } catch (const RunRefused& e) {
        ok = false;
        refusal = e.text;
    } catch (const ProgramEnding&) {
        ok = false; // the run ended at a yield; nothing more is said
    } catch (const DbError& e) {
        ok = false;
        failure = e.message();
    }
    m_running = false;
    Command1->setEnabled(true);
    if (!failure.isEmpty()) {
        reset(); // the message shows over the window's choices, not over the banner
        reportDbError(failure);
    }
    if (!refusal.isEmpty()) {
        reset();
        ShowRunRefusal(RunRefused(refusal));
    }
    return ok;
}

bool frmjdt::prepare() {
    s_newTimetable = false; // until the slot tables are rebuilt below
    if (mode() != 1) {
        bool fits = true;
        if (!guarded([&] {
                JetDb db = Session::db();
                fits = SlotTables::TimetableFitsSettings(db);
            }))
            return false;
        if (!fits) {
            Prompt::message(SlotTables::kShapeChangedText, PromptIcon::Information, QStringLiteral("orvane"));
            return false;
        }
    }
    Bar->show();
    if (mode() == 4) {
        chooseMode(2);
        Label1->setText(kAddClassesRunText);
        WindowRegistry::showModal(QStringLiteral("Frmzjbj"));
    }
    if (mode() == 3) {
        chooseMode(2);
        Label1->setText(kRescheduleRunText);
        WindowRegistry::showModal(QStringLiteral("Frmsc"));
    }
    if (mode() == 2)
        Bar->setValue(Bar->maximum());
    Command1->hide();
    Frame1->hide();
    Frame2->hide();
    Label2->show();
    repaint();
    if (mode() != 1)
        return true;

    auto result = SlotTables::PrepareResult::Prepared;
    const bool ok = guarded([&] {
        JetDb db = Session::db();
        Progress progress(*this);
        result = SchedulerRun(db, progress, options()).prepare();
    });
    if (ok && result == SlotTables::PrepareResult::Prepared) {
        s_newTimetable = true;
        return true;
    }
    // No school settings (or a failure): nothing to run on.
    reset();
    if (ok)
        Prompt::message(noSchoolSettingsText(), PromptIcon::Information, QStringLiteral("orvane"));
    return false;
}

bool frmjdt::oldMarksMayGo() {
    QStringList dropped;
    if (!guarded([&] {
            JetDb db = Session::db();
            dropped = ClerkMarks::read(db).newTimetableDrops(QStringLiteral("执行此操作将删除您已排好的旧课表，"));
        }))
        return false;
    return dropped.isEmpty()
           || Prompt::question((dropped + QStringList{QStringLiteral("是否继续？")}).join(QLatin1Char('\n')),
                               PromptIcon::Question, QStringLiteral("orvane"));
}

void frmjdt::continueClicked() {
    if (m_running || RunRefusedOverMarkerNames() || (mode() == 1 && !oldMarksMayGo()) || !prepare())
        return;
    if (!Prompt::question(QStringLiteral("数据准备完成，是否真的进行人工预排？"), PromptIcon::Information,
                          QStringLiteral("ORVANEvidezi"))) {
        dnpk();
        return;
    }
    // Hand-over to manual scheduling by class, which later calls dnpk or closes this window.
    s_newTimetable = false;
    unloadIfLoaded(kManualByClass);
    if (stillLoaded(this))
        hide();
    else // manual scheduling's unloading took this window with it: it loads afresh, hidden
        WindowRegistry::window(kThisWindow);
    WindowRegistry::show(kManualByClass);
}

void frmjdt::zjpk() {
    if (m_running || RunRefusedOverMarkerNames() || !prepare())
        return;
    dnpk();
}

void frmjdt::dnpk() {
    if (m_running)
        return;
    Bar->show();
    RunOutcome outcome;
    const bool ok = guarded([&] {
        JetDb db = Session::db();
        Progress progress(*this);
        outcome = SchedulerRun(db, progress, options(), m_settings.repairBounds).dnpk();
    });
    s_newTimetable = false; // what it left, the next run builds on
    if (!ok) {
        reset();
        return;
    }
    // A complete run ends with the teacher timetable's repair, which keeps the
    // choices hidden: no mode question stands behind the success message.
    if (outcome.kind == RunOutcome::Complete) {
        Bar->hide();
        pb2->hide();
    } else {
        reset();
    }
    // Unloading a manual scheduling window unloads this one too (with its
    // closing question); then there is nothing left to close.
    switch (outcome.kind) {
    case RunOutcome::Stopped:
        Prompt::message(outcome.stoppedMessage());
        WindowRegistry::show(kManualByClass);
        break;
    case RunOutcome::LessonsLeft:
        kg = -1;
        Prompt::message(outcome.unplacedMessage(), PromptIcon::None, QStringLiteral("orvane"));
        hide();
        unloadIfLoaded(kManualByClass);
        WindowRegistry::show(kManualByClass);
        break;
    case RunOutcome::Complete:
        Prompt::message(outcome.completeMessage(), outcome.ruleBreaks.empty() ? PromptIcon::Information : PromptIcon::Warning,
                        QStringLiteral("orvane"));
        unloadIfLoaded(kManualByClass);
        unloadIfLoaded(kManualByTeacher);
        break;
    }
    if (stillLoaded(this))
        close();
}

void frmjdt::zdyhtjxz() {
    RuleOptimisation result;
    const bool ok = guarded([&] {
        JetDb db = Session::db();
        Progress shown(*this);
        pb2->hide();
        // The mode question is no part of this run: the label shows only the phase texts.
        Label1->clear();
        RuleTablesInMemory rules(db);
        CommittedSteps progress(db, shown);
        result = RuleOptimiser(db, progress, m_days, m_periods).mendRuleBreaks();
    });
    if (!ok)
        return;
    // The work is over when its message shows: the bars say so, whatever step they drew last.
    for (QProgressBar* bar : {Bar, pb2})
        bar->setValue(bar->maximum());
    Prompt::message(result.message(), result.left.empty() ? PromptIcon::Information : PromptIcon::Warning,
                    QStringLiteral("orvane"));
}

void frmjdt::zdyhjs() {
    guarded([this] {
        JetDb db = Session::db();
        Progress shown(*this);
        RuleTablesInMemory rules(db);
        CommittedSteps progress(db, shown);
        RuleOptimiser(db, progress, m_days, m_periods).zdyhjs();
    });
}

void frmjdt::reset() {
    Bar->hide();
    pb2->hide();
    Frame1->show();
    Frame2->show();
    Command1->show();
    // With the choices back, the banner and the last phase's text go too.
    Label2->hide();
    Label1->setText(kModeTexts[mode()]);
}

void frmjdt::reject() {
    if (m_running)
        m_stopAsked = true; // the repair search ends at its next yield, keeping what it found
    else
        close();
}

void frmjdt::closeEvent(QCloseEvent* e) {
    // The program's end takes the window without its question.
    if (programEnding()) {
        e->accept();
        return;
    }
    // A run in progress keeps its window.
    if (m_running) {
        e->ignore();
        return;
    }
    e->accept();
    if (Prompt::question(QStringLiteral("是否显示全部课表?"), PromptIcon::Question, QStringLiteral("ORVANE")))
        WindowRegistry::show(QStringLiteral("frmkb"));
}

void registerSchedulingWindows() {
    WindowRegistry::registerWindow(kThisWindow,
                                   [] { return new frmjdt(WindowRegistry::settings<frmjdt::Settings>(kThisWindow)); });
    WindowRegistry::registerWindow(QStringLiteral("Frmsc"), [] { return new Frmsc; });
    WindowRegistry::registerWindow(QStringLiteral("Frmzjbj"), [] { return new Frmzjbj; });
}

} // namespace orv
