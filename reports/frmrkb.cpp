#include "reports/frmrkb.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "reports/ExcelTemplateOutput.h"
#include "reports/TeachingLoad.h"
#include <QCloseEvent>
#include <QPushButton>

namespace orv {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int x) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(twipsToPixels(x), twipsToPixels(8280), twipsToPixels(2175), twipsToPixels(375));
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
    setFixedSize(twipsToPixels(12375), twipsToPixels(8790));
    mg = new TimetableGrid(this);
    mg->setObjectName(QStringLiteral("mg"));
    mg->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(12135), twipsToPixels(8055));
    Command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("导出到Excel"), 2880);
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"), 5280);
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("关闭"), 7680);
    connect(Command1, &QPushButton::clicked, this, [] { putOut(ExcelTemplateOutput::Ending::PreviewAndClose); });
    connect(Command3, &QPushButton::clicked, this, [] { putOut(ExcelTemplateOutput::Ending::ShowForUser); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    load();
}

void frmrkb::closeEvent(QCloseEvent* e) { e->accept(); }

void frmrkb::load() {
    mg->setCols(3);
    mg->setColWidthTwips(0, 800);
    mg->setColWidthTwips(1, 10500);
    mg->setColWidthTwips(2, 400);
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
        // Names longer than the column's design width show whole, not elided.
        const int designWidth = mg->columnWidth(0);
        mg->resizeColumnToContents(0);
        mg->setColumnWidth(0, std::max(designWidth, mg->columnWidth(0)));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace orv
