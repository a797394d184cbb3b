#include "reports/frmqxkc.h"
#include "core/BlankGrids.h"
#include "core/ErrorReport.h"
#include "core/GradeList.h"
#include "core/Session.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/GridFill.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowGrowth.h"
#include "reports/MasterTimetable.h"
#include "reports/MasterTimetableOutputs.h"
#include "reports/ReportNames.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

namespace orv {

namespace {
QRect pixels(int x, int y, int w, int h) {
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(w), twipsToPixels(h));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int x) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setGeometry(pixels(x, 6120, 1335, 375));
    return b;
}
} // namespace

frmqxkc::frmqxkc(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("学校总课程表"));
    resize(twipsToPixels(12630), twipsToPixels(6615));
    Mg = new TimetableGrid(this);
    Mg->setObjectName(QStringLiteral("Mg"));
    Mg->setGeometry(pixels(120, 120, 10815, 5895));
    Frame1 = new QGroupBox(QStringLiteral("年级列表"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(pixels(11040, 0, 1455, 6015));
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(pixels(120, 240, 1215, 5580));
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPointSizeF(10.5);
    List1->setFont(listFont);
    Pr = new QProgressBar(this);
    Pr->setObjectName(QStringLiteral("Pr"));
    Pr->setGeometry(pixels(360, 6240, 5775, 255));
    Pr->hide();
    Command3 = makeButton(this, "Command3", QStringLiteral("导出到Excel"), 7560);
    Command1 = makeButton(this, "Command1", QStringLiteral("打印"), 9000);
    Command2 = makeButton(this, "Command2", QStringLiteral("关闭"), 10440);

    FillGradeCheckList();
    draw({});
    openLargeEnough();
    // Every tick and untick redraws the ticked grades.
    connect(List1, &QListWidget::itemChanged, this, [this] {
        Mg->clearTexts();
        draw(TickedGradeFilter());
    });
    connect(Command1, &QPushButton::clicked, this, [this] { PreviewMasterTimetable(TickedGradeFilter(), Pr); });
    connect(Command3, &QPushButton::clicked, this, [this] { ExportMasterTimetable(TickedGradeFilter(), Pr); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void frmqxkc::closeEvent(QCloseEvent* e) { e->accept(); }

void frmqxkc::FillGradeCheckList() {
    try {
        JetDb db = Session::db();
        // The grade box's entries less its two fixed ones: the grades in the classes' name order.
        AddGradeEntries(*List1, ReportNames::GradeEntries(db).mid(2));
        for (int i = 0; i < List1->count(); ++i) {
            QListWidgetItem* item = List1->item(i);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

void frmqxkc::openLargeEnough() {
    // The grade list widens to its longest entry; the window's right edge moves with it.
    WidenForLongestEntry(*this, *List1, {Frame1});
    // The timetable takes the room the window gains; the list grows taller
    // beside it, the buttons and the progress bar stay below it.
    new WindowGrowth(this, {{Mg, 0, 0, 1, 1},
                            {Frame1, 1, 0, 0, 1},
                            {List1, 0, 0, 0, 1},
                            {Pr, 0, 1, 0, 0},
                            {Command3, 1, 1, 0, 0},
                            {Command1, 1, 1, 0, 0},
                            {Command2, 1, 1, 0, 0}});
    // As large as the whole week of every class asks, as far as the screen
    // allows; a school too wide for the screen scrolls sideways under its
    // periods.
    const int frame = 2 * Mg->frameWidth();
    const int bar = Mg->horizontalScrollBar()->sizeHint().height();
    resize(width() + std::max(0, Mg->horizontalHeader()->length() + frame - Mg->width()),
           height() + std::max(0, Mg->verticalHeader()->length() + frame + bar - Mg->height()));
}

QStringList frmqxkc::TickedGradeFilter() const {
    QStringList grades;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            grades << GradeOfEntry(*List1->item(i));
    return grades;
}

void frmqxkc::draw(const QStringList& grades) {
    try {
        JetDb db = Session::db();
        const auto t = ReadMasterTimetable(db, grades);
        if (!t) {
            Prompt::message(noSchoolSettingsText(), PromptIcon::Information, QStringLiteral("orvane"));
            return;
        }
        DrawMasterTimetable(*Mg, *t);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace orv
