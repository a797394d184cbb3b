#include "exchange/MasterSheets.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "exchange/KeptNameList.h"
#include "exchange/SheetRecords.h"
#include "platform/TextCompare.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace orv {

bool namesTeacher(const QString& jsm) { return jsm != SlotMarkers::kFree && jsm != SlotMarkers::kEmptyLessonTeacher; }

bool isReservedSheet(const QString& name) {
    static const QStringList reserved{QStringLiteral("输入方法一"), QStringLiteral("输入方法二"),
                                      QStringLiteral("示例表格一"), QStringLiteral("示例表格二")};
    return reserved.contains(name);
}

QStringList ListImportableSheets(const QStringList& sheetNames) {
    QStringList out;
    for (const QString& name : sheetNames)
        if (!isReservedSheet(name))
            out << name;
    return out;
}

std::optional<QStringList> ImportableSheetsOf(const QString& workbookPath) {
    try {
        return ListImportableSheets(Workbook::sheetNamesOf(workbookPath));
    } catch (const WorkbookError& e) {
        reportWorkbookError(e);
        return std::nullopt;
    }
}

RomSource clockRoms() {
    return [] {
        auto gen = std::make_shared<QRandomGenerator>(quint32(QDateTime::currentMSecsSinceEpoch()));
        return std::function<int()>([gen] { return int(gen->bounded(10000)); });
    };
}

