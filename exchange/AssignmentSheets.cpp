#include "exchange/AssignmentSheets.h"
#include "core/TextRoutines.h"
#include "platform/workbook/Worksheet.h"
#include <cmath>

namespace orv {

namespace {

const QString kList = QStringLiteral("输入方法二");
const QString kMatrix = QStringLiteral("输入方法一");
const QString kCountWhat = QStringLiteral("课时数");
// Parsing yields to the event loop once per this many rows.
constexpr int kYieldEvery = 64;

} // namespace

std::optional<int> lessonCount(const QString& text) {
    bool ok = false;
    const double v = ToHalfWidth(text.trimmed()).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // the default rounding: half to even
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return int(r);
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
        if (!kss)
            return badCell(kList, r, 4, d, kCountWhat);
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
    ImportRows out;
    for (int r = 3; !s.text(r, 1).isEmpty(); ++r) {
        for (int c = 1; c <= courses; ++c) {
            const QString count = s.text(r, 2 * c + 1);
            if (count.isEmpty())
                continue;
            const std::optional<int> kss = lessonCount(count);
            if (!kss)
                return badCell(kMatrix, r, 2 * c + 1, count, kCountWhat);
            if (*kss == 0)
                continue;
            out.push_back({s.text(r, 2 * c).trimmed(), s.text(r, 1).trimmed(), s.text(1, 2 * c).trimmed(), *kss});
        }
        if (r % kYieldEvery == 0)
            view.yield();
    }
    if (out.empty())
        return ImportFailure{noDataText(), true};
    return out;
}

} // namespace orv
