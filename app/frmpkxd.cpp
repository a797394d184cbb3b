/*
 * Builds the data-entry wizard dialog and steps it through six windows. A fixed table pairs each
 * step's label, its explanation and the name of the window it opens. previousStep and nextStep
 * move a counter that starts at -1, and showStep makes that step's label bold, shows its
 * explanation and opens its window through the window registry. The 完成 button is enabled once 下一步
 * is pressed on step 4, and it stays enabled.
 */
#include "app/frmpkxd.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

namespace {
// One wizard step: its label in the progress list, the text shown beside the list, and the
// registered name of the window it opens.
struct Step {
    const char* label;
    const char* explanation;
    const char* window;
};
const Step kSteps[6] = {
    {"学校信息", "填写学校的名称、每周上课天数、上午课时数、下午课时数、晚上课时数。", "frmxxxx"},
    {"班级信息", "填写班级信息。班主任可以不填。添加班级时可以输入年级和班数，系统将批量添加。", "frmbjgl"},
    {"教师信息", "填写教师姓名，性别可以不填。", "frmjsgl"},
    {"课程信息", "填写年级、课程、课时。", "frmkcgl"},
    {"任课信息",
     "输入各老师的任课情况。先选中班级、课程，再双击教师名，可自动添加。关闭对话框时，系统将检查你的数据是否准确。",
     "frmrkqk"},
    {"自动排课", "信息搜集完闭，系统将自动排课。这可能要好几分钟的时间。", "frmjdt"},
};
// Index of the last entry of kSteps: the scheduling step, the only one opened without blocking.
constexpr int kLastStep = 5;
} // namespace

frmpkxd::frmpkxd(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ORVANE排课向导"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral("排课进度"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* steps = new QVBoxLayout;
    // Label i shows step i, so Label1 and kSteps share the indices 0 to kLastStep.
    for (int i = 0; i <= kLastStep; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(kSteps[i].label), Frame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        steps->addWidget(Label1[i]);
    }
    steps->addStretch();
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setMinimumWidth(260);
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addLayout(steps);
    frameLayout->addWidget(Label2, 1);

    const char* captions[4] = {"取消", "上一步", "下一步", "完成"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        buttons->addWidget(Command1[i]);
    }
    // 完成 starts disabled; only nextStep enables it.
    Command1[3]->setEnabled(false);
    connect(Command1[0], &QPushButton::clicked, this, &QWidget::close);
    connect(Command1[1], &QPushButton::clicked, this, &frmpkxd::previousStep);
    connect(Command1[2], &QPushButton::clicked, this, &frmpkxd::nextStep);
    connect(Command1[3], &QPushButton::clicked, this, &QWidget::close);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(buttons);
    adjustSize();
    // Centres the dialog on the primary screen once the layout has given it a size. With no
    // primary screen the move is skipped.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Session::useSchoolDatabase();
    Label2->setText(QStringLiteral("欢迎你使用排课向导，排课向导将陪伴你完成所有的排课过程。"));
}

// At step 0 the counter stays at 0 and that window opens again. From the welcome state -1,
// showStep only makes the labels plain and opens nothing.
void frmpkxd::previousStep() {
    if (m_step > 0)
        --m_step;
    showStep(m_step);
}

// Pressed on step 4 (assignments), it enables 完成 before moving to step 5. On step 5 the counter
// stays and the scheduling window is shown again; from -1 it moves to step 0.
void frmpkxd::nextStep() {
    if (m_step == 4)
        Command1[3]->setEnabled(true);
    if (m_step != kLastStep)
        ++m_step;
    showStep(m_step);
}

void frmpkxd::showStep(int step) {
    for (QLabel* l : Label1) {
        QFont f = l->font();
        f.setBold(false);
        l->setFont(f);
    }
    // The welcome state -1 ends here, with every label plain.
    if (step < 0 || step > kLastStep)
        return;
    QFont bold = Label1[step]->font();
    bold.setBold(true);
    Label1[step]->setFont(bold);
    Label2->setText(QString::fromUtf8(kSteps[step].explanation));
    const QString window = QString::fromLatin1(kSteps[step].window);
    // Only step 5 opens its window without blocking. Every earlier step waits in showModal until
    // its editor closes.
    if (step == kLastStep)
        WindowRegistry::show(window); // beside the wizard; the clerk starts the run
    else
        WindowRegistry::showModal(window); // its closing checks run before the wizard goes on
}

} // namespace orv