namespace {

// A school without a week gets half the periods as morning, the rest as
// afternoon (weekAfterImport), each at most what the settings editor accepts.
constexpr int kMaxPeriods = 2 * SchoolLimits::kMaxSettingsNumber;

// A period number: trimmed, full-width digits made ASCII, a whole number 1..kMaxPeriods.
int periodNumber(const QString& text) {
    bool ok = false;
    const double v = NumberText(text).toDouble(&ok);
    if (!ok || !(v >= 1 && v <= kMaxPeriods) || v != std::floor(v))
        return 0;
    return int(v);
}

ImportFailure emptyColumn(const QString& sheet, int column) {
    return {QStringLiteral("工作表“%1”第%2列（%3列）是空列，其右还有课程；总课表中间不能有空列，请删去空列后再导入，"
                           "没有导入任何数据。")
                .arg(sheet, QString::number(column), columnName(column))};
}

ImportFailure emptyPeriod(const QString& sheet, int row, int period) {
    return {QStringLiteral("工作表“%1”第%2、%3行（第%4节）是空行，其下还有课程；总课表中间不能有空的节次，"
                           "没有课的节次也要填上节次，没有导入任何数据。")
                .arg(sheet, QString::number(row), QString::number(row + 1), QString::number(period))};
}

// Where the grid ends: the last class column and the teacher row of the last period.
struct MasterGrid {
    int lastColumn = 1;
    int lastRow = 3;
    QSet<int> filledBelow; // the columns with a filled cell from row 4 on
};

// Row 3's last class name and column A's last number bound the grid; a sheet
// whose row or column names none reaches to the last cell written, so what
// stands there is read and refused for what it lacks. A heading of blanks
// bounds it only with lessons under it, which then lack their class. One
// pass over the cells written finds both, however many rows they span.
MasterGrid masterGrid(const Worksheet& s, const LayoutExtent& written) {
    MasterGrid grid{std::max(1, written.lastColumn), std::max(3, written.lastRow), {}};
    QSet<int>& filledBelow = grid.filledBelow;
    int lastNumber = 0;    // the last row whose column A holds a number
    s.forEachCell([&](int row, int column, const Cell& cell) {
        if (row < 4 || row > written.lastRow)
            return;
        if (isFilled(cell.text()))
            filledBelow.insert(column);
        if (column == 1) {
            bool number = false;
            NumberText(cell.text()).toDouble(&number);
            if (number)
                lastNumber = row;
        }
    });
    int lastClass = 0;
    s.forEachCellInRow(3, [&](int column, const Cell& cell) {
        if (column >= 2 && (isFilled(cell.text()) || (!cell.text().isEmpty() && filledBelow.contains(column))))
            lastClass = column;
    });
    if (lastClass > 0)
        grid.lastColumn = lastClass;
    if (lastNumber > 0)
        grid.lastRow = lastNumber % 2 == 0 ? lastNumber + 1 : lastNumber;
    return grid;
}

ImportFailure sameClassTwice(const QString& sheet, int first, int second, const QString& name) {
    return {QStringLiteral("工作表“%1”第3行%2列和%3列是同一个班级“%4”，一天中每个班只能有一列，没有导入任何数据。")
                .arg(sheet, columnName(first), columnName(second), name)};
}

// B's class comes back at column `again`, though its day goes on: the rest
// of the row, from the next column holding it, repeats the columns from B on
// without `again`. Then `again` is B's class entered twice in the first day,
// not the start of the second.
bool enteredTwiceInFirstDay(const QStringList& classes, int again, int lastColumn) {
    int next = again + 1;
    while (next <= lastColumn && classes[next] != classes[2])
        ++next;
    if (next > lastColumn)
        return false;
    QStringList day;
    for (int c = 2; c < next; ++c)
        if (c != again)
            day << classes[c];
    if ((lastColumn - next + 1) % day.size() != 0)
        return false;
    for (int c = next; c <= lastColumn; ++c)
        if (classes[c] != day[(c - next) % day.size()])
            return false;
    return true;
}

// The first cell below or right of the grid holding text, by row, then column.
std::optional<ImportFailure> textOutsideGrid(const Worksheet& s, const MasterGrid& grid) {
    std::optional<ImportFailure> note;
    s.forEachCell([&](int row, int column, const Cell& cell) {
        if (note || row < 4 || (row <= grid.lastRow && column <= grid.lastColumn) || !isFilled(cell.text()))
            return;
        const QString where =
            row > grid.lastRow
                ? QStringLiteral("%1节之内（第4至%2行）").arg(QString::number((grid.lastRow - 2) / 2), QString::number(grid.lastRow))
                : QStringLiteral("班级列之内（B至%1列）").arg(columnName(grid.lastColumn));
        note = ImportFailure{QStringLiteral("工作表“%1”的%2有内容（“%3”），不在课表的%4；课表的下边和右边不能写别的内容，"
                                            "请删去后再导入，没有导入任何数据。")
                                 .arg(s.name(), cellName(row, column), SchoolValues::shortened(cell.text()), where)};
    });
    return note;
}

// The first merge that covers a cell of the class names or the lessons.
std::optional<ImportFailure> mergeInGrid(const Worksheet& s, const MasterGrid& grid) {
    if (grid.lastColumn < 2)
        return std::nullopt;
    const CellRange lessons(3, 2, grid.lastRow, grid.lastColumn);
    for (const CellRange& m : s.mergesAsWritten())
        if (m.intersects(lessons))
            return ImportFailure{QStringLiteral("工作表“%1”的%2是合并的单元格，在课表之内；合并后只显示一格的内容，"
                                                "课表中不能有合并的单元格，请取消合并后再导入，没有导入任何数据。")
                                     .arg(s.name(), m.text())};
    return std::nullopt;
}

std::optional<ImportFailure> headsFailure(const Worksheet& s) {
    static const QStringList heads{QStringLiteral("星期"), QStringLiteral("班级")};
    if (s.text(2, 1).trimmed() != heads[0] || s.text(3, 1).trimmed() != heads[1])
        return wrongHeads(s.name(), QStringLiteral("A2、A3"), heads);
    return std::nullopt;
}

} // namespace

int masterLastRow() { return 3 + 2 * kMaxPeriods; }
int masterLastColumn() { return 1 + SchoolLimits::kMaxClasses * SchoolLimits::kMaxDays; }

std::optional<ImportFailure> masterOverflowFailure(const Worksheet& bounded) {
    const auto& over = bounded.overflow();
    if (!over)
        return std::nullopt;
    return ImportFailure{
        QStringLiteral("工作表“%1”的%2有内容（“%3”），超出了总课表最大的范围（第%4行、%5列以内：每天最多%6节，"
                       "每天最多%7个班，每周最多%8天），不是总课表，没有导入任何数据。")
            .arg(bounded.name(), cellName(over->row, over->column), SchoolValues::shortened(over->text),
                 QString::number(masterLastRow()), columnName(masterLastColumn()), QString::number(kMaxPeriods),
                 QString::number(SchoolLimits::kMaxClasses), QString::number(SchoolLimits::kMaxDays))};
}

