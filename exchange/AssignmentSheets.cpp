#include "exchange/AssignmentSheets.h"
#include "core/SchoolLimits.h"
#include "core/TextRoutines.h"
#include "platform/workbook/Worksheet.h"
#include <cmath>

namespace orv {

namespace {

const QString kList = QStringLiteral("输入方法二");
const QString kMatrix = QStringLiteral("输入方法一");
const QString kCountWhat = QStringLiteral("课时数");
const QString kTeacherWhat = QStringLiteral("教师名");
// Parsing yields to the event loop once per this many rows.
constexpr int kYieldEvery = 64;

} // namespace

std::optional<int> lessonCount(const QString& text) {
    bool ok = false;
    const double v = ToHalfWidth(text.trimmed()).toDouble(&ok);
    if (!ok || !(v >= 0 && v <= SchoolLimits::kMaxLessonsPerWeek) || v != std::floor(v))
        return std::nullopt;
    return int(v);
}

std::variant<ImportRows, ImportFailure> parseAssignmentList(const Worksheet& s, const ExportProgress& view) {
    view.showStatus(QStringLiteral("准备检查数据……"));
    ImportRows out;
    for (int r = 2;; ++r) {
        const QString a = s.text(r, 1), b = s.text(r, 2), c = s.text(r, 3), d = s.text(r, 4);
        if (a.isEmpty() || b.isEmpty() || c.isEmpty() || d.isEmpty())
            break;
        view.showStatus(QStringLiteral("正在检查第%1条数据： %2   %3   %4   %5").arg(r - 2).arg(a, b, c, d));
        const std::optional<int> kss = lessonCount(d);
        if (!kss || *kss < 1)
            return badCell(kList, r, 4, d, kCountWhat);
        if (a.trimmed().isEmpty())
            return badCell(kList, r, 1, a, kTeacherWhat);
        out.push_back({a.trimmed(), b.trimmed(), c.trimmed(), *kss});
        if (r % kYieldEvery == 0)
            view.yield();
    }
    if (out.empty())
        return ImportFailure{noDataText(), true};
    return out;
}

std::variant<ImportRows, ImportFailure> parseAssignmentMatrix(const Worksheet& s, const ExportProgress& view) {
    view.showStatus(QStringLiteral("准备检查数据……"));
    if (s.text(3, 1).isEmpty())
        return ImportFailure{noDataText(), true};
    view.showStatus(QStringLiteral("正在检查数据，请稍候……"));
    view.yield();
    int courses = 1;
    while (!s.text(1, 2 * (courses + 1)).isEmpty())
        ++courses;
    const int lastCountColumn = 2 * courses + 1;
    ImportRows out;
    std::vector<int> countColumns;
    for (int r = 3; !s.text(r, 1).isEmpty(); ++r) {
        // Only the cells the row holds: a sheet of many course columns stays quick.
        countColumns.clear();
        s.forEachCellInRow(r, [&](int column, const Cell& cell) {
            if (column >= 3 && column <= lastCountColumn && column % 2 == 1 && !cell.text().isEmpty())
                countColumns.push_back(column);
        });
        for (const int column : countColumns) {
            const QString count = s.text(r, column);
            const std::optional<int> kss = lessonCount(count);
            if (!kss)
                return badCell(kMatrix, r, column, count, kCountWhat);
            if (*kss == 0)
                continue;
            const QString teacher = s.text(r, column - 1).trimmed();
            if (teacher.isEmpty())
                return badCell(kMatrix, r, column - 1, s.text(r, column - 1), kTeacherWhat);
            out.push_back({teacher, s.text(r, 1).trimmed(), s.text(1, column - 1).trimmed(), *kss});
        }
        if (r % kYieldEvery == 0)
            view.yield();
    }
    if (out.empty())
        return ImportFailure{noDataText(), true};
    return out;
}

} // namespace orv
