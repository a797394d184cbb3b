/*
 * Builds the program's two starting workbooks in memory and saves each one with saveAs. The
 * template workbook has six sheets holding the page setup, widths, heights, heads and borders of
 * the program's prints. The exchange workbook holds the import heads and one small sample school
 * in both import layouts. Each create function adds its sheets by index into the list from
 * templateSheets or exchangeSheets, so a list and its function must stay in step. Both refuse an
 * existing file before building anything.
 */
#include "tools/makedb/WorkbookFiles.h"
#include "core/TextRoutines.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QDir>
#include <QFileInfo>

namespace orv::WorkbookFiles {

namespace {

const QString kSong = QStringLiteral("宋体");
const QString kHei = QStringLiteral("黑体");

// A4, fitted to the page width, centred across.
PageSetup a4(PageSetup::Orientation orientation = PageSetup::Orientation::Portrait) {
    PageSetup p;
    p.orientation = orientation;
    // Paper size 9 is A4 in the spreadsheet format. fitWidth 1 with fitHeight 0 fits the print to
    // one page wide and lets it run as many pages tall as needed.
    p.paperSize = 9;
    p.fitToPage = true;
    p.fitWidth = 1;
    p.fitHeight = 0;
    p.marginLeft = p.marginRight = 0.5;
    p.marginTop = p.marginBottom = 0.6;
    p.centerHorizontally = true;
    return p;
}

// The title row, one cell across the table.
void title(Worksheet& s, const QString& text, int lastColumn) {
    s.setValue(1, 1, text);
    // lastColumn sets the title's width: 9 for the timetable sheets (A to I), 3 for the teaching
    // load and 20 for the master table.
    s.merge(CellRange(1, 1, 1, lastColumn));
    s.setFont(CellRange(1, 1, 1, lastColumn), kHei, 16);
    s.setAlignment(CellRange(1, 1, 1, lastColumn), QStringLiteral("center"), QStringLiteral("center"));
    s.setRowHeight(1, 30);
}

void centred(Worksheet& s, const CellRange& r, double size = 10.5) {
    s.setFont(r, kSong, size);
    s.setAlignment(r, QStringLiteral("center"), QStringLiteral("center"));
}

// One timetable: lesson rows 2p + 4 (periods 1 to 14), day heads in row 5
// from column C, period labels in column B. Column A and the row under each
// period, which the program's rows skip, are hidden: a line drawn along
// a whole row (the afternoon's) starts at the table's left edge, and a period
// prints as one box.
void timetableSheet(Worksheet& s) {
    title(s, QString(), 9);
    s.setColumnWidth(1, 0);
    s.setColumnWidth(2, 8);
    for (int c = 3; c <= 9; ++c)
        s.setColumnWidth(c, 12);
    for (int d = 1; d <= 7; ++d)
        s.setValue(5, d + 2, DayName(d));
    for (int p = 1; p <= 14; ++p) {
        // Period p takes rows 2p+4 and 2p+5. So p=1 uses rows 6 and 7 and p=14 uses rows 32 and
        // 33, which is why the styled and bordered range below ends at row 33.
        const int row = 2 * p + 4;
        s.setValue(row, 2, QStringLiteral("第%1节").arg(p));
        s.merge(CellRange(row, 2, row + 1, 2));
        s.setRowHeight(row, 30);
        // The second row stays inside the merged label box but has height 0, so each period prints
        // as one row 30 high.
        s.setRowHeight(row + 1, 0);
    }
    centred(s, CellRange(5, 2, 33, 9), 12);
    s.setBorders(CellRange(5, 2, 33, 9));
    s.setPageSetup(a4());
}

void teachingLoadSheet(Worksheet& s) {
    title(s, QString(), 3);
    s.setValue(2, 1, QStringLiteral("姓名"));
    s.setValue(2, 2, QStringLiteral("课程"));
    s.setValue(2, 3, QStringLiteral("课时"));
    s.setColumnWidth(1, 10);
    s.setColumnWidth(2, 70);
    s.setColumnWidth(3, 6);
    centred(s, CellRange(2, 1, 2, 3), 12);
    s.setBold(CellRange(2, 1, 2, 3), true);
    s.setBorders(CellRange(2, 1, 2, 3));
    s.setPageSetup(a4());
}

void masterSheet(Worksheet& s) {
    title(s, QStringLiteral("学校总课程表"), 20);
    s.setValue(2, 1, QStringLiteral("星期"));
    s.setValue(3, 1, QStringLiteral("班级"));
    s.setColumnWidth(1, 5);
    // Fifty-nine narrow columns follow the 星期/班级 head column, printed landscape and fitted to one
    // page wide.
    for (int c = 2; c <= 60; ++c)
        s.setColumnWidth(c, 7);
    centred(s, CellRange(2, 1, 3, 1));
    s.setPageSetup(a4(PageSetup::Orientation::Landscape));
}

// Two-row timetables: four rows a period, the last two spare. Column B, rows
// 4 and 5 and the spare rows hold nothing and are hidden, so the lines the
// program draws over every cell give one line between two periods and no
// empty column.
void twoRowSheet(Worksheet& s) {
    title(s, QString(), 9);
    s.setColumnWidth(1, 6);
    s.setColumnWidth(2, 0);
    for (int c = 3; c <= 9; ++c)
        s.setColumnWidth(c, 12);
    s.setRowHeight(4, 0);
    s.setRowHeight(5, 0);
    for (int p = 1; p <= 14; ++p) {
        // Period p shows rows 4p+2 and 4p+3 and hides 4p+4 and 4p+5. So p=1 shows rows 6 and 7,
        // and p=14 shows 58 and 59 and hides 60 and 61; the centred range therefore stops at row
        // 59.
        s.setRowHeight(4 * p + 2, 18);
        s.setRowHeight(4 * p + 3, 18);
        s.setRowHeight(4 * p + 4, 0);
        s.setRowHeight(4 * p + 5, 0);
    }
    centred(s, CellRange(3, 1, 59, 9), 11);
    s.setPageSetup(a4());
}

void wallSheet(Worksheet& s) {
    s.setColumnWidth(1, 6);
    for (int c = 2; c <= 8; ++c)
        s.setColumnWidth(c, 11);
    s.setPageSetup(a4());
}

void invigilationSheet(Worksheet& s) {
    s.setColumnWidth(1, 12);
    for (int c = 2; c <= 30; ++c)
        s.setColumnWidth(c, 11);
    s.setFont(CellRange(1, 1, 1, 30), kHei, 16);
    centred(s, CellRange(3, 1, 60, 30), 10.5);
    s.setPageSetup(a4(PageSetup::Orientation::Landscape));
}

struct Sample {
    QString cls;
    // teachers[k] is read for every k of kSampleCourses, so each sample must list at least that
    // many teachers, in the same course order.
    QStringList teachers; // per course of kSampleCourses
};
const QStringList kSampleCourses = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"),
                                    QStringLiteral("物理")};
// Weekly hours, parallel to kSampleCourses (语文 6, 数学 6, 英语 5, 物理 3), the same for every sample
// class.
const QList<int> kSampleHours = {6, 6, 5, 3};
const QList<Sample> kSample = {
    {QStringLiteral("初一(1)班"), {QStringLiteral("王芳"), QStringLiteral("李强"), QStringLiteral("张敏"), QStringLiteral("赵磊")}},
    {QStringLiteral("初一(2)班"), {QStringLiteral("王芳"), QStringLiteral("李强"), QStringLiteral("张敏"), QStringLiteral("赵磊")}},
    {QStringLiteral("初一(3)班"), {QStringLiteral("陈静"), QStringLiteral("刘洋"), QStringLiteral("孙丽"), QStringLiteral("赵磊")}},
};

void matrixHeads(Worksheet& s) {
    s.setValue(1, 1, QStringLiteral("课程"));
    s.setValue(2, 1, QStringLiteral("班级"));
    s.setColumnWidth(1, 12);
}

void listHeads(Worksheet& s) {
    const QStringList heads = {QStringLiteral("教师名"), QStringLiteral("班级名"), QStringLiteral("课程名"),
                               QStringLiteral("课时数")};
    for (int c = 0; c < heads.size(); ++c) {
        s.setValue(1, c + 1, heads[c]);
        s.setColumnWidth(c + 1, 12);
    }
}

void masterHeads(Worksheet& s) {
    s.setValue(2, 1, QStringLiteral("星期"));
    s.setValue(3, 1, QStringLiteral("班级"));
}

// The sample school in the matrix layout the matrix import reads.
void matrixSample(Worksheet& s) {
    matrixHeads(s);
    for (int k = 0; k < kSampleCourses.size(); ++k) {
        // Course k owns the column pair 2k+2 (teacher) and 2k+3 (hours); 物理, with k=3, lands in
        // columns 8 and 9.
        s.setValue(1, 2 * k + 2, kSampleCourses[k]);
        s.setValue(2, 2 * k + 2, QStringLiteral("教师名"));
        s.setValue(2, 2 * k + 3, QStringLiteral("课时"));
    }
    for (int c = 0; c < kSample.size(); ++c) {
        s.setValue(c + 3, 1, kSample[c].cls);
        for (int k = 0; k < kSampleCourses.size(); ++k) {
            s.setValue(c + 3, 2 * k + 2, kSample[c].teachers[k]);
            s.setValue(c + 3, 2 * k + 3, kSampleHours[k]);
        }
    }
    // The bordered block covers rows 1 to 3+2=5 and columns 1 to 2×4+1=9: the two head rows plus
    // one row per class.
    s.setBorders(CellRange(1, 1, kSample.size() + 2, 2 * int(kSampleCourses.size()) + 1));
}

// The same school in the list layout the list import reads.
void listSample(Worksheet& s) {
    listHeads(s);
    int row = 2;
    for (const Sample& c : kSample)
        for (int k = 0; k < kSampleCourses.size(); ++k, ++row) {
            s.setValue(row, 1, c.teachers[k]);
            s.setValue(row, 2, c.cls);
            s.setValue(row, 3, kSampleCourses[k]);
            s.setValue(row, 4, kSampleHours[k]);
        }
    s.setBorders(CellRange(1, 1, row - 1, 4));
}

void refuseExisting(const QString& path) {
    if (QFileInfo::exists(path))
        throw WorkbookError::file(QStringLiteral("工作簿已存在：%1").arg(QDir::toNativeSeparators(path)));
}

} // namespace