std::optional<ImportFailure> masterHeadingFailure(const Worksheet& top) {
    bool classNamed = false;
    top.forEachCellInRow(3, [&](int column, const Cell& cell) { classNamed |= column >= 2 && isFilled(cell.text()); });
    return classNamed ? headsFailure(top) : std::nullopt;
}

std::variant<LessonCells, ImportFailure> parseMasterSheet(const Worksheet& s, const std::function<int()>& rom,
                                                         const ExportProgress& view) {
    // The grid is read from row 3 down (rows 1 and 2 hold the title and the
    // day heads), whatever stands empty inside it. A formula there without
    // its result is refused by name, never read as an empty cell.
    const auto extent = layoutExtent(s, [](int row, int) { return row >= 3; });
    if (const auto* unread = std::get_if<ImportFailure>(&extent))
        return *unread;
    const MasterGrid grid = masterGrid(s, std::get<LayoutExtent>(extent));
    const int lastColumn = grid.lastColumn;
    const int lastRow = grid.lastRow;
    const bool hasClasses = lastColumn >= 2;
    if (hasClasses)
        if (auto heads = headsFailure(s))
            return *heads;
    if (auto note = textOutsideGrid(s, grid))
        return *note;
    if (auto merged = mergeInGrid(s, grid))
        return *merged;
    if (hasClasses) {
        view.showStatus(QStringLiteral("正在检查数据，请稍候……"));
        view.yield();
    }
    // Every column up to the last has its class: lessons under no class lack
    // it, and a wholly empty column inside the grid is refused, never read as
    // the end of the week.
    for (int c = 2; c <= lastColumn; ++c) {
        if (isFilled(s.text(3, c)))
            continue;
        if (grid.filledBelow.contains(c)) // nothing is filled below the grid (textOutsideGrid)
            return missingCell(s.name(), 3, c, CellWhat::kClass);
        return emptyColumn(s.name(), c);
    }
    // Periods run 1, 2, … in order, as many as the school settings take, to
    // the grid's last row; a period with nothing written before it is refused.
    std::vector<int> periods;
    for (int n = 1; 2 * n + 2 <= lastRow; ++n) {
        const int row = 2 * n + 2;
        const RecordCheck period =
            checkRecord(s, {{row, 1, CellWhat::kPeriod}},
                        anyFilledInRow(s, row, 2, lastColumn) || anyFilledInRow(s, row + 1, 1, lastColumn));
        if (period.empty)
            return emptyPeriod(s.name(), row, n);
        if (period.failure)
            return *period.failure;
        const QString label = s.text(row, 1);
        const int jc = periodNumber(label);
        if (jc == 0)
            return badCell(s.name(), row, 1, label, CellWhat::kPeriod);
        if (jc != n)
            return badCell(s.name(), row, 1, label, QStringLiteral("节次（应为%1）").arg(n));
        periods.push_back(jc);
    }
    if (!hasClasses)
        return ImportFailure{noDataText(), true};
    // A class is known by its one form, however each day's heading writes it.
    QStringList classes(lastColumn + 1);
    for (int c = 2; c <= lastColumn; ++c)
        classes[c] = NameForms::classForm(s.text(3, c));
    const auto classAt = [&classes](int c) { return classes.at(c); };
    const QString first = classAt(2);
    int perDay = lastColumn - 1;
    for (int c = 3; c <= lastColumn; ++c)
        if (classAt(c) == first) {
            perDay = c - 2;
            break;
        }
    // Every day repeats the classes of the first, and the week fits the settings.
    if (perDay > SchoolLimits::kMaxClasses)
        return tooMany(s.name(), 3, 2 + SchoolLimits::kMaxClasses, s.text(3, 2 + SchoolLimits::kMaxClasses),
                       QStringLiteral("班级数"), SchoolLimits::kMaxClasses);
    for (int c = 2; c <= lastColumn; ++c)
        if (auto f = checkName(s.name(), 3, c, classAt(c), CellWhat::kClass))
            return *f;
    // A class has one column a day.
    QHash<QString, int> firstDay; // class key -> its column
    for (int c = 2; c < 2 + perDay; ++c) {
        const QString key = textKey(classAt(c));
        if (firstDay.contains(key))
            return sameClassTwice(s.name(), firstDay.value(key), c, classAt(c));
        firstDay.insert(key, c);
    }
    // A day that does not repeat the first is refused naming its wrong cell,
    // unless the first day named B's class twice.
    const auto wrongDay = [&](ImportFailure failure) {
        return enteredTwiceInFirstDay(classes, perDay + 2, lastColumn)
                   ? sameClassTwice(s.name(), 2, perDay + 2, first)
                   : failure;
    };
    for (int c = perDay + 2; c <= lastColumn; ++c) {
        if ((c - 2) / perDay >= SchoolLimits::kMaxDays)
            return tooMany(s.name(), 3, c, s.text(3, c), QStringLiteral("天数"), SchoolLimits::kMaxDays);
        const QString expected = classAt(2 + (c - 2) % perDay);
        if (classAt(c) != expected)
            return wrongDay(
                badCell(s.name(), 3, c, s.text(3, c), QStringLiteral("%1（应为%2）").arg(CellWhat::kClass, expected)));
    }
    // The last day holds every class of the first.
    if (const int missing = (lastColumn - 1) % perDay; missing != 0)
        return wrongDay(missingCell(s.name(), 3, lastColumn + 1,
                                    QStringLiteral("%1（应为%2）").arg(CellWhat::kClass, classAt(2 + missing))));
    // Names within the limit, and teachers counted before anything is reserved:
    // each gets a free row at every slot.
    QSet<QString> teachers;
    for (size_t n = 0; n < periods.size(); ++n)
        for (int c = 2; c <= lastColumn; ++c) {
            const QString teacher = NameForms::nameForm(s.text(2 * int(n) + 5, c));
            // A course without a teacher is an empty lesson; a teacher needs a course.
            const bool taught = isFilled(s.text(2 * int(n) + 5, c));
            if (auto lesson = checkRecord(s, {{2 * int(n) + 4, c, CellWhat::kCourse}}, taught); lesson.failure)
                return *lesson.failure;
            // A course without a teacher is an empty lesson, which the sheet names by its marker.
            const QString course = NameForms::nameForm(s.text(2 * int(n) + 4, c));
            if (auto f = checkName(s.name(), 2 * int(n) + 4, c, course, CellWhat::kCourse);
                f && !(teacher.isEmpty() && course == SlotMarkers::kEmptyLessonCourse))
                return *f;
            if (auto f = checkName(s.name(), 2 * int(n) + 5, c, teacher, CellWhat::kTeacher))
                return *f;
            if (teacher.isEmpty())
                continue;
            teachers.insert(textKey(teacher));
            if (teachers.size() > SchoolLimits::kMaxTeachers)
                return tooMany(s.name(), 2 * int(n) + 5, c, teacher, QStringLiteral("教师数"),
                               SchoolLimits::kMaxTeachers);
        }
    view.showStatus(QStringLiteral("正在导入班级课程表……"));
    LessonCells out;
    out.reserve(periods.size() * size_t(lastColumn - 1));
    for (size_t n = 0; n < periods.size(); ++n) {
        const int row = 2 * int(n) + 4;
        for (int c = 2; c <= lastColumn; ++c) {
            QString course = NameForms::nameForm(s.text(row, c));
            QString teacher = NameForms::nameForm(s.text(row + 1, c));
            // A free slot is written as every other path writes one.
            if (teacher.isEmpty() && course.isEmpty()) {
                teacher = SlotMarkers::kFree;
                course = SlotMarkers::kBlankCourse;
            } else if (teacher.isEmpty()) {
                teacher = SlotMarkers::kEmptyLessonTeacher;
            }
            out.push_back({teacher, classAt(c), (c - 2) / perDay + 1, periods[n], course, rom()});
        }
        view.yield();
    }
    return out;
}

