// The imports refuse a class, teacher or course named as a timetable marker,
// naming the sheet's cell, before anything is read into the file.
#include "tests/support/TestPrelude.h"
#include "exchange/AssignmentSheets.h"
#include "exchange/MasterSheets.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Worksheet.h"
#include <QTest>

using namespace orv;

namespace {

// Tail of the refusal for a name equal to the null marker in any letter case; each expected
// message is the sheet-and-cell prefix followed by this text.
const QString kNull = "是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，没有导入任何数据。";
const QString kEmpty = "是课表中表示空课的标记，不能用作班级、教师或课程的名称，没有导入任何数据。";

// Returns the failure's text, or an empty QString when the parse gave rows, so data rows that
// expect success carry "" as their message.
QString refusal(const std::variant<ImportRows, ImportFailure>& r) {
    const ImportFailure* f = std::get_if<ImportFailure>(&r);
    return f ? f->text : QString();
}

} // namespace

// Data-driven Qt test: each `_data` slot fills the table that the slot of the same name reads row
// by row through QFETCH.
class TestMarkerNames : public QObject {
    Q_OBJECT
private slots:
    // 输入方法二: each column of a row; 输入方法一: the class, the teacher, the course head.
    void assignmentSheetsRefuseMarkers_data() {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QStringList>("row"); // list: teacher, class, course, count; matrix: class, teacher, count, course
        QTest::addColumn<QString>("message");
        // The list layout puts its heads in row 1 and the one data row in row 2, so every list
        // refusal names row 2 and columns A to C.
        QTest::newRow("list teacher null") << true << QStringList{"null", "一(1)班", "语文", "4"}
                                           << "工作表“输入方法二”第2行A列的教师名“null”" + kNull;
        // The blanks around the name are trimmed before the marker check, and the message quotes
        // the trimmed "NULL".
        QTest::newRow("list teacher NULL, blanks around") << true << QStringList{" NULL ", "一(1)班", "语文", "4"}
                                                          << "工作表“输入方法二”第2行A列的教师名“NULL”" + kNull;
        QTest::newRow("list class Null") << true << QStringList{"张三", "Null", "语文", "4"}
                                         << "工作表“输入方法二”第2行B列的班级名“Null”" + kNull;
        QTest::newRow("list course 空课") << true << QStringList{"张三", "一(1)班", "空课", "4"}
                                          << "工作表“输入方法二”第2行C列的课程名“空课”" + kEmpty;
        QTest::newRow("list teacher 空课") << true << QStringList{"空课", "一(1)班", "语文", "4"}
                                           << "工作表“输入方法二”第2行A列的教师名“空课”" + kEmpty;
        // A name that only begins with the marker is an ordinary name, so the parse succeeds and
        // the expected text is empty.
        QTest::newRow("list, nullx is a name") << true << QStringList{"nullx", "一(1)班", "语文", "4"} << "";
        // The matrix layout puts the class in A3, the teacher in B3, the count in C3 and the
        // course head in B1. So the class refusal names 第3行A列 and the course refusal names 第1行B列.
        QTest::newRow("matrix class nULL") << false << QStringList{"nULL", "张三", "4", "语文"}
                                           << "工作表“输入方法一”第3行A列的班级名“nULL”" + kNull;
        QTest::newRow("matrix teacher null") << false << QStringList{"一(1)班", "null", "4", "语文"}
                                             << "工作表“输入方法一”第3行B列的教师名“null”" + kNull;
        QTest::newRow("matrix course 空课") << false << QStringList{"一(1)班", "张三", "4", "空课"}
                                            << "工作表“输入方法一”第1行B列的课程名“空课”" + kEmpty;
    }
    void assignmentSheetsRefuseMarkers() {
        QFETCH(bool, list);
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        Workbook book;
        Worksheet& s = book.addSheet(list ? "输入方法二" : "输入方法一");
        if (list) {
            const QStringList heads{"教师名", "班级名", "课程名", "课时数"};
            for (int c = 0; c < 4; ++c) {
                s.setValue(1, c + 1, heads[c]);
                s.setValue(2, c + 1, row[c]);
            }
        } else {
            // The course heads the teacher column from row 1, above the row-2 column heads 教师名 and
            // 课时.
            s.setValue(1, 2, row[3]);
            s.setValue(2, 2, "教师名");
            s.setValue(2, 3, "课时");
            s.setValue(3, 1, row[0]);
            s.setValue(3, 2, row[1]);
            s.setValue(3, 3, row[2]);
        }
        const auto parsed = list ? parseAssignmentList(s, {}) : parseAssignmentMatrix(s, {});
        QCOMPARE(refusal(parsed), message);
    }

    // 总课表: a class heading, a course, a teacher; a course without a
    // teacher is an empty lesson, so there 空课 is its marker and read.
    void masterSheetRefusesMarkers_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("course");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("message");
        // In the master layout, the class heading is in B3, and period 1 (A4) holds the course in
        // B4 and the teacher in B5. So the class, course and teacher refusals name rows 3, 4 and 5
        // of column B.
        QTest::newRow("class NULL") << "NULL" << "语文" << "甲" << "工作表“总课表”第3行B列的班级名“NULL”" + kNull;
        QTest::newRow("teacher Null") << "一(1)班" << "语文" << "Null" << "工作表“总课表”第5行B列的教师名“Null”" + kNull;
        QTest::newRow("course null") << "一(1)班" << "null" << "甲" << "工作表“总课表”第4行B列的课程名“null”" + kNull;
        QTest::newRow("course 空课 with a teacher") << "一(1)班" << "空课" << "甲"
                                                    << "工作表“总课表”第4行B列的课程名“空课”" + kEmpty;
        // With no teacher under it, 空课 is read as an empty lesson and not refused, so no failure
        // text is expected.
        QTest::newRow("empty lesson 空课") << "一(1)班" << "空课" << "" << "";
    }
    void masterSheetRefusesMarkers() {
        QFETCH(QString, cls);
        QFETCH(QString, course);
        QFETCH(QString, teacher);
        QFETCH(QString, message);
        Workbook book;
        Worksheet& s = book.addSheet("总课表");
        s.setValue(2, 1, "星期");
        s.setValue(3, 1, "班级");
        s.setValue(3, 2, cls);
        s.setValue(4, 1, "1");
        s.setValue(4, 2, course);
        // The teacher cell is left unset rather than written as "", so the lesson counts as
        // teacherless.
        if (!teacher.isEmpty())
            s.setValue(5, 2, teacher);
        // The rom source gives 0 for every lesson; these checks only look at the failure text.
        const auto parsed = parseMasterSheet(s, [] { return 0; }, {});
        const ImportFailure* f = std::get_if<ImportFailure>(&parsed);
        QCOMPARE(f ? f->text : QString(), message);
    }
};

QTEST_MAIN(TestMarkerNames)
#include "test_marker_names.moc"
