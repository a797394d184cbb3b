#include "app/editors/frmxxxx.h"
#include "app/editors/SchoolSettings.h"
#include "core/ErrorReport.h"
#include "core/GridSetup.h"
#include "core/MarkerNames.h"
#include "core/SchoolLimits.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SessionEvents.h"
#include "core/TextRoutines.h"
#include "core/WeekReshape.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {
constexpr int kSampleWidthTwips = 7575;
constexpr int kSampleHeightTwips = 3975;
} // namespace

frmxxxx::frmxxxx(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("学校信息管理"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto* info = new QGroupBox(QStringLiteral("学校信息"), this);
    auto* form = new QFormLayout(info);
    auto makeBox = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        return e;
    };
    m_name = makeBox("txtFields");
    m_z = makeBox("z");
    m_s = makeBox("s");
    m_x = makeBox("x");
    m_w = makeBox("w");
    form->addRow(QStringLiteral("学  校  名:"), m_name);
    form->addRow(QStringLiteral("周上课天数:"), m_z);
    form->addRow(QStringLiteral("上午课时数:"), m_s);
    form->addRow(QStringLiteral("下午课时数:"), m_x);
    form->addRow(QStringLiteral("晚上课时数:"), m_w);

    auto* manage = new QGroupBox(QStringLiteral("信息管理"), this);
    auto* manageLayout = new QHBoxLayout(manage);
    auto* save = new QPushButton(QStringLiteral("保存"), manage);
    save->setObjectName(QStringLiteral("Command2"));
    auto* ok = new QPushButton(QStringLiteral("确定"), manage);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setAutoDefault(false);
    save->setAutoDefault(false);
    manageLayout->addWidget(save);
    manageLayout->addWidget(ok);

    auto* tip = new QGroupBox(QStringLiteral("友情提示"), this);
    auto* tipLayout = new QVBoxLayout(tip);
    auto* tipText = new QLabel(QStringLiteral("请使用用英文的数字。例：不能是５只能是5。"), tip);
    tipText->setWordWrap(true);
    tipLayout->addWidget(tipText);

    auto* sample = new QGroupBox(QStringLiteral("样表"), this);
    auto* sampleLayout = new QVBoxLayout(sample);
    m_heading = new QLabel(sample);
    m_heading->setObjectName(QStringLiteral("Label2"));
    m_heading->setAlignment(Qt::AlignCenter);
    // A long school name wraps instead of widening the window.
    m_heading->setWordWrap(true);
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(12);
    f.setBold(true);
    m_heading->setFont(f);
    m_grid = new TimetableGrid(sample);
    m_grid->setObjectName(QStringLiteral("Mg"));
    m_grid->setSizeTwips(kSampleWidthTwips, kSampleHeightTwips);
    m_grid->setFixedSize(twipsToPixels(kSampleWidthTwips), twipsToPixels(kSampleHeightTwips));
    sampleLayout->addWidget(m_heading);
    sampleLayout->addWidget(m_grid);

    // The boxes and buttons keep their width and place while the sample
    // grows and shrinks with the typed numbers: a click aimed at 确定 while
    // the clerk types never lands on 保存.
    auto* panel = new QWidget(this);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(info);
    left->addWidget(manage);
    left->addWidget(tip);
    left->addStretch();
    panel->setFixedWidth(panel->sizeHint().width());
    auto* main = new QHBoxLayout(this);
    main->addWidget(panel);
    main->addWidget(sample, 1);
    // The fixed dialog always takes the size its sample needs, narrower as
    // well as wider: a week typed and typed back leaves it as it opened.
    main->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* box : {m_z, m_s, m_x, m_w})
        connect(box, &QLineEdit::textChanged, this, [this, box] { numberBoxChanged(box); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { DrawSampleTimetable(); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(ok, &QPushButton::clicked, this, &frmxxxx::confirm);

    load();
}

void frmxxxx::load() {
    std::optional<SchoolShape> shape;
    m_dbPath = JetDb::pathFromConn(Session::conn());
    try {
        JetDb db(m_dbPath);
        shape = SchoolShape::read(db);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    if (shape) {
        m_name->setText(shape->xxm);
        m_z->setText(QString::number(shape->zskts));
        m_s->setText(QString::number(shape->swkss));
        m_x->setText(QString::number(shape->xwkss));
        m_w->setText(QString::number(shape->wskss));
    } else {
        // A new row: the number boxes turn to "0" through their change handling.
        for (QLineEdit* box : {m_z, m_s, m_x, m_w})
            numberBoxChanged(box);
    }
    // Cells are measured on the sample's design size; the grid then takes
    // the size of the school's week, so every day shows without scrolling.
    m_grid->setFixedSize(twipsToPixels(kSampleWidthTwips), twipsToPixels(kSampleHeightTwips));
    SetupTimetableGrid(*m_grid, 0, 200, m_heading);
    m_grid->fitToContents();
}

void frmxxxx::numberBoxChanged(QLineEdit* box) {
    // Full-width digits read as their ASCII forms, as every number box reads
    // them ("５" is 5); the text written back is handled as a change of its own.
    if (const QString half = ToHalfWidth(box->text()); half != box->text()) {
        box->setText(half);
        return;
    }
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
    const QString text = box->text();
    const QChar first = text.isEmpty() ? QChar() : text.front();
    if (first < u'0' || first > u'9' || NumericValue(text) > SchoolLimits::kMaxSettingsNumber) {
        Prompt::message(QStringLiteral("只能输入小于15的数字！"), PromptIcon::Information);
        box->setText(QStringLiteral("0"));
    }
    DrawSampleTimetable();
}

void frmxxxx::DrawSampleTimetable() {
    for (QLineEdit* box : {m_z, m_s, m_x, m_w})
        if (box->text().isEmpty())
            return;
    m_heading->setText(m_name->text());
    m_grid->setFixedSize(twipsToPixels(kSampleWidthTwips), twipsToPixels(kSampleHeightTwips)); // the design size
    const int days = WholeCount(m_z->text());
    const int periods = WholeCount(m_s->text()) + WholeCount(m_x->text()) + WholeCount(m_w->text());
    m_grid->setRows(periods + 1);
    m_grid->setCols(days + 1);
    const int rows = m_grid->rows();
    const int cols = m_grid->cols();
    for (int i = 1; i < rows; ++i) {
        m_grid->setTextMatrix(i, 0, QString::number(i));
        m_grid->setRowHeightTwips(i, roundHalfEven(double(m_grid->heightTwips()) / rows));
    }
    for (int d = 1; d <= days; ++d) {
        m_grid->setTextMatrix(0, d, WeekdayName(d));
        m_grid->setColWidthTwips(d, roundHalfEven(double(m_grid->widthTwips() + 200) / cols));
    }
    m_grid->fitToContents();
}

bool frmxxxx::save() {
    try {
        JetDb db(m_dbPath);
        const int days = WholeCount(m_z->text());
        const int s = WholeCount(m_s->text()), x = WholeCount(m_x->text()), w = WholeCount(m_w->text());
        const WeekReshape reshape(SchoolShape::read(db), SchoolShape{m_name->text(), days, s, x, w});
        // A week that takes lessons off or moves them writes the timetable as
        // a hand write does, and is refused as one while a name reads as a
        // marker: that name's lessons cannot be told from free cells, so they
        // could be given back to waiting no more than moved.
        if (reshape.touchesTimetableRows(db) && HandWriteRefusedOverMarkerNames(db))
            return false;
        // The clerk sees which lessons move and which go back to the lessons left before the timetable changes.
        const QString question = reshape.question(db);
        if (!question.isEmpty() && !Prompt::question(question, PromptIcon::Question, QStringLiteral("orvane")))
            return false;
        SaveSchoolSettings(db, m_name->text(), days, s, x, w);
        SessionEvents::announce();
        return true;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
}

void frmxxxx::confirm() {
    if (save())
        close();
}

bool frmxxxx::eventFilter(QObject* watched, QEvent* event) {
    // A box that receives the focus has its whole text selected.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