std::optional<ImportFailure> checkSheetsAgree(const std::vector<ReadSheet>& sheets) {
    const auto weekOf = [](const LessonCells& cells) {
        std::pair<int, int> week{0, 0};
        for (const LessonCell& l : cells)
            week = {std::max(week.first, l.xq), std::max(week.second, l.jc)};
        return week;
    };
    const auto weekText = [](const ReadSheet& sheet, std::pair<int, int> week) {
        return QStringLiteral("工作表“%1”是每周%2天、每天%3节").arg(sheet.name).arg(week.first).arg(week.second);
    };
    const ReadSheet* first = nullptr;
    std::pair<int, int> week;
    QHash<QString, const ReadSheet*> sheetOfClass; // class key -> the sheet that holds it
    for (const ReadSheet& sheet : sheets) {
        if (sheet.cells.empty())
            continue;
        if (!first) {
            first = &sheet;
            week = weekOf(sheet.cells);
        } else if (const auto own = weekOf(sheet.cells); own != week) {
            return ImportFailure{QStringLiteral("%1，%2；一次导入的各工作表每周的天数和每天的节数必须相同，没有导入任何数据。")
                                     .arg(weekText(*first, week), weekText(sheet, own))};
        }
        for (const LessonCell& l : sheet.cells) {
            const QString key = textKey(l.bjm);
            const auto it = sheetOfClass.constFind(key);
            if (it == sheetOfClass.cend())
                sheetOfClass.insert(key, &sheet);
            else if (*it != &sheet)
                return ImportFailure{QStringLiteral("班级“%1”在工作表“%2”和“%3”中都有，一个班只能在一张工作表中，没有导入任何数据。")
                                         .arg(l.bjm, (*it)->name, sheet.name)};
        }
    }
    return std::nullopt;
}