QStringList exchangeSheets() {
    return {QStringLiteral("输入方法一"), QStringLiteral("输入方法二"), QStringLiteral("总课表"),
            QStringLiteral("示例表格一"), QStringLiteral("示例表格二")};
}

QStringList templateSheets() {
    // createTemplateWorkbook adds these sheets in this order: timetable, teaching load, master
    // table, two-row timetable, wall and invigilation.
    return {QStringLiteral("sheet2"), QStringLiteral("sheet3"), QStringLiteral("sheet4"),
            QStringLiteral("sheet5"), QStringLiteral("kb"),     QStringLiteral("监考表")};
}

void createExchangeWorkbook(const QString& path) {
    refuseExisting(path);
    Workbook book;
    const QStringList names = exchangeSheets();
    matrixHeads(book.addSheet(names[0]));
    listHeads(book.addSheet(names[1]));
    masterHeads(book.addSheet(names[2]));
    matrixSample(book.addSheet(names[3]));
    listSample(book.addSheet(names[4]));
    book.saveAs(path);
}

void createTemplateWorkbook(const QString& path) {
    refuseExisting(path);
    Workbook book;
    const QStringList names = templateSheets();
    timetableSheet(book.addSheet(names[0]));
    teachingLoadSheet(book.addSheet(names[1]));
    masterSheet(book.addSheet(names[2]));
    twoRowSheet(book.addSheet(names[3]));
    wallSheet(book.addSheet(names[4]));
    invigilationSheet(book.addSheet(names[5]));
    book.saveAs(path);
}

QStringList createMissing(const QString& folder) {
    QDir().mkpath(folder);
    QStringList made;
    // bjkb.xlsx is tried first. A throw from either creator leaves the loop, so a workbook already
    // written stays on disk but is not in the returned list.
    const QList<QPair<QString, void (*)(const QString&)>> files = {{QStringLiteral("bjkb.xlsx"), createTemplateWorkbook},
                                                                   {QStringLiteral("zkb.xlsx"), createExchangeWorkbook}};
    for (const auto& [name, create] : files) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            continue;
        create(path);
        made << name;
    }
    return made;
}

} // namespace orv::WorkbookFiles
