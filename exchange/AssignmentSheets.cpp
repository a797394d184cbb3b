/*
 * Reads the two teaching-assignment layouts of a worksheet into ImportRows, or stops at the first
 * cell it refuses with an ImportFailure, so nothing reaches the database from a bad sheet. Each
 * parser finds the data's extent with layoutExtent, checks the fixed heads, then walks the records
 * with checkRecord. For each record it normalises the names through NameForms, reads the count
 * with readLessonCount, and runs the row through one AssignmentChecks. That AssignmentChecks keeps
 * the distinct teachers and classes for the whole sheet, so the school limits count every row read
 * so far. Both parsers show status and yield every kYieldEvery rows.
 */
#include "exchange/AssignmentSheets.h"
#include "core/NameForms.h"
#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include "exchange/SheetRecords.h"
#include "platform/TextCompare.h"
#include "platform/workbook/CellRange.h"
#include "platform/workbook/Worksheet.h"
#include <QSet>

namespace orv {

namespace {

using SchoolValues::LessonCount;
using SchoolValues::readLessonCount;

// Sheet names, used to name the sheet in every failure message.
const QString kList = QStringLiteral("输入方法二");
const QString kMatrix = QStringLiteral("输入方法一");
// The row-2 head expected over each count column of the matrix layout.
const QString kCountHead = QStringLiteral("课时");
// Parsing yields to the event loop once per this many rows.
constexpr int kYieldEvery = 64;

// Count and Zero are accepted; any other kind is a bad cell. The list stores a zero as read, while
// the matrix skips a zero pair.
bool isLessonCount(const LessonCount& n) { return n.kind == LessonCount::Count || n.kind == LessonCount::Zero; }

// Holds references, not copies: the parsers point them into the ImportRow just built, so every
// check must run before that row is moved into the output.
struct NamedCell {
    int column;
    const QString& name;
    const QString& what;
};

// The names of one assignment, each within the length limit; and the distinct
// teachers and classes met so far, each within the school's limits.
class AssignmentChecks {
public:
    explicit AssignmentChecks(const QString& sheet) : m_sheet(sheet) {}

    // Checks the cells in the order given and returns the first failure; later cells go unchecked.
    std::optional<ImportFailure> names(int row, std::initializer_list<NamedCell> cells) const {
        for (const NamedCell& c : cells)
            if (auto f = checkName(m_sheet, row, c.column, c.name, c.what))
                return f;
        return std::nullopt;
    }

