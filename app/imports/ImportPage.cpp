/*
 * Builds the instruction pages shown before each exchange-workbook import and registers the import
 * windows by name. Each page Kind is a static that names the page, its caption, its two button
 * texts, the window its import button opens, and whether the page can be minimised. The picture
 * cells, notes and rules text are chosen from that Kind. The import button switches to the school
 * database, opens the import window and closes the page. registerImportWindows makes all seven
 * window names reachable through WindowRegistry.
 */
#include "app/imports/ImportPage.h"
#include "app/imports/AssignmentImportWindow.h"
#include "app/imports/frmdrdc.h"
#include "app/imports/frmdrzkb1.h"
#include "app/imports/SheetPicture.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "platform/WindowRegistry.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Cells for the sheet picture, chosen by page name. Any name other than Frmff1 and Frmff2 gets the
// master timetable layout, whose first row is left empty.
QList<QStringList> pictureCells(const QString& name) {
    if (name == QLatin1String("Frmff1"))
        return {{QStringLiteral("课程\\班级"), QStringLiteral("语文"), QString(), QStringLiteral("数学")},
                {QString(), QStringLiteral("教师名"), QStringLiteral("课时"), QStringLiteral("教师名"), QStringLiteral("课时")},
                {QStringLiteral("七(1)班"), QStringLiteral("张三"), QStringLiteral("5"), QStringLiteral("李四"), QStringLiteral("5")}};
    if (name == QLatin1String("Frmff2"))
        return {{QStringLiteral("教师名"), QStringLiteral("班级名"), QStringLiteral("课程名"), QStringLiteral("课时数")},
                {QStringLiteral("张三"), QStringLiteral("七(1)班"), QStringLiteral("语文"), QStringLiteral("5")}};
    return {{},
            {QStringLiteral("星期"), QStringLiteral("一"), QString(), QStringLiteral("二")},
            {QStringLiteral("班级"), QStringLiteral("七(1)班"), QStringLiteral("七(2)班"), QStringLiteral("七(1)班")},
            {QStringLiteral("1"), QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")},
            {QString(), QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")}};
}

// Notes under the picture, chosen by page name in the same way as the cells.
QStringList pictureNotes(const QString& name) {
    if (name == QLatin1String("Frmff1"))
        return {QStringLiteral("第1行写课程名，每门课程占两列；第2行是“教师名”和“课时”"),
                QStringLiteral("A列从第3行起写班级名，对应格中写教师名和课时数"),
                QStringLiteral("工作表的名称“输入方法一”不能改")};
    if (name == QLatin1String("Frmff2"))
        return {QStringLiteral("第1行的列头和工作表的名称“输入方法二”不能改"),
                QStringLiteral("全角的数字和括号导入时自动改为半角")};
    return {QStringLiteral("第1行必须空着；第2行起写星期"), QStringLiteral("第3行写班级名"),
            QStringLiteral("A列写节次，每节一行课程、一行教师"),
            QStringLiteral("中间不能有空列或空行，没有课的节次也要写上节次")};
}

} // namespace

// Function-local statics give each Kind a single address. rulesText and the page's button handler
// tell the kinds apart by that address, not by their contents.
const ImportPage::Kind& ImportPage::list() {
    static const Kind k{QStringLiteral("Frmff2"), QStringLiteral("输入方法二"), QStringLiteral("填写电子表格"),
                        QStringLiteral("从EXCEL表中导入"), QStringLiteral("frmdr"), true};
    return k;
}
const ImportPage::Kind& ImportPage::matrix() {
    static const Kind k{QStringLiteral("Frmff1"), QStringLiteral("Excel输入"), QStringLiteral("填写电子表格"),
                        QStringLiteral("从EXCEL表中导入"), QStringLiteral("Frmdr1"), true};
    return k;
}
const ImportPage::Kind& ImportPage::master() {
    static const Kind k{QStringLiteral("frmdrzkb"), QStringLiteral("导入总课表"), QStringLiteral("编辑总课表"),
                        QStringLiteral("导入总课表"), QStringLiteral("frmdrzkb1"), false};
    return k;
}

// Every page shares the first two rules. Rules 3 and 4 depend on the kind, and the master
// timetable's rules are the fallback.
QString ImportPage::rulesText(const Kind& kind) {
    QString rules = QStringLiteral("注意：\n")
                    + QStringLiteral("1、班级名和数字中的全角数字和括号导入时自动改为半角，例如“七（１）班”导入为“七(1)班”。\n")
                    + QStringLiteral("2、班级名如果某年级只有一个班也一定要写成：“某(几)班”，例如：“七(1)班”；“七年级”没有几班，应改为“七年级(1)班”。\n");
    // The comparison is by address, so only the very objects returned by list() and matrix()
    // match. A copied Kind falls through to the master rules.
    if (&kind == &list())
        return rules + QStringLiteral("3、每一行的教师名、班级名、课程名、课时数四格都要填写；缺了一格的行不能导入，程序会指出是哪一格。\n")
               + QStringLiteral("4、中间的空行会跳过，一直读到最后一行有数据的行；D列右边的单元格是备注，不会导入。");
    if (&kind == &matrix())
        return rules + QStringLiteral("3、第1行每两列写一门课程，下面写教师名和课时；有课时就要有教师名、班级名和课程名，缺了一格不能导入，程序会指出是哪一格。\n")
               + QStringLiteral("4、中间的空行和空着的两列会跳过，一直读到最后有数据的行和列；B列起每两列都属于一门课程，右边不能写备注。");
    return rules + QStringLiteral("3、每节课上一行写课程名，下一行写教师名；没有课的格子空着。\n")
           + QStringLiteral("4、课表从第3行的班级名写到A列最后一个节次的教师行；课表下边和右边不能写制表人、备注等内容，"
                            "否则不能导入，程序会指出是哪一格。");
}

ImportPage::ImportPage(const Kind& kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    setObjectName(kind.name);
    setWindowTitle(kind.caption);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (kind.minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* picture = new SheetPicture(pictureCells(kind.name), pictureNotes(kind.name), frame1);
    picture->setObjectName(QStringLiteral("Image1"));
    (new QVBoxLayout(frame1))->addWidget(picture);
    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    Command1 = new QPushButton(kind.fillText, frame2);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(kind.importText, frame2);
    Command2->setObjectName(QStringLiteral("Command2"));
    Label1 = new QLabel(rulesText(kind), frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto* right = new QVBoxLayout(frame2);
    right->addWidget(Command1);
    right->addWidget(Command2);
    right->addWidget(Label1, 1);
    auto* row = new QHBoxLayout(this);
    // The picture gets four parts of the width to the button panel's one.
    row->addWidget(frame1, 4);
    row->addWidget(frame2, 1);
    resize(900, 520);
    // The fill button calls tcbg_Click the same way for every kind; the page's Kind plays no part.
    connect(Command1, &QPushButton::clicked, this, [] { tcbg_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // The school database is chosen before anything else, so the import window opens on it.
        Session::useSchoolDatabase();
        // A workbook refused before its sheets can be listed ends the path:
        // the page stays for the clerk to mend it.
        if (&m_kind == &master() && !ImportableSheetsOf(ExchangeWorkbook::path()))
            return;
        // The page closes only after the import window has been shown.
        WindowRegistry::show(m_kind.importWindow);
        close();
    });
}

// Each page factory captures a pointer to its static Kind, which outlives every page built from
// it. The two assignment import windows share one class and differ only in their Kind.
void registerImportWindows() {
    for (const ImportPage::Kind* k : {&ImportPage::list(), &ImportPage::matrix(), &ImportPage::master()})
        WindowRegistry::registerWindow(k->name, [k] { return new ImportPage(*k); });
    WindowRegistry::registerWindow(QStringLiteral("frmdr"),
                                   [] { return new AssignmentImportWindow(AssignmentImportWindow::list()); });
    WindowRegistry::registerWindow(QStringLiteral("Frmdr1"),
                                   [] { return new AssignmentImportWindow(AssignmentImportWindow::matrix()); });
    WindowRegistry::registerWindow(QStringLiteral("frmdrzkb1"), [] { return new frmdrzkb1; });
    WindowRegistry::registerWindow(QStringLiteral("frmdrdc"), [] { return new frmdrdc; });
}

} // namespace orv