namespace {

// Teacher (as the database compares names), day, period -> the rows there.
using Bookings = QMap<std::tuple<QString, int, int>, std::vector<const LessonCell*>>;

Bookings bookingsOf(const LessonCells& cells) {
    Bookings booked;
    for (const LessonCell& l : cells)
        if (namesTeacher(l.jsm))
            booked[{textKey(l.jsm), l.xq, l.jc}].push_back(&l);
    return booked;
}

// A teacher's lessons at one slot: the classes and courses, as the database
// compares names, in one order.
QStringList lessonsAtSlot(const std::vector<const LessonCell*>& rows) {
    QStringList out;
    for (const LessonCell* l : rows)
        out << textKey(l->bjm) + QChar(0) + textKey(l->kcm);
    out.sort();
    return out;
}

} // namespace

DoubleBookings findDoubleBookings(const LessonCells& cells, const LessonCells& held) {
    const Bookings booked = bookingsOf(cells), heldBooked = bookingsOf(held);
    // What the school's timetable holds at each class's slot: the lesson a clash displaces.
    QHash<QString, const LessonCell*> heldAt;
    const auto slotKey = [](const LessonCell& l) { return heldKey({l.bjm, l.xq, l.jc}); };
    for (const LessonCell& l : held)
        heldAt.insert(slotKey(l), &l);
    DoubleBookings found;
    QString lines;
    QString lastTeacher; // the groups come teacher by teacher
    for (auto it = booked.cbegin(); it != booked.cend(); ++it) {
        if (it->size() < 2)
            continue;
        if (const auto h = heldBooked.constFind(it.key());
            h != heldBooked.cend() && lessonsAtSlot(*h) == lessonsAtSlot(*it))
            continue;
        if (found.teachers == 0 || std::get<0>(it.key()) != lastTeacher)
            ++found.teachers;
        lastTeacher = std::get<0>(it.key());
        found.lessons += int(it->size());
        for (const LessonCell* l : *it) {
            lines += QStringLiteral("%1在%2安排了%3的%4").arg(l->jsm, SlotName(l->xq, l->jc), l->bjm, l->kcm);
            if (const LessonCell* was = heldAt.value(slotKey(*l));
                was && (textKey(was->jsm) != textKey(l->jsm) || textKey(was->kcm) != textKey(l->kcm)))
                lines += QStringLiteral("，顶替原来%1的%2").arg(was->jsm, was->kcm);
            lines += QStringLiteral("\r\n");
        }
    }
    if (found.teachers > 0)
        found.report =
            QStringLiteral("下边%1位老师课务有冲突：\r\n").arg(found.teachers) + lines + QStringLiteral("是否修改后重新导入？");
    return found;
}

} // namespace orv