    // Keys come from textKey, so two spellings the database treats as equal count once. The size
    // is tested right after each insert, so the failure names the first row whose new name passes
    // the limit; a row repeating a known name never fails here. Teachers are checked before
    // classes.
    std::optional<ImportFailure> counts(const NamedCell& teacher, int teacherRow, const NamedCell& cls, int classRow) {
        m_teachers.insert(textKey(teacher.name));
        if (m_teachers.size() > SchoolLimits::kMaxTeachers)
            return tooMany(m_sheet, teacherRow, teacher.column, teacher.name, QStringLiteral("教师数"),
                           SchoolLimits::kMaxTeachers);
        m_classes.insert(textKey(cls.name));
        if (m_classes.size() > SchoolLimits::kMaxClasses)
            return tooMany(m_sheet, classRow, cls.column, cls.name, QStringLiteral("班级数"),
                           SchoolLimits::kMaxClasses);
        return std::nullopt;
    }

private:
    QString m_sheet;
    QSet<QString> m_teachers, m_classes;
};

} // namespace

std::variant<ImportRows, ImportFailure> parseAssignmentList(const Worksheet& s, const ExportProgress& view) {
    using SchoolValues::shortened;
    static const QStringList heads{CellWhat::kTeacher, CellWhat::kClass, CellWhat::kCourse, CellWhat::kCount};
    view.showStatus(QStringLiteral("准备检查数据……"));
    // Only cells from row 2 in columns A to D count as data, so notes right of D and the head row
    // never extend lastRow.
    const auto extent = layoutExtent(s, [](int row, int column) { return row >= 2 && column <= 4; });
    if (const ImportFailure* f = std::get_if<ImportFailure>(&extent))
        return *f;
    const int lastRow = std::get<LayoutExtent>(extent).lastRow;
    // No data row at all is reported before the heads are looked at, so an empty sheet with
    // altered heads still reads as no data.
    if (lastRow == 0)
        return ImportFailure{noDataText(), true};
    for (int h = 0; h < heads.size(); ++h)
        if (s.text(1, h + 1).trimmed() != heads[h])
            return wrongHeads(kList, QStringLiteral("第1行A至D列"), heads);
    ImportRows out;
    AssignmentChecks checks(kList);
    for (int r = 2; r <= lastRow; ++r) {
        if (r % kYieldEvery == 0)
            view.yield();
        // A wholly blank row is skipped; a partly filled one fails inside checkRecord.
        const RecordCheck record = checkRecord(s, {{r, 1, CellWhat::kTeacher}, {r, 2, CellWhat::kClass}, {r, 3, CellWhat::kCourse}, {r, 4, CellWhat::kCount}});
        if (record.empty)
            continue;
        if (record.failure)
            return *record.failure;
        const QString a = s.text(r, 1), b = s.text(r, 2), c = s.text(r, 3), d = s.text(r, 4);
        view.showStatus(QStringLiteral("正在检查第%1条数据： %2   %3   %4   %5")
                            .arg(QString::number(r - 2), shortened(a), shortened(b), shortened(c), shortened(d)));
        // The count is read before the names are checked, so a bad count is reported even on a row
        // whose names are also too long.
        const LessonCount kss = readLessonCount(d);
        if (!isLessonCount(kss))
            return badCell(kList, r, 4, d, CellWhat::kCount);
        // Names are normalised first, so the length and marker checks see the stored form.
        ImportRow row{NameForms::nameForm(a), NameForms::classForm(b), NameForms::nameForm(c), kss.value};
        const NamedCell teacher{1, row.jsm, CellWhat::kTeacher}, cls{2, row.bjm, CellWhat::kClass};
        if (auto f = checks.names(r, {teacher, cls, {3, row.kcm, CellWhat::kCourse}}))
            return *f;
        if (auto f = checks.counts(teacher, r, cls, r))
            return *f;
        out.push_back(std::move(row));
    }
    return out;
}

std::variant<ImportRows, ImportFailure> parseAssignmentMatrix(const Worksheet& s, const ExportProgress& view) {
    view.showStatus(QStringLiteral("准备检查数据……"));
    // Row 1 names the courses over their pairs (B, D, F, …); from row 3 each
    // row is a class. A1, A2 and the heads of row 2 are the template's.
    const auto extent = layoutExtent(s, [](int row, int column) {
        // From row 3 any cell is data, and in row 1 only the even columns from B (the course
        // names). lastColumn can therefore come from a course name alone.
        return row >= 3 || (row == 1 && column >= 2 && column % 2 == 0);
    });
    if (const ImportFailure* f = std::get_if<ImportFailure>(&extent))
        return *f;
    const auto [lastRow, lastColumn] = std::get<LayoutExtent>(extent);
    if (lastRow < 3)
        return ImportFailure{noDataText(), true};
    view.showStatus(QStringLiteral("正在检查数据，请稍候……"));
    view.yield();
    // k = 1 covers B and C, k = 2 covers D and E. Heads are checked only under a named course, and
    // both heads blank is accepted; a correct teacher head over a blank count head still fails.
    for (int k = 1; 2 * k <= lastColumn; ++k) {
        if (!isFilled(s.text(1, 2 * k)))
            continue;
        const QString teacherHead = s.text(2, 2 * k).trimmed(), countHead = s.text(2, 2 * k + 1).trimmed();
        if ((teacherHead != CellWhat::kTeacher || countHead != kCountHead) && !(teacherHead + countHead).isEmpty())
            return wrongHeads(kMatrix,
                              QStringLiteral("第2行%1、%2列").arg(columnName(2 * k), columnName(2 * k + 1)),
                              {CellWhat::kTeacher, kCountHead});
    }
    ImportRows out;
    AssignmentChecks checks(kMatrix);
    std::vector<int> pairs; // the course pairs of a row with something written in them
    for (int r = 3; r <= lastRow; ++r) {
        if (r % kYieldEvery == 0)
            view.yield();
        // Only the cells the row holds: a sheet of many course columns stays quick.
        pairs.clear();
        // Columns 2 and 3 map to pair 1, columns 4 and 5 to pair 2; the back() test stops the
        // second filled cell of the same pair from adding that pair again.
        s.forEachCellInRow(r, [&](int column, const Cell& cell) {
            if (column >= 2 && isFilled(cell.text()) && (pairs.empty() || pairs.back() != column / 2))
                pairs.push_back(column / 2);
        });
        // Passing whether any pair is filled makes an empty class cell under a filled pair a
        // failure instead of a skipped row.
        const RecordCheck classRow = checkRecord(s, {{r, 1, CellWhat::kClass}}, !pairs.empty());
        if (classRow.empty)
            continue;
        if (classRow.failure)
            return *classRow.failure;
        for (const int k : pairs) {
            const int teacherColumn = 2 * k, countColumn = 2 * k + 1;
            const QString count = s.text(r, countColumn);
            const LessonCount kss = readLessonCount(count);
            // A blank count is not refused here; it falls to checkRecord below as a missing cell.
            if (isFilled(count) && !isLessonCount(kss))
                return badCell(kMatrix, r, countColumn, count, CellWhat::kCount);
            // A zero pair is dropped before its teacher and course are required, so a 0 with no
            // teacher gives nothing.
            if (kss.kind == LessonCount::Zero)
                continue;
            // Including row 1 makes a pair filled under no course name a failure.
            const RecordCheck pair = checkRecord(
                s, {{1, teacherColumn, CellWhat::kCourse}, {r, teacherColumn, CellWhat::kTeacher}, {r, countColumn, CellWhat::kCount}});
            if (pair.failure)
                return *pair.failure;
            ImportRow row{NameForms::nameForm(s.text(r, teacherColumn)), NameForms::classForm(s.text(r, 1)),
                          NameForms::nameForm(s.text(1, teacherColumn)), kss.value};
            const NamedCell teacher{teacherColumn, row.jsm, CellWhat::kTeacher}, cls{1, row.bjm, CellWhat::kClass};
            if (auto f = checks.names(r, {teacher, cls}))
                return *f;
            // The course is checked at row 1, so a failure names the course's own cell.
            if (auto f = checkName(kMatrix, 1, teacherColumn, row.kcm, CellWhat::kCourse))
                return *f;
            if (auto f = checks.counts(teacher, r, cls, r))
                return *f;
            out.push_back(std::move(row));
        }
    }
    // A sheet whose filled pairs all hold 0 yields no rows and is reported as no data.
    if (out.empty())
        return ImportFailure{noDataText(), true};
    return out;
}

} // namespace orv
