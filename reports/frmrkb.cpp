#include "reports/frmrkb.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "reports/ExcelTemplateOutput.h"
#include "reports/TeachingLoad.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPushButton>

namespace orv {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(twipsToPixels(2175));
    return b;
}

void putOut(ExcelTemplateOutput::Ending ending) {
    ExcelTemplateOutput::run({QStringLiteral("sheet3"), ending, ExcelTemplateOutput::kNoPrinterText},
                             [](Worksheet& sheet) -> std::optional<CellRange> {
                                 JetDb db = Session::db();
                                 return FillTeachingLoadSheet(sheet, db);
                             });
}
} // namespace

frmrkb::frmrkb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmrkb"));
    setWindowTitle(QStringLiteral("教师任课情况统计表"));
    resize(twipsToPixels(12375), twipsToPixels(8790));
    mg = new TimetableGrid(this);
    mg->setObjectName(QStringLiteral("mg"));
    Command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("导出到Excel"));
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"));
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command3, Command1, Command2})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mg, 1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [] { putOut(ExcelTemplateOutput::Ending::PreviewAndClose); });
    connect(Command3, &QPushButton::clicked, this, [] { putOut(ExcelTemplateOutput::Ending::ShowForUser); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    load();
}

void frmrkb::closeEvent(QCloseEvent* e) { e->accept(); }

void frmrkb::load() {
    mg->setCols(3);
    try {
        JetDb db = Session::db();
        const QList<TeacherLoad> loads = ReadTeachingLoads(db);
        mg->setRows(int(loads.size()) + 1);
        mg->setTextMatrix(0, 0, QStringLiteral("姓名"));
        mg->setTextMatrix(0, 1, QStringLiteral("课程"));
        mg->setTextMatrix(0, 2, QStringLiteral("课时"));
        for (int a = 1; a <= loads.size(); ++a) {
            const TeacherLoad& load = loads[a - 1];
            mg->setTextMatrix(a, 0, load.jsm);
            mg->setTextMatrix(a, 1, TeachingLoadText(load, LoadTextForm::Screen));
            mg->setTextMatrix(a, 2, QString::number(load.total));
        }
        // Every name, every teacher's whole line and the heading 课时 show in
        // full; a line longer than the window scrolls.
        mg->setWordWrap(false);
        const int designed[3] = {800, 10500, 400};
        for (int c = 0; c < 3; ++c) {
            mg->resizeColumnToContents(c);
            mg->setColumnWidth(c, std::max(mg->columnWidth(c) + twipsToPixels(120), twipsToPixels(designed[c])));
        }
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace orv
