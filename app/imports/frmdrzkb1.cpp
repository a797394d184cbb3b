#include "app/imports/frmdrzkb1.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "exchange/MasterImport.h"
#include "platform/WindowRegistry.h"
#include <algorithm>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {
RomSource& romSource() {
    static RomSource roms = clockRoms();
    return roms;
}
constexpr int kPerColumn = 5;
} // namespace

void frmdrzkb1::setRomSource(RomSource roms) { romSource() = roms ? std::move(roms) : clockRoms(); }

QString frmdrzkb1::noticeText() {
    return importNotice(QStringLiteral("②、表格的格式(例：星期、班级名、课程名、教师名、节次)要保留，不能删除；"),
                        QStringLiteral("③、此操作，将删除原来的课表，是否继续？"));
}

frmdrzkb1::frmdrzkb1() : ImportWindowBase(QStringLiteral("frmdrzkb1"), QStringLiteral("导入总课表"), noticeText(), false) {
    Frame1 = new QGroupBox(QStringLiteral("选择要导入的工作表"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->hide();
    m_sheetList = new QScrollArea(Frame1);
    m_sheetList->setWidgetResizable(true);
    m_sheetList->setFrameShape(QFrame::NoFrame);
    auto* boxes = new QWidget;
    auto* grid = new QGridLayout(boxes);
    m_sheetList->setWidget(boxes);
    (new QVBoxLayout(Frame1))->addWidget(m_sheetList);
    Command3 = new QPushButton(QStringLiteral("开始导入"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->hide();
    // The list of sheets takes the room the window gains.
    m_layout->insertWidget(3, Frame1, 1);
    m_layout->insertWidget(4, Command3);
    // The sheets' names alone: no sheet is read before one is chosen.
    const QStringList sheets = ImportableSheetsOf(ExchangeWorkbook::path()).value_or(QStringList());
    // Boxes fill a left column of five, then a right one; more go on in
    // further columns pairs below, all inside the scrolling frame.
    for (int i = 0; i < sheets.size(); ++i) {
        auto* box = new QCheckBox(sheets[i], boxes);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        grid->addWidget(box, (i / (2 * kPerColumn)) * kPerColumn + i % kPerColumn, (i / kPerColumn) % 2);
        Check1 << box;
    }
    connect(Command1, &QPushButton::clicked, this, [this] { chooseSheets(); });
    connect(Command3, &QPushButton::clicked, this, [this] { importNow(); });
}

void frmdrzkb1::chooseSheets() {
    Command1->hide();
    Command2->hide();
    WindowRegistry::showModal(QStringLiteral("frmxxxx"));
    Frame1->show();
    Command3->show();
    // Every sheet shows where up to half the screen holds them; more scroll.
    const QSize room = screen()->availableGeometry().size();
    m_sheetList->setMinimumHeight(std::min(m_sheetList->widget()->sizeHint().height(), room.height() / 2));
    resize(size().expandedTo(sizeHint()).boundedTo(room));
}

void frmdrzkb1::importNow() {
    Frame1->hide();
    Command3->hide();
    QStringList chosen;
    for (const QCheckBox* box : Check1)
        if (box->isChecked())
            chosen << box->text();
    running([&] {
        JetDb db = Session::db();
        ImportMasterTimetable(db, ExchangeWorkbook::path(), chosen, romSource(), progress());
    });
    close();
}

} // namespace orv
